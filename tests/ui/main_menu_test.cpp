// The main menu through the headless host: keys, taps, wrapping values,
// the bar's geometry and refreshes, and leaving through "Выход".
#include <gtest/gtest.h>

#include "support/headless.h"

namespace {

class MainMenuTest : public ::testing::Test {
  protected:
    void SetUp() override { storage = MakeTempDir(); }

    // Runs `script` and then writes the state; returns the JSON.
    Json StateAfter(const std::string& script) {
        std::string path = storage + "/state.json";
        last = RunHeadless(script + "state " + path + "\n", storage);
        EXPECT_EQ(last.status, 0) << last.err;
        return ReadJson(path);
    }

    std::string storage;
    HeadlessRun last;
};

TEST_F(MainMenuTest, CursorKeysWrapRound) {
    const struct {
        const char* keys;
        int sel, prev;
    } cases[] = {
        {"", 1, 1},
        {"key 18\n", 2, 1},
        {"key 17\n", 7, 1},                          // up on "Старт" goes to "Выход"
        {"key 17\nkey 18\n", 1, 7},                  // down on "Выход" goes to "Старт"
        {"key 18\nkey 18\nkey 18\nkey 17\n", 3, 4},  // prev follows the cursor
        {"key 19\nkey 20\nkey 25\n", 1, 1},          // side keys and others leave the cursor alone
    };
    for (const auto& c : cases) {
        Json json = StateAfter(c.keys);
        EXPECT_EQ(json["state"]["mainMenuSel"].Int(), c.sel) << c.keys;
        EXPECT_EQ(json["state"]["mainMenuPrev"].Int(), c.prev) << c.keys;
    }
}

TEST_F(MainMenuTest, PlayersAndDifficultyStepAndWrap) {
    const struct {
        const char* keys;
        int players, difficulty;
    } cases[] = {
        {"key 18\nkey 20\n", 3, 1},
        {"key 18\nkey 19\n", 8, 1},  // left with 2 players gives 8
        {"key 18\nkey 20\nkey 20\nkey 20\nkey 20\nkey 20\nkey 20\nkey 20\n", 2, 1},  // right past 8 gives 2
        {"key 18\nkey 18\nkey 19\n", 2, 3},  // left on difficulty 1 gives 3
        {"key 18\nkey 18\nkey 20\nkey 20\nkey 20\n", 2, 1},
        {"key 18\nkey 10\n", 2, 1},  // OK on a value item does nothing
        {"key 19\nkey 20\n", 2, 1},  // side keys off the value items do nothing
    };
    for (const auto& c : cases) {
        Json json = StateAfter(c.keys);
        EXPECT_EQ(json["settings"]["players"].Int(), c.players) << c.keys;
        EXPECT_EQ(json["settings"]["difficulty"].Int(), c.difficulty) << c.keys;
    }
}

TEST_F(MainMenuTest, TapsSelectWithinTheMenuArea) {
    const struct {
        int x, y;
        int sel, players;
    } cases[] = {
        {70, 368, 1, 2},  {295, 395, 1, 2}, {100, 396, 2, 3},  // a tap on item 2 steps players up
        {100, 424, 3, 2}, {69, 400, 1, 2},  {296, 400, 1, 2},
        {100, 367, 1, 2}, {100, 564, 1, 2},  // one row below "Выход"
    };
    for (const auto& c : cases) {
        Json json = StateAfter("tap " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n");
        EXPECT_EQ(json["state"]["mainMenuSel"].Int(), c.sel) << c.x << "," << c.y;
        EXPECT_EQ(json["settings"]["players"].Int(), c.players) << c.x << "," << c.y;
    }
}

TEST_F(MainMenuTest, TapOnDifficultyStepsItUp) {
    Json json = StateAfter("tap 100 430\ntap 100 430\ntap 100 430\n");
    EXPECT_EQ(json["settings"]["difficulty"].Int(), 1);  // 2, 3, then round to 1
    EXPECT_EQ(json["state"]["mainMenuSel"].Int(), 3);
}

TEST_F(MainMenuTest, ExitThroughKeysOrTheLowestRowOfItsTapArea) {
    std::string never = storage + "/never.json";
    for (std::string script : {"key 17\nkey 10\n", "tap 80 563\n"}) {
        HeadlessRun run = RunHeadless(script + "state " + never + "\n", storage);
        EXPECT_EQ(run.status, 0) << script << run.err;
        EXPECT_FALSE(FileExists(never)) << "lines after Выход ran: " << script;
    }
}

TEST_F(MainMenuTest, RefreshesOfBarMovesAndValueChanges) {
    std::string log = storage + "/refresh.log";
    HeadlessRun run =
        RunHeadless("key 17\nkey 18\nkey 18\nkey 20\nkey 18\nkey 17\n", storage, {"--refresh-log", log});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadTextFile(log),
              "PartialUpdateBW 70 368 70 28\nFullUpdate\nFineUpdate\n"
              "PartialUpdateBW 70 368 75 196\n"  // 1 -> 7: both rows and all between
              "PartialUpdateBW 70 368 75 196\n"  // 7 -> 1
              "PartialUpdateBW 70 368 120 56\n"  // 1 -> 2
              "PartialUpdateBW 70 396 120 28\n"  // players redrawn
              "PartialUpdateBW 70 396 225 56\n"  // 2 -> 3, the wider width
              "PartialUpdateBW 70 396 225 56\n");
}

// Screen memory before and after a bar move differs exactly by the
// inversion of the two rows' boxes.
TEST_F(MainMenuTest, BarMoveInvertsExactlyTheTwoRows) {
    std::string before = storage + "/before.png", after = storage + "/after.png";
    HeadlessRun run = RunHeadless("memory " + before + "\nkey 18\nkey 18\nmemory " + after + "\n", storage);
    ASSERT_EQ(run.status, 0) << run.err;
    GreyImage a = ReadGreyPng(before), b = ReadGreyPng(after);
    ASSERT_EQ(a.width, 800);
    ASSERT_EQ(b.width, 800);
    auto inBox = [](int x, int y, int row, int width) {
        int top = 368 + 28 * (row - 1);
        return x >= 70 && x < 70 + width && y >= top && y < top + 28;
    };
    int mismatches = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            bool flipped = inBox(x, y, 1, 70) != inBox(x, y, 3, 225);
            int expected = flipped ? 255 - a.At(x, y) : a.At(x, y);
            if (b.At(x, y) != expected && ++mismatches < 5) ADD_FAILURE() << "pixel " << x << "," << y;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
