// aim.h - the computer player's aim: a search over a grid of powers and
// angles with a coarse simulation of the flight, a finer check of the shot
// picked, and small corrections around it.
#pragma once

#include "core/state.h"

// The power and angle (degrees) the computer `shooter` fires with.  Draws
// exactly one rand(): the pick among the candidates, or the choice between
// 45 and 135 degrees of the fallback shot (power 800) when there is none.
void AimComputer(TankId shooter, int& power, int& angle);

// The first stage of AimComputer: up to six (power, angle) pairs of the grid
// whose coarse landing point lies in an eligible target's window, in the
// order found; a pair stands once for every window it hits.
enum { AimCandidateLimit = 6 };
struct AimCandidates {
    int count;
    int power[AimCandidateLimit];
    int angle[AimCandidateLimit];
};
void FindAimCandidates(TankId shooter, AimCandidates& found);

// Landing point of a shot from (x0, y0) with speed v and angle theta
// (radians), in integer steps of 0.01 time units; ground and the bottom
// stop it, tanks do not.
void SimulateCoarse(float x0, float y0, float v, float theta, int& landX, int& landY);
// The same in single precision with one time step chosen at the start.
void SimulateFine(float x0, float y0, float v, float theta, int& landX, int& landY);

// A simulated flight that has not come down after this many steps is taken
// as landed where it is.  A flight of the game's own winds and powers needs
// a few thousand; only a wind far outside the game's range (a hand-edited
// settings file) could keep a shell up so long.
enum { CoarseStepLimit = 1 << 15, FineStepLimit = 1 << 16 };
