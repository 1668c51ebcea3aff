// tanks_test.cpp - the tank's drawing, its barrel, placing and dropping
// the tanks at the start of a round, and sinking them into new holes.
#include "terrain/tanks.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/state.h"
#include "platform/platform.h"
#include "support/fresh_records.h"
#include "support/test_host.h"
#include "terrain/terrain.h"

namespace {

class TanksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHostAndRecords();
        SetFlatSurface(400);
    }
    static void SetFlatSurface(int row) {
        for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = row;
    }
};

bool IsBlack(int x, int y) { return ReadPixel(x, y) == 0; }
bool IsWhite(int x, int y) { return ReadPixel(x, y) == 255; }

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

std::vector<Rect> Refreshes() {
    std::vector<Rect> rects;
    for (const RefreshRecord& r : testHost.refreshes) {
        EXPECT_EQ(r.kind, Refresh::PartialBW);
        rects.push_back({r.x, r.y, r.w, r.h});
    }
    return rects;
}

TEST_F(TanksTest, TanksAreSpreadEvenlyFromColumn30To770) {
    const std::vector<std::vector<int>> columns = {
        {30, 770},
        {30, 400, 770},
        {30, 276, 523, 770},
        {30, 215, 400, 585, 770},
        {30, 178, 326, 474, 622, 770},
        {30, 153, 276, 400, 523, 646, 770},
        {30, 135, 241, 347, 452, 558, 664, 770},
    };
    for (const std::vector<int>& expected : columns) {
        InitTanks();
        gameSettings.players = static_cast<int>(expected.size());
        PlaceTanks();
        for (int k = 1; k <= MaxPlayers; ++k) {
            const int n = static_cast<int>(expected.size());
            EXPECT_EQ(TankOf(k).x, k <= n ? expected[k - 1] : 0) << n << " players, tank " << k;
            EXPECT_EQ(TankOf(k).y, k <= n ? 400 : 0) << n << " players, tank " << k;
        }
    }
}

TEST_F(TanksTest, DeadTankKeepsItsPlaceInTheSpacing) {
    gameSettings.players = 4;
    TankOf(2).health = 0;
    TankOf(2).x = 123;
    TankOf(2).y = 456;
    PlaceTanks();
    EXPECT_EQ(TankOf(1).x, 30);
    EXPECT_EQ(TankOf(3).x, 523);
    EXPECT_EQ(TankOf(4).x, 770);
    EXPECT_EQ(TankOf(2).x, 123);
    EXPECT_EQ(TankOf(2).y, 456);
    // Drawn are the three living tanks only.
    EXPECT_TRUE(IsBlack(30, 397));
    EXPECT_TRUE(IsBlack(523, 397));
    EXPECT_TRUE(IsWhite(276, 397));
    // No landing refresh for the dead tank: three, then the whole field.
    EXPECT_EQ(Refreshes().size(), 4u);
}

TEST_F(TanksTest, TankOnARidgeStandsAtTheLowestOfItsCentralColumns) {
    // Around column 30: a ridge at 380, low columns at both ends of the 13
    // central ones (24 and 36, the lower at 410), a hole at 450 just outside
    // them and a peak at the hull's edge.
    for (int c = 15; c <= 45; ++c) gameState.surfaceY[c] = 380;
    gameState.surfaceY[24] = 405;
    gameState.surfaceY[36] = 410;
    gameState.surfaceY[21] = 450;  // outside 24..36: no effect on the landing row
    gameState.surfaceY[20] = 370;
    PlaceTanks();
    EXPECT_EQ(TankOf(1).x, 30);
    EXPECT_EQ(TankOf(1).y, 410);
    for (int c = 20; c <= 40; ++c) EXPECT_EQ(gameState.surfaceY[c], c == 21 ? 450 : 410) << c;
    EXPECT_EQ(gameState.surfaceY[19], 380);
    EXPECT_EQ(gameState.surfaceY[41], 380);
    // The field is redrawn with the bed cut and the tank on it.
    EXPECT_TRUE(IsWhite(25, 395));  // the ridge is gone above the tank
    EXPECT_TRUE(IsBlack(30, 409));
    EXPECT_TRUE(IsWhite(30, 410));  // the white base line
    EXPECT_TRUE(IsBlack(30, 411));
    EXPECT_TRUE(IsBlack(19, 380));
}

TEST_F(TanksTest, ImmediateDropHasNoPausesAndOneRefreshPerTank) {
    gameSettings.immediateDrop = 1;
    PlaceTanks();
    EXPECT_TRUE(testHost.sleeps.empty());
    const std::vector<Rect> expected = {{20, 55, 21, 346}, {760, 55, 21, 346}, {0, 55, 800, 545}};
    EXPECT_EQ(Refreshes(), expected);
}

TEST_F(TanksTest, AnimatedDropShowsSixFramesPerTank) {
    gameSettings.immediateDrop = 0;
    gameState.surfaceY[770] = 300;  // tank 2 falls less far
    PlaceTanks();
    ASSERT_EQ(testHost.sleeps.size(), 12u);
    for (long long pause : testHost.sleeps) EXPECT_EQ(pause, 100000000);
    // Tank 1: step (400 - 60) / 5 = 68.  Tank 2: step 48, lands at the
    // deepest of its 13 central columns, 400.
    const std::vector<Rect> expected = {
        {20, -16, 21, 79},  {20, 52, 21, 79},   {20, 120, 21, 79},  {20, 188, 21, 79},  {20, 256, 21, 79},
        {20, 324, 21, 79},  {20, 55, 21, 346},  {760, 4, 21, 59},   {760, 52, 21, 59},  {760, 100, 21, 59},
        {760, 148, 21, 59}, {760, 196, 21, 59}, {760, 244, 21, 59}, {760, 55, 21, 346}, {0, 55, 800, 545},
    };
    EXPECT_EQ(Refreshes(), expected);
    EXPECT_EQ(TankOf(2).y, 400);
}

// True when the tank body standing on (x, y) is black at (px, py), by the
// geometry of the hull: hull with its two rivets, upper hull, turret and
// turret top.  The base line and the side lines are white.
bool BodyBlackAt(int x, int y, int px, int py) {
    const int dx = px - x, dy = py - y;
    if (dy >= -5 && dy <= -1 && dx >= -10 && dx <= 10) return !(dy == -5 && (dx == -4 || dx == 4));
    if (dy >= -8 && dy <= -6) return dx >= -7 && dx <= 7;
    if (dy >= -10 && dy <= -9) return dx >= -3 && dx <= 3;
    if (dy == -11) return dx >= -2 && dx <= 2;
    return false;
}

// What the panel shows inside one refresh, kept as the refresh happens.
struct PanelView {
    RefreshRecord refresh;
    std::vector<std::uint8_t> pixels;  // the refreshed box, row after row, clipped to the screen
    int top, left, width, height;
};

// Every frame of the drop, seen on the panel: in each refresh exactly one
// tank body and nothing else, at row 63 + e * step for frame e, with the
// previous frame erased; then the landing refresh of the cleared column
// from row 55 down to the tank on the ground.
TEST_F(TanksTest, DropFramesShowOneBodyEachAndTheClearedLandingColumn) {
    gameSettings.immediateDrop = 0;
    // Tank 1: its own column high (step (200 - 60) / 5 = 28), the ground
    // under the rest of its hull deep, so it lands far below the last frame
    // at row 450.  Tank 2: flat ground at 300, step 48.
    SetFlatSurface(300);
    for (int c = 20; c <= 40; ++c) gameState.surfaceY[c] = 450;
    gameState.surfaceY[30] = 200;
    testHost.keepSnapshots = true;
    PlaceTanks();
    // What the panel shows inside each refreshed box.
    std::vector<PanelView> views;
    for (const RefreshSnapshot& shot : testHost.snapshots) {
        PanelView view{shot.refresh, {}, shot.refresh.y, shot.refresh.x, shot.refresh.w, shot.refresh.h};
        if (!ClipToScreen(view.left, view.top, view.width, view.height)) continue;
        for (int row = view.top; row < view.top + view.height; ++row)
            for (int col = view.left; col < view.left + view.width; ++col)
                view.pixels.push_back(shot.panel[static_cast<size_t>(row) * ScreenWidth + col]);
        views.push_back(view);
    }
    ASSERT_EQ(views.size(), 15u);

    const struct { int x, step, landing; } tanks[] = {{30, 28, 450}, {770, 48, 300}};
    for (int t = 0; t < 2; ++t) {
        const int x = tanks[t].x, step = tanks[t].step;
        for (int frame = 0; frame <= 6; ++frame) {
            const PanelView& view = views[t * 7 + frame];
            const bool landing = frame == 6;
            const int bodyRow = landing ? tanks[t].landing : 63 + frame * step;
            // The box: from the previous frame's top (or row 55 when landing)
            // down to the new body's lowest black row.
            const RefreshRecord expected =
                landing ? RefreshRecord{Refresh::PartialBW, x - 10, 55, 21, bodyRow - 54}
                : frame == 0
                    ? RefreshRecord{Refresh::PartialBW, x - 10, 52 - step, 21, step + 11}
                    : RefreshRecord{Refresh::PartialBW, x - 10, 52 + (frame - 1) * step, 21, step + 11};
            EXPECT_EQ(view.refresh.kind, Refresh::PartialBW);
            EXPECT_EQ(view.refresh.x, expected.x) << "tank " << t + 1 << " frame " << frame;
            EXPECT_EQ(view.refresh.y, expected.y) << "tank " << t + 1 << " frame " << frame;
            EXPECT_EQ(view.refresh.w, expected.w) << "tank " << t + 1 << " frame " << frame;
            EXPECT_EQ(view.refresh.h, expected.h) << "tank " << t + 1 << " frame " << frame;
            int wrong = 0;
            for (int row = 0; row < view.height; ++row) {
                for (int col = 0; col < view.width; ++col) {
                    const int px = view.left + col, py = view.top + row;
                    const int want = BodyBlackAt(x, bodyRow, px, py) ? 0 : 255;
                    if (view.pixels[static_cast<size_t>(row) * view.width + col] != want && ++wrong <= 3)
                        ADD_FAILURE() << "tank " << t + 1 << " frame " << frame << ": pixel " << px << ","
                                      << py << " should be " << (want ? "white" : "black");
                }
            }
        }
    }
    // Last, the whole field.
    EXPECT_EQ(views[14].refresh.w, 800);
    EXPECT_EQ(views[14].refresh.y, 55);
}

TEST_F(TanksTest, OddPlayerCountsAreClamped) {
    gameSettings.players = 20;
    PlaceTanks();
    EXPECT_EQ(TankOf(8).x, 770);
    EXPECT_EQ(TankOf(2).x, 135);

    InitTanks();
    gameSettings.players = 1;
    PlaceTanks();
    EXPECT_EQ(TankOf(1).x, 30);
    EXPECT_EQ(TankOf(2).x, 0);

    InitTanks();
    testHost.refreshes.clear();
    gameSettings.players = -3;
    PlaceTanks();
    SinkTanks();
    DrawLivingTanks();
    EXPECT_EQ(TankOf(1).x, 0);
    const std::vector<Rect> fieldOnly = {{0, 55, 800, 545}};
    EXPECT_EQ(Refreshes(), fieldOnly);
}

TEST_F(TanksTest, SinkingTankDropsToTheLowestGroundWithoutDamage) {
    PlaceTanks();
    ResetTestHost();
    FillArea(0, 55, 800, 545, Black);
    for (int c = 25; c <= 35; ++c) gameState.surfaceY[c] = 450;  // a hole under tank 1
    gameState.surfaceY[36] = 470;                                // deepest of the 13 columns
    TankOf(1).health = 37;
    SinkTanks();
    EXPECT_EQ(TankOf(1).y, 470);
    EXPECT_EQ(TankOf(1).health, 37);
    for (int c = 20; c <= 40; ++c) EXPECT_EQ(gameState.surfaceY[c], 470) << c;
    EXPECT_EQ(gameState.surfaceY[19], 400);
    EXPECT_EQ(gameState.surfaceY[41], 400);
    // The column above the tank is cleared and the hull drawn at its new row;
    // nothing is refreshed.
    EXPECT_TRUE(IsBlack(30, 469));
    EXPECT_TRUE(IsWhite(30, 470));
    EXPECT_TRUE(IsWhite(30, 458));
    EXPECT_TRUE(IsWhite(20, 100));
    EXPECT_TRUE(IsWhite(40, 55));
    EXPECT_TRUE(IsBlack(19, 100));
    EXPECT_TRUE(IsBlack(41, 55));
    EXPECT_TRUE(testHost.refreshes.empty());
    EXPECT_EQ(TankOf(2).y, 400);
}

TEST_F(TanksTest, TanksThatAreNotSunk) {
    gameSettings.players = 3;
    PlaceTanks();
    // Tank 1: earth has come to rest above it; it keeps its row.
    for (int c = 20; c <= 40; ++c) gameState.surfaceY[c] = 380;
    // Tank 2: an exploded wreck over a hole.
    TankOf(2).health = 0;
    TankOf(2).destroyed = 1;
    for (int c = 390; c <= 410; ++c) gameState.surfaceY[c] = 500;
    // Tank 4 lies beyond the player count.
    TankOf(4).x = 600;
    TankOf(4).y = 100;
    SinkTanks();
    EXPECT_EQ(TankOf(1).y, 400);
    EXPECT_EQ(gameState.surfaceY[30], 380);
    EXPECT_EQ(TankOf(2).y, 400);
    EXPECT_EQ(gameState.surfaceY[400], 500);
    EXPECT_EQ(TankOf(4).y, 100);

    // A wreck that has not blown up yet is still sunk.
    TankOf(2).destroyed = 0;
    SinkTanks();
    EXPECT_EQ(TankOf(2).y, 500);
}

TEST_F(TanksTest, SinkingTanksAtOrBeyondTheEdges) {
    gameSettings.players = 4;
    PlaceTanks();
    TankOf(1).x = 2;  // only columns 0..8 under it
    TankOf(1).y = 300;
    TankOf(2).x = -500;  // nothing under it
    TankOf(2).y = 300;
    TankOf(3).x = INT_MAX;
    TankOf(3).y = 300;
    TankOf(4).x = 797;
    TankOf(4).y = 300;
    gameState.surfaceY[0] = 420;
    gameState.surfaceY[799] = 430;
    SinkTanks();
    EXPECT_EQ(TankOf(1).y, 420);
    EXPECT_EQ(TankOf(2).y, 300);
    EXPECT_EQ(TankOf(3).y, 300);
    EXPECT_EQ(TankOf(4).y, 430);
    for (int c = 0; c <= 12; ++c) EXPECT_EQ(gameState.surfaceY[c], 420) << c;
    EXPECT_EQ(gameState.surfaceY[13], 400);
    for (int c = 787; c <= 799; ++c) EXPECT_EQ(gameState.surfaceY[c], 430) << c;
}

TEST_F(TanksTest, TankBodyPixels) {
    const int x = 400, y = 300;
    DrawTankBody(x, y);
    const struct {
        int dx, dy;
        bool black;
    } onWhite[] = {
        {0, -1, true},   {-10, -5, true},  {10, -1, true},  {-11, -3, false}, {11, -3, false},
        {-7, -8, true},  {7, -6, true},    {-8, -8, false}, {8, -6, false},   {-3, -10, true},
        {3, -9, true},   {-4, -10, false}, {-2, -11, true}, {2, -11, true},   {-3, -11, false},
        {0, -12, false}, {-4, -5, false},  {4, -5, false},  {-3, -5, true},   {0, 0, false},
        {0, 1, false},
    };
    for (const auto& p : onWhite)
        EXPECT_EQ(IsBlack(x + p.dx, y + p.dy), p.black) << "(" << p.dx << ", " << p.dy << ")";

    // On black ground the white parts show: base line, side lines, rivets.
    ResetTestHost();
    FillArea(0, 0, 800, 600, Black);
    DrawTankBody(x, y);
    for (int dx = -10; dx <= 10; ++dx) EXPECT_TRUE(IsWhite(x + dx, y)) << dx;
    EXPECT_TRUE(IsBlack(x - 11, y));
    EXPECT_TRUE(IsBlack(x + 11, y));
    for (int dy = -5; dy <= -1; ++dy) {
        EXPECT_TRUE(IsWhite(x - 11, y + dy)) << dy;
        EXPECT_TRUE(IsWhite(x + 11, y + dy)) << dy;
    }
    EXPECT_TRUE(IsBlack(x - 11, y - 6));
    EXPECT_TRUE(IsWhite(x - 4, y - 5));
    EXPECT_TRUE(IsWhite(x + 4, y - 5));
    EXPECT_TRUE(IsBlack(x, y - 5));
}

TEST_F(TanksTest, BarrelStraightUp) {
    TankOf(1).x = 400;
    TankOf(1).y = 400;
    TankOf(1).angle = 90;
    gameState.surfaceY[386] = 390;  // ground inside the box the barrel clears
    DrawTerrain();
    DrawTank(1);
    const int x = 400, y = 400;
    for (int row = y - 21; row <= y - 12; ++row) {
        EXPECT_TRUE(IsWhite(x - 2, row)) << row;
        for (int c = x - 1; c <= x + 1; ++c) EXPECT_TRUE(IsBlack(c, row)) << c << ", " << row;
        EXPECT_TRUE(IsWhite(x + 2, row)) << row;
    }
    for (int c = x - 2; c <= x + 2; ++c) EXPECT_TRUE(IsWhite(c, y - 22)) << c;
    // The ground in and under the cleared box is back.
    EXPECT_TRUE(IsBlack(386, 390));
    EXPECT_TRUE(IsWhite(386, 389));
    for (int c = x - 15; c <= x + 15; ++c) {
        EXPECT_TRUE(IsBlack(c, y + 1)) << c;
        EXPECT_TRUE(IsBlack(c, 599)) << c;
    }
    EXPECT_TRUE(testHost.refreshes.empty());
}

TEST_F(TanksTest, BarrelLevelAndTurned) {
    TankOf(1).x = 400;
    TankOf(1).y = 400;
    TankOf(1).angle = 0;
    DrawTerrain();
    DrawTank(1);
    const int x = 400, y = 400;
    // Beyond the hull (its side line is column x + 11) the barrel is alone.
    for (int c = x + 12; c <= x + 15; ++c) {
        EXPECT_TRUE(IsWhite(c, y - 8)) << c;
        for (int row = y - 7; row <= y - 5; ++row) EXPECT_TRUE(IsBlack(c, row)) << c << ", " << row;
        EXPECT_TRUE(IsWhite(c, y - 4)) << c;
    }
    for (int c = x + 8; c <= x + 10; ++c) EXPECT_TRUE(IsBlack(c, y - 7)) << c;  // over the hull's shoulder
    for (int row = y - 7; row <= y - 5; ++row) EXPECT_TRUE(IsWhite(x + 16, row)) << row;

    // Turned to 180 degrees: the old barrel is cleared, the new one points left.
    TankOf(1).angle = 180;
    DrawTank(1);
    for (int c = x + 12; c <= x + 15; ++c) EXPECT_TRUE(IsWhite(c, y - 6)) << c;
    for (int c = x - 15; c <= x - 12; ++c)
        for (int row = y - 7; row <= y - 5; ++row) EXPECT_TRUE(IsBlack(c, row)) << c << ", " << row;
    EXPECT_TRUE(IsWhite(x - 16, y - 6));
}

TEST_F(TanksTest, BarrelAtFortyFiveDegrees) {
    // Tip at (x + 11, y - 17); the bar is thickened by (1, 1).
    TankOf(1).x = 400;
    TankOf(1).y = 400;
    TankOf(1).angle = 45;
    DrawTank(1);
    EXPECT_TRUE(IsBlack(411, 383));
    EXPECT_TRUE(IsBlack(406, 388));
    EXPECT_TRUE(IsWhite(413, 381));
    EXPECT_TRUE(IsWhite(400, 383));
    EXPECT_TRUE(IsWhite(411, 392));
}

// Drawing the tank to move changes its box and nothing else: what the
// screen holds beside and under it (here a pattern of black and white over
// the ground; in a battle a bonus crate) stays, so the refresh of the
// tank's surroundings after a turn of the barrel covers every change.
TEST_F(TanksTest, DrawTankChangesOnlyItsBox) {
    const struct {
        int x, y, angle;
    } cases[] = {{400, 400, 0}, {400, 400, 90}, {770, 300, 10}, {30, 599, 180}, {135, 120, 45}};
    for (const auto& t : cases) {
        ResetTestHost();
        for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = t.y - 8 + c % 17;
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x) DrawPixel(x, y, (x + y) % 2 ? Black : White);
        const std::vector<std::uint8_t> before(&screenMemory[0][0],
                                               &screenMemory[0][0] + sizeof screenMemory);
        TankOf(1).x = t.x;
        TankOf(1).y = t.y;
        TankOf(1).angle = t.angle;
        DrawTank(1);
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x) {
                const bool inBox = x >= t.x - 15 && x <= t.x + 15 && y >= t.y - 21 && y <= t.y;
                if (inBox) continue;
                ASSERT_EQ(ReadPixel(x, y), static_cast<int>(before[y * ScreenWidth + x]))
                    << t.x << ": " << x << ", " << y;
            }
    }
}

TEST_F(TanksTest, DrawTankIgnoresBadIds) {
    DrawTank(0);
    DrawTank(9);
    DrawTank(-1);
    for (int x = 0; x < ScreenWidth; ++x) EXPECT_TRUE(IsWhite(x, 390));
}

TEST_F(TanksTest, LivingTanksOnly) {
    gameSettings.players = 3;
    const int columns[4] = {100, 300, 500, 700};
    for (int k = 1; k <= 4; ++k) {
        TankOf(k).x = columns[k - 1];
        TankOf(k).y = 400;
    }
    TankOf(2).health = 0;
    DrawLivingTanks();
    EXPECT_TRUE(IsBlack(100, 397));
    EXPECT_TRUE(IsWhite(300, 397));
    EXPECT_TRUE(IsBlack(500, 397));
    EXPECT_TRUE(IsWhite(700, 397));  // beyond the player count
    EXPECT_TRUE(testHost.refreshes.empty());
}

}  // namespace
