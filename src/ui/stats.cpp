// stats.cpp - placeholder until this unit is built.
#include "core/screens.h"

int StatsHandler(int, int, int) { return 0; }
