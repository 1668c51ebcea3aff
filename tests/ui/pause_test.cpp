// The pause menu driven with the stand-in host over a grey stand-in for
// the battle picture: its box and bar, the cursor and tap area, and what
// each of the six items does to the records and the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/screens.h"
#include "core/state.h"
#include "persist/files.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "support/fresh_records.h"
#include "support/headless.h"
#include "support/screen_memory.h"
#include "support/test_host.h"
#include "terrain/crates.h"

namespace {

// Neither black nor white, so anything the menu draws shows up against it. It is exactly 128, so
// the ink count below, which asks for values above or below 128, takes an untouched pixel for ink
// in neither case.
const int battleGrey = 0x80;

// The handler works on global records, so each test sets those up, sends events straight to
// PauseHandler and then reads the records, the refresh log and the screen memory.
class PauseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Assigning a default-built state wipes whatever an earlier test left in the global. It
        // has to come before the lines below, which fill in the battle's values.
        static const GameState fresh{};
        gameState = fresh;
        ResetHostAndRecords();
        InitNames();
        // A new directory for each test keeps a save written by one test from being found by
        // another that counts on having none.
        root = MakeTempDir();
        std::filesystem::create_directories(root + "/system/vorlix");
        SetStorageRoot(root);
        // As the battle screen leaves it when the pause key is pressed.
        gameSettings.players = 3;
        // Player and mode are 2, not 1, so that a reset to 1 can be told from a value that was
        // kept.
        gameState.currentPlayer = gameState.resumePlayer = 2;
        gameState.controlMode = gameState.resumeMode = 2;
        gameState.battleActive = 0;
        gameState.pauseOpen = 1;
        gameState.newRound = 0;
        // These start at 0 because leaving for the main menu must set them to 1; starting at 1
        // they would prove nothing.
        gameState.shopOpen = gameState.shopStart = gameState.askWatchComputers = 0;
        gameState.windForce = 12;
        for (int& height : gameState.surfaceY) height = 300;
        std::memset(screenMemory, battleGrey, sizeof screenMemory);
    }
    // The error_code overload does not throw on a file system error, so a failed clean-up cannot
    // fail the test. The tap test also calls this by hand between its cases.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // The menu is called directly, outside any event: a handler it installs
    // is then only recorded, and the battle screen's show does not run.
    static void Show() {
        // Installed by hand so that GetEventHandler still answers PauseHandler until an item
        // replaces it; the tests use that to tell a choice from an ignored event.
        SetEventHandler(PauseHandler);
        PauseHandler(EventShow, 0, 0);
    }
    // Opens the menu and clears the refresh log of its show.
    static void Open() {
        // The log is cleared after the show, so what a test finds in it comes from its own keys
        // and taps.
        Show();
        testHost.refreshes.clear();
    }
    static void Key(int key) { PauseHandler(EventKeyPress, key, 0); }
    // The menu acts when the pointer is lifted, so one event makes a whole tap.
    static void Tap(int x, int y) { PauseHandler(EventPointerUp, x, y); }
    // Opens the menu, moves down to `item` and chooses it.
    void Choose(int item) {
        // The steps count from item 1, where the cursor stands in a new state and after each exit.
        // For item 1 the loop does not run and the log holds nothing but the item's own refreshes;
        // for other items the bar moves come first.
        Open();
        for (int i = 1; i < item; ++i) Key(KeyDown);
        Key(KeyOk);
    }
    // Shared by the items that return to the same round: full update, save, sudden death and
    // resume. Load also goes to BattleHandler but leaves newRound at 1, so it cannot use this
    // check.
    void ExpectResumed(const char* what) {
        EXPECT_EQ(GetEventHandler(), BattleHandler) << what;
        EXPECT_EQ(gameState.newRound, 0) << what;
        EXPECT_EQ(gameState.pauseSel, 1) << what;
        EXPECT_EQ(gameState.battleActive, 1) << what;
        EXPECT_EQ(gameState.pauseOpen, 0) << what;
    }

    std::string root;
};

TEST_F(PauseTest, ShowDrawsTheBoxOverTheBattleAndTheBarOnTheCursor) {
    Show();
    EXPECT_EQ(RefreshLogText(), "PartialUpdateBW 650 55 150 156\nPartialUpdateBW 655 58 140 25\n");
    // Outside the box the battle stays.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (x < 650 || y < 55 || y > 210) {
                // A fatal check, so a damaged picture is reported once and not for thousands of
                // pixels.
                ASSERT_EQ(ReadPixel(x, y), battleGrey) << x << "," << y;
            }
    // The black outline.
    for (int x = 650; x < 800; ++x) {
        EXPECT_EQ(ReadPixel(x, 55), 0) << x;
        EXPECT_EQ(ReadPixel(x, 210), 0) << x;
    }
    for (int y = 55; y <= 210; ++y) {
        EXPECT_EQ(ReadPixel(650, y), 0) << y;
        EXPECT_EQ(ReadPixel(799, y), 0) << y;
    }
    // White inside, black under the bar of row 1 (655..794 x 58..82).
    for (int y = 56; y < 210; ++y) {
        // Columns 651 and 654 lie between the outline and the bar, 795 and 798 between the bar and
        // the right outline; the bar must not reach them.
        for (int x : {651, 654, 795, 798}) EXPECT_EQ(ReadPixel(x, y), 255) << x << "," << y;
        for (int x : {655, 658, 794})
            EXPECT_EQ(ReadPixel(x, y), y >= 58 && y <= 82 ? 0 : 255) << x << "," << y;
    }
    for (int x = 655; x < 795; ++x) {
        EXPECT_EQ(ReadPixel(x, 57), 255) << x;
        EXPECT_EQ(ReadPixel(x, 83), 255) << x;
    }
    // Six lines of text, each inside its own row, starting at x = 660.
    for (int item = 1; item <= 6; ++item) {
        // Item 6, for example, has its top at 58 + 25 * 5 = 183 and ends at 207, still above the
        // outline at 210.
        int top = 58 + 25 * (item - 1), ink = 0;
        for (int y = top; y < top + 25; ++y)
            for (int x = 655; x < 795; ++x) {
                // Item 1 is under the bar, so its letters are light on black; the others are dark
                // on white.
                int inked = item == 1 ? ReadPixel(x, y) > 128 : ReadPixel(x, y) < 128;
                ink += inked;
                if (inked) {
                    EXPECT_GE(x, 660) << item;
                }
            }
        // Without a minimum of ink an empty row would pass the check on the left edge.
        EXPECT_GT(ink, 30) << item;
    }
    // Pixel for pixel: the box over the battle, the six items in
    // LiberationSans 18 from (660, 58) in rows of 25, the bar inverted over
    // row 1.
    const std::vector<std::uint8_t> shown = Screen();
    const char* const items[] = {"FullUpdate",   "Сохранить", "Загрузить",
                                 "Sudden Death", "Вернуться", "Выйти в меню"};
    // The menu's picture was copied before this line, since the expected one is now built in the
    // same screen memory.
    std::memset(screenMemory, battleGrey, sizeof screenMemory);
    FillArea(650, 55, 150, 156, 0xFFFFFF);
    DrawRect(650, 55, 150, 156, 0x000000);
    SetFont(OpenFont("LiberationSans", 18, 0), 0x000000);
    for (int item = 1; item <= 6; ++item) DrawString(660, 58 + 25 * (item - 1), items[item - 1]);
    // The inversion comes after the text, so that it turns the letters white along with the ground
    // turning black.
    InvertAreaBW(655, 58, 140, 25);
    EXPECT_TRUE(Screen() == shown);
}

// With pauseOpen at 0 even the show draws nothing. The tap at (700, 200) would hit item 6 in an
// open menu and leave for the main menu, so an unchanged handler shows that it was dropped.
TEST_F(PauseTest, ClosedMenuIgnoresEverything) {
    gameState.pauseOpen = 0;
    Show();
    Key(KeyDown);
    Key(KeyOk);
    Tap(700, 200);
    EXPECT_TRUE(testHost.refreshes.empty());
    EXPECT_EQ(GetEventHandler(), PauseHandler);
    EXPECT_EQ(gameState.pauseSel, 1);
    EXPECT_EQ(ReadPixel(700, 100), battleGrey);
}

TEST_F(PauseTest, CursorWrapsAndMovesTheBar) {
    Open();
    Key(KeyUp);  // from "FullUpdate" to "Выйти в меню"
    EXPECT_EQ(gameState.pauseSel, 6);
    Key(KeyDown);
    EXPECT_EQ(gameState.pauseSel, 1);
    Key(KeyDown);
    Key(KeyDown);
    Key(25);  // other keys do nothing
    EXPECT_EQ(gameState.pauseSel, 3);
    // Four moves give four refreshes, as key 25 adds none. Each starts at the upper of the two
    // rows: from 2 to 3 that is y = 58 + 25 = 83, with a height of two rows.
    EXPECT_EQ(RefreshLogText(),
              "PartialUpdateBW 655 58 140 150\nPartialUpdateBW 655 58 140 150\n"
              "PartialUpdateBW 655 58 140 50\nPartialUpdateBW 655 83 140 50\n");
    EXPECT_EQ(GetEventHandler(), PauseHandler);
    // Row 3 holds the bar alone: its left edge is black, the others white.
    for (int item = 1; item <= 6; ++item)
        EXPECT_EQ(ReadPixel(656, 58 + 25 * (item - 1) + 12), item == 3 ? 0 : 255) << item;
}

// The tap area runs over x 655..795 and y 58..207, one column wider than the bar, which ends at
// 794. The row follows from the height: y = 140 is 82 below the top, 82 / 25 = 3, so item 4.
TEST_F(PauseTest, TapsChooseInsideTheBarArea) {
    const struct {
        int x, y;
        bool chosen;
        int item;
    } cases[] = {
        {655, 58, true, 1},   {795, 82, true, 1},   {700, 83, true, 2},
        {700, 140, true, 4},  {700, 207, true, 6},  {700, 208, false, 1},
        {654, 100, false, 1}, {796, 100, false, 1}, {700, 57, false, 1},
    };
    for (const auto& c : cases) {
        // A chosen item closes the menu and changes the records, so each case gets a new state and
        // directory. The old directory goes first because SetUp overwrites its path in `root`.
        TearDown();
        SetUp();
        Open();
        Tap(c.x, c.y);
        std::string at = std::to_string(c.x) + "," + std::to_string(c.y);
        if (!c.chosen) {
            EXPECT_EQ(GetEventHandler(), PauseHandler) << at;
            EXPECT_TRUE(testHost.refreshes.empty()) << at;
            continue;
        }
        EXPECT_EQ(GetEventHandler(), c.item == 6 ? MainMenuHandler : BattleHandler) << at;
        EXPECT_EQ(gameState.pauseSel, 1) << at;
        EXPECT_EQ(gameState.pauseOpen, 0) << at;
        // The bar moved there first.
        ASSERT_FALSE(testHost.refreshes.empty()) << at;
        // The cursor is back at 1 by now, so the chosen row has to be read from the first refresh:
        // it spans from row 1 to the tapped row, 25 * 4 = 100 high for item 4. A tap on row 1
        // still logs one row of 25.
        const RefreshRecord& move = testHost.refreshes[0];
        EXPECT_EQ(move.kind, Refresh::PartialBW) << at;
        EXPECT_EQ(move.x, 655) << at;
        EXPECT_EQ(move.y, 58) << at;
        EXPECT_EQ(move.h, 25 * c.item) << at;
    }
}

TEST_F(PauseTest, FullUpdateBlanksTheBoxAndResumes) {
    Choose(1);
    EXPECT_EQ(RefreshLogText(), "FullUpdate\n");
    ExpectResumed("FullUpdate");
    // The limits take in the outline, so the whole box must be white, while the pixels just left
    // of it and just below it stay grey.
    for (int y = 55; y <= 210; ++y)
        for (int x = 650; x < 800; ++x) ASSERT_EQ(ReadPixel(x, y), 255) << x << "," << y;
    EXPECT_EQ(ReadPixel(649, 100), battleGrey);
    EXPECT_EQ(ReadPixel(700, 211), battleGrey);
    // Indexed by row and then column. The panel image is checked apart from screen memory because
    // drawing alone does not put a picture on the panel.
    EXPECT_EQ(panelImage[100][700], 255);  // the full refresh showed it
}

TEST_F(PauseTest, SaveWritesTheGameAndResumes) {
    std::string path = DataDirectory() + "/vorlix.sav";
    // Makes sure that the file read below was written by this choice.
    ASSERT_FALSE(FileExists(path));
    Choose(2);
    ExpectResumed("Сохранить");
    std::string save = ReadTextFile(path);
    // The first 13 characters, with the last blank, are compared; they begin with the 3 players
    // and the wind of 12 from SetUp.
    EXPECT_EQ(save.substr(0, 13), "3 12 2 0 2 2 ");
    EXPECT_EQ(gameState.currentPlayer, 2);
    EXPECT_EQ(gameState.windForce, 12);
}

TEST_F(PauseTest, LoadRestartsTheRoundFromTheSave) {
    std::strcpy(gameState.playerNames[1], "before");
    gameState.tanks[1].health = 40;
    SaveGame();
    std::strcpy(gameState.playerNames[1], "after");
    gameState.tanks[1].health = 7;
    // The live game gets fewer players than the saved one. The load must bring back the 3 before
    // it clears hasMoved, or the third tank would keep its 1.
    gameSettings.players = 2;
    for (Tank& tank : gameState.tanks) tank.hasMoved = 1;
    Choose(3);
    EXPECT_EQ(GetEventHandler(), BattleHandler);
    EXPECT_EQ(gameState.newRound, 1);
    EXPECT_EQ(gameState.battleActive, 1);
    EXPECT_EQ(gameState.pauseOpen, 0);
    EXPECT_EQ(gameState.pauseSel, 1);
    EXPECT_EQ(gameSettings.players, 3);
    EXPECT_STREQ(gameState.playerNames[1], "before");
    EXPECT_EQ(gameState.tanks[1].health, 40);
    EXPECT_EQ(gameState.resumePlayer, 2);
    // hasMoved is cleared for the loaded game's three players only.
    for (int i = 0; i < MaxPlayers; ++i) EXPECT_EQ(gameState.tanks[i].hasMoved, i < 3 ? 0 : 1) << i;
}

// SetUp gives an empty storage directory, so the load fails. It reports this on stderr, without a
// line end, and still starts a new round with the records as they are in memory.
TEST_F(PauseTest, LoadWithoutASaveRestartsFromMemory) {
    gameState.tanks[0].health = 33;
    testing::internal::CaptureStderr();
    Choose(3);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "ERROR opening file");
    EXPECT_EQ(GetEventHandler(), BattleHandler);
    EXPECT_EQ(gameState.newRound, 1);
    EXPECT_EQ(gameState.tanks[0].health, 33);
    EXPECT_EQ(gameSettings.players, 3);
}

TEST_F(PauseTest, LoadAndAbandonEmptyTheBonusCrates) {
    for (int item : {3, 6}) {
        gameState.bonusCrates[0] = {100, 200};
        gameState.bonusCrates[1] = {300, 400};
        // The first pass closes the menu, and a closed menu ignores keys, so it is opened again
        // for the second item.
        gameState.pauseOpen = 1;
        // There is no save here, so loading prints an error; the capture keeps that out of the
        // test output.
        testing::internal::CaptureStderr();
        Choose(item);
        testing::internal::GetCapturedStderr();
        for (const BonusCrate& crate : gameState.bonusCrates) {
            EXPECT_EQ(crate.x, 0) << item;
            EXPECT_EQ(crate.y, 0) << item;
        }
    }
}

TEST_F(PauseTest, SuddenDeathLeavesTheLivingWithOneHitPoint) {
    gameSettings.players = 5;
    // Five players, so the first five values count. 50 and 100 drop to 1, a 1 stays, and 0 and -4
    // are not raised, as that would bring the dead back. The last three tanks are outside the game
    // and keep 70, 80 and 90.
    const int before[MaxPlayers] = {50, 0, 100, -4, 1, 70, 80, 90};
    const int after[MaxPlayers] = {1, 0, 1, -4, 1, 70, 80, 90};
    for (int i = 0; i < MaxPlayers; ++i) gameState.tanks[i].health = before[i];
    Choose(4);
    ExpectResumed("Sudden Death");
    for (int i = 0; i < MaxPlayers; ++i) EXPECT_EQ(gameState.tanks[i].health, after[i]) << i;
}

// Values that differ from a new state, such as x = 123 and player 2, would give away a reset on
// the way back to the battle.
TEST_F(PauseTest, ResumeKeepsTheBattleAsItWas) {
    gameState.tanks[0].x = 123;
    Choose(5);
    ExpectResumed("Вернуться");
    EXPECT_EQ(gameState.currentPlayer, 2);
    EXPECT_EQ(gameState.controlMode, 2);
    EXPECT_EQ(gameState.windForce, 12);
    EXPECT_EQ(gameState.tanks[0].x, 123);
    EXPECT_EQ(gameState.resumePlayer, 2);
}

TEST_F(PauseTest, AbandonResetsThePlayersForANewGame) {
    // All tanks get values unlike those of a new game, also the ones that do not play, so both the
    // reset and its limit can be seen.
    for (int i = 0; i < MaxPlayers; ++i) {
        Tank& tank = gameState.tanks[i];
        tank.health = 5;
        tank.destroyed = 1;
        tank.money = 900;
        tank.wins = 4;
        tank.angle = 33;
        tank.power = 444;
        tank.isComputer = i % 2;
        tank.hasMoved = 1;
        for (int& count : tank.ammo) count = 7;
    }
    std::strcpy(gameState.playerNames[0], "kept");
    gameState.compWins = 3;
    gameState.humanWins = 4;
    gameState.stats[0].wins = 9;
    int height = gameState.surfaceY[10] = 321;
    Choose(6);
    EXPECT_EQ(GetEventHandler(), MainMenuHandler);
    // The table copies the flags as it is built, so it must stand after Choose.
    const struct {
        const char* name;
        int value, expected;
    } flags[] = {
        {"resumeMode", gameState.resumeMode, 1},     {"shopStart", gameState.shopStart, 1},
        {"newRound", gameState.newRound, 1},         {"pauseSel", gameState.pauseSel, 1},
        {"battleActive", gameState.battleActive, 1}, {"pauseOpen", gameState.pauseOpen, 0},
        {"shopOpen", gameState.shopOpen, 1},         {"askWatchComputers", gameState.askWatchComputers, 1},
        {"resumePlayer", gameState.resumePlayer, 1},
    };
    for (const auto& f : flags) EXPECT_EQ(f.value, f.expected) << f.name;
    const int startingAmmo[WeaponCount] = {-1, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < MaxPlayers; ++i) {
        const Tank& tank = gameState.tanks[i];
        // SetUp has three players, so tanks 0 to 2 are reset and 3 to 7 keep what was put in
        // above. Angle, power and isComputer survive even for the tanks that are reset.
        bool playing = i < 3;
        EXPECT_EQ(tank.health, playing ? 100 : 5) << i;
        EXPECT_EQ(tank.destroyed, playing ? 0 : 1) << i;
        EXPECT_EQ(tank.money, playing ? 0 : 900) << i;
        EXPECT_EQ(tank.wins, playing ? 0 : 4) << i;
        EXPECT_EQ(tank.hasMoved, playing ? 0 : 1) << i;
        for (int w = 0; w < WeaponCount; ++w) EXPECT_EQ(tank.ammo[w], playing ? startingAmmo[w] : 7) << i;
        EXPECT_EQ(tank.angle, 33) << i;
        EXPECT_EQ(tank.power, 444) << i;
        EXPECT_EQ(tank.isComputer, i % 2) << i;
    }
    // Names, win counters, statistics and the ground outlive the abandoned battle. The height of
    // 321 differs from the 300 of SetUp, so a refilled surface would show.
    EXPECT_STREQ(gameState.playerNames[0], "kept");
    EXPECT_EQ(gameState.compWins, 3);
    EXPECT_EQ(gameState.humanWins, 4);
    EXPECT_EQ(gameState.stats[0].wins, 9);
    EXPECT_EQ(gameState.surfaceY[10], height);
}

}  // namespace
