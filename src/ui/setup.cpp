// setup.cpp - placeholder until this unit is built.
#include "core/screens.h"

int SetupHandler(int, int, int) { return 0; }
