// hud_test.cpp - the battle panel: the gauge's arithmetic and pixels, the
// value cells, the health bar's rounding, the weapon highlight and the
// refresh after an aim change.
#include "battle/hud.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/icons.h"
#include "core/state.h"
#include "draw/raster.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "support/fresh_records.h"
#include "support/screen_memory.h"
#include "support/test_host.h"
#include "terrain/crates.h"
#include "terrain/tanks.h"
#include "terrain/terrain.h"

namespace {

// What `text` looks like centred in `box` in LiberationSans of `size`,
// drawn alone on white.  The box is left as it was.
std::vector<int> TextAlone(Box box, int size, const char* text) {
    const std::vector<int> before = Pixels(box);
    FillArea(box.x, box.y, box.w, box.h, White);
    SetFont(OpenFont("LiberationSans", size, 0), Black);
    DrawTextRect(box.x, box.y, box.w, box.h, text, AlignCentre);
    std::vector<int> pixels = Pixels(box);
    PutPixels(box, before);
    return pixels;
}

// True when `box` shows exactly `text` as TextAlone draws it.
::testing::AssertionResult BoxShows(Box box, int size, const char* text) {
    const std::vector<int> shown = Pixels(box);
    if (shown == TextAlone(box, size, text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << box.x << ", " << box.y << ", " << box.w << ", " << box.h
                                         << ") does not show \"" << text << "\"";
}

class HudTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHostAndRecords();
        InitNames();
        gameState.windForce = 0;
        for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = 400;
    }
};

// --- The angle gauge ----------------------------------------------------

struct GaugeCase {
    int angle;
    int tipX, tipY, tailX, tailY;
};

TEST(AngleGauge, EndsOfTheArrow) {
    const GaugeCase cases[] = {
        // The exact angles.
        {0, 500, 25, 460, 25},
        {45, 500, 5, 460, 45},
        {90, 480, 5, 480, 45},
        {135, 460, 5, 500, 45},
        {180, 460, 25, 500, 25},
        // One angle in each of the four sectors, and their edges.
        {1, 500, 24, 460, 25},
        {30, 500, 13, 460, 36},
        {44, 500, 5, 460, 44},
        {46, 499, 5, 460, 45},
        {60, 491, 5, 468, 45},
        {89, 480, 5, 479, 45},
        {91, 479, 5, 480, 45},
        {120, 468, 5, 491, 45},
        {170, 460, 21, 500, 28},
        {179, 460, 24, 500, 25},
        // Outside 0..180 nothing matches.
        {-1, 0, 0, 0, 0},
        {181, 0, 0, 0, 0},
        {360, 0, 0, 0, 0},
        {-90, 0, 0, 0, 0},
    };
    for (const GaugeCase& c : cases) {
        int hx = -7, hy = -7, tx = -7, ty = -7;
        AngleGaugeEnds(c.angle, hx, hy, tx, ty);
        EXPECT_EQ(hx, c.tipX) << "angle " << c.angle;
        EXPECT_EQ(hy, c.tipY) << "angle " << c.angle;
        EXPECT_EQ(tx, c.tailX) << "angle " << c.angle;
        EXPECT_EQ(ty, c.tailY) << "angle " << c.angle;
    }
}

TEST(AngleGauge, EveryAngleEndsOnTheSquareOppositeItsTip) {
    for (int a = 0; a <= 180; ++a) {
        int hx, hy, tx, ty;
        AngleGaugeEnds(a, hx, hy, tx, ty);
        const bool tipOnSide = hx == 460 || hx == 500 || hy == 5 || hy == 45;
        EXPECT_TRUE(tipOnSide) << a;
        EXPECT_GE(hx, 460) << a;
        EXPECT_LE(hx, 500) << a;
        EXPECT_GE(hy, 5) << a;
        EXPECT_LE(hy, 25) << a;  // the barrel never points down
        EXPECT_GE(ty, 25) << a;
        EXPECT_LE(ty, 45) << a;
        // Not left of the middle for angles under 90, not right of it over 90.
        if (a < 90) {
            EXPECT_GE(hx, 480) << a;
        } else if (a > 90) {
            EXPECT_LE(hx, 480) << a;
        }
    }
}

// The gauge draws a head and a shaft; each case gives the corners worked
// out by hand from the rounding rules.
struct GaugeShape {
    int angle;
    int head[6];
    int shaft[6];
};

TEST_F(HudTest, GaugeArrowIsTheHeadAndTheShaftTriangles) {
    const GaugeShape shapes[] = {
        // 90: head sides at 81 and 99 degrees; the shaft 2 columns either
        // side of the tail (sin 1.5 rounds up), none across.
        {90, {477, 25, 480, 5, 483, 25}, {478, 45, 480, 5, 482, 45}},
        {30, {481, 20, 500, 13, 484, 26}, {459, 35, 500, 13, 461, 37}},
        {170, {479, 28, 460, 21, 480, 21}, {500, 29, 460, 21, 500, 27}},
        {0, {480, 22, 500, 25, 480, 28}, {460, 23, 500, 25, 460, 27}},
    };
    for (const GaugeShape& s : shapes) {
        ResetTestHost();
        FillTriangle(s.head[0], s.head[1], s.head[2], s.head[3], s.head[4], s.head[5], Black);
        FillTriangle(s.shaft[0], s.shaft[1], s.shaft[2], s.shaft[3], s.shaft[4], s.shaft[5], Black);
        const std::vector<std::uint8_t> expected = Screen();
        ResetTestHost();
        DrawAngleGauge(s.angle);
        EXPECT_TRUE(Screen() == expected) << "angle " << s.angle;
        EXPECT_TRUE(testHost.refreshes.empty());
    }
}

TEST_F(HudTest, VerticalArrowRunsFromRow45ToRow5) {
    DrawAngleGauge(90);
    for (int y = 5; y <= 45; ++y) EXPECT_EQ(ReadPixel(480, y), 0) << y;
    EXPECT_EQ(ReadPixel(480, 4), 255);
    EXPECT_EQ(ReadPixel(480, 46), 255);
    // The head is 20 rows deep and 7 columns wide at its base.
    EXPECT_EQ(CountBlack({477, 25, 7, 1}), 7);
    EXPECT_EQ(ReadPixel(476, 25), 255);
    EXPECT_EQ(ReadPixel(484, 25), 255);
    EXPECT_EQ(ReadPixel(477, 26), 255);
    // The tail is 5 columns wide.
    EXPECT_EQ(CountBlack({476, 45, 9, 1}), 5);
}

TEST_F(HudTest, AngleOutsideTheRangeDrawsOnlyNearTheCorner) {
    // No row matches, so both ends are (0, 0): whatever is drawn stays in
    // the panel's top left corner and nothing is drawn in the gauge cell.
    for (int angle : {-1, 181, 1000, -100000}) {
        ResetTestHost();
        DrawAngleGauge(angle);
        EXPECT_EQ(CountBlack({456, 1, 48, 49}), 0) << angle;
        EXPECT_EQ(CountBlack({40, 0, 760, 600}), 0) << angle;
        EXPECT_EQ(CountBlack({0, 40, 40, 560}), 0) << angle;
    }
}

// --- The value cells ----------------------------------------------------

TEST_F(HudTest, AmmunitionCountsAndUnlimited) {
    Tank& tank = gameState.tanks[0];
    for (int w = 0; w < WeaponCount; ++w) tank.ammo[w] = 0;
    tank.ammo[0] = -1;
    tank.ammo[1] = 3;
    tank.ammo[2] = 999;
    tank.ammo[3] = 12345;
    tank.ammo[4] = -2;
    DrawPanelValues(0);
    const char* expected[] = {"...", "3", "999", "12345", "", "0"};
    for (int k = 1; k <= 6; ++k) {
        const Box cell = {1 + 35 * (k - 1), 0, 33, 15};
        EXPECT_TRUE(BoxShows(cell, 14, expected[k - 1])) << "weapon " << k;
        if (expected[k - 1][0]) {
            EXPECT_GT(CountBlack(cell), 0) << "weapon " << k;
        } else {
            EXPECT_EQ(CountBlack(cell), 0) << "weapon " << k;
        }
    }
    // "..." and "3" really differ.
    EXPECT_NE(TextAlone({1, 0, 33, 15}, 14, "..."), TextAlone({1, 0, 33, 15}, 14, "3"));
}

TEST_F(HudTest, AnglePowerMoneyAndName) {
    Tank& tank = gameState.tanks[2];
    tank.angle = 135;
    tank.power = 990;
    tank.money = 9999;
    std::strcpy(gameState.playerNames[2], "Мишка");
    DrawPanelValues(2);
    EXPECT_TRUE(BoxShows({507, 2, 46, 28}, 24, "135"));
    EXPECT_TRUE(BoxShows({557, 2, 46, 28}, 24, "990"));
    EXPECT_TRUE(BoxShows({696, 0, 104, 28}, 24, "Мишка"));
    // The money box and the "$$" above it overlap: compare both together,
    // over the rows of the money cell.
    const std::vector<int> shown = Pixels({647, 0, 47, 30});
    FillArea(647, 0, 47, 30, White);
    SetFont(OpenFont("LiberationSans", 16, 0), Black);
    DrawTextRect(647, -1, 47, 24, "$$", AlignCentre);
    DrawTextRect(647, 14, 47, 24, "9999", AlignCentre);
    EXPECT_EQ(shown, Pixels({647, 0, 47, 30}));
}

TEST_F(HudTest, WindStrengthAndArrow) {
    struct WindCase {
        int wind;
        const char* number;
        const InkBitmap* arrow;
    };
    const WindCase cases[] = {
        {-250, "250", windArrowLeft},
        {250, "250", windArrowRight},
        {0, "0", nullptr},
        {-2147483647 - 1, "", windArrowLeft},  // no digits for what cannot be shown
    };
    for (const WindCase& c : cases) {
        ResetTestHost();
        gameState.windForce = c.wind;
        DrawPanelValues(0);
        EXPECT_TRUE(BoxShows({606, 0, 38, 14}, 14, c.number)) << c.wind;
        const Box arrowCell = {606, 16, 38, 14};
        const std::vector<int> shown = Pixels(arrowCell);
        FillArea(606, 16, 38, 14, White);
        if (c.arrow) DrawBitmap(607, 19, c.arrow);
        EXPECT_EQ(shown, Pixels(arrowCell)) << c.wind;
    }
}

TEST_F(HudTest, HealthTextAndBar) {
    struct HealthCase {
        int health;
        const char* text;
        int bar;  // pixels
    };
    const HealthCase cases[] = {
        {37, "Чел: 37", 27},                                              // 27.38
        {100, "Чел: 100", 74},                                            // full health
        {1, "Чел: 1", 1},                                                 // 0.74 rounds up
        {0, "Чел: 0", 0},      {50, "Чел: 50", 37}, {75, "Чел: 75", 56},  // 55.5 rounds away from zero
    };
    for (const HealthCase& c : cases) {
        ResetTestHost();
        gameState.tanks[0].health = c.health;
        DrawPanelValues(0);
        EXPECT_TRUE(BoxShows({646, 31, 74, 20}, 16, c.text)) << c.health;
        // The bar: columns 723 .. 723 + bar - 1, rows 33..46.
        EXPECT_EQ(CountBlack({721, 31, 79, 19}), c.bar * 14) << c.health;
        if (c.bar > 0) {
            EXPECT_EQ(ReadPixel(723, 33), 0);
            EXPECT_EQ(ReadPixel(723 + c.bar - 1, 46), 0);
        }
        EXPECT_EQ(ReadPixel(723 + c.bar, 40), 255) << c.health;
    }
}

TEST_F(HudTest, ClearingTheValuesGivesBackTheBareFrame) {
    DrawPanelFrame();
    const std::vector<std::uint8_t> frame = Screen();
    // Tanks whose values fill their cells as far as they go.
    Tank& tank = gameState.tanks[7];
    for (int w = 1; w < WeaponCount; ++w) tank.ammo[w] = 99999;
    tank.angle = 180;
    tank.power = 990;
    tank.health = 100;
    tank.money = 9999;
    gameState.windForce = -888;
    for (int angle : {0, 30, 45, 90, 135, 170, 180}) {
        tank.angle = angle;
        DrawPanelValues(7);
        EXPECT_FALSE(Screen() == frame);
        ClearPanelValues();
        EXPECT_TRUE(Screen() == frame) << "angle " << angle;
    }
    DrawPanelValues(0);
    ClearPanelValues();
    EXPECT_TRUE(Screen() == frame);
    EXPECT_TRUE(testHost.refreshes.empty());
}

TEST_F(HudTest, FrameLinesLabelsAndIcons) {
    DrawPanelFrame();
    // The outline 800 x 51.
    for (int y = 0; y <= 50; ++y) {
        EXPECT_EQ(ReadPixel(0, y), 0);
        EXPECT_EQ(ReadPixel(799, y), 0);
    }
    for (int x = 0; x < 800; ++x) {
        EXPECT_EQ(ReadPixel(x, 0), 0);
        EXPECT_EQ(ReadPixel(x, 50), 0);
        EXPECT_EQ(ReadPixel(x, 51), 255);
    }
    // The weapon cells: 14 dividers and the line under the counts.
    for (int c = 0; c <= 455; c += 35) EXPECT_EQ(CountBlack({c, 0, 1, 51}), 51) << c;
    EXPECT_EQ(CountBlack({1, 15, 455, 1}), 455);
    EXPECT_EQ(ReadPixel(470, 15), 255);
    // The gauge cell is empty.
    EXPECT_EQ(CountBlack({456, 1, 49, 49}), 0);
    // Angle, power, wind, money, name and health cells.
    for (int c : {505, 555, 605, 645}) EXPECT_EQ(CountBlack({c, 0, 1, 51}), 51) << c;
    EXPECT_EQ(CountBlack({505, 30, 295, 1}), 295);
    EXPECT_EQ(CountBlack({606, 15, 39, 1}), 39);
    EXPECT_EQ(ReadPixel(650, 15), 255);
    EXPECT_EQ(CountBlack({695, 0, 1, 31}), 31);
    EXPECT_EQ(ReadPixel(695, 40), 255);
    EXPECT_EQ(CountBlack({720, 30, 1, 21}), 21);
    EXPECT_EQ(ReadPixel(720, 20), 255);

    // The labels, compared with the same text drawn alone.
    const std::vector<int> angleLabel = Pixels({506, 31, 49, 19});
    const std::vector<int> powerLabel = Pixels({556, 31, 49, 19});
    const std::vector<int> windLabel = Pixels({606, 31, 39, 19});
    ResetTestHost();
    SetFont(OpenFont("LiberationSans", 16, 0), Black);
    DrawTextRect(505, 30, 50, 20, "Угол", AlignCentre);
    DrawTextRect(555, 30, 50, 20, "Сила", AlignCentre);
    DrawTextRect(606, 30, 40, 20, "Вет.", AlignCentre);
    EXPECT_EQ(angleLabel, Pixels({506, 31, 49, 19}));
    EXPECT_EQ(powerLabel, Pixels({556, 31, 49, 19}));
    EXPECT_EQ(windLabel, Pixels({606, 31, 39, 19}));
    EXPECT_GT(CountBlack({506, 31, 49, 19}), 0);

    // The icons at columns 3, 38, ... 423, row 18.
    ResetTestHost();
    DrawPanelFrame();
    const std::vector<std::uint8_t> panel = Screen();
    for (int k = 1; k <= WeaponCount; ++k) DrawBitmap(3 + 35 * (k - 1), 18, weaponIcons[k - 1]);
    EXPECT_TRUE(Screen() == panel);
}

TEST_F(HudTest, ValuesOfAnInvalidTankIndexDrawNothing) {
    for (int i : {-1, 8, 1000}) {
        DrawPanelValues(i);
        EXPECT_EQ(CountBlack({0, 0, 800, 600}), 0) << i;
    }
}

// --- The highlight and the refresh ---------------------------------------

TEST_F(HudTest, WeaponHighlightInvertsTheIconArea) {
    InvertWeaponCell(13);
    EXPECT_EQ(CountBlack({0, 0, 800, 600}), 32 * 32);
    EXPECT_EQ(CountBlack({422, 17, 32, 32}), 32 * 32);
    InvertWeaponCell(13);
    EXPECT_EQ(CountBlack({0, 0, 800, 600}), 0);
    InvertWeaponCell(1);
    EXPECT_EQ(CountBlack({2, 17, 32, 32}), 32 * 32);
    InvertWeaponCell(1);
    // No cell beyond the thirteen.
    InvertWeaponCell(0);
    InvertWeaponCell(14);
    EXPECT_EQ(CountBlack({0, 0, 800, 600}), 0);
    EXPECT_TRUE(testHost.refreshes.empty());
}

TEST_F(HudTest, AimRefreshCoversTheTankAndTheGauge) {
    struct AimCase {
        int x, y;
        int left, width;
    };
    const AimCase cases[] = {
        {30, 400, 15, 541},   {700, 300, 456, 260}, {200, 350, 185, 371}, {470, 420, 455, 101},
        {471, 420, 456, 100}, {540, 380, 456, 100}, {541, 380, 456, 101}, {770, 599, 456, 330},
    };
    for (const AimCase& c : cases) {
        ResetTestHost();
        gameSettings.players = 2;
        TankOf(2).x = c.x;
        TankOf(2).y = c.y;
        TankOf(2).angle = 60;
        RefreshAim(2);
        ASSERT_EQ(testHost.refreshes.size(), 1u) << c.x;
        const RefreshRecord& r = testHost.refreshes[0];
        EXPECT_EQ(r.kind, Refresh::PartialBW);
        EXPECT_EQ(r.x, c.left) << c.x;
        EXPECT_EQ(r.y, 2) << c.x;
        EXPECT_EQ(r.w, c.width) << c.x;
        EXPECT_EQ(r.h, c.y) << c.x;
        // The rectangle holds the tank's box, columns x - 15 .. x + 15, and
        // the gauge and angle cells, 456 .. 555.
        EXPECT_LE(r.x, c.x - 15);
        EXPECT_GT(r.x + r.w, c.x + 15);
        EXPECT_LE(r.x, 456);
        EXPECT_GT(r.x + r.w, 555);
    }
}

// A turn of the barrel, drawn and refreshed, leaves the panel showing
// the whole screen memory: the new barrel to its tip, the gauge and the
// angle, and whatever stands on the ground beside the tank (a crate).
TEST_F(HudTest, AimRefreshLeavesNoPixelStale) {
    const struct {
        int x, y, from, to;
        // A bonus crate 16 columns left of the tank, at the foot of a step
        // 20 rows down: its picture overlaps the ground the tank stands on.
        bool crate;
    } cases[] = {
        {770, 380, 20, 0, false}, {700, 300, 10, 9, true},     {541, 420, 1, 0, false},
        {540, 420, 1, 0, true},   {470, 350, 170, 180, false}, {30, 500, 90, 91, true},
        {300, 120, 45, 90, true},
    };
    for (const auto& c : cases) {
        ResetTestHost();
        gameSettings.players = 2;
        gameSettings.bonusFlag = 1;
        Tank& tank = TankOf(2);
        tank.x = c.x;
        tank.y = c.y;
        tank.angle = c.from;
        for (int col = 0; col < TerrainColumns; ++col) gameState.surfaceY[col] = c.y + col % 3;
        gameState.bonusCrates[0] = {0, 0};
        if (c.crate) {
            for (int col = c.x - 30; col <= c.x - 16; ++col) gameState.surfaceY[col] = c.y + 20;
            gameState.bonusCrates[0] = {c.x - 16, c.y + 10};
        }
        // The battle's screen, shown whole.
        DrawPanelFrame();
        DrawPanelValues(1);
        DrawTerrain();
        DrawTank(2);
        DrawBonusCrates();
        PartialUpdateBW(0, 0, 800, 600);
        tank.angle = c.to;
        RefreshAim(2);
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x)
                ASSERT_EQ(static_cast<int>(panelImage[y][x]), screenMemory[y][x] >= 128 ? 255 : 0)
                    << "tank at " << c.x << " turned from " << c.from << " to " << c.to << ": pixel " << x
                    << ", " << y;
    }
}

TEST_F(HudTest, AimRefreshDrawsTheValuesAndTheTank) {
    gameSettings.players = 2;
    TankOf(1).x = 200;
    TankOf(1).y = 400;
    TankOf(1).angle = 90;
    TankOf(1).power = 500;
    RefreshAim(1);
    EXPECT_TRUE(BoxShows({557, 2, 46, 28}, 24, "500"));
    // The barrel points up from the pivot at row 394 to row 379.
    EXPECT_EQ(ReadPixel(200, 380), 0);
    EXPECT_EQ(ReadPixel(480, 5), 0);  // the gauge
    // No tank 0 or 9 to show.
    ResetTestHost();
    RefreshAim(0);
    RefreshAim(9);
    EXPECT_TRUE(testHost.refreshes.empty());
    EXPECT_EQ(CountBlack({0, 0, 800, 600}), 0);
}

}  // namespace
