// text_cell_test.cpp - text kept in its cell: the cut at a whole character,
// the placement of a text that fits (where DrawString and DrawTextRect put
// it), the clip of one that does not, and the choice of a smaller size.
#include "draw/text_cell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/platform.h"
#include "support/screen_memory.h"
#include "support/test_host.h"

namespace {

void UseSans(int size, int antialias = 0) { SetFont(OpenFont("LiberationSans", size, antialias), Black); }

// The UTF-8 characters of `text`, one string each.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        size_t end = i + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        characters.push_back(text.substr(i, end - i));
        i = end;
    }
    return characters;
}

class TextCellTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTestHost(); }
};

// For every width from nothing to the whole text, the cut is the longest
// start of whole characters that fits: it fits, and one character more
// would not.
TEST_F(TextCellTest, CutIsTheLongestStartOfWholeCharactersThatFits) {
    const struct {
        const char* text;
        int size;
    } cases[] = {
        {"mmmmmmmm", 24}, {"Супермозг", 24}, {"w_j.,-1", 30}, {"Чел: 100", 16}, {"ab cd", 20},
    };
    for (const auto& c : cases) {
        UseSans(c.size);
        const std::vector<std::string> characters = Characters(c.text);
        const int whole = StringWidth(c.text);
        for (int width = -1; width <= whole + 1; ++width) {
            char out[64];
            const int fitted = CutTextToWidth(c.text, width, out, sizeof out);
            // The cut is the start of the first n characters, for some n.
            std::string start;
            size_t n = 0;
            while (start.size() < std::strlen(out) && n < characters.size()) start += characters[n++];
            ASSERT_EQ(start, out) << c.text << " in " << width << ": not a start of whole characters";
            EXPECT_EQ(fitted, StringWidth(out)) << c.text << " in " << width;
            EXPECT_LE(fitted, std::max(width, 0)) << c.text << " in " << width;
            if (n < characters.size()) {
                EXPECT_GT(StringWidth((start + characters[n]).c_str()), width) << c.text << " in " << width;
            }
        }
    }
}

// The cut never passes the room it is given, still ends on a whole
// character, and takes malformed bytes one by one without reading past
// the text's end.
TEST_F(TextCellTest, CutKeepsToItsRoomAndToMalformedText) {
    UseSans(24);
    const struct {
        const char* text;
        int size;
        const char* expected;
    } cases[] = {
        {"Человек", 4, "Ч"},  // "Че" needs five bytes with the NUL
        {"Человек", 5, "Че"},
        {"mmmm", 1, ""},
        {"\xD0", 8, "\xD0"},              // a lead byte without its second byte
        {"a\x80\x80z", 8, "a\x80\x80z"},  // stray continuation bytes go with the character before
        {"", 8, ""},
    };
    for (const auto& c : cases) {
        char out[16];
        std::memset(out, '#', sizeof out);
        CutTextToWidth(c.text, 1000, out, c.size);
        EXPECT_STREQ(out, c.expected) << c.text << " in " << c.size << " bytes";
        EXPECT_EQ(out[c.size], '#') << "written past the room";
    }
    char out[4] = "xyz";
    EXPECT_EQ(CutTextToWidth(nullptr, 100, out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(CutTextToWidth("m", 100, out, 0), 0);
}

// A text that fits its cell is drawn exactly where DrawString and
// DrawTextRect draw it; one that does not is cut, on one line, and inks
// nothing outside the cell.
TEST_F(TextCellTest, TextInItsCellFitsWhereItStoodAndIsCutOtherwise) {
    const struct {
        const char* text;
        int size;
        Box cell;
        int margin;  // -1: DrawTextInCell, else DrawCentredInCell with this margin
    } cases[] = {
        {"player1", 24, {60, 72, 130, 27}, -1},    {"mmmmmmmm", 24, {60, 72, 130, 27}, -1},
        {"_jjjjjjj", 24, {60, 99, 130, 27}, -1},   {"player1", 24, {696, 0, 104, 28}, 2},
        {"wwwwwwww", 24, {696, 0, 104, 28}, 2},    {"mmmmmmmm", 30, {100, 180, 180, 37}, 4},
        {"Супермозг", 30, {280, 180, 220, 37}, 4}, {"1234567890", 14, {1, 0, 33, 15}, 0},
    };
    for (const auto& c : cases) {
        ResetTestHost();
        FillArea(0, 0, 800, 600, 0x808080);
        UseSans(c.size);
        const Box& b = c.cell;
        const int inner = c.margin < 0 ? b.w : b.w - 2 * c.margin;
        const bool fits = StringWidth(c.text) <= inner;
        // What the platform's own calls draw: the whole text, or the cut one.
        char cut[64];
        CutTextToWidth(c.text, inner, cut, sizeof cut);
        if (c.margin < 0)
            DrawString(b.x, b.y, fits ? c.text : cut);
        else
            DrawTextRect(b.x, b.y, b.w, b.h, fits ? c.text : cut, AlignCentre);
        const std::vector<std::uint8_t> free = Screen();

        ResetTestHost();
        FillArea(0, 0, 800, 600, 0x808080);
        UseSans(c.size);
        if (c.margin < 0)
            DrawTextInCell(b.x, b.y, b.w, b.h, c.text);
        else
            DrawCentredInCell(b.x, b.y, b.w, b.h, c.margin, c.text);
        const int left = b.x + std::max(c.margin, 0), right = b.x + b.w - std::max(c.margin, 0);
        int inked = 0;
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x) {
                const int pixel = ReadPixel(x, y);
                const bool inCell = x >= left && x < right && y >= b.y && y < b.y + b.h;
                if (!inCell) {
                    ASSERT_EQ(pixel, 0x80) << c.text << ": ink outside the cell at " << x << ", " << y;
                    continue;
                }
                inked += pixel != 0x80;
                // Inside the cell the text is what the platform draws.
                if (fits || c.margin < 0) {
                    ASSERT_EQ(pixel, free[y * ScreenWidth + x]) << c.text << " at " << x << ", " << y;
                }
            }
        EXPECT_GT(inked, 0) << c.text;
        EXPECT_EQ(fits, std::strcmp(cut, c.text) == 0) << c.text;
    }
}

// A cell without room draws nothing.
TEST_F(TextCellTest, NoRoomDrawsNothing) {
    UseSans(24);
    DrawCentredInCell(100, 100, 8, 30, 4, "m");
    DrawCentredInCell(100, 100, 8, 30, 5, "m");
    DrawTextInCell(100, 100, 0, 30, "m");
    DrawTextInCell(100, 100, 10, 0, "m");
    EXPECT_EQ(CountBlack({0, 0, 800, 600}), 0);
}

// The fitting size: the given one when the text fits, else the largest in
// which it does, else the smallest; and that size is the current font.
TEST_F(TextCellTest, FittingFontIsTheLargestSizeThatFits) {
    const struct {
        const char* text;
        int size, antialias, width;
    } cases[] = {
        {"player1", 42, 0, 261},  {"mmmmmmmmm", 42, 0, 261}, {"mmmmmmmmm", 60, 1, 400},
        {"mmmmmmmm", 46, 0, 250}, {"mmmmmmmmm", 24, 0, 20},  {"Побед - 2147483647", 42, 0, 261},
    };
    for (const auto& c : cases) {
        const int chosen = UseFittingFont("LiberationSans", c.size, c.antialias, Black, c.text, c.width);
        const int width = StringWidth(c.text);
        ASSERT_GE(chosen, SmallestTextSize) << c.text;
        ASSERT_LE(chosen, c.size) << c.text;
        SetFont(OpenFont("LiberationSans", chosen, c.antialias), Black);
        EXPECT_EQ(StringWidth(c.text), width) << c.text << ": the chosen size is the current font";
        if (chosen > SmallestTextSize) {
            EXPECT_LE(width, c.width) << c.text;
        }
        if (chosen < c.size) {
            SetFont(OpenFont("LiberationSans", chosen + 1, c.antialias), Black);
            EXPECT_GT(StringWidth(c.text), c.width) << c.text << ": a size larger would fit too";
        }
    }
    // Known answers: a name that fits keeps its size; nine of the widest
    // letters in the banner's box take a smaller one.
    EXPECT_EQ(UseFittingFont("LiberationSans", 42, 0, Black, "player1", 261), 42);
    EXPECT_LT(UseFittingFont("LiberationSans", 60, 1, Black, "mmmmmmmmm", 400), 60);
    EXPECT_EQ(UseFittingFont("LiberationSans", 24, 0, Black, "mmmmmmmmm", 20), SmallestTextSize);
}

}  // namespace
