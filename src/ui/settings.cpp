// settings.cpp - placeholder until this unit is built.
#include "core/screens.h"

int SettingsHandler(int, int, int) { return 0; }
