// placeholder
#include "terrain/tanks.h"
void DrawTankBody(int, int) {}
void DrawTank(TankId) {}
void DrawLivingTanks() {}
void PlaceTanks() {}
void SinkTanks() {}
