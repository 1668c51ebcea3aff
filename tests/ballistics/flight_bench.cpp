// The longest flights drawn at once (immediateTrajectory 1): power 990 at
// the strongest wind either way, with each side-wall rule, one shell
// straight up and the five shells of a "Pluk".
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "ballistics/flight.h"
#include "core/state.h"
#include "support/test_host.h"
#include "terrain/terrain.h"

namespace {

// range(0): 0 bounce, 1 wrap-around, 2 open field; range(1): windForce;
// range(2): shells, 1 or 5; range(3): eraseTrails, whose redraw of the
// field at the end is timed with the flight when 1.
void LongestFlight(benchmark::State& state) {
    std::srand(7);
    GenerateTerrain();
    gameSettings = GameSettings{};
    gameSettings.immediateTrajectory = 1;
    gameSettings.reflectWalls = state.range(0) == 0 ? 1 : 0;
    gameSettings.transparentSideWalls = state.range(0) == 2 ? 1 : 0;
    gameState.windForce = static_cast<int>(state.range(1));
    InitTanks();
    for (Tank& tank : gameState.tanks) tank.health = 0;
    const int n = static_cast<int>(state.range(2)), erase = static_cast<int>(state.range(3));
    int x[5] = {400, 400, 400, 400, 400}, y[5] = {100, 100, 100, 100, 100};
    int power[5] = {990, 990, 990, 990, 990}, angle[5] = {90, 76, 83, 97, 104}, stopX[5], stopY[5];
    for (auto _ : state) {
        FlyProjectiles(n, x, y, power, angle, stopX, stopY, 1, erase);
        benchmark::DoNotOptimize(stopX[0]);
        testHost.refreshes.clear();
    }
}
BENCHMARK(LongestFlight)
    ->ArgNames({"walls", "wind", "shells", "erase"})
    ->ArgsProduct({{0, 1, 2}, {998, -999}, {1, 5}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
