// settle_reference.h - the settling of the ground done the plain way, pass
// by pass and pixel by pixel, as the yardstick for SettleGround in the
// tests and the benchmark.
#pragma once

#include <cstdint>

#include "core/state.h"
#include "platform/platform.h"
#include "terrain/crates.h"
#include "terrain/field.h"
#include "terrain/tanks.h"
#include "terrain/terrain.h"

inline std::int16_t& ReferenceCell(int c, int j) { return gameState.groundMask[c * GroundLevels + j]; }

// True when column c holds a ground cell directly above an air cell.
inline bool ReferenceColumnHangs(int c) {
    for (int j = 0; j < GroundLevels - 1; ++j)
        if (ReferenceCell(c, j) == 0 && ReferenceCell(c, j + 1) == 1) return true;
    return false;
}

// The fall alone: every pass moves each hanging ground cell down one level,
// scanning each column upward and drawing two pixels per moved cell; the
// field is refreshed whenever the pass counter reaches a multiple of 20 and
// at the end.  Returns the number of passes run.
inline int ReferenceFall() {
    int left = -1, right = -1;
    for (int c = 0; c < TerrainColumns; ++c)
        if (ReferenceColumnHangs(c)) {
            if (left < 0) left = c;
            right = c;
        }
    if (left < 0) return 0;
    int n = 1;
    for (;;) {
        for (int c = left; c <= right; ++c)
            for (int j = 0; j < GroundLevels - 1; ++j)
                if (ReferenceCell(c, j) == 0 && ReferenceCell(c, j + 1) == 1) {
                    ReferenceCell(c, j) = 1;
                    ReferenceCell(c, j + 1) = 0;
                    DrawPixel(c, 598 - j, 0xFFFFFF);
                    DrawPixel(c, 599 - j, 0x000000);
                }
        ++n;
        bool hanging = false;
        for (int c = left; c <= right && !hanging; ++c) hanging = ReferenceColumnHangs(c);
        if (n % 20 == 0) PartialUpdateBW(left, 55, right - left + 1, 545);
        if (!hanging) break;
    }
    PartialUpdateBW(left, 55, right - left + 1, 545);
    return n - 1;
}

// The whole settling: the fall, then the height line, the tanks, the
// crates and the redrawn field.
inline int ReferenceSettleGround() {
    const int passes = ReferenceFall();
    SurfaceFromMask();
    SinkTanks();
    if (gameSettings.bonusFlag == 1) SettleBonusCrates();
    RedrawField(-1);
    return passes;
}
