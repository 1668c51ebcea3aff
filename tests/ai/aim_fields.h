// aim_fields.h - fields of "Тяжело" rounds for timing the computer's aim:
// a new landscape, the tanks set on it by the game's own placement, the
// shooter one of them, some of the others already destroyed, a side-wall
// rule and a wind.  The aim benchmark runs the costliest ones found by
// tools/aim_search.cpp, which draws them at random; both set them up here.
#pragma once

#include <cstdlib>
#include <initializer_list>

#include "ai/aim.h"
#include "ai/coarse_reference.h"
#include "core/state.h"
#include "support/fresh_records.h"
#include "terrain/tanks.h"
#include "terrain/terrain.h"

struct AimField {
    unsigned seed;     // the landscape: srand(seed), then GenerateTerrain
    int players;       // 2..8
    int walls;         // 0 bounce, 1 wrap-around, 2 open sides
    int wind;          // windForce
    TankId shooter;    // the computer that aims
    unsigned destroyed;  // bit k - 1 set: tank k has no health left
};

inline void SetUpAimField(const AimField& field) {
    ResetHostAndRecords();
    std::srand(field.seed);
    GenerateTerrain();
    gameSettings.difficulty = 3;
    gameSettings.players = field.players;
    gameSettings.reflectWalls = field.walls == 0;
    gameSettings.transparentSideWalls = field.walls == 2;
    gameSettings.immediateDrop = 1;
    for (TankId id = 1; id <= field.players; ++id) {
        TankOf(id).isComputer = id == field.shooter;
        if (field.destroyed & (1u << (id - 1))) TankOf(id).health = 0;
    }
    PlaceTanks();
    gameState.windForce = field.wind;
}

// The search of AimComputer over the plain step-by-step coarse flight, as
// the rules give it: every power and angle of the grid in order, each
// landing point tested against the windows of the living targets in table
// order, ending at the sixth pair.  Returns the number of pairs.
inline int PlainAimSearch(TankId shooter) {
    const Tank& tank = TankOf(shooter);
    int found = 0;
    for (int power = 10; power <= 990; power += 20)
        for (int base = 90; base <= 180; base += 5)
            for (int angle : {base, base - 90}) {
                int X, Y;
                reference::PlainCoarse(static_cast<float>(tank.x), static_cast<float>(tank.y - 6),
                                       static_cast<float>(power / 5),
                                       static_cast<float>(angle * 3.141592653589793 / 180), X, Y);
                for (TankId id = 1; id <= gameSettings.players; ++id) {
                    const Tank& target = TankOf(id);
                    if (id == shooter || target.health <= 0) continue;
                    if (X >= target.x - 16 && X <= target.x + 16 && Y >= target.y - 15 && Y <= target.y + 5 &&
                        ++found == AimCandidateLimit)
                        return found;
                }
            }
    return found;
}
