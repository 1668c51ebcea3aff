// The cost of the main menu's full redraw: three grey pictures, 480,000
// single-pixel draws, and of drawing the whole landscape.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "assets/pictures.h"
#include "core/state.h"
#include "platform/platform.h"
#include "terrain/terrain.h"

namespace {

void MenuPictures(benchmark::State& state) {
    for (auto _ : state) {
        DrawGreyPicture(400, 0, menuPictureRight);
        DrawGreyPicture(0, 0, menuPictureLeft);
        DrawGreyPicture(0, 300, menuPictureLower);
        benchmark::DoNotOptimize(ReadPixel(400, 400));
    }
    state.SetItemsProcessed(state.iterations() * 480000);
}
BENCHMARK(MenuPictures);

void Landscape(benchmark::State& state) {
    std::srand(1);
    GenerateTerrain();
    for (auto _ : state) {
        FillArea(0, 55, 800, 545, 0xFFFFFF);
        DrawTerrain();
        benchmark::DoNotOptimize(ReadPixel(400, 599));
    }
}
BENCHMARK(Landscape);

}  // namespace
