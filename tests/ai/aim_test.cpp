// aim_test.cpp - the computer's aim: the grid and the target windows of
// each difficulty, the eligible targets, the candidate list and its stop at
// six, the fallback shot, the one random draw, and the corrections.
//
// Landing points of grid shots come from SimulateCoarse, which the flight
// tests check against the plain step-by-step flight; they serve to place
// targets where chosen shots come down.
#include "ai/aim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "ai/aim_fields.h"
#include "ai/coarse_reference.h"
#include "core/state.h"
#include "platform/platform.h"
#include "support/fresh_records.h"
#include "support/test_host.h"
#include "terrain/terrain.h"

namespace {

struct Pair {
    int power, angle;
    bool operator==(const Pair&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Pair& p) { return out << p.power << "@" << p.angle; }

struct Landing {
    Pair pair;
    int x, y;
};

// How far a target's window reaches from the tank's (x, y) on each side.
struct WindowSize {
    int difficulty, left, right, top, bottom;
};
const WindowSize windowSizes[] = {
    {1, 56, 56, 55, 45},  // "Легко": tolerance 40
    {2, 36, 36, 35, 25},  // "Средне": tolerance 20
    {3, 16, 16, 15, 5},   // "Тяжело": 33 columns, 21 rows
};

const WindowSize& SizeOf(int difficulty) { return windowSizes[difficulty - 1]; }

bool InWindow(const WindowSize& w, int tx, int ty, int X, int Y) {
    return X >= tx - w.left && X <= tx + w.right && Y >= ty - w.top && Y <= ty + w.bottom;
}

float Radians(int degrees) { return static_cast<float>(degrees * 3.141592653589793 / 180); }

// The grid shots of a difficulty in search order, each power with the
// angles b, b - 90 for every base angle b, and where each comes down.
std::vector<Landing> GridLandings(TankId shooter, int difficulty) {
    const Tank& tank = TankOf(shooter);
    std::vector<Landing> grid;
    for (int power = 10; power <= 990; power += 50 - 10 * difficulty)
        for (int base = 90; base <= 180; base += 20 - 5 * difficulty)
            for (int angle : {base, base - 90}) {
                Landing l{{power, angle}, 0, 0};
                SimulateCoarse(static_cast<float>(tank.x), static_cast<float>(tank.y - 6),
                               static_cast<float>(power / 5), Radians(angle), l.x, l.y);
                grid.push_back(l);
            }
    return grid;
}

// Landings of "Тяжело" whose window, for a target standing on the landing
// point, holds no landing point of another grid shot; straight-up shots,
// which stand in the grid twice, are left out.
std::vector<Landing> IsolatedLandings(const std::vector<Landing>& grid) {
    std::vector<Landing> isolated;
    for (const Landing& l : grid) {
        if (l.pair.angle == 90) continue;
        bool alone = true;
        for (const Landing& other : grid)
            if (!(other.pair == l.pair) && InWindow(SizeOf(3), l.x, l.y, other.x, other.y)) alone = false;
        if (alone) isolated.push_back(l);
    }
    return isolated;
}

std::vector<Pair> Candidates(TankId shooter) {
    AimCandidates found;
    found.count = -1;
    FindAimCandidates(shooter, found);
    EXPECT_GE(found.count, 0);
    EXPECT_LE(found.count, AimCandidateLimit);
    std::vector<Pair> pairs;
    for (int i = 0; i < found.count; ++i) pairs.push_back({found.power[i], found.angle[i]});
    return pairs;
}

bool Contains(const std::vector<Pair>& pairs, Pair p) {
    for (const Pair& q : pairs)
        if (q == p) return true;
    return false;
}

Pair Aim(TankId shooter) {
    Pair p{-1, -1};
    AimComputer(shooter, p.power, p.angle);
    return p;
}

// The values rand() gives after srand(seed).
std::vector<int> RandAfter(unsigned seed, int count) {
    std::srand(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(std::rand());
    return values;
}

// Runs AimComputer after srand(seed) and tells how many rand() values it
// drew, by finding the value rand() gives next in the sequence.
Pair AimCountingDraws(TankId shooter, unsigned seed, int& draws) {
    const std::vector<int> sequence = RandAfter(seed, 8);
    std::srand(seed);
    const Pair result = Aim(shooter);
    const int next = std::rand();
    draws = -1;
    for (int i = 0; i < 8; ++i)
        if (sequence[i] == next) {
            draws = i;
            break;
        }
    return result;
}

// A seed whose first rand() picks entry `index` of `count`.
unsigned SeedPicking(int index, int count) {
    for (unsigned seed = 1;; ++seed)
        if (RandAfter(seed, 1)[0] % count == index) return seed;
}

class AimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHostAndRecords();
        gameSettings.players = 2;
        gameSettings.difficulty = 3;
        gameSettings.transparentSideWalls = 1;  // far shots spread out beyond the sides
        gameState.windForce = 0;
        for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = 500;
        Place(1, 100, 500, 1);
        // Nothing comes down as high as row 0: no shot can hit tank 2 there.
        PlaceAway(2);
    }
    static void Place(TankId id, int x, int y, int isComputer = 0) {
        Tank& tank = TankOf(id);
        tank.x = x;
        tank.y = y;
        tank.isComputer = isComputer;
        tank.health = 100;
    }
    static void PlaceAway(TankId id) { Place(id, 400, 0); }
    static void PlaceOn(TankId id, const Landing& l, int isComputer = 0) { Place(id, l.x, l.y, isComputer); }
};

TEST_F(AimTest, WindowReachesItsSizeOnEachSideForEveryDifficulty) {
    // The farthest shot of the grid lands alone far beyond the right side.
    // A target is put so that this landing point lies on one edge of its
    // window: the shot is a candidate; one pixel further out it is not.
    for (const WindowSize& w : windowSizes) {
        gameSettings.difficulty = w.difficulty;
        const std::vector<Landing> grid = GridLandings(1, w.difficulty);
        Landing far = grid[0];
        for (const Landing& l : grid)
            if (l.x > far.x) far = l;
        struct Edge {
            const char* name;
            int x, y, outX, outY;  // the target on the edge, and the step outward
        };
        const Edge edges[] = {
            {"left", far.x + w.left, far.y, 1, 0},
            {"right", far.x - w.right, far.y, -1, 0},
            {"top", far.x, far.y + w.top, 0, 1},
            {"bottom", far.x, far.y - w.bottom, 0, -1},
        };
        for (const Edge& e : edges) {
            int before = 0;
            for (const Landing& l : grid) {
                if (l.pair == far.pair) break;
                if (InWindow(w, e.x, e.y, l.x, l.y)) ++before;
            }
            ASSERT_LT(before, AimCandidateLimit - 1) << "difficulty " << w.difficulty << ", " << e.name;
            Place(2, e.x, e.y);
            EXPECT_TRUE(Contains(Candidates(1), far.pair))
                << "difficulty " << w.difficulty << ": landing on the " << e.name << " edge";
            Place(2, e.x + e.outX, e.y + e.outY);
            EXPECT_FALSE(Contains(Candidates(1), far.pair))
                << "difficulty " << w.difficulty << ": landing just beyond the " << e.name << " edge";
        }
    }
}

TEST_F(AimTest, GridOfEachDifficultyIsSearchedInOrder) {
    // 25 powers by 14 angles, 33 by 20, 50 by 38.  With a target on one
    // grid shot's landing point after another, the first candidate is the
    // first shot in search order that comes down in its window.
    const size_t gridSizes[] = {350, 660, 1900};
    for (const WindowSize& w : windowSizes) {
        gameSettings.difficulty = w.difficulty;
        const std::vector<Landing> grid = GridLandings(1, w.difficulty);
        EXPECT_EQ(grid.size(), gridSizes[w.difficulty - 1]);
        for (size_t i = 0; i < grid.size(); i += grid.size() / 7) {
            Place(2, grid[i].x, grid[i].y);
            size_t first = 0;
            while (!InWindow(w, grid[i].x, grid[i].y, grid[first].x, grid[first].y)) ++first;
            const std::vector<Pair> found = Candidates(1);
            ASSERT_FALSE(found.empty());
            EXPECT_EQ(found[0], grid[first].pair) << "difficulty " << w.difficulty << ", shot " << i;
        }
    }
}

TEST_F(AimTest, StraightUpIsTriedTwicePerPower) {
    // In a wind a shot straight up drifts; a target on a drifted landing
    // point that no other shot reaches gets the pair twice, from base 90
    // and from 180 - 90.
    bool tested = false;
    for (int wind : {300, 600, -450, 998}) {
        gameState.windForce = wind;
        const std::vector<Landing> grid = GridLandings(1, 3);
        for (const Landing& l : grid) {
            if (l.pair.angle != 90) continue;
            bool alone = true;
            for (const Landing& other : grid)
                if (!(other.pair == l.pair) && InWindow(SizeOf(3), l.x, l.y, other.x, other.y)) alone = false;
            if (!alone) continue;
            PlaceOn(2, l);
            EXPECT_EQ(Candidates(1), (std::vector<Pair>{l.pair, l.pair})) << "wind " << wind;
            tested = true;
            break;
        }
        if (tested) break;
    }
    EXPECT_TRUE(tested) << "no lone straight-up landing found";
}

TEST_F(AimTest, LandingInTwoWindowsEntersTwice) {
    const std::vector<Landing> isolated = IsolatedLandings(GridLandings(1, 3));
    ASSERT_FALSE(isolated.empty());
    const Landing& l = isolated[isolated.size() / 2];
    gameSettings.players = 3;
    PlaceOn(2, l);
    PlaceOn(3, l);
    EXPECT_EQ(Candidates(1), (std::vector<Pair>{l.pair, l.pair}));
    PlaceAway(3);
    EXPECT_EQ(Candidates(1), (std::vector<Pair>{l.pair}));
}

TEST_F(AimTest, SearchStopsAtTheSixthPairEvenBetweenTheTargetsOfOneShot) {
    const std::vector<Landing> isolated = IsolatedLandings(GridLandings(1, 3));
    ASSERT_GE(isolated.size(), 2u);
    const Landing& first = isolated[0];
    const Landing& second = isolated[1];
    gameSettings.players = 8;
    // Four targets on the first landing point, three on the second: the
    // second shot is recorded for two of them, then the search ends.
    for (TankId id = 2; id <= 5; ++id) PlaceOn(id, first);
    for (TankId id = 6; id <= 8; ++id) PlaceOn(id, second);
    EXPECT_EQ(Candidates(1),
              (std::vector<Pair>{first.pair, first.pair, first.pair, first.pair, second.pair, second.pair}));
    // Seven targets on one landing point: six entries of the one shot.
    for (TankId id = 2; id <= 8; ++id) PlaceOn(id, second);
    EXPECT_EQ(Candidates(1), std::vector<Pair>(6, second.pair));
}

TEST_F(AimTest, TargetsAreTheLivingOthersAndInTeamBattlesTheHumans) {
    const std::vector<Landing> isolated = IsolatedLandings(GridLandings(1, 3));
    ASSERT_FALSE(isolated.empty());
    const Landing& l = isolated[0];
    struct TargetCase {
        const char* what;
        int commandBattles, shooterIsComputer, targetIsComputer, targetHealth, players;
        bool aimedAt;
    };
    const TargetCase cases[] = {
        {"a human, no teams", 0, 1, 0, 100, 2, true},
        {"a computer, no teams", 0, 1, 1, 100, 2, true},
        {"a computer aimed at by a human's tank, no teams", 0, 0, 1, 100, 2, true},
        {"a human, team battle", 1, 1, 0, 100, 2, true},
        {"a computer, team battle", 1, 1, 1, 100, 2, false},
        {"a human with 1 health", 0, 1, 0, 1, 2, true},
        {"a dead human", 0, 1, 0, 0, 2, false},
        {"a human below zero", 0, 1, 0, -5, 2, false},
        {"a tank beyond the players", 0, 1, 0, 100, 1, false},
        {"a human, players out of range", 0, 1, 0, 100, 12, true},
    };
    for (const TargetCase& c : cases) {
        gameSettings.commandBattles = c.commandBattles;
        gameSettings.players = c.players;
        TankOf(1).isComputer = c.shooterIsComputer;
        PlaceOn(2, l, c.targetIsComputer);
        TankOf(2).health = c.targetHealth;
        EXPECT_EQ(Contains(Candidates(1), l.pair), c.aimedAt) << c.what;
    }
    // The shooter never aims at itself, though the weakest shot straight
    // up comes down on it.
    gameSettings.players = 2;
    gameSettings.commandBattles = 0;
    PlaceAway(2);
    int X, Y;
    SimulateCoarse(100, 494, 2, Radians(90), X, Y);
    ASSERT_TRUE(InWindow(SizeOf(3), 100, 500, X, Y));
    EXPECT_TRUE(Candidates(1).empty());
}

// The fine flight of (power, angle) from the pivot (x0, y0) lands in a
// window of one of the targets 2..players.
bool FineHitsFrom(float x0, float y0, Pair shot) {
    int X, Y;
    SimulateFine(x0, y0, static_cast<float>(shot.power / 5), Radians(shot.angle), X, Y);
    for (TankId id = 2; id <= gameSettings.players; ++id)
        if (InWindow(SizeOf(gameSettings.difficulty), TankOf(id).x, TankOf(id).y, X, Y)) return true;
    return false;
}

TEST_F(AimTest, NoCandidateGivesTheFixedLongShotWithoutACheck) {
    // A trap: a target where the fine flight of a correction around the
    // fixed shot comes down, but neither a grid shot nor the fixed shot
    // itself.  The fixed shot is not checked, so it is not corrected
    // toward the trap either.
    gameSettings.players = 3;
    PlaceAway(3);
    int trapped = 0;
    for (int walls = 0; walls < 3 && trapped < 2; ++walls) {
        gameSettings.reflectWalls = walls == 0;
        gameSettings.transparentSideWalls = walls == 2;
        for (int wind : {-999, -600, -300, 300, 600, 998}) {
            gameState.windForce = wind;
            const std::vector<Landing> grid = GridLandings(1, 3);
            for (int fixedAngle : {45, 135}) {
                int fx, fy;
                SimulateFine(100, 494, 160, Radians(fixedAngle), fx, fy);
                std::optional<Pair> trap;
                for (int a = fixedAngle - 2; a <= fixedAngle + 2 && !trap; ++a)
                    for (int p = 780; p <= 820 && !trap; p += 10) {
                        int X, Y;
                        SimulateFine(100, 494, static_cast<float>(p / 5), Radians(a), X, Y);
                        bool clear = !InWindow(SizeOf(3), X, Y, fx, fy);
                        for (const Landing& l : grid)
                            if (InWindow(SizeOf(3), X, Y, l.x, l.y)) clear = false;
                        if (!clear) continue;
                        Place(3, X, Y);
                        trap = Pair{p, a};
                    }
                if (!trap) continue;
                ASSERT_TRUE(Candidates(1).empty());
                ASSERT_TRUE(FineHitsFrom(100, 494, *trap));
                int draws = 0;
                const unsigned seed = SeedPicking(fixedAngle == 45 ? 0 : 1, 2);
                EXPECT_EQ(AimCountingDraws(1, seed, draws), (Pair{800, fixedAngle}))
                    << "trap " << *trap << ", wind " << wind << ", walls " << walls;
                EXPECT_EQ(draws, 1);
                ++trapped;
            }
        }
    }
    EXPECT_GE(trapped, 2) << "no trap found next to the fixed shot";
    // Without any target the choice between 45 and 135 follows rand().
    PlaceAway(3);
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        int draws = 0;
        const int expectedAngle = RandAfter(seed, 1)[0] % 2 == 0 ? 45 : 135;
        EXPECT_EQ(AimCountingDraws(1, seed, draws), (Pair{800, expectedAngle})) << "seed " << seed;
        EXPECT_EQ(draws, 1) << "seed " << seed;
    }
    // A shooter that is no tank gets the same fixed shot, its angle drawn
    // the same way.
    for (TankId shooter : {0, 9, -3}) {
        for (unsigned seed : {11u, 12u}) {
            int draws = 0;
            const int expectedAngle = RandAfter(seed, 1)[0] % 2 == 0 ? 45 : 135;
            EXPECT_EQ(AimCountingDraws(shooter, seed, draws), (Pair{800, expectedAngle}))
                << "shooter " << shooter << ", seed " << seed;
            EXPECT_EQ(draws, 1);
        }
    }
}

TEST_F(AimTest, PickIsOneDrawAmongTheCandidatesAndACheckedPickStays) {
    // Three targets on lone landing points whose fine flights come down in
    // their windows as well: the pick is rand() mod 3, and it stands.
    const std::vector<Landing> isolated = IsolatedLandings(GridLandings(1, 3));
    std::vector<Landing> chosen;
    for (const Landing& l : isolated) {
        int X, Y;
        SimulateFine(100, 494, static_cast<float>(l.pair.power / 5), Radians(l.pair.angle), X, Y);
        if (InWindow(SizeOf(3), l.x, l.y, X, Y)) chosen.push_back(l);
        if (chosen.size() == 3) break;
    }
    ASSERT_EQ(chosen.size(), 3u);
    gameSettings.players = 4;
    for (int i = 0; i < 3; ++i) PlaceOn(2 + i, chosen[i]);
    const std::vector<Pair> found = Candidates(1);
    ASSERT_EQ(found, (std::vector<Pair>{chosen[0].pair, chosen[1].pair, chosen[2].pair}));
    for (unsigned seed = 1; seed <= 12; ++seed) {
        int draws = 0;
        EXPECT_EQ(AimCountingDraws(1, seed, draws), found[RandAfter(seed, 1)[0] % 3]) << "seed " << seed;
        EXPECT_EQ(draws, 1) << "seed " << seed;
    }
}

bool FineHits(Pair shot) {
    const Tank& shooter = TankOf(1);
    return FineHitsFrom(static_cast<float>(shooter.x), static_cast<float>(shooter.y - 6), shot);
}

// The first correction around `pick`, the angle outer and the power inner,
// whose fine flight hits.
std::optional<Pair> FirstHittingCorrection(Pair pick) {
    for (int a = pick.angle - 2; a <= pick.angle + 2; ++a)
        for (int p = pick.power - 20; p <= pick.power + 20; p += 10)
            if (FineHits({p, a})) return Pair{p, a};
    return std::nullopt;
}

TEST_F(AimTest, CorrectionGivesEachOfItsValuesOnlyWhenInRange) {
    // Targets next to the shooter in a strong wind: low-power picks whose
    // check misses while a correction hits.  For each kind of first hit,
    // the result keeps the pick's value where the correction's is out of
    // range: a power of 0 or below, or an angle outside 0..180.
    struct Kind {
        const char* what;
        std::function<bool(Pair)> wanted;
    };
    const Kind kinds[] = {
        {"power 0 or below", [](Pair c) { return c.power <= 0; }},
        {"angle outside 0..180", [](Pair c) { return c.angle < 0 || c.angle > 180; }},
        {"both in range",
         [](Pair c) { return c.power >= 10 && c.power <= 990 && c.angle >= 0 && c.angle <= 180; }},
    };
    gameSettings.transparentSideWalls = 0;
    for (const Kind& kind : kinds) {
        bool tested = false;
        for (int wind : {998, -999, 600, -600, 0}) {
            gameState.windForce = wind;
            for (int dy : {0, -8, 6}) {
                for (int dx = -40; dx <= 40 && !tested; ++dx) {
                    Place(1, 400, 500, 1);
                    Place(2, 400 + dx, 500 + dy);
                    const std::vector<Pair> found = Candidates(1);
                    for (size_t i = 0; i < found.size() && !tested; ++i) {
                        const Pair pick = found[i];
                        if (FineHits(pick)) continue;
                        const std::optional<Pair> hit = FirstHittingCorrection(pick);
                        if (!hit || !kind.wanted(*hit)) continue;
                        const Pair expected{hit->power >= 10 && hit->power <= 990 ? hit->power : pick.power,
                                            hit->angle >= 0 && hit->angle <= 180 ? hit->angle : pick.angle};
                        int draws = 0;
                        const unsigned seed =
                            SeedPicking(static_cast<int>(i), static_cast<int>(found.size()));
                        EXPECT_EQ(AimCountingDraws(1, seed, draws), expected)
                            << kind.what << ": pick " << pick << ", first hit " << *hit << ", wind " << wind;
                        EXPECT_EQ(draws, 1);
                        tested = true;
                    }
                }
                if (tested) break;
            }
            if (tested) break;
        }
        EXPECT_TRUE(tested) << "no case found for a first correction with " << kind.what;
    }
}

TEST_F(AimTest, DifficultyOutsideOneToThreeIsTakenAsTheNearest) {
    // Targets near the shooter, so that every difficulty finds candidates,
    // different ones for "Легко" and "Тяжело".
    gameSettings.players = 3;
    Place(2, 160, 500);
    Place(3, 260, 500);
    std::vector<std::vector<Pair>> lists;
    for (int d = 1; d <= 3; ++d) {
        gameSettings.difficulty = d;
        lists.push_back(Candidates(1));
    }
    ASSERT_FALSE(lists[0].empty());
    ASSERT_NE(lists[0], lists[2]);
    struct Clamp {
        int value, as;
    };
    for (const Clamp c : {Clamp{0, 1}, Clamp{-7, 1}, Clamp{4, 3}, Clamp{5, 3}, Clamp{1000, 3}}) {
        gameSettings.difficulty = c.value;
        EXPECT_EQ(Candidates(1), lists[c.as - 1]) << "difficulty " << c.value;
        int draws = 0;
        const Pair p = AimCountingDraws(1, 3, draws);
        gameSettings.difficulty = c.as;
        int same = 0;
        EXPECT_EQ(p, AimCountingDraws(1, 3, same)) << "difficulty " << c.value;
    }
}

TEST_F(AimTest, AimChangesNothingAndDrawsNothing) {
    gameSettings.players = 3;
    Place(2, 160, 500);
    Place(3, 700, 500);
    gameState.windForce = 321;
    auto before = std::make_unique<GameState>(gameState);
    const GameSettings settingsBefore = gameSettings;
    Aim(1);
    EXPECT_EQ(std::memcmp(before.get(), &gameState, sizeof gameState), 0);
    EXPECT_EQ(std::memcmp(&settingsBefore, &gameSettings, sizeof gameSettings), 0);
    EXPECT_TRUE(testHost.refreshes.empty());
    EXPECT_TRUE(testHost.sleeps.empty());
    for (int y = 0; y < ScreenHeight; y += 7)
        for (int x = 0; x < ScreenWidth; x += 7) ASSERT_EQ(ReadPixel(x, y), 255);
}

// The search of the grid over the plain step-by-step flight.
std::vector<Pair> PlainSearch(TankId shooter) {
    const int d = std::clamp(gameSettings.difficulty, 1, 3);
    const Tank& tank = TankOf(shooter);
    std::vector<Pair> found;
    for (int power = 10; power <= 990; power += 50 - 10 * d)
        for (int base = 90; base <= 180; base += 20 - 5 * d)
            for (int angle : {base, base - 90}) {
                int X, Y;
                reference::PlainCoarse(static_cast<float>(tank.x), static_cast<float>(tank.y - 6),
                                       static_cast<float>(power / 5), Radians(angle), X, Y);
                for (TankId id = 1; id <= gameSettings.players; ++id) {
                    const Tank& target = TankOf(id);
                    if (id == shooter || target.health <= 0) continue;
                    if (gameSettings.commandBattles == 1 && target.isComputer != 0) continue;
                    if (!InWindow(SizeOf(d), target.x, target.y, X, Y)) continue;
                    found.push_back({power, angle});
                    if (found.size() == AimCandidateLimit) return found;
                }
            }
    return found;
}

TEST_F(AimTest, CandidatesAreThoseOfTheSearchOverThePlainFlight) {
    // Generated landscapes, tanks on the ground, every difficulty, wind and
    // side-wall rule, teams or not.
    std::srand(99);
    for (int field = 0; field < 36; ++field) {
        GenerateTerrain();
        gameSettings.difficulty = 1 + field % 3;
        gameSettings.players = 2 + std::rand() % 7;
        gameSettings.commandBattles = std::rand() % 2;
        const int walls = std::rand() % 3;
        gameSettings.reflectWalls = walls == 0;
        gameSettings.transparentSideWalls = walls == 2;
        gameState.windForce = std::rand() % 1998 - 999;
        for (TankId id = 1; id <= gameSettings.players; ++id) {
            const int x = 20 + std::rand() % 760;
            Place(id, x, gameState.surfaceY[x], std::rand() % 2);
            TankOf(id).health = std::rand() % 5 == 0 ? 0 : 100;
        }
        const TankId shooter = 1 + std::rand() % gameSettings.players;
        EXPECT_EQ(Candidates(shooter), PlainSearch(shooter)) << "field " << field;
    }
}

TEST_F(AimTest, CandidatesOnFieldsOfRoundsAreThoseOfThePlainSearch) {
    // Tanks set on the ground by the game's placement, so that many grid
    // shots pass close to a target's window and come down beside it; the
    // side walls with many wall events; winds of the game's range and a
    // little beyond (a hand-edited settings file).
    const AimField fields[] = {
        {161, 2, 0, -354, 2, 0x00}, {515, 6, 0, 878, 6, 0x10},  {300, 2, 0, 868, 2, 0x00},
        {719, 2, 1, 853, 2, 0x00},  {1243, 3, 1, 933, 3, 0x00}, {752, 3, 0, -665, 1, 0x00},
        {40, 8, 0, 0, 4, 0x00},     {41, 8, 1, -999, 8, 0x22},  {42, 8, 2, 998, 1, 0x7c},
        {43, 5, 2, -120, 3, 0x00},  {44, 4, 0, 2000, 2, 0x00},  {45, 4, 1, -3000, 1, 0x00},
    };
    for (const AimField& field : fields) {
        SetUpAimField(field);
        EXPECT_EQ(Candidates(field.shooter), PlainSearch(field.shooter))
            << "seed " << field.seed << ", walls " << field.walls << ", wind " << field.wind;
    }
}

TEST_F(AimTest, PathsGivenUpEarlyAndFlightsTakenUpMidwayKeepThePlainCandidates) {
    // Fields of rounds where the search gives a path up before its end, or
    // takes the flight with ground up where the path was last proved above
    // the ground, at the edge of what may be: a shell that bounces just
    // past the top of its arc, which the wall's estimated velocity (with
    // 9 for 9.8) sends up again into a window; slow shots that start at a
    // wall and lie beside it for their first steps, with a wind that pulls
    // them back; a path taken up on the very step after the last one proved.
    const AimField fields[] = {
        {1406, 2, 1, 599, 1, 0x00},
        {2242, 4, 1, -764, 1, 0x02},
        {25, 6, 0, 511, 1, 0x1d},
        {176, 6, 0, 664, 1, 0x09},
    };
    for (const AimField& field : fields) {
        SetUpAimField(field);
        EXPECT_EQ(Candidates(field.shooter), PlainSearch(field.shooter))
            << "seed " << field.seed << ", walls " << field.walls << ", wind " << field.wind;
    }
}

TEST_F(AimTest, LandingAtTheWallPointIsTestedAgainstTheWindows) {
    // A shell that leaves the field at its bottom corner lands at the wall
    // point in the step of the wall event: with wrap-around that is the
    // other side of the field, where a target may stand on the bottom row.
    // Flat ground on the bottom row, the target beside a wall.
    struct CornerCase {
        int reflectWalls, wind, shooterX, targetX;
    };
    const CornerCase cases[] = {
        {0, -904, 374, 796}, {0, 304, 476, 12},  {0, -81, 753, 16}, {0, 373, 406, 14},
        {0, -346, 230, 783}, {1, 500, 100, 790}, {1, -500, 700, 8},
        // The steps before the wall step all above the ground: the flight
        // with ground, taken up where the path was proved, still lands at
        // the wall point and not a step after it.
        {0, -978, 551, 782},
    };
    for (const CornerCase& c : cases) {
        ResetHostAndRecords();
        gameSettings.difficulty = 3;
        gameSettings.players = 2;
        gameSettings.reflectWalls = c.reflectWalls;
        gameSettings.transparentSideWalls = 0;
        gameState.windForce = c.wind;
        for (int column = 0; column < TerrainColumns; ++column) gameState.surfaceY[column] = 599;
        Place(1, c.shooterX, 599, 1);
        Place(2, c.targetX, 599, 0);
        EXPECT_EQ(Candidates(1), PlainSearch(1))
            << (c.reflectWalls ? "bounce" : "wrap-around") << ", wind " << c.wind << ", shooter "
            << c.shooterX << ", target " << c.targetX;
    }
}

}  // namespace
