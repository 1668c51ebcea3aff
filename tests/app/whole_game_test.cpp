// whole_game_test.cpp - a whole game through the headless host: one human
// against two computers over several rounds, from "Начать бой" through the
// round ends, the shop and the next rounds, to a draw from a loaded game.
//
// The human, tank 1, plays the same way every turn: "Gun" straight up at
// power 10 (the wind is off), which comes down on its own tank.  In the
// first round it does so at full health, so a computer is still up when it
// falls and the question whether to watch them comes; "Нет" drops that
// round.  In the later rounds "Sudden Death" comes first: the human's
// shot ends it at once, and the computers, watched with "Да" if asked, fight
// to the end.  What the computers do depends on their aim, so the script is
// built as the game goes: every step replays the whole script from the same
// data folder and reads the state it ends in.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/weapons.h"
#include "support/headless.h"
#include "support/screen_fixture.h"

namespace {

class WholeGameTest : public ScreenTest {
  protected:
    std::string Statistics() const {
        return ReadTextFile(DataFile("vorlix.personal")) + ReadTextFile(DataFile("vorlix.comand"));
    }

    // The data folder as the game starts from: three players, no wind, no
    // bonus crates, shells drawn at once; the first start's table and
    // counters; and a saved game of the same three players, all of them out.
    void LayOutDataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(storage + "/system", ignored);
        PresetSettings(1, 1, 1, 2, 0, 0, 0, 0, 1, 3);
        std::string save = "3 0 2 0 1 1 ";
        for (int c = 0; c < 800; ++c) save += "400 ";
        for (int i = 0; i < 8; ++i)
            save += "player" + std::to_string(i + 1) + " " + (i == 1 || i == 2 ? "1" : "0") +
                    " -1 3 2 0 0 0 0 0 0 0 0 0 0 90 150 0 0 0 1 0 0 ";
        WriteDataFile("vorlix.sav", save);
    }

    // Replays `script` from the laid-out data folder and returns the state
    // it ends in; Shot() then gives what the panel shows.  A run that does
    // not end within five minutes is stopped and fails.
    Json Play(const std::string& script) {
        LayOutDataFolder();
        std::string state = storage + "/state.json", scriptPath = storage + "/script.txt";
        std::filesystem::remove(state);
        std::string text = script + "shot " + storage + "/shot.png\nstate " + state + "\n";
        WriteTextFile(scriptPath, text);
        std::string command = "timeout 300 " + ShellQuote(VORLIX_HEADLESS) + " --storage " +
                              ShellQuote(storage) + " " + ShellQuote(scriptPath) + " >" +
                              ShellQuote(storage + "/out.txt") + " 2>" + ShellQuote(storage + "/err.txt");
        int raw = std::system(command.c_str());
        int status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        EXPECT_EQ(status, 0) << ReadTextFile(storage + "/err.txt");
        ++plays;
        return ReadJson(state);
    }
    // What the panel showed at the end of the last replay.
    GreyImage Shot() const { return ReadGreyPng(storage + "/shot.png"); }

    int plays = 0;
};

int DarkPixels(const GreyImage& image, int x, int y, int w, int h) {
    int dark = 0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) dark += image.At(col, row) < 128;
    return dark;
}

std::vector<int> Landscape(const Json& state) {
    std::vector<int> heights;
    for (const Json& h : state["surfaceY"].items) heights.push_back(h.Int());
    return heights;
}

int Wins(const Json& state, int tank) { return state["tanks"][tank]["wins"].Int(); }

// From the main menu: "Старт", tanks 2 and 3 switched to "Супермозг",
// "Начать бой".
const char* const startGame = "key 10\nkey 18\nkey 20\nkey 18\nkey 20\nkey 18\nkey 10\n";
// The pause menu's "Sudden Death": every tank left with one hit point.
const char* const suddenDeath = "key 8\nkey 18\nkey 18\nkey 18\nkey 10\n";

TEST_F(WholeGameTest, OneHumanAgainstTwoComputersOverSeveralRounds) {
    std::string script = startGame;
    Json state = Play(script);
    ASSERT_EQ(state["handler"].text, "BattleHandler");
    ASSERT_EQ(state["tanks"][1]["isComputer"].Int(), 1);
    ASSERT_EQ(state["tanks"][2]["isComputer"].Int(), 1);

    std::vector<int> lastLandscape;
    bool powerSet = false, questionSeen = false, dropped = false;
    int banners = 0;
    for (int round = 1; round <= 6 && !(round > 3 && questionSeen && dropped && banners >= 2); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Every round begins with tank 1 choosing a weapon, on a new landscape.
        ASSERT_EQ(state["handler"].text, "BattleHandler");
        EXPECT_EQ(state["state"]["currentPlayer"].Int(), 1);
        EXPECT_EQ(state["state"]["controlMode"].Int(), 1);
        EXPECT_EQ(state["state"]["selectedWeapon"].Int(), 1);
        for (int t = 0; t < 3; ++t) EXPECT_EQ(state["tanks"][t]["health"].Int(), 100) << "tank " << t + 1;
        std::vector<int> landscape = Landscape(state);
        ASSERT_EQ(landscape.size(), 800u);
        EXPECT_NE(landscape, lastLandscape);
        lastLandscape = landscape;
        const std::string statisticsBefore = Statistics();
        const int winsBefore[3] = {Wins(state, 0), Wins(state, 1), Wins(state, 2)};

        if (round > 1) script += suddenDeath;
        // The human fires onto itself until it is out.
        for (int turn = 0; turn < 12 && state["handler"].text == "BattleHandler"; ++turn) {
            EXPECT_EQ(state["state"]["currentPlayer"].Int(), 1);
            script += "key 10\n";
            if (!powerSet) script += "repeat 18\nrepeat 18\n";
            powerSet = true;
            script += "key 10\n";
            state = Play(script);
        }
        ASSERT_NE(state["handler"].text, "BattleHandler") << "the human is still up";
        EXPECT_EQ(state["tanks"][0]["health"].Int(), 0);
        EXPECT_EQ(state["tanks"][0]["power"].Int(), 10);
        EXPECT_EQ(state["tanks"][0]["angle"].Int(), 90);

        if (state["handler"].text == "ComputersDialogHandler") {
            // The last human has fallen after a computer's shot that left
            // a computer up.
            questionSeen = true;
            EXPECT_GT(state["tanks"][1]["health"].Int() + state["tanks"][2]["health"].Int(), 0);
            GreyImage question = Shot();
            ASSERT_EQ(question.width, 800);
            EXPECT_EQ(question.At(150, 100), 0) << "the box's outline";
            EXPECT_GT(DarkPixels(question, 160, 110, 480, 100), 500) << "the question's text";
            if (!dropped) {
                // "Нет": no result; the shop opens and the files stay.
                script += "key 18\nkey 10\n";
                state = Play(script);
                EXPECT_EQ(state["handler"].text, "ShopHandler");
                EXPECT_EQ(Statistics(), statisticsBefore);
                for (int t = 0; t < 3; ++t) EXPECT_EQ(Wins(state, t), winsBefore[t]);
                dropped = true;
            } else {
                // "Да" (the key moves the highlight back first): the
                // computers fight on to the end.
                script += state["state"]["dialogSel"].Int() == 2 ? "key 17\nkey 10\n" : "key 10\n";
                state = Play(script);
            }
        }
        if (state["handler"].text == "RoundOverHandler") {
            // A computer has won: its banner, its win, the files.
            int winner = Wins(state, 1) > winsBefore[1] ? 2 : Wins(state, 2) > winsBefore[2] ? 3 : 0;
            ASSERT_NE(winner, 0);
            EXPECT_EQ(Wins(state, 0), winsBefore[0]);
            EXPECT_NE(Statistics(), statisticsBefore);
            EXPECT_NE(ReadTextFile(DataFile("vorlix.personal"))
                          .find("player" + std::to_string(winner) + " 1 " +
                                std::to_string(Wins(state, winner - 1))),
                      std::string::npos);
            GreyImage banner = Shot();
            ASSERT_EQ(banner.width, 800);
            EXPECT_GT(DarkPixels(banner, 200, 100, 400, 100), 500) << "\"Победил\"";
            EXPECT_GT(DarkPixels(banner, 200, 200, 400, 100), 500) << "the winner's name";
            EXPECT_EQ(DarkPixels(banner, 0, 320, 800, 280), 0) << "the field is blanked";
            ++banners;
            script += "key 19\n";
            state = Play(script);
        }

        // The shop, the human first, with its own panel.
        ASSERT_EQ(state["handler"].text, "ShopHandler");
        EXPECT_EQ(state["state"]["shopBuyer"].Int(), 1);
        EXPECT_EQ(state["state"]["shopSel"].Int(), 2);
        for (int t = 0; t < 3; ++t) {
            EXPECT_GE(state["tanks"][t]["ammo"][1].Int(), 3) << "tank " << t + 1;
            EXPECT_GE(state["tanks"][t]["ammo"][2].Int(), 2) << "tank " << t + 1;
        }
        GreyImage shop = Shot();
        ASSERT_EQ(shop.width, 800);
        EXPECT_EQ(shop.At(16, 143), 0) << "row 2 highlighted";
        EXPECT_GT(DarkPixels(shop, 511, 150, 289, 60), 200) << "the buyer's name";
        EXPECT_GT(DarkPixels(shop, 511, 400, 289, 80), 200) << "the buyer's money";
        // The human buys a "Barrell" when it can pay for one, then "ОК".
        const int money = state["tanks"][0]["money"].Int(), barrells = state["tanks"][0]["ammo"][1].Int();
        script += "key 10\n";
        Json bought = Play(script);
        EXPECT_EQ(bought["tanks"][0]["money"].Int(), money >= 10 ? money - 10 : money);
        EXPECT_EQ(bought["tanks"][0]["ammo"][1].Int(), money >= 10 ? barrells + 1 : barrells);
        script += "key 17\nkey 10\n";
        Json next = Play(script);
        // The computers have bought down to less than 10 money, only
        // "Barrell" .. "Nuke", and paid the catalogue's price for each
        // (the shop's page test holds the prices themselves).
        for (int t = 1; t < 3; ++t) {
            SCOPED_TRACE("tank " + std::to_string(t + 1));
            int spent = 0;
            for (int w = 0; w < WeaponCount; ++w) {
                const int gained = next["tanks"][t]["ammo"][w].Int() - bought["tanks"][t]["ammo"][w].Int();
                EXPECT_GE(gained, 0);
                if (w == WeaponGun || w > WeaponNuke) {
                    EXPECT_EQ(gained, 0) << weaponCatalogue[w].name;
                }
                spent += gained * weaponCatalogue[w].price;
            }
            const int before = bought["tanks"][t]["money"].Int(), after = next["tanks"][t]["money"].Int();
            EXPECT_EQ(before - after, spent);
            EXPECT_LT(after, 10);
        }
        state = next;
    }
    EXPECT_TRUE(questionSeen);
    EXPECT_TRUE(dropped);
    EXPECT_GE(banners, 2);

    // A draw, from the saved game of three tanks that are all out: the
    // banner, and the files as they were.
    const std::string statisticsBefore = Statistics();
    script += "key 8\nkey 18\nkey 18\nkey 10\n";
    state = Play(script);
    EXPECT_EQ(state["handler"].text, "RoundOverHandler");
    EXPECT_EQ(Statistics(), statisticsBefore);
    GreyImage draw = Shot();
    ASSERT_EQ(draw.width, 800);
    EXPECT_GT(DarkPixels(draw, 200, 100, 450, 300), 500) << "\"FATALITY! В смысле, ничья\"";
    RecordProperty("plays", plays);
}

}  // namespace
