// runner.cpp - placeholder until this unit is built.
#include "terrain/runner.h"

void RunLastHope(TankId, int& column, int& row) { column = row = 0; }
