// terrain.cpp - the landscape: a new height line from four random waves,
// the conversions between the height line and the ground cells, and the
// two routines that paint the ground.
//
// The height line (gameState.surfaceY) is what everything reads between
// shots; the ground cells are the working copy that blasts cut into and
// settling moves, rebuilt from the height line before every such effect.
#include "terrain/terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/state.h"
#include "platform/platform.h"
#include "terrain/cell_scan.h"

namespace {
const int LowestRow = 599;  // the bottom row of the screen: ground level 0

// A whole column of ground cells, every level 1: MaskFromSurface copies the
// ground part of each column from it in one block.
struct GroundColumn {
    std::int16_t cells[GroundLevels];
};
constexpr GroundColumn MakeGroundColumn() {
    GroundColumn column{};
    for (std::int16_t& cell : column.cells) cell = 1;
    return column;
}
constexpr GroundColumn solidColumn = MakeGroundColumn();
}  // namespace

void GenerateTerrain() {
    // The order of the draws decides the landscape; the last two are spent
    // without being used.
    const int period1 = std::rand() % 250 + 50;
    const int amplitude = std::rand() % 70 + 185;
    const int period2 = std::rand() % 250 + 50;
    const int period3 = std::rand() % 250 + 50;
    const int period4 = std::rand() % 250 + 50;
    std::rand();
    std::rand();

    const float p1 = static_cast<float>(period1), p2 = static_cast<float>(period2);
    const float p3 = static_cast<float>(period3), p4 = static_cast<float>(period4);
    const float a = static_cast<float>(amplitude);
    for (int i = 0; i < TerrainColumns; ++i) {
        const float f = static_cast<float>(i);
        const double q1 = f / p1, q2 = f / p2, q3 = f / p3, q4 = f / p4;
        const double h = static_cast<double>(a) * std::sin(q1) * std::cos(q2) * std::cos(q3) * std::sin(q4);
        gameState.surfaceY[i] = static_cast<std::int32_t>(static_cast<float>(h + 340.0));
    }
}

void MaskFromSurface() {
    for (int c = 0; c < TerrainColumns; ++c) {
        std::int16_t* column = &gameState.groundMask[c * GroundLevels];
        // Level j is row 599 - j: ground from the bottom up to the surface
        // row, levels 0 .. 599 - surfaceY, then air.  A surface row below
        // the screen leaves no ground, one above the field fills the column.
        const long long groundCells = std::clamp<long long>(
            static_cast<long long>(LowestRow) + 1 - gameState.surfaceY[c], 0, GroundLevels);
        const size_t ground = static_cast<size_t>(groundCells);
        std::memcpy(column, solidColumn.cells, ground * sizeof *column);
        std::memset(column + ground, 0, (GroundLevels - ground) * sizeof *column);
    }
}

void SurfaceFromMask() {
    for (int c = 0; c < TerrainColumns; ++c) {
        const std::int16_t* column = &gameState.groundMask[c * GroundLevels];
        // The first air level above the bottom one; level 0 is not looked
        // at, so a column without ground reads as row 599.
        gameState.surfaceY[c] = 600 - NextAir(column, 1, GroundLevels);
    }
}

void DrawTerrain() {
    for (int c = 0; c < TerrainColumns; ++c) DrawLine(c, gameState.surfaceY[c], c, LowestRow, Black);
}

void DrawTerrainBand(int c, int r, int top, int bottom) {
    const long long first = std::max(0LL, static_cast<long long>(c) - r);
    const long long last =
        std::min(static_cast<long long>(TerrainColumns - 1), static_cast<long long>(c) + r);
    bottom = std::min(bottom, LowestRow);
    for (long long i = first; i <= last; ++i) {
        const int column = static_cast<int>(i);
        const int from = std::max(gameState.surfaceY[column], top);
        if (from <= bottom) DrawLine(column, from, column, bottom, Black);
    }
}
