// hud.h - the battle panel, rows 0..50 at the top of the battle screen:
// the ammunition and icons of the thirteen weapons, the angle gauge, angle,
// power, wind, money, name and health of the tank to move.  None of these
// routines refreshes unless it says so.
#pragma once

#include "core/state.h"

// Frame, dividing lines, labels and the 13 icons.
void DrawPanelFrame();
// Blanks every value cell; icons, labels and lines stay.
void ClearPanelValues();
// Writes all values of tank index i (TankId - 1) over blank cells,
// including the angle gauge.
void DrawPanelValues(int i);
// The arrow of the angle gauge for `angle` degrees.
void DrawAngleGauge(int angle);
// The tip and tail points of the gauge's arrow; all four 0 for an angle
// outside 0..180.
void AngleGaugeEnds(int angle, int& tipX, int& tipY, int& tailX, int& tailY);
// Inverts the icon cell of weapon number k (1..13): the highlight on or off.
void InvertWeaponCell(int k);
// The panel's values, the tank with its barrel, and one refresh covering
// both the tank and the gauge and angle cells.
void RefreshAim(TankId t);
