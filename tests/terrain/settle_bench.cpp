// settle_bench.cpp - the settling after the deepest "Nuke" crater under a
// high ridge: SettleGround against the plain pass-by-pass fall, both with
// the height line, the tanks and the redraw that follow.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/state.h"
#include "draw/raster.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "support/fresh_records.h"
#include "support/test_host.h"
#include "terrain/settle.h"
#include "terrain/settle_reference.h"
#include "terrain/tanks.h"
#include "terrain/terrain.h"

namespace {

struct SettleScene {
    GameState state;
    std::uint8_t screen[ScreenHeight][ScreenWidth];
};

// A ridge up to row 86 over the middle, the tanks on it, and a crater of
// radius 180 whose whole diameter of 359 rows lies in the ground under the
// ridge: 359 passes over 361 columns.
const SettleScene& NukeScene() {
    static std::unique_ptr<SettleScene> scene;
    if (scene) return *scene;
    ResetHostAndRecords();
    for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = 86 + std::abs(c - 400) / 3;
    MaskFromSurface();
    PlaceTanks();
    const int cx = 400, cy = 420, r = 180;
    FillDisc(cx, cy, r, 0xFFFFFF);
    const float radiusSquared = static_cast<float>(r * r);
    for (int e = 0; e < r; ++e) {
        const float rest = 1.0f - static_cast<float>(e) * static_cast<float>(e) / radiusSquared;
        const int half =
            RoundToInt(static_cast<float>(static_cast<double>(r) * std::sqrt(static_cast<double>(rest))));
        for (int c = cx - half; c <= cx + half; ++c)
            for (int row : {cy - e, cy + e})
                if (row >= 55 && row <= 599) gameState.groundMask[c * GroundLevels + 599 - row] = 0;
    }
    scene = std::make_unique<SettleScene>();
    scene->state = gameState;
    std::memcpy(scene->screen, screenMemory, sizeof screenMemory);
    return *scene;
}

template <void (*Settle)()>
void BM_SettleAfterNuke(benchmark::State& state) {
    const SettleScene& scene = NukeScene();
    for (auto _ : state) {
        state.PauseTiming();
        gameState = scene.state;
        std::memcpy(screenMemory, scene.screen, sizeof screenMemory);
        testHost.refreshes.clear();
        state.ResumeTiming();
        Settle();
        benchmark::ClobberMemory();
    }
    state.counters["refreshes"] = static_cast<double>(testHost.refreshes.size());
}

void PlainSettle() { ReferenceSettleGround(); }

}  // namespace

BENCHMARK_TEMPLATE(BM_SettleAfterNuke, PlainSettle)
    ->Name("SettleAfterNuke/plain")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SettleAfterNuke, SettleGround)
    ->Name("SettleAfterNuke/fast")
    ->Unit(benchmark::kMillisecond);

namespace {

// The part of the call that every settling pays, hanging ground or not:
// the extent scan, the height line, the tanks and the redraw of the field.
void BM_SettleNothingHangs(benchmark::State& state) {
    const SettleScene& scene = NukeScene();
    for (auto _ : state) {
        state.PauseTiming();
        gameState = scene.state;
        MaskFromSurface();
        state.ResumeTiming();
        SettleGround();
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_SettleNothingHangs)->Name("SettleNothingHangs")->Unit(benchmark::kMillisecond);
