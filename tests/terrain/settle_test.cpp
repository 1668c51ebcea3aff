// settle_test.cpp - falling earth: what the fall does to the ground cells,
// the refreshes it shows and what every refresh shows, the height line,
// tanks and crates afterwards, and the whole of it against the plain
// pass-by-pass fall over many craters.
#include "terrain/settle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/state.h"
#include "draw/raster.h"
#include "platform/platform.h"
#include "support/fresh_records.h"
#include "support/test_host.h"
#include "terrain/crates.h"
#include "terrain/settle_reference.h"
#include "terrain/tanks.h"
#include "terrain/terrain.h"

namespace {

std::int16_t& Cell(int c, int j) { return gameState.groundMask[c * GroundLevels + j]; }
int RowOf(int level) { return 599 - level; }

// A column's cells: ground on the given level ranges (inclusive), air elsewhere.
void SetColumn(int c, const std::vector<std::pair<int, int>>& runs) {
    for (int j = 0; j < GroundLevels; ++j) Cell(c, j) = 0;
    for (auto [low, high] : runs)
        for (int j = low; j <= high; ++j) Cell(c, j) = 1;
}

// The screen over column c as the cells say: black ground, white air.
void PaintColumn(int c) {
    for (int j = 0; j < GroundLevels; ++j) DrawPixel(c, RowOf(j), Cell(c, j) ? Black : White);
}

// The ground cells of column c as a string, level 0 first: '#' ground, '.' air.
std::string CellsOf(int c) {
    std::string text;
    for (int j = 0; j < GroundLevels; ++j) text += Cell(c, j) ? '#' : '.';
    return text;
}

// The given level ranges as CellsOf would show them.
std::string Levels(const std::vector<std::pair<int, int>>& runs) {
    std::string text(GroundLevels, '.');
    for (auto [low, high] : runs)
        for (int j = low; j <= high; ++j) text[j] = '#';
    return text;
}

// Column c of a snapshot's screen memory, level 0 (row 599) first: '#'
// black, '.' white, 'g' any grey.
std::string ShownColumn(const RefreshSnapshot& shot, int c) {
    std::string text;
    for (int j = 0; j < GroundLevels; ++j) {
        const int grey = shot.screen[static_cast<size_t>(RowOf(j)) * ScreenWidth + c];
        text += grey == 0 ? '#' : grey == 255 ? '.' : 'g';
    }
    return text;
}

std::vector<RefreshRecord> PartialRefreshes(int x, int w, int count) {
    return std::vector<RefreshRecord>(static_cast<size_t>(count),
                                      RefreshRecord{Refresh::PartialBW, x, 55, w, 545});
}

bool SameRefresh(const RefreshRecord& a, const RefreshRecord& b) {
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

std::string Describe(const std::vector<RefreshRecord>& refreshes) {
    std::ostringstream out;
    for (const RefreshRecord& r : refreshes)
        out << RefreshName(r.kind) << " " << r.x << " " << r.y << " " << r.w << " " << r.h << "\n";
    return out.str();
}

// "" when the two images are equal, else the first pixel that differs.
std::string FirstDifference(const std::uint8_t* a, const std::uint8_t* b) {
    if (std::memcmp(a, b, static_cast<size_t>(ScreenWidth) * ScreenHeight) == 0) return "";
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * ScreenWidth + x;
            if (a[i] != b[i])
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       "): " + std::to_string(a[i]) + " against " + std::to_string(b[i]);
        }
    return "";
}

class SettleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHostAndRecords();
        gameState.bonusCrates[0] = gameState.bonusCrates[1] = BonusCrate{0, 0};
        SetFlatField(400);
        // The two tanks stand at the edges, away from the columns the cases cut.
        StandTank(1, 30);
        StandTank(2, 770);
        testHost.keepSnapshots = true;
    }

    // A flat landscape at `row`, its cells, and the field drawn from it.
    static void SetFlatField(int row) {
        for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = row;
        MaskFromSurface();
        FillArea(0, 55, 800, 545, White);
        DrawTerrain();
    }
    static void StandTank(TankId id, int x) {
        TankOf(id).x = x;
        TankOf(id).y = gameState.surfaceY[x];
    }
};

// --- The fall in one column ---------------------------------------------------

TEST_F(SettleTest, NoHangingGroundRunsNoPassButRebuildsSinksAndRedraws) {
    // A hole from the surface down: the ground of column 100 is lower, but
    // nothing hangs.
    for (int j = 150; j <= 199; ++j) Cell(100, j) = 0;
    PaintColumn(100);
    StandTank(1, 100);
    DrawPixel(500, 100, Black);  // something on the field the redraw must clear

    SettleGround();

    // Only the redraw of the field is refreshed.
    EXPECT_EQ(Describe(testHost.refreshes), Describe(PartialRefreshes(0, 800, 1)));
    // The tank sank into the hole and cut its bed under its 21 columns.
    EXPECT_EQ(TankOf(1).y, 450);
    for (int c = 90; c <= 110; ++c) EXPECT_EQ(gameState.surfaceY[c], 450) << "column " << c;
    EXPECT_EQ(gameState.surfaceY[89], 400);
    EXPECT_EQ(gameState.surfaceY[111], 400);
    // The redrawn field: the stray pixel is gone, the ground and the sunk
    // tank are drawn.
    EXPECT_EQ(ReadPixel(500, 100), 255);
    EXPECT_EQ(ReadPixel(89, 400), 0);
    EXPECT_EQ(ReadPixel(91, 430), 255);
    EXPECT_EQ(ReadPixel(91, 443), 255);   // beside the upper hull
    EXPECT_EQ(ReadPixel(100, 447), 0);    // the hull
    EXPECT_EQ(ReadPixel(100, 450), 255);  // its white base line
}

TEST_F(SettleTest, NoHangingGroundReadsTheHeightLineFromTheCells) {
    // The cells alone decide: a column cut to level 9 reads as row 590.
    for (int j = 10; j < GroundLevels; ++j) Cell(300, j) = 0;
    SettleGround();
    EXPECT_EQ(gameState.surfaceY[300], 590);
    EXPECT_EQ(gameState.surfaceY[301], 400);
}

TEST_F(SettleTest, BlockOfTenLevelsThirtyUpLandsAfterThirtyPassesIntact) {
    SetColumn(200, {{0, 99}, {130, 139}});
    PaintColumn(200);

    SettleGround();

    // Shown after pass 19 and at the end, then the field.
    std::vector<RefreshRecord> expected = PartialRefreshes(200, 1, 2);
    expected.push_back({Refresh::PartialBW, 0, 55, 800, 545});
    EXPECT_EQ(Describe(testHost.refreshes), Describe(expected));
    ASSERT_EQ(testHost.snapshots.size(), 3u);
    // After 19 passes the block is 19 levels lower, whole; the levels it
    // left are white.
    EXPECT_EQ(ShownColumn(testHost.snapshots[0], 200), Levels({{0, 99}, {111, 120}}));
    // At the end it rests on the ground, directly on level 99.
    EXPECT_EQ(ShownColumn(testHost.snapshots[1], 200), Levels({{0, 109}}));
    EXPECT_EQ(CellsOf(200), Levels({{0, 109}}));
    EXPECT_EQ(gameState.surfaceY[200], 599 - 109);
}

TEST_F(SettleTest, ThePlainFallTakesThirtyPassesForTheBlock) {
    // The yardstick itself counts its passes.
    SetColumn(200, {{0, 99}, {130, 139}});
    EXPECT_EQ(ReferenceSettleGround(), 30);
    EXPECT_EQ(CellsOf(200), Levels({{0, 109}}));
}

TEST_F(SettleTest, TwoBlocksInOneColumnEachFallAtOneLevelAPass) {
    // Ground 0..49, air 50..69, block A 70..79, air 80..99, block B 100..109.
    // A falls 20 levels, B 40.
    SetColumn(250, {{0, 49}, {70, 79}, {100, 109}});
    PaintColumn(250);

    SettleGround();

    ASSERT_EQ(testHost.snapshots.size(), 4u);  // passes 19 and 39, the end, the field
    // Pass 19: both have moved 19 levels, the gap between them kept.
    EXPECT_EQ(ShownColumn(testHost.snapshots[0], 250), Levels({{0, 49}, {51, 60}, {81, 90}}));
    // Pass 39: A landed at pass 20; B, one level from landing, on top of it.
    EXPECT_EQ(ShownColumn(testHost.snapshots[1], 250), Levels({{0, 59}, {61, 70}}));
    EXPECT_EQ(ShownColumn(testHost.snapshots[2], 250), Levels({{0, 69}}));
    EXPECT_EQ(CellsOf(250), Levels({{0, 69}}));
    EXPECT_EQ(gameState.surfaceY[250], 599 - 69);
}

TEST_F(SettleTest, GroundOverAHoleToTheBottomRowFallsToTheBottomRow) {
    SetColumn(300, {{200, 249}});  // the hole reaches level 0, row 599
    SetColumn(301, {});            // no ground at all
    SetColumn(302, {{0, 0}});      // only the bottom level
    for (int c = 300; c <= 302; ++c) PaintColumn(c);

    SettleGround();

    EXPECT_EQ(CellsOf(300), Levels({{0, 49}}));
    EXPECT_EQ(gameState.surfaceY[300], 550);
    EXPECT_EQ(gameState.surfaceY[301], 599);
    EXPECT_EQ(gameState.surfaceY[302], 599);
    // Only column 300 held hanging ground.
    EXPECT_EQ(testHost.refreshes.front().x, 300);
    EXPECT_EQ(testHost.refreshes.front().w, 1);
}

TEST_F(SettleTest, GroundAtTheTopRowFallsFromRow55) {
    SetColumn(400, {{0, 99}, {500, 544}});
    PaintColumn(400);
    SettleGround();
    EXPECT_EQ(CellsOf(400), Levels({{0, 144}}));
    // The first refresh shows row 55 white: the block left it in pass 1.
    EXPECT_EQ(testHost.snapshots[0].screen[55 * ScreenWidth + 400], 255);
}

struct FallRefreshCase {
    int fall;           // levels the block falls
    int intermediates;  // refreshes before the final one of the fall
};
std::ostream& operator<<(std::ostream& out, const FallRefreshCase& c) {
    return out << "a fall of " << c.fall << " levels, " << c.intermediates << " refreshes on the way";
}

class SettleRefreshCadence : public SettleTest, public ::testing::WithParamInterface<FallRefreshCase> {};

TEST_P(SettleRefreshCadence, ShowsTheFallAfterPasses19_39AndSoOn) {
    const FallRefreshCase& param = GetParam();
    SetColumn(500, {{0, 99}, {100 + param.fall, 109 + param.fall}});
    PaintColumn(500);
    SettleGround();
    std::vector<RefreshRecord> expected = PartialRefreshes(500, 1, param.intermediates + 1);
    expected.push_back({Refresh::PartialBW, 0, 55, 800, 545});
    EXPECT_EQ(Describe(testHost.refreshes), Describe(expected));
}

INSTANTIATE_TEST_SUITE_P(Falls, SettleRefreshCadence,
                         ::testing::Values(FallRefreshCase{1, 0}, FallRefreshCase{18, 0},
                                           FallRefreshCase{19, 1}, FallRefreshCase{20, 1},
                                           FallRefreshCase{38, 1}, FallRefreshCase{39, 2},
                                           FallRefreshCase{40, 2}, FallRefreshCase{359, 18},
                                           FallRefreshCase{434, 21}));

TEST_F(SettleTest, TheRefreshSpansTheFirstToTheLastHangingColumn) {
    SetColumn(120, {{0, 99}, {110, 119}});
    SetColumn(640, {{0, 99}, {105, 110}});
    SettleGround();
    EXPECT_EQ(Describe(testHost.refreshes),
              Describe({{Refresh::PartialBW, 120, 55, 521, 545}, {Refresh::PartialBW, 0, 55, 800, 545}}));
    // The columns between, without hanging ground, are left as they were.
    EXPECT_EQ(gameState.surfaceY[300], 400);
}

// --- What the screen shows where it differs from the ground -------------------

TEST_F(SettleTest, SweptLevelsArePaintedOverWhateverTheScreenShowedThere) {
    // A block of 60 levels, 40 levels up.  Over the air it falls through
    // the screen shows a grey icon, over the block white damage digits, and
    // above the block a black crate.
    SetColumn(600, {{0, 99}, {140, 199}});
    PaintColumn(600);
    for (int j = 110; j <= 139; ++j) DrawPixel(600, RowOf(j), 0x555555);  // icon in the hole
    for (int j = 150; j <= 155; ++j) DrawPixel(600, RowOf(j), White);     // digits low on the block
    for (int j = 190; j <= 195; ++j) DrawPixel(600, RowOf(j), White);     // digits high on it
    for (int j = 210; j <= 215; ++j) DrawPixel(600, RowOf(j), Black);     // crate above it

    SettleGround();

    ASSERT_EQ(testHost.snapshots.size(), 4u);
    // After pass 19: the swept span 121..199 is repainted from the ground,
    // the block whole at 121..180, so the digits are gone; the icon below
    // it and the crate above are untouched.
    std::string expected = Levels({{0, 99}, {121, 180}, {210, 215}});
    for (int j = 110; j <= 120; ++j) expected[j] = 'g';
    EXPECT_EQ(ShownColumn(testHost.snapshots[0], 600), expected);
    // At the end (40 passes): the rest of the icon is swept too.
    EXPECT_EQ(ShownColumn(testHost.snapshots[2], 600), Levels({{0, 159}, {210, 215}}));
}

// --- The crates follow the ground -------------------------------------------

TEST_F(SettleTest, CratesAreReseatedOnTheNewSurface) {
    SetFlatField(400);
    testHost.keepSnapshots = true;
    for (int j = 150; j <= 199; ++j) Cell(500, j) = 0;  // no hanging ground, column 500 lower
    gameState.bonusCrates[0] = {500, 390};
    gameState.bonusCrates[1] = {200, 390};
    SettleGround();
    EXPECT_EQ(gameState.bonusCrates[0].x, 500);
    EXPECT_EQ(gameState.bonusCrates[0].y, 440);
    EXPECT_EQ(gameState.bonusCrates[1].y, 390);
}

TEST_F(SettleTest, CratesStayWhereTheyAreWithoutBonuses) {
    SetFlatField(400);
    gameSettings.bonusFlag = 0;
    for (int j = 150; j <= 199; ++j) Cell(500, j) = 0;
    gameState.bonusCrates[0] = {500, 390};
    SettleGround();
    EXPECT_EQ(gameState.bonusCrates[0].y, 390);
}

// --- Against the plain fall -------------------------------------------------

// Everything the settling reads or writes: the records, the screen and the
// panel.
struct Scene {
    GameState state;
    GameSettings settings;
    std::uint8_t screen[ScreenHeight][ScreenWidth];
    std::uint8_t panel[ScreenHeight][ScreenWidth];
};

void Capture(Scene& scene) {
    scene.state = gameState;
    scene.settings = gameSettings;
    std::memcpy(scene.screen, screenMemory, sizeof screenMemory);
    std::memcpy(scene.panel, panelImage, sizeof panelImage);
}

void Restore(const Scene& scene) {
    gameState = scene.state;
    gameSettings = scene.settings;
    std::memcpy(screenMemory, scene.screen, sizeof screenMemory);
    std::memcpy(panelImage, scene.panel, sizeof panelImage);
}

// Cuts a blast's crater as a blast does: white on the screen, cleared cells.
void CutCrater(int cx, int cy, int r) {
    FillDisc(cx, cy, r, White);
    const float radiusSquared = static_cast<float>(r * r);
    for (int e = 0; e < r; ++e) {
        const float rest = 1.0f - static_cast<float>(e) * static_cast<float>(e) / radiusSquared;
        const int half =
            RoundToInt(static_cast<float>(static_cast<double>(r) * std::sqrt(static_cast<double>(rest))));
        for (int c = cx - half; c <= cx + half; ++c) {
            if (c < 0 || c >= TerrainColumns) continue;
            for (int row : {cy - e, cy + e})
                if (row >= 55 && row <= 599) Cell(c, 599 - row) = 0;
        }
    }
}

// Runs the plain settling and then SettleGround from the same scene and
// compares every refresh, what each one showed, the cells, the height line,
// the tanks, the crates and the final screen.
void ExpectSameAsPlainFall(const std::string& label) {
    auto scene = std::make_unique<Scene>();
    Capture(*scene);

    testHost.refreshes.clear();
    testHost.snapshots.clear();
    testHost.keepSnapshots = true;
    ReferenceSettleGround();
    const std::vector<RefreshSnapshot> plainShots = std::move(testHost.snapshots);
    auto plainEnd = std::make_unique<Scene>();
    Capture(*plainEnd);

    Restore(*scene);
    testHost.refreshes.clear();
    testHost.snapshots.clear();
    SettleGround();
    const std::vector<RefreshSnapshot>& shots = testHost.snapshots;

    ASSERT_EQ(shots.size(), plainShots.size()) << label;
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_TRUE(SameRefresh(shots[i].refresh, plainShots[i].refresh)) << label << ", refresh " << i;
        EXPECT_EQ(FirstDifference(shots[i].screen.data(), plainShots[i].screen.data()), "")
            << label << ", screen at refresh " << i;
        EXPECT_EQ(FirstDifference(shots[i].panel.data(), plainShots[i].panel.data()), "")
            << label << ", panel at refresh " << i;
    }
    EXPECT_EQ(std::memcmp(gameState.groundMask, plainEnd->state.groundMask, sizeof gameState.groundMask), 0)
        << label << ": ground cells";
    EXPECT_EQ(std::memcmp(gameState.surfaceY, plainEnd->state.surfaceY, sizeof gameState.surfaceY), 0)
        << label << ": height line";
    EXPECT_EQ(std::memcmp(gameState.tanks, plainEnd->state.tanks, sizeof gameState.tanks), 0)
        << label << ": tanks";
    EXPECT_EQ(std::memcmp(gameState.bonusCrates, plainEnd->state.bonusCrates, sizeof gameState.bonusCrates),
              0)
        << label << ": crates";
    EXPECT_EQ(FirstDifference(&screenMemory[0][0], &plainEnd->screen[0][0]), "") << label << ": final screen";
}

TEST_F(SettleTest, DeepestNukeCraterUnderAHighRidgeFallsAsThePlainFall) {
    // A ridge up to row 86 and a "Nuke" crater as deep as it goes: its whole
    // diameter of 359 rows lies in the ground.
    for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = 86 + std::abs(c - 400) / 3;
    MaskFromSurface();
    FillArea(0, 55, 800, 545, White);
    DrawTerrain();
    PlaceTanks();
    CutCrater(400, 420, 180);
    ExpectSameAsPlainFall("nuke");
    EXPECT_EQ(testHost.refreshes.size(), 18u + 1 + 1);
}

TEST_F(SettleTest, BlocksWithScreenFixturesFallAsThePlainFall) {
    // Stacks of blocks in neighbouring columns, and over them what the
    // screen shows besides the ground just before the settling: a damage
    // number drawn white, a crate's erase box, a bonus icon over ground.
    for (int c = 350; c < 450; ++c) {
        const int k = c - 350;
        SetColumn(c, {{0, 49 + k % 7}, {70 + k % 13, 90 + k % 5}, {110 + k, 112 + k}, {300 - k, 310}});
        PaintColumn(c);
    }
    // Each lies partly on ground that is still ground after 19 passes.
    FillArea(395, 320, 50, 30, White);  // damage digits' box
    FillArea(430, 330, 20, 30, White);  // crate erase box
    for (int y = 300; y < 330; ++y)     // icon, four greys
        for (int x = 360; x < 390; ++x) DrawPixel(x, y, ((x + y) % 4) * 0x555555);
    ExpectSameAsPlainFall("fixtures");
}

// 120 random landscapes with their blasts, in batches of 15 that run side
// by side.
class SettleRandomCraters : public SettleTest, public ::testing::WithParamInterface<int> {};

TEST_P(SettleRandomCraters, FallAsThePlainFall) {
    const int batch = GetParam();
    std::mt19937 random(20240611u + static_cast<unsigned>(batch));
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int radii[] = {10, 20, 30, 40};
    for (int round = batch * 15; round < batch * 15 + 15; ++round) {
        ResetTestHost();
        std::srand(static_cast<unsigned>(round + 1));
        GenerateTerrain();
        gameSettings.players = pick(2, 8);
        InitTanks();
        PlaceTanks();
        MaskFromSurface();
        FillArea(0, 55, 800, 545, White);
        DrawTerrain();
        DrawLivingTanks();

        // One to four blasts, mostly inside the ground so that earth hangs
        // over them, now and then a "Nuke" (one round in ten).
        const int blasts = pick(1, 4);
        for (int b = 0; b < blasts; ++b) {
            const int r = round % 10 == 0 && b == 0 ? 180 : radii[pick(0, 3)] + pick(-3, 3);
            const int cx = pick(-30, 830);
            const int surface = gameState.surfaceY[std::clamp(cx, 0, 799)];
            CutCrater(cx, surface + pick(-r / 2, r + 80), r);
        }
        // Now and then a column of random runs, ground up to the top row.
        if (pick(0, 3) == 0) {
            const int c = pick(0, 799);
            for (int j = 0; j < GroundLevels; ++j) Cell(c, j) = pick(0, 2) == 0;
            PaintColumn(c);
        }
        // What else the screen shows: damage digits, crate boxes, icons,
        // a damage box half off the field, stray pixels.
        for (int k = pick(0, 3); k > 0; --k) FillArea(pick(0, 760), pick(55, 560), 50, 30, White);
        for (int k = pick(0, 2); k > 0; --k) FillArea(pick(0, 780), pick(40, 570), 20, 30, White);
        for (int k = pick(0, 2); k > 0; --k) {
            const int x0 = pick(-10, 780), y0 = pick(40, 580);
            for (int y = y0; y < y0 + 30; ++y)
                for (int x = x0; x < x0 + 30; ++x) DrawPixel(x, y, pick(0, 3) * 0x555555);
        }
        for (int k = pick(0, 200); k > 0; --k)
            DrawPixel(pick(0, 799), pick(55, 599), pick(0, 1) ? Black : White);
        if (pick(0, 1)) PartialUpdateBW(0, 55, 800, 545);  // the panel showing the blast

        testHost.keepSnapshots = true;
        ExpectSameAsPlainFall("round " + std::to_string(round));
        if (HasFailure()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Batches, SettleRandomCraters, ::testing::Range(0, 8));

TEST_F(SettleTest, EveryColumnFullOfRandomRunsFallsAsThePlainFall) {
    // The worst a column can hold: runs and gaps of every length up to the
    // top row, in 200 columns side by side.
    std::mt19937 random(7);
    for (int c = 300; c < 500; ++c) {
        const int runLength = 1 + static_cast<int>(random() % 12);
        for (int j = 0; j < GroundLevels; ++j)
            Cell(c, j) = (random() % static_cast<unsigned>(runLength)) == 0 ? 0 : 1;
        PaintColumn(c);
    }
    ExpectSameAsPlainFall("runs");
}

}  // namespace
