// battle_fixture.h - fresh records for every battle test: default settings
// without bonus crates (so the only random draws are the battle's own), a
// known landscape, tanks standing on it, and a storage folder of its own for
// the statistics files a round end writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "core/screens.h"
#include "core/state.h"
#include "persist/files.h"
#include "platform/host.h"
#include "support/headless.h"
#include "support/test_host.h"
#include "terrain/terrain.h"

class BattleTest : public testing::Test {
  protected:
    void SetUp() override {
        ResetTestHost();
        root = MakeTempDir();
        std::filesystem::create_directories(root + "/system/vorlix");
        SetStorageRoot(root);
        static const GameState pristine{};
        gameState = pristine;
        gameSettings = GameSettings{};
        gameSettings.bonusFlag = 0;
        InitNames();
        InitTanks();
        std::srand(11);
        GenerateTerrain();
        // The ground cells agree with the height line, as after any settling.
        MaskFromSurface();
        Sides({0, 0});
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Fresh records and a fresh storage folder for the next case of a
    // table, the folder of the last case removed.
    void Restart() {
        TearDown();
        SetUp();
    }

    // One entry per tank, 1 for a computer: sets players and isComputer and
    // stands the tanks at their spread columns on the ground.
    static void Sides(const std::vector<int>& computers) {
        gameSettings.players = static_cast<int>(computers.size());
        int k = 0;
        for (int isComputer : computers) {
            Tank& tank = gameState.tanks[k];
            tank.isComputer = isComputer;
            tank.x = 30 + 740 * k / (gameSettings.players - 1);
            tank.y = gameState.surfaceY[tank.x];
            ++k;
        }
    }

    // Enters the battle as the player setup does and delivers its show event.
    static void StartRound(int seed = 5) {
        std::srand(seed);
        EnterNewRound();
        DeliverEvent(EventShow, 0, 0);
    }
    // A round set up as above, with tank 1 (a human) past its weapon choice
    // and aiming.
    static void StartAiming() {
        StartRound();
        Key(KeyOk);
    }

    // The first `count` values of rand() after srand(seed).
    static std::vector<int> RandSequence(int seed, int count) {
        std::srand(seed);
        std::vector<int> values;
        for (int i = 0; i < count; ++i) values.push_back(std::rand());
        return values;
    }
    // A seed after which draw `position` of rand() (0 for the first) leaves
    // `residue` on division by 1998, and the draws around it up to the next
    // one leave another.  The wind is windKoef x (rand() % 1998 - 999), so
    // the wind the draw gives is known by hand (residue 1249: 250 with the
    // factor 1), and a wind taken from the wrong draw is another.
    static int SeedWhoseDraw(int position, int residue) {
        for (int seed = 1; seed < 10000000; ++seed) {
            const std::vector<int> draws = RandSequence(seed, position + 2);
            bool fits = true;
            for (int i = 0; i <= position + 1; ++i)
                fits = fits && (draws[i] % 1998 == residue) == (i == position);
            if (fits) return seed;
        }
        ADD_FAILURE() << "no seed leaves " << residue << " in draw " << position;
        return 1;
    }

    // Clears the refresh and sleep logs, keeping the screen.
    static void ClearLog() { testHost = TestHostLog{}; }

    // The screen memory at the first refresh of (x, y, w, h) since the log
    // was cleared with snapshots on; empty when there was none.
    static std::vector<std::uint8_t> ScreenAt(int x, int y, int w, int h) {
        for (const RefreshSnapshot& shot : testHost.snapshots) {
            const RefreshRecord& r = shot.refresh;
            if (r.kind == Refresh::PartialBW && r.x == x && r.y == y && r.w == w && r.h == h)
                return shot.screen;
        }
        return {};
    }
    static int Pixel(const std::vector<std::uint8_t>& screen, int x, int y) { return screen[y * 800 + x]; }

    static void Key(int key) { DeliverEvent(EventKeyPress, key, 0); }
    static void Repeat(int key) { DeliverEvent(EventKeyRepeat, key, 0); }

    // The TankIds whose "?" was erased, in order: the 60 x 60 refreshes over
    // a tank's column that each computer turn makes (a tank's column never
    // changes during a round; its row may, when it sinks).
    static std::vector<int> ThinkingTanks() {
        std::vector<int> ids;
        for (const RefreshRecord& r : testHost.refreshes) {
            if (r.kind != Refresh::PartialBW || r.w != 60 || r.h != 60) continue;
            for (int i = 0; i < gameSettings.players; ++i)
                if (r.x == gameState.tanks[i].x - 5) ids.push_back(i + 1);
        }
        return ids;
    }
    static int CountLines(const std::string& log, const std::string& line) {
        int count = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
        return count;
    }

    std::string root;
};
