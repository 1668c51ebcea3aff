// arrow_button_test.cpp - the square arrow button: its outline with white
// corners and the head and shaft of each of the four arrows.
#include "draw/arrow_button.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/platform.h"
#include "support/test_host.h"

namespace {

typedef std::pair<int, int> Point;

class ArrowButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetTestHost();
        // A grey background shows what the button covers.
        FillArea(0, 0, 800, 600, 0x808080);
    }
};

TEST_F(ArrowButtonTest, WhiteBoxWithAnOutlineAndWhiteCorners) {
    DrawArrowButton(505, 51, 51, 51, 7, Black);  // no such direction: the empty button
    // The four corners are white, their neighbours on the outline black.
    for (Point corner : {Point{505, 51}, Point{555, 51}, Point{555, 101}, Point{505, 101}})
        EXPECT_EQ(ReadPixel(corner.first, corner.second), 255) << corner.first << "," << corner.second;
    EXPECT_EQ(ReadPixel(506, 51), 0);
    EXPECT_EQ(ReadPixel(505, 52), 0);
    EXPECT_EQ(ReadPixel(554, 101), 0);
    EXPECT_EQ(ReadPixel(555, 100), 0);
    // Outline black all round, inside white, outside untouched.
    for (int i = 1; i < 50; ++i) {
        EXPECT_EQ(ReadPixel(505 + i, 51), 0);
        EXPECT_EQ(ReadPixel(505 + i, 101), 0);
        EXPECT_EQ(ReadPixel(505, 51 + i), 0);
        EXPECT_EQ(ReadPixel(555, 51 + i), 0);
    }
    for (int y = 52; y <= 100; ++y)
        for (int x = 506; x <= 554; ++x) ASSERT_EQ(ReadPixel(x, y), 255) << x << "," << y;
    EXPECT_EQ(ReadPixel(504, 60), 0x80);
    EXPECT_EQ(ReadPixel(556, 60), 0x80);
    EXPECT_EQ(ReadPixel(530, 50), 0x80);
    EXPECT_EQ(ReadPixel(530, 102), 0x80);
    EXPECT_TRUE(testHost.refreshes.empty());
}

// Pixels of a 51 x 51 button at (505, 51): w / 2 = 25, w / 3 = 17,
// 2w / 3 = 34, so the head's point is at column or row 25 from the edge, 3
// in from the border, and the shaft spans the middle third.
struct ArrowCase {
    int dir;
    std::vector<Point> black, white;
};

TEST_F(ArrowButtonTest, FourArrows) {
    const ArrowCase cases[] = {
        {ArrowUp,
         {{530, 54}, {508, 76}, {553, 76}, {522, 77}, {539, 77}, {522, 99}, {539, 99}, {530, 90}},
         {{530, 53}, {507, 76}, {554, 76}, {521, 90}, {540, 90}, {530, 100}, {510, 90}}},
        {ArrowRight,
         {{553, 76}, {530, 54}, {530, 99}, {508, 68}, {508, 85}, {529, 68}, {529, 85}, {520, 76}},
         {{554, 76}, {530, 53}, {530, 100}, {507, 76}, {520, 67}, {520, 86}, {520, 95}}},
        {ArrowDown,
         {{530, 99}, {508, 76}, {553, 76}, {522, 54}, {539, 54}, {522, 75}, {539, 75}, {530, 60}},
         {{530, 100}, {507, 76}, {554, 76}, {521, 60}, {540, 60}, {530, 53}, {510, 60}}},
        {ArrowLeft,
         {{508, 76}, {530, 54}, {530, 99}, {531, 68}, {553, 68}, {531, 85}, {553, 85}, {540, 76}},
         {{507, 76}, {530, 53}, {530, 100}, {554, 76}, {540, 67}, {540, 86}, {540, 95}}},
    };
    for (const ArrowCase& c : cases) {
        SetUp();
        DrawArrowButton(505, 51, 51, 51, c.dir, Black);
        for (Point p : c.black)
            EXPECT_EQ(ReadPixel(p.first, p.second), 0)
                << "dir " << c.dir << " at " << p.first << "," << p.second;
        for (Point p : c.white)
            EXPECT_EQ(ReadPixel(p.first, p.second), 255)
                << "dir " << c.dir << " at " << p.first << "," << p.second;
        // The corners stay white under any arrow.
        EXPECT_EQ(ReadPixel(505, 51), 255);
        EXPECT_EQ(ReadPixel(555, 101), 255);
    }
}

TEST_F(ArrowButtonTest, ArrowAndOutlineTakeTheColour) {
    DrawArrowButton(50, 360, 50, 50, ArrowLeft, 0x404040);
    EXPECT_EQ(ReadPixel(60, 360), 0x40);  // outline
    EXPECT_EQ(ReadPixel(53, 385), 0x40);  // the head's point (bx + 3, by + h / 2)
    EXPECT_EQ(ReadPixel(50, 360), 255);
    EXPECT_EQ(ReadPixel(60, 370), 255);
}

}  // namespace
