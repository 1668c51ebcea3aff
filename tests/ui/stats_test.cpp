// The statistics screen: the wording of win counts, the grey frame, the
// team lines and the table's texts against reference renderings, the
// grooves of the grid pixel by pixel, and leaving on any key or tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/screens.h"
#include "core/state.h"
#include "platform/host.h"
#include "support/screen_fixture.h"
#include "support/screen_memory.h"
#include "support/test_host.h"
#include "ui/stats.h"

namespace {

TEST(WinsWordTest, LastDigitDecidesExceptElevenToNineteen) {
    const struct {
        int wins;
        const char* word;
    } cases[] = {
        {0, " побед"},    {1, " победа"},  {2, " победы"},    {3, " победы"},     {4, " победы"},
        {5, " побед"},    {9, " побед"},   {10, " побед"},    {11, " побед"},     {12, " побед"},
        {14, " побед"},   {19, " побед"},  {20, " побед"},    {21, " победа"},    {22, " победы"},
        {34, " победы"},  {99, " побед"},  {101, " победа"},  {111, " победа"},   {112, " победы"},
        {113, " победы"}, {119, " побед"}, {1001, " победа"}, {99994, " победы"}, {-1, " побед"},
    };
    for (const auto& c : cases) EXPECT_STREQ(WinsWord(c.wins), c.word) << c.wins;
}

// The grey of the groove line d pixels from its border, white beyond.
int Groove(int d) { return d <= 3 ? 80 * d : 255; }

int Distance(int value, std::initializer_list<int> borders) {
    int best = 1000;
    for (int b : borders) best = std::min(best, std::abs(value - b));
    return best;
}

class StatsScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetTestHost();
        InitNames();
        gameState.compWins = 0;
        gameState.humanWins = 0;
    }
    void Show() {
        InkViewMain(StatsHandler);
        shown = Screen();
    }
    int At(int x, int y) const { return shown[static_cast<size_t>(y) * 800 + x]; }

    std::vector<std::uint8_t> shown;
};

TEST_F(StatsScreenTest, ShowRefreshesTheWholeScreen) {
    Show();
    EXPECT_EQ(RefreshLogText(), "FullUpdate\nFineUpdate\n");
}

TEST_F(StatsScreenTest, FrameOfSixteenGreys) {
    Show();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(At(i, 300), 16 * i) << i;
        EXPECT_EQ(At(799 - i, 300), 16 * i) << i;
        EXPECT_EQ(At(400, i), 16 * i) << i;
        EXPECT_EQ(At(400, 599 - i), 16 * i) << i;
        EXPECT_EQ(At(i, i), 16 * i) << i;
    }
    for (int y = 16; y < 584; ++y) {
        EXPECT_EQ(At(16, y), 255) << y;
        EXPECT_EQ(At(783, y), 255) << y;
    }
}

// Down the name column beside its text, and across a row between the
// texts, every pixel is a groove line of the nearest border or white.
TEST_F(StatsScreenTest, GroovesAcrossAndDownTheGrid) {
    Show();
    for (int x : {98, 110, 690, 702})
        for (int y = 130; y <= 550; ++y) {
            int d = Distance(y, {140, 180, 220, 260, 300, 340, 380, 420, 460, 500, 540});
            int expected = y < 137 || y > 543 ? 255 : Groove(d);
            // Two pixels outside the grid: the outer side lines of offset 2
            // run unbroken from the top groove to the bottom one.
            if (x == 98 || x == 702)
                expected = y == 137 || y == 543 ? Groove(3) : y > 137 && y < 543 ? Groove(2) : 255;
            ASSERT_EQ(At(x, y), expected) << x << "," << y;
        }
    for (int row = 0; row < 10; ++row) {
        int y = 160 + 40 * row;
        for (int x = 90; x <= 710; ++x) {
            bool text = (x > 130 && x < 250) || (x > 300 && x < 480) || (x > 520 && x < 680);
            if (text) continue;
            ASSERT_EQ(At(x, y), Groove(Distance(x, {100, 280, 500, 700}))) << x << "," << y;
        }
    }
}

// Where lines of different greys cross, the one drawn last shows: the
// column separators over the row boundaries, and at the corners the lines
// of one offset meet in one grey.
TEST_F(StatsScreenTest, CrossingsFollowTheDrawingOrder) {
    Show();
    const struct {
        int x, y, grey;
    } pixels[] = {
        {280, 183, 0x00}, {280, 181, 0x00}, {281, 182, 0x50}, {277, 180, 0x00}, {283, 180, 0x00},
        {283, 183, 0xF0}, {283, 184, 0xF0}, {282, 181, 0x50}, {500, 537, 0x00}, {497, 540, 0x00},
        {503, 537, 0xF0}, {280, 143, 0x00}, {283, 143, 0xF0}, {280, 140, 0x00}, {281, 140, 0x00},
        {101, 178, 0x50}, {103, 183, 0xF0}, {103, 177, 0xF0}, {99, 180, 0x50},  {97, 180, 0xF0},
        {97, 137, 0xF0},  {98, 137, 0xF0},  {98, 138, 0xA0},  {100, 140, 0x00}, {97, 543, 0xF0},
        {100, 543, 0xF0}, {103, 537, 0xF0}, {700, 540, 0x00}, {703, 543, 0xF0}, {702, 541, 0xA0},
        {701, 541, 0x50}, {96, 140, 0xFF},  {704, 300, 0xFF}, {400, 136, 0xFF}, {400, 544, 0xFF},
    };
    for (const auto& p : pixels) EXPECT_EQ(At(p.x, p.y), p.grey) << p.x << "," << p.y;
}

// The texts of the table: each cell's inside, away from the grooves, is the
// centred text in 30-point antialiased type on white.
TEST_F(StatsScreenTest, TableTextsAndTeamLines) {
    const struct {
        const char* name;
        int isComputer, wins;
        const char *type, *winsText;
    } rows[10] = {
        {"champion", 1, 21, "Супермозг", "21 победа"},
        {"ivan", 0, 13, "Человек", "13 побед"},
        {"petr", 0, 4, "Человек", "4 победы"},
        {"olga", 1, 2, "Супермозг", "2 победы"},
        {"x", 0, 1, "Человек", "1 победа"},
        {"elevenchars", 0, 112, "Человек", "112 победы"},
        {"odd", 7, 0, "", "0 побед"},
        {"player8", 0, 0, "Человек", "0 побед"},
        {"neg", 0, -3, "Человек", " побед"},
        {"big", 1, 111, "Супермозг", "111 победа"},
    };
    for (int j = 0; j < 10; ++j) {
        std::strcpy(gameState.stats[j].name, rows[j].name);
        gameState.stats[j].isComputer = rows[j].isComputer;
        gameState.stats[j].wins = rows[j].wins;
    }
    gameState.compWins = 17;
    gameState.humanWins = 4321;
    Show();
    ClearScreen();
    SetFont(OpenFont("LiberationSans", 30, 1), 0x000000);
    DrawTextRect(100, 30, 600, 100, "Побед компьютерной команды - 17", AlignCentre);
    DrawTextRect(100, 70, 600, 100, "Побед человеческой команды - 4321", AlignCentre);
    for (int y = 16; y < 136; ++y)
        for (int x = 16; x < 784; ++x)
            ASSERT_EQ(At(x, y), ReadPixel(x, y)) << "team lines at " << x << "," << y;
    const int left[3] = {100, 280, 500}, width[3] = {180, 220, 200};
    for (int j = 0; j < 10; ++j) {
        int top = 140 + 40 * j;
        const char* texts[3] = {rows[j].name, rows[j].type, rows[j].winsText};
        for (int c = 0; c < 3; ++c) {
            ClearScreen();
            DrawTextRect(left[c], top, width[c], 40, texts[c], AlignCentre);
            for (int y = top + 4; y <= top + 36; ++y)
                for (int x = left[c] + 4; x <= left[c] + width[c] - 4; ++x)
                    ASSERT_EQ(At(x, y), ReadPixel(x, y))
                        << "row " << j << " \"" << texts[c] << "\" at " << x << "," << y;
        }
    }
}

class StatsTest : public ScreenTest {};

TEST_F(StatsTest, AnyKeyOrTapReturnsToTheMenu) {
    for (std::string input : {"key 10\n", "key 17\n", "key 25\n", "key 8\n", "key 0\n", "key 99\n",
                              "key 27\n", "tap 0 0\n", "tap 799 599\n", "tap 400 300\n"}) {
        Json json = StateAfter(toStats + input);
        EXPECT_EQ(json["handler"].text, "MainMenuHandler") << input;
        EXPECT_EQ(json["state"]["mainMenuSel"].Int(), 6) << input;
    }
    for (std::string other : {"repeat 10\n", "press 400 300\n", "long 400 300\n", "event 35 1 1\n"}) {
        Json json = StateAfter(toStats + other);
        EXPECT_EQ(json["handler"].text, "StatsHandler") << other;
    }
}

TEST_F(StatsTest, ShowsTheCountersFromTheFiles) {
    PresetPlayers(2);
    GreyImage zero = MemoryAfter(toStats, "zero.png");
    WriteDataFile("vorlix.comand", "COMPWINS 5\nHUMANWINS 12\n");
    GreyImage counted = MemoryAfter(toStats, "counted.png");
    int changed = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (zero.At(x, y) != counted.At(x, y)) {
                ++changed;
                ASSERT_TRUE(y >= 30 && y < 136) << x << "," << y;
            }
    EXPECT_GT(changed, 50);
    std::string log = RefreshesOf(toStats + std::string("key 10\n"));
    EXPECT_EQ(LogAfter(log, 5),
              "FullUpdate\nFineUpdate\nPartialUpdateBW 70 508 135 28\nFullUpdate\nFineUpdate\n");
}

}  // namespace
