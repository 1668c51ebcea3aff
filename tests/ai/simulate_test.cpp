// simulate_test.cpp - the two simulated flights of the computer's aim: the
// coarse one against the plain step-by-step evaluation, the side walls of
// both, a shell at rest at a wall, and the step limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/aim.h"
#include "ai/coarse_reference.h"
#include "ai/fine_reference.h"
#include "core/state.h"
#include "terrain/terrain.h"

namespace {

enum Walls { Bounce, Wrap, Open };

void SetWalls(Walls walls) {
    gameSettings.reflectWalls = walls == Bounce ? 1 : 0;
    gameSettings.transparentSideWalls = walls == Open ? 1 : 0;
}

const char* WallsName(Walls walls) { return walls == Bounce ? "bounce" : walls == Wrap ? "wrap" : "open"; }

float Radians(int degrees) { return static_cast<float>(degrees * 3.141592653589793 / 180); }

class SimulateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gameSettings = GameSettings{};
        gameState.windForce = 0;
        SetFlatSurface(500);
    }
    static void SetFlatSurface(int row) {
        for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = row;
    }
};

struct Point {
    int x, y;
    bool operator==(const Point&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

Point Coarse(float x0, float y0, float v, float theta) {
    Point p;
    SimulateCoarse(x0, y0, v, theta, p.x, p.y);
    return p;
}

Point Plain(float x0, float y0, float v, float theta, long long* steps = nullptr) {
    Point p;
    reference::PlainCoarse(x0, y0, v, theta, p.x, p.y, steps);
    return p;
}

Point Fine(float x0, float y0, float v, float theta) {
    Point p;
    SimulateFine(x0, y0, v, theta, p.x, p.y);
    return p;
}

Point PlainFine(float x0, float y0, float v, float theta, long long* steps = nullptr) {
    Point p;
    reference::PlainFine(x0, y0, v, theta, p.x, p.y, steps);
    return p;
}

// A landscape of the generator's hills, now and then with the marks of
// play on it: flat beds, deep pits down to the bottom row, narrow spikes up
// to the panel's edge, and wide craters.
void RandomLandscape() {
    GenerateTerrain();
    const int marks = std::rand() % 8;
    for (int m = 0; m < marks; ++m) {
        const int kind = std::rand() % 4, first = std::rand() % TerrainColumns;
        const int width = kind == 2 ? 1 + std::rand() % 4 : 5 + std::rand() % 80;
        const int row = kind == 0 ? 55 + std::rand() % 545 : kind == 1 ? 599 : kind == 2 ? 55 : 0;
        for (int c = first; c < first + width && c < TerrainColumns; ++c) {
            if (kind == 3) {
                const int dx = c - first - width / 2;
                const int depth =
                    static_cast<int>(std::sqrt(static_cast<double>(width * width / 4 - dx * dx)));
                gameState.surfaceY[c] = std::min(599, gameState.surfaceY[c] + depth);
            } else {
                gameState.surfaceY[c] = row;
            }
        }
    }
}

TEST_F(SimulateTest, CoarseFlightLandsWhereThePlainStepByStepFlightLands) {
    // 10,000 shots and more: grid and other powers and angles, starts on
    // the ground and anywhere in the field, every wind, every side-wall
    // rule, on 100 landscapes.
    std::srand(20240611);
    int cases = 0;
    long long longest = 0;
    for (int field = 0; field < 100; ++field) {
        RandomLandscape();
        for (int shot = 0; shot < 110; ++shot) {
            const Walls walls = static_cast<Walls>(std::rand() % 3);
            SetWalls(walls);
            gameState.windForce = std::rand() % 1998 - 999;
            const int power = 10 + std::rand() % 981, angle = std::rand() % 181;
            const int x = std::rand() % TerrainColumns;
            const int y = std::rand() % 4 == 0 ? 55 + std::rand() % 545 : gameState.surfaceY[x];
            const float x0 = static_cast<float>(x), y0 = static_cast<float>(y - 6);
            const float v = static_cast<float>(power / 5), theta = Radians(angle);
            long long steps = 0;
            const Point expected = Plain(x0, y0, v, theta, &steps);
            longest = std::max(longest, steps);
            ASSERT_EQ(Coarse(x0, y0, v, theta), expected)
                << "field " << field << ": power " << power << ", angle " << angle << ", start (" << x << ", "
                << y - 6 << "), wind " << gameState.windForce << ", " << WallsName(walls);
            ++cases;
        }
    }
    EXPECT_GE(cases, 10000);
    // The game's flights stay far below the step limit.
    EXPECT_LT(longest, CoarseStepLimit / 4);
}

TEST_F(SimulateTest, CoarseFlightMatchesThePlainOneAtTheEdgesOfTheField) {
    // Starts on and beyond the walls, shells at rest, speeds that make the
    // wall estimate negative, and the strongest winds.
    std::srand(7);
    RandomLandscape();
    const float starts[] = {-3.0f, -1.0f, -0.5f, 0.0f, 0.5f, 798.0f, 799.0f, 799.5f, 800.0f, 803.0f};
    const float speeds[] = {0.0f, 2.0f, -2.0f, 40.0f, 198.0f, -198.0f};
    const int winds[] = {-999, -99, 0, 99, 998};
    for (Walls walls : {Bounce, Wrap, Open}) {
        SetWalls(walls);
        for (int wind : winds) {
            gameState.windForce = wind;
            for (float x0 : starts)
                for (float v : speeds)
                    for (int angle : {0, 30, 90, 150, 180, 270})
                        ASSERT_EQ(Coarse(x0, 300, v, Radians(angle)), Plain(x0, 300, v, Radians(angle)))
                            << WallsName(walls) << ", wind " << wind << ", start " << x0 << ", speed " << v
                            << ", angle " << angle;
        }
    }
}

// The number of random shots of the fine flight's comparison:
// VORLIX_FINE_SHOTS, or 10,000.
int FineShots() {
    const char* text = std::getenv("VORLIX_FINE_SHOTS");
    const long long asked = text ? std::atoll(text) : 0;
    return asked > 0 ? static_cast<int>(std::min<long long>(asked, INT_MAX)) : 10000;
}

TEST_F(SimulateTest, FineFlightLandsWhereThePlainStepByStepFlightLands) {
    // Powers and angles of the grid, of the corrections and of a
    // hand-edited saved game (-20..1010, -92..182 degrees); starts on the
    // ground, anywhere in the field and beyond its sides; winds of the
    // game and of a hand-edited settings file up to the extremes of an
    // int; every side-wall rule; landscapes with the marks of play.
    std::srand(20261226);
    const int shots = FineShots();
    long long longest = 0;
    for (int shot = 0; shot < shots; ++shot) {
        if (shot % 100 == 0) RandomLandscape();
        const Walls walls = static_cast<Walls>(std::rand() % 3);
        SetWalls(walls);
        const int windKind = std::rand() % 16;
        gameState.windForce = windKind < 12    ? std::rand() % 1999 - 999
                              : windKind == 12 ? std::rand() % 200001 - 100000
                              : windKind == 13 ? INT_MAX - std::rand() % 3
                              : windKind == 14 ? INT_MIN + std::rand() % 3
                                               : std::rand() * (std::rand() % 2 ? 1 : -1);
        const int power = std::rand() % 1031 - 20, angle = std::rand() % 275 - 92;
        const int x = std::rand() % 8 == 0 ? std::rand() % 1000 - 100 : std::rand() % TerrainColumns;
        const int column = std::clamp(x, 0, TerrainColumns - 1);
        const int y = std::rand() % 4 == 0 ? std::rand() % 700 - 100 : gameState.surfaceY[column];
        const float x0 = static_cast<float>(x), y0 = static_cast<float>(y - 6);
        const float v = static_cast<float>(power / 5), theta = Radians(angle);
        long long steps = 0;
        const Point expected = PlainFine(x0, y0, v, theta, &steps);
        longest = std::max(longest, steps);
        ASSERT_EQ(Fine(x0, y0, v, theta), expected)
            << "shot " << shot << ": power " << power << ", angle " << angle << ", start (" << x << ", "
            << y - 6 << "), wind " << gameState.windForce << ", " << WallsName(walls);
    }
    EXPECT_LE(longest, FineStepLimit);
}

TEST_F(SimulateTest, FineFlightMatchesThePlainOneAtTheEdgesOfItsQuietRuns) {
    // Where a run of steps passed over would be wrong by the least: shells
    // that skim a flat ground or a spike at a fraction of a pixel, rows
    // that round across a half, columns that creep up to a wall and turn
    // back or touch it, and starts exactly on the walls.
    std::srand(5);
    int cases = 0;
    const float halves[] = {0.0f, 1e-6f, 0.25f, 0.4999f, 0.5f, 0.75f};
    for (Walls walls : {Bounce, Wrap, Open}) {
        SetWalls(walls);
        for (int ground : {56, 300, 599}) {
            SetFlatSurface(ground);
            // A narrow spike in the middle of some fields.
            if (ground == 300) gameState.surfaceY[400] = gameState.surfaceY[401] = 120;
            for (float below : halves)
                for (int angle : {0, 1, 180, 179, 90})
                    for (int wind : {0, 37, -999}) {
                        gameState.windForce = wind;
                        for (float x0 : {2.0f, 350.0f, 398.5f, 797.0f}) {
                            // The rounded row of the start is ground - 1, or
                            // ground once the half is crossed.
                            const float y0 =
                                static_cast<float>(ground) - 0.5f - below + (below == 0.5f ? 1e-3f : 0);
                            for (float v : {0.0f, 0.2f, 4.0f, 40.0f, 198.0f}) {
                                ASSERT_EQ(Fine(x0, y0, v, Radians(angle)),
                                          PlainFine(x0, y0, v, Radians(angle)))
                                    << WallsName(walls) << ", ground " << ground << ", start (" << x0 << ", "
                                    << y0 << "), speed " << v << ", angle " << angle << ", wind " << wind;
                                ++cases;
                            }
                        }
                    }
        }
        SetFlatSurface(500);
        // Shells near a wall with the wind pushing them at it or back: the
        // column's turn comes just before the wall, on it or beyond it.
        for (float x0 : {0.0f, 1e-4f, 0.5f, 3.0f, 796.0f, 798.5f, 799.0f, 799.0f - 1e-4f}) {
            for (int wind = -120; wind <= 120; wind += 6) {
                gameState.windForce = wind;
                for (int angle : {88, 89, 90, 91, 92, 60, 120}) {
                    const float v = static_cast<float>(10 + std::rand() % 60);
                    ASSERT_EQ(Fine(x0, 300, v, Radians(angle)), PlainFine(x0, 300, v, Radians(angle)))
                        << WallsName(walls) << ", start " << x0 << ", speed " << v << ", angle " << angle
                        << ", wind " << wind;
                    ++cases;
                }
            }
        }
    }
    EXPECT_GT(cases, 20000);
}

TEST_F(SimulateTest, WallSettingsOutsideTheMenuLeaveTheSidesOpen) {
    // A hand-edited settings file may hold any numbers.  Only reflectWalls
    // 1 or 0 with closed sides (transparentSideWalls 0) bounce or bring the
    // shell back; with any other pair the shell flies on outside the field.
    std::srand(11);
    RandomLandscape();
    const struct { int reflect, transparent; } settings[] = {{2, 0}, {-1, 0}, {1, 2}, {0, -1}, {0, 5}};
    for (int wind : {-999, 0, 998}) {
        gameState.windForce = wind;
        for (float x0 : {100.0f, 700.0f})
            for (int angle : {0, 20, 160, 180}) {
                const float theta = Radians(angle);
                SetWalls(Open);
                const Point coarse = Coarse(x0, 300, 150, theta), fine = Fine(x0, 300, 150, theta);
                for (const auto& walls : settings) {
                    gameSettings.reflectWalls = walls.reflect;
                    gameSettings.transparentSideWalls = walls.transparent;
                    const std::string shot = "reflect " + std::to_string(walls.reflect) + ", transparent " +
                                             std::to_string(walls.transparent) + ", wind " +
                                             std::to_string(wind) + ", start " + std::to_string(x0) +
                                             ", angle " + std::to_string(angle);
                    EXPECT_EQ(Plain(x0, 300, 150, theta), coarse) << shot;
                    EXPECT_EQ(Coarse(x0, 300, 150, theta), coarse) << shot;
                    EXPECT_EQ(Fine(x0, 300, 150, theta), fine) << shot;
                }
            }
    }
}

// Landing points of the coarse flight worked out by hand from its rules, on
// ground flat at row 500: X = x0 + C V t / 100000 + (W t^2 / 2) / 100000
// with W = wind / 10, Y = y0 - S V t / 100000 + 49 t^2 / 100000, each
// division truncating toward zero.  They hold the constants of those rules
// and of the wall events for the game's flight and for the plain one that
// the other tests and the benchmark compare it with.
TEST_F(SimulateTest, CoarseFlightsWorkedOutByHand) {
    const struct {
        const char* what;
        Walls walls;
        int wind;
        float x0, y0, v;
        int angle;
        Point landing;
    } cases[] = {
        // 49 t^2 / 100000 first reaches 200 at t = 639 (199 at 638).
        {"at rest", Bounce, 0, 400, 300, 0, 90, {400, 500}},
        // C = 1000, S = 0: one column a step, 639 steps.
        {"level to the right", Bounce, 0, 100, 300, 100, 0, {739, 500}},
        // W = 50: (50 x 639^2 / 2) / 100000 = 10208025 / 100000, 102 columns.
        {"at rest in a wind of 509", Bounce, 509, 400, 300, 0, 90, {502, 500}},
        // W = -50: -102.08 truncates to -102.
        {"at rest in a wind of -505", Bounce, -505, 400, 300, 0, 90, {298, 500}},
        // W = 9 / 10 = 0: no drift at all.
        {"at rest in a wind of 9", Bounce, 9, 400, 300, 0, 90, {400, 500}},
        // Column 800 at t = 100, row 300 + 4 = 304.  VX = 100000 / 1000 = 100,
        // VY = 9 x 100 / 100 = 9, P = sqrt(10081) = 100.404: S = trunc(-9000 /
        // P) = -89, C = trunc(-100000 / P) = -995, V = 100, from (799, 304).
        // Then Y = 304 + trunc(8900 t / 100000) + trunc(49 t^2 / 100000)
        // first reaches 500 at t = 550 (48 + 148), where X = 799 - 547.
        {"level into the bouncing wall", Bounce, 0, 700, 300, 100, 0, {252, 500}},
        // The same wall event wrapping round: from 800 - 800 = 0 with C = 995.
        {"level into the wrapping wall", Wrap, 0, 700, 300, 100, 0, {547, 500}},
        // Through the open side: only the bottom stops it, when 49 t^2 /
        // 100000 passes 298 at t = 782 (29964676 / 100000).
        {"level out of the open side", Open, 0, 700, 300, 100, 0, {1482, 599}},
        // Straight up at speed 2000 it would come down after some 40800
        // steps; the flight ends at the step limit, step 32767 (the 32768th):
        // Y = 300 - 1000 x 32767 x 2000 / 100000 + 49 x 32767^2 / 100000 =
        // 300 - 655340 + 526101.
        {"up past the step limit", Bounce, 0, 400, 300, 2000, 90, {400, -128939}},
    };
    for (const auto& c : cases) {
        SetWalls(c.walls);
        gameState.windForce = c.wind;
        EXPECT_EQ(Coarse(c.x0, c.y0, c.v, Radians(c.angle)), c.landing) << c.what;
        EXPECT_EQ(Plain(c.x0, c.y0, c.v, Radians(c.angle)), c.landing) << c.what << ", the plain flight";
    }
}

TEST_F(SimulateTest, ShellAtRestFallsStraightDown) {
    // Hand-worked: the coarse row 300 + 49 t^2 / 100000 reaches 500 at
    // step 639; the fine one, in steps of 0.1, passes 500 at t = 6.4 with
    // row 500.7, which rounds to 501.
    EXPECT_EQ(Coarse(400, 300, 0, Radians(90)), (Point{400, 500}));
    EXPECT_EQ(Fine(400, 300, 0, Radians(90)), (Point{400, 501}));
}

TEST_F(SimulateTest, LaunchBelowTheGroundIsNotTestedAtTheStart) {
    // From a row below the ground, a fast shot straight up is out of the
    // ground after its first step, so it flies on and comes down later,
    // drifted by the wind.
    gameState.windForce = 300;
    const Point coarse = Coarse(400, 501, 200, Radians(90));
    EXPECT_EQ(coarse, Plain(400, 501, 200, Radians(90)));
    EXPECT_GT(coarse.x, 400);
    const Point fine = Fine(400, 502, 40, Radians(90));
    EXPECT_GT(fine.x, 400);
}

// A start beyond or at a wall, and a start inside the field that flies the
// same path from the first step on.
struct WallCase {
    Walls walls;
    float startX, speed;     // the flight starting at the wall event
    float sameX, sameSpeed;  // the flight it must equal
};

TEST_F(SimulateTest, CoarseWallsRestartTheFlightAtTheWallPoint) {
    // Angle 0: the shell flies level, to the right for a positive speed.
    const WallCase cases[] = {
        {Bounce, 800, 10, 799, -10},                               // bounce: back from column 799
        {Bounce, 800.6f, 10, 799, -10}, {Bounce, -1, -10, 0, 10},  // and from column 0
        {Wrap, 800, 10, 0, 10},                                    // wrap-around: 800 - 800 = 0
        {Wrap, 805, 10, 0, 10},                                    // 800 - 805, clamped to 0
        {Wrap, -1, -10, 799, -10},                                 // 800 + 1, clamped to 799
    };
    for (int wind : {0, 640, -999}) {
        gameState.windForce = wind;
        for (const WallCase& c : cases) {
            SetWalls(c.walls);
            EXPECT_EQ(Coarse(c.startX, 300, c.speed, 0), Coarse(c.sameX, 300, c.sameSpeed, 0))
                << WallsName(c.walls) << " from " << c.startX << ", wind " << wind;
        }
    }
}

TEST_F(SimulateTest, FineWallsRestartTheFlightAtTheWallPoint) {
    // Without wind the first step of the two flights is the same length,
    // so they pass the same points.
    const WallCase cases[] = {
        {Bounce, 800.6f, 10, 799, -10},  // 800.6 becomes 799
        {Bounce, -1.5f, -10, 0, 10},     // -1.5 becomes 0
        {Wrap, 799.5f, 10, 0.5f, 10},    // 799.5 comes back at 0.5
        {Wrap, -1.5f, -10, 799, -10},    // -1.5 comes back at 801.5, clamped to 799
    };
    for (const WallCase& c : cases) {
        SetWalls(c.walls);
        EXPECT_EQ(Fine(c.startX, 300, c.speed, 0), Fine(c.sameX, 300, c.sameSpeed, 0))
            << WallsName(c.walls) << " from " << c.startX;
    }
}

TEST_F(SimulateTest, OpenWallsLetTheShellLandOutsideTheField) {
    SetWalls(Open);
    for (Point p : {Coarse(800, 300, 10, 0), Fine(800.5f, 300, 10, 0)}) {
        EXPECT_GT(p.x, 799);
        EXPECT_GT(p.y, 598);
    }
    for (Point p : {Coarse(-1, 300, -10, 0), Fine(-1.5f, 300, -10, 0)}) {
        EXPECT_LT(p.x, 0);
        EXPECT_GT(p.y, 598);
    }
    // The same shots with closed walls come down on the ground.
    for (Walls walls : {Bounce, Wrap}) {
        SetWalls(walls);
        for (Point p : {Coarse(800, 300, 10, 0), Fine(800.5f, 300, 10, 0)}) {
            EXPECT_GE(p.x, 0) << WallsName(walls);
            EXPECT_LE(p.x, 799) << WallsName(walls);
            EXPECT_GE(p.y, 500) << WallsName(walls);
            EXPECT_LE(p.y, 503) << WallsName(walls);
        }
    }
}

TEST_F(SimulateTest, ShellAtRestAtAWallKeepsItsDirectionAndFalls) {
    // Speed 0 at a wall event: no new direction can be worked out; the
    // shell falls from the wall point instead of getting lost.
    struct RestCase {
        Walls walls;
        float coarseStart, fineStart;
        int expectedX;
    };
    const RestCase cases[] = {
        {Bounce, 800, 800.5f, 799},
        {Bounce, -1, -0.5f, 0},
        {Wrap, 800, 800.5f, 0},
        {Wrap, -1, -0.5f, 799},
    };
    for (const RestCase& c : cases) {
        SetWalls(c.walls);
        EXPECT_EQ(Coarse(c.coarseStart, 300, 0, Radians(90)), (Point{c.expectedX, 500}))
            << WallsName(c.walls) << " from " << c.coarseStart;
        EXPECT_EQ(Fine(c.fineStart, 300, 0, Radians(90)), (Point{c.expectedX, 501}))
            << WallsName(c.walls) << " from " << c.fineStart;
    }
}

TEST_F(SimulateTest, WindFarBeyondTheGameStillEndsBothFlights) {
    // Only a hand-edited settings file gives such a wind; it pins the shell
    // to the walls, and the flights end at the step limit instead of
    // running on for ever.
    for (int wind : {100000, 2000000000, -2000000000}) {
        gameState.windForce = wind;
        for (Walls walls : {Bounce, Wrap, Open}) {
            SetWalls(walls);
            long long steps = 0;
            const Point plain = Plain(400, 300, 100, 1.0f, &steps);
            EXPECT_LE(steps, CoarseStepLimit);
            const Point coarse = Coarse(400, 300, 100, 1.0f), fine = Fine(400, 300, 100, 1.0f);
            EXPECT_EQ(coarse, plain) << WallsName(walls) << ", wind " << wind;
            // Closed sides put a shell that leaves the field back inside it,
            // so both flights end on a column of the field.
            if (walls != Open) {
                for (const Point& p : {coarse, fine}) {
                    EXPECT_GE(p.x, 0) << WallsName(walls) << ", wind " << wind << ": " << p;
                    EXPECT_LE(p.x, 799) << WallsName(walls) << ", wind " << wind << ": " << p;
                }
            }
        }
    }
}

}  // namespace
