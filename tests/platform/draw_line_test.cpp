// draw_line_test.cpp - DrawLine against the plain stepping walk: the same
// pixels for lines anywhere, and far-off end points cost no more than a line
// across the screen.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "line_walk.h"
#include "support/screen_memory.h"
#include "support/test_host.h"

namespace {

const std::vector<std::uint8_t> whiteScreen(sizeof screenMemory, 255);

// Draws the line with DrawLine on a white screen and compares it with the
// walk: "" when the pixels are the same, else the first pixel that differs.
std::string CompareWithWalk(int x1, int y1, int x2, int y2) {
    ClearToWhite();
    DrawLine(x1, y1, x2, y2, 0);
    std::string missing;
    WalkLinePixels(x1, y1, x2, y2, [&missing](int x, int y) {
        if (screenMemory[y][x] != 0 && missing.empty())
            missing = "not drawn: " + std::to_string(x) + "," + std::to_string(y);
        screenMemory[y][x] = 255;
    });
    if (!missing.empty()) return missing;
    if (std::memcmp(screenMemory, whiteScreen.data(), whiteScreen.size()) == 0) return "";
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (screenMemory[y][x] != 255)
                return "drawn off the walk: " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

// Screen memory after the walk of a line, from a white screen.
std::vector<std::uint8_t> Walked(int x1, int y1, int x2, int y2) {
    ClearToWhite();
    WalkLine(x1, y1, x2, y2, 0);
    return Screen();
}

class DrawLineTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTestHost(); }
};

TEST_F(DrawLineTest, ChosenLinesMatchTheWalk) {
    const struct {
        int x1, y1, x2, y2;
    } cases[] = {
        {0, 0, 799, 599},
        {799, 0, 0, 599},
        {10, 10, 14, 30},
        {14, 30, 10, 10},
        {0, 0, 3, 1},
        {3, 1, 0, 0},
        {0, 0, 1, 3},
        {5, 5, 6, 6},
        {-100, -100, 2, 2},
        {-50, 300, 850, 310},
        {400, -1000, 410, 1600},
        {-3000, 599, 3000, 0},
        {-1, -1, 800, 600},
        {799, 599, 800, 601},
        {800, 0, 1600, 600},
        {-10, 700, 900, -40},
        {100, 50, 90, 650},
        {0, 599, 799, 598},
        {1, 0, 0, 599},
        {-200, 20, 1200, 21},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareWithWalk(c.x1, c.y1, c.x2, c.y2), "")
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

TEST_F(DrawLineTest, RandomLinesMatchTheWalk) {
    std::mt19937 random(20240611);
    // Near the screen, around it, and far off it with the walk still short
    // enough to run.
    const int spans[][2] = {{-20, 820}, {-2000, 2800}, {-200000, 200000}};
    for (const auto& span : spans) {
        std::uniform_int_distribution<int> coordinate(span[0], span[1]);
        const int lines = span[1] - span[0] > 100000 ? 60 : 2000;
        for (int i = 0; i < lines; ++i) {
            int x1 = coordinate(random), y1 = coordinate(random), x2 = coordinate(random),
                y2 = coordinate(random);
            ASSERT_EQ(CompareWithWalk(x1, y1, x2, y2), "") << x1 << "," << y1 << " -> " << x2 << "," << y2;
        }
    }
}

// Lines through the screen from end points near the limits of int: the
// walk would take billions of steps.  Their pixels on the screen are checked
// against short lines on exactly the same course.
TEST_F(DrawLineTest, FarOffEndPointsDrawQuickly) {
    const struct {
        int x1, y1, x2, y2;
    } cases[] = {
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, INT_MIN, INT_MIN, INT_MAX},
        {INT_MIN, 300, INT_MAX, 301},         {400, INT_MIN, 401, INT_MAX},
        {INT_MIN, INT_MAX, 400, 300},         {-2000000000, 1, 2000000000, 598},
    };
    // In a child process with an alarm clock, so that a walk of billions of
    // steps fails the test instead of hanging it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(10);
        for (int repeat = 0; repeat < 200; ++repeat)
            for (const auto& c : cases) DrawLine(c.x1, c.y1, c.x2, c.y2, 0);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "1200 far-off lines took over 10 s";

    // The diagonal from corner to corner of the int range runs through
    // (0, 0) .. (599, 599), exactly as the short diagonal does.
    std::vector<std::uint8_t> diagonal = Walked(-5, -5, 700, 700);
    ClearToWhite();
    DrawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0);
    EXPECT_TRUE(Screen() == diagonal);
    // Slope 1/4: row 100 + (x + 2) / 4 at column x, from (0, 100) to
    // (800, 300), and from a billion columns away on the same course.
    std::vector<std::uint8_t> quarter = Walked(0, 100, 800, 300);
    ClearToWhite();
    DrawLine(-1000000000, -249999900, 1000000000, 250000100, 0);
    EXPECT_TRUE(Screen() == quarter);
    EXPECT_EQ(ReadPixel(0, 100), 0);
    EXPECT_EQ(ReadPixel(799, 300), 0);
}

}  // namespace
