// Pixel rules of the drawing primitives and of the panel refresh.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "support/test_host.h"

namespace {

using Points = std::set<std::pair<int, int>>;

// Every pixel of screen memory that is not white.
Points InkedPixels() {
    // Screen memory is indexed row first, while points are stored as x, y. A set makes comparisons
    // independent of drawing order, but a pixel drawn in pure white cannot be told from one never
    // drawn.
    Points inked;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (screenMemory[y][x] != 255) inked.insert({x, y});
    return inked;
}

class ScreenTest : public ::testing::Test {
  protected:
    // Each test starts from a fresh host. The tests count on white screen memory, a white panel
    // and an empty refresh log at this point.
    void SetUp() override { ResetTestHost(); }
};

struct LineCase {
    int x1, y1, x2, y2;
    Points expected;
};

TEST_F(ScreenTest, LinesDrawBothEndPointsInEveryDirection) {
    const LineCase cases[] = {
        {5, 5, 5, 5, {{5, 5}}},
        {3, 7, 6, 7, {{3, 7}, {4, 7}, {5, 7}, {6, 7}}},
        {6, 7, 3, 7, {{3, 7}, {4, 7}, {5, 7}, {6, 7}}},
        {2, 9, 2, 6, {{2, 6}, {2, 7}, {2, 8}, {2, 9}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
    };
    for (const LineCase& c : cases) {
        // Ink adds up in screen memory, so without a reset each case would also see the lines of
        // the cases before it.
        ResetTestHost();
        DrawLine(c.x1, c.y1, c.x2, c.y2, 0);
        // Comparing whole sets catches stray pixels as well as missing ones.
        EXPECT_EQ(InkedPixels(), c.expected) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

TEST_F(ScreenTest, VerticalLinesCoverEveryRowBetweenTheirEnds) {
    // Lengths around the rows a round of the run, whole and clipped.
    struct VerticalCase {
        // top and bottom are the inclusive rows expected on the screen, or -1, -1 when the line
        // misses it altogether.
        int y1, y2, top, bottom;
    };
    const VerticalCase cases[] = {
        {10, 10, 10, 10},     {10, 11, 10, 11},   {10, 12, 10, 12},   {10, 13, 10, 13},   {10, 14, 10, 14},
        {10, 17, 10, 17},     {10, 18, 10, 18},   {18, 10, 10, 18},   {55, 599, 55, 599}, {-3, 2, 0, 2},
        {596, 604, 596, 599}, {-50, 700, 0, 599}, {600, 610, -1, -1}, {-9, -1, -1, -1},
    };
    // The first and last columns of the screen, and one in between.
    for (const VerticalCase& c : cases)
        for (int x : {0, 7, 799}) {
            ResetTestHost();
            DrawLine(x, c.y1, x, c.y2, 0x404040);
            Points expected;
            // The test on c.top keeps the set empty for the -1 cases. For rows -3 to 2 the table
            // gives 0 to 2, so three points are expected.
            for (int y = c.top; c.top >= 0 && y <= c.bottom; ++y) expected.insert({x, y});
            EXPECT_EQ(InkedPixels(), expected) << "column " << x << ", rows " << c.y1 << " to " << c.y2;
        }
}

TEST_F(ScreenTest, SteepLineHasOnePixelPerRowAndIsTheSameBothWays) {
    DrawLine(10, 10, 14, 30, 0);
    Points forward = InkedPixels();
    ResetTestHost();
    DrawLine(14, 30, 10, 10, 0);
    Points backward = InkedPixels();
    // Rows 10 to 30 inclusive make 21, so at one pixel per row the set holds 21 points.
    EXPECT_EQ(forward.size(), 21u);
    EXPECT_TRUE(forward.count({10, 10}) && forward.count({14, 30}));
    EXPECT_EQ(backward.size(), 21u);
    EXPECT_TRUE(backward.count({10, 10}) && backward.count({14, 30}));
}

TEST_F(ScreenTest, LinesAreClippedToTheScreen) {
    DrawLine(-5, 300, 805, 300, 0);  // horizontal across the whole screen
    DrawLine(400, -10, 400, 610, 0);
    DrawLine(-100, -100, 2, 2, 0);  // diagonal entering at the corner
    Points inked = InkedPixels();
    // A set's count is 0 or 1, so a sum of 4 means that both ends of the horizontal and of the
    // vertical line were drawn.
    EXPECT_EQ(
        inked.count({0, 300}) + inked.count({799, 300}) + inked.count({400, 0}) + inked.count({400, 599}),
        4u);
    EXPECT_TRUE(inked.count({0, 0}) && inked.count({2, 2}));
    // The horizontal line gives 800 pixels. The vertical one adds 599 of its 600, as (400, 300) is
    // shared, and the diagonal adds (0, 0), (1, 1) and (2, 2).
    EXPECT_EQ(inked.size(), 800u + 599u + 3u);
}

TEST_F(ScreenTest, PixelsOffTheScreenAreIgnored) {
    // One step past each of the four edges, then a point far off in both directions.
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {800, 0}, {0, 600}, {100000, -100000}};
    for (auto [x, y] : outside) DrawPixel(x, y, 0);
    EXPECT_TRUE(InkedPixels().empty());
    DrawPixel(799, 599, 0x808080);
    EXPECT_EQ(ReadPixel(799, 599), 0x80);
    // Reading off the screen yields white instead of touching memory past the row.
    EXPECT_EQ(ReadPixel(800, 599), 255);
}

TEST_F(ScreenTest, GreyRowDrawsItsPixelsOnTheScreenAndDropsTheRest) {
    // The greys 1, 2, 3, ... along the row; a pixel's grey tells which of
    // them landed where.
    std::vector<unsigned char> greys(2000);
    // The values run from 1 to 250 and repeat, so none is 255 and every pixel drawn counts as ink.
    // The buffer of 2000 is longer than any count in the table.
    for (size_t i = 0; i < greys.size(); ++i) greys[i] = static_cast<unsigned char>(1 + i % 250);
    struct RowCase {
        int x, y, count;
        int firstColumn, lastColumn;  // on the screen, or -1, -1 for none
    };
    const RowCase cases[] = {
        {10, 20, 3, 10, 12},
        {0, 0, 800, 0, 799},
        {-5, 599, 8, 0, 2},        // starts off the left edge
        {795, 300, 10, 795, 799},  // runs past the right edge
        {-100, 5, 1000, 0, 799},   // past both edges
        {-10, 5, 10, -1, -1},      // ends just before column 0
        {800, 5, 10, -1, -1},
        {10, -1, 5, -1, -1},  // rows off the screen
        {10, 600, 5, -1, -1},
        {10, 5, 0, -1, -1},  // no pixels
        {10, 5, -4, -1, -1},
        {INT_MAX - 1, 5, 1000, -1, -1},  // no sum of start and length overflows
        {INT_MIN + 1, 5, 1000, -1, -1},
    };
    for (const RowCase& c : cases) {
        ResetTestHost();
        DrawGreyRow(c.x, c.y, greys.data(), c.count);
        Points expected;
        // Columns are inclusive, and a first column of -1 leaves the set empty.
        for (int x = c.firstColumn; c.firstColumn >= 0 && x <= c.lastColumn; ++x) expected.insert({x, c.y});
        ASSERT_EQ(InkedPixels(), expected) << "row at " << c.x << ", " << c.y << ", " << c.count << " pixels";
        // Clipping on the left must skip greys, not shift them: for the row at -5, column 0 has to
        // show greys[5], which is 6.
        for (int x = c.firstColumn; c.firstColumn >= 0 && x <= c.lastColumn; ++x)
            ASSERT_EQ(ReadPixel(x, c.y), greys[x - c.x]) << "column " << x << " of the row at " << c.x;
    }
    // No greys at all draws nothing either.
    ResetTestHost();
    DrawGreyRow(0, 0, nullptr, 10);
    EXPECT_TRUE(InkedPixels().empty());
}

TEST_F(ScreenTest, FillAreaAndDrawRectCoverExactlyTheirBoxes) {
    FillArea(10, 20, 3, 2, 0x404040);
    Points filled = InkedPixels();
    // The box is given as corner, width and height: 3 wide and 2 high from (10, 20) covers columns
    // 10 to 12 and rows 20 to 21.
    EXPECT_EQ(filled, (Points{{10, 20}, {11, 20}, {12, 20}, {10, 21}, {11, 21}, {12, 21}}));
    EXPECT_EQ(ReadPixel(11, 21), 0x40);

    ResetTestHost();
    DrawRect(10, 20, 4, 3, 0);
    // A 4 by 3 outline is ten pixels; the two inner ones, (11, 21) and (12, 21), must stay white.
    EXPECT_EQ(InkedPixels(), (Points{{10, 20},
                                     {11, 20},
                                     {12, 20},
                                     {13, 20},
                                     {10, 21},
                                     {13, 21},
                                     {10, 22},
                                     {11, 22},
                                     {12, 22},
                                     {13, 22}}));

    ResetTestHost();
    FillArea(790, 590, 50, 50, 0);  // clipped at the corner
    FillArea(10, 10, 0, 5, 0);      // empty
    FillArea(10, 10, -3, 5, 0);     // negative
    // Only columns 790 to 799 and rows 590 to 599 of the first box are on the screen, 10 x 10
    // pixels. The empty and negative boxes lie elsewhere, so anything they drew would raise the
    // count.
    EXPECT_EQ(InkedPixels().size(), 100u);
}

TEST_F(ScreenTest, InvertingTwiceRestoresGreys) {
    // Multiplying by 0x010101 repeats the value in all three colour bytes, which gives a neutral
    // grey of that level.
    for (int x = 0; x < 256; ++x) DrawPixel(x, 5, x * 0x010101);
    std::vector<int> before;
    for (int x = 0; x < 256; ++x) before.push_back(ReadPixel(x, 5));
    InvertAreaBW(0, 0, 300, 10);
    EXPECT_EQ(ReadPixel(0, 5), 255);
    EXPECT_EQ(ReadPixel(255, 5), 0);
    // The box spans columns 0 to 299 and rows 0 to 9. Its last corner turns from white to black,
    // while column 300 just beside it stays white.
    EXPECT_EQ(ReadPixel(299, 9), 0);
    EXPECT_EQ(ReadPixel(300, 9), 255);
    InvertAreaBW(0, 0, 300, 10);
    for (int x = 0; x < 256; ++x) EXPECT_EQ(ReadPixel(x, 5), before[x]);
}

// A bitmap in the platform layout, built from rows of digits 0..3, with an
// optional mask of rows of '#' (draw) and '.' (keep).
std::vector<unsigned char> MakeBitmap(const std::vector<const char*>& rows,
                                      const std::vector<const char*>& mask) {
    // The width comes from the first row alone, so there must be at least one row, and all rows,
    // mask included, need that same length.
    int width = static_cast<int>(std::strlen(rows[0])), height = static_cast<int>(rows.size());
    // Rows are padded to whole bytes, with four pixels or eight mask bits to a byte. A width of 9
    // takes 3 pixel bytes and 2 mask bytes.
    int scanline = (width + 3) / 4, maskLine = (width + 7) / 8;
    // Two bits per pixel; the top bit of the field tells that a mask follows the pixels.
    int depth = 2 | (mask.empty() ? 0 : 0x8000);
    // The header is four 16-bit fields, low byte first: width, height, depth and bytes per pixel
    // row. The high bytes of the sizes are fixed at 0, so this helper can build bitmaps of at most
    // 255 by 255.
    std::vector<unsigned char> bitmap = {
        static_cast<unsigned char>(width),        0,
        static_cast<unsigned char>(height),       0,
        static_cast<unsigned char>(depth & 0xFF), static_cast<unsigned char>(depth >> 8),
        static_cast<unsigned char>(scanline),     0};
    for (const char* row : rows) {
        std::vector<unsigned char> line(scanline);
        // The leftmost pixel sits in the top two bits of its byte, so "0123" packs to 0x1B.
        for (int x = 0; x < width; ++x) line[x / 4] |= (row[x] - '0') << (6 - 2 * (x % 4));
        bitmap.insert(bitmap.end(), line.begin(), line.end());
    }
    // The mask rows come after all the pixel rows, leftmost column in the top bit: "#.#.#.#.#"
    // becomes 0xAA, 0x80.
    for (const char* row : mask) {
        std::vector<unsigned char> line(maskLine);
        for (int x = 0; x < width; ++x)
            if (row[x] == '#') line[x / 8] |= 0x80 >> (x % 8);
        bitmap.insert(bitmap.end(), line.begin(), line.end());
    }
    return bitmap;
}

TEST_F(ScreenTest, BitmapTwoBitPixelsMapToFourGreys) {
    std::vector<unsigned char> bitmap = MakeBitmap({"01230", "32103"}, {});
    // 0x77 is none of the four bitmap greys, so a pixel the bitmap left alone can be recognised.
    FillArea(0, 0, 20, 20, 0x777777);
    DrawBitmap(4, 6, bitmap.data());
    const int level[4] = {0x00, 0x55, 0xAA, 0xFF};
    const char* rows[2] = {"01230", "32103"};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(ReadPixel(4 + x, 6 + y), level[rows[y][x] - '0']) << x << "," << y;
    EXPECT_EQ(ReadPixel(3, 6), 0x77);
    // Column 9 matches the zero padding in the second byte of the row; drawing by whole bytes
    // would turn it black.
    EXPECT_EQ(ReadPixel(9, 6), 0x77);
    EXPECT_EQ(ReadPixel(4, 8), 0x77);
}

TEST_F(ScreenTest, BitmapMaskLeavesScreenPixelsUntouched) {
    // Nine columns: the mask spans two bytes a row.
    std::vector<unsigned char> bitmap = MakeBitmap({"000000000", "000000000"}, {"#.#.#.#.#", ".#######."});
    FillArea(0, 0, 20, 20, 0x777777);
    DrawBitmap(0, 0, bitmap.data());
    const char* mask[2] = {"#.#.#.#.#", ".#######."};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(ReadPixel(x, y), mask[y][x] == '#' ? 0 : 0x77) << x << "," << y;
}

TEST_F(ScreenTest, BitmapIsClippedAtTheScreenEdge) {
    std::vector<unsigned char> bitmap = MakeBitmap({"0000", "0000"}, {});
    DrawBitmap(798, 599, bitmap.data());
    DrawBitmap(-2, -1, bitmap.data());
    // Of each bitmap only two pixels of one row remain: the top left part at the far corner, the
    // bottom right part at the origin.
    EXPECT_EQ(InkedPixels(), (Points{{798, 599}, {799, 599}, {0, 0}, {1, 0}}));
}

TEST_F(ScreenTest, PanelChangesOnlyOnUpdates) {
    FillArea(0, 0, 800, 600, 0x303030);
    EXPECT_EQ(panelImage[10][10], 255);
    PartialUpdate(5, 5, 10, 10);
    EXPECT_EQ(panelImage[10][10], 0x30);
    // The panel is indexed row first too. The box covers rows and columns 5 to 14, so row 4 and
    // column 15 lie just outside it.
    EXPECT_EQ(panelImage[4][10], 255);
    EXPECT_EQ(panelImage[10][15], 255);
}

TEST_F(ScreenTest, PartialUpdateBWShowsEachGreyAsTheNearerOfBlackAndWhite) {
    for (int x = 0; x < 256; ++x) DrawPixel(x, 0, x * 0x010101);
    PartialUpdateBW(0, 0, 256, 1);
    for (int x = 0; x < 256; ++x) EXPECT_EQ(panelImage[0][x], x < 128 ? 0 : 255) << x;
    // A full update brings the true greys to the panel, which shows that the black-and-white one
    // left screen memory unchanged.
    FullUpdate();
    for (int x = 0; x < 256; ++x) EXPECT_EQ(panelImage[0][x], x) << x;
}

// Every start and width of a black-and-white refresh turns exactly the
// pixels of its box, each by its own grey, and leaves the panel beside it
// as it was.
TEST_F(ScreenTest, PartialUpdateBWTurnsExactlyItsBox) {
    for (int start = 0; start <= 9; ++start)
        for (int width = 1; width <= 27; ++width) {
            FillArea(0, 0, 800, 600, 0x777777);
            // Gives the panel an even 0x77, a value the black-and-white update never produces, so
            // any column it touched shows. The fill before it also wipes the last round's pattern.
            FullUpdate();
            // 37 is odd, so the 64 columns get 64 different greys on both sides of 128. With width
            // 1, column 3 has 112 and turns black inside a box, column 4 has 149 and turns white.
            for (int x = 0; x < 64; ++x) DrawPixel(x, 3, (x * 37 + width) % 256 * 0x010101);
            PartialUpdateBW(start, 3, width, 1);
            for (int x = 0; x < 64; ++x) {
                const int grey = (x * 37 + width) % 256;
                const bool inBox = x >= start && x < start + width;
                ASSERT_EQ(panelImage[3][x], inBox ? (grey < 128 ? 0 : 255) : 0x77)
                    << "box from " << start << ", " << width << " wide: column " << x;
            }
            ASSERT_EQ(panelImage[2][start], 0x77);
            ASSERT_EQ(panelImage[4][start], 0x77);
        }
}

TEST_F(ScreenTest, UpdatesAreClippedAndEmptyOnesCopyNothing) {
    FillArea(0, 0, 800, 600, 0);
    PartialUpdateBW(790, 590, 100, 100);
    PartialUpdateBW(-50, -50, 10, 10);
    PartialUpdate(100, 100, 0, 10);
    EXPECT_EQ(panelImage[599][799], 0);
    EXPECT_EQ(panelImage[589][799], 255);
    EXPECT_EQ(panelImage[0][0], 255);
    EXPECT_EQ(panelImage[100][100], 255);
    // Updates are logged with the box as it was asked for, even when nothing of it reaches the
    // panel.
    EXPECT_EQ(RefreshLogText(),
              "PartialUpdateBW 790 590 100 100\nPartialUpdateBW -50 -50 10 10\nPartialUpdate 100 100 0 10\n");
}

// Any orientation value, odd ones from a hand-edited settings file
// included, leaves the landscape screen as it is.
TEST_F(ScreenTest, EveryOrientationKeepsTheLandscapeScreen) {
    FillArea(100, 100, 50, 50, 0x404040);
    FullUpdate();
    // The full update above was logged; clearing the log lets the last check prove that changing
    // the orientation refreshes nothing.
    testHost.refreshes.clear();
    for (int orientation : {1, 2, 3, 0, -1, 4, 2147483647, -2147483647 - 1}) {
        SetOrientation(orientation);
        // The far corner exists only while the screen is 800 wide and 600 high; with the sides
        // swapped this pixel would be dropped.
        DrawPixel(799, 599, 0);
        EXPECT_EQ(ReadPixel(799, 599), 0) << orientation;
        EXPECT_EQ(ReadPixel(120, 120), 0x40) << orientation;
        EXPECT_EQ(panelImage[120][120], 0x40) << orientation;
        // Back to white, so that the next round's check depends on its own drawing.
        DrawPixel(799, 599, 0xFFFFFF);
    }
    EXPECT_TRUE(testHost.refreshes.empty());
}

TEST_F(ScreenTest, ClearScreenWhitensMemoryNotThePanel) {
    FillArea(0, 0, 800, 600, 0);
    FullUpdate();
    ClearScreen();
    EXPECT_TRUE(InkedPixels().empty());
    // The panel keeps its black until an update copies the cleared memory to it.
    EXPECT_EQ(panelImage[300][400], 0);
}

// The refresh log's lines, as the headless and browser hosts write them: a
// partial update with the box the game asked for, unclipped; a full or fine
// one by its name alone.
TEST(RefreshLog, LinesNameTheUpdateAndAPartialOnesBox) {
    const struct {
        Refresh kind;
        int x, y, w, h;
        const char* line;
    } cases[] = {
        {Refresh::PartialBW, 70, 368, 70, 28, "PartialUpdateBW 70 368 70 28\n"},
        {Refresh::PartialGrey, 0, 55, 800, 545, "PartialUpdate 0 55 800 545\n"},
        {Refresh::PartialBW, -5, -6, 900, 0, "PartialUpdateBW -5 -6 900 0\n"},
        {Refresh::Full, 0, 0, ScreenWidth, ScreenHeight, "FullUpdate\n"},
        {Refresh::Fine, 1, 2, 3, 4, "FineUpdate\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(RefreshLogLine(c.kind, c.x, c.y, c.w, c.h), c.line);
}

}  // namespace
