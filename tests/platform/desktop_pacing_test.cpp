// desktop_pacing_test.cpp - the desktop window paces the panel's refreshes,
// measured on its test build under SDL's offscreen driver.  A burst of
// input is queued at once, and the time from before the burst until all of
// it has been handled shows the waits.  A tap on a value of the main menu
// moves the bar and then changes the value, two refreshes in one call: by
// default the second waits until the first has been on the screen for its
// time, with --eink both take the panel's time, with --fast nothing waits.
// The first refresh that answers input shows at once, so keys that each
// refresh once do not wait; nor does a refresh that changes no pixel of
// the picture, and it lets the next refresh show at once.  The input of
// the burst is queued before any of it is handled, so none is dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/pacing.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

struct PacingCase {
    const char* name;
    std::vector<std::string> args;
    std::string burst;          // feed lines, all due at once
    int atLeastMs, belowMs;     // the burst takes at least, and less than (0: any)
    const char *group, *field;  // a field of "state" after the burst, and its value
    int value;
};

const int bw = RefreshMilliseconds(Pacing::Desktop, Refresh::PartialBW);
const int einkBw = RefreshMilliseconds(Pacing::Eink, Refresh::PartialBW);

std::string Repeated(const std::string& lines, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += lines;
    return all;
}

// Taps on "Игроков" (row 2) and "Сложность" (row 3) of the main menu.
const std::string tapPlayers = "mousedown 100 400\nmouseup 100 400\n";
const std::string tapDifficulty = "mousedown 100 430\nmouseup 100 430\n";

// Eight taps from row to row: four more players (6) and four steps of
// the difficulty (2).  Sixteen presses of Down put the bar on row 3.
// Eight taps on the players' row, where the bar already is after the
// first: the bar's refresh changes nothing, and 2 + 8 players wrap to 3.
const PacingCase cases[] = {
    {"DefaultHoldsEachRefresh",
     {},
     Repeated(tapPlayers + tapDifficulty, 4),
     8 * bw,
     0,
     "settings",
     "players",
     6},
    {"EinkTakesThePanelsTime",
     {"--eink"},
     Repeated(tapPlayers + tapDifficulty, 4),
     16 * einkBw,
     0,
     "settings",
     "difficulty",
     2},
    {"FastDoesNotWait",
     {"--fast"},
     Repeated(tapPlayers + tapDifficulty, 4),
     0,
     8 * bw / 2,
     "settings",
     "players",
     6},
    {"TheFirstAnswerToInputDoesNotWait",
     {},
     Repeated("keydown Down\n", 16),
     0,
     16 * bw / 2,
     "state",
     "mainMenuSel",
     3},
    {"AnUnchangedPictureDoesNotWait", {}, Repeated(tapPlayers, 8), 0, 8 * bw / 2, "settings", "players", 3},
};

void PrintTo(const PacingCase& c, std::ostream* out) { *out << c.name; }

class DesktopPacing : public testing::TestWithParam<PacingCase> {};

TEST_P(DesktopPacing, BurstOfInput) {
    if (!DesktopHostBuilt()) GTEST_SKIP() << "needs the desktop host";
    const PacingCase& c = GetParam();
    std::string storage = MakeTempDir();
    ASSERT_FALSE(storage.empty());
    std::string before = storage + "/before.json", after = storage + "/after.json";
    // The burst starts once the screen has been idle for longer than any hold.
    std::string feed = "wait 700\nstate " + before + "\n" + c.burst + "state " + after + "\nquit\n";
    HeadlessRun run = RunDesktopFed(feed, storage, c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(FileExists(before) && FileExists(after)) << run.err;
    EXPECT_EQ(ReadJson(after)[c.group][c.field].Int(), c.value) << "input was lost";
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(fs::last_write_time(after) -
                                                                            fs::last_write_time(before))
                          .count();
    // The files' times are read from a clock that may be a few milliseconds coarse.
    EXPECT_GE(took, c.atLeastMs - 10) << "the burst took " << took << " ms";
    if (c.belowMs > 0) {
        EXPECT_LT(took, c.belowMs) << "the burst took " << took << " ms";
    }
    fs::remove_all(storage);
}

INSTANTIATE_TEST_SUITE_P(Modes, DesktopPacing, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<PacingCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
