// ballistics_fixture.h - a field for the flight, blast and weapon tests:
// default settings, no wind, every tank out of the way, a flat landscape,
// and helpers to read back the refreshes and the ground cells.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/state.h"
#include "platform/platform.h"
#include "support/fresh_records.h"
#include "support/screen_memory.h"
#include "support/test_host.h"
#include "terrain/terrain.h"

class BallisticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHostAndRecords();
        gameState.windForce = 0;
        // Every tank out of the round and already blown up, so nothing stops
        // a shell or blows up unless a test stands it on the field.
        for (Tank& tank : gameState.tanks) {
            tank.health = 0;
            tank.destroyed = 1;
            tank.x = tank.y = 0;
        }
        for (BonusCrate& crate : gameState.bonusCrates) crate = {0, 0};
        SetFlatGround(500);
    }

    static void SetFlatGround(int row) {
        for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = row;
    }
    // Tank `id` standing at (x, y) with `health`, one of the first `players`.
    static Tank& StandTank(TankId id, int x, int y, int health = 100) {
        if (gameSettings.players < id) gameSettings.players = id;
        Tank& tank = TankOf(id);
        tank.x = x;
        tank.y = y;
        tank.health = health;
        tank.destroyed = 0;
        return tank;
    }
    // The field as the battle shows it: white, with the ground in black.
    static void PaintGround() {
        FillArea(0, 55, 800, 545, 0xFFFFFF);
        DrawTerrain();
    }
    static bool Black(int x, int y) { return ReadPixel(x, y) == 0; }
    static bool White(int x, int y) { return ReadPixel(x, y) == 255; }
    static int GroundCell(int column, int row) {
        return gameState.groundMask[column * GroundLevels + (599 - row)];
    }
    static std::vector<Box> Refreshes() {
        std::vector<Box> boxes;
        for (const RefreshRecord& r : testHost.refreshes) {
            EXPECT_EQ(r.kind, Refresh::PartialBW);
            boxes.push_back({r.x, r.y, r.w, r.h});
        }
        return boxes;
    }
    static int CountRefreshes(const Box& box) {
        int count = 0;
        for (const Box& b : Refreshes()) count += b == box;
        return count;
    }
};
