// random.cpp - the generator of random.h.
#include "platform/random.h"

namespace {
enum { Degree = 31, Separation = 3, Discarded = 310, Ring = 34 };
}

void SeedRandom(RandomState& state, unsigned seed) {
    if (seed == 0) seed = 1;
    // The words of the multiplicative generator by Schrage's method, on a
    // signed 32-bit word as the C library keeps it: a seed of 2^31 or more
    // starts from a negative word.
    std::int32_t word = static_cast<std::int32_t>(seed);
    state.words[0] = seed;
    for (int i = 1; i < Degree; ++i) {
        const long long high = word / 127773, low = word % 127773;
        word = static_cast<std::int32_t>(16807 * low - 2836 * high);
        if (word < 0) word += 2147483647;
        state.words[i] = static_cast<std::uint32_t>(word);
    }
    // The sequence goes on r[i] = r[i - 31] + r[i - 3] from r[34] on, with
    // r[31..33] = r[0..2]; the ring of 34 words holds the last of them.
    for (int i = Degree; i < Ring; ++i) state.words[i] = state.words[i - Degree];
    state.next = 0;
    for (int i = 0; i < Discarded; ++i) NextRandom(state);
}

int NextRandom(RandomState& state) {
    const int at = state.next;
    const std::uint32_t sum =
        state.words[(at + Ring - Degree) % Ring] + state.words[(at + Ring - Separation) % Ring];
    state.words[at] = sum;
    state.next = (at + 1) % Ring;
    return static_cast<int>(sum >> 1);
}
