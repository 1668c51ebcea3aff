// battle.cpp - placeholder until this unit is built.
#include "core/screens.h"

int BattleHandler(int, int, int) { return 0; }
