// Computers watched after the last human has fallen fight on inside one call
// of the battle handler.  On a field open at the sides, without wind, they
// can come to shoot only past one another: every shell flies off the field
// and nothing changes any more.  Such a stalemate ends the round in a draw
// after 50 shots in a row that take no hit point and leave the landscape as
// it was; a fight in which the shots still change something goes on.
#include <string>

#include "battle/round_end.h"
#include "battle_fixture.h"

namespace {

class StalemateTest : public BattleTest {
  protected:
    // Tank 1, the human, is out; computers 2 and 3 stand on a flat field
    // open at the sides, without wind, at columns 215 and 770, and are being
    // watched ("Да" has been answered).  Their turns run on the show event.
    static void WatchComputersOnAnOpenField(unsigned seed) {
        gameSettings.transparentSideWalls = 1;
        gameSettings.reflectWalls = 0;
        gameSettings.windKoef = 0;
        gameSettings.difficulty = 1;
        gameSettings.immediateTrajectory = 1;
        for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = 400;
        MaskFromSurface();
        Sides({0, 1, 1});
        gameState.tanks[0].health = 0;
        gameState.tanks[0].destroyed = 1;
        gameState.tanks[1].x = 215;
        gameState.tanks[2].x = 770;
        for (Tank& tank : gameState.tanks) tank.y = 400;
        gameState.windForce = 0;
        gameState.currentPlayer = 2;
        std::srand(seed);
        WatchComputersFightOn();
        DeliverEvent(EventShow, 0, 0);
    }
};

std::string Personal() { return HostPath("/mnt/ext1/system/vorlix/vorlix.personal"); }

TEST_F(StalemateTest, ShotsThatChangeNothingAnyMoreEndTheRoundInADraw) {
    // With this seed both computers hit early on; the 20th shot is the last
    // that changes anything, every later shell flies off the field.
    WatchComputersOnAnOpenField(1);
    EXPECT_EQ(GetEventHandler(), RoundOverHandler);
    EXPECT_GT(gameState.tanks[1].health, 0);
    EXPECT_GT(gameState.tanks[2].health, 0);
    EXPECT_LT(gameState.tanks[1].health + gameState.tanks[2].health, 200) << "the early hits";
    EXPECT_EQ(gameState.tanks[1].wins + gameState.tanks[2].wins, 0);
    EXPECT_EQ(gameState.compWins, 0);
    EXPECT_FALSE(FileExists(Personal())) << "a draw writes no statistics";
    EXPECT_EQ(ThinkingTanks().size(), 20u + 50u) << "the 50 shots after the last that changed something";
}

TEST_F(StalemateTest, AFightThatStillChangesTheFieldGoesOnToItsWinner) {
    // With this seed the shots keep cutting craters now and then, never 50
    // in a row without, until computer 2 destroys computer 3 with its 63rd.
    WatchComputersOnAnOpenField(5);
    EXPECT_EQ(GetEventHandler(), RoundOverHandler);
    EXPECT_EQ(gameState.tanks[2].health, 0);
    EXPECT_EQ(gameState.tanks[1].wins, 1);
    EXPECT_EQ(ThinkingTanks().size(), 63u);
}

}  // namespace
