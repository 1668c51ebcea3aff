// raster_test.cpp - the rounding rule and the pixel rules of the disc, the
// triangle and the inverted sprite.
#include "draw/raster.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/platform.h"
#include "support/screen_memory.h"
#include "support/test_host.h"

namespace {

class RasterTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTestHost(); }
};

// The black pixels of one row, as a list of columns.
std::vector<int> BlackColumns(int row) {
    std::vector<int> columns;
    for (int x = 0; x < ScreenWidth; ++x)
        if (ReadPixel(x, row) == 0) columns.push_back(x);
    return columns;
}

// Columns first..last, the expected black span of a row.
std::vector<int> Span(int first, int last) {
    std::vector<int> columns;
    for (int x = first; x <= last; ++x) columns.push_back(x);
    return columns;
}

// The rows holding at least one black pixel.
std::vector<int> BlackRows() {
    std::vector<int> rows;
    for (int y = 0; y < ScreenHeight; ++y)
        if (!BlackColumns(y).empty()) rows.push_back(y);
    return rows;
}

bool ScreenIsWhite() { return BlackRows().empty(); }

TEST(RoundToIntTest, HalvesGoAwayFromZero) {
    const struct {
        float f;
        int expected;
    } cases[] = {
        {0.49999997f, 0},  // the float just below 0.5
        {0.5f, 1},
        {-0.5f, -1},
        {-0.49f, 0},
        {-0.49999997f, 0},
        {2.5f, 3},
        {-2.5f, -3},
        {2.4999998f, 2},
        {1.0f, 1},
        {-1.0f, -1},
        {0.0f, 0},
        {-0.0f, 0},
        {1e-30f, 0},
        {16777216.0f, 16777216},
        {3e9f, INT_MAX},  // saturates instead of overflowing
        {-3e9f, INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.f), c.expected) << "f = " << c.f;
    EXPECT_EQ(RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(RoundToInt(std::numeric_limits<float>::infinity()), INT_MAX);
}

TEST(AbsFloatTest, SignAndZero) {
    EXPECT_EQ(AbsFloat(2.5f), 2.5f);
    EXPECT_EQ(AbsFloat(-2.5f), 2.5f);
    EXPECT_EQ(AbsFloat(0.0f), 0.0f);
    EXPECT_FALSE(std::signbit(AbsFloat(-0.0f)));
    EXPECT_EQ(AbsFloat(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST_F(RasterTest, DiscOfRadiusOneIsTheCentreRowOnly) {
    FillDisc(400, 300, 1, Black);
    EXPECT_EQ(BlackRows(), std::vector<int>{300});
    EXPECT_EQ(BlackColumns(300), Span(399, 401));
}

TEST_F(RasterTest, DiscRowsAndCentreRowSpan) {
    for (int r : {2, 3, 5, 10, 17, 40}) {
        ResetTestHost();
        FillDisc(400, 300, r, Black);
        EXPECT_EQ(BlackColumns(300), Span(400 - r, 400 + r)) << "r = " << r;
        // Rows cy - (R - 1) .. cy + (R - 1), each a run symmetric about cx.
        EXPECT_EQ(BlackRows(), Span(300 - (r - 1), 300 + (r - 1))) << "r = " << r;
        for (int e = 1; e < r; ++e) {
            std::vector<int> upper = BlackColumns(300 - e);
            ASSERT_FALSE(upper.empty());
            EXPECT_EQ(upper, BlackColumns(300 + e)) << "r = " << r << ", e = " << e;
            EXPECT_EQ(upper, Span(upper.front(), upper.back()));
            EXPECT_EQ(400 - upper.front(), upper.back() - 400);
        }
    }
}

TEST_F(RasterTest, DiscHalfWidthsFollowTheCircle) {
    // Radius 5: h = 5 sqrt(1 - e^2/25) = 5, 4.899, 4.583, 4, 3 -> 5, 5, 5, 4, 3.
    FillDisc(400, 300, 5, Black);
    const int half[5] = {5, 5, 5, 4, 3};
    for (int e = 0; e < 5; ++e) EXPECT_EQ(BlackColumns(300 - e), Span(400 - half[e], 400 + half[e])) << e;
}

TEST_F(RasterTest, DiscOfNoRadiusDrawsNothing) {
    FillDisc(400, 300, 0, Black);
    FillDisc(400, 300, -4, Black);
    FillDisc(400, 300, INT_MIN, Black);
    EXPECT_TRUE(ScreenIsWhite());
}

TEST_F(RasterTest, DiscNeverReachesThePanel) {
    FillDisc(400, 60, 10, Black);
    EXPECT_EQ(BlackRows(), Span(55, 69));
}

TEST_F(RasterTest, DiscAtTheBottomIsClipped) {
    FillDisc(400, 595, 10, Black);
    EXPECT_EQ(BlackRows(), Span(586, 599));
    EXPECT_EQ(BlackColumns(595), Span(390, 410));
}

TEST_F(RasterTest, HugeDiscFillsTheFieldOnly) {
    // A radius far beyond the screen covers every field row and returns at once.
    FillDisc(400, 300, 100000000, Black);
    EXPECT_EQ(BlackRows(), Span(55, 599));
    EXPECT_EQ(BlackColumns(55), Span(0, 799));
}

// Extreme arguments neither overflow nor hang, and the disc still ends
// where its edge falls.  On the field's rows a radius of INT_MAX keeps its
// whole half-width (1 - e^2 / R^2 is 1 in single precision), so each row
// runs from cx - INT_MAX to cx + INT_MAX.
TEST_F(RasterTest, DiscsOfTheLargestRadiusEndWhereTheirEdgeFalls) {
    // Centred 2^31 rows above the screen: its lowest row is -2.
    FillDisc(INT_MAX, INT_MIN, INT_MAX, Black);
    EXPECT_TRUE(ScreenIsWhite());
    // Centred at column INT_MIN: its right end is column -1.
    FillDisc(INT_MIN, 300, INT_MAX, Black);
    EXPECT_TRUE(ScreenIsWhite());
    // One column further right: its right end is column 0, on every field row.
    FillDisc(INT_MIN + 1, 300, INT_MAX, Black);
    EXPECT_EQ(BlackRows(), Span(55, 599));
    for (int row : {55, 200, 299, 300, 301, 450, 599}) EXPECT_EQ(BlackColumns(row), Span(0, 0)) << row;
    // Centred at column INT_MAX: from column 0 to far past the right edge.
    ResetTestHost();
    FillDisc(INT_MAX, 300, INT_MAX, Black);
    EXPECT_EQ(BlackRows(), Span(55, 599));
    for (int row : {55, 200, 300, 599}) EXPECT_EQ(BlackColumns(row), Span(0, 799)) << row;
}

TEST_F(RasterTest, TriangleWithTwoCornersOnTheTopRow) {
    FillTriangle(100, 100, 120, 100, 110, 120, Black);
    EXPECT_EQ(BlackColumns(99), std::vector<int>{});
    EXPECT_EQ(BlackColumns(100), Span(100, 120));
    EXPECT_EQ(BlackColumns(110), Span(105, 115));
    EXPECT_EQ(BlackColumns(120), std::vector<int>{110});
    EXPECT_EQ(BlackRows(), Span(100, 120));
}

TEST_F(RasterTest, TriangleWithTheMiddleCornerOnTheBottomRow) {
    // Bottom is corner 3 (latest of the two on row 130), middle corner 2.
    FillTriangle(100, 100, 80, 130, 140, 130, Black);
    EXPECT_EQ(BlackColumns(130), Span(80, 140));
    EXPECT_EQ(BlackColumns(100), std::vector<int>{100});
    EXPECT_EQ(BlackRows(), Span(100, 130));
}

TEST_F(RasterTest, TriangleRowsRunBetweenTheLongAndTheShortEdge) {
    // Top (10, 100), middle (30, 110), bottom (10, 120): every row is a run
    // from column 10 to the short edge, widest at the middle corner.
    FillTriangle(10, 100, 30, 110, 10, 120, Black);
    EXPECT_EQ(BlackColumns(100), Span(10, 10));
    EXPECT_EQ(BlackColumns(105), Span(10, 20));
    EXPECT_EQ(BlackColumns(110), Span(10, 30));
    EXPECT_EQ(BlackColumns(115), Span(10, 20));
    EXPECT_EQ(BlackColumns(120), Span(10, 10));
    // The corner order does not change the pixels.
    const std::vector<std::uint8_t> first = Screen();
    ResetTestHost();
    FillTriangle(10, 120, 10, 100, 30, 110, Black);
    EXPECT_TRUE(Screen() == first);
}

TEST_F(RasterTest, TriangleOnOneRowDrawsThatRow) {
    FillTriangle(50, 200, 20, 200, 35, 200, Black);
    EXPECT_EQ(BlackRows(), std::vector<int>{200});
    EXPECT_EQ(BlackColumns(200), Span(20, 50));
}

TEST_F(RasterTest, TriangleFarOffTheScreenIsClipped) {
    // Its edges pass hundreds of millions of columns left and right of the
    // screen on every screen row: the whole screen is filled.
    FillTriangle(400, -1000000000, -1000000000, 1000000000, 1000000000, 1000000000, Black);
    EXPECT_EQ(BlackRows(), Span(0, 599));
    for (int row : {0, 1, 300, 598, 599}) EXPECT_EQ(BlackColumns(row), Span(0, 799)) << row;

    // Corners at the limits of int, without overflow: the half of the plane
    // left of the diagonal x = y.  Single precision cannot place the
    // diagonal to the pixel this far out (a step is 256 there), so only
    // points well away from it are checked: each row is one run from column
    // 0, the upper right stays white and the lower left is black.
    ResetTestHost();
    FillTriangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX, Black);
    EXPECT_EQ(BlackRows(), Span(0, 599));
    for (int row = 0; row < ScreenHeight; ++row) {
        std::vector<int> columns = BlackColumns(row);
        ASSERT_FALSE(columns.empty()) << row;
        EXPECT_EQ(columns, Span(0, columns.back())) << row;
    }
    EXPECT_EQ(ReadPixel(799, 0), 255);
    EXPECT_EQ(ReadPixel(700, 100), 255);
    EXPECT_EQ(ReadPixel(799, 400), 255);
    EXPECT_EQ(ReadPixel(100, 500), 0);
    EXPECT_EQ(ReadPixel(0, 599), 0);
}

TEST(OffscreenMarkerTest, ShapeOfTheMask) {
    ASSERT_EQ(offscreenMarker.rows, 40);
    ASSERT_EQ(offscreenMarker.columns, 19);
    int set = 0;
    for (int i = 0; i < 40 * 19; ++i) {
        EXPECT_LE(offscreenMarker.cells[i], 1);
        set += offscreenMarker.cells[i];
    }
    EXPECT_EQ(set, 194);
    // Rows and their one run of set columns; first > last for an empty row.
    const struct {
        int row, first, last;
    } rows[] = {{0, 1, 0},   {1, 9, 9},   {2, 9, 9},   {3, 8, 10},  {8, 7, 11},
                {11, 6, 12}, {14, 5, 13}, {15, 8, 10}, {19, 8, 10}, {20, 7, 11},
                {29, 6, 12}, {30, 5, 13}, {34, 5, 13}, {35, 1, 0},  {39, 1, 0}};
    for (const auto& r : rows)
        for (int c = 0; c < 19; ++c)
            EXPECT_EQ(offscreenMarker.cells[r.row * 19 + c], c >= r.first && c <= r.last ? 1 : 0)
                << "row " << r.row << ", column " << c;
}

TEST_F(RasterTest, InvertSpriteTwiceRestoresTheScreen) {
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) screenMemory[y][x] = static_cast<std::uint8_t>(x * 7 + y * 3);
    std::uint8_t before[ScreenHeight][ScreenWidth];
    std::memcpy(before, screenMemory, sizeof before);

    InvertSprite(100, 200, offscreenMarker);
    int changed = 0;
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 19; ++c) {
            const bool set = offscreenMarker.cells[r * 19 + c] == 1;
            const int expected = set ? 255 - before[200 + r][100 + c] : before[200 + r][100 + c];
            EXPECT_EQ(screenMemory[200 + r][100 + c], expected);
            changed += set;
        }
    EXPECT_EQ(changed, 194);

    InvertSprite(100, 200, offscreenMarker);
    EXPECT_EQ(std::memcmp(before, screenMemory, sizeof before), 0);
}

TEST_F(RasterTest, InvertSpriteOnlyCellsEqualToOne) {
    const std::uint8_t cells[6] = {1, 2, 0, 255, 1, 1};
    const ByteSprite sprite = {2, 3, cells};
    InvertSprite(-1, 598, sprite);      // partly off the screen
    EXPECT_EQ(ReadPixel(0, 598), 255);  // cell 2
    EXPECT_EQ(ReadPixel(1, 598), 255);  // cell 0
    EXPECT_EQ(ReadPixel(0, 599), 0);
    EXPECT_EQ(ReadPixel(1, 599), 0);
    EXPECT_EQ(BlackRows(), std::vector<int>{599});
}

}  // namespace
