// flight.cpp - placeholder until this unit is built.
#include "ballistics/flight.h"

void FlyProjectiles(int, const int*, const int*, const int*, const int*, int*, int*, TankId, int) {}
