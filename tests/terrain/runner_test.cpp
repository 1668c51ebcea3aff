// runner_test.cpp - the "Last hope" runner: its direction, what stops it
// and where, its row on the surface, and the frames it shows on the way.
#include "terrain/runner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "assets/icons.h"
#include "core/state.h"
#include "platform/platform.h"
#include "support/fresh_records.h"
#include "support/screen_memory.h"
#include "support/test_host.h"
#include "terrain/terrain.h"

namespace {

const int Grey = 0x808080;  // the field before the run, so that erased boxes show

struct RunnerStop {
    int column = -1, row = -1;
};

class RunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHostAndRecords();
        gameState.bonusCrates[0] = gameState.bonusCrates[1] = BonusCrate{0, 0};
        for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = 400;
        gameState.surfaceY[0] = 450;
        gameState.surfaceY[799] = 500;
        FillArea(0, 55, 800, 545, Grey);
        testHost.keepSnapshots = true;
    }

    static void Stand(TankId id, int x, int angle = 45) {
        TankOf(id).x = x;
        TankOf(id).y = gameState.surfaceY[x];
        TankOf(id).angle = angle;
    }

    static RunnerStop Run(TankId shooter) {
        RunnerStop stop;
        RunLastHope(shooter, stop.column, stop.row);
        return stop;
    }
};

int ShownPixel(const RefreshSnapshot& shot, int x, int y) {
    return shot.screen[static_cast<size_t>(y) * ScreenWidth + x];
}

bool AllFieldRefreshes() {
    for (const RefreshRecord& r : testHost.refreshes)
        if (r.kind != Refresh::PartialBW || r.x != 0 || r.y != 55 || r.w != 800 || r.h != 545) return false;
    return true;
}

// The screen as it was, with `picture` drawn with its corner at (x, y).
std::vector<std::uint8_t> WithPicture(const std::vector<std::uint8_t>& before, int x, int y,
                                      const InkBitmap* picture) {
    auto saved = std::make_unique<std::uint8_t[]>(sizeof screenMemory);
    std::memcpy(saved.get(), screenMemory, sizeof screenMemory);
    std::memcpy(screenMemory, before.data(), sizeof screenMemory);
    DrawBitmap(x, y, picture);
    std::vector<std::uint8_t> after = Screen();
    std::memcpy(screenMemory, saved.get(), sizeof screenMemory);
    return after;
}

// The shot shows a frame erased at corner (left, top) over a grey field on
// flat ground at `ground`: white above the ground inside the 30 x 34 box,
// grey just outside it.
::testing::AssertionResult ShowsErasedFrame(const RefreshSnapshot& shot, int left, int top, int ground) {
    for (int y = top; y < top + 34 && y < ground; ++y)
        for (int x = left; x < left + 30; ++x)
            if (x >= 0 && x < ScreenWidth && ShownPixel(shot, x, y) != 255)
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") not white";
    if (left > 0 && ShownPixel(shot, left - 1, top) != 0x80)
        return ::testing::AssertionFailure() << "left of the box not grey";
    if (left + 30 < ScreenWidth && ShownPixel(shot, left + 30, top) != 0x80)
        return ::testing::AssertionFailure() << "right of the box not grey";
    if (ShownPixel(shot, left + 15, top - 1) != 0x80)
        return ::testing::AssertionFailure() << "above the box not grey";
    return ::testing::AssertionSuccess();
}

// --- Direction and the edges ---------------------------------------------

struct DirectionCase {
    int angle;
    int stopColumn;
};
std::ostream& operator<<(std::ostream& out, const DirectionCase& c) {
    return out << "angle " << c.angle << " stops at " << c.stopColumn;
}

class RunnerDirection : public RunnerTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(RunnerDirection, RunsToTheEdgeTheBarrelLeansTo) {
    gameSettings.players = 2;
    Stand(1, 400, GetParam().angle);
    Stand(2, 30);
    TankOf(2).health = 0;  // nothing in the way
    const RunnerStop stop = Run(1);
    EXPECT_EQ(stop.column, GetParam().stopColumn);
    EXPECT_EQ(stop.row, gameState.surfaceY[GetParam().stopColumn]);
}

INSTANTIATE_TEST_SUITE_P(Angles, RunnerDirection,
                         ::testing::Values(DirectionCase{0, 799}, DirectionCase{45, 799},
                                           DirectionCase{89, 799}, DirectionCase{90, 0},
                                           DirectionCase{135, 0}, DirectionCase{180, 0}));

TEST_F(RunnerTest, TheShooterAndTanksOutOfTheRoundNeverStopIt) {
    gameSettings.players = 4;
    Stand(1, 400, 45);
    Stand(2, 500);
    Stand(3, 600);
    Stand(4, 700);
    TankOf(2).health = 0;
    TankOf(3).health = -5;
    TankOf(4).health = 0;
    TankOf(4).destroyed = 1;
    Stand(5, 650);  // a living tank beyond the players in play
    EXPECT_EQ(Run(1).column, 799);
}

TEST_F(RunnerTest, AShooterOnAnEdgeColumnStopsTheRunnerOnIt) {
    gameSettings.players = 2;
    Stand(2, 400);
    Stand(1, 0, 135);
    RunnerStop stop = Run(1);
    EXPECT_EQ(stop.column, 0);
    EXPECT_EQ(stop.row, 450);
    Stand(1, 799, 10);
    stop = Run(1);
    EXPECT_EQ(stop.column, 799);
    EXPECT_EQ(stop.row, 500);
}

TEST_F(RunnerTest, NoShooterRunsNothing) {
    const RunnerStop stop = Run(0);
    EXPECT_EQ(stop.column, 0);
    EXPECT_EQ(stop.row, 450);
    EXPECT_TRUE(testHost.refreshes.empty());
    EXPECT_EQ(Run(9).column, 0);
}

// --- Stopping at a tank ----------------------------------------------------

struct TargetCase {
    int shooterX, angle, targetX, stopColumn;
};
std::ostream& operator<<(std::ostream& out, const TargetCase& c) {
    return out << "from " << c.shooterX << " at angle " << c.angle << " to a tank at " << c.targetX
               << ": stops at " << c.stopColumn;
}

class RunnerTarget : public RunnerTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(RunnerTarget, StopsFourColumnsShortOfTheTank) {
    const TargetCase& param = GetParam();
    gameSettings.players = 3;
    Stand(1, param.targetX);
    Stand(2, param.shooterX, param.angle);
    Stand(3, 30);
    TankOf(3).health = 0;
    EXPECT_EQ(Run(2).column, param.stopColumn);
}

INSTANTIATE_TEST_SUITE_P(Approaches, RunnerTarget,
                         ::testing::Values(TargetCase{100, 45, 400, 396},   // from the left
                                           TargetCase{700, 120, 400, 404},  // from the right
                                           TargetCase{400, 45, 405, 401},   // in the first step
                                           TargetCase{400, 45, 406, 402},   // in the second
                                           TargetCase{400, 90, 395, 399},   // left, in the first step
                                           TargetCase{780, 0, 799, 795}));

TEST_F(RunnerTest, ATankWithinReachOfTheStartStopsItWithNoFrameBeforeTheStopPicture) {
    gameSettings.players = 2;
    Stand(1, 400, 45);
    Stand(2, 405);
    const std::vector<std::uint8_t> before = Screen();
    const RunnerStop stop = Run(1);
    EXPECT_EQ(stop.column, 401);
    // The stop picture and the field without it, nothing else.
    ASSERT_EQ(testHost.refreshes.size(), 2u);
    EXPECT_TRUE(AllFieldRefreshes());
    // The first refresh shows the untouched field with the picture running
    // right at the stop point.
    EXPECT_TRUE(testHost.snapshots[0].screen == WithPicture(before, 401 - 15, 400 - 32, runnerRight));
}

TEST_F(RunnerTest, TheStopPictureRunsLeftWhenTheRunnerDoes) {
    gameSettings.players = 2;
    Stand(1, 400, 100);
    Stand(2, 395);
    const std::vector<std::uint8_t> before = Screen();
    EXPECT_EQ(Run(1).column, 399);
    ASSERT_EQ(testHost.snapshots.size(), 2u);
    EXPECT_TRUE(testHost.snapshots[0].screen == WithPicture(before, 399 - 15, 400 - 32, runnerLeft));
}

// --- The row on the surface ----------------------------------------------------

TEST_F(RunnerTest, TheRowFollowsTheSurfaceOverAHillAndACliff) {
    // A hill rising one row a column from 150 to 350, falling to 550, then
    // a cliff of 150 rows at 600.
    for (int c = 0; c < TerrainColumns; ++c) {
        int row = 450;
        if (c >= 150 && c < 350) row = 450 - (c - 150);
        if (c >= 350 && c < 550) row = 250 + (c - 350);
        if (c >= 600) row = 300;
        gameState.surfaceY[c] = row;
    }
    FillArea(0, 55, 800, 545, Grey);
    gameSettings.players = 3;
    Stand(1, 100, 45);
    Stand(2, 605);  // stops it at 601, on top of the cliff
    Stand(3, 30);
    TankOf(3).health = 0;
    const RunnerStop stop = Run(1);
    EXPECT_EQ(stop.column, 601);
    EXPECT_EQ(stop.row, 300);
    // Frames in steps 49, 99, ...: columns 149, 199, ..., 599; each one's
    // erased box shows in the next refresh, at the surface of its column.
    ASSERT_EQ(testHost.snapshots.size(), 10u + 2);
    for (int k = 0; k < 10; ++k) {
        const int c = 149 + 50 * k;
        const RefreshSnapshot& shot = testHost.snapshots[k + 1];
        const int top = gameState.surfaceY[c] - 32;
        EXPECT_EQ(ShownPixel(shot, c, top), 255) << "frame at column " << c;
        EXPECT_EQ(ShownPixel(shot, c, top - 1), 0x80) << "frame at column " << c;
    }
}

// --- The frames ------------------------------------------------------------

TEST_F(RunnerTest, ShowsAFrameInStep49AndThenEvery50Steps) {
    // A plateau for the shooter at row 300, the runner's way at row 450.
    for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = c < 130 ? 300 : 450;
    FillArea(0, 55, 800, 545, Grey);
    gameSettings.players = 2;
    Stand(1, 100, 45);
    Stand(2, 30);
    TankOf(2).health = 0;
    const std::vector<std::uint8_t> before = Screen();
    const GameState* const state = &gameState;
    auto stateBefore = std::make_unique<GameState>(*state);

    const RunnerStop stop = Run(1);
    EXPECT_EQ(stop.column, 799);
    EXPECT_EQ(stop.row, 450);
    EXPECT_EQ(std::memcmp(stateBefore.get(), &gameState, sizeof gameState), 0) << "game data changed";

    // 699 steps: frames at columns 149, 199, ..., 799 (the last in the stop
    // step), then the stop picture and the field.
    const int frames = 14;
    ASSERT_EQ(testHost.refreshes.size(), static_cast<size_t>(frames + 2));
    EXPECT_TRUE(AllFieldRefreshes());
    // The first frame is the picture alone over the field as it was.
    EXPECT_TRUE(testHost.snapshots[0].screen == WithPicture(before, 149 - 15, 450 - 32, runnerRight));
    // Each later refresh shows the frame before it erased, and nothing of
    // its own place erased yet.
    for (int k = 1; k <= frames; ++k) {
        const RefreshSnapshot& shot = testHost.snapshots[k];
        const int previous = 149 + 50 * (k - 1);
        if (k < frames) {
            EXPECT_TRUE(ShowsErasedFrame(shot, previous - 15, 450 - 32, 450)) << "refresh " << k;
        } else {
            // The runner stopped where its last frame stood: the stop
            // picture stands in the erased box.
            std::vector<std::uint8_t> erased = before;
            for (int y = 450 - 32; y < 450; ++y)
                for (int x = previous - 15; x < previous + 15 && x < ScreenWidth; ++x)
                    erased[static_cast<size_t>(y) * ScreenWidth + x] = 255;
            const std::vector<std::uint8_t> stopped =
                WithPicture(erased, previous - 15, 450 - 32, runnerRight);
            for (int y = 450 - 32; y < 450; ++y)
                for (int x = previous - 15; x < ScreenWidth; ++x)
                    ASSERT_EQ(ShownPixel(shot, x, y), stopped[static_cast<size_t>(y) * ScreenWidth + x])
                        << x << "," << y;
        }
        EXPECT_EQ(ShownPixel(shot, previous, 450), 0) << "the ground redrawn, refresh " << k;
        if (k < frames) {
            // The new frame stands over the field as it was.
            const int column = 149 + 50 * k;
            const std::vector<std::uint8_t> framed = WithPicture(before, column - 15, 450 - 32, runnerRight);
            EXPECT_EQ(ShownPixel(shot, column, 430), framed[430 * ScreenWidth + column]) << "refresh " << k;
        }
    }
    // The last refresh: the field redrawn without the runner.
    const RefreshSnapshot& last = testHost.snapshots.back();
    EXPECT_EQ(ShownPixel(last, 749, 430), 255);
    EXPECT_EQ(ShownPixel(last, 400, 200), 255);
    EXPECT_EQ(ShownPixel(last, 400, 450), 0);
    EXPECT_EQ(ShownPixel(last, 200, 449), 255);
}

TEST_F(RunnerTest, AFrameInTheStopStepIsErasedBeforeTheStopPicture) {
    gameSettings.players = 2;
    Stand(1, 100, 45);
    Stand(2, 153);  // reached in step 49, at column 149
    EXPECT_EQ(Run(1).column, 149);
    ASSERT_EQ(testHost.refreshes.size(), 3u);
    // The stop picture's refresh shows the frame's box erased, beside the
    // target tank drawn again over its right part.
    const RefreshSnapshot& shot = testHost.snapshots[1];
    EXPECT_EQ(ShownPixel(shot, 134, 368), 255);
    EXPECT_EQ(ShownPixel(shot, 140, 399), 255);
    EXPECT_EQ(ShownPixel(shot, 133, 380), 0x80);
    EXPECT_EQ(ShownPixel(shot, 134, 367), 0x80);
    EXPECT_EQ(ShownPixel(shot, 153, 395), 0);  // the tank's hull
}

}  // namespace
