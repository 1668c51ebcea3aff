// The battle through the headless host, from "Старт" and "Начать бой" or
// from a saved game: the round set-up, the refreshes of keys and taps, the
// computers' turns, the round ends with their banners and files, and the
// question whether to watch the computers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/headless.h"
#include "support/screen_fixture.h"

namespace {

// One tank of a saved game.
struct SavedTank {
    int isComputer = 0;
    int health = 100;
    int money = 0;
    int wins = 0;
    int lastHope = 0;  // rounds of "Last hope"
    int angle = 90;
};

class BattleFlowTest : public ScreenTest {
  protected:
    // A data folder with these settings and the default statistics.
    void Preset(int players, int commandBattles = 0, int bonusFlag = 0, int windKoef = 1) {
        PresetSettings(1, 1, 1, 2, bonusFlag, windKoef, 0, commandBattles, 1, players);
    }
    // A saved game of these tanks on a plain at row 400, tank `first` to move.
    void PresetSave(const std::vector<SavedTank>& tanks, int commandBattles = 0, int first = 1) {
        Preset(static_cast<int>(tanks.size()), commandBattles);
        std::string text = std::to_string(tanks.size()) + " 0 2 " + std::to_string(commandBattles) + " " +
                           std::to_string(first) + " 1 ";
        for (int c = 0; c < 800; ++c) text += "400 ";
        for (size_t i = 0; i < 8; ++i) {
            SavedTank t = i < tanks.size() ? tanks[i] : SavedTank{};
            text += "tank" + std::to_string(i + 1) + " " + std::to_string(t.isComputer) +
                    " -1 3 2 0 0 0 0 0 0 0 0 0 " + std::to_string(t.lastHope) + " " +
                    std::to_string(t.angle) + " 150 " + std::to_string(t.health) + " 0 0 0 " +
                    std::to_string(t.money) + " " + std::to_string(t.wins) + " ";
        }
        WriteDataFile("vorlix.sav", text);
    }

    // From the main menu to "Начать бой" with `players` rows in the setup.
    static std::string ToBattle(int players) { return "key 10\n" + Keys(18, players) + "key 10\n"; }
    // From the main menu through "Загрузить игру".
    static std::string ToSavedBattle(int players) { return "key 10\n" + Keys(18, players + 1) + "key 10\n"; }

    // The refreshes of `after`, run after `before`: the log of both less the
    // log of `before` alone (runs are reproducible with the same clock).
    std::string RefreshesOfLast(const std::string& before, const std::string& after) {
        std::string log = storage + "/refresh.log", logBefore = storage + "/before.log";
        last = RunHeadless(before, storage, {"--refresh-log", logBefore});
        EXPECT_EQ(last.status, 0) << last.err;
        last = RunHeadless(before + after, storage, {"--refresh-log", log});
        EXPECT_EQ(last.status, 0) << last.err;
        std::string all = ReadTextFile(log), head = ReadTextFile(logBefore);
        EXPECT_EQ(all.compare(0, head.size(), head), 0);
        return all.size() >= head.size() ? all.substr(head.size()) : all;
    }
};

TEST_F(BattleFlowTest, NewBattleSetsUpARound) {
    Preset(2);
    Json json = StateAfter(ToBattle(2));
    EXPECT_EQ(json["handler"].text, "BattleHandler");
    EXPECT_EQ(json["state"]["newRound"].Int(), 0) << "set up once";
    EXPECT_EQ(json["state"]["currentPlayer"].Int(), 1);
    EXPECT_EQ(json["state"]["controlMode"].Int(), 1);
    EXPECT_EQ(json["state"]["selectedWeapon"].Int(), 1);
    EXPECT_EQ(json["tanks"][0]["x"].Int(), 30);
    EXPECT_EQ(json["tanks"][1]["x"].Int(), 770);
    int wind = json["state"]["windForce"].Int();
    EXPECT_GE(wind, -999);
    EXPECT_LE(wind, 998);
}

TEST_F(BattleFlowTest, RoundSetUpRefreshes) {
    Preset(2);
    std::string log = RefreshesOfLast("key 10\n" + Keys(18, 2), "key 10\n");
    int full = 0;
    for (size_t at = log.find("FullUpdate"); at != std::string::npos; at = log.find("FullUpdate", at + 1))
        ++full;
    EXPECT_EQ(full, 1) << log;
    EXPECT_EQ(log.find("FineUpdate"), std::string::npos) << log;
    EXPECT_EQ(log.substr(0, 11), "FullUpdate\n") << log;
    EXPECT_EQ(log.substr(log.size() - 28), "PartialUpdateBW 0 0 800 600\n") << log;
}

TEST_F(BattleFlowTest, KeyRefreshes) {
    Preset(2);
    const std::string start = ToBattle(2);
    EXPECT_EQ(RefreshesOfLast(start, "key 20\n"), "PartialUpdateBW 2 17 453 32\n");
    EXPECT_EQ(RefreshesOfLast(start, "key 19\n"), "PartialUpdateBW 2 17 453 32\n");
    EXPECT_EQ(RefreshesOfLast(start, "key 10\n"), "PartialUpdateBW 0 0 455 50\n");
    EXPECT_EQ(RefreshesOfLast(start + "key 10\n", "key 17\n"), "PartialUpdateBW 555 1 50 30\n");
    EXPECT_EQ(RefreshesOfLast(start + "key 10\n", "repeat 18\n"), "PartialUpdateBW 555 1 50 30\n");
    EXPECT_EQ(RefreshesOfLast(start, "key 17\nkey 18\nrepeat 19\n"), "") << "aiming keys wait for aiming";
    Json json = StateAfter(start);
    const std::string aim = "PartialUpdateBW 15 2 541 " + std::to_string(json["tanks"][0]["y"].Int()) + "\n";
    EXPECT_EQ(RefreshesOfLast(start + "key 10\n", "key 19\n"), aim);
    EXPECT_EQ(RefreshesOfLast(start + "key 10\n", "repeat 20\n"), aim);
}

TEST_F(BattleFlowTest, TapsOnTheWeaponBarAndTheArrows) {
    Preset(2);
    const std::string start = ToBattle(2);
    EXPECT_EQ(RefreshesOfLast(start, "tap 40 30\n"), "PartialUpdateBW 0 0 455 51\n");
    Json json = StateAfter(start + "tap 40 30\n");
    EXPECT_EQ(json["state"]["selectedWeapon"].Int(), 2);
    EXPECT_EQ(RefreshesOfLast(start + "key 10\n", "tap 520 10\n"), "PartialUpdateBW 505 0 51 152\n");
    EXPECT_EQ(RefreshesOfLast(start + "key 10\n", "tap 580 10\n"), "PartialUpdateBW 555 0 51 152\n");
    json = StateAfter(start + "key 10\ntap 580 10\ntap 580 70\nlong 580 140\n");
    EXPECT_EQ(json["state"]["touchArrows"].Int(), 2);
    EXPECT_EQ(json["tanks"][0]["power"].Int(), 60);
    json = StateAfter(start + "key 10\npress 100 300\ntap 250 300\n");
    EXPECT_EQ(json["tanks"][0]["power"].Int(), 270);
}

// What the panel shows changes only where the keys and taps draw: ending the weapon
// choice inverts back the highlight of weapon 1 (2, 17, 32, 32); opening the
// angle arrows draws two buttons in (505, 51, 51, 102).
TEST_F(BattleFlowTest, ShotsOfTheHighlightAndTheArrows) {
    Preset(2);
    const std::string start = ToBattle(2);
    GreyImage atStart = ShotAfter(start, "start.png");
    GreyImage aiming = ShotAfter(start + "key 10\n", "aiming.png");
    GreyImage arrows = ShotAfter(start + "key 10\ntap 520 10\n", "arrows.png");
    ASSERT_EQ(atStart.width, 800);
    ASSERT_EQ(aiming.width, 800);
    ASSERT_EQ(arrows.width, 800);
    EXPECT_EQ(InversionMismatches(atStart, aiming, [](int x, int y) { return InBox(x, y, 2, 17, 32, 32); }),
              0);
    int mismatches = 0, changed = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            bool buttons = InBox(x, y, 505, 51, 51, 102);
            if (!buttons) mismatches += arrows.At(x, y) != aiming.At(x, y);
            changed += buttons && arrows.At(x, y) != aiming.At(x, y);
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(changed, 1000) << "the two arrows are drawn";
    // The buttons' outlines, with white corner pixels.
    EXPECT_EQ(arrows.At(505, 51), 255);
    EXPECT_EQ(arrows.At(506, 51), 0);
    EXPECT_EQ(arrows.At(505, 52), 0);
    EXPECT_EQ(arrows.At(555, 51), 255);
    EXPECT_EQ(arrows.At(554, 51), 0);
    EXPECT_EQ(arrows.At(555, 100), 0);
    EXPECT_EQ(arrows.At(555, 151), 255);
    EXPECT_EQ(arrows.At(554, 151), 0);
    EXPECT_EQ(arrows.At(506, 151), 0);
    EXPECT_EQ(arrows.At(530, 60), 0) << "the tip of the up arrow";
    EXPECT_EQ(arrows.At(530, 142), 0) << "the tip of the down arrow";
}

TEST_F(BattleFlowTest, PauseKeyOpensThePauseMenu) {
    Preset(2);
    Json json = StateAfter(ToBattle(2) + "key 10\nkey 8\n");
    EXPECT_EQ(json["handler"].text, "PauseHandler");
    EXPECT_EQ(json["state"]["battleActive"].Int(), 0);
    EXPECT_EQ(json["state"]["pauseOpen"].Int(), 1);
    EXPECT_EQ(json["state"]["resumeMode"].Int(), 2);
    EXPECT_EQ(json["state"]["resumePlayer"].Int(), 1);
}

// "Вернуться" in the pause menu: the round goes on where it was, redrawn,
// with the same player, wind and positions.
TEST_F(BattleFlowTest, ReturnFromThePauseMenuRedraws) {
    Preset(3);
    const std::string paused = ToBattle(3) + "key 10\nkey 19\nkey 8\n";
    Json before = StateAfter(ToBattle(3) + "key 10\nkey 19\n");
    Json json = StateAfter(paused + "key 18\nkey 18\nkey 18\nkey 18\nkey 10\n");
    EXPECT_EQ(json["handler"].text, "BattleHandler");
    EXPECT_EQ(json["state"]["battleActive"].Int(), 1);
    EXPECT_EQ(json["state"]["newRound"].Int(), 0);
    for (const char* field : {"currentPlayer", "windForce", "controlMode"})
        EXPECT_EQ(json["state"][field].Int(), before["state"][field].Int()) << field;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(json["tanks"][i]["x"].Int(), before["tanks"][i]["x"].Int());
        EXPECT_EQ(json["tanks"][i]["y"].Int(), before["tanks"][i]["y"].Int());
    }
    EXPECT_EQ(json["tanks"][0]["angle"].Int(), 91);
    std::string log = RefreshesOfLast(paused + "key 18\nkey 18\nkey 18\nkey 18\n", "key 10\n");
    EXPECT_EQ(log.substr(log.size() - 28), "PartialUpdateBW 0 0 800 600\n") << log;
    EXPECT_EQ(log.find("FullUpdate"), std::string::npos) << log;
}

// A human against two computers: after the human's shot both computer
// turns run within the next call, and the human is to move again.
TEST_F(BattleFlowTest, HumanAgainstTwoComputers) {
    Preset(3);
    const std::string start = "key 10\nkey 18\nkey 20\nkey 18\nkey 20\n" + Keys(18, 1) + "key 10\n";
    Json json = StateAfter(start);
    ASSERT_EQ(json["handler"].text, "BattleHandler");
    ASSERT_EQ(json["tanks"][1]["isComputer"].Int(), 1);
    ASSERT_EQ(json["tanks"][2]["isComputer"].Int(), 1);
    auto began = std::chrono::steady_clock::now();
    json = StateAfter(start + "key 10\nkey 10\n");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    RecordProperty("seconds_with_two_computer_turns", std::to_string(seconds));
    EXPECT_EQ(json["handler"].text, "BattleHandler");
    EXPECT_EQ(json["state"]["currentPlayer"].Int(), 1);
    EXPECT_EQ(json["state"]["controlMode"].Int(), 1);
    std::string log = RefreshesOfLast(start + "key 10\n", "key 10\n");
    for (int tank = 1; tank <= 2; ++tank) {
        int x = json["tanks"][tank]["x"].Int(), y = json["tanks"][tank]["y"].Int();
        std::string mark =
            "PartialUpdateBW " + std::to_string(x - 5) + " " + std::to_string(y - 50) + " 60 60\n";
        EXPECT_NE(log.find(mark), std::string::npos) << "tank " << tank + 1 << "'s question mark\n" << log;
    }
}

TEST_F(BattleFlowTest, WinnerBannerAndStatistics) {
    PresetSave({{0, 100, 9980, 4}, {0, 0, 0, 0}});
    std::string script = ToSavedBattle(2) + "key 10\nkey 10\n";
    Json json = StateAfter(script);
    EXPECT_EQ(json["handler"].text, "RoundOverHandler");
    EXPECT_EQ(json["tanks"][0]["wins"].Int(), 5);
    EXPECT_EQ(json["tanks"][0]["money"].Int(), 9999);
    EXPECT_EQ(json["state"]["newRound"].Int(), 1);
    EXPECT_EQ(json["state"]["shopOpen"].Int(), 1);
    EXPECT_EQ(ReadTextFile(DataFile("vorlix.personal")).substr(0, 11), "tank1 0 5\np");
    GreyImage shot = ShotAfter(script, "winner.png");
    ASSERT_EQ(shot.width, 800);
    int dark = 0;
    for (int y = 100; y < 300; ++y)
        for (int x = 200; x < 600; ++x) dark += shot.At(x, y) < 128;
    EXPECT_GT(dark, 1000);
    // Any key goes on to the shop; a tap does not.
    json = StateAfter(script + "tap 400 300\n");
    EXPECT_EQ(json["handler"].text, "RoundOverHandler");
    json = StateAfter(script + "key 19\n");
    EXPECT_EQ(json["handler"].text, "ShopHandler");
}

// Two tanks: tank 1 destroys tank 2 with a real shot, the "Last hope"
// runner that stops beside it; tank 1 wins, with the damage it did and 50.
TEST_F(BattleFlowTest, TankOneDestroysTankTwo) {
    PresetSave({{0, 100, 0, 0, 1, 0}, {0, 1}});
    std::string script = ToSavedBattle(2) + "key 19\nkey 10\nkey 10\n";
    Json json = StateAfter(script);
    EXPECT_EQ(json["handler"].text, "RoundOverHandler");
    EXPECT_EQ(json["tanks"][1]["health"].Int(), 0);
    EXPECT_EQ(json["tanks"][0]["wins"].Int(), 1);
    EXPECT_EQ(json["tanks"][0]["money"].Int(), 51);
    EXPECT_EQ(json["tanks"][0]["ammo"][12].Int(), 0);
    GreyImage shot = ShotAfter(script, "destroyed.png");
    ASSERT_EQ(shot.width, 800);
    int dark = 0;
    for (int y = 55; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (shot.At(x, y) < 128) {
                ++dark;
                EXPECT_TRUE(x >= 200 && x < 600 && y >= 100 && y < 300) << x << "," << y;
                if (dark > 3000) break;
            }
    EXPECT_GT(dark, 1000) << "\"Победил\" and the name over the blank field";
}

TEST_F(BattleFlowTest, DrawLeavesTheFilesAsTheyWere) {
    PresetSave({{0, 0}, {0, 0}, {0, 0}});
    std::string personal = ReadTextFile(DataFile("vorlix.personal"));
    Json json = StateAfter(ToSavedBattle(3));
    EXPECT_EQ(json["handler"].text, "RoundOverHandler");
    EXPECT_EQ(ReadTextFile(DataFile("vorlix.personal")), personal);
    EXPECT_EQ(ReadTextFile(DataFile("vorlix.comand")), "COMPWINS 0\nHUMANWINS 0\n");
}

TEST_F(BattleFlowTest, TeamResults) {
    // Only humans are left: they win before the first human moves.
    PresetSave({{0, 100}, {1, 0}, {0, 100}, {1, 0}}, 1);
    Json json = StateAfter(ToSavedBattle(4));
    EXPECT_EQ(json["handler"].text, "RoundOverHandler");
    EXPECT_EQ(json["state"]["humanWins"].Int(), 1);
    EXPECT_EQ(json["tanks"][0]["money"].Int(), 20);
    EXPECT_EQ(json["tanks"][2]["money"].Int(), 20);
    EXPECT_EQ(json["tanks"][1]["money"].Int(), 0);
    EXPECT_EQ(ReadTextFile(DataFile("vorlix.comand")), "COMPWINS 0\nHUMANWINS 1\n");

    // Only computers are left: the first computer's shot wins for them.
    PresetSave({{0, 0}, {1, 100}, {0, 0}, {1, 100}}, 1, 2);
    json = StateAfter(ToSavedBattle(4));
    EXPECT_EQ(json["handler"].text, "RoundOverHandler");
    EXPECT_EQ(json["state"]["compWins"].Int(), 1);
    EXPECT_EQ(json["tanks"][0]["money"].Int(), 0);
    EXPECT_EQ(json["tanks"][1]["money"].Int(), 20);
    EXPECT_EQ(json["tanks"][3]["money"].Int(), 20);
}

TEST_F(BattleFlowTest, QuestionWhenOnlyComputersAreLeft) {
    PresetSave({{0, 0, 40}, {1, 100}, {1, 100}}, 0, 2);
    std::string script = ToSavedBattle(3);
    Json json = StateAfter(script);
    EXPECT_EQ(json["handler"].text, "ComputersDialogHandler");
    EXPECT_EQ(json["state"]["battleActive"].Int(), 0);
    EXPECT_EQ(json["state"]["computersDialogOpen"].Int(), 1);
    GreyImage shot = ShotAfter(script, "question.png");
    ASSERT_EQ(shot.width, 800);
    EXPECT_EQ(shot.At(150, 100), 0);
    EXPECT_EQ(shot.At(649, 319), 0);
    EXPECT_EQ(shot.At(350, 220), 0) << "\"Да\" highlighted";

    // "Нет" by key: the shop, no result, and "Нет" stays highlighted.
    json = StateAfter(script + "key 18\nkey 10\n");
    EXPECT_EQ(json["handler"].text, "ShopHandler");
    EXPECT_EQ(json["state"]["dialogSel"].Int(), 2);
    EXPECT_EQ(json["state"]["newRound"].Int(), 1);
    EXPECT_EQ(json["tanks"][0]["money"].Int(), 40);
    EXPECT_EQ(json["tanks"][1]["wins"].Int() + json["tanks"][2]["wins"].Int(), 0);
    // "Нет" by tap goes back to "Да".
    json = StateAfter(script + "tap 400 280\n");
    EXPECT_EQ(json["handler"].text, "ShopHandler");
    EXPECT_EQ(json["state"]["dialogSel"].Int(), 1);
}

// "Да": the computers fight on within the same call, without being asked
// again, until one of them has won the round.
TEST_F(BattleFlowTest, WatchingTheComputersFightToTheEnd) {
    PresetSave({{0, 0, 40}, {1, 100}, {1, 100}}, 0, 2);
    Json json = StateAfter(ToSavedBattle(3) + "key 10\n");
    EXPECT_EQ(json["handler"].text, "RoundOverHandler");
    int winners = 0;
    for (int i = 1; i <= 2; ++i) {
        bool won = json["tanks"][i]["wins"].Int() == 1;
        winners += won;
        EXPECT_EQ(json["tanks"][i]["health"].Int() > 0, won) << "tank " << i + 1;
    }
    EXPECT_EQ(winners, 1);
    EXPECT_EQ(json["tanks"][0]["wins"].Int(), 0);
    EXPECT_EQ(json["state"]["askWatchComputers"].Int(), 1) << "asked again in the next round";
}

}  // namespace
