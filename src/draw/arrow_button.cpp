// arrow_button.cpp - placeholder until this unit is built.
#include "draw/arrow_button.h"

void DrawArrowButton(int, int, int, int, int, int) {}
