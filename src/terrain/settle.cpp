// settle.cpp - placeholder until this unit is built.
#include "terrain/settle.h"

void SettleGround() {}
