// aim.h - the computer player's aim: a search over a grid of powers and
// angles with a coarse simulation of the flight, a finer check of the shot
// picked, and small corrections around it.
#pragma once

#include "core/state.h"

// The power and angle (degrees) the computer `shooter` fires with.
void AimComputer(TankId shooter, int& power, int& angle);
// Landing point of a shot from (x0, y0) with speed v and angle theta
// (radians), in integer steps of 0.01 time units; ground and the bottom
// stop it, tanks do not.
void SimulateCoarse(float x0, float y0, float v, float theta, int& landX, int& landY);
// The same in single precision with one time step chosen at the start.
void SimulateFine(float x0, float y0, float v, float theta, int& landX, int& landY);
