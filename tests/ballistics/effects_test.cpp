// effects_test.cpp - the rolling magnetoids, the burrowing plasma and the
// tachion beam: where a rolling shell stops, what the burrower eats and
// whom it drains, and the band the beam burns.
#include "ballistics/effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "ballistics_fixture.h"
#include "draw/raster.h"

namespace {

const Box Field = {0, 55, 800, 545};

struct Rest {
    int x, y;
    bool operator==(const Rest&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rest& r) { return out << "(" << r.x << ", " << r.y << ")"; }

class RollTest : public BallisticsTest {
  protected:
    static Rest Roll(int x0) {
        Rest rest{-1, -1};
        RollAlongGround(x0, rest.x, rest.y);
        return rest;
    }
    // A seed after which rand() % 2 gives `bit`.
    static unsigned SeedGiving(int bit) {
        for (unsigned seed = 1;; ++seed) {
            std::srand(seed);
            if (std::rand() % 2 == bit) {
                std::srand(seed);
                return seed;
            }
        }
    }
};

TEST_F(RollTest, DipOneColumnWideStopsOnTheNextColumnEitherWay) {
    SetFlatGround(400);
    gameState.surfaceY[300] = 410;
    SeedGiving(1);
    EXPECT_EQ(Roll(300), (Rest{301, 400}));
    SeedGiving(0);
    EXPECT_EQ(Roll(300), (Rest{299, 400}));
}

TEST_F(RollTest, RollsDownTheSlopeUntilTheGroundFirstRises) {
    // A valley: falling to the right down to column 400, rising after it.
    for (int c = 0; c < 800; ++c) gameState.surfaceY[c] = c <= 400 ? 100 + c : 900 - c;
    EXPECT_EQ(Roll(250), (Rest{401, 499}));
    // The track runs just above the ground it rolled over.
    for (int c = 255; c <= 400; ++c) {
        int black = 0;
        for (int y = gameState.surfaceY[c] - 6; y < gameState.surfaceY[c]; ++y) black += Black(c, y);
        EXPECT_GT(black, 0) << c;
    }
    EXPECT_EQ(Refreshes(), (std::vector<Box>{Field}));
    // From the other side of the valley it rolls left to the same dip.
    ResetTestHost();
    EXPECT_EQ(Roll(600), (Rest{399, 499}));
}

TEST_F(RollTest, LevelSideAgainstAFallingOneRollsLeftToTheEdge) {
    for (int c = 0; c < 800; ++c) gameState.surfaceY[c] = c <= 300 ? 400 : 100 + c;
    EXPECT_EQ(Roll(200), (Rest{0, 400}));
}

TEST_F(RollTest, StopsBesideALivingTankStandingNearItsRow) {
    // Rising to the left, falling at the far right: it rolls right over
    // ground at row 400 toward a tank at column 300.
    SetFlatGround(400);
    for (int c = 0; c < 100; ++c) gameState.surfaceY[c] = 399;
    gameState.surfaceY[799] = 401;
    struct Case {
        int tankY, health;
        Rest rest;
    } cases[] = {
        {400, 100, {290, 400}},  // 10 columns before the tank's x
        {399, 100, {290, 400}},  // the ground one row below the tank's row
        {410, 100, {290, 400}},  // the ground 10 rows above it
        {398, 100, {799, 401}},  // two rows below: it rolls on to the edge
        {411, 100, {799, 401}},  // 11 rows above: on to the edge
        {400, 0, {799, 401}},    // a dead tank stops nothing
    };
    for (const Case& c : cases) {
        StandTank(2, 300, c.tankY, c.health);
        EXPECT_EQ(Roll(100), c.rest) << c.tankY << " " << c.health;
    }
}

TEST_F(RollTest, AtTheEdgeHeadingOutItStaysWhereItLanded) {
    // Column 0: the left side is level (nothing beyond it), the right falls.
    for (int c = 0; c < 800; ++c) gameState.surfaceY[c] = 300 + c / 10;
    EXPECT_EQ(Roll(0), (Rest{0, 300}));
    // Column 799 on a plain, heading right at random.
    ResetTestHost();
    SetFlatGround(450);
    SeedGiving(1);
    EXPECT_EQ(Roll(799), (Rest{799, 450}));
    for (int y = 55; y < 600; ++y)
        for (int x = 780; x < 800; ++x) ASSERT_TRUE(White(x, y));
    EXPECT_EQ(Refreshes(), (std::vector<Box>{Field}));
}

class BurrowTest : public BallisticsTest {};

// What the burrowing does, worked out on its own from the rules: the moves
// drawn from rand(), the blocks eaten and the hit points lost by one tank.
struct BurrowModel {
    std::set<std::pair<int, int>> eaten;
    int health = 0;
    int refreshes = 0;
};

BurrowModel ModelBurrow(int x, int w, const Tank& tank) {
    BurrowModel model;
    model.health = tank.health;
    const int u = w - 6;
    int cx = x, cy = gameState.surfaceY[x], moves = 1;
    for (int i = 0; i < 800; ++i) {
        int dx = 0, dy = 0;
        while (dx == 0 && dy == 0) {
            dx = u * (2 * (std::rand() % 3) - 2);
            dy = u * (2 * (std::rand() % 3) - 2);
        }
        const int nx = cx + dx, ny = cy + dy;
        if (nx >= 0 && nx <= 799 && ny < 600 && ny >= gameState.surfaceY[nx]) {
            for (int c = cx; c != nx; c += dx > 0 ? 1 : -1)
                for (int r = cy; r != ny; r += dy > 0 ? 1 : -1) {
                    model.eaten.insert({c, r});
                    if (model.health > 0 && c >= tank.x - 10 && c <= tank.x + 10 && r >= tank.y &&
                        r <= tank.y + 10)
                        --model.health;
                }
            ++moves;
            cx = nx;
            cy = ny;
        }
        model.refreshes += moves % 20 == 0;
    }
    model.refreshes += 1;
    return model;
}

TEST_F(BurrowTest, PlazmoseedOnAPlainNeverLeavesTheEarth) {
    SetFlatGround(300);
    PaintGround();
    std::srand(21);
    BurrowPlasma(400, 7);
    int eaten = 0;
    for (int x = 0; x < 800; ++x)
        for (int y = 55; y < 600; ++y) {
            const bool air = GroundCell(x, y) == 0;
            ASSERT_EQ(air, y < 300 || White(x, y)) << x << ", " << y;
            eaten += air && y >= 300;
        }
    EXPECT_GT(eaten, 0);
    for (const Box& b : Refreshes()) EXPECT_EQ(b, Field);
}

TEST_F(BurrowTest, BlazerUnderATankDrainsItPixelByPixel) {
    // A sawtooth surface 290..298, so the target's own column decides.
    for (int c = 0; c < 800; ++c) gameState.surfaceY[c] = 290 + (c % 16 < 8 ? c % 8 : 8 - c % 8);
    PaintGround();
    Tank& tank = StandTank(2, 400, 300, 100000);
    std::srand(33);
    const BurrowModel model = ModelBurrow(400, 8, tank);
    std::srand(33);
    BurrowPlasma(400, 8);
    EXPECT_EQ(tank.health, model.health);
    EXPECT_EQ(static_cast<int>(testHost.refreshes.size()), model.refreshes);
    int eatenUnderTank = 0;
    for (int x = 0; x < 800; ++x)
        for (int y = 290; y < 600; ++y) {
            if (y < gameState.surfaceY[x]) continue;
            const bool eaten = model.eaten.count({x, y}) != 0;
            ASSERT_EQ(GroundCell(x, y) == 0, eaten) << x << ", " << y;
            ASSERT_EQ(White(x, y), eaten) << x << ", " << y;
            eatenUnderTank += eaten && x >= 390 && x <= 410 && y <= 310;
        }
    // One point per eaten pixel, and a pixel eaten again costs again.
    EXPECT_GT(eatenUnderTank, 0);
    EXPECT_GE(100000 - tank.health, eatenUnderTank);
}

TEST_F(BurrowTest, HealthStopsAtZero) {
    SetFlatGround(300);
    Tank& tank = StandTank(2, 400, 300, 3);
    std::srand(33);
    BurrowPlasma(400, 8);
    EXPECT_EQ(tank.health, 0);
}

class BeamTest : public BallisticsTest {};

// From a tank at (100, 400) the beam runs right along rows 384..404 from
// column 116 to 799, 22 samples a column, each with one rand() draw.
TEST_F(BeamTest, BeamAtAngleZeroBurnsItsBandAndDrainsTheTankInIt) {
    SetFlatGround(300);
    PaintGround();
    Tank& shooter = StandTank(1, 100, 400);
    shooter.angle = 0;
    Tank& target = StandTank(2, 300, 400);
    std::srand(17);
    for (int i = 0; i < 684 * 22; ++i) std::rand();
    const int nextDraw = std::rand();
    std::srand(17);
    FireBeam(1);
    EXPECT_EQ(std::rand(), nextDraw);
    for (int x = 0; x < 800; ++x)
        for (int y = 300; y < 600; ++y) {
            const bool band = x >= 116 && y >= 384 && y <= 404;
            ASSERT_EQ(GroundCell(x, y) == 0, band) << x << ", " << y;
            ASSERT_EQ(White(x, y), band) << x << ", " << y;
        }
    // Columns 297..303, rows 394..399; the centre row is sampled twice.
    EXPECT_EQ(target.health, 100 - 7 * 7);
    EXPECT_EQ(shooter.health, 100);
    EXPECT_EQ(Refreshes(), (std::vector<Box>{Field, Field}));
}

// The band's sample points worked out on their own from the rules, for a
// slanted beam whose end is decided by the field's edges.
TEST_F(BeamTest, SlantedBeamClearsTheSamplesItVisits) {
    for (int angle : {37, 53, 120, 165}) {
        ResetTestHost();
        SetFlatGround(55);
        FillArea(0, 0, 800, 55, 0x808080);
        FillArea(0, 55, 800, 545, 0x000000);
        StandTank(1, 400, 500).angle = angle;
        std::set<std::pair<int, int>> samples;
        int inField = 0;
        const double theta = angle * 3.141592653589793 / 180;
        const float cs = static_cast<float>(std::cos(theta)), sn = static_cast<float>(std::sin(theta));
        for (float d = 16.0f;; d += 1.0f) {
            const float px = 400.0f + d * cs, py = 494.0f - d * sn;
            for (int r = 10; r >= 0; --r)
                for (int sign : {1, -1}) {
                    const int x = RoundToInt(px + sign * (r * sn)), y = RoundToInt(py + sign * (r * cs));
                    if (x >= 0 && x < 800 && y > 55 && y < 600) {
                        samples.insert({x, y});
                        ++inField;
                    }
                }
            if (px >= 799.0f || px <= 0.0f || py >= 599.0f || py <= 55.0f) break;
        }
        std::srand(2);
        for (int i = 0; i < inField; ++i) std::rand();
        const int nextDraw = std::rand();
        std::srand(2);
        FireBeam(1);
        EXPECT_EQ(std::rand(), nextDraw) << angle;
        for (int x = 0; x < 800; ++x) {
            for (int y = 0; y < 55; ++y) ASSERT_EQ(ReadPixel(x, y), 0x80) << angle << ": " << x << ", " << y;
            for (int y = 55; y < 600; ++y) {
                const bool sampled = samples.count({x, y}) != 0;
                ASSERT_EQ(GroundCell(x, y) == 0, sampled) << angle << ": " << x << ", " << y;
                ASSERT_EQ(White(x, y), sampled) << angle << ": " << x << ", " << y;
            }
        }
    }
}

TEST_F(BeamTest, BeamAtNinetyEndsWhenItsCentrePassesRow55) {
    SetFlatGround(100);
    FillArea(0, 0, 800, 56, 0x808080);
    FillArea(0, 100, 800, 500, 0x000000);
    StandTank(1, 400, 300).angle = 90;
    FireBeam(1);
    for (int x = 0; x < 800; ++x) {
        ASSERT_EQ(ReadPixel(x, 55), 0x80) << x;
        for (int y = 100; y < 600; ++y) {
            const bool band = x >= 390 && x <= 410 && y <= 278;
            ASSERT_EQ(GroundCell(x, y) == 0, band) << x << ", " << y;
            ASSERT_EQ(White(x, y), band) << x << ", " << y;
        }
    }
    for (int y = 56; y < 100; ++y) EXPECT_TRUE(White(400, y));
}

TEST_F(BeamTest, EveryOtherLivingTankInTheBandIsDrained) {
    SetFlatGround(500);
    gameSettings.players = 4;
    StandTank(1, 100, 400).angle = 0;
    Tank& inBand = StandTank(2, 500, 398);     // rows 392..397, all inside the band
    Tank& below = StandTank(3, 600, 420, 30);  // rows 414..419, below it
    Tank& dead = StandTank(4, 700, 400, 0);
    FireBeam(1);
    EXPECT_EQ(inBand.health, 100 - 7 * 7);  // row 394 twice
    EXPECT_EQ(below.health, 30);
    EXPECT_EQ(dead.health, 0);
}

}  // namespace
