// turn_state.h - what the battle's units share about the turn: how many
// tanks fight, whose turn it is, whether the human to move is choosing a
// weapon or aiming, and the aim's steps within their ranges.  The battle
// screen, the shot, the touch controls and the round end read it here; it
// calls none of them.
//
// Tanks are TankId 1..BattlePlayers(); the tank records are authoritative
// and the panel is redrawn from them.
#pragma once

#include "core/state.h"

// controlMode: the human to move is choosing a weapon, or aiming.
enum { ChoosingWeapon = 1, Aiming = 2 };

// The ranges of the barrel's angle (degrees) and of the shot's power.
enum { AngleMin = 0, AngleMax = 180, PowerMin = 10, PowerMax = 990 };

// The number of tanks in the battle: the players setting, kept within 1..8
// so that a hand-edited settings file can never index past the records.
int BattlePlayers();
// The tank whose turn it is.
Tank& CurrentTank();
// Turns the barrel of the tank to move by `step` degrees, kept within
// 0..180, and refreshes the aim.
void StepAngle(int step);
// Changes the power of the tank to move by `step`, kept within 10..990, and
// refreshes the power cell.
void StepPower(int step);
