// Decimal formatting, digit characters and the quotients by constants.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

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

// The quotients by the built-in 64-bit division, rounded toward zero as
// C++ rounds, then down or up by the remainder; on both paths, the one of
// 32-bit words (the reader's) and the one of 64-bit words, whichever CPU
// runs the test.
template <std::uint32_t D, bool Narrow>
void ExpectQuotientsOfTheBuiltInDivisionOnPath(std::int64_t n) {
    const std::int64_t toward = n / std::int64_t{D}, rest = n % std::int64_t{D};
    EXPECT_EQ((QuotientTowardZero<D, Narrow>(n)), toward) << n << " / " << D << " narrow " << Narrow;
    EXPECT_EQ((QuotientDown<D, Narrow>(n)), toward - (rest < 0 ? 1 : 0))
        << n << " / " << D << " down, narrow " << Narrow;
    EXPECT_EQ((QuotientUp<D, Narrow>(n)), toward + (rest > 0 ? 1 : 0))
        << n << " / " << D << " up, narrow " << Narrow;
}

template <std::uint32_t D>
void ExpectQuotientsOfTheBuiltInDivision(std::int64_t n) {
    ExpectQuotientsOfTheBuiltInDivisionOnPath<D, true>(n);
    ExpectQuotientsOfTheBuiltInDivisionOnPath<D, false>(n);
}

// The values where the 32-bit path ends and the 64-bit one begins: around
// 2^32 and 2^32 - D, on both sides of 0, and the ends of the range.
template <std::uint32_t D>
std::vector<std::int64_t> EdgesOf32BitPath() {
    const std::int64_t limit = std::int64_t{1} << 32, d = D;
    std::vector<std::int64_t> values = {std::numeric_limits<std::int64_t>::min(),
                                        std::numeric_limits<std::int64_t>::min() + 1,
                                        std::numeric_limits<std::int64_t>::max()};
    for (std::int64_t centre : {std::int64_t{0}, d, limit, limit - d, limit + d, 2 * limit, limit / 2 * (limit / 2)})
        for (std::int64_t offset = -3 * d; offset <= 3 * d; offset += offset > -4 && offset < 4 ? 1 : d / 2 + 1)
            for (std::int64_t sign : {1, -1}) values.push_back(sign * (centre + offset));
    return values;
}

template <std::uint32_t D>
void CheckQuotientsAtTheEdges() {
    for (std::int64_t n : EdgesOf32BitPath<D>()) ExpectQuotientsOfTheBuiltInDivision<D>(n);
}

TEST(Quotients, AgreeWithThe64BitDivisionAtTheEdgesOfThe32BitPath) {
    // The divisors of the aim's coarse flight.
    CheckQuotientsAtTheEdges<10>();
    CheckQuotientsAtTheEdges<100>();
    CheckQuotientsAtTheEdges<1000>();
    CheckQuotientsAtTheEdges<100000>();
    CheckQuotientsAtTheEdges<200000>();
    CheckQuotientsAtTheEdges<2>();
    CheckQuotientsAtTheEdges<4294967295u>();
}

TEST(Quotients, KnownAnswers) {
    struct Case {
        std::int64_t n, toward, down, up;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {1, 0, 0, 1},
        {-1, 0, -1, 0},
        {99999, 0, 0, 1},
        {100000, 1, 1, 1},
        {-100000, -1, -1, -1},
        {-100001, -1, -2, -1},
        {4294967295, 42949, 42949, 42950},
        {4294967296, 42949, 42949, 42950},
        {-4294967296, -42949, -42950, -42949},
        {429496700000, 4294967, 4294967, 4294967},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((QuotientTowardZero<100000, true>(c.n)), c.toward) << c.n;
        EXPECT_EQ((QuotientDown<100000, true>(c.n)), c.down) << c.n;
        EXPECT_EQ((QuotientUp<100000, true>(c.n)), c.up) << c.n;
        EXPECT_EQ((QuotientTowardZero<100000, false>(c.n)), c.toward) << c.n;
        EXPECT_EQ((QuotientDown<100000, false>(c.n)), c.down) << c.n;
        EXPECT_EQ((QuotientUp<100000, false>(c.n)), c.up) << c.n;
    }
}

}  // namespace
