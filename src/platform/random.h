// random.h - the random generator of the GNU C library's rand and srand,
// written out, so that a host whose C library draws other numbers (the
// browser's) can give the game the same ones as the desktop and the reader:
// the landscapes, the wind and the computers' choices follow from them.
//
// It is the additive feedback generator of random(3) with its default state
// of 31 words: the state is seeded by the multiplicative generator
// 16807 * x mod (2^31 - 1), 310 numbers are thrown away, and each number is
// the sum of the words 31 and 3 places back, halved to 31 bits.
#pragma once

#include <cstdint>

struct RandomState {
    std::uint32_t words[34];
    int next;  // where the next word goes, modulo 34
};

// As srand(seed): a seed of 0 seeds as 1.
void SeedRandom(RandomState& state, unsigned seed);
// As rand(): 0 .. 2^31 - 1.
int NextRandom(RandomState& state);
