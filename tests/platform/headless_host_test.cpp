// The headless host's interface: script checking, exit statuses, the
// refresh log, and the difference between the panel and screen memory.
#include <gtest/gtest.h>

#include "support/headless.h"

namespace {

class HeadlessHostTest : public ::testing::Test {
  protected:
    void SetUp() override { storage = MakeTempDir(); }
    std::string storage;
};

TEST_F(HeadlessHostTest, MalformedLinesAreReportedBeforeAnythingRuns) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"key 17\nkey\n", "line 2: "}, {"# comment\n\nkey x\n", "line 3: "}, {"tap 1\n", "line 1: "},
        {"event 25 10\n", "line 1: "}, {"jump 1 2\n", "line 1: "},           {"shot\n", "line 1: "},
        {"key 17 18\n", "line 1: "},
    };
    for (const auto& c : cases) {
        HeadlessRun run = RunHeadless(c.script, storage);
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << c.script << " gave: " << run.err;
        EXPECT_EQ(run.out, "") << "start-up ran for a malformed script: " << c.script;
    }
}

TEST_F(HeadlessHostTest, LinesAfterCloseAppAreNotRun) {
    std::string shot = storage + "/after.png";
    HeadlessRun run = RunHeadless("key 17\nkey 10\nshot " + shot + "\n", storage);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(FileExists(shot));
}

TEST_F(HeadlessHostTest, ScriptEndingExitsZero) {
    HeadlessRun run = RunHeadless("# nothing but a comment\n", storage);
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(HeadlessHostTest, RefreshLogNamesEachUpdateWithItsRectangle) {
    std::string log = storage + "/refresh.log";
    HeadlessRun run = RunHeadless("key 18\n", storage, {"--refresh-log", log});
    ASSERT_EQ(run.status, 0) << run.err;
    // The menu's first show, then the bar moving from item 1 to item 2.
    EXPECT_EQ(ReadTextFile(log),
              "PartialUpdateBW 70 368 70 28\nFullUpdate\nFineUpdate\nPartialUpdateBW 70 368 120 56\n");
}

TEST_F(HeadlessHostTest, ShotShowsThePanelAndMemoryShowsScreenMemory) {
    std::string shot = storage + "/panel.png", memory = storage + "/memory.png";
    // After the full refresh of the menu, the bar moves in memory and only
    // its rows are refreshed, in black and white.
    HeadlessRun run = RunHeadless("key 18\nshot " + shot + "\nmemory " + memory + "\n", storage);
    ASSERT_EQ(run.status, 0) << run.err;
    GreyImage panel = ReadGreyPng(shot), screen = ReadGreyPng(memory);
    ASSERT_EQ(panel.width, 800);
    ASSERT_EQ(panel.height, 600);
    ASSERT_EQ(screen.width, 800);
    ASSERT_EQ(screen.height, 600);
    int greysOutside = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            bool refreshed = x >= 70 && x < 190 && y >= 368 && y < 424;
            int bw = screen.At(x, y) >= 128 ? 255 : 0;
            if (refreshed)
                ASSERT_EQ(panel.At(x, y), bw) << x << "," << y;
            else if (panel.At(x, y) != screen.At(x, y))
                ADD_FAILURE() << "panel differs from memory outside the refresh at " << x << "," << y;
            if (!refreshed && screen.At(x, y) != bw) ++greysOutside;
        }
    }
    EXPECT_GT(greysOutside, 0) << "the full refresh should have shown greys";
}

TEST_F(HeadlessHostTest, UsageErrorsExitTwo) {
    HeadlessRun run = RunHeadless("", storage, {"--bogus"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage"), std::string::npos);
}

}  // namespace
