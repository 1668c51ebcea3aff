// hud.cpp - placeholder until this unit is built.
#include "battle/hud.h"

void DrawPanelFrame() {}
void ClearPanelValues() {}
void DrawPanelValues(int) {}
void DrawAngleGauge(int) {}
void AngleGaugeEnds(int, int& a, int& b, int& c, int& d) { a = b = c = d = 0; }
void InvertWeaponCell(int) {}
void RefreshAim(TankId) {}
