// desktop_pacing_test.cpp - the desktop window paces the panel's refreshes,
// measured on its test build under SDL's offscreen driver.  A burst of
// input is queued at once, and the time from before the burst until all of
// it has been handled shows the waits.  A tap on a value of the main menu
// moves the bar and then changes the value, two refreshes in one call: by
// default the second waits until the first has been on the screen for its
// time, with --eink both take the panel's time, with --fast nothing waits.
// The first refresh that answers input shows at once, so keys that each
// refresh once do not wait; nor does a full refresh, or a refresh that
// changes no pixel of the picture, which lets the next one show at once.  The input of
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

// Runs the fed window with `args` up to the menu's item `item`, then the
// burst; the milliseconds the burst took, -1 when a run failed.  `after`
// receives the records after the burst.
long long BurstMs(const std::vector<std::string>& args, int item, const std::string& burst, Json& after) {
    std::string storage = MakeTempDir();
    std::string beforeFile = storage + "/before.json", afterFile = storage + "/after.json";
    std::string feed = "wait 100\n";
    for (int i = 1; i < item; ++i) feed += "keydown Down\nwait 100\n";
    // The burst starts once the screen has been idle for longer than any hold.
    feed += "wait 700\nstate " + beforeFile + "\n" + burst + "state " + afterFile + "\nquit\n";
    HeadlessRun run = RunDesktopFed(feed, storage, args);
    EXPECT_EQ(run.status, 0) << run.err;
    long long took = -1;
    if (FileExists(beforeFile) && FileExists(afterFile)) {
        after = ReadJson(afterFile);
        took = std::chrono::duration_cast<std::chrono::milliseconds>(fs::last_write_time(afterFile) -
                                                                     fs::last_write_time(beforeFile))
                   .count();
    }
    fs::remove_all(storage);
    return took;
}

class DesktopPacing : public testing::TestWithParam<PacingCase> {};

TEST_P(DesktopPacing, BurstOfInput) {
    if (!DesktopHostBuilt()) GTEST_SKIP() << "needs the desktop host";
    const PacingCase& c = GetParam();
    Json after;
    const long long took = BurstMs(c.args, 1, c.burst, after);
    ASSERT_GE(took, 0);
    EXPECT_EQ(after[c.group][c.field].Int(), c.value) << "input was lost";
    // The files' times are read from a clock that may be a few milliseconds coarse.
    EXPECT_GE(took, c.atLeastMs - 10) << "the burst took " << took << " ms";
    if (c.belowMs > 0) {
        EXPECT_LT(took, c.belowMs) << "the burst took " << took << " ms";
    }
}

// Enter on "Предыстория" opens the story pages, Enter there goes back to
// the menu: each time a new screen, whose bar or page is refreshed first
// and then the whole screen.  The full refresh does not wait for the one
// before it, so the screens come as fast as with --fast; drawing them takes
// the time it takes in either.
TEST(DesktopPacingOfScreens, AFullRefreshDoesNotWait) {
    if (!DesktopHostBuilt()) GTEST_SKIP() << "needs the desktop host";
    const int screens = 16;
    const std::string burst = Repeated("keydown Return\n", screens);
    Json paced, fast;
    const long long pacedMs = BurstMs({}, 4, burst, paced), fastMs = BurstMs({"--fast"}, 4, burst, fast);
    ASSERT_GE(pacedMs, 0);
    ASSERT_GE(fastMs, 0);
    EXPECT_EQ(paced["handler"].text, "MainMenuHandler");
    EXPECT_EQ(fast["handler"].text, "MainMenuHandler");
    EXPECT_LT(pacedMs, fastMs + screens * bw / 2) << "--fast took " << fastMs << " ms";
}

INSTANTIATE_TEST_SUITE_P(Modes, DesktopPacing, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<PacingCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
