// effects.h - the weapons that do not simply explode where the shell stops:
// the rolling magnetoids, the burrowing plasma and the tachion beam.
#pragma once

#include "core/state.h"

// Rolls from the surface of column x0 (0..799) and returns where the shell
// comes to rest; draws the rolling track and refreshes the field.
void RollAlongGround(int x0, int& column, int& row);
// Burrows 800 random moves from the surface of column x (0..799), eating
// ground and the health of tanks above the tunnels; weapon number w moves
// by its burrowing step (2 pixels for 7, 4 for 8).  Any weapon that does
// not burrow does nothing.
void BurrowPlasma(int x, int w);
// The straight beam from the shooter's barrel across the field, burning
// ground and draining every other tank it crosses.
void FireBeam(TankId shooter);
