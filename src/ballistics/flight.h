// flight.h - carries the shells of one shot from the barrel to where they
// stop: gravity, wind, the side walls, trails, the marker above the field,
// and the refreshes that animate it.
#pragma once

#include "core/state.h"

enum { MaxShells = 5 };

// Flies n shells (1..MaxShells) from their start points with their powers
// and angles in degrees; fills stopX and stopY with each shell's stop point
// (RoundToInt of its frozen position).  `shooter` is named in bold in the
// redraw at the end; with eraseTrails 1 that redraw removes the trails.
// Changes no game data; only draws.
void FlyProjectiles(int n, const int* startX, const int* startY, const int* power, const int* angle,
                    int* stopX, int* stopY, TankId shooter, int eraseTrails);
