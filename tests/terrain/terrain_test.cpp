// terrain_test.cpp - the generated landscape against its formula and its
// invariants, the conversions between height line and ground cells, and the
// ground drawing.
#include "terrain/terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "core/state.h"
#include "platform/platform.h"
#include "support/fresh_records.h"
#include "support/test_host.h"

namespace {

class TerrainTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetHostAndRecords(); }
};

std::int16_t& Cell(int c, int j) { return gameState.groundMask[c * GroundLevels + j]; }

void SetFlatSurface(int row) {
    for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = row;
}

// True when column c is black exactly from `top` to row 599.
bool ColumnDrawnFrom(int c, int top) {
    for (int y = 0; y < ScreenHeight; ++y)
        if ((ReadPixel(c, y) == 0) != (y >= top)) return false;
    return true;
}

bool ColumnWhite(int c) {
    for (int y = 0; y < ScreenHeight; ++y)
        if (ReadPixel(c, y) != 255) return false;
    return true;
}

TEST_F(TerrainTest, GeneratedLandscapesStayInRange) {
    for (unsigned seed = 0; seed < 200; ++seed) {
        std::srand(seed);
        int sequence[8];
        for (int& value : sequence) value = std::rand();

        std::srand(seed);
        GenerateTerrain();
        // Exactly seven draws were spent: the next one is the eighth.
        EXPECT_EQ(std::rand(), sequence[7]) << "seed " << seed;
        EXPECT_EQ(gameState.surfaceY[0], 340) << "seed " << seed;
        int lowest = INT_MIN, highest = INT_MAX;
        for (int c = 0; c < TerrainColumns; ++c) {
            lowest = std::max(lowest, gameState.surfaceY[c]);
            highest = std::min(highest, gameState.surfaceY[c]);
        }
        EXPECT_GE(highest, 86) << "seed " << seed;
        EXPECT_LE(lowest, 594) << "seed " << seed;
    }
}

// The landscape formula, evaluated here as it is written: seven draws in
// their order (p1, A, p2, p3, p4 and two spent), the quotients divided in
// single precision and widened, the product in double from left to right,
// h + 340 rounded to single precision and then truncated.  `doubleQuotients`
// and `plainTruncation` give the formula with one of those two steps done
// otherwise, to show that the chosen seeds tell the steps apart.
void LiteralLandscape(unsigned seed, int* heights, bool doubleQuotients = false,
                      bool plainTruncation = false) {
    std::srand(seed);
    const int p1 = std::rand() % 250 + 50;
    const int a = std::rand() % 70 + 185;
    const int p2 = std::rand() % 250 + 50;
    const int p3 = std::rand() % 250 + 50;
    const int p4 = std::rand() % 250 + 50;
    std::rand();
    std::rand();
    const float fp1 = static_cast<float>(p1), fp2 = static_cast<float>(p2), fp3 = static_cast<float>(p3),
                fp4 = static_cast<float>(p4), fa = static_cast<float>(a);
    for (int i = 0; i < TerrainColumns; ++i) {
        const float f = static_cast<float>(i);
        double q1 = static_cast<double>(f / fp1), q2 = static_cast<double>(f / fp2),
               q3 = static_cast<double>(f / fp3), q4 = static_cast<double>(f / fp4);
        if (doubleQuotients) {
            q1 = static_cast<double>(f) / fp1;
            q2 = static_cast<double>(f) / fp2;
            q3 = static_cast<double>(f) / fp3;
            q4 = static_cast<double>(f) / fp4;
        }
        double h = static_cast<double>(fa);
        h = h * std::sin(q1);
        h = h * std::cos(q2);
        h = h * std::cos(q3);
        h = h * std::sin(q4);
        heights[i] =
            plainTruncation ? static_cast<int>(h + 340.0) : static_cast<int>(static_cast<float>(h + 340.0));
    }
}

// Known answers: the generated landscape is the literal formula's, column
// for column, for a few fixed seeds.  Seeds 98 and 287 each have a column
// where dividing in double, or truncating without the single-precision
// rounding, gives another row; the others vary the periods and amplitude.
TEST_F(TerrainTest, GeneratedLandscapeIsTheFormulasForFixedSeeds) {
    const unsigned seeds[] = {1, 98, 287, 2024, 31337};
    int expected[TerrainColumns];
    for (unsigned seed : seeds) {
        LiteralLandscape(seed, expected);
        std::srand(seed);
        GenerateTerrain();
        for (int c = 0; c < TerrainColumns; ++c)
            ASSERT_EQ(gameState.surfaceY[c], expected[c]) << "seed " << seed << ", column " << c;
    }
    // The seeds are strong enough: each of the two float steps done the
    // other way changes at least one column of seeds 98 and 287.
    for (unsigned seed : {98u, 287u}) {
        int plain[TerrainColumns], other[TerrainColumns], truncated[TerrainColumns];
        LiteralLandscape(seed, plain);
        LiteralLandscape(seed, other, true, false);
        LiteralLandscape(seed, truncated, false, true);
        EXPECT_FALSE(std::equal(plain, plain + TerrainColumns, other)) << seed;
        EXPECT_FALSE(std::equal(plain, plain + TerrainColumns, truncated)) << seed;
    }
}

TEST_F(TerrainTest, GenerationTouchesOnlyTheHeightLine) {
    Cell(3, 7) = 5;
    TankOf(1).y = 123;
    std::srand(1);
    GenerateTerrain();
    EXPECT_EQ(Cell(3, 7), 5);
    EXPECT_EQ(TankOf(1).y, 123);
    EXPECT_TRUE(ColumnWhite(0));  // nothing drawn
    EXPECT_TRUE(testHost.refreshes.empty());
}

TEST_F(TerrainTest, GenerationFollowsTheWaves) {
    // Seeds giving different draws give different landscapes, and the
    // landscape is hilly: it leaves row 340 by tens of rows.
    std::srand(5);
    GenerateTerrain();
    SurfaceY first;
    std::copy(std::begin(gameState.surfaceY), std::end(gameState.surfaceY), first);
    std::srand(6);
    GenerateTerrain();
    EXPECT_FALSE(std::equal(std::begin(first), std::end(first), std::begin(gameState.surfaceY)));
    int spread = 0;
    for (int c = 0; c < TerrainColumns; ++c) spread = std::max(spread, std::abs(first[c] - 340));
    EXPECT_GT(spread, 20);
    // Broad hills: neighbouring columns never differ by much.
    for (int c = 1; c < TerrainColumns; ++c) EXPECT_LE(std::abs(first[c] - first[c - 1]), 25) << c;
}

TEST_F(TerrainTest, MaskFromSurfaceFillsFromTheBottomToTheSurfaceRow) {
    for (int i = 0; i < TerrainColumns * GroundLevels; ++i) gameState.groundMask[i] = 7;
    gameState.surfaceY[0] = 599;
    gameState.surfaceY[1] = 55;
    gameState.surfaceY[2] = 300;
    MaskFromSurface();
    EXPECT_EQ(Cell(0, 0), 1);
    for (int j = 1; j < GroundLevels; ++j) ASSERT_EQ(Cell(0, j), 0) << j;
    for (int j = 0; j < GroundLevels; ++j) ASSERT_EQ(Cell(1, j), 1) << j;
    for (int j = 0; j < GroundLevels; ++j) ASSERT_EQ(Cell(2, j), j <= 299 ? 1 : 0) << j;
    for (int i = 0; i < TerrainColumns * GroundLevels; ++i)
        ASSERT_TRUE(gameState.groundMask[i] == 0 || gameState.groundMask[i] == 1);
}

TEST_F(TerrainTest, MaskFromSurfaceTakesRowsOutsideTheFieldAsNoGroundOrAll) {
    // A hand-edited saved game may hold any row: below the screen there is
    // no ground, above the field the whole column is ground.
    struct Case {
        int row, groundCells;
    };
    const Case cases[] = {
        {600, 0},  {601, 0},  {INT32_MAX, 0}, {599, 1}, {598, 2},  {300, 300},
        {56, 544}, {55, 545}, {54, 545},      {0, 545}, {-1, 545}, {INT32_MIN, 545},
    };
    for (int i = 0; i < TerrainColumns * GroundLevels; ++i) gameState.groundMask[i] = 7;
    SetFlatSurface(400);
    const int count = static_cast<int>(std::size(cases));
    // Every other column, so that each case has neighbours of row 400.
    for (int k = 0; k < count; ++k) gameState.surfaceY[1 + 2 * k] = cases[k].row;
    MaskFromSurface();
    for (int k = 0; k < count; ++k)
        for (int j = 0; j < GroundLevels; ++j)
            ASSERT_EQ(Cell(1 + 2 * k, j), j < cases[k].groundCells ? 1 : 0)
                << "row " << cases[k].row << ", level " << j;
    for (int c = 0; c < TerrainColumns; ++c) {
        if (c % 2 == 1 && c < 2 * count) continue;
        for (int j = 0; j < GroundLevels; ++j) ASSERT_EQ(Cell(c, j), j <= 199 ? 1 : 0) << "column " << c;
    }
}

TEST_F(TerrainTest, MaskAndSurfaceRoundTripForEveryHeight) {
    // 800 columns cover every height 55..599 at least once.
    for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = 55 + c % GroundLevels;
    MaskFromSurface();
    SetFlatSurface(0);
    SurfaceFromMask();
    for (int c = 0; c < TerrainColumns; ++c) EXPECT_EQ(gameState.surfaceY[c], 55 + c % GroundLevels) << c;
}

TEST_F(TerrainTest, SurfaceFromMaskStopsAtTheFirstGapAboveLevelZero) {
    for (int i = 0; i < TerrainColumns * GroundLevels; ++i) gameState.groundMask[i] = 1;
    Cell(1, 1) = 0;  // level 1 air, level 0 ground
    Cell(2, 0) = 0;  // level 1 air, level 0 air
    Cell(2, 1) = 0;
    Cell(3, 0) = 0;    // level 0 is not looked at
    Cell(4, 100) = 0;  // ground above the gap is ignored
    Cell(5, 544) = 0;  // only the top level is air
    SurfaceFromMask();
    EXPECT_EQ(gameState.surfaceY[0], 55);  // solid column
    EXPECT_EQ(gameState.surfaceY[1], 599);
    EXPECT_EQ(gameState.surfaceY[2], 599);
    EXPECT_EQ(gameState.surfaceY[3], 55);
    EXPECT_EQ(gameState.surfaceY[4], 500);
    EXPECT_EQ(gameState.surfaceY[5], 56);
}

TEST_F(TerrainTest, DrawTerrainPaintsEveryColumnDownToTheBottom) {
    for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = 55 + c % GroundLevels;
    DrawTerrain();
    for (int c = 0; c < TerrainColumns; ++c) ASSERT_TRUE(ColumnDrawnFrom(c, 55 + c % GroundLevels)) << c;
    EXPECT_TRUE(testHost.refreshes.empty());
}

TEST_F(TerrainTest, DrawTerrainBandSkipsColumnsOffTheScreen) {
    // Band (c, r) and the columns drawn; first > last when none is.
    const struct {
        int c, r, first, last;
    } cases[] = {
        {10, 15, 0, 25},        {790, 15, 775, 799},      {400, 0, 400, 400},
        {400, 15, 385, 415},    {-100, 15, 1, 0},         {900, 15, 1, 0},
        {400, INT_MAX, 0, 799}, {INT_MIN, INT_MAX, 1, 0}, {INT_MAX, INT_MAX, 0, 799},
    };
    for (const auto& t : cases) {
        ResetTestHost();
        SetFlatSurface(300);
        DrawTerrainBand(t.c, t.r, 0, 599);
        for (int c = 0; c < TerrainColumns; ++c) {
            const bool inside = c >= t.first && c <= t.last;
            ASSERT_TRUE(inside ? ColumnDrawnFrom(c, 300) : ColumnWhite(c))
                << "band (" << t.c << ", " << t.r << "), column " << c;
        }
    }
}

// A band of rows: the ground is drawn between them and nowhere else, from
// the surface when it lies inside them.
TEST_F(TerrainTest, DrawTerrainBandKeepsToItsRows) {
    const struct {
        int top, bottom;  // the band's rows
        int first, last;  // the rows drawn; first > last when none is
    } cases[] = {
        {350, 360, 350, 360}, {250, 320, 300, 320}, {200, 299, 1, 0},
        {590, 700, 590, 599}, {-50, 310, 300, 310}, {400, 399, 1, 0},
    };
    for (const auto& t : cases) {
        ResetTestHost();
        SetFlatSurface(300);
        DrawTerrainBand(400, 2, t.top, t.bottom);
        for (int c = 397; c <= 403; ++c)
            for (int y = 0; y < ScreenHeight; ++y) {
                const bool drawn = c >= 398 && c <= 402 && y >= t.first && y <= t.last;
                ASSERT_EQ(ReadPixel(c, y), drawn ? 0 : 255)
                    << "rows " << t.top << ".." << t.bottom << ", pixel " << c << ", " << y;
            }
    }
}

}  // namespace
