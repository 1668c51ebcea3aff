// How long a human's shot and the two computer turns that follow it take
// inside one event call: a human against two computers at each difficulty,
// the shells animated, from the same state every iteration.  The stand-in
// host neither sleeps nor waits for the panel, so the time is computation
// alone; the pauses and refreshes are counted beside it.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "battle/battle.h"
#include "core/screens.h"
#include "core/state.h"
#include "platform/host.h"
#include "support/fresh_records.h"
#include "support/test_host.h"
#include "terrain/terrain.h"

namespace {

GameState startState;
GameSettings startSettings;

// A round of a human (tank 1, aiming) against two computers, set up once.
void SetUpBattle(int difficulty) {
    ResetHostAndRecords();
    gameSettings.players = 3;
    gameSettings.difficulty = difficulty;
    gameSettings.immediateTrajectory = 0;
    InitNames();
    gameState.tanks[1].isComputer = 1;
    gameState.tanks[2].isComputer = 1;
    std::srand(3);
    GenerateTerrain();
    gameState.resumePlayer = 1;
    EnterNewRound();
    DeliverEvent(EventShow, 0, 0);
    DeliverEvent(EventKeyPress, KeyOk, 0);  // weapon 1 taken: aiming
    startState = gameState;
    startSettings = gameSettings;
}

void BM_HumanShotAndTwoComputerTurns(benchmark::State& state) {
    SetUpBattle(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        gameState = startState;
        gameSettings = startSettings;
        testHost = TestHostLog{};
        ResetEventLoop();
        SetEventHandler(BattleHandler);
        std::srand(7);
        state.ResumeTiming();
        DeliverEvent(EventKeyPress, KeyOk, 0);  // fires; the computers follow
        benchmark::DoNotOptimize(gameState.currentPlayer);
    }
    // What the reader adds on top: the pauses of the animations and the
    // number of e-ink refreshes, for the last iteration.
    long long sleeps = 0;
    for (long long ns : testHost.sleeps) sleeps += ns;
    state.counters["pauses_ms"] = static_cast<double>(sleeps) / 1e6;
    state.counters["refreshes"] = static_cast<double>(testHost.refreshes.size());
}
BENCHMARK(BM_HumanShotAndTwoComputerTurns)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
