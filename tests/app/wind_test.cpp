// wind_test.cpp - a hand-edited wind factor cannot freeze the game.  The
// settings screen sets "WINDKOEF" to 0 or 1; a file edited to 20, 100 or the
// largest value it can hold once made every computer turn take seconds (its
// aim searched in a gale, and watched computers whose every shell was blown
// across the field went on for minutes inside one event call).  Such a value
// is read as 1, so the winds stay those of the game.
//
// Two kinds of run on the computers' hardest aim, each timed and stopped
// when it overruns: computers watched after the last human is out, fighting
// a round to its end inside one event call; and eight players, one human
// shot and the seven computer turns after it.  Under the sanitizers each
// takes a second or two; the largest wind took minutes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "support/headless.h"
#include "support/screen_fixture.h"

namespace {

// A run that has not ended after this long is stopped: the game froze.
const int StopAfterSeconds = 40;
// What a run may take: a few times what it takes on a busy machine.
const double BoundSeconds = 20.0;

class HandEditedWindTest : public ScreenTest, public ::testing::WithParamInterface<int> {
  protected:
    // Runs `script` (its state lines name plain files in the storage folder)
    // and returns the seconds it took, or a negative number when it failed.
    double TimedRun(const std::string& script) {
        const std::string path = storage + "/script.txt";
        WriteTextFile(path, script);
        std::string command = "timeout " + std::to_string(StopAfterSeconds) + " " +
                              ShellQuote(VORLIX_HEADLESS) + " --clock 3 --storage " + ShellQuote(storage) +
                              " --output " + ShellQuote(storage) + " " + ShellQuote(path) + " >/dev/null 2>" +
                              ShellQuote(storage + "/err.txt");
        const auto start = std::chrono::steady_clock::now();
        int raw = std::system(command.c_str());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool ended = raw != -1 && WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
        EXPECT_TRUE(ended) << "status " << raw << " after " << seconds
                           << " s: " << ReadTextFile(storage + "/err.txt");
        return ended ? seconds : -1;
    }

    // The wind of the state is one the game draws with a factor of 1.
    static void ExpectGameWind(const Json& state) {
        EXPECT_GE(state["state"]["windForce"].Int(), -999);
        EXPECT_LE(state["state"]["windForce"].Int(), 998);
        EXPECT_EQ(state["settings"]["windKoef"].Int(), 1);
    }
};

// The human is out and the two computers are up in a saved game; loading it
// lets the first computer fire, the question comes, and "Да" has them fight
// the round to its end inside that one call.
TEST_P(HandEditedWindTest, WatchedComputersFightTheirRoundInSeconds) {
    PresetSettings(0, 1, 1, 2, 1, GetParam(), 0, 0, 3, 3);
    std::string save = "3 0 2 0 2 1 ";  // players, wind, orientation, teams, first to move, mode
    for (int c = 0; c < 800; ++c)
        save += std::to_string(400 + (c % 200 < 100 ? c % 200 : 200 - c % 200) / 2) + " ";
    for (int i = 1; i <= 8; ++i) {
        const bool human = i == 1;
        save += "player" + std::to_string(i) + (human ? " 0" : " 1") + " -1 3 2 0 0 0 0 0 0 0 0 0 0 90 150 " +
                (human ? "0" : "100") + " 0 0 " + (human ? "1" : "0") + " 0 0 ";
    }
    WriteDataFile("vorlix.sav", save);
    // "Старт", "Загрузить игру" below the three players and "Начать бой".
    const double seconds = TimedRun(
        "key 10\nkey 18\nkey 18\nkey 18\nkey 18\nkey 10\nstate asked.json\nkey 10\nstate end.json\n");
    EXPECT_EQ(ReadJson(storage + "/asked.json")["handler"].text, "ComputersDialogHandler");
    const Json end = ReadJson(storage + "/end.json");
    EXPECT_EQ(end["handler"].text, "RoundOverHandler");
    ExpectGameWind(end);
    EXPECT_LT(seconds, BoundSeconds);
}

// Eight players, tanks 2 to 8 computers: the human fires, and the seven
// computer turns that follow run before it is the human's turn again.
TEST_P(HandEditedWindTest, SevenComputerTurnsTakeSeconds) {
    PresetSettings(0, 1, 1, 2, 1, GetParam(), 0, 0, 3, 8);
    std::string script = "key 10\n";
    for (int tank = 2; tank <= 8; ++tank) script += "key 18\nkey 20\n";
    script += "key 18\nkey 10\nkey 10\nkey 10\nstate end.json\n";  // "Начать бой", the Gun, fire
    const double seconds = TimedRun(script);
    const Json end = ReadJson(storage + "/end.json");
    EXPECT_EQ(end["handler"].text, "BattleHandler");
    EXPECT_EQ(end["state"]["currentPlayer"].Int(), 1);
    EXPECT_EQ(end["state"]["controlMode"].Int(), 1);
    for (int tank = 1; tank < 8; ++tank) EXPECT_EQ(end["tanks"][tank]["isComputer"].Int(), 1);
    ExpectGameWind(end);
    EXPECT_LT(seconds, BoundSeconds);
}

INSTANTIATE_TEST_SUITE_P(Winds, HandEditedWindTest, ::testing::Values(20, 100, 2147483647));

}  // namespace
