// The text renderer: where text lands, how boxes wrap, centre and clip it,
// the two rendering modes, the font cache and the missing-font path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/screen_memory.h"
#include "support/test_host.h"

namespace {

// The bounding box of the non-white pixels in [x0, x1) x [y0, y1).
struct Ink {
    int left = ScreenWidth, top = ScreenHeight, right = -1, bottom = -1;  // right, bottom inclusive
    int count = 0;
    bool Empty() const { return count == 0; }
};

Ink InkIn(int x0, int y0, int x1, int y1, int background = 255) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (screenMemory[y][x] != background) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
    return ink;
}

Ink InkOnScreen() { return InkIn(0, 0, ScreenWidth, ScreenHeight); }

Font* UseFont(const char* name, int size, int antialias, int colour = 0x000000) {
    Font* font = OpenFont(name, size, antialias);
    SetFont(font, colour);
    return font;
}

// The distance between two lines of a box, read off the screen: how far
// a letter moves down when two line breaks come before it.
int MeasuredLineHeight() {
    ClearToWhite();
    DrawTextRect(100, 100, 300, 400, "H", AlignLeft);
    int first = InkOnScreen().top;
    ClearToWhite();
    DrawTextRect(100, 100, 300, 400, "\n\nH", AlignLeft);
    int third = InkOnScreen().top;
    ClearToWhite();
    return (third - first) / 2;
}

// How many pixels two screen snapshots differ in.
int Differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
    return count;
}

class TextTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTestHost(); }
};

struct PlacementCase {
    const char* font;
    int size;
};

// DrawString puts the top of the line on row y: accented capitals reach
// close to it and nothing goes above it; the baseline lies at the
// ascender, about nine tenths of the size below y.
TEST_F(TextTest, StringTopIsTheLineTopAndBaselineTheAscender) {
    const PlacementCase cases[] = {
        {"LiberationSans", 14},  {"LiberationSans", 24}, {"LiberationSans-Bold", 30},
        {"LiberationSerif", 20}, {"LiberationSans", 60},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " " + std::to_string(c.size));
        ResetTestHost();
        UseFont(c.font, c.size, 0);
        const int x = 200, y = 150;
        DrawString(x, y, "ЁЙ");
        Ink accented = InkOnScreen();
        ASSERT_FALSE(accented.Empty());
        EXPECT_GE(accented.top, y);
        EXPECT_LE(accented.top, y + c.size / 6 + 1);
        EXPECT_GE(accented.left, x);
        EXPECT_LE(accented.left, x + c.size / 6 + 1);

        ResetTestHost();
        DrawString(x, y, "T");
        Ink tee = InkOnScreen();
        ASSERT_FALSE(tee.Empty());
        EXPECT_GT(tee.top, y);  // capitals without accents stay below the line top
        int baseline = tee.bottom + 1;
        EXPECT_GE(baseline, y + c.size * 85 / 100);
        EXPECT_LE(baseline, y + c.size * 95 / 100 + 1);
    }
}

TEST_F(TextTest, CyrillicIsRenderedAndWidthsAddUp) {
    UseFont("LiberationSans", 24, 0);
    int width = StringWidth("Старт");
    EXPECT_GT(width, 0);
    EXPECT_NE(width, StringWidth("?????"));
    EXPECT_EQ(StringWidth(""), 0);
    EXPECT_EQ(StringWidth("Старт"), StringWidth("Ст") + StringWidth("арт"));

    // "Ж" has its own shape, not the box of a missing glyph.
    DrawString(100, 100, "Ж");
    std::vector<std::uint8_t> zhe = Screen();
    ClearToWhite();
    DrawString(100, 100, "\u4E00");  // not in the Liberation fonts
    EXPECT_GT(Differences(Screen(), zhe), 10);

    // A string drawn in two pieces, the second at the first one's width,
    // gives the same pixels: drawing advances exactly by StringWidth.
    ClearToWhite();
    DrawString(100, 200, "Старт");
    Ink whole = InkOnScreen();
    std::vector<std::uint8_t> once = Screen();
    ClearToWhite();
    DrawString(100, 200, "Ст");
    DrawString(100 + StringWidth("Ст"), 200, "арт");
    EXPECT_EQ(Differences(Screen(), once), 0);
    EXPECT_NEAR(whole.right + 1 - 100, width, 3);
}

TEST_F(TextTest, FontsAreCachedAndSizesClamped) {
    Font* sans = OpenFont("LiberationSans", 20, 0);
    EXPECT_EQ(OpenFont("LiberationSans", 20, 0), sans);
    EXPECT_NE(OpenFont("LiberationSans", 20, 1), sans);
    EXPECT_NE(OpenFont("LiberationSans", 21, 0), sans);
    EXPECT_NE(OpenFont("LiberationSans-Bold", 20, 0), sans);
    EXPECT_NE(OpenFont("LiberationSerif", 20, 0), sans);
    EXPECT_EQ(OpenFont("LiberationSans", 3, 0), OpenFont("LiberationSans", 14, 0));
    EXPECT_EQ(OpenFont("LiberationSans", 500, 0), OpenFont("LiberationSans", 60, 0));

    // Closing leaves the shared font usable.
    CloseFont(sans);
    EXPECT_EQ(OpenFont("LiberationSans", 20, 0), sans);
    SetFont(sans, 0);
    DrawString(10, 10, "ok");
    EXPECT_FALSE(InkOnScreen().Empty());
    EXPECT_TRUE(CheckFonts());
}

TEST_F(TextTest, NoCurrentFontDrawsNothing) {
    SetFont(nullptr, 0);
    DrawString(10, 10, "текст");
    DrawTextRect(10, 50, 200, 100, "текст", AlignCentre);
    EXPECT_EQ(StringWidth("текст"), 0);
    EXPECT_TRUE(InkOnScreen().Empty());
}

TEST_F(TextTest, AntialiasZeroIsPureBlackAndWhiteOneHasGreyEdges) {
    for (int antialias : {0, 1}) {
        SCOPED_TRACE(antialias);
        ResetTestHost();
        UseFont("LiberationSerif", 30, antialias);
        DrawString(50, 50, "Вариант sample");
        int greys = 0, blacks = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 500; ++x) {
                int g = screenMemory[y][x];
                if (g == 0) ++blacks;
                if (g != 0 && g != 255) ++greys;
            }
        EXPECT_GT(blacks, 50);
        if (antialias)
            EXPECT_GT(greys, 50);
        else
            EXPECT_EQ(greys, 0);
    }
}

TEST_F(TextTest, GreyEdgesBlendWithTheBackground) {
    FillArea(0, 0, 400, 100, 0x808080);
    UseFont("LiberationSans", 30, 1);
    DrawString(20, 20, "Блик");
    int between = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x) {
            EXPECT_LE(screenMemory[y][x], 0x80) << x << "," << y;
            if (screenMemory[y][x] > 0 && screenMemory[y][x] < 0x80) ++between;
        }
    EXPECT_GT(between, 20);
}

TEST_F(TextTest, WhiteTextOnBlack) {
    for (int antialias : {0, 1}) {
        SCOPED_TRACE(antialias);
        ResetTestHost();
        FillArea(0, 0, 300, 100, 0x000000);
        UseFont("LiberationSans", 24, antialias, 0xFFFFFF);
        DrawString(20, 20, "Белый");
        Ink ink = InkIn(0, 0, 300, 100, 0);
        EXPECT_GE(ink.top, 20);
        int white = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 300; ++x) white += screenMemory[y][x] == 255;
        EXPECT_GT(white, 40);
    }
}

TEST_F(TextTest, BoxCentresWithFlagsTwoAndAlignsLeftWithFlagsOne) {
    UseFont("LiberationSans", 24, 0);
    const int x = 100, y = 100, w = 300, h = 60;
    for (int flags : {int(AlignCentre), 0, 7}) {  // anything but AlignLeft centres
        SCOPED_TRACE(flags);
        ClearToWhite();
        DrawTextRect(x, y, w, h, "Сила", flags);
        Ink ink = InkOnScreen();
        ASSERT_FALSE(ink.Empty());
        EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, x + w / 2.0, 2.0);
        EXPECT_GE(ink.top, y);
    }
    ClearToWhite();
    DrawTextRect(x, y, w, h, "Сила", AlignLeft);
    Ink left = InkOnScreen();
    EXPECT_GE(left.left, x);
    EXPECT_LE(left.left, x + 3);
    // The line top of a box is its top row, as with DrawString.
    std::vector<std::uint8_t> boxed = Screen();
    ClearToWhite();
    DrawString(x, y, "Сила");
    EXPECT_EQ(Differences(Screen(), boxed), 0);
}

TEST_F(TextTest, LineHeightIsTheFontsLineSpacing) {
    const PlacementCase cases[] = {{"LiberationSans", 20}, {"LiberationSerif", 40}, {"LiberationSans", 60}};
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.size);
        UseFont(c.font, c.size, 0);
        // Liberation's line spacing is 1.15 of the size.
        EXPECT_NEAR(MeasuredLineHeight(), c.size * 1.15, 1.5);
    }
}

struct LayoutCase {
    const char* text;
    const char* fitting;  // the box is just wide enough for this text
    std::vector<const char*> lines;
};

// A left-aligned box draws exactly the lines given, one line height apart.
TEST_F(TextTest, BoxWrapsAtSpacesBreaksLongWordsAndKeepsLineBreaks) {
    const LayoutCase cases[] = {
        {"один два три", "один два", {"один два", "три"}},
        {"один два три четыре пять", "четыре", {"один", "два", "три", "четыре", "пять"}},
        {"абвгдеёж", "абв", {"абв", "где", "ёж"}},
        {"ab    cd", "ab  ", {"ab", "cd"}},
        {"  ab\n\ncd", "  ab cd ef", {"  ab", "", "cd"}},
        {"x\n  y z", "  y z", {"x", "  y z"}},
        {"  отступ\nдальше", "отступ дальше", {"  отступ", "дальше"}},
    };
    UseFont("LiberationSans", 20, 0);
    int lineHeight = MeasuredLineHeight();
    const int x = 40, y = 30;
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.text);
        int w = StringWidth(c.fitting) + 1;
        ClearToWhite();
        DrawTextRect(x, y, w, 500, c.text, AlignLeft);
        std::vector<std::uint8_t> boxed = Screen();
        ClearToWhite();
        for (size_t i = 0; i < c.lines.size(); ++i)
            DrawString(x, y + static_cast<int>(i) * lineHeight, c.lines[i]);
        EXPECT_EQ(Differences(Screen(), boxed), 0);
    }
}

TEST_F(TextTest, CentredWrappedLinesAreEachCentred) {
    UseFont("LiberationSans", 20, 0);
    int lineHeight = MeasuredLineHeight();
    const int x = 100, y = 100, w = StringWidth("длинное слово") + 5;
    DrawTextRect(x, y, w, 200, "длинное слово и", AlignCentre);
    std::vector<std::uint8_t> boxed = Screen();
    ClearToWhite();
    DrawString(x + (w - StringWidth("длинное слово")) / 2, y, "длинное слово");
    DrawString(x + (w - StringWidth("и")) / 2, y + lineHeight, "и");
    EXPECT_EQ(Differences(Screen(), boxed), 0);
}

struct ClipCase {
    int x, y, w, h;
    int flags;
};

// Nothing lands outside the box, and what lands inside is the unclipped
// text, unmoved.
TEST_F(TextTest, BoxClipsEveryPixel) {
    const char* text = "Профессор смотрит за тобой! Длинный текст в маленькой коробке";
    const ClipCase cases[] = {
        {200, 100, 90, 50, AlignLeft}, {200, 100, 90, 50, AlignCentre}, {647, -1, 47, 24, AlignCentre},
        {-20, 300, 80, 40, AlignLeft}, {760, 580, 100, 100, AlignLeft}, {300, 200, 10, 12, AlignLeft},
    };
    UseFont("LiberationSans", 24, 1);
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        ClearToWhite();
        DrawTextRect(c.x, c.y, c.w, c.h, text, c.flags);
        Ink ink = InkOnScreen();
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.left, c.x);
        EXPECT_GE(ink.top, c.y);
        EXPECT_LT(ink.right, c.x + c.w);
        EXPECT_LT(ink.bottom, c.y + c.h);
    }

    // A box one and a half lines high shows the first line whole and the
    // top of the second, exactly as an unclipped box would.
    int h = MeasuredLineHeight() * 3 / 2;
    const char* lines = "Первая\nВторая\nТретья";
    DrawTextRect(100, 100, 200, 600, lines, AlignLeft);
    std::vector<std::uint8_t> tall = Screen();
    ClearToWhite();
    DrawTextRect(100, 100, 200, h, lines, AlignLeft);
    for (int row = 0; row < ScreenHeight; ++row)
        for (int col = 0; col < ScreenWidth; ++col) {
            bool inside = col >= 100 && col < 300 && row >= 100 && row < 100 + h;
            int expected = inside ? tall[static_cast<size_t>(row) * ScreenWidth + col] : 255;
            ASSERT_EQ(screenMemory[row][col], expected) << col << "," << row;
        }
}

TEST_F(TextTest, OffScreenTextIsClippedSafely) {
    UseFont("LiberationSans", 60, 1);
    DrawString(-30, -30, "ЖЖЖ");
    DrawString(770, 570, "ЖЖЖ");
    DrawString(-2000000000, 100, "ЖЖЖ");
    DrawString(2000000000, 100, "ЖЖЖ");
    DrawString(100, 2000000000, "ЖЖЖ");
    DrawTextRect(2000000000, 2000000000, 2000000000, 2000000000, "a b c", AlignCentre);
    DrawTextRect(10, 10, 0, 50, "a b c", AlignCentre);
    DrawString(100, 300, "\xFF\xC3 bad \xE2\x82");  // malformed UTF-8 draws without harm
    Ink ink = InkOnScreen();
    EXPECT_FALSE(ink.Empty());
}

// Fontconfig quietly hands back another family when Liberation is missing;
// the renderer must see through that, name the package and fail.
TEST(TextMissingFont, ReportsThePackageAndFails) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string folder = ::testing::TempDir() + "vorlix_nofonts";
    std::string conf = folder + ".conf";
    {
        std::ofstream out(conf);
        out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
               "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>"
            << folder << "</cachedir></fontconfig>\n";
    }
    const char* old = std::getenv("FONTCONFIG_FILE");
    std::string saved = old ? old : "";
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    EXPECT_EXIT(std::exit(CheckFonts() ? 0 : 1), ::testing::ExitedWithCode(1),
                "vorlix: font \"Liberation Sans\" not found; install the Debian package fonts-liberation2");
    EXPECT_EXIT(OpenFont("LiberationSerif", 20, 0), ::testing::ExitedWithCode(1),
                "font \"Liberation Serif\" not found");
    if (old)
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    std::filesystem::remove_all(folder);
    std::filesystem::remove(conf);
}

}  // namespace
