// round_end.cpp - placeholder until this unit is built.
#include "core/screens.h"

int RoundOverHandler(int, int, int) { return 0; }
int ComputersDialogHandler(int, int, int) { return 0; }
