// Decimal formatting and digit characters.
#include <gtest/gtest.h>

#include <cstring>

#include "core/util.h"

namespace {

TEST(FormatDecimal, WritesTheDigitsFollowedByNul) {
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},         {7, "7"},     {9, "9"},         {10, "10"},     {99, "99"},
        {100, "100"},     {999, "999"}, {1000, "1000"},   {9999, "9999"}, {10000, "10000"},
        {99999, "99999"}, {100000, ""}, {2147483647, ""}, {-1, ""},
    };
    for (const auto& c : cases) {
        char buffer[8];
        std::memset(buffer, 'x', sizeof buffer);
        FormatDecimal(buffer, c.value);
        EXPECT_STREQ(buffer, c.text) << c.value;
    }
}

TEST(DigitChar, MapsDigitsAndGivesFOtherwise) {
    for (int d = 0; d <= 9; ++d) EXPECT_EQ(DigitChar(d), '0' + d);
    for (int other : {10, -1, 100}) EXPECT_EQ(DigitChar(other), 'F') << other;
}

// A step past either end of the range goes round to the other end: the
// number of players 2..8, the difficulty 1..3 and a menu's rows.
TEST(StepRound, StepsWithinTheRangeAndGoesRoundAtItsEnds) {
    const struct {
        int value, step, first, last, result;
    } cases[] = {
        {5, +1, 2, 8, 6}, {5, -1, 2, 8, 4}, {8, +1, 2, 8, 2}, {2, -1, 2, 8, 8}, {3, +1, 1, 3, 1},
        {1, -1, 1, 3, 3}, {2, +1, 1, 3, 3}, {1, +1, 1, 1, 1}, {1, -1, 1, 1, 1}, {14, +1, 2, 14, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepRound(c.value, c.step, c.first, c.last), c.result)
            << c.value << " by " << c.step << " in " << c.first << ".." << c.last;
}

// Boxes meet when they share a pixel: side by side they do not, one column
// of overlap is enough, and an empty box meets nothing; the box around two
// holds both and no more.  Far edges past the largest int stay exact.
TEST(ScreenBoxes, MeetingAndTheBoxAround) {
    const int most = 2147483647;
    const struct {
        ScreenBox a, b;
        bool meet;
        ScreenBox around;
    } cases[] = {
        {{10, 10, 5, 5}, {15, 10, 5, 5}, false, {10, 10, 10, 5}},  // side by side
        {{10, 10, 5, 5}, {14, 14, 5, 5}, true, {10, 10, 9, 9}},    // one corner pixel
        {{10, 10, 5, 5}, {10, 15, 5, 5}, false, {10, 10, 5, 10}},  // one above the other
        {{0, 0, 800, 600}, {400, 300, 1, 1}, true, {0, 0, 800, 600}},
        {{10, 10, 0, 5}, {0, 0, 800, 600}, false, {0, 0, 800, 600}},  // an empty box
        {{-20, -20, 10, 10}, {-15, -15, 10, 10}, true, {-20, -20, 15, 15}},
        {{most - 5, 0, 10, 10}, {most - 1, 5, 1, 1}, true, {most - 5, 0, 10, 10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BoxesMeet(c.a, c.b), c.meet) << c.a.x << ", " << c.b.x;
        EXPECT_EQ(BoxesMeet(c.b, c.a), c.meet) << c.a.x << ", " << c.b.x;
        const ScreenBox around = BoxAround(c.a, c.b);
        EXPECT_EQ(around.x, c.around.x) << c.a.x << ", " << c.b.x;
        EXPECT_EQ(around.y, c.around.y) << c.a.x << ", " << c.b.x;
        EXPECT_EQ(around.w, c.around.w) << c.a.x << ", " << c.b.x;
        EXPECT_EQ(around.h, c.around.h) << c.a.x << ", " << c.b.x;
    }
}

}  // namespace
