// The settings screen: each row's text and value (the closed field shown
// inverted, odd values as empty rows) checked against the drawn pixels with
// the stand-in host; keys, taps, toggles, the orientation switch, the bar
// and saving on the way out through the headless host.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/screens.h"
#include "core/state.h"
#include "platform/host.h"
#include "support/screen_fixture.h"
#include "support/screen_memory.h"
#include "support/test_host.h"

namespace {

// Bar widths in pixels, indexed by the row number from 1; entry 0 is filler. They are fixed for
// each row and do not follow the text of the current value.
const int rowWidths[10] = {0, 387, 459, 380, 342, 392, 129, 143, 232, 75};

// Rows touch each other: row 1 covers y 70..97, row 2 starts at 98, and row 9 covers 294..321.
int RowTop(int row) { return 70 + 28 * (row - 1); }

// The pixels of row `row`'s bar box.
std::vector<std::uint8_t> RowBox(int row) {
    // Pixels are collected line by line, so two boxes of the same row can be compared as plain
    // vectors. Text beyond the row's bar width is not part of the box.
    std::vector<std::uint8_t> box;
    for (int y = RowTop(row); y < RowTop(row) + 28; ++y)
        for (int x = 120; x < 120 + rowWidths[row]; ++x) box.push_back(screenMemory[y][x]);
    return box;
}

// Row `row`'s box as it should look: `text` on white, inverted under the bar.
std::vector<std::uint8_t> ExpectedRowBox(int row, const std::string& text, bool bar) {
    // This wipes the screen memory to draw the expected row, so whatever the settings screen drew
    // must be copied before the call.
    ClearScreen();
    SetFont(OpenFont("LiberationSans", 24, 0), 0x000000);
    DrawString(120, RowTop(row), text.c_str());
    if (bar) InvertAreaBW(120, RowTop(row), rowWidths[row], 28);
    return RowBox(row);
}

// These tests run the screen inside the test process and look at its pixels; nothing here goes
// through the headless program.
class SettingsRowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetTestHost();
        gameSettings = GameSettings{};
        // The cursor lives in gameState, which the reset of the settings does not touch, so it is
        // put back to row 1 by hand.
        gameState.settingsSel = 1;
    }
    // Shows the screen and checks rows 1..7 against `texts`.
    void ExpectRows(const std::vector<std::string>& texts, const std::string& label) {
        InkViewMain(SettingsHandler);
        std::vector<std::vector<std::uint8_t>> drawn;
        // All seven rows are copied before the first comparison, because ExpectedRowBox clears the
        // screen. A single loop would find row 2 already gone.
        for (int row = 1; row <= 7; ++row) drawn.push_back(RowBox(row));
        for (int row = 1; row <= 7; ++row)
            EXPECT_TRUE(drawn[row - 1] == ExpectedRowBox(row, texts[row - 1], row == gameState.settingsSel))
                << label << ": row " << row << " is not \"" << texts[row - 1] << "\"";
    }
};

TEST_F(SettingsRowsTest, FreshStartShowsTheDefaults) {
    ExpectRows({"Мгновенное падение танков: Да", "Мгновенная отрисовка траекторий: Нет",
                "Отражение от боковых стен: Да", "Замкнутое игровое поле: Да",
                "Командная игра компьютера: Нет", "Ветер: Да", "Бонусы: Да"},
               "defaults");
}

// Values other than 0 and 1 have no text, and the row then loses its label too. The cursor stands
// on row 3, so the bar is also checked over such an empty row.
TEST_F(SettingsRowsTest, EveryValueOfEveryOption) {
    const struct {
        int value;
        const char *yes, *no;  // the value text of a plain option and of the closed field
    } values[] = {{0, "Нет", "Да"}, {1, "Да", "Нет"}, {2, "", ""}, {-1, "", ""}, {1000, "", ""}};
    const char* const labels[] = {"Мгновенное падение танков: ",
                                  "Мгновенная отрисовка траекторий: ",
                                  "Отражение от боковых стен: ",
                                  "Замкнутое игровое поле: ",
                                  "Командная игра компьютера: ",
                                  "Ветер: ",
                                  "Бонусы: "};
    for (const auto& v : values) {
        SetUp();
        gameState.settingsSel = 3;
        GameSettings& s = gameSettings;
        s.immediateDrop = s.immediateTrajectory = s.reflectWalls = s.transparentSideWalls = v.value;
        s.commandBattles = s.windKoef = s.bonusFlag = v.value;
        std::vector<std::string> texts;
        for (int row = 1; row <= 7; ++row) {
            // Row 4 shows the opposite of its field: transparentSideWalls at 0 reads "Да", at 1
            // "Нет".
            const char* valueText = row == 4 ? v.no : v.yes;
            texts.push_back(*valueText ? std::string(labels[row - 1]) + valueText : std::string());
        }
        ExpectRows(texts, "value " + std::to_string(v.value));
    }
}

// Rows 8 and 9 are drawn over the picture without blanking; the bar still
// inverts exactly their widths.
TEST_F(SettingsRowsTest, LastTwoRowsAndTheirBars) {
    for (int row : {8, 9}) {
        SetUp();
        gameState.settingsSel = row;
        InkViewMain(SettingsHandler);
        // No expected text is drawn for these rows. The screen with the bar is kept and later
        // compared with the same screen without it.
        const std::vector<std::uint8_t> with = Screen();
        DeliverEvent(EventKeyPress, KeyUp, 0);
        DeliverEvent(EventKeyPress, KeyDown, 0);  // the bar leaves and comes back
        EXPECT_TRUE(Screen() == with) << row;
        DeliverEvent(EventKeyPress, KeyUp, 0);
        // After the last key the bar is on the row above, so just this row's own strip is
        // compared. Inside the bar's columns a pixel must be 255 minus its old value, and the
        // columns from 110 and up to 599 must not change.
        for (int y = RowTop(row); y < RowTop(row) + 28; ++y)
            for (int x = 110; x < 600; ++x) {
                bool bar = x >= 120 && x < 120 + rowWidths[row];
                int shown = with[static_cast<size_t>(y) * 800 + x];
                ASSERT_EQ(screenMemory[y][x], bar ? 255 - shown : shown) << row << ": " << x << "," << y;
            }
    }
}

// These tests replay key scripts from the start of the program, so each call repeats the way to
// the settings screen first.
class SettingsTest : public ScreenTest {
  protected:
    Json SettingsStateAfter(const std::string& script) { return StateAfter(toSettings + script); }
    // Refresh lines after the settings screen's show.
    std::string RefreshesAfterShow(const std::string& script) {
        // Ten lines are skipped: seven from before the settings screen and the three of its own
        // show, which the next test pins.
        return LogAfter(RefreshesOf(toSettings + script), 10);
    }
};

TEST_F(SettingsTest, ShowRefreshesTheBarThenTheWholeScreen) {
    std::string log = RefreshesOf(toSettings);
    EXPECT_EQ(LogAfter(log, 7), "PartialUpdateBW 120 70 387 28\nFullUpdate\nFineUpdate\n");
}

TEST_F(SettingsTest, CursorWrapsAndMovesTheBar) {
    Json json = SettingsStateAfter("key 17\n");
    EXPECT_EQ(json["state"]["settingsSel"].Int(), 9);
    json = SettingsStateAfter("key 17\nkey 18\nkey 18\n");
    EXPECT_EQ(json["state"]["settingsSel"].Int(), 2);
    // The width is the larger of the two rows' bars and the height spans both rows. From 3 to 4
    // that is max(380, 342) = 380 at y = 70 + 28 * 2 = 126; from 1 to 9 it is 387 by 9 * 28 = 252.
    EXPECT_EQ(RefreshesAfterShow("key 17\nkey 18\nkey 18\nkey 18\nkey 18\nkey 18\nkey 17\n"),
              "PartialUpdateBW 120 70 387 252\n"  // 1 -> 9: the wider width, all nine rows
              "PartialUpdateBW 120 70 387 252\n"  // 9 -> 1
              "PartialUpdateBW 120 70 459 56\n"   // 1 -> 2
              "PartialUpdateBW 120 98 459 56\n"   // 2 -> 3
              "PartialUpdateBW 120 126 380 56\n"  // 3 -> 4
              "PartialUpdateBW 120 154 392 56\n"  // 4 -> 5
              "PartialUpdateBW 120 154 392 56\n");
}

TEST_F(SettingsTest, SideKeysToggleTheOptionRows) {
    const char* const fields[] = {"immediateDrop",  "immediateTrajectory",
                                  "reflectWalls",   "transparentSideWalls",
                                  "commandBattles", "windKoef",
                                  "bonusFlag"};
    const int defaults[] = {1, 0, 1, 0, 0, 1, 1};
    for (int row = 1; row <= 7; ++row) {
        // Both side keys flip the value, so they do not stand for less and more, and pressing one
        // after the other must bring the old value back.
        for (const char* keys : {"key 20\n", "key 19\n", "key 20\nkey 19\n"}) {
            std::string script = Keys(18, row - 1) + keys;
            Json json = SettingsStateAfter(script);
            // One key line such as "key 20" with its line end has 7 characters and the pair has
            // 14, so the length tells one toggle from two.
            bool once = std::string(keys).size() == 7;
            // All seven fields are read for each script, so a toggle that hits a neighbour's field
            // is found as well.
            for (int other = 1; other <= 7; ++other) {
                int expected = defaults[other - 1];
                if (other == row && once) expected = 1 - expected;
                EXPECT_EQ(json["settings"][fields[other - 1]].Int(), expected) << row << ": " << keys;
            }
            EXPECT_EQ(json["handler"].text, "SettingsHandler");
        }
    }
}

TEST_F(SettingsTest, ToggleRedrawsAllRowsInOneRefresh) {
    // A toggle refreshes the widest row's 459 pixels over all nine rows, 252 high, wherever the
    // cursor is: the same box comes from row 1 and from row 4. The three lines between are the
    // moves down.
    EXPECT_EQ(RefreshesAfterShow("key 20\nkey 18\nkey 18\nkey 18\nkey 19\n"),
              "PartialUpdateBW 120 70 459 252\n"
              "PartialUpdateBW 120 70 459 56\n"
              "PartialUpdateBW 120 98 459 56\n"
              "PartialUpdateBW 120 126 380 56\n"
              "PartialUpdateBW 120 70 459 252\n");
}

TEST_F(SettingsTest, KeysThatDoNothing) {
    // OK on an option row, left and right on rows 8 and 9, other keys.
    std::string script =
        "key 10\nkey 18\nkey 10\nkey 25\nkey 8\n" + Keys(18, 6) + "key 19\nkey 20\nkey 18\nkey 19\nkey 20\n";
    Json json = SettingsStateAfter(script);
    EXPECT_EQ(json["state"]["settingsSel"].Int(), 9);
    EXPECT_EQ(json["settings"]["immediateDrop"].Int(), 1);
    EXPECT_EQ(json["settings"]["immediateTrajectory"].Int(), 0);
    EXPECT_EQ(json["settings"]["orientation"].Int(), 2);
    EXPECT_EQ(json["handler"].text, "SettingsHandler");
    std::string log = RefreshesAfterShow(script);
    // The moves here go to a neighbouring row, so a height of 252 could come from a toggle alone,
    // and "Full" from a redraw of the whole screen such as the orientation switch makes.
    EXPECT_EQ(log.find("252"), std::string::npos) << log;
    EXPECT_EQ(log.find("Full"), std::string::npos) << log;
}

TEST_F(SettingsTest, OddValueRowsToggleToZero) {
    PresetSettings(7, -2, 1, 2, 1, 1, 3, 0, 1, 2);
    // The keys toggle rows 1, 2 and 4. An odd value must become 0 at once; a plain 1 - value would
    // turn 7 into -6.
    Json json = SettingsStateAfter("key 20\nkey 18\nkey 20\nkey 18\nkey 18\nkey 20\n");
    EXPECT_EQ(json["settings"]["immediateDrop"].Int(), 0);
    EXPECT_EQ(json["settings"]["immediateTrajectory"].Int(), 0);
    EXPECT_EQ(json["settings"]["transparentSideWalls"].Int(), 0);
}

TEST_F(SettingsTest, TapsInsideTheRowsArea) {
    // The area is x 120..579 and y 70..321 for all rows, whatever their bar widths. With rows of
    // 28, y = 293 is 223 below the top and 223 / 28 = 7, so row 8; y = 294 gives 8, so row 9. Row
    // 8 switches the orientation from 2 to 1 and row 9 leaves the screen.
    const struct {
        int x, y;
        int sel;
        const char* handler;
        int immediateDrop, orientation;
    } cases[] = {
        {120, 70, 1, "SettingsHandler", 0, 2},  {579, 97, 1, "SettingsHandler", 0, 2},  // past row 1's bar
        {119, 80, 1, "SettingsHandler", 1, 2},  {580, 80, 1, "SettingsHandler", 1, 2},
        {300, 69, 1, "SettingsHandler", 1, 2},  {300, 266, 8, "SettingsHandler", 1, 1},
        {300, 293, 8, "SettingsHandler", 1, 1}, {300, 294, 9, "MainMenuHandler", 1, 2},
        {120, 321, 9, "MainMenuHandler", 1, 2}, {300, 322, 1, "SettingsHandler", 1, 2},
    };
    for (const auto& c : cases) {
        std::string tap = "tap " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
        Json json = SettingsStateAfter(tap);
        EXPECT_EQ(json["state"]["settingsSel"].Int(), c.sel) << tap;
        EXPECT_EQ(json["handler"].text, c.handler) << tap;
        EXPECT_EQ(json["settings"]["immediateDrop"].Int(), c.immediateDrop) << tap;
        EXPECT_EQ(json["settings"]["orientation"].Int(), c.orientation) << tap;
    }
}

TEST_F(SettingsTest, TapMovesTheBarThenActs) {
    // y = 130 is 60 below the top and 60 / 28 = 2, so row 3. The bar's refresh covers rows 1 to 3,
    // 84 high, and the toggle's refresh follows it.
    EXPECT_EQ(RefreshesAfterShow("tap 200 130\n"),
              "PartialUpdateBW 120 70 387 84\n"  // 1 -> 3
              "PartialUpdateBW 120 70 459 252\n");
}

TEST_F(SettingsTest, OrientationSwitchRedrawsTheWholeScreen) {
    // Seven downs lead from row 1 to row 8, and they also put seven bar moves into the log, which
    // LogAfter skips below.
    std::string moves = Keys(18, 7);
    Json json = SettingsStateAfter(moves + "key 10\n");
    EXPECT_EQ(json["settings"]["orientation"].Int(), 1);
    json = SettingsStateAfter(moves + "key 10\nkey 10\n");
    EXPECT_EQ(json["settings"]["orientation"].Int(), 2);
    EXPECT_EQ(json["state"]["settingsSel"].Int(), 8);
    std::string log = RefreshesAfterShow(moves + "key 10\nkey 10\n");
    // Each switch shows the screen again, with the same three refreshes as on entry, but for the
    // bar of row 8 at y = 70 + 28 * 7 = 266.
    EXPECT_EQ(LogAfter(log, 7),
              "PartialUpdateBW 120 266 232 28\nFullUpdate\nFineUpdate\n"
              "PartialUpdateBW 120 266 232 28\nFullUpdate\nFineUpdate\n");
    // The screen after two switches is the screen before them.
    GreyImage before = MemoryAfter(toSettings + moves, "before.png");
    GreyImage after = MemoryAfter(toSettings + moves + "key 10\nkey 10\n", "after.png");
    // The function says which pixels should be inverted; with none named, the two pictures have to
    // be equal.
    EXPECT_EQ(InversionMismatches(before, after, [](int, int) { return false; }), 0);
}

TEST_F(SettingsTest, BackSavesTheSettingsAndLeaves) {
    // Three downs and a toggle set row 4 to 1, one more down and a toggle set row 5 to 1. The
    // cursor is then on row 5, four rows above the way out.
    std::string script = "key 18\nkey 18\nkey 18\nkey 20\nkey 18\nkey 20\n";
    StateAfter(toSettings + script);
    // This run ends on the settings screen, so the file must still hold the old 0: a toggle
    // changes the value in memory and leaving writes it.
    EXPECT_NE(ReadTextFile(DataFile("vorlix.ini")).find("TRANSPARENTSIDEWALLS 0\n"), std::string::npos)
        << "saved before Назад";
    Json json = SettingsStateAfter(script + Keys(18, 4) + "key 10\n");
    EXPECT_EQ(json["handler"].text, "MainMenuHandler");
    // The whole text is compared, so the spelling of the names and their order are fixed here too.
    EXPECT_EQ(ReadTextFile(DataFile("vorlix.ini")),
              "IMMEDIATETRAECTORY 0\nIMMEDIATEDROP 1\nREFLECTWALLS 1\nORIENTATION 2\nBONUSFLAG 1\n"
              "WINDKOEF 1\nTRANSPARENTSIDEWALLS 1\nCOMMANDBATTLES 1\nDIFFICUILTY 1\nPLAYERS 2\n");
    // The cursor is kept for the next visit.
    json = SettingsStateAfter(Keys(17, 1) + "key 10\nkey 10\n");
    // One up wraps to row 9 and OK leaves; the second OK comes back in because the main menu's
    // cursor is still on the settings entry.
    EXPECT_EQ(json["handler"].text, "SettingsHandler");
    EXPECT_EQ(json["state"]["settingsSel"].Int(), 9);
}

// A bar move changes the screen exactly by the inversion of the two rows
// over their own widths.
TEST_F(SettingsTest, BarMoveInvertsExactlyTheTwoRows) {
    // A step to the next row and a wrap over the whole list. The wrap's refresh also covers rows 2
    // to 8, which must not change in the picture.
    const struct {
        const char* keys;
        int from, to;
    } cases[] = {{"key 18\n", 1, 2}, {"key 17\n", 1, 9}};
    for (const auto& c : cases) {
        GreyImage before = MemoryAfter(toSettings, "before.png");
        GreyImage after = MemoryAfter(toSettings + std::string(c.keys), "after.png");
        EXPECT_EQ(InversionMismatches(before, after,
                                      [&](int x, int y) {
                                          // True for a pixel in exactly one of the two boxes. Each
                                          // is taken with its own width, so for row 9 just 75
                                          // columns may change although the refresh is 387 wide.
                                          return InBox(x, y, 120, RowTop(c.from), rowWidths[c.from], 28) !=
                                                 InBox(x, y, 120, RowTop(c.to), rowWidths[c.to], 28);
                                      }),
                  0)
            << c.keys;
    }
}

}  // namespace
