// field.cpp - placeholder until this unit is built (DrawTankLabels).
#include "terrain/field.h"

#include "platform/platform.h"
#include "terrain/crates.h"
#include "terrain/tanks.h"
#include "terrain/terrain.h"

void DrawTankLabels(TankId) {}

void RedrawField(TankId bold) {
    FillArea(0, 55, 800, 545, 0xFFFFFF);
    DrawTerrain();
    DrawLivingTanks();
    DrawBonusCrates();
    DrawTankLabels(bold);
    PartialUpdateBW(0, 55, 800, 545);
}
