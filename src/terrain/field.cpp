// field.cpp - the name labels and health bars over the tanks, and the
// redraw of the whole field that follows every animation.
//
// A label sits over its tank's column on rows 55..78 at the top of the field:
// the name from row 55, 25 columns left of the tank's middle, and below it a
// 50 x 5 outlined bar holding half a pixel per health point.  Only living
// tanks among the first `players` get one.  The tank records are
// authoritative; nothing is kept here.
#include "terrain/field.h"

#include <algorithm>

#include "draw/raster.h"
#include "platform/platform.h"
#include "terrain/crates.h"
#include "terrain/tanks.h"
#include "terrain/terrain.h"

namespace {
const int Black = 0x000000;
}  // namespace

void DrawTankLabels(TankId active) {
    Font* regular = OpenFont("LiberationSans", 14, 0);
    SetFont(regular, Black);
    for (TankId t = 1; t <= TanksInPlay(); ++t) {
        const Tank& tank = TankOf(t);
        if (tank.health <= 0) continue;
        const int left = tank.x - 25;
        if (t == active) {
            SetFont(OpenFont("LiberationSans-Bold", 14, 0), Black);
            DrawString(left, 55, gameState.playerNames[t - 1]);
            SetFont(regular, Black);
        } else {
            DrawString(left, 55, gameState.playerNames[t - 1]);
        }
        DrawRect(left, 73, 50, 5, Black);
        FillArea(left, 73, RoundToInt(tank.health * 0.5f), 4, Black);
    }
}

void RedrawField(TankId bold) {
    FillArea(0, 55, 800, 545, 0xFFFFFF);
    DrawTerrain();
    DrawLivingTanks();
    DrawBonusCrates();
    DrawTankLabels(bold);
    PartialUpdateBW(0, 55, 800, 545);
}
