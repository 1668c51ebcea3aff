// The story and help pages: every page fits its box, the continuation
// pages, the header line, and the reader's keys, taps and refreshes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/pictures.h"
#include "core/state.h"
#include "draw/arrow_button.h"
#include "platform/platform.h"
#include "support/headless.h"
#include "support/screen_fixture.h"
#include "support/screen_memory.h"
#include "support/test_host.h"
#include "ui/story.h"

namespace {

// Draws page n's text into a box of height h at the reader's place.
std::vector<std::uint8_t> PageInBox(int n, int h) {
    ClearScreen();
    SetFont(OpenFont("LiberationSerif", 20, 0), 0x000000);
    DrawTextRect(50, 50, 600, h, storyPages[n - 1], AlignLeft);
    return Screen();
}

TEST(StoryPages, EveryPageFitsItsBox) {
    ResetTestHost();
    for (int n = 1; n <= StoryPageCount; ++n) {
        ASSERT_NE(storyPages[n - 1], nullptr) << n;
        // A line that does not fit would be cut at the bottom of the box:
        // the same text in a box reaching the bottom of the screen would
        // then show more of it.
        EXPECT_EQ(PageInBox(n, 305), PageInBox(n, 550)) << "page " << n << " is cut off";
        // And every page says something: some ink in its upper half.
        std::vector<std::uint8_t> drawn = PageInBox(n, 305);
        int ink = 0;
        for (int y = 50; y < 200; ++y)
            for (int x = 50; x < 650; ++x) ink += drawn[y * 800 + x] == 0;
        EXPECT_GT(ink, 1000) << "page " << n;
    }
}

TEST(StoryPages, ParagraphsAndContinuations) {
    // Pages 10, 11, 12 and 19 go on with the sentence the page before
    // breaks off; every other page starts a paragraph with its indent, and
    // every page but those four's predecessors ends its last paragraph.
    const bool continues[StoryPageCount + 1] = {false, false, false, false, false, false, false, false,
                                                false, false, true,  true,  true,  false, false, false,
                                                false, false, false, true,  false, false};
    for (int n = 1; n <= StoryPageCount; ++n) {
        const std::string text = storyPages[n - 1];
        const bool brokenOff = n < StoryPageCount && continues[n + 1];
        if (continues[n])
            EXPECT_NE(text.substr(0, 1), " ") << "page " << n << " should go on mid-sentence";
        else
            EXPECT_EQ(text.substr(0, 4), "    ") << "page " << n << " should start with an indent";
        EXPECT_EQ(text.back() == '\n', !brokenOff) << "page " << n;
    }
    // Page 7 ends the story with a rule line, page 20 the manual with one
    // announcing the thanks.
    EXPECT_NE(std::string(storyPages[6]).find("_____\n"), std::string::npos);
    EXPECT_NE(std::string(storyPages[19]).find("_ Благодарности _"), std::string::npos);
}

// What the manual says of the battle, against the game as it plays: the
// order of a team battle, with its example of humans 1, 2 against
// computers 3, 4 (the order the turn tests work out); the question whether
// to watch the computers when the last human falls without teams; and the
// weapon's highlight, which is the inverted cell, not a frame.
TEST(StoryPages, TheManualTellsTheBattleAsItPlays) {
    const struct {
        int page;
        const char* words;
        bool said;
    } cases[] = {
        {14, "В командной игре стороны стреляют по очереди", true},
        {14, "1, 3, 2, 4", true},
        {14, "белым на чёрном", true},
        {14, "рамк", false},
        {15, "рамк", false},
        {18, "в бою без команд погибнет последний человек", true},
        {18, "посмотреть их бой", true},
        {18, "«Нет» раунд кончится без победителя", true},
    };
    for (const auto& c : cases) {
        const std::string text = storyPages[c.page - 1];
        EXPECT_EQ(text.find(c.words) != std::string::npos, c.said) << "page " << c.page << ": " << c.words;
    }
}

TEST(StoryPages, HeaderNamesThePageWithoutASpace) {
    ResetTestHost();
    const struct {
        int page;
        const char* header;
    } cases[] = {
        {7, "вправо/влево - листать, ОК - выход в меню    стр.7 из 21"},
        {21, "вправо/влево - листать, ОК - выход в меню    стр.21 из 21"},
    };
    for (const auto& c : cases) {
        ClearScreen();
        DrawStoryPage(50, 50, 600, 305, c.page);
        std::vector<std::uint8_t> drawn = Screen();
        ClearScreen();
        SetFont(OpenFont("LiberationSerif", 14, 0), 0x000000);
        DrawString(150, 30, c.header);
        std::vector<std::uint8_t> expected = Screen();
        for (int y = 30; y < 50; ++y)
            for (int x = 50; x < 650; ++x)
                ASSERT_EQ(drawn[y * 800 + x], expected[y * 800 + x]) << c.page << " at " << x << "," << y;
    }
}

TEST(StoryPages, DrawStoryPageClearsItsAreaAndRefreshesItOnce) {
    ResetTestHost();
    FillArea(0, 0, 800, 600, 0x000000);
    DrawStoryPage(50, 50, 600, 305, 0);  // no such page: only the header
    EXPECT_EQ(RefreshLogText(), "PartialUpdateBW 50 30 600 325\n");
    EXPECT_EQ(ReadPixel(49, 100), 0);  // outside the area nothing changes
    EXPECT_EQ(ReadPixel(650, 100), 0);
    EXPECT_EQ(ReadPixel(60, 29), 0);
    EXPECT_EQ(ReadPixel(60, 355), 0);
    EXPECT_EQ(ReadPixel(60, 200), 255);  // the box is white and holds no text
    EXPECT_EQ(ReadPixel(640, 354), 255);
}

// --- The reader through the headless host -----------------------------------

// From the main menu into the reader: "Предыстория" is item 4.
const std::string toStory = "key 18\nkey 18\nkey 18\nkey 10\n";

class StoryReader : public ScreenTest {
  protected:
    // Opens the reader from the main menu, runs `script`, and returns the
    // state; the refreshes after the reader was shown go to `log`.
    Json Run(const std::string& script) {
        std::string state = storage + "/state.json", logPath = storage + "/refresh.log";
        last = RunHeadless(toStory + script + "state " + state + "\n", storage, {"--refresh-log", logPath});
        EXPECT_EQ(last.status, 0) << last.err;
        std::string all = ReadTextFile(logPath);
        // The refreshes after the reader was shown: everything after its
        // FineUpdate.
        size_t shown = all.rfind("FineUpdate\n");
        log = shown == std::string::npos ? all : all.substr(shown + 11);
        return ReadJson(state);
    }

    std::string log;
};

TEST_F(StoryReader, OpensAtPageOneAndTurnsWithinTheBounds) {
    const struct {
        const char* script;
        int page, turns;
    } cases[] = {
        {"", 1, 0},
        {"key 20\n", 2, 1},
        {"key 19\n", 1, 1},  // left on page 1 redraws page 1
        {"key 20\nkey 20\nkey 19\n", 2, 3},
        {"key 17\nkey 18\nkey 25\n", 1, 0},  // other keys do nothing
    };
    for (const auto& c : cases) {
        Json json = Run(c.script);
        EXPECT_EQ(json["handler"].text, "StoryHandler") << c.script;
        EXPECT_EQ(json["state"]["storyPage"].Int(), c.page) << c.script;
        std::string expected;
        for (int i = 0; i < c.turns; ++i) expected += "PartialUpdateBW 50 30 600 325\n";
        EXPECT_EQ(log, expected) << c.script;
    }
}

TEST_F(StoryReader, RightOnTheLastPageStaysThere) {
    std::string keys;
    for (int i = 0; i < 25; ++i) keys += "key 20\n";
    EXPECT_EQ(Run(keys)["state"]["storyPage"].Int(), 21);
}

TEST_F(StoryReader, TheButtonsTurnOnlyWithinTheirSquares) {
    const struct {
        int x, y, page;
    } cases[] = {
        {100, 410, 1},  // the back button's corner turns back from page 2
        {50, 360, 1},  {101, 410, 2}, {75, 411, 2},  {49, 380, 2},
        {600, 360, 3}, {650, 410, 3}, {651, 380, 2}, {625, 359, 2},
    };
    for (const auto& c : cases) {
        Json json = Run("key 20\ntap " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n");
        EXPECT_EQ(json["state"]["storyPage"].Int(), c.page) << c.x << "," << c.y;
    }
}

TEST_F(StoryReader, OkAndTheSecondOkKeyLeaveAndTheNextVisitStartsAtPageOne) {
    for (const char* key : {"key 10\n", "key 27\n"}) {
        Json json = Run(std::string("key 20\nkey 20\n") + key);
        EXPECT_EQ(json["handler"].text, "MainMenuHandler") << key;
        EXPECT_EQ(json["state"]["storyPage"].Int(), 1) << key;
    }
    // Back into the reader from the menu, whose bar is still on item 4.
    Json json = Run("key 20\nkey 10\nkey 10\n");
    EXPECT_EQ(json["handler"].text, "StoryHandler");
    EXPECT_EQ(json["state"]["storyPage"].Int(), 1);
}

// The reader as the rules compose it: the story picture, the header and
// page 1 on white in their box, and the two arrow buttons, shown by one full
// refresh after the page's own.
TEST_F(StoryReader, ShowsPictureButtonsAndPageInOneFullRefresh) {
    GreyImage shot = ShotAfter(toStory, "story.png");
    ASSERT_EQ(shot.width, 800);
    // The box is white but for the text; the header starts at column 150.
    EXPECT_EQ(shot.At(60, 40), 255);
    int headerInk = 0, textInk = 0;
    for (int x = 150; x < 650; ++x)
        for (int y = 30; y < 50; ++y) headerInk += shot.At(x, y) < 128;
    for (int x = 50; x < 650; ++x)
        for (int y = 50; y < 355; ++y) textInk += shot.At(x, y) < 128;
    EXPECT_GT(headerInk, 200);
    EXPECT_GT(textInk, 2000);

    ResetTestHost();
    ClearScreen();
    DrawGreyPicture(0, 0, storyPicture);
    FillArea(50, 30, 600, 325, 0xFFFFFF);
    SetFont(OpenFont("LiberationSerif", 14, 0), 0x000000);
    DrawString(150, 30, "вправо/влево - листать, ОК - выход в меню    стр.1 из 21");
    SetFont(OpenFont("LiberationSerif", 20, 0), 0x000000);
    DrawTextRect(50, 50, 600, 305, storyPages[0], AlignLeft);
    DrawArrowButton(50, 360, 50, 50, ArrowLeft, 0x000000);
    DrawArrowButton(600, 360, 50, 50, ArrowRight, 0x000000);
    const std::vector<std::uint8_t> expected = Screen();
    int wrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (shot.At(x, y) != expected[static_cast<size_t>(y) * 800 + x] && ++wrong <= 3)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << shot.At(x, y) << ", not "
                              << static_cast<int>(expected[static_cast<size_t>(y) * 800 + x]);
    EXPECT_EQ(wrong, 0);

    const std::string menu = RefreshesOf("key 18\nkey 18\nkey 18\n");
    const std::string log = RefreshesOf(toStory);
    ASSERT_EQ(log.substr(0, menu.size()), menu);
    EXPECT_EQ(log.substr(menu.size()), "PartialUpdateBW 50 30 600 325\nFullUpdate\nFineUpdate\n");
}

}  // namespace
