// field_test.cpp - the name labels and health bars over the tanks.
#include "terrain/field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/state.h"
#include "platform/platform.h"
#include "support/fresh_records.h"
#include "support/screen_memory.h"
#include "support/test_host.h"

namespace {

// True when the label rows around column x show exactly `name` as
// DrawString puts it at (x, 55) in `font`, alone on white.  The screen is
// left as it was.
::testing::AssertionResult ShowsName(int x, const char* font, const char* name) {
    const Box rows = {x - 5, 55, 120, 18};
    const std::vector<int> shown = Pixels(rows);
    FillArea(rows.x, rows.y, rows.w, rows.h, White);
    SetFont(OpenFont(font, 14, 0), Black);
    DrawString(x, 55, name);
    const std::vector<int> expected = Pixels(rows);
    PutPixels(rows, shown);
    if (shown == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << name << "\" in " << font << " at column " << x;
}

class LabelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHostAndRecords();
        InitNames();
        gameSettings.players = 3;
        const int columns[] = {100, 400, 700};
        for (int i = 0; i < 3; ++i) {
            gameState.tanks[i].x = columns[i];
            gameState.tanks[i].y = 300;
        }
    }
};

TEST_F(LabelsTest, HealthBarIsHalfAPixelAPointRoundedAwayFromZero) {
    struct BarCase {
        int health, pixels;
    };
    const BarCase cases[] = {{100, 50}, {37, 19}, {1, 1}, {2, 1}, {3, 2}, {99, 50}, {98, 49}};
    for (const BarCase& c : cases) {
        ResetTestHost();
        TankOf(2).health = c.health;
        DrawTankLabels(-1);
        // The outline: columns 375..424, rows 73..77.
        EXPECT_EQ(CountBlack({375, 73, 50, 1}), 50) << c.health;
        EXPECT_EQ(CountBlack({375, 77, 50, 1}), 50) << c.health;
        EXPECT_EQ(ReadPixel(375, 75), 0);
        EXPECT_EQ(ReadPixel(424, 75), 0);
        // The fill: rows 73..76 from column 375; row 74 shows its length.
        const int inside = std::min(c.pixels - 1, 48);  // the fill within the outline
        EXPECT_EQ(CountBlack({376, 74, 48, 1}), inside) << c.health;
        EXPECT_EQ(CountBlack({375, 73, 50, 5}), 50 + 50 + 3 * 2 + 3 * inside) << c.health;
        EXPECT_EQ(ReadPixel(375 + c.pixels - 1, 76), 0) << c.health;
        EXPECT_EQ(CountBlack({370, 79, 60, 10}), 0);
    }
}

TEST_F(LabelsTest, NamesOfTheLivingTanksOnly) {
    std::strcpy(gameState.playerNames[0], "Аня");
    TankOf(3).health = 0;  // dead: no label
    TankOf(4).health = 100;
    TankOf(4).x = 550;  // beyond the player count: no label
    DrawTankLabels(-1);
    EXPECT_TRUE(ShowsName(75, "LiberationSans", "Аня"));
    EXPECT_TRUE(ShowsName(375, "LiberationSans", "player2"));
    EXPECT_GT(CountBlack({75, 55, 50, 18}), 0);
    EXPECT_EQ(CountBlack({640, 50, 160, 40}), 0);
    EXPECT_EQ(CountBlack({500, 50, 100, 40}), 0);
    EXPECT_TRUE(testHost.refreshes.empty());
}

TEST_F(LabelsTest, ActiveTankInBold) {
    DrawTankLabels(2);
    EXPECT_TRUE(ShowsName(375, "LiberationSans-Bold", "player2"));
    // The others stay regular, before and after the bold one.
    EXPECT_TRUE(ShowsName(75, "LiberationSans", "player1"));
    EXPECT_TRUE(ShowsName(675, "LiberationSans", "player3"));
    EXPECT_FALSE(ShowsName(375, "LiberationSans", "player2"));
}

TEST_F(LabelsTest, RedrawOfTheFieldEndsWithOneRefresh) {
    for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = 500;
    RedrawField(1);
    ASSERT_EQ(testHost.refreshes.size(), 1u);
    EXPECT_EQ(RefreshLogText(), "PartialUpdateBW 0 55 800 545\n");
    EXPECT_EQ(ReadPixel(100, 75), 0);   // a label bar
    EXPECT_EQ(ReadPixel(100, 295), 0);  // a tank
    EXPECT_EQ(ReadPixel(10, 550), 0);   // the ground
}

}  // namespace
