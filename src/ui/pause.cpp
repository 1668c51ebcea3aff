// pause.cpp - placeholder until this unit is built.
#include "core/screens.h"

int PauseHandler(int, int, int) { return 0; }
