// pictures_test.cpp - the picture drawer's placement rules, the decorative
// frame, and the menu pictures made from art/ at build time.
#include "assets/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/platform.h"
#include "support/test_host.h"

namespace {

const int White = 255;

class PicturesTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTestHost(); }
};

// The pixels that are no longer white.
int ChangedPixels() {
    int count = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (ReadPixel(x, y) != White) ++count;
    return count;
}

// A picture of the given size in the stored layout, every byte `fill`.
std::vector<GreyPicture> Picture(int width, int height, GreyPicture fill) {
    std::vector<GreyPicture> picture = {
        static_cast<GreyPicture>(width & 0xFF), static_cast<GreyPicture>(width >> 8),
        static_cast<GreyPicture>(height & 0xFF), static_cast<GreyPicture>(height >> 8)};
    picture.resize(4 + static_cast<size_t>(width) * height / 2, fill);
    return picture;
}

int Word(const GreyPicture* bytes) { return static_cast<short>(bytes[0] | bytes[1] << 8); }

TEST_F(PicturesTest, TwoPixelPictureLandsOneRowBelowItsPosition) {
    const GreyPicture picture[] = {2, 0, 1, 0, 0xF0};
    DrawGreyPicture(10, 20, picture);
    EXPECT_EQ(ReadPixel(10, 21), 0xF0);
    EXPECT_EQ(ReadPixel(11, 21), 0x00);
    EXPECT_EQ(ChangedPixels(), 2);
}

TEST_F(PicturesTest, StoredRowsRunFromTheBottomUpAndNibblesLeftToRight) {
    const GreyPicture picture[] = {2, 0, 3, 0, 0x12, 0x34, 0x56};
    DrawGreyPicture(100, 50, picture);
    EXPECT_EQ(ReadPixel(100, 53), 0x10);  // stored row 0: the bottom row
    EXPECT_EQ(ReadPixel(101, 53), 0x20);
    EXPECT_EQ(ReadPixel(100, 52), 0x30);
    EXPECT_EQ(ReadPixel(101, 52), 0x40);
    EXPECT_EQ(ReadPixel(100, 51), 0x50);  // stored row 2: the top row
    EXPECT_EQ(ReadPixel(101, 51), 0x60);
    EXPECT_EQ(ChangedPixels(), 6);
}

TEST_F(PicturesTest, SizesAreSignedLittleEndianWords) {
    // 258 wide: the high byte of the width counts.
    std::vector<GreyPicture> wide = Picture(258, 1, 0x77);
    DrawGreyPicture(0, 0, wide.data());
    EXPECT_EQ(ReadPixel(257, 1), 0x70);
    EXPECT_EQ(ReadPixel(258, 1), White);
    EXPECT_EQ(ChangedPixels(), 258);
}

TEST_F(PicturesTest, PicturesWithoutPixelsDrawNothing) {
    const GreyPicture cases[][5] = {
        {0, 0, 0, 0, 0x00},        // 0 x 0
        {2, 0, 0, 0, 0x00},        // no rows
        {0, 0, 1, 0, 0x00},        // no columns
        {0xFE, 0xFF, 1, 0, 0x00},  // width -2
        {2, 0, 0xFF, 0xFF, 0x00},  // height -1
        {2, 0, 0x00, 0x80, 0x00},  // height -32768
    };
    for (const auto& picture : cases) DrawGreyPicture(10, 10, picture);
    EXPECT_EQ(ChangedPixels(), 0);
}

TEST_F(PicturesTest, FullScreenPictureLeavesTheTopRowAlone) {
    std::vector<GreyPicture> picture = Picture(ScreenWidth, ScreenHeight, 0x00);
    DrawGreyPicture(0, 0, picture.data());
    for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(ReadPixel(x, 0), White) << "column " << x;
    EXPECT_EQ(ReadPixel(0, 1), 0);
    EXPECT_EQ(ReadPixel(799, 599), 0);
    EXPECT_EQ(ChangedPixels(), ScreenWidth * (ScreenHeight - 1));
}

TEST_F(PicturesTest, PartsOffTheScreenAreDropped) {
    // 4 x 2 at (-2, 598): its rows would fall on 599 and 600, its columns
    // on -2 .. 1.
    std::vector<GreyPicture> picture = Picture(4, 2, 0x88);
    DrawGreyPicture(-2, 598, picture.data());
    EXPECT_EQ(ReadPixel(0, 599), 0x80);
    EXPECT_EQ(ReadPixel(1, 599), 0x80);
    EXPECT_EQ(ChangedPixels(), 2);
}

TEST_F(PicturesTest, EveryPixelLandsWhereItsOwnDrawPixelWouldPutIt) {
    // A picture of distinct bytes drawn at places that cut it at every
    // edge, odd and even columns, compared with its pixels drawn one by one
    // by the rule: stored row r, byte j at (x + 2j, y + height - r) with the
    // high nibble and at (x + 2j + 1, ...) with the low one.
    const int width = 38, height = 23;
    std::vector<GreyPicture> picture = Picture(width, height, 0);
    for (int i = 4; i < static_cast<int>(picture.size()); ++i)
        picture[i] = static_cast<GreyPicture>(i * 37 + 11);
    const int places[][2] = {{0, 0},    {100, 200}, {-1, 50},  {-2, 50},  {-37, 50}, {-38, 50},
                             {-39, 50}, {763, 50},  {762, 50}, {798, 50}, {799, 50}, {800, 50},
                             {50, -23}, {50, -22},  {50, 576}, {50, 599}, {-5, -5},  {790, 590}};
    std::vector<std::uint8_t> expected(ScreenWidth * ScreenHeight);
    for (const auto& place : places) {
        const int x = place[0], y = place[1];
        ResetTestHost();
        for (int r = 0; r < height; ++r)
            for (int j = 0; j < width / 2; ++j) {
                const GreyPicture b = picture[4 + r * (width / 2) + j];
                DrawPixel(x + 2 * j, y + height - r, 0x101010 * (b >> 4));
                DrawPixel(x + 2 * j + 1, y + height - r, 0x101010 * (b & 0x0F));
            }
        for (int row = 0; row < ScreenHeight; ++row)
            for (int column = 0; column < ScreenWidth; ++column)
                expected[row * ScreenWidth + column] = static_cast<std::uint8_t>(ReadPixel(column, row));
        ResetTestHost();
        DrawGreyPicture(x, y, picture.data());
        for (int row = 0; row < ScreenHeight; ++row)
            for (int column = 0; column < ScreenWidth; ++column)
                ASSERT_EQ(ReadPixel(column, row), expected[row * ScreenWidth + column])
                    << "picture at " << x << ", " << y << ": pixel " << column << ", " << row;
    }
}

TEST_F(PicturesTest, FrameStepsFromLightGreyAtTheEdgeToBlackInside) {
    GreyFrame();
    for (int k = 0; k <= 13; ++k) {
        int grey = 16 * (13 - k);
        int right = ScreenWidth - 1 - k, bottom = ScreenHeight - 1 - k;
        const int points[][2] = {{k, k},   {right, k},    {k, bottom}, {right, bottom},
                                 {400, k}, {400, bottom}, {k, 300},    {right, 300}};
        for (const auto& p : points)
            EXPECT_EQ(ReadPixel(p[0], p[1]), grey) << "outline " << k << " at " << p[0] << "," << p[1];
    }
    EXPECT_EQ(ReadPixel(0, 0), 0xD0);
    EXPECT_EQ(ReadPixel(13, 13), 0x00);
    int untouched = 0;
    for (int y = 14; y < ScreenHeight - 14; ++y)
        for (int x = 14; x < ScreenWidth - 14; ++x)
            if (ReadPixel(x, y) == White) ++untouched;
    EXPECT_EQ(untouched, (ScreenWidth - 28) * (ScreenHeight - 28));
    EXPECT_EQ(ChangedPixels(), ScreenWidth * ScreenHeight - untouched);
}

struct ScreenPicture {
    const char* name;
    const GreyPicture* picture;
    size_t bytes;  // the length of the array
    int width, height;
};

const ScreenPicture screenPictures[] = {
    {"menu, upper left", menuPictureLeft, sizeof menuPictureLeft, 400, 300},
    {"menu, upper right", menuPictureRight, sizeof menuPictureRight, 400, 300},
    {"menu, lower", menuPictureLower, sizeof menuPictureLower, 800, 300},
    {"player setup", setupPicture, sizeof setupPicture, 800, 600},
    {"settings", settingsPicture, sizeof settingsPicture, 800, 600},
    {"story", storyPicture, sizeof storyPicture, 800, 600},
    {"shop banner", shopBanner, sizeof shopBanner, 800, 100},
};

TEST(ScreenPicturesTest, EveryPictureHasItsSizeAnEvenWidthAndItsLength) {
    for (const ScreenPicture& screen : screenPictures) {
        SCOPED_TRACE(screen.name);
        EXPECT_EQ(Word(screen.picture), screen.width);
        EXPECT_EQ(Word(screen.picture + 2), screen.height);
        EXPECT_EQ(Word(screen.picture) % 2, 0);
        EXPECT_EQ(screen.bytes, 4 + static_cast<size_t>(screen.width) * screen.height / 2);
    }
}

TEST(ScreenPicturesTest, BackgroundsArePaintedInManyGreys) {
    for (const ScreenPicture& screen : screenPictures) {
        SCOPED_TRACE(screen.name);
        // The pixels are read up to the length the size gives.
        ASSERT_EQ(screen.bytes, 4 + static_cast<size_t>(screen.width) * screen.height / 2);
        std::set<int> greys;
        const GreyPicture* pixels = screen.picture + 4;
        for (int i = 0; i < screen.width * screen.height / 2; ++i) {
            greys.insert(pixels[i] >> 4);
            greys.insert(pixels[i] & 0x0F);
        }
        EXPECT_GE(greys.size(), 12u);
    }
}

// A box of a background where a screen writes black text; the picture is
// drawn with its top left at (0, top).
struct TextBox {
    const char* what;
    const GreyPicture* picture;
    int top;
    int x, y, w, h;
};

const TextBox textBoxes[] = {
    // Main menu: the title and the seven items, over the lower picture.
    {"menu title and items", menuPictureLower, 300, 60, 301, 250, 269},
    // Player setup: the instructions, the rows of up to eight players and
    // the three actions, the slogan, and the warnings of the checks.
    {"setup instructions", setupPicture, 0, 60, 9, 262, 70},
    {"setup rows", setupPicture, 0, 60, 72, 262, 27 * 11},
    {"setup slogan", setupPicture, 0, 352, 102, 433, 120},
    {"setup warnings", setupPicture, 0, 362, 20, 423, 60},
    // Settings: the title, the rows (the first seven blank their own
    // width, the last two are written straight over the picture).
    {"settings title", settingsPicture, 0, 250, 22, 140, 30},
    {"settings rows", settingsPicture, 0, 120, 70, 460, 252},
};

TEST_F(PicturesTest, BackgroundsAreLightWhereTheScreensWrite) {
    for (const TextBox& box : textBoxes) {
        SCOPED_TRACE(box.what);
        ResetTestHost();
        DrawGreyPicture(0, box.top, box.picture);
        int darkest = White;
        for (int y = box.y; y < box.y + box.h; ++y)
            for (int x = box.x; x < box.x + box.w; ++x) darkest = std::min(darkest, ReadPixel(x, y));
        EXPECT_GE(darkest, 0xA0);
    }
}

}  // namespace
