// The shot: the launch point at the barrel tip in single precision, the
// spread of the volley weapons, the ammunition spent, and the income for
// damage with its cap.
#include <cmath>
#include <cstring>
#include <memory>

#include "battle/shot.h"
#include "battle_fixture.h"
#include "terrain/tanks.h"

namespace {

using ShotTest = BattleTest;

TEST(ShotLaunch, PointAtTheBarrelTip) {
    const struct {
        int x, y, angle;
        int column, row;
    } cases[] = {
        {400, 300, 90, 400, 279},   // straight up: the tank's own column
        {30, 250, 90, 30, 229},     //
        {770, 410, 90, 770, 389},   //
        {400, 300, 0, 415, 294},    //
        {400, 300, 180, 385, 294},  // the float pi: sin is a hair below 0
        {100, 200, 45, 110, 183},   // 10.61 out and up
        {100, 200, 135, 89, 183},   //
        {500, 400, 30, 512, 386},   //
        {500, 400, -7, 514, 395},   // spread shells may point below the horizon
        {500, 400, 194, 485, 397},
    };
    for (const auto& c : cases) {
        int column, row;
        ShotLaunchPoint(c.x, c.y, c.angle, column, row);
        EXPECT_EQ(column, c.column) << c.x << "," << c.y << " at " << c.angle;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y << " at " << c.angle;
    }
}

// The sum in double precision would put a shot straight up one column left
// of the tank.
TEST(ShotLaunch, StraightUpDiffersFromADoubleSum) {
    const double theta = static_cast<float>(90 * 3.141592653589793 / 180);
    EXPECT_EQ(static_cast<int>(400 + std::cos(theta) * 15), 399);
    int column, row;
    ShotLaunchPoint(400, 300, 90, column, row);
    EXPECT_EQ(column, 400);
}

TEST(ShotLaunch, SpreadAngles) {
    const struct {
        int w, angle;
        int n;
        int angles[5];
    } cases[] = {
        {9, 0, 3, {-7, 0, 7}},
        {9, 90, 3, {83, 90, 97}},
        {10, 90, 5, {76, 83, 90, 97, 104}},
        {10, 180, 5, {166, 173, 180, 187, 194}},
        {1, 60, 1, {60}},
        {8, 60, 1, {60}},
        {11, 60, 1, {60}},
    };
    for (const auto& c : cases) {
        int angles[5] = {};
        ASSERT_EQ(ShotShellAngles(c.w, c.angle, angles), c.n) << c.w;
        for (int i = 0; i < c.n; ++i) EXPECT_EQ(angles[i], c.angles[i]) << c.w << " shell " << i;
    }
}

TEST_F(ShotTest, IncomeForDamageToOthersOnly) {
    Sides({0, 0, 0});
    int snapshot[MaxPlayers];
    TakeHealthSnapshot(snapshot);
    gameState.tanks[0].health = 70;  // the shooter's own 30: nothing
    gameState.tanks[1].health = 60;
    gameState.tanks[2].health = 75;
    gameState.tanks[0].money = 100;
    PayDamageIncome(1, snapshot);
    EXPECT_EQ(gameState.tanks[0].money, 165);
    EXPECT_EQ(gameState.tanks[1].money, 0);
}

TEST_F(ShotTest, IncomeIsCappedAfterTheSum) {
    const struct {
        int money, damage, want;
    } cases[] = {{9990, 30, 9999}, {9969, 30, 9999}, {9968, 30, 9998}, {9999, 0, 9999}, {0, 100, 100}};
    for (const auto& c : cases) {
        Sides({0, 0});
        gameState.tanks[1].health = 100;
        int snapshot[MaxPlayers];
        TakeHealthSnapshot(snapshot);
        gameState.tanks[1].health = 100 - c.damage;
        gameState.tanks[0].money = c.money;
        PayDamageIncome(1, snapshot);
        EXPECT_EQ(gameState.tanks[0].money, c.want) << c.money << " + " << c.damage;
    }
}

TEST_F(ShotTest, AmmunitionSpentExceptUnlimited) {
    Tank& tank = gameState.tanks[0];
    tank.angle = 60;
    for (int w = 1; w <= 13; ++w) tank.ammo[w - 1] = w == 1 ? -1 : 4;
    for (int w = 1; w <= 13; ++w) {
        ResolveShot(1, w);
        EXPECT_EQ(tank.ammo[w - 1], w == 1 ? -1 : 3) << w;
    }
    // No weapon 0 or 14: nothing is spent, and nothing else changes (not
    // the record beside the first count either).
    const auto before = std::make_unique<GameState>(gameState);
    ResolveShot(1, 0);
    ResolveShot(1, 14);
    EXPECT_EQ(tank.ammo[0], -1);
    EXPECT_EQ(std::memcmp(before.get(), &gameState, sizeof gameState), 0);
}

// With open side walls a Barrell fired right at full power with the wind
// behind it lands beyond the last column: it spends its round and changes
// nothing else.
TEST_F(ShotTest, ShellLeavingTheFieldStillSpendsItsRound) {
    gameSettings.transparentSideWalls = 1;
    gameState.windForce = 998;
    Tank& tank = gameState.tanks[1];
    tank.angle = 45;
    tank.power = 990;
    PlaceTanks();
    MaskFromSurface();
    int heights[TerrainColumns];
    std::memcpy(heights, gameState.surfaceY, sizeof heights);
    ResolveShot(2, 2);
    EXPECT_EQ(tank.ammo[1], 2);
    EXPECT_EQ(std::memcmp(heights, gameState.surfaceY, sizeof heights), 0);
    EXPECT_EQ(gameState.tanks[0].health, 100);
    EXPECT_EQ(tank.health, 100);
}

}  // namespace
