// tanks.cpp - how a tank looks, where the tanks stand at the start of a
// round, how they come down onto the ground and how they sink when the
// ground under them is blown away.
//
// A tank's reference point (x, y) is the middle of its hull on the row it
// stands on.  It rests on the lowest ground under its 13 central columns,
// and a flat bed is cut into the height line under all 21 columns of the
// hull so it never hangs in the ground.
#include "terrain/tanks.h"

#include <algorithm>
#include <cmath>

#include "draw/raster.h"
#include "platform/platform.h"
#include "terrain/terrain.h"

namespace {

const long long DropPauseNs = 100000000;  // 0.1 s between the frames of a drop

// Reference points far off the screen draw nothing either way; keeping them
// within this bound keeps the drawing arithmetic inside the range of int.
const int FarOff = 100000;
int KeepNear(int value) { return std::clamp(value, -FarOff, FarOff); }

// The columns x - r .. x + r that lie on the screen; false when none does.
bool ColumnsAround(int x, int r, int& first, int& last) {
    first = static_cast<int>(std::max(0LL, static_cast<long long>(x) - r));
    last =
        static_cast<int>(std::min(static_cast<long long>(TerrainColumns - 1), static_cast<long long>(x) + r));
    return first <= last;
}

// The lowest ground (largest row) under the hull's 13 central columns.
bool GroundUnderHull(int x, int& row) {
    int first, last;
    if (!ColumnsAround(x, 6, first, last)) return false;
    row = *std::max_element(&gameState.surfaceY[first], &gameState.surfaceY[last] + 1);
    return true;
}

// Cuts the ground under the hull's 21 columns down to `row`.
void CutBed(int x, int row) {
    int first, last;
    if (!ColumnsAround(x, 10, first, last)) return;
    for (int c = first; c <= last; ++c) gameState.surfaceY[c] = std::max(gameState.surfaceY[c], row);
}

}  // namespace

void DrawTankBody(int x, int y) {
    x = KeepNear(x);
    y = KeepNear(y);
    DrawLine(x - 10, y, x + 10, y, White);  // base line
    DrawLine(x - 11, y - 1, x - 11, y - 5, White);
    DrawLine(x + 11, y - 1, x + 11, y - 5, White);
    FillArea(x - 10, y - 5, 21, 5, Black);  // hull
    FillArea(x - 7, y - 8, 15, 3, Black);   // upper hull
    FillArea(x - 3, y - 10, 7, 2, Black);   // turret
    DrawLine(x - 2, y - 11, x + 2, y - 11, Black);
    DrawPixel(x - 4, y - 5, White);  // rivets
    DrawPixel(x + 4, y - 5, White);
}

ScreenBox TankBodyBox(int x, int y) { return {KeepNear(x) - 11, KeepNear(y) - 11, 23, 12}; }

ScreenBox TankBox(const Tank& tank) { return {KeepNear(tank.x) - 15, KeepNear(tank.y) - 21, 31, 22}; }

void DrawTank(TankId id) {
    if (id < 1 || id > MaxPlayers) return;
    const Tank& tank = TankOf(id);
    const int x = KeepNear(tank.x), y = KeepNear(tank.y);

    // The box any barrel position can reach.
    FillArea(x - 15, y - 21, 31, 21, White);

    const float theta = static_cast<float>(tank.angle * 3.141592653589793 / 180);
    const double c = std::cos(static_cast<double>(theta)), s = std::sin(static_cast<double>(theta));
    const int dx = RoundToInt(static_cast<float>(c * 15)), dy = RoundToInt(static_cast<float>(s * 15));
    // The barrel's half-thickness across its direction: each -1, 0 or 1.
    const int m = RoundToInt(static_cast<float>(s)), o = RoundToInt(static_cast<float>(c));

    // From the pivot P to the tip T, a bar three pixels thick made of two
    // triangles: (P - n, T - n, T + n) and (P + n, T + n, P - n), n = (m, o).
    const int px = x, py = y - 6, tx = x + dx, ty = y - 6 - dy;
    FillTriangle(px - m, py - o, tx - m, ty - o, tx + m, ty + o, Black);
    FillTriangle(px + m, py + o, tx + m, ty + o, px - m, py - o, Black);

    // The ground is put back in the cleared box alone: below it the screen
    // keeps what stands on the ground there (a bonus crate), and a refresh
    // of the tank's surroundings covers all that changed.
    DrawTerrainBand(x, 15, y - 21, y - 1);
    DrawTankBody(x, y);
}

void DrawLivingTanks() {
    const int count = TanksInPlay();
    for (int i = 0; i < count; ++i) {
        const Tank& tank = gameState.tanks[i];
        if (tank.health > 0) DrawTankBody(tank.x, tank.y);
    }
}

void PlaceTanks() {
    const int count = TanksInPlay();
    // The spacing always has at least two places, so a single tank (a
    // hand-edited player count) stands at column 30.
    const int spacing = std::max(count, 2) - 1;
    for (int k = 1; k <= count; ++k) {
        Tank& tank = TankOf(k);
        if (tank.health <= 0) continue;
        const int x = FirstTankColumn + (TankSpread * (k - 1)) / spacing;

        if (gameSettings.immediateDrop == 0) {
            // Six frames falling from the top of the field.
            const int step = (gameState.surfaceY[x] - 60) / 5;
            DrawTankBody(x, 63);
            PartialUpdateBW(x - 10, 52 - step, 21, step + 11);
            SleepNanoseconds(DropPauseNs);
            for (int e = 1; e <= 5; ++e) {
                const int previousTop = 52 + (e - 1) * step;
                FillArea(x - 10, previousTop, 21, 11, White);
                DrawTankBody(x, 63 + e * step);
                PartialUpdateBW(x - 10, previousTop, 21, step + 11);
                SleepNanoseconds(DropPauseNs);
            }
        }

        int y = 0;
        GroundUnderHull(x, y);  // x is within 30..770, so there is ground under it
        tank.x = x;
        tank.y = y;
        CutBed(x, y);
        FillArea(x - 10, FieldTop, 21, y - FieldTop, White);
        DrawTankBody(x, y);
        PartialUpdateBW(x - 10, FieldTop, 21, y - FieldTop + 1);
    }

    FillArea(0, FieldTop, FieldWidth, FieldHeight, White);
    DrawTerrain();
    DrawLivingTanks();
    PartialUpdateBW(0, FieldTop, FieldWidth, FieldHeight);
}

void SinkTanks() {
    const int count = TanksInPlay();
    for (int i = 0; i < count; ++i) {
        Tank& tank = gameState.tanks[i];
        if (tank.destroyed == 1) continue;
        int ground;
        if (!GroundUnderHull(tank.x, ground)) continue;  // a tank off the field has nothing under it
        if (tank.y >= ground) continue;                  // a tank never rises
        tank.y = ground;
        FillArea(tank.x - 10, FieldTop, 21, ground - FieldTop, White);
        CutBed(tank.x, ground);
        DrawTankBody(tank.x, ground);
    }
}
