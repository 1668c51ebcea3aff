// explode_test.cpp - the blast: its order of refreshes and pauses, the
// damage summed over the impact points, the crates it opens, the crater on
// the screen and in the ground cells, and the wrecks blowing up.
#include "ballistics/explode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "assets/icons.h"
#include "ballistics_fixture.h"
#include "core/weapons.h"
#include "platform/host.h"

namespace {

const long long GrowthPause = 80000000, CratePause = 500000000, DamagePause = 300000000;

class ExplodeTest : public BallisticsTest {
  protected:
    // Blasts of weapon number w at the given points, credited to tank 1.
    static void Blast(int w, std::vector<int> columns, std::vector<int> rows, TankId owner = 1) {
        Explode(static_cast<int>(columns.size()), columns.data(), rows.data(), w, owner);
    }
    // The weapon in the first crate opened after srand(seed).
    static int CrateWeaponAfter(unsigned seed) {
        std::srand(seed);
        return 1 + std::rand() % 9;
    }
    static int AmmoTotal(const Tank& tank) {
        int total = 0;
        for (int count : tank.ammo) total += count;
        return total;
    }
};

// Every weapon that explodes, by its weapon number: the blast grows in its
// stages, each a black disc g = R / stages wider, then cuts the white
// crater of radius R, and takes (1.5 R x factor + 20)(1 - d / 1.5 R) from a
// tank d away, rounded.  Worked out by hand: at the centre the Gun's
// 1.5 x 10 x 1.5 + 20 = 42.5 rounds to 43; a factor 0.6 gives 38, 47 and
// 56 for R = 20, 30 and 40; the Nuke's 1.5 x 180 x 0.3 + 20 = 101.  A tank
// R away takes a third of that: 14.2, 12.7, 15.7, 18.7 and 33.7, rounded.
TEST_F(ExplodeTest, EveryBlastGrowsCutsItsCraterAndDamagesByItsWeapon) {
    const struct {
        const char* name;
        int w, radius, stages, centre, atRadius;
    } blasts[] = {
        {"Gun", 1, 10, 1, 43, 14},       {"Barrell", 2, 20, 1, 38, 13},
        {"Grenade", 3, 30, 2, 47, 16},   {"Napalm", 4, 40, 2, 56, 19},
        {"Magnetoid", 5, 20, 1, 38, 13}, {"Gigamagnetoid", 6, 30, 2, 47, 16},
        {"Deadrain", 9, 30, 2, 47, 16},  {"Pluk", 10, 40, 2, 56, 19},
        {"Nuke", 11, 180, 3, 101, 34},   {"Last hope", 13, 40, 2, 56, 19},
    };
    // The columns of row 300 around column 400 that hold `grey`.
    auto run = [](const std::vector<std::uint8_t>& screen, int grey) {
        int left = 400, right = 400;
        while (left > 0 && screen[300 * 800 + left - 1] == grey) --left;
        while (right < 799 && screen[300 * 800 + right + 1] == grey) ++right;
        return std::make_pair(left, right);
    };
    for (const auto& b : blasts) {
        SCOPED_TRACE(b.name);
        ResetTestHost();
        testHost.keepSnapshots = true;
        FillArea(0, 55, 800, 545, 0x808080);
        Tank& centre = StandTank(2, 400, 300, 200);
        Tank& away = StandTank(3, 400 + b.radius, 300, 200);
        Blast(b.w, {400}, {300});
        const int growth = b.radius / b.stages;
        ASSERT_GE(testHost.snapshots.size(), static_cast<size_t>(b.stages + 1));
        for (int k = 1; k <= b.stages; ++k) {
            const std::vector<std::uint8_t>& screen = testHost.snapshots[k - 1].screen;
            EXPECT_EQ(screen[300 * 800 + 400], 0) << "stage " << k;
            EXPECT_EQ(run(screen, 0), std::make_pair(400 - k * growth, 400 + k * growth)) << "stage " << k;
        }
        const std::vector<std::uint8_t>& crater = testHost.snapshots[b.stages].screen;
        EXPECT_EQ(crater[300 * 800 + 400], 255);
        EXPECT_EQ(run(crater, 255), std::make_pair(400 - b.radius, 400 + b.radius));
        EXPECT_EQ(std::count(testHost.sleeps.begin(), testHost.sleeps.end(), GrowthPause), b.stages);
        EXPECT_EQ(200 - centre.health, b.centre);
        EXPECT_EQ(200 - away.health, b.atRadius);
    }
    // "Plazmoseed", "Blazer" and "Tachion canon" have no blast: nothing is
    // drawn, refreshed or taken.
    for (int w : {7, 8, 12}) {
        ResetTestHost();
        Tank& tank = StandTank(2, 400, 300, 200);
        Blast(w, {400}, {300});
        EXPECT_TRUE(testHost.refreshes.empty()) << w;
        EXPECT_TRUE(testHost.sleeps.empty()) << w;
        EXPECT_EQ(tank.health, 200) << w;
        EXPECT_EQ(ReadPixel(400, 300), 255) << w;
    }
}

TEST_F(ExplodeTest, DamageIsSummedOverTheImpactPointsThenRounded) {
    struct Case {
        const char* what;
        int w;
        std::vector<int> columns, rows;
        int health, expected;
    } cases[] = {
        {"Gun on the reference point: 42.5 rounds to 43", 1, {400}, {300}, 100, 57},
        {"two Deadrain blasts 10 px away: 2 x 36.6", 9, {390, 410}, {300, 300}, 100, 27},
        {"Gun 1.5 R away: nothing", 1, {415}, {300}, 100, 100},
        {"Grenade's 47 on 20 hit points", 3, {400}, {300}, 20, 0},
        {"Nuke at the centre", 11, {400}, {300}, 200, 99},
        {"a tank already out", 11, {400}, {300}, 0, 0},
    };
    for (const Case& c : cases) {
        ResetTestHost();
        Tank& tank = StandTank(2, 400, 300, c.health);
        Blast(c.w, c.columns, c.rows);
        EXPECT_EQ(tank.health, c.expected) << c.what;
        // A loss is shown over the tank; no loss, no number.
        const int shown = CountRefreshes({390, 260, 50, 30});
        EXPECT_EQ(shown, c.health != c.expected ? 2 : 0) << c.what;
    }
}

TEST_F(ExplodeTest, StepsComeInTheirOrderWithTheirPauses) {
    gameSettings.bonusFlag = 1;
    StandTank(2, 400, 300);
    gameState.bonusCrates[0] = {420, 290};
    Blast(3, {400}, {300});  // Grenade: R 30 in two stages of 15
    const Box box = {370, 270, 61, 61};
    EXPECT_EQ(Refreshes(),
              (std::vector<Box>{box, box, box, {405, 245, 30, 60}, {390, 260, 50, 30}, {390, 260, 50, 30}}));
    EXPECT_EQ(testHost.sleeps, (std::vector<long long>{GrowthPause, GrowthPause, CratePause, DamagePause}));
}

TEST_F(ExplodeTest, NukeGrowsInThreeStagesInsideItsBox) {
    Blast(11, {400}, {300});
    const Box box = {220, 120, 361, 361};
    EXPECT_EQ(Refreshes(), (std::vector<Box>{box, box, box, box}));
    EXPECT_EQ(testHost.sleeps, (std::vector<long long>{GrowthPause, GrowthPause, GrowthPause}));
}

TEST_F(ExplodeTest, BlastBoxCoversAllImpactPointsAndStaysOnTheScreen) {
    struct Case {
        int w;
        std::vector<int> columns, rows;
        Box box;
    } cases[] = {
        {9, {100, 200, 300}, {300, 320, 310}, {70, 270, 261, 81}},  // a Deadrain volley
        {3, {10}, {580}, {0, 550, 41, 50}},                         // the lower left corner
        {1, {795}, {30}, {785, 20, 15, 21}},                        // above the field
        {10, {-500, 1500}, {300, 300}, {0, 260, 800, 81}},          // both off the field
    };
    for (const Case& c : cases) {
        ResetTestHost();
        Blast(c.w, c.columns, c.rows);
        EXPECT_EQ(Refreshes().back(), c.box) << c.columns[0];
    }
}

// Every frame of the blast shows the discs whole: after each refresh the
// panel holds, around every impact point out to the blast's radius, what
// screen memory holds, the discs' outermost column and row included.
TEST_F(ExplodeTest, EveryFrameShowsTheWholeDiscs) {
    struct Case {
        int w;
        std::vector<int> columns, rows;
    } cases[] = {
        {3, {400}, {300}},                      // a Grenade in two stages
        {11, {400}, {330}},                     // the Nuke's three
        {9, {100, 200, 330}, {300, 320, 310}},  // a Deadrain volley
        {2, {10}, {580}},                       // by the lower left corner
        {4, {790}, {70}},                       // by the upper right one, over the panel's rows
    };
    for (const Case& c : cases) {
        ResetTestHost();
        PaintGround();
        testHost.keepSnapshots = true;
        Blast(c.w, c.columns, c.rows);
        const int r = weaponCatalogue[c.w - 1].blast.radius;
        ASSERT_FALSE(testHost.snapshots.empty());
        for (size_t k = 0; k < testHost.snapshots.size(); ++k) {
            const RefreshSnapshot& shot = testHost.snapshots[k];
            for (size_t i = 0; i < c.columns.size(); ++i)
                for (int y = std::max(0, c.rows[i] - r); y <= std::min(599, c.rows[i] + r); ++y)
                    for (int x = std::max(0, c.columns[i] - r); x <= std::min(799, c.columns[i] + r); ++x) {
                        const int at = y * ScreenWidth + x;
                        ASSERT_EQ(static_cast<int>(shot.panel[at]), shot.screen[at] >= 128 ? 255 : 0)
                            << "weapon " << c.w << " at " << c.columns[i] << ", frame " << k << ": pixel "
                            << x << ", " << y;
                    }
        }
    }
}

// The field all ground and painted black: after the blast, a cell is air
// exactly where the screen turned white, and nothing above row 55 changed.
TEST_F(ExplodeTest, CraterInTheGroundIsExactlyTheWhiteDisc) {
    struct Case {
        int w;
        std::vector<int> columns, rows;
    } cases[] = {
        {3, {400}, {60}},
        {11, {400}, {300}},
        {9, {20, 780, 400}, {590, 100, 601}},
        {2, {-15, 810}, {300, 300}},
    };
    for (const Case& c : cases) {
        ResetTestHost();
        SetFlatGround(55);
        FillArea(0, 0, 800, 55, 0x808080);
        FillArea(0, 55, 800, 545, 0x000000);
        Blast(c.w, c.columns, c.rows);
        for (int y = 0; y < 55; ++y)
            for (int x = 0; x < 800; ++x) ASSERT_EQ(ReadPixel(x, y), 0x80) << x << ", " << y;
        int cut = 0;
        for (int x = 0; x < 800; ++x)
            for (int y = 55; y < 600; ++y) {
                ASSERT_EQ(GroundCell(x, y) == 0, White(x, y)) << c.columns[0] << ": " << x << ", " << y;
                cut += GroundCell(x, y) == 0;
            }
        EXPECT_GT(cut, 0) << c.columns[0];
    }
}

TEST_F(ExplodeTest, CratesOpenWithinRadiusPlus15) {
    gameSettings.bonusFlag = 1;
    struct Case {
        int crateX;
        bool opens;
    } cases[] = {{425, true}, {426, false}, {375, true}, {374, false}};
    for (const Case& c : cases) {
        ResetTestHost();
        Tank& owner = StandTank(2, 100, 500, 100);
        const Tank before = owner;
        gameState.bonusCrates[1] = {c.crateX, 300};
        const int weaponId = CrateWeaponAfter(11);
        std::srand(11);
        Blast(1, {400}, {300}, 2);  // Gun: R 10
        EXPECT_EQ(gameState.bonusCrates[1].x == 0 && gameState.bonusCrates[1].y == 0, c.opens) << c.crateX;
        for (int w = 0; w < WeaponCount; ++w)
            EXPECT_EQ(owner.ammo[w], before.ammo[w] + (c.opens && w == weaponId)) << c.crateX << " " << w;
        EXPECT_EQ(CountRefreshes({c.crateX - 15, 255, 30, 60}), c.opens ? 1 : 0) << c.crateX;
    }
}

TEST_F(ExplodeTest, CrateOpeningErasesTheCrateAndPausesHalfASecond) {
    gameSettings.bonusFlag = 1;
    FillArea(0, 55, 800, 545, 0x000000);
    gameState.bonusCrates[0] = {425, 300};
    Blast(1, {400}, {300});
    for (int y = 285; y < 315; ++y)
        for (int x = 415; x < 435; ++x) ASSERT_TRUE(White(x, y)) << x << ", " << y;
    EXPECT_TRUE(Black(435, 300));
    EXPECT_TRUE(Black(425, 315));
    EXPECT_EQ(testHost.sleeps, (std::vector<long long>{GrowthPause, CratePause}));
}

TEST_F(ExplodeTest, VolleyOpensEachCrateOnceSlotOneFirst) {
    gameSettings.bonusFlag = 1;
    Tank& owner = StandTank(1, 100, 500, 100);
    Tank expected = owner;
    // Every shell of the volley reaches the first crate; only the last
    // reaches the second.
    gameState.bonusCrates[0] = {410, 290};
    gameState.bonusCrates[1] = {460, 300};
    std::srand(5);
    ++expected.ammo[1 + std::rand() % 9];
    ++expected.ammo[1 + std::rand() % 9];
    const int nextDraw = std::rand();
    std::srand(5);
    Blast(9, {400, 410, 420}, {300, 300, 300});
    EXPECT_EQ(std::memcmp(owner.ammo, expected.ammo, sizeof expected.ammo), 0);
    EXPECT_EQ(std::rand(), nextDraw);  // two draws, one a crate
    std::vector<Box> opened;
    for (const Box& b : Refreshes())
        if (b.w == 30 && b.h == 60) opened.push_back(b);
    EXPECT_EQ(opened, (std::vector<Box>{{395, 245, 30, 60}, {445, 255, 30, 60}}));
}

TEST_F(ExplodeTest, CratesAreIgnoredWithoutBonuses) {
    gameSettings.bonusFlag = 0;
    const Tank before = StandTank(1, 100, 500, 100);
    gameState.bonusCrates[0] = {400, 290};
    std::srand(3);
    const int firstDraw = std::rand();
    std::srand(3);
    Blast(11, {400}, {300});
    EXPECT_EQ(gameState.bonusCrates[0].x, 400);
    EXPECT_EQ(gameState.bonusCrates[0].y, 290);
    EXPECT_EQ(std::memcmp(TankOf(1).ammo, before.ammo, sizeof before.ammo), 0);
    EXPECT_EQ(std::rand(), firstDraw);  // no draw was made
}

// An empty slot reads (0, 0); a blast near the top left corner does not
// mistake it for a crate.
TEST_F(ExplodeTest, EmptySlotsAreNeverOpened) {
    gameSettings.bonusFlag = 1;
    const Tank before = StandTank(1, 700, 500, 100);
    gameState.bonusCrates[1] = {150, 120};
    std::srand(8);
    Tank expected = before;
    ++expected.ammo[1 + std::rand() % 9];
    const int nextDraw = std::rand();
    std::srand(8);
    Blast(11, {100}, {100});
    EXPECT_EQ(std::memcmp(TankOf(1).ammo, expected.ammo, sizeof expected.ammo), 0);
    EXPECT_EQ(std::rand(), nextDraw);  // one draw: slot 2 only
}

TEST_F(ExplodeTest, CrateContentsHaveNoUpperLimitAndUnlimitedStaysUnlimited) {
    gameSettings.bonusFlag = 1;
    Tank& owner = StandTank(1, 100, 500, 100);
    const int weaponId = CrateWeaponAfter(9);
    owner.ammo[weaponId] = 999;
    gameState.bonusCrates[0] = {400, 300};
    std::srand(9);
    Blast(1, {400}, {300});
    EXPECT_EQ(owner.ammo[weaponId], 1000);

    owner.ammo[weaponId] = -1;
    gameState.bonusCrates[0] = {400, 300};
    std::srand(9);
    Blast(1, {400}, {300});
    EXPECT_EQ(owner.ammo[weaponId], -1);
}

TEST_F(ExplodeTest, BonusIconStandsAboveTheCrate) {
    gameState.bonusCrates[1] = {200, 300};
    for (int weaponId = 1; weaponId <= CrateWeaponPictureCount; ++weaponId) {
        ResetTestHost();
        DrawBitmap(185, 255, crateWeaponPictures[weaponId - 1]);
        const std::vector<std::uint8_t> expected = Screen();
        ResetTestHost();
        ShowBonusIcon(1, weaponId);
        EXPECT_TRUE(Screen() == expected) << weaponId;
        EXPECT_TRUE(testHost.refreshes.empty());
    }
    // Slots and weapons out of range draw nothing.
    ResetTestHost();
    FillArea(0, 0, 800, 600, 0x000000);
    ShowBonusIcon(2, 1);
    ShowBonusIcon(-1, 1);
    ShowBonusIcon(0, 0);
    ShowBonusIcon(0, 10);
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 7) ASSERT_TRUE(Black(x, y));
}

TEST_F(ExplodeTest, WeaponsWithoutABlastDoNothing) {
    for (int w : {7, 8, 12, 0, 14}) {
        Tank& tank = StandTank(2, 400, 300);
        Blast(w, {400}, {300});
        EXPECT_EQ(tank.health, 100) << w;
        EXPECT_TRUE(testHost.refreshes.empty()) << w;
    }
}

// Tank 2's wreck blows up and puts out tanks 1 and 3, 40 columns away on
// either side (5 hit points each).  Tank 3 comes later in the pass and
// blows up too; tank 1 waits for the next call.
TEST_F(ExplodeTest, WrecksExplodeOnceInTankOrder) {
    gameSettings.players = 3;
    StandTank(1, 360, 500, 5);
    StandTank(2, 400, 500, 0);
    StandTank(3, 440, 500, 5);
    auto blasts = [](int x) { return CountRefreshes({x - 30, 470, 61, 61}); };

    ExplodeWrecks();
    EXPECT_EQ(blasts(400), 3);
    EXPECT_EQ(blasts(440), 3);
    EXPECT_EQ(blasts(360), 0);
    EXPECT_EQ(TankOf(1).health, 0);
    EXPECT_EQ(TankOf(1).destroyed, 0);
    EXPECT_EQ(TankOf(2).destroyed, 1);
    EXPECT_EQ(TankOf(3).destroyed, 1);

    ResetTestHost();
    ExplodeWrecks();
    EXPECT_EQ(blasts(360), 3);
    EXPECT_EQ(blasts(400) + blasts(440), 0);
    EXPECT_EQ(TankOf(1).destroyed, 1);

    ResetTestHost();
    ExplodeWrecks();
    EXPECT_TRUE(testHost.refreshes.empty());
}

TEST_F(ExplodeTest, WreckCreditsTheCrateItOpensToItself) {
    gameSettings.bonusFlag = 1;
    StandTank(1, 100, 500, 100);
    Tank& wreck = StandTank(2, 400, 500, 0);
    const Tank before = wreck;
    gameState.bonusCrates[0] = {430, 490};
    const int weaponId = CrateWeaponAfter(4);
    std::srand(4);
    ExplodeWrecks();
    EXPECT_EQ(wreck.ammo[weaponId], before.ammo[weaponId] + 1);
}

}  // namespace
