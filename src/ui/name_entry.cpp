// name_entry.cpp - placeholder until this unit is built.
#include "core/screens.h"

int NameEntryHandler(int, int, int) { return 0; }
