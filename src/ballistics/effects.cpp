// effects.cpp - placeholder until this unit is built.
#include "ballistics/effects.h"

void RollAlongGround(int x0, int& column, int& row) { column = x0; row = 0; }
void BurrowPlasma(int, int) {}
void FireBeam(TankId) {}
