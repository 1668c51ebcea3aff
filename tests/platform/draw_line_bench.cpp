// DrawLine against the plain stepping walk it replaces, on the same lines:
// sloped lines inside the screen (a tank barrel, a triangle's span, a
// shell's trail), lines that cross the screen from far off, and lines whose
// end points lie far off the screen on every side.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "line_walk.h"

namespace {

struct Line {
    int x1, y1, x2, y2;
};

std::vector<Line> MakeLines(int low, int high, int count) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(low, high);
    std::vector<Line> lines;
    while (static_cast<int>(lines.size()) < count) {
        Line l{coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
        if (l.x1 != l.x2 && l.y1 != l.y2) lines.push_back(l);
    }
    return lines;
}

const std::vector<Line>& Lines(int kind) {
    static const std::vector<Line> onScreen = MakeLines(0, 599, 256);
    static const std::vector<Line> crossing = MakeLines(-20000, 20000, 256);
    static const std::vector<Line> farOff = MakeLines(-2000000, 2000000, 16);
    return kind == 0 ? onScreen : kind == 1 ? crossing : farOff;
}

void Walk(benchmark::State& state) {
    const std::vector<Line>& lines = Lines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const Line& l : lines) WalkLine(l.x1, l.y1, l.x2, l.y2, 0);
        benchmark::DoNotOptimize(screenMemory[300][400]);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(lines.size()));
}

void Draw(benchmark::State& state) {
    const std::vector<Line>& lines = Lines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const Line& l : lines) DrawLine(l.x1, l.y1, l.x2, l.y2, 0);
        benchmark::DoNotOptimize(screenMemory[300][400]);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(lines.size()));
}

// 0: on the screen, 1: within 20,000 pixels, 2: within 2,000,000 pixels.
BENCHMARK(Walk)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(Draw)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
