// aim_search.cpp - looks for the costliest aims of the computer on
// "Тяжело": random fields of rounds (tests/ai/aim_fields.h), 2 to 8 players,
// every side-wall rule, winds of the game's range, some tanks already
// destroyed, each aim timed on this machine (the best of three runs).
// Prints the costliest ones as rows of the aim benchmark's table.
//
//   vorlix-aim-search [FIELDS [FIRST-SEED]]     (default 20000 fields from seed 1)
//
// Built with the tests, when asked for: ninja -C build/DIR vorlix-aim-search.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ai/aim_fields.h"

namespace {

struct Timed {
    double microseconds;
    AimField field;
};

double TimeAim(const AimField& field) {
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        SetUpAimField(field);
        std::srand(1);
        const auto start = std::chrono::steady_clock::now();
        int power, angle;
        AimComputer(field.shooter, power, angle);
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int fields = argc > 1 ? std::atoi(argv[1]) : 20000;
    const unsigned first = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
    std::vector<Timed> timed;
    for (unsigned seed = first; seed < first + static_cast<unsigned>(fields); ++seed) {
        // The field's own numbers come from the seed too, drawn before the
        // landscape is.
        std::srand(seed * 7919u);
        AimField field;
        field.seed = seed;
        field.players = 2 + std::rand() % 7;
        field.walls = std::rand() % 3;
        field.wind = std::rand() % 1998 - 999;
        field.shooter = 1 + std::rand() % field.players;
        field.destroyed = 0;
        // Up to all but one of the others destroyed.
        const int losses = std::rand() % (field.players - 1);
        for (int k = 0; k < losses; ++k) {
            const TankId id = 1 + std::rand() % field.players;
            if (id != field.shooter) field.destroyed |= 1u << (id - 1);
        }
        timed.push_back({TimeAim(field), field});
    }
    std::sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) { return a.microseconds > b.microseconds; });
    std::printf("// the costliest of %d fields: seed, players, walls, wind, shooter, destroyed (microseconds)\n", fields);
    for (size_t i = 0; i < timed.size() && i < 12; ++i) {
        const AimField& f = timed[i].field;
        std::printf("    {%u, %d, %d, %d, %d, 0x%02x},  // %.0f us\n", f.seed, f.players, f.walls, f.wind, f.shooter,
                    f.destroyed, timed[i].microseconds);
    }
    return 0;
}
