// rand_web.cpp - rand and srand of the browser build.  The browser's C
// library draws other numbers than the desktop's and the reader's; these
// draw theirs (random.h), so a seed gives the same game everywhere.  The
// linker takes them before the C library's own.
#include <cstdlib>

#include "platform/random.h"

namespace {
RandomState generator = [] {
    RandomState state{};
    SeedRandom(state, 1);  // rand before any srand draws as after srand(1)
    return state;
}();
}  // namespace

extern "C" {
void srand(unsigned seed) { SeedRandom(generator, seed); }
int rand() { return NextRandom(generator); }
}
