// crates.cpp - placeholder until this unit is built.
#include "terrain/crates.h"

void MaybeSpawnBonusCrate() {}
void DrawBonusCrates() {}
void SettleBonusCrates() {}
void EmptyBonusCrates() {}
