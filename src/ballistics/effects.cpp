// effects.cpp - the weapons that do not simply explode where the shell
// stops: the rolling magnetoids, the burrowing plasma and the tachion beam.
//
// Units are pixels; screen column 0..799, row 0..599 growing downward, the
// field rows 55..599.  All three read the height line (gameState.surfaceY),
// which stays as it was: the burrowing and the beam rebuild the ground mask
// from it first and cut cells out of the mask, and SettleGround, which the
// shot calls next, brings the height line up to date.  The burrowing and the
// beam also take hit points; the rolling only finds where the shell stops.
#include "ballistics/effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ballistics/field_access.h"
#include "core/weapons.h"
#include "draw/raster.h"
#include "platform/platform.h"
#include "terrain/terrain.h"

namespace {

const int BurrowMoves = 800;
const int BurrowRefreshEvery = 20;  // taken moves between refreshes
const int BeamFirstDistance = 15;   // the band starts one pixel further out
const int BeamHalfWidth = 10;

int Surface(int column) { return gameState.surfaceY[column]; }

void RefreshField() { PartialUpdateBW(0, FieldTop, FieldWidth, FieldHeight); }

// --- Rolling -----------------------------------------------------------------

enum class Slope { Down, Up, Level };

// Which way the ground goes from column x0 toward `step` (+1 or -1): the
// first column of another height decides.
Slope SlopeToward(int x0, int step) {
    for (int c = x0; c >= 0 && c < TerrainColumns; c += step) {
        if (Surface(c) > Surface(x0)) return Slope::Down;
        if (Surface(c) < Surface(x0)) return Slope::Up;
    }
    return Slope::Level;
}

int RollDirection(int x0) {
    const Slope right = SlopeToward(x0, +1), left = SlopeToward(x0, -1);
    if (right == Slope::Down && left == Slope::Up) return +1;
    if (right == Slope::Up && left == Slope::Down) return -1;
    if (right == left) return std::rand() % 2 == 1 ? +1 : -1;
    return -1;  // one side level, the other not
}

// True when a living tank (the shooter's included) stands in the way of a
// shell rolling over column c.
bool TankStopsRoll(int c) {
    const int tanks = TanksInPlay();
    for (int k = 0; k < tanks; ++k) {
        const Tank& tank = gameState.tanks[k];
        if (tank.health > 0 && c >= tank.x - 10 && c <= tank.x + 10 && Surface(c) >= tank.y - 10 &&
            Surface(c) <= tank.y + 1)
            return true;
    }
    return false;
}

// --- Burrowing ---------------------------------------------------------------

// One coordinate of a burrowing move: -step, 0 or +step.
int BurrowOffset(int step) { return step * (std::rand() % 3 - 1); }

// Eats the block between (cx, cy) and the target (nx, ny), the target's
// column and row excluded, taking one hit point per eaten pixel from every
// living tank within 10 columns of its x and 10 rows below its y.
void EatBlock(int cx, int cy, int nx, int ny) {
    const int stepX = nx > cx ? 1 : -1, stepY = ny > cy ? 1 : -1;
    const int tanks = TanksInPlay();
    for (int column = cx; column != nx; column += stepX) {
        for (int row = cy; row != ny; row += stepY) {
            ClearGroundCell(column, row);
            DrawPixel(column, row, White);
            for (int k = 0; k < tanks; ++k) {
                Tank& tank = gameState.tanks[k];
                if (tank.health > 0 && column >= tank.x - 10 && column <= tank.x + 10 && row >= tank.y &&
                    row <= tank.y + 10)
                    DrainTank(tank);
            }
        }
    }
}

// --- Beam ----------------------------------------------------------------------

struct Beam {
    float bx, by;  // pivot
    float cs, sn;  // along the beam (cs, -sn); across it (sn, cs)
};

// Visits the band's points from the pivot outward, cross-section by
// cross-section, until the centre line leaves the field; `visit` gets each
// point that lies on the screen below the panel, and the offset r from the
// centre line.
template <typename Visit>
void SweepBeam(const Beam& beam, Visit visit) {
    float d = static_cast<float>(BeamFirstDistance);
    for (;;) {
        d = d + 1.0f;
        const float px = beam.bx + d * beam.cs, py = beam.by - d * beam.sn;
        for (int r = BeamHalfWidth; r >= 0; --r) {
            const float fr = static_cast<float>(r);
            const float pointX[2] = {px + fr * beam.sn, px - fr * beam.sn};
            const float pointY[2] = {py + fr * beam.cs, py - fr * beam.cs};
            for (int side = 0; side < 2; ++side) {
                const int x = RoundToInt(pointX[side]), y = RoundToInt(pointY[side]);
                if (x >= 0 && x < 800 && y > FieldTop && y < 600) visit(x, y, r);
            }
        }
        if (px >= 799.0f || px <= 0.0f || py >= 599.0f || py <= static_cast<float>(FieldTop)) return;
    }
}

}  // namespace

void RollAlongGround(int x0, int& column, int& row) {
    x0 = std::clamp(x0, 0, TerrainColumns - 1);
    const int direction = RollDirection(x0);
    int c = x0 + direction, p = x0;
    if (c < 0 || c >= TerrainColumns) {
        // At the edge and heading out of the field: it stays where it is.
        column = x0;
        row = Surface(x0);
        RefreshField();
        return;
    }
    for (bool first = true;; first = false) {
        if (c >= 1 && c <= 798) {
            // The track, two pixels above the surface.
            if (first)
                DrawLine(x0, Surface(x0), x0 + 3 * direction, Surface(c) - 2, Black);
            else
                DrawLine(c + 2 * direction, Surface(c) - 2, c + direction, Surface(p) - 2, Black);
            if (Surface(c) < Surface(p) || TankStopsRoll(c)) break;
        }
        if (c == 0 || c == TerrainColumns - 1) break;
        p = c;
        c += direction;
    }
    column = c;
    row = Surface(c);
    RefreshField();
}

void BurrowPlasma(int x, int w) {
    // Only a burrower moves; any other weapon would never take a step.
    if (w < 1 || w > WeaponCount || weaponCatalogue[w - 1].burrowStep <= 0) return;
    const int step = weaponCatalogue[w - 1].burrowStep;
    MaskFromSurface();
    x = std::clamp(x, 0, TerrainColumns - 1);
    int cx = x, cy = Surface(x);
    int moves = 1;
    for (int i = 0; i < BurrowMoves; ++i) {
        int dx, dy;
        do {
            dx = BurrowOffset(step);
            dy = BurrowOffset(step);
        } while (dx == 0 && dy == 0);
        const int nx = cx + dx, ny = cy + dy;
        // The target must lie in or below the surface row of its column.
        if (nx >= 0 && nx < TerrainColumns && ny < 600 && ny >= Surface(nx)) {
            EatBlock(cx, cy, nx, ny);
            ++moves;
            cx = nx;
            cy = ny;
        }
        if (moves % BurrowRefreshEvery == 0) RefreshField();
    }
    RefreshField();
}

void FireBeam(TankId shooter) {
    if (shooter < 1 || shooter > MaxPlayers) return;
    MaskFromSurface();
    const Tank& gunner = TankOf(shooter);
    const double theta = gunner.angle * 3.141592653589793 / 180;
    const Beam beam = {static_cast<float>(gunner.x), static_cast<float>(gunner.y - 6),
                       static_cast<float>(std::cos(theta)), static_cast<float>(std::sin(theta))};
    const int tanks = TanksInPlay();

    // Burning: the band speckled at random with white edges; the ground
    // under it goes, and every other tank it crosses is drained.
    SweepBeam(beam, [&](int x, int y, int r) {
        ClearGroundCell(x, y);
        DrawPixel(x, y, std::rand() % 2 != 0 ? White : Black);
        if (r == BeamHalfWidth) DrawPixel(x, y, White);
        for (int k = 0; k < tanks; ++k) {
            Tank& tank = gameState.tanks[k];
            if (k + 1 != shooter && tank.health > 0 && x >= tank.x - 3 && x <= tank.x + 3 &&
                y >= tank.y - 6 && y <= tank.y - 1)
                DrainTank(tank);
        }
    });
    RefreshField();

    // Clearing: the same points, white.
    SweepBeam(beam, [](int x, int y, int) { DrawPixel(x, y, White); });
    RefreshField();
}
