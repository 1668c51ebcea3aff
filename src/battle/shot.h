// shot.h - one shot from the barrel tip to its final effect: the launch
// point, the flight, the weapon's effect where the shell stops, the settling
// ground and the wrecks; and the shooter's income for the damage done.
#pragma once

#include "core/state.h"

// Carries out the whole shot of `shooter` with weapon number w (1..13) and
// spends one round of it (not of an unlimited weapon).  When it returns
// every tank's health is final for the shot.
void ResolveShot(TankId shooter, int w);
// Where a shell leaves the barrel of a tank at (x, y) with `angle` degrees:
// 15 pixels out along the barrel from the point 6 rows above the ground row.
void ShotLaunchPoint(int x, int y, int angle, int& column, int& row);
// The number of shells weapon number w fires (3 for "Deadrain", 5 for
// "Pluk", else 1) and their angles around `angle`, 7 degrees apart.
int ShotShellAngles(int w, int angle, int* angles);
// Health of tanks 1..players before the shot.
void TakeHealthSnapshot(int* snapshot);
// Pays `shooter` for the health the other tanks lost since the snapshot,
// then caps its money at 9999.
void PayDamageIncome(TankId shooter, const int* snapshot);
