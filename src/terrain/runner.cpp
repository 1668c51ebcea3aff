// runner.cpp - the "Last hope" runner: a figure that runs along the surface
// from the shooter, toward where its barrel leans, to the first other
// living tank or the edge of the field.
//
// Columns and rows are screen pixels.  The runner's centre moves one column
// a step and stands on the height line (gameState.surfaceY, only read): its
// 30 x 30 picture has its top-left corner at (c - 15, surface - 32).  It is
// shown every 50 steps with a full-field refresh, and once more where it
// stops; then the field is redrawn without it.  No game data changes.
#include "terrain/runner.h"

#include <algorithm>

#include "assets/icons.h"
#include "platform/platform.h"
#include "terrain/crates.h"
#include "terrain/field.h"
#include "terrain/tanks.h"
#include "terrain/terrain.h"

namespace {

const int StepsPerFrame = 50;
const int PictureHalfWidth = 15, PictureRise = 32;  // the corner relative to the centre on the surface
const int EraseWidth = 30, EraseHeight = 34;        // the box that takes a shown frame away
const int Reach = 4;                                // a tank this many columns either side stops it

// True when a living tank other than the shooter stands within reach of c.
bool TankAt(TankId shooter, int c) {
    const int count = TanksInPlay();
    for (int k = 1; k <= count; ++k) {
        const Tank& tank = TankOf(k);
        if (k == shooter || tank.health <= 0) continue;
        if (static_cast<long long>(tank.x) - Reach <= c && c <= static_cast<long long>(tank.x) + Reach)
            return true;
    }
    return false;
}

// What lies over a frame once it has been erased: the ground, the tanks,
// the crates and the labels, the shooter's name in bold.
void DrawFieldContents(TankId shooter) {
    DrawTerrain();
    DrawLivingTanks();
    DrawBonusCrates();
    DrawTankLabels(shooter);
}

}  // namespace

void RunLastHope(TankId shooter, int& column, int& row) {
    if (shooter < 1 || shooter > MaxPlayers) {
        // No tank to run from: nothing runs, and the point is the left edge.
        column = 0;
        row = gameState.surfaceY[0];
        return;
    }
    const Tank& tank = TankOf(shooter);
    // A barrel standing straight up (90) sends the runner left.
    const int direction = tank.angle <= 89 ? 1 : -1;
    const InkBitmap* picture = direction > 0 ? runnerRight : runnerLeft;

    // A shooter at an edge column starts the runner on the edge, not past it.
    int c = static_cast<int>(std::clamp(static_cast<long long>(tank.x) + direction, 0LL,
                                        static_cast<long long>(TerrainColumns - 1)));
    int steps = 1;
    bool frameShown = false;
    int frameLeft = 0, frameTop = 0;  // the corner of the frame last shown
    for (;;) {
        const bool stops = c < 1 || c > TerrainColumns - 2 || TankAt(shooter, c);
        if (++steps % StepsPerFrame == 0) {
            const int left = c - PictureHalfWidth, top = gameState.surfaceY[c] - PictureRise;
            if (!frameShown) {
                DrawBitmap(left, top, picture);
            } else {
                FillArea(frameLeft, frameTop, EraseWidth, EraseHeight, White);
                DrawBitmap(left, top, picture);
                DrawFieldContents(shooter);
            }
            frameShown = true;
            frameLeft = left;
            frameTop = top;
            PartialUpdateBW(0, FieldTop, FieldWidth, FieldHeight);
        }
        if (stops) break;
        c += direction;
    }

    if (frameShown) {
        FillArea(frameLeft, frameTop, EraseWidth, EraseHeight, White);
        DrawFieldContents(shooter);
    }
    DrawBitmap(c - PictureHalfWidth, gameState.surfaceY[c] - PictureRise, picture);
    PartialUpdateBW(0, FieldTop, FieldWidth, FieldHeight);

    // The field without the runner, before the blast.
    RedrawField(shooter);

    column = c;
    row = gameState.surfaceY[c];
}
