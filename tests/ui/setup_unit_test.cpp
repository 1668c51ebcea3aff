// The player setup's line-up check and its load path, driven directly with
// the stand-in host: which message is drawn, where, and what a resumed
// battle clears.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "core/screens.h"
#include "core/state.h"
#include "platform/host.h"
#include "support/fresh_records.h"
#include "support/headless.h"
#include "support/screen_memory.h"
#include "support/test_host.h"
#include "terrain/crates.h"
#include "ui/setup.h"

namespace {

const char equalTeams[] = "При командной игре у команд должно быть равное количество игроков!";
const char onlyComputers[] = "На поле одни компьютерные игроки! Супермозг перегружен!";

// The screen with `message` drawn in the message box over a white screen.
std::vector<std::uint8_t> MessageScreen(const char* message) {
    ClearScreen();
    SetFont(OpenFont("LiberationSans", 22, 1), 0x000000);
    DrawTextRect(362, 20, 423, 60, message, AlignCentre);
    return Screen();
}

class SetupUnitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHostAndRecords();
        InitNames();
    }
};

TEST_F(SetupUnitTest, ValidatePlayersPicksTheMessage) {
    const struct {
        int players, command;
        int computers;  // bit i set: tank i + 1 is a computer
        const char* message;
    } cases[] = {
        {2, 0, 0b00, nullptr},       {2, 0, 0b01, nullptr},
        {2, 0, 0b11, onlyComputers}, {8, 0, 0xFF, onlyComputers},
        {8, 0, 0x7F, nullptr},       {3, 0, 0b011, nullptr},
        {2, 1, 0b10, nullptr},       {2, 1, 0b00, equalTeams},
        {2, 1, 0b11, equalTeams},  // unequal comes first, with no human either
        {3, 1, 0b001, equalTeams},   {4, 1, 0b0101, nullptr},
        {6, 1, 0b111000, nullptr},   {6, 1, 0b011000, equalTeams},
        {2, 0, 0b100, nullptr},  // tank 3 does not play
    };
    for (const auto& c : cases) {
        SetUp();
        gameSettings.players = c.players;
        gameSettings.commandBattles = c.command;
        for (int i = 0; i < MaxPlayers; ++i) gameState.tanks[i].isComputer = (c.computers >> i) & 1;
        ClearScreen();
        bool passed = ValidatePlayers();
        std::string label =
            std::to_string(c.players) + "/" + std::to_string(c.command) + "/" + std::to_string(c.computers);
        EXPECT_EQ(passed, c.message == nullptr) << label;
        std::vector<std::uint8_t> drawn = Screen();
        if (c.message) {
            ASSERT_EQ(testHost.refreshes.size(), 1u) << label;
            const RefreshRecord& r = testHost.refreshes[0];
            EXPECT_EQ(r.kind, Refresh::PartialGrey) << label;
            EXPECT_EQ(r.x, 362);
            EXPECT_EQ(r.y, 20);
            EXPECT_EQ(r.w, 423);
            EXPECT_EQ(r.h, 60);
            EXPECT_TRUE(drawn == MessageScreen(c.message)) << label << ": not the message " << c.message;
        } else {
            EXPECT_TRUE(testHost.refreshes.empty()) << label;
            ClearScreen();
            EXPECT_TRUE(drawn == Screen()) << label << ": drew something";
        }
    }
}

// The message box is not cleared: a second message lands over the first.
TEST_F(SetupUnitTest, MessagesAreDrawnOverEachOther) {
    gameSettings.commandBattles = 1;
    ClearScreen();
    EXPECT_FALSE(ValidatePlayers());  // two humans in a team battle
    gameSettings.commandBattles = 0;
    for (Tank& tank : gameState.tanks) tank.isComputer = 1;
    EXPECT_FALSE(ValidatePlayers());
    std::vector<std::uint8_t> both = Screen();
    MessageScreen(equalTeams);
    DrawTextRect(362, 20, 423, 60, onlyComputers, AlignCentre);
    EXPECT_TRUE(both == Screen());
    EXPECT_FALSE(both == MessageScreen(onlyComputers));
}

// "Загрузить игру" empties both crate slots whether or not the save could be
// read.
TEST_F(SetupUnitTest, LoadEmptiesTheBonusCrates) {
    std::string root = MakeTempDir();
    std::filesystem::create_directories(root + "/system/vorlix");
    SetStorageRoot(root);
    gameState.bonusCrates[0] = {100, 200};
    gameState.bonusCrates[1] = {300, 400};
    gameState.newRound = 0;
    // Called directly, so the battle screen it installs does not run.
    SetEventHandler(SetupHandler);
    SetupHandler(EventShow, 0, 0);
    SetupHandler(EventKeyPress, KeyUp, 0);
    SetupHandler(EventKeyPress, KeyUp, 0);  // "Загрузить игру"
    testing::internal::CaptureStderr();
    SetupHandler(EventKeyPress, KeyOk, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR opening file");
    EXPECT_EQ(GetEventHandler(), BattleHandler);
    EXPECT_EQ(gameState.newRound, 1);
    for (const BonusCrate& crate : gameState.bonusCrates) {
        EXPECT_EQ(crate.x, 0);
        EXPECT_EQ(crate.y, 0);
    }
    std::filesystem::remove_all(root);
}

// "Начать бой" sets up a round on a new landscape for the battle screen.
TEST_F(SetupUnitTest, NewBattleFlagsARoundOnANewLandscape) {
    for (int& height : gameState.surfaceY) height = 333;
    gameState.newRound = 0;
    SetEventHandler(SetupHandler);
    SetupHandler(EventShow, 0, 0);
    SetupHandler(EventKeyPress, KeyDown, 0);
    SetupHandler(EventKeyPress, KeyDown, 0);
    EXPECT_EQ(gameState.setupSel, 3);
    SetupHandler(EventKeyPress, KeySelect, 0);
    EXPECT_EQ(GetEventHandler(), BattleHandler);
    EXPECT_EQ(gameState.newRound, 1);
    EXPECT_EQ(gameState.setupSel, 1);
    int changed = 0;
    for (int height : gameState.surfaceY) changed += height != 333;
    EXPECT_GT(changed, 700);
}

// A players setting out of range (never written so by the game) keeps the
// rows on the eight tanks: the screen shows 2 player rows for a count below
// 2 and 8 for one above 8, then its three action rows.  Going up round the
// rows and switching each player row reached changes those tanks alone; a
// tap below the last row does nothing.
TEST_F(SetupUnitTest, PlayersOutOfRangeStayOnTheTanks) {
    for (int players : {0, 9, -3, 1000}) {
        ResetHostAndRecords();
        InitNames();
        gameSettings.players = players;
        const int shown = players < 2 ? 2 : MaxPlayers, rows = shown + 3;
        int sel = 1;
        int computer[MaxPlayers] = {};
        InkViewMain(SetupHandler);
        for (int i = 0; i < 12; ++i) {
            DeliverEvent(EventKeyPress, KeyUp, 0);
            DeliverEvent(EventKeyPress, KeyRight, 0);
            sel = sel == 1 ? rows : sel - 1;
            if (sel <= shown) computer[sel - 1] ^= 1;
        }
        DeliverEvent(EventPointerUp, 100, 72 + 27 * 12 - 1);
        EXPECT_EQ(GetEventHandler(), SetupHandler) << players;
        EXPECT_EQ(gameState.setupSel, sel) << players;
        for (int i = 0; i < MaxPlayers; ++i)
            EXPECT_EQ(gameState.tanks[i].isComputer, computer[i]) << players << ": tank " << i + 1;
    }
}

}  // namespace
