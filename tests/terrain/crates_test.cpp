// crates_test.cpp - the bonus crates: when one appears and where (the order
// of the random draws), which slot it takes, the crate lost under a living
// tank, the crate fall and the emptying.
#include "terrain/crates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "assets/icons.h"
#include "core/state.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "support/fresh_records.h"
#include "support/screen_memory.h"
#include "support/test_host.h"

namespace {

class CratesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHostAndRecords();
        EmptyBonusCrates();
        // A sloping surface, so a crate's row tells its column.
        for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = 100 + c / 2;
    }
    static BonusCrate& Slot(int i) { return gameState.bonusCrates[i]; }
};

bool SameCrate(const BonusCrate& a, const BonusCrate& b) { return a.x == b.x && a.y == b.y; }

// The draws a seed gives, in order.
std::vector<int> Draws(unsigned seed, int n) {
    std::srand(seed);
    std::vector<int> draws;
    for (int i = 0; i < n; ++i) draws.push_back(std::rand());
    return draws;
}

// --- Placing ---------------------------------------------------------------

TEST_F(CratesTest, OneDrawDecidesAndOneMorePlacesTheCrate) {
    int placed = 0;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        EmptyBonusCrates();
        const std::vector<int> draws = Draws(seed, 3);
        std::srand(seed);
        MaybeSpawnBonusCrate();
        const int next = std::rand();
        if (draws[0] % 35 != 0) {
            EXPECT_TRUE(CrateEmpty(Slot(0))) << seed;
            EXPECT_EQ(next, draws[1]) << seed;  // one draw only
        } else {
            ++placed;
            const int x = draws[1] % 740 + 30;
            EXPECT_EQ(Slot(0).x, x) << seed;
            EXPECT_EQ(Slot(0).y, gameState.surfaceY[x] - 10) << seed;
            EXPECT_EQ(next, draws[2]) << seed;  // two draws
        }
        EXPECT_TRUE(CrateEmpty(Slot(1))) << seed;
    }
    // About one call in 35 places a crate.
    EXPECT_GT(placed, 3000 / 35 / 2);
    EXPECT_LT(placed, 3000 / 35 * 2);
}

TEST_F(CratesTest, NewCratesLieBetweenColumns30And769) {
    // Seeds whose second draw gives the first and the last column.
    unsigned firstSeed = 0, lastSeed = 0;
    for (unsigned seed = 1; seed < 5000000 && (!firstSeed || !lastSeed); ++seed) {
        std::srand(seed);
        if (std::rand() % 35 != 0) continue;
        const int column = std::rand() % 740;
        if (column == 0 && !firstSeed) firstSeed = seed;
        if (column == 739 && !lastSeed) lastSeed = seed;
    }
    ASSERT_NE(firstSeed, 0u);
    ASSERT_NE(lastSeed, 0u);
    std::srand(firstSeed);
    MaybeSpawnBonusCrate();
    EXPECT_EQ(Slot(0).x, 30);
    EXPECT_EQ(Slot(0).y, 105);
    EmptyBonusCrates();
    std::srand(lastSeed);
    MaybeSpawnBonusCrate();
    EXPECT_EQ(Slot(0).x, 769);
    EXPECT_EQ(Slot(0).y, gameState.surfaceY[769] - 10);
}

// A seed whose first draw places a crate.
unsigned PlacingSeed() {
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (std::rand() % 35 == 0) return seed;
    }
}

TEST_F(CratesTest, WhichSlotTheNewCrateTakes) {
    const unsigned seed = PlacingSeed();
    const std::vector<int> draws = Draws(seed, 3);
    const int x = draws[1] % 740 + 30;
    const BonusCrate made = {x, gameState.surfaceY[x] - 10};
    const BonusCrate a = {200, 190}, b = {600, 390}, empty = {0, 0};
    const BonusCrate halfX = {300, 0}, halfY = {0, 250};  // neither present nor empty
    struct SlotCase {
        BonusCrate before1, before2, after1, after2;
        int drawsUsed;
    };
    const SlotCase cases[] = {
        {empty, empty, made, empty, 2},  // both empty: slot 1
        {a, empty, a, made, 2},          // slot 1 full: slot 2
        {empty, b, made, b, 2},          // slot 2 full: slot 1
        {a, b, a, b, 1},                 // both full: nothing, no column drawn
        {halfX, empty, halfX, empty, 1},
        {empty, halfY, empty, halfY, 1},
        {halfX, halfY, halfX, halfY, 1},
        {a, halfY, a, halfY, 1},
    };
    for (const SlotCase& c : cases) {
        Slot(0) = c.before1;
        Slot(1) = c.before2;
        std::srand(seed);
        MaybeSpawnBonusCrate();
        EXPECT_TRUE(SameCrate(Slot(0), c.after1)) << Slot(0).x << " " << Slot(0).y;
        EXPECT_TRUE(SameCrate(Slot(1), c.after2)) << Slot(1).x << " " << Slot(1).y;
        EXPECT_EQ(std::rand(), draws[c.drawsUsed]);
    }
}

TEST_F(CratesTest, TwoCallsFillBothSlotsThenNoMore) {
    const unsigned seed = PlacingSeed();
    for (int call = 0; call < 3; ++call) {
        std::srand(seed);
        MaybeSpawnBonusCrate();
    }
    EXPECT_TRUE(CratePresent(Slot(0)));
    EXPECT_TRUE(CratePresent(Slot(1)));
    EXPECT_TRUE(SameCrate(Slot(0), Slot(1)));  // the same draws both times
}

TEST_F(CratesTest, WithoutBonusesNothingIsDrawnOrPlaced) {
    gameSettings.bonusFlag = 0;
    const unsigned seed = PlacingSeed();
    const std::vector<int> draws = Draws(seed, 1);
    std::srand(seed);
    MaybeSpawnBonusCrate();
    EXPECT_TRUE(CrateEmpty(Slot(0)));
    EXPECT_EQ(std::rand(), draws[0]);  // no draw at all

    // A crate already in a slot is neither drawn, lost nor moved.
    gameSettings.players = 2;
    TankOf(1).x = 200;
    Slot(0) = {200, 150};
    DrawBonusCrates();
    SettleBonusCrates();
    EXPECT_TRUE(SameCrate(Slot(0), {200, 150}));
    EXPECT_EQ(Screen(), std::vector<std::uint8_t>(sizeof screenMemory, 255));
}

// --- Drawing and the crate lost under a tank --------------------------------

// Two tanks and both slots: a crate lost under a living tank leaves its slot
// empty and is not drawn; the other slot is checked on its own and its
// crate drawn with the icon's corner 15 columns and rows up and left of
// its centre.  Drawing refreshes nothing.
TEST_F(CratesTest, EachCrateIsDrawnAroundItsCentreOrLostOnItsOwn) {
    struct DrawCase {
        const char* what;
        int tank1X, tank2X;
        BonusCrate slots[2];
        bool keeps[2];
    };
    const DrawCase cases[] = {
        {"both away from the tanks", 30, 770, {{300, 240}, {500, 340}}, {true, true}},
        {"slot 2 beside tank 2", 300, 700, {{500, 200}, {705, 300}}, {true, false}},
        {"slot 1 beside tank 1", 300, 700, {{295, 200}, {100, 300}}, {false, true}},
    };
    for (const DrawCase& c : cases) {
        ResetTestHost();
        gameSettings.players = 2;
        TankOf(1).x = c.tank1X;
        TankOf(2).x = c.tank2X;
        Slot(0) = c.slots[0];
        Slot(1) = c.slots[1];
        DrawBonusCrates();
        const std::vector<std::uint8_t> shown = Screen();
        EXPECT_TRUE(testHost.refreshes.empty()) << c.what;
        ResetTestHost();
        for (int i = 0; i < 2; ++i) {
            if (c.keeps[i]) {
                EXPECT_TRUE(CratePresent(Slot(i))) << c.what << ", slot " << i + 1;
                EXPECT_TRUE(SameCrate(Slot(i), c.slots[i])) << c.what << ", slot " << i + 1;
                DrawBitmap(c.slots[i].x - 15, c.slots[i].y - 15, crateIcon);
            } else {
                EXPECT_TRUE(CrateEmpty(Slot(i))) << c.what << ", slot " << i + 1;
            }
        }
        EXPECT_TRUE(Screen() == shown) << c.what;
    }
}

TEST_F(CratesTest, CrateWithinTenColumnsOfALivingTankIsLost) {
    gameSettings.players = 3;
    TankOf(1).x = 400;
    TankOf(2).x = 600;
    TankOf(2).health = 0;  // a wreck crushes nothing
    TankOf(3).x = 100;
    TankOf(4).x = 200;  // beyond the player count
    struct LostCase {
        int crateX;
        bool lost;
    };
    const LostCase cases[] = {{390, true},  {410, true},  {400, true},  {389, false}, {411, false},
                              {600, false}, {595, false}, {200, false}, {91, true},   {110, true}};
    for (const LostCase& c : cases) {
        ResetTestHost();
        Slot(0) = {c.crateX, 250};
        Slot(1) = {0, 0};
        DrawBonusCrates();
        EXPECT_EQ(CrateEmpty(Slot(0)), c.lost) << c.crateX;
        if (c.lost) {
            EXPECT_EQ(Screen(), std::vector<std::uint8_t>(sizeof screenMemory, 255)) << c.crateX;
        }
    }
}

// --- The crate fall ----------------------------------------------------------

TEST_F(CratesTest, CrateFallErasesTheOldPlaceAndRestsOnTheNewSurface) {
    FillArea(0, 0, 800, 600, Black);
    gameState.surfaceY[300] = 350;  // the ground went down under slot 1
    gameState.surfaceY[500] = 200;  // and came up under slot 2
    Slot(0) = {300, 290};
    Slot(1) = {500, 240};
    SettleBonusCrates();
    EXPECT_TRUE(SameCrate(Slot(0), {300, 340}));
    EXPECT_TRUE(SameCrate(Slot(1), {500, 190}));
    // Erased: 20 x 30 around each old centre, nothing else.
    int white = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) white += ReadPixel(x, y) == 255;
    EXPECT_EQ(white, 2 * 20 * 30);
    for (int y = 275; y < 305; ++y)
        for (int x = 290; x < 310; ++x) EXPECT_EQ(ReadPixel(x, y), 255) << x << "," << y;
    for (int y = 225; y < 255; ++y)
        for (int x = 490; x < 510; ++x) EXPECT_EQ(ReadPixel(x, y), 255) << x << "," << y;
    EXPECT_TRUE(testHost.refreshes.empty());
}

TEST_F(CratesTest, CrateAtRestAndEmptySlotsStayAsTheyAre) {
    FillArea(0, 0, 800, 600, Black);
    Slot(0) = {650, gameState.surfaceY[650] - 10};
    Slot(1) = {0, 0};
    SettleBonusCrates();
    EXPECT_TRUE(SameCrate(Slot(0), {650, gameState.surfaceY[650] - 10}));
    EXPECT_TRUE(CrateEmpty(Slot(1)));
    EXPECT_EQ(Screen(), std::vector<std::uint8_t>(sizeof screenMemory, 0));
}

TEST_F(CratesTest, EmptyingClearsBothSlots) {
    Slot(0) = {100, 90};
    Slot(1) = {0, 7};
    EmptyBonusCrates();
    EXPECT_TRUE(CrateEmpty(Slot(0)));
    EXPECT_TRUE(CrateEmpty(Slot(1)));
}

}  // namespace
