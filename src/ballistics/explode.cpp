// explode.cpp - placeholder until this unit is built.
#include "ballistics/explode.h"

const BlastParam BlastParams[WeaponCount] = {};
void Explode(int, const int*, const int*, int, TankId) {}
void ShowBonusIcon(int, int) {}
void ExplodeWrecks() {}
