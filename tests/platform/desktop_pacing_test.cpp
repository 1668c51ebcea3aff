// desktop_pacing_test.cpp - the desktop window paces the panel's refreshes,
// measured on its test build under SDL's offscreen driver.  A burst of key
// presses is queued at once, each of which refreshes the panel; the time
// from before the burst until all of it has been handled shows the waits:
// by default every refresh after the first waits until the one before has
// been on the screen for its time, with --eink every refresh takes the
// panel's time, with --fast nothing waits, and a refresh that changes no
// pixel of the picture does not wait in any mode.  The keys of the burst
// are queued before any of them is handled, so none is dropped.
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

constexpr int Burst = 16;

struct PacingCase {
    const char* name;
    std::vector<std::string> args;
    const char* before;  // feed lines that lead to the screen of the burst
    const char* key;     // the key of the burst
    int atLeastMs, belowMs;  // the burst takes at least, and less than (0: any)
    const char* field;       // a field of "state" after the burst, and its value
    int value;
};

const int bw = RefreshMilliseconds(Pacing::Desktop, Refresh::PartialBW);
const int einkBw = RefreshMilliseconds(Pacing::Eink, Refresh::PartialBW);

// Down moves the main menu's bar, one black-and-white refresh a key; after
// 16 of them the bar is on item 3.  Up on the top row of the name keyboard
// inverts the cursor box twice and refreshes the box unchanged.
const PacingCase cases[] = {
    {"DefaultHoldsEachRefresh", {}, "", "Down", (Burst - 1) * bw, 0, "mainMenuSel", 3},
    {"EinkTakesThePanelsTime", {"--eink"}, "", "Down", Burst * einkBw, 0, "mainMenuSel", 3},
    {"FastDoesNotWait", {"--fast"}, "", "Down", 0, (Burst - 1) * bw / 2, "mainMenuSel", 3},
    {"AnUnchangedPictureDoesNotWait",
     {},
     "wait 100\nkeydown Return\nwait 600\nkeydown Return\nwait 600\n",
     "Up",
     0,
     (Burst - 1) * bw / 2,
     "keyRow",
     1},
};

void PrintTo(const PacingCase& c, std::ostream* out) { *out << c.name; }

class DesktopPacing : public testing::TestWithParam<PacingCase> {};

TEST_P(DesktopPacing, BurstOfRefreshes) {
    if (!DesktopHostBuilt()) GTEST_SKIP() << "needs the desktop host";
    const PacingCase& c = GetParam();
    std::string storage = MakeTempDir();
    ASSERT_FALSE(storage.empty());
    std::string before = storage + "/before.json", after = storage + "/after.json";
    // The burst starts once the screen has been idle for longer than any hold.
    std::string feed = std::string(c.before) + "wait 700\nstate " + before + "\n";
    for (int i = 0; i < Burst; ++i) feed += std::string("keydown ") + c.key + "\n";
    feed += "state " + after + "\nquit\n";
    HeadlessRun run = RunDesktopFed(feed, storage, c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(FileExists(before) && FileExists(after)) << run.err;
    EXPECT_EQ(ReadJson(after)["state"][c.field].Int(), c.value) << "keys were lost or the screen is not the one meant";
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
                         [](const testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

}  // namespace
