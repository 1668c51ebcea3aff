// The main menu through the headless host: what it shows pixel for pixel,
// keys, taps, wrapping values, the bar's geometry and refreshes, and
// leaving through "Выход".
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "assets/pictures.h"
#include "platform/platform.h"
#include "support/headless.h"
#include "support/screen_fixture.h"
#include "support/screen_memory.h"
#include "support/test_host.h"

namespace {

class MainMenuTest : public ScreenTest {};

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
        HeadlessRun run = RunHeadless(script + "state never.json\n", storage);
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
    HeadlessRun run = RunHeadless("memory before.png\nkey 18\nkey 18\nmemory after.png\n", storage);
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

// The menu as its layout places it, composed here in the test host's screen
// memory: the right, left and lower pictures at (400, 0), (0, 0), (0, 300),
// the two black lines, "VORLIX" in LiberationSans 40 at (85, 308), the
// seven items in LiberationSans 24 at (70, 368 + 28 (k - 1)).  Item
// `redrawn` (0 for none) then shows its value redrawn on white, and the bar
// is inverted over item `bar` with that item's width.
std::vector<std::uint8_t> ComposedMenu(const std::vector<std::string>& items, int bar, int redrawn) {
    static const int widths[8] = {0, 70, 120, 225, 155, 122, 135, 75};
    ResetTestHost();
    ClearScreen();
    DrawGreyPicture(400, 0, menuPictureRight);
    DrawGreyPicture(0, 0, menuPictureLeft);
    DrawGreyPicture(0, 300, menuPictureLower);
    DrawLine(0, 300, 800, 300, 0x000000);
    DrawLine(400, 0, 400, 300, 0x000000);
    SetFont(OpenFont("LiberationSans", 40, 0), 0x000000);
    DrawString(85, 308, "VORLIX");
    SetFont(OpenFont("LiberationSans", 24, 0), 0x000000);
    for (int k = 1; k <= 7; ++k) DrawString(70, 368 + 28 * (k - 1), items[k - 1].c_str());
    if (redrawn) {
        FillArea(70, 368 + 28 * (redrawn - 1), widths[redrawn], 28, 0xFFFFFF);
        DrawString(70, 368 + 28 * (redrawn - 1), items[redrawn - 1].c_str());
    }
    InvertAreaBW(70, 368 + 28 * (bar - 1), widths[bar], 28);
    return Screen();
}

// The first pixels where a PNG differs from the composed menu, or "".
std::string Differences(const GreyImage& image, const std::vector<std::uint8_t>& expected) {
    if (image.width != ScreenWidth || image.height != ScreenHeight) return "no 800 x 600 picture";
    std::string found;
    int count = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (image.At(x, y) != expected[static_cast<size_t>(y) * ScreenWidth + x] && ++count <= 3)
                found += std::to_string(x) + "," + std::to_string(y) + " ";
    return count ? found + "(" + std::to_string(count) + " pixels)" : "";
}

TEST_F(MainMenuTest, ShowsItsPicturesTitleAndItemsWhereTheLayoutPlacesThem) {
    const std::vector<std::string> items = {
        "Старт", "Игроков: 2", "Сложность: Легко", "Предыстория", "Настройки", "Статистика", "Выход"};
    std::string memory = storage + "/memory.png", shot = storage + "/shot.png";
    HeadlessRun run = RunHeadless("memory memory.png\nshot shot.png\n", storage);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::uint8_t> expected = ComposedMenu(items, 1, 0);
    EXPECT_EQ(Differences(ReadGreyPng(memory), expected), "");
    // After the full refresh the panel shows the greys as they are.
    EXPECT_EQ(Differences(ReadGreyPng(shot), expected), "");
}

TEST_F(MainMenuTest, ValueRedrawShowsTheNewTextOnWhite) {
    const struct {
        const char* keys;
        int bar;
        const char* players;
        const char* difficulty;
    } cases[] = {
        {"key 18\nkey 20\n", 2, "Игроков: 3", "Сложность: Легко"},
        {"key 18\nkey 19\n", 2, "Игроков: 8", "Сложность: Легко"},
        {"key 18\nkey 18\nkey 20\n", 3, "Игроков: 2", "Сложность: Средне"},
        {"key 18\nkey 18\nkey 19\n", 3, "Игроков: 2", "Сложность: Тяжело"},
        {"key 18\nkey 18\nkey 20\nkey 20\nkey 20\n", 3, "Игроков: 2", "Сложность: Легко"},
    };
    for (const auto& c : cases) {
        std::string memory = storage + "/memory.png";
        HeadlessRun run = RunHeadless(std::string(c.keys) + "memory memory.png\n", storage);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> items = {"Старт",     c.players,    c.difficulty, "Предыстория",
                                                "Настройки", "Статистика", "Выход"};
        EXPECT_EQ(Differences(ReadGreyPng(memory), ComposedMenu(items, c.bar, c.bar)), "") << c.keys;
    }
}

TEST_F(MainMenuTest, BarOnTheLastItemHasItsOwnWidth) {
    std::string memory = storage + "/memory.png";
    HeadlessRun run = RunHeadless("key 17\nmemory memory.png\n", storage);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> items = {
        "Старт", "Игроков: 2", "Сложность: Легко", "Предыстория", "Настройки", "Статистика", "Выход"};
    EXPECT_EQ(Differences(ReadGreyPng(memory), ComposedMenu(items, 7, 0)), "");
}

}  // namespace
