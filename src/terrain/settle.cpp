// settle.cpp - falling earth: ground left hanging by a weapon effect drops
// straight down, the fall is shown, then the height line, the tanks, the
// crates and the field follow.
//
// Works on the ground cells (gameState.groundMask), which the effect before
// the call rebuilt from the height line and cut; the screen shows that
// state.  Level j of a column is screen row 599 - j; a cell that is not 0
// counts as ground, and moved cells are written 1 and 0.  On return no column
// holds ground above air and the height line (gameState.surfaceY), the
// authoritative landscape, is rebuilt from the cells.
//
// The fall is defined pass by pass.  A pass scans every column between the
// first and the last one that held hanging ground, level by level upward;
// wherever air lies under ground the ground cell moves down, painting row
// 598 - j white and row 599 - j black.  So every hanging run of a column
// moves down one level a pass and keeps its shape.  The fall is shown
// after passes 19, 39, 59, ... and once more at the end.
//
// Nothing is seen between two refreshes, so the fall is computed one
// refresh interval at a time.  Over k passes a run with g air cells below
// it moves min(k, g) levels: it moves in every pass until the air under it
// is used up, because the runs below it move at the same pace.  What those
// passes paint over the run is known too.  Each pass paints the run's new
// place black and the level it left white, so after them the run's place
// is black and the levels it left, up to its old top, are white.  A run
// reaches any level later than every run below it, so a run landing in the
// levels the run below it left paints over that white.  Hence at every
// refresh each swept level shows the ground of that moment.  The first
// interval paints a run's whole swept span, since the screen there may
// hold anything (white damage digits, an erased crate box, an icon);
// later ones only the run's new bottom and the levels it has just left.
#include "terrain/settle.h"

#include <algorithm>
#include <cstdint>

#include "core/state.h"
#include "platform/platform.h"
#include "terrain/cell_scan.h"
#include "terrain/crates.h"
#include "terrain/field.h"
#include "terrain/tanks.h"
#include "terrain/terrain.h"

namespace {

const int BottomRow = 599;  // ground level 0
// The pass counter runs one ahead of the passes done; the fall is shown
// whenever it reaches a multiple of this.
const int PassesPerRefresh = 20;

// One column's fall during one call.
struct ColumnFall {
    int lowestAir;   // the lowest air level: the ground below it rests on the bottom
    int topGround;   // the highest ground level
    int passesLeft;  // air levels below topGround: passes until the column has settled
};
ColumnFall columnFalls[TerrainColumns];

std::int16_t* ColumnCells(int c) { return &gameState.groundMask[c * GroundLevels]; }

// Paints levels low..high of column c, rows 599 - high .. 599 - low.
void PaintLevels(int c, int low, int high, int colour) {
    if (low <= high) DrawLine(c, BottomRow - high, c, BottomRow - low, colour);
}

// Reads column c into `fall`; false when no ground hangs in it.
bool MeasureColumn(int c, ColumnFall& fall) {
    const std::int16_t* cells = ColumnCells(c);
    const int low = NextAir(cells, 0, GroundLevels);
    const int top = TopGround(cells, GroundLevels);
    if (top <= low) return false;  // solid to the top, or no ground above the lowest air
    int air = 0;
    for (int j = low; j < top;) {
        const int ground = NextGround(cells, j, top);
        air += ground - j;
        j = NextAir(cells, ground, top);
    }
    fall = {low, top, air};
    return true;
}

// Runs `passes` passes over column c at once: every hanging run moves down
// by its air below, at most `passes` levels, and its swept levels are
// painted as those passes leave them.  `firstInterval`: no pass has painted
// the runs yet.
void DropColumn(int c, ColumnFall& fall, int passes, bool firstInterval) {
    std::int16_t* cells = ColumnCells(c);
    int air = 0;  // air below the scan, as the column was before these passes
    const int end = fall.topGround + 1;
    int j = fall.lowestAir;
    while (j < end) {
        const int bottom = NextGround(cells, j, end);
        air += bottom - j;
        j = NextAir(cells, bottom, end);
        const int top = j - 1;
        // The runs below have already moved, and only into levels below
        // this run's new place; the levels above `top` are still unread.
        const int drop = std::min(air, passes);
        std::fill(cells + bottom - drop, cells + top - drop + 1, std::int16_t{1});
        std::fill(cells + std::max(bottom, top - drop + 1), cells + top + 1, std::int16_t{0});
        // Later intervals find the run's old place already black.
        const int blackTop = firstInterval ? top - drop : std::min(top - drop, bottom - 1);
        PaintLevels(c, bottom - drop, blackTop, Black);
        PaintLevels(c, top - drop + 1, top, White);
    }
    const int topDrop = std::min(fall.passesLeft, passes);
    fall.topGround -= topDrop;
    fall.passesLeft -= topDrop;
    fall.lowestAir = NextAir(cells, fall.lowestAir, GroundLevels);
}

}  // namespace

void SettleGround() {
    // The extent: the first and last column holding ground above air.
    int left = -1, right = -1;
    for (int c = 0; c < TerrainColumns; ++c) {
        if (MeasureColumn(c, columnFalls[c])) {
            if (left < 0) left = c;
            right = c;
        } else {
            columnFalls[c].passesLeft = 0;
        }
    }

    if (left >= 0) {
        // The whole fall takes as many passes as the longest one in a column.
        int passes = 0;
        for (int c = left; c <= right; ++c) passes = std::max(passes, columnFalls[c].passesLeft);
        int done = 0;
        while (done < passes) {
            // The next pass after which the counter is a multiple of 20.
            const int shownAfter = ((done + 1) / PassesPerRefresh + 1) * PassesPerRefresh - 1;
            const int until = std::min(shownAfter, passes);
            for (int c = left; c <= right; ++c)
                if (columnFalls[c].passesLeft > 0) DropColumn(c, columnFalls[c], until - done, done == 0);
            done = until;
            if (done == shownAfter) PartialUpdateBW(left, FieldTop, right - left + 1, FieldHeight);
        }
        PartialUpdateBW(left, FieldTop, right - left + 1, FieldHeight);
    }

    SurfaceFromMask();
    SinkTanks();
    if (gameSettings.bonusFlag == 1) SettleBonusCrates();
    RedrawField(-1);
}
