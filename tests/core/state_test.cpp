// state_test.cpp - the routines over the global records: clearing the
// turns done of the tanks in play.
#include "core/state.h"

#include <gtest/gtest.h>

namespace {

TEST(ClearHasMoved, ClearsTheFirstTanksOnly) {
    for (int count : {0, 1, 2, 5, static_cast<int>(MaxPlayers)}) {
        for (Tank& tank : gameState.tanks) tank.hasMoved = 1;
        ClearHasMoved(count);
        for (int i = 0; i < MaxPlayers; ++i)
            EXPECT_EQ(gameState.tanks[i].hasMoved, i < count ? 0 : 1)
                << "count " << count << ", tank " << i + 1;
    }
}

}  // namespace
