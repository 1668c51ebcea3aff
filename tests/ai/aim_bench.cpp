// aim_bench.cpp - the computer's aim on "Тяжело" in its worst cases: fields
// where no grid shot lands near a target, so all 1,900 coarse flights run,
// and the costliest fields of rounds that tools/aim_search.cpp found.  The
// game's AimComputer is timed against the same search over the plain
// step-by-step coarse flight, on the same fields in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <initializer_list>

#include "ai/aim.h"
#include "ai/aim_fields.h"
#include "ai/coarse_reference.h"
#include "core/state.h"
#include "terrain/terrain.h"

namespace {

// A landscape seed, the shooter's column, the wind and the side walls.
struct WorstCase {
    unsigned seed;
    int shooterX, wind, reflectWalls, transparentSideWalls;
};
const WorstCase worstCases[] = {
    {1, 30, 0, 1, 0},    {2, 400, 500, 1, 0},  {3, 770, -999, 1, 0}, {4, 153, 998, 1, 0},
    {5, 30, 250, 0, 0},  {6, 400, -600, 0, 0}, {7, 770, 0, 0, 0},    {8, 646, -300, 0, 0},
    {9, 30, -998, 0, 1}, {10, 400, 0, 0, 1},   {11, 770, 700, 1, 1}, {12, 276, -150, 0, 1},
};
constexpr int WorstCaseCount = sizeof worstCases / sizeof worstCases[0];

// Two tanks on "Тяжело": the shooter on the ground and a living enemy at
// row 0, where no shot can come down, so the search finds nothing.
void SetUpWorstCase(const WorstCase& c) {
    std::srand(c.seed);
    GenerateTerrain();
    InitTanks();
    gameSettings = GameSettings{};
    gameSettings.difficulty = 3;
    gameSettings.players = 2;
    gameSettings.reflectWalls = c.reflectWalls;
    gameSettings.transparentSideWalls = c.transparentSideWalls;
    gameState.windForce = c.wind;
    TankOf(1).isComputer = 1;
    TankOf(1).x = c.shooterX;
    TankOf(1).y = gameState.surfaceY[c.shooterX];
    TankOf(2).x = 400;
    TankOf(2).y = 0;
}

// The search of AimComputer over the plain coarse flight: 50 powers, 38
// angles, every landing point tested against the enemy's window.
[[gnu::noinline]] int PlainSearch() {
    const Tank& shooter = TankOf(1);
    const Tank& enemy = TankOf(2);
    int hits = 0;
    for (int power = 10; power <= 990; power += 20)
        for (int base = 90; base <= 180; base += 5)
            for (int angle : {base, base - 90}) {
                int X, Y;
                reference::PlainCoarse(static_cast<float>(shooter.x), static_cast<float>(shooter.y - 6),
                                       static_cast<float>(power / 5),
                                       static_cast<float>(angle * 3.141592653589793 / 180), X, Y);
                if (X >= enemy.x - 16 && X <= enemy.x + 16 && Y >= enemy.y - 15 && Y <= enemy.y + 5) ++hits;
            }
    return hits;
}

void AimWorstCaseGame(benchmark::State& state) {
    SetUpWorstCase(worstCases[state.range(0)]);
    for (auto _ : state) {
        int power, angle;
        AimComputer(1, power, angle);
        benchmark::DoNotOptimize(power);
        benchmark::DoNotOptimize(angle);
    }
}
BENCHMARK(AimWorstCaseGame)->DenseRange(0, WorstCaseCount - 1)->Unit(benchmark::kMicrosecond);

void AimWorstCasePlain(benchmark::State& state) {
    SetUpWorstCase(worstCases[state.range(0)]);
    for (auto _ : state) benchmark::DoNotOptimize(PlainSearch());
}
BENCHMARK(AimWorstCasePlain)->DenseRange(0, WorstCaseCount - 1)->Unit(benchmark::kMicrosecond);

// All twelve fields one after another, per field.
void AimWorstCasesGame(benchmark::State& state) {
    for (auto _ : state)
        for (const WorstCase& c : worstCases) {
            state.PauseTiming();
            SetUpWorstCase(c);
            state.ResumeTiming();
            int power, angle;
            AimComputer(1, power, angle);
            benchmark::DoNotOptimize(power);
        }
    state.SetItemsProcessed(state.iterations() * WorstCaseCount);
}
BENCHMARK(AimWorstCasesGame)->Unit(benchmark::kMillisecond);

void AimWorstCasesPlain(benchmark::State& state) {
    for (auto _ : state)
        for (const WorstCase& c : worstCases) {
            state.PauseTiming();
            SetUpWorstCase(c);
            state.ResumeTiming();
            benchmark::DoNotOptimize(PlainSearch());
        }
    state.SetItemsProcessed(state.iterations() * WorstCaseCount);
}
BENCHMARK(AimWorstCasesPlain)->Unit(benchmark::kMillisecond);

// The costliest aims found among random fields of "Тяжело" rounds: the
// first four by tools/aim_search.cpp among 20,000 fields from seed 1 (its
// output, best of three runs), when the bounce fields cost most; the
// others, once the aim had become cheaper and wrap-around fields with a
// strong wind cost most, by their ARM instructions (make device-bench),
// counted for the costliest fields that tools/aim_search.cpp timed among
// 56,000 from seed 1 and for 2,400 fields from seed 1 counted one by one;
// the last three, once paths were given up earlier and flights with
// ground taken up midway, the costliest new ones by their instructions
// among the 36 that tools/aim_search.cpp timed costliest of 56,000 fields
// from seed 1 (in three runs from seeds 1, 20001 and 40001).
const AimField foundFields[] = {
    {5676, 2, 0, 850, 2, 0x00},   {10646, 3, 0, 791, 3, 0x02}, {5734, 4, 0, 780, 4, 0x05},
    {12875, 5, 0, -983, 1, 0x06}, {30069, 5, 1, 833, 5, 0x00}, {15972, 2, 0, -296, 1, 0x00},
    {29922, 3, 1, 943, 3, 0x00},  {51482, 6, 1, 752, 4, 0x10}, {48475, 8, 1, 934, 4, 0x16},
    {29189, 7, 1, 925, 3, 0x52},  {29318, 5, 1, 900, 1, 0x18},
};
constexpr int FoundFieldCount = sizeof foundFields / sizeof foundFields[0];

void AimFoundGame(benchmark::State& state) {
    const AimField& field = foundFields[state.range(0)];
    SetUpAimField(field);
    for (auto _ : state) {
        int power, angle;
        AimComputer(field.shooter, power, angle);
        benchmark::DoNotOptimize(power);
        benchmark::DoNotOptimize(angle);
    }
}
BENCHMARK(AimFoundGame)->DenseRange(0, FoundFieldCount - 1)->Unit(benchmark::kMicrosecond);

[[gnu::noinline]] int PlainFoundSearch(TankId shooter) { return PlainAimSearch(shooter); }

void AimFoundPlain(benchmark::State& state) {
    const AimField& field = foundFields[state.range(0)];
    SetUpAimField(field);
    for (auto _ : state) benchmark::DoNotOptimize(PlainFoundSearch(field.shooter));
}
BENCHMARK(AimFoundPlain)->DenseRange(0, FoundFieldCount - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
