// aim.cpp - placeholder until this unit is built.
#include "ai/aim.h"

void AimComputer(TankId, int& power, int& angle) { power = 800; angle = 45; }
void SimulateCoarse(float, float, float, float, int& x, int& y) { x = y = 0; }
void SimulateFine(float, float, float, float, int& x, int& y) { x = y = 0; }
