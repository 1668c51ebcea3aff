// flight_test.cpp - the flight of shells: the step rule, the side walls at
// their edge values, the stop tests, the trail, the marker over shells
// above the field, and the refreshes that animate a flight.
#include "ballistics/flight.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "ballistics_fixture.h"
#include "draw/raster.h"

namespace {

struct Stop {
    int x, y;
    bool operator==(const Stop&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stop& s) { return out << "(" << s.x << ", " << s.y << ")"; }

class FlightTest : public BallisticsTest {
  protected:
    // One shell from (x, y); the trail is kept on screen.
    static Stop Fly(int x, int y, int power, int angle, int eraseTrails = 0) {
        int stopX = -1, stopY = -1;
        FlyProjectiles(1, &x, &y, &power, &angle, &stopX, &stopY, 1, eraseTrails);
        return {stopX, stopY};
    }
    // A shell moves at most 2 pixels a step, so it stops on the ground row
    // or one row into the ground.
    static bool OnGroundRow(int y, int ground) { return y == ground || y == ground + 1; }
    static void UseWalls(int reflect, int transparent) {
        gameSettings.reflectWalls = reflect;
        gameSettings.transparentSideWalls = transparent;
    }
};

TEST(FlightStepTest, HalvesOnlyWhileTheStepIsLongerThanTwoPixels) {
    // t = -dt/2 cancels the gravity terms exactly, so with dt a power of two
    // the step is exactly |v * dt| long.
    const float one = 16.0f, above = std::nextafter(16.0f, 100.0f);
    struct Case {
        float v, t, dt, expected;
    } cases[] = {
        {one, -0.0625f, 0.125f, 0.125f},     // exactly 2 pixels: kept
        {above, -0.0625f, 0.125f, 0.0625f},  // one step of float above 2: halved once
        {0.0f, 0.0f, 0.1f, 0.1f},            // gravity alone, 0.049 pixels
        {198.0f, 0.0f, 0.1f, 0.1f / 16},     // power 990: 19.8 pixels a step, halved four times
    };
    for (const Case& c : cases) EXPECT_EQ(FlightStep(c.v, 1.0f, 0.0f, 0.0f, c.t, c.dt), c.expected) << c.v;
    // A step that fits is never made longer.
    EXPECT_EQ(FlightStep(1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.001f), 0.001f);
}

TEST_F(FlightTest, StraightUpComesDownOnTheShootersOwnTank) {
    SetFlatGround(300);
    StandTank(1, 400, 300);
    // The launch point of a tank at (400, 300) with its barrel at 90 degrees.
    const Stop stop = Fly(400, 279, 300, 90);
    EXPECT_EQ(stop.x, 400);
    // Stopped by the tank's box (rows 293..300), above the ground row.
    EXPECT_GE(stop.y, 293);
    EXPECT_LT(stop.y, 300);
}

TEST_F(FlightTest, LaunchPointUnderTheGroundIsTestedOnlyFromTheSecondPass) {
    SetFlatGround(300);
    const Stop stop = Fly(400, 350, 100, 90);
    // Stopped one step up from the launch point, not at it.
    EXPECT_EQ(stop.x, 400);
    EXPECT_LT(stop.y, 350);
    EXPECT_GT(stop.y, 346);
}

TEST_F(FlightTest, LastDotOfTheTrailEndsAtTheStopPoint) {
    const Stop stop = Fly(100, 300, 100, 45);
    EXPECT_TRUE(OnGroundRow(stop.y, 500)) << stop.y;
    // A 2 x 2 square whose lower right pixel is the stop point.
    EXPECT_TRUE(Black(stop.x, stop.y));
    EXPECT_TRUE(Black(stop.x - 1, stop.y - 1));
    EXPECT_TRUE(White(stop.x + 1, stop.y));
    EXPECT_TRUE(White(stop.x, stop.y + 1));
}

// A shell from (799, 300) moving right 1.6 pixels a step reaches 800.6 in
// its second pass: it is put back at 799 and comes back leftward.  The
// ground (or a tank) at column 799 would stop it there, but a wall event
// starts a new segment at time 0, so that pass tests only the bottom.
TEST_F(FlightTest, BounceAt800Point6ComesBackWithoutATestInTheWallPass) {
    gameSettings.immediateTrajectory = 1;
    const Stop onGround = [] {
        gameState.surfaceY[799] = 100;
        return Fly(799, 300, 80, 0);  // 1.6 pixels a step
    }();
    EXPECT_TRUE(OnGroundRow(onGround.y, 500)) << onGround.y;
    EXPECT_LT(onGround.x, 750);
    EXPECT_GT(onGround.x, 650);

    SetFlatGround(500);
    StandTank(2, 795, 305);  // box columns 785..805, rows 298..305
    // The wall pass is not tested; the next one, at 797.4, hits the tank.
    EXPECT_EQ(Fly(799, 300, 80, 0), (Stop{797, 300}));
}

// From (799, 598) this shell is at exactly 799.5 in its second pass and low
// enough to stop at the bottom there: open walls stop it at column 800,
// wrap-around at 800 - 799.5 = 0.5, rounded to 1.
TEST_F(FlightTest, WrapAt799Point5ReappearsAtPoint5) {
    SetFlatGround(599);
    gameState.windForce = 976;
    UseWalls(1, 1);
    EXPECT_EQ(Fly(799, 598, 73, -72), (Stop{800, 599}));
    UseWalls(0, 0);
    EXPECT_EQ(Fly(799, 598, 73, -72), (Stop{1, 599}));
}

// From (0, 598) leftward 1.5 pixels a step: -1.5 wraps to 801.5, clamped to
// 799.  Columns 798 and 799 are one row high: the wall pass at 799 is not
// tested, the next one at 797.5 (column 798) stops on the ground.
TEST_F(FlightTest, WrapAtMinus1Point5ReappearsAt799) {
    SetFlatGround(599);
    gameState.surfaceY[798] = gameState.surfaceY[799] = 598;
    UseWalls(0, 0);
    EXPECT_EQ(Fly(0, 598, 75, 180), (Stop{798, 598}));
}

TEST_F(FlightTest, OpenWallsLetTheShellFlyOnUndrawnAndBack) {
    UseWalls(1, 1);
    // Off the field for good: its stop column lies outside 0..799.
    const Stop gone = Fly(700, 300, 400, 0);
    EXPECT_GT(gone.x, 799);
    EXPECT_GT(gone.y, 598);

    ResetTestHost();
    // A strong head wind brings it back: out near row 306, in near row 418.
    gameState.windForce = -999;
    const Stop back = Fly(780, 300, 150, 0);
    EXPECT_TRUE(OnGroundRow(back.y, 500)) << back.y;
    EXPECT_GT(back.x, 750);
    EXPECT_LT(back.x, 790);
    for (int y = 320; y <= 400; ++y)
        for (int x = 790; x < 800; ++x) ASSERT_TRUE(White(x, y)) << x << ", " << y;
    // Bouncing instead, it turns at the wall and lands far to the left.
    ResetTestHost();
    UseWalls(1, 0);
    EXPECT_LT(Fly(780, 300, 150, 0).x, 700);
}

// A wall event of a shell at rest has no direction to divide out: the
// shell keeps its direction and falls straight down from the wall.
TEST_F(FlightTest, WallEventAtRestFallsStraightDown) {
    gameSettings.immediateTrajectory = 1;
    UseWalls(1, 0);
    const Stop bounced = Fly(800, 300, 0, 0);
    EXPECT_EQ(bounced.x, 799);
    EXPECT_TRUE(OnGroundRow(bounced.y, 500)) << bounced.y;
    UseWalls(0, 0);
    const Stop wrapped = Fly(800, 300, 0, 0);
    EXPECT_EQ(wrapped.x, 0);
    EXPECT_TRUE(OnGroundRow(wrapped.y, 500)) << wrapped.y;
}

// A shell fired straight up at column 4 drifts a hair to the left (the
// float angle lies just past 90 degrees), so x - 9 lies just below -5: the
// marker's left column is -5 toward zero, -6 rounded down.  It comes down
// on a tank whose top is above the field, so its last marker stays.
TEST_F(FlightTest, MarkerAboveTheFieldStandsAtTruncatedColumn) {
    StandTank(1, 4, 60);  // box rows 53..60
    const Stop stop = Fly(4, 50, 990, 90);
    EXPECT_EQ(stop.x, 4);
    EXPECT_LT(stop.y, 56);
    const int left = -5, top = 57;
    for (int r = 0; r < offscreenMarker.rows; ++r)
        for (int c = 0; c < offscreenMarker.columns; ++c) {
            const int x = left + c, y = top + r;
            if (x < 0) continue;
            const bool set = offscreenMarker.cells[r * offscreenMarker.columns + c] == 1;
            EXPECT_EQ(ReadPixel(x, y), set ? 0 : 255) << x << ", " << y;
        }
    EXPECT_TRUE(White(14, 70));  // the column a marker at -6 would not reach
    EXPECT_TRUE(Black(8, 70));

    // Drawn at once, the same flight shows no marker.
    ResetTestHost();
    gameSettings.immediateTrajectory = 1;
    EXPECT_EQ(Fly(4, 50, 990, 90), stop);
    for (int y = 55; y < 100; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_TRUE(White(x, y)) << x << ", " << y;
}

TEST_F(FlightTest, MarkerIsErasedWhenTheShellComesBackIntoTheField) {
    const Stop stop = Fly(300, 100, 300, 80);
    EXPECT_TRUE(OnGroundRow(stop.y, 500)) << stop.y;
    // Above the field only the trail's dots remain; no marker cell is left.
    int black = 0;
    for (int y = 57; y < 97; ++y)
        for (int x = 0; x < 800; ++x) black += Black(x, y);
    EXPECT_GT(black, 0);  // the trail crosses the band
    EXPECT_LT(black, 2 * 4 * 40);
}

// A shell dropped sideways from row 100 lands after about 9 time units;
// the flight clock refreshes the field down to the lowest ground row after
// each 2.5 units, three times, and once more when the flight ends.
TEST_F(FlightTest, RefreshesFollowTheFlightClockDownToTheFieldBottom) {
    gameState.surfaceY[700] = 580;
    EXPECT_TRUE(OnGroundRow(Fly(400, 100, 10, 0).y, 500));
    const std::vector<Box> animated = {
        {0, 55, 800, 525}, {0, 55, 800, 525}, {0, 55, 800, 525}, {0, 55, 800, 545}};
    EXPECT_EQ(Refreshes(), animated);

    // Erasing the trails redraws and refreshes the whole field once more.
    ResetTestHost();
    Fly(400, 100, 10, 0, 1);
    std::vector<Box> erased = animated;
    erased.push_back({0, 55, 800, 545});
    EXPECT_EQ(Refreshes(), erased);
    for (int y = 56; y < 499; ++y) ASSERT_TRUE(White(400, y)) << y;

    ResetTestHost();
    gameSettings.immediateTrajectory = 1;
    Fly(400, 100, 10, 0);
    EXPECT_EQ(Refreshes(), (std::vector<Box>{{0, 55, 800, 545}}));
    EXPECT_TRUE(Black(400, 100));
}

// Two shells on ground at row 599 with bouncing walls and a wind of -753:
// the first, from (799, 598), passes column 799 in its second pass, is put
// back there by the wall and stops at the bottom in the same pass, still
// with the step of its old segment.  A stopped shell's step is adjusted at
// its frozen time in every pass like any other, here at the start of the
// faster segment the bounce began, so it halves once more and the flight
// clock moves by the smaller step: the refresh moments fall at 2.5, 5.01
// and 7.52, and the second shell lands before the clock reaches 10.
// Without that adjustment the clock runs faster and refreshes a fourth
// time.  Only the refreshes depend on the clock: the stop points are those
// of the same flight drawn at once.
TEST_F(FlightTest, StoppedShellsStepStillPacesTheFlightClock) {
    SetFlatGround(599);
    UseWalls(1, 0);
    gameState.windForce = -753;
    int x[2] = {799, 613}, y[2] = {598, 242}, power[2] = {140, 95}, angle[2] = {-43, 114};
    int stopX[2], stopY[2];
    FlyProjectiles(2, x, y, power, angle, stopX, stopY, 1, 0);
    const Box field = {0, 55, 800, 544};  // down to the lowest ground row
    EXPECT_EQ(Refreshes(), (std::vector<Box>{field, field, field, {0, 55, 800, 545}}));
    EXPECT_EQ((Stop{stopX[0], stopY[0]}), (Stop{799, 599}));
    EXPECT_EQ((Stop{stopX[1], stopY[1]}), (Stop{118, 599}));

    ResetTestHost();
    gameSettings.immediateTrajectory = 1;
    int atOnceX[2], atOnceY[2];
    FlyProjectiles(2, x, y, power, angle, atOnceX, atOnceY, 1, 0);
    for (int i = 0; i < 2; ++i) EXPECT_EQ((Stop{atOnceX[i], atOnceY[i]}), (Stop{stopX[i], stopY[i]})) << i;
}

TEST_F(FlightTest, SpreadShellsStopWhereEachWouldAloneAndTheFlightWaitsForTheLast) {
    gameSettings.immediateTrajectory = 1;
    int x[3] = {100, 100, 100}, y[3] = {300, 300, 300}, power[3] = {80, 300, 200}, angle[3] = {38, 45, 52};
    Stop alone[3];
    for (int i = 0; i < 3; ++i) alone[i] = Fly(x[i], y[i], power[i], angle[i]);
    // The short shot lands long before the others.
    EXPECT_LT(alone[0].x, 200);
    EXPECT_GT(alone[1].x, 500);

    int stopX[3], stopY[3];
    FlyProjectiles(3, x, y, power, angle, stopX, stopY, 1, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ((Stop{stopX[i], stopY[i]}), alone[i]) << "shell " << i;
}

TEST_F(FlightTest, WindBendsThePathTowardLargerColumns) {
    gameSettings.immediateTrajectory = 1;
    const Stop calm = Fly(400, 300, 200, 90);
    gameState.windForce = 998;  // about as strong as gravity
    const Stop windy = Fly(400, 300, 200, 90);
    EXPECT_GT(windy.x, calm.x + 100);
}

// Only a hand-edited file gives such a wind: a wind factor in vorlix.ini,
// or the wind of a saved game.  Coming back at the other side again and
// again, the shell speeds up so much that its step shrinks toward nothing,
// and it would take hours to come down; the flight ends after its pass
// limit instead, with the shell stopped where it is.
TEST_F(FlightTest, WindFarBeyondTheGameStillEndsTheFlight) {
    // In a child process with an alarm clock, so that a flight without end
    // fails the test instead of hanging it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60);
        gameSettings.immediateTrajectory = 1;
        for (int wind : {2000000000, -2000000000})
            for (int reflect : {1, 0}) {
                gameState.windForce = wind;
                UseWalls(reflect, 0);
                // Closed walls keep it in the field.
                const Stop stop = Fly(400, 300, 500, 60);
                if (stop.x < 0 || stop.x > 799) _exit(1);
            }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "the flights took over a minute";
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a flight stopped outside the field";
    }
}

TEST_F(FlightTest, NoShellNoFlight) {
    int x = 0;
    FlyProjectiles(0, &x, &x, &x, &x, &x, &x, 1, 1);
    EXPECT_TRUE(testHost.refreshes.empty());
}

}  // namespace
