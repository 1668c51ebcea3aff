// effects_test.cpp - the rolling magnetoids, the burrowing plasma and the
// tachion beam: where a rolling shell stops, what the burrower eats and
// whom it drains, and the band the beam burns.
#include "ballistics/effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <utility>

#include "ballistics_fixture.h"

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

class BurrowTest : public BallisticsTest {
  protected:
    // The bottom row alone is ground, but for the columns given (first,
    // last, surface row): a pocket the burrower cannot leave.
    struct Columns {
        int first, last, surface;
    };
    static void Pocket(std::initializer_list<Columns> pocket) {
        SetFlatGround(599);
        for (const Columns& columns : pocket)
            for (int c = columns.first; c <= columns.last; ++c) gameState.surfaceY[c] = columns.surface;
        PaintGround();
    }
    // After the burrow: a pixel of the field is air in the ground cells and
    // white on the screen exactly where it was air before or is in `eaten`.
    static void ExpectEaten(const std::set<std::pair<int, int>>& eaten) {
        for (int x = 0; x < 800; ++x)
            for (int y = 55; y < 600; ++y) {
                const bool air = y < gameState.surfaceY[x] || eaten.count({x, y}) != 0;
                if ((GroundCell(x, y) == 0) != air || White(x, y) != air) {
                    ADD_FAILURE() << "(" << x << ", " << y << ") should be " << (air ? "air" : "ground")
                                  << ": its cell is " << GroundCell(x, y) << ", its grey " << ReadPixel(x, y);
                    return;
                }
            }
    }
    static std::set<std::pair<int, int>> Blocks(std::initializer_list<Box> boxes) {
        std::set<std::pair<int, int>> pixels;
        for (const Box& b : boxes)
            for (int x = b.x; x < b.x + b.w; ++x)
                for (int y = b.y; y < b.y + b.h; ++y) pixels.insert({x, y});
        return pixels;
    }
};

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

// The burrower moves on the lattice of steps 2u from where it starts, to
// targets in the ground only, and only a diagonal move eats: the 2u x 2u
// block on its own side of the target, the target's column and row left.
//
// "Blazer" (u = 2) from column 400, whose surface is row 596, with columns
// 401..404 ground from row 592 and only the bottom row elsewhere.  The
// lattice points in the ground are (400, 596), (404, 592) and (404, 596):
// the rows 600 and below are off the field, the other columns hold no
// lattice row in the ground.  Of their moves two are diagonal: (400, 596)
// up to (404, 592) eats columns 400..403, rows 593..596; (404, 592) down to
// (400, 596) eats columns 404..401, rows 592..595.  In 800 moves about a
// third of them from each point, both are taken.
//
// The same pocket against either edge of the field, from column 795 with
// columns 796..799 ground from row 592, and from column 4 with columns 0..3:
// the lattice points beyond the edge are off the field, those on the edge
// column (799, 0) are taken.
//
// "Plazmoseed" (u = 1) from column 400, surface 598, with columns 398 and
// 399 ground from row 596: the points (400, 598), (398, 596), (398, 598);
// up-left eats columns 400..399, rows 598..597; down-right eats columns
// 398..399, rows 596..597.
TEST_F(BurrowTest, InAPocketItEatsTheBlocksOfItsDiagonalMovesAndNothingElse) {
    const struct {
        const char* what;
        int w, x;
        std::initializer_list<Columns> pocket;
        std::initializer_list<Box> eaten;
    } cases[] = {
        {"Blazer", 8, 400, {{400, 400, 596}, {401, 404, 592}}, {{400, 593, 4, 4}, {401, 592, 4, 4}}},
        {"Blazer at the right edge",
         8,
         795,
         {{795, 795, 596}, {796, 799, 592}},
         {{795, 593, 4, 4}, {796, 592, 4, 4}}},
        {"Blazer at the left edge", 8, 4, {{4, 4, 596}, {0, 3, 592}}, {{1, 593, 4, 4}, {0, 592, 4, 4}}},
        {"Plazmoseed", 7, 400, {{400, 400, 598}, {398, 399, 596}}, {{399, 597, 2, 2}, {398, 596, 2, 2}}},
        // Alone on the lattice: every neighbour lies in the air or off the
        // field, so nothing is eaten.
        {"Blazer alone", 8, 400, {{400, 400, 598}}, {}},
        {"Plazmoseed alone", 7, 400, {{400, 400, 598}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetTestHost();
        Pocket(c.pocket);
        std::srand(5);
        BurrowPlasma(c.x, c.w);
        ExpectEaten(Blocks(c.eaten));
        for (const Box& b : Refreshes()) EXPECT_EQ(b, Field);
    }
    // Alone, the move counter never reaches 20: the field is refreshed
    // once, at the end.
    EXPECT_EQ(Refreshes().size(), 1u);
}

// The Blazer's pocket of the test above, with tanks whose boxes (10 columns
// either side of x, rows y..y + 10) just take in or just miss an edge of
// the eaten blocks: X, columns 400..403 by rows 593..596, eaten on every
// move up from (400, 596), and Y, columns 401..404 by rows 592..595, on
// every move down from (404, 592).  Each eaten pixel in a box costs one
// point, each time it is eaten.
TEST_F(BurrowTest, TanksLoseAPointForEveryPixelEatenInTheirBox) {
    const int full = 100000;
    const struct {
        int x, y;
    } tanks[] = {
        {390, 590},  // 1: column 400 of X, 4 pixels a move up
        {389, 590},  // 2: up to column 399: nothing
        {414, 590},  // 3: column 404 of Y, 4 pixels a move down
        {415, 590},  // 4: from column 405: nothing
        {402, 582},  // 5: down to row 592, that of Y: 4 pixels a move down
        {402, 581},  // 6: down to row 591: nothing
        {402, 596},  // 7: from row 596, that of X: 4 pixels a move up
        {402, 597},  // 8: from row 597: nothing
    };
    Pocket({{400, 400, 596}, {401, 404, 592}});
    for (int k = 0; k < 8; ++k) StandTank(k + 1, tanks[k].x, tanks[k].y, full);
    std::srand(5);
    BurrowPlasma(400, 8);
    int loss[8];
    for (int k = 0; k < 8; ++k) loss[k] = full - gameState.tanks[k].health;
    const int up = loss[0] / 4, down = loss[2] / 4;  // the moves that ate X and Y
    EXPECT_GT(up, 0);
    EXPECT_GT(down, 0);
    EXPECT_EQ(loss[0], 4 * up);
    EXPECT_EQ(loss[2], 4 * down);
    EXPECT_EQ(loss[4], loss[2]);
    EXPECT_EQ(loss[6], loss[0]);
    for (int k : {1, 3, 5, 7}) EXPECT_EQ(loss[k], 0) << "tank " << k + 1;
    // Every 20th taken move refreshes the field, and the diagonal moves are
    // only some of those taken.
    EXPECT_GE(static_cast<int>(Refreshes().size()), 1 + (1 + up + down) / 20);

    // The same walk (the same seed) under a tank whose box holds both
    // blocks whole: 16 points a move, though the two blocks cover only 23
    // pixels.
    ResetTestHost();
    Pocket({{400, 400, 596}, {401, 404, 592}});
    for (Tank& tank : gameState.tanks) tank.health = 0;
    Tank& over = StandTank(1, 402, 590, full);
    std::srand(5);
    BurrowPlasma(400, 8);
    EXPECT_EQ(full - over.health, 16 * (up + down));
}

TEST_F(BurrowTest, HealthStopsAtZero) {
    SetFlatGround(300);
    Tank& tank = StandTank(2, 400, 300, 3);
    std::srand(33);
    BurrowPlasma(400, 8);
    EXPECT_EQ(tank.health, 0);
}

// Only a burrower burrows.  Any other weapon number, or one that names no
// weapon, leaves the ground cells, the screen, the tanks and the random
// draws as they were and refreshes nothing: a weapon without a burrowing
// step would otherwise draw its moves for ever, and a number off the
// catalogue has no step to read.
TEST_F(BurrowTest, AnyOtherWeaponLeavesEverythingAsItWas) {
    for (int w : {-1, 0, 1, 5, 6, 9, 12, 13, 14}) {
        SCOPED_TRACE(w);
        ResetTestHost();
        SetFlatGround(300);
        PaintGround();
        MaskFromSurface();
        Tank& tank = StandTank(1, 400, 300, 100);
        std::srand(5);
        const int firstDraw = std::rand();
        std::srand(5);
        BurrowPlasma(400, w);
        EXPECT_EQ(std::rand(), firstDraw) << "a draw was taken";
        ExpectEaten({});
        EXPECT_TRUE(Refreshes().empty());
        EXPECT_EQ(tank.health, 100);
    }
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

// A slanted beam from the tank at (400, 500), pivot (400, 494), checked by
// what its rule implies rather than by its samples one by one.  Along the
// beam's direction (cos a, -sin a) a point of the screen lies t pixels from
// the pivot, across it s pixels; a sample of cross-section d, offset r, lies
// at t = d, s = r, and the rounding to a pixel moves either by at most
// (|cos a| + |sin a|) / 2.  So every pixel the beam changes lies within
// cross-sections 16..last and offsets -10..10, give or take that; the band
// reaches both its edges, its first cross-section and its last; and the
// burning draws one rand() a sample in the field, 22 a cross-section (the
// centre twice), at most 22 for each of cross-sections 16..last and at
// least 22 for each whose samples all round into the field.
//
// Worked out by hand, with the field x 0..799, y 56..599 for a sample:
//   37 deg, cos .79864, sin .60182: the centre reaches x = 799 at d =
//     399 / .79864 = 499.6, so the last is 500; the far edge of the band
//     (x + 10 sin) stays under 799.5 while d < 393.48 / .79864 = 492.7.
//   53 deg, cos .60182, sin .79864: the centre reaches y = 55 at d =
//     439 / .79864 = 549.7 (x = 799 only at 663), so 550; the upper edge
//     (y - 10 cos) stays at 55.5 or more while d <= 541.
//   120 deg, cos -.5, sin .86603: y = 55 at d = 506.9, so 507 (x = 0 only
//     at 800); the upper edge (y - 5) stays in while d <= 500.
//   165 deg, cos -.96593, sin .25882: x = 0 at d = 414.1, so 415; the near
//     edge (x - 2.59) stays above -0.5 while d <= 411.
TEST_F(BeamTest, SlantedBeamBurnsItsBandUpToTheFieldsEdge) {
    const struct {
        int angle, last, lastWhole;  // the last cross-section, the last all in the field
    } cases[] = {{37, 500, 492}, {53, 550, 541}, {120, 507, 500}, {165, 415, 411}};
    for (const auto& c : cases) {
        ResetTestHost();
        SetFlatGround(55);
        FillArea(0, 0, 800, 55, 0x808080);
        FillArea(0, 55, 800, 545, 0x000000);
        StandTank(1, 400, 500).angle = c.angle;
        std::srand(2);
        FireBeam(1);
        const int afterBeam = std::rand();
        std::srand(2);
        int draws = 0;
        while (draws < 30000 && std::rand() != afterBeam) ++draws;

        const double a = c.angle * 3.141592653589793 / 180, cs = std::cos(a), sn = std::sin(a);
        const double slack = (std::fabs(cs) + std::fabs(sn)) / 2 + 1e-3;
        double nearest = 1e9, farthest = -1e9, leftmost = 1e9, rightmost = -1e9;
        int changed = 0;
        for (int x = 0; x < 800; ++x) {
            for (int y = 0; y < 55; ++y)
                ASSERT_EQ(ReadPixel(x, y), 0x80) << c.angle << ": " << x << ", " << y;
            for (int y = 55; y < 600; ++y) {
                const bool cleared = GroundCell(x, y) == 0;
                ASSERT_EQ(White(x, y), cleared) << c.angle << ": " << x << ", " << y;
                if (!cleared) continue;
                ++changed;
                const double t = (x - 400) * cs - (y - 494) * sn, s = (x - 400) * sn + (y - 494) * cs;
                ASSERT_GE(t, 16 - slack) << c.angle << ": " << x << ", " << y;
                ASSERT_LE(t, c.last + slack) << c.angle << ": " << x << ", " << y;
                ASSERT_LE(std::fabs(s), 10 + slack) << c.angle << ": " << x << ", " << y;
                nearest = std::min(nearest, t);
                farthest = std::max(farthest, t);
                leftmost = std::min(leftmost, s);
                rightmost = std::max(rightmost, s);
            }
        }
        EXPECT_LE(nearest, 16 + slack) << c.angle;
        EXPECT_GE(farthest, c.last - slack) << c.angle;
        EXPECT_LE(leftmost, -10 + slack) << c.angle;
        EXPECT_GE(rightmost, 10 - slack) << c.angle;
        EXPECT_GE(draws, 22 * (c.lastWhole - 15)) << c.angle;
        EXPECT_LE(draws, 22 * (c.last - 15)) << c.angle;
        EXPECT_GE(draws, changed) << c.angle << ": a draw for every pixel burnt";
        EXPECT_EQ(Refreshes(), (std::vector<Box>{Field, Field})) << c.angle;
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
