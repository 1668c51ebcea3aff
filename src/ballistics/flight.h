// flight.h - carries the shells of one shot from the barrel to where they
// stop: gravity, wind, the side walls, trails, the marker above the field,
// and the refreshes that animate it.
#pragma once

#include "core/state.h"
#include "core/weapons.h"

// What the side walls do to a shell, from the settings: bounce it back
// (reflectWalls 1 with closed walls), bring it in at the other side
// (reflectWalls 0 with closed walls), or nothing, the field being open
// (transparentSideWalls 1, or values that name no rule).  The computer's
// simulated flights follow the same rule.
enum class SideWalls { Bounce, Wrap, Open };
SideWalls SideWallsRule();

// A flight that has not ended after this many passes ends there, its
// shells stopped where they are.  The game's own winds and powers need a
// few thousand passes; only a wind far outside its range (a hand-edited
// settings file or saved game) could keep a shell up so long.
enum { FlightPassLimit = 1 << 20 };

// Flies n shells (1..MaxShells) from their start points with their powers
// and angles in degrees; fills stopX and stopY with each shell's stop point
// (RoundToInt of its frozen position).  `shooter` is named in bold in the
// redraw at the end; with eraseTrails 1 that redraw removes the trails.
// Changes no game data; only draws.
void FlyProjectiles(int n, const int* startX, const int* startY, const int* power, const int* angle,
                    int* stopX, int* stopY, TankId shooter, int eraseTrails);

// The time step a shell may take from segment time t: `dt` halved while the
// step would move it more than 2 pixels, |dx| + |dy|.  v is the segment's
// speed, (c, s) its direction (s > 0 upward), w the wind acceleration.
float FlightStep(float v, float c, float s, float w, float t, float dt);
