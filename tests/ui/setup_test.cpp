// The player setup through the headless host: the rows and their bar, the
// human/computer toggles, the line-up checks and their messages, and the
// four ways off the screen.
#include <gtest/gtest.h>

#include "support/screen_fixture.h"

namespace {

class SetupTest : public ScreenTest {
  protected:
    // The state after reaching the setup screen and running `script` there.
    Json SetupStateAfter(const std::string& script) { return StateAfter(toSetup + script); }

    // A save file of 990 tokens: three players, player 2 to move, every
    // column at height 300, names "saved1".."saved8", tank i with money
    // 10 * i and i wins.
    static std::string SaveText() {
        std::string text = "3 -7 1 0 2 2 ";
        for (int c = 0; c < 800; ++c) text += "300 ";
        for (int i = 1; i <= 8; ++i) {
            text += "saved" + std::to_string(i) + " ";
            text += i == 3 ? "1 " : "0 ";
            text += "-1 3 2 0 0 0 0 0 0 0 0 0 0 ";
            text += "45 200 100 " + std::to_string(50 + 50 * i) + " 400 0 " + std::to_string(10 * i) + " " +
                    std::to_string(i) + " ";
        }
        return text;
    }
};

TEST_F(SetupTest, CursorWrapsOverPlayersAndActions) {
    const struct {
        int players;
        const char* keys;
        int sel, prev;
    } cases[] = {
        {2, "", 1, 1},
        {2, "key 18\n", 2, 1},
        {2, "key 17\n", 5, 1},          // 2 players: five rows
        {4, "key 17\n", 7, 1},          // up from row 1 with 4 players: "Выйти в меню"
        {8, "key 17\n", 11, 1},         // 8 players: eleven rows
        {4, "key 17\nkey 18\n", 1, 7},  // down from the last row
        {3, "key 18\nkey 18\nkey 18\nkey 17\n", 3, 4},
        {2, "key 25\nkey 8\n", 1, 1},  // other keys leave the cursor alone
    };
    for (const auto& c : cases) {
        PresetPlayers(c.players);
        Json json = SetupStateAfter(c.keys);
        EXPECT_EQ(json["handler"].text, "SetupHandler") << c.players << ": " << c.keys;
        EXPECT_EQ(json["state"]["setupSel"].Int(), c.sel) << c.players << ": " << c.keys;
        EXPECT_EQ(json["state"]["setupPrev"].Int(), c.prev) << c.players << ": " << c.keys;
    }
}

TEST_F(SetupTest, SideKeysAndTapsSwitchHumanAndComputer) {
    const struct {
        const char* script;
        int first, second;
    } cases[] = {
        {"key 20\n", 1, 0},
        {"key 19\n", 1, 0},
        {"key 20\nkey 19\n", 0, 0},
        {"key 18\nkey 20\n", 0, 1},
        {"key 18\nkey 18\nkey 20\nkey 19\n", 0, 0},  // no effect on "Начать бой"
        {"tap 200 110\n", 0, 1},                     // a tap on row 2 toggles it
        {"tap 60 72\ntap 322 98\n", 0, 0},           // the corners of row 1, twice
        {"tap 100 99\n", 0, 1},
    };
    for (const auto& c : cases) {
        Json json = SetupStateAfter(c.script);
        EXPECT_EQ(json["tanks"][0]["isComputer"].Int(), c.first) << c.script;
        EXPECT_EQ(json["tanks"][1]["isComputer"].Int(), c.second) << c.script;
        EXPECT_EQ(json["handler"].text, "SetupHandler") << c.script;
    }
}

TEST_F(SetupTest, TapsAndLongPressesOnlyInsideTheRows) {
    PresetPlayers(8);
    const struct {
        const char* kind;
        int x, y;
        int sel;
        const char* handler;
    } cases[] = {
        {"tap", 59, 80, 1, "SetupHandler"},
        {"tap", 323, 80, 1, "SetupHandler"},
        {"tap", 100, 71, 1, "SetupHandler"},
        {"tap", 100, 369, 1, "SetupHandler"},      // below row 11
        {"tap", 322, 368, 11, "MainMenuHandler"},  // the last pixel row
        {"long", 59, 80, 1, "SetupHandler"},
        {"long", 100, 369, 1, "SetupHandler"},
        {"long", 100, 287, 8, "NameEntryHandler"},  // the last row of player 8
        {"long", 100, 288, 9, "SetupHandler"},      // "Начать бой": only the bar moves
        {"long", 100, 368, 11, "SetupHandler"},     // "Выйти в меню" too
        {"event 35", 100, 100, 2, "NameEntryHandler"},
    };
    for (const auto& c : cases) {
        std::string line = std::string(c.kind) + " " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
        Json json = SetupStateAfter(line);
        EXPECT_EQ(json["state"]["setupSel"].Int(), c.sel) << line;
        EXPECT_EQ(json["handler"].text, c.handler) << line;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(json["tanks"][i]["isComputer"].Int(), 0) << line;
    }
}

TEST_F(SetupTest, OkSelectOrLongPressOpenTheNameOfThatPlayer) {
    PresetPlayers(3);
    const struct {
        const char* script;
        int target;
    } cases[] = {
        {"key 10\n", 1},
        {"key 18\nkey 18\nkey 27\n", 3},
        {"long 200 100\n", 2},
        {"long 61 152\n", 3},  // the last pixel row of player 3
    };
    for (const auto& c : cases) {
        Json json = SetupStateAfter(c.script);
        EXPECT_EQ(json["handler"].text, "NameEntryHandler") << c.script;
        EXPECT_EQ(json["state"]["nameEditTarget"].Int(), c.target) << c.script;
    }
}

TEST_F(SetupTest, LineUpChecksShowTheirMessageAndStay) {
    const struct {
        int players, command;
        std::vector<int> computers;  // the rows tapped to make them computers
        bool starts;
    } cases[] = {
        {3, 1, {}, false},   // teams of three can never be equal
        {3, 1, {1}, false},  // one computer, two humans
        {3, 1, {1, 2, 3}, false},
        {2, 1, {2}, true},      // one against one
        {2, 1, {}, false},      // two humans, no computer side
        {4, 1, {1, 4}, true},   // two against two
        {2, 0, {1, 2}, false},  // only computers
        {8, 0, {1, 2, 3, 4, 5, 6, 7, 8}, false},
        {8, 0, {1, 2, 3, 5, 6, 7, 8}, true},
        {2, 0, {1}, true},
        {2, 0, {}, true},
    };
    for (const auto& c : cases) {
        PresetPlayers(c.players, c.command);
        std::string script = toSetup,
                    label = std::to_string(c.players) + "/" + std::to_string(c.command) + ":";
        for (int row : c.computers) {
            script += "tap 100 " + std::to_string(72 + 27 * (row - 1) + 5) + "\n";
            label += " " + std::to_string(row);
        }
        script += "tap 100 " + std::to_string(72 + 27 * c.players + 5) + "\n";  // "Начать бой"
        std::string log = RefreshesOf(script);
        bool messaged = log.find("PartialUpdate 362 20 423 60\n") != std::string::npos;
        EXPECT_EQ(messaged, !c.starts) << label << "\n" << log;
        Json json = StateAfter(script);
        EXPECT_EQ(json["handler"].text, c.starts ? "BattleHandler" : "SetupHandler") << label;
    }
}

TEST_F(SetupTest, FailedCheckRefreshesOnlyTheMessageBoxInGrey) {
    PresetPlayers(2, 1);
    // Two humans in a team battle: "Начать бой" twice draws the message twice.
    std::string log = RefreshesOf(toSetup + std::string("key 18\nkey 18\nkey 10\nkey 10\n"));
    EXPECT_EQ(LogAfter(log, 6),
              "PartialUpdateBW 60 72 262 54\n"
              "PartialUpdateBW 60 99 262 54\n"
              "PartialUpdate 362 20 423 60\n"
              "PartialUpdate 362 20 423 60\n");
    GreyImage before = MemoryAfter(toSetup + std::string("key 18\nkey 18\n"), "before.png");
    GreyImage after = MemoryAfter(toSetup + std::string("key 18\nkey 18\nkey 10\n"), "after.png");
    int changed = 0, outside = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (before.At(x, y) != after.At(x, y)) {
                ++changed;
                if (!InBox(x, y, 362, 20, 423, 60)) ++outside;
            }
    EXPECT_GT(changed, 500);  // the text is there
    EXPECT_EQ(outside, 0);
}

TEST_F(SetupTest, NewBattleGeneratesTerrainAndSetsUpARound) {
    Json before = SetupStateAfter("key 18\nkey 18\n");
    Json json = SetupStateAfter("key 18\nkey 18\nkey 10\n");
    EXPECT_EQ(json["handler"].text, "BattleHandler");
    EXPECT_EQ(json["state"]["setupSel"].Int(), 1);
    int differing = 0;
    for (int c = 0; c < 800; ++c) differing += before["surfaceY"][c].Int() != json["surfaceY"][c].Int();
    EXPECT_GT(differing, 0) << "the landscape was not generated anew";
    // The tanks are kept as they are.
    EXPECT_EQ(json["tanks"][0]["health"].Int(), 100);
    EXPECT_EQ(json["tanks"][0]["ammo"][0].Int(), -1);
}

TEST_F(SetupTest, LoadResumesTheSavedGame) {
    PresetPlayers(2);
    WriteDataFile("vorlix.sav", SaveText());
    Json json = SetupStateAfter("key 17\nkey 17\nkey 10\n");
    EXPECT_EQ(json["handler"].text, "BattleHandler");
    EXPECT_EQ(json["settings"]["players"].Int(), 3);
    EXPECT_EQ(json["settings"]["orientation"].Int(), 1);
    EXPECT_EQ(json["state"]["resumePlayer"].Int(), 2);
    EXPECT_EQ(json["state"]["setupSel"].Int(), 1);
    EXPECT_EQ(json["playerNames"][2].text, "saved3");
    EXPECT_EQ(json["tanks"][2]["isComputer"].Int(), 1);
    EXPECT_EQ(json["tanks"][4]["money"].Int(), 50);
    EXPECT_EQ(json["surfaceY"][799].Int(), 300);
    EXPECT_EQ(last.err.find("ERROR"), std::string::npos) << last.err;
}

TEST_F(SetupTest, LoadWithoutASaveStartsFromMemory) {
    PresetPlayers(2);  // a data folder without a saved game
    Json json = SetupStateAfter("key 17\nkey 17\nkey 10\n");
    EXPECT_EQ(json["handler"].text, "BattleHandler");
    EXPECT_EQ(json["settings"]["players"].Int(), 2);
    EXPECT_EQ(json["playerNames"][0].text, "player1");
    EXPECT_NE(last.err.find("ERROR opening file"), std::string::npos) << last.err;
}

TEST_F(SetupTest, LeaveForTheMainMenu) {
    for (std::string script : {"key 17\nkey 10\n", "key 17\nkey 27\n", "tap 100 180\n"}) {
        Json json = SetupStateAfter(script);
        EXPECT_EQ(json["handler"].text, "MainMenuHandler") << script;
        EXPECT_EQ(json["state"]["mainMenuSel"].Int(), 1) << script;
    }
}

TEST_F(SetupTest, ShowResetsTheCursor) {
    // Leave from row 5 and come back: the bar starts on row 1 again.
    Json json = SetupStateAfter("key 17\nkey 10\nkey 10\n");
    EXPECT_EQ(json["handler"].text, "SetupHandler");
    EXPECT_EQ(json["state"]["setupSel"].Int(), 1);
    EXPECT_EQ(json["state"]["setupPrev"].Int(), 1);
}

TEST_F(SetupTest, RefreshesOfShowBarAndToggle) {
    std::string log = RefreshesOf(toSetup + std::string("key 18\nkey 20\nkey 17\nkey 17\ntap 100 75\n"));
    EXPECT_EQ(LogAfter(log, 3),
              "PartialUpdateBW 60 72 262 27\nFullUpdate\nFineUpdate\n"  // the show: bar on row 1
              "PartialUpdateBW 60 72 262 54\n"                          // 1 -> 2
              "PartialUpdateBW 60 99 262 27\n"                          // row 2 toggled
              "PartialUpdateBW 60 72 262 54\n"                          // 2 -> 1
              "PartialUpdateBW 60 72 262 135\n"                         // 1 -> 5
              "PartialUpdateBW 60 72 262 135\n"                         // tap: 5 -> 1
              "PartialUpdateBW 60 72 262 27\n");                        // row 1 toggled
}

// With eight players the bar goes from row 1 to row 11: the screen changes
// exactly by the inversion of those two rows.
TEST_F(SetupTest, BarMoveInvertsExactlyTheTwoRows) {
    PresetPlayers(8);
    GreyImage before = MemoryAfter(toSetup, "before.png");
    GreyImage after = MemoryAfter(toSetup + std::string("key 17\n"), "after.png");
    EXPECT_EQ(InversionMismatches(
                  before, after,
                  [](int x, int y) { return InBox(x, y, 60, 72, 262, 27) != InBox(x, y, 60, 342, 262, 27); }),
              0);
    // The bar on row 1 is the screen of row 1 inverted: white there is black.
    GreyImage shot = ShotAfter(toSetup);
    EXPECT_EQ(shot.At(320, 72), 255 - after.At(320, 72));
}

// A toggled row is blanked white under its text and inverted again: around
// the text it is black, and nothing outside the row changes.
TEST_F(SetupTest, ToggledRowIsRedrawnInsideItsBox) {
    GreyImage before = MemoryAfter(toSetup + std::string("key 18\n"), "before.png");
    GreyImage after = MemoryAfter(toSetup + std::string("key 18\nkey 20\n"), "after.png");
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (InBox(x, y, 60, 99, 262, 27)) continue;
            ASSERT_EQ(after.At(x, y), before.At(x, y)) << x << "," << y;
        }
    for (int y = 99; y < 126; ++y) {
        EXPECT_EQ(after.At(170, y), 0) << y;  // between the name and the type
        EXPECT_EQ(after.At(321, y), 0) << y;
    }
    int text = 0;
    for (int y = 99; y < 126; ++y)
        for (int x = 190; x < 321; ++x) text += after.At(x, y) > 128;
    EXPECT_GT(text, 50) << "no type text at x = 190";
}

// Eight of the keyboard's widest letter typed as a name: on the keyboard
// the whole name shows in its box, and back on the setup the name stops at
// the type column.  What the panel shows differs from the default name only
// inside the name's box and the name's cell of row 1 (x = 60..189), in
// screen memory: what the next full refresh would show.
TEST_F(SetupTest, WidestTypedNameStaysInItsCell) {
    // The name cleared, "m" (row 4, column 7 of the keys) tapped eight times.
    std::string typing = "key 10\nlong 600 370\n";
    for (int i = 0; i < 8; ++i) typing += "tap 385 400\n";
    // Against the name typed and deleted again, the cursor on the same key.
    const GreyImage keyboardBefore =
        MemoryAfter(toSetup + std::string("key 10\nlong 600 370\ntap 385 400\ntap 530 370\n"), "kb0.png");
    const GreyImage keyboardAfter = MemoryAfter(toSetup + typing, "kb1.png");
    const GreyImage setupBefore = MemoryAfter(toSetup, "setup0.png");
    const GreyImage setupAfter = MemoryAfter(toSetup + typing + "tap 120 370\n", "setup1.png");
    ASSERT_EQ(StateAfter(toSetup + typing + "tap 120 370\n")["playerNames"][0].text, "mmmmmmmm");
    const struct {
        const char* screen;
        const GreyImage &before, &after;
        int x, y, w, h;
    } cases[] = {
        {"keyboard", keyboardBefore, keyboardAfter, 200, 150, 250, 60},
        {"setup", setupBefore, setupAfter, 60, 72, 130, 27},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.after.width, 800) << c.screen;
        ASSERT_EQ(c.before.width, 800) << c.screen;
        int changed = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                if (c.after.At(x, y) == c.before.At(x, y)) continue;
                ASSERT_TRUE(InBox(x, y, c.x, c.y, c.w, c.h)) << c.screen << ": " << x << ", " << y;
                ++changed;
            }
        EXPECT_GT(changed, 100) << c.screen;
    }
}

}  // namespace
