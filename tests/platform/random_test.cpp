// random_test.cpp - the C library's random generator written out
// (random.h), which the browser build draws from instead of its own: it
// must give the numbers the desktop's and the reader's rand give.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/random.h"

namespace {

// Known answers of rand after srand(seed), as the GNU C library gives them.
TEST(Random, KnownAnswers) {
    struct Case {
        unsigned seed;
        int first[3];
    };
    const Case cases[] = {
        {1, {1804289383, 846930886, 1681692777}}, {0, {1804289383, 846930886, 1681692777}},  // 0 seeds as 1
    };
    for (const Case& c : cases) {
        RandomState state;
        SeedRandom(state, c.seed);
        for (int expected : c.first) EXPECT_EQ(NextRandom(state), expected) << "seed " << c.seed;
    }
}

// The desktop's own rand, after the same seeds: the small ones, the clocks
// of the scripts, and the seeds whose words start negative (2^31 and up).
TEST(Random, DrawsWhatTheDesktopsRandDraws) {
    const unsigned seeds[] = {0u,          1u,          2u,          3u,          7u,
                              1234567u,    20240601u,   1700000000u, 2147483646u, 2147483647u,
                              2147483648u, 3000000000u, 4294967294u, 4294967295u};
    for (unsigned seed : seeds) {
        RandomState state;
        SeedRandom(state, seed);
        std::srand(seed);
        for (int i = 0; i < 20000; ++i) {
            const int desktop = std::rand();
            ASSERT_EQ(NextRandom(state), desktop) << "seed " << seed << ", number " << i;
        }
    }
}

// Seeding again starts the sequence again, whatever was drawn before.
TEST(Random, SeedingAgainStartsOver) {
    RandomState state;
    SeedRandom(state, 42);
    const int first = NextRandom(state);
    for (int i = 0; i < 100; ++i) NextRandom(state);
    SeedRandom(state, 42);
    EXPECT_EQ(NextRandom(state), first);
}

}  // namespace
