// maths_census.cpp - vorlix-maths-census: evaluates sin, cos, tan, sinf and
// cosf at every argument the game passes them (src/platform/maths_set.h),
// and the tap aim's angle (TapAimAngle, which takes atanf) at every tap
// against every tank position, and prints one line a use and function:
//
//   USE FUNCTION COUNT DIGEST
//
// the digest an FNV-1a hash of the results' bits.  The browser test (make
// web-test) runs it natively and, built by Emscripten, under Node.js, and
// the lines must agree: then the browser computes every one of these
// results as the desktop and the reader do.  A sine and a cosine are also
// taken through sincos (the GNU library's one call for both, which an
// optimising compiler makes of the two), which must give the same.
//
//   vorlix-maths-census [--as-is] [--list USE]
//
// Natively it runs with the GNU library's maths of the reader (maths_set.h:
// GenericMathsTunable), or with --as-is with those the library picks for
// this processor.  --list prints each argument and result of one use
// instead, in hexadecimal, to find where two builds differ.  Exit status 1
// when sincos disagrees or the program cannot start again.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "battle/touch.h"
#include "platform/host.h"
#include "platform/maths_set.h"

void HostRunLoop() {}
void HostPanelUpdated(Refresh, int, int, int, int) {}
void HostSleep(long long) {}
long long HostClockSeconds() { return 0; }

namespace {

// sincos and sincosf through pointers, as LibraryResult takes the others.
void (*volatile sinCosD)(double, double*, double*) = ::sincos;
void (*volatile sinCosF)(float, float*, float*) = ::sincosf;

// The sine or cosine through sincos; NaN for tan.
double ThroughSinCos(MathsFunction function, double argument) {
    double s = NAN, c = NAN;
    float sf = NAN, cf = NAN;
    switch (function) {
        case MathsFunction::SinF: sinCosF(static_cast<float>(argument), &sf, &cf); return sf;
        case MathsFunction::CosF: sinCosF(static_cast<float>(argument), &sf, &cf); return cf;
        case MathsFunction::Sin: sinCosD(argument, &s, &c); return s;
        case MathsFunction::Cos: sinCosD(argument, &s, &c); return c;
        case MathsFunction::Tan: break;
    }
    return NAN;
}

struct Digest {
    long count = 0;
    std::uint64_t hash = 14695981039346656037u;
    void Add(std::uint64_t bits) {
        for (int i = 0; i < 8; ++i, bits >>= 8) hash = (hash ^ (bits & 0xFF)) * 1099511628211u;
        ++count;
    }
};

// The tap aim: a tank at (400, 300), a tap dy rows above it and dx columns
// to its right, for every dy and dx a tap on the screen and a tank on it
// can be apart.
enum { TapRows = 600, TapColumns = 800 };
template <class Visit>
void ForEachTapAim(Visit&& visit) {
    for (int dy = -TapRows; dy <= TapRows; ++dy)
        for (int dx = -TapColumns; dx <= TapColumns; ++dx)
            visit(dy, dx, TapAimAngle(400, 300, 400 + dx, 300 - dy));
}

}  // namespace

int main(int argc, char** argv) {
    bool asIs = false;
    const char* list = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--as-is") == 0) {
            asIs = true;
        } else if (std::strcmp(argv[i], "--list") == 0 && i + 1 < argc) {
            list = argv[++i];
        } else {
            std::fprintf(stderr, "usage: vorlix-maths-census [--as-is] [--list USE]\n");
            return 2;
        }
    }
    if (!asIs && !RunWithGenericMaths(argv)) return 1;

    if (list && std::strcmp(list, "tap aim") == 0) {
        ForEachTapAim([](int dy, int dx, int angle) { std::printf("%d %d %d\n", dy, dx, angle); });
        return 0;
    }
    // The digests in the order of the list, and the calls where sincos
    // disagrees.
    std::vector<std::string> order;
    std::map<std::string, Digest> digests;
    long disagreements = 0;
    ForEachGameMathsCall([&](const char* use, MathsFunction function, double argument) {
        const double result = LibraryResult(function, argument);
        const char* name = mathsFunctionNames[static_cast<int>(function)];
        if (list) {
            if (std::strcmp(list, use) == 0) std::printf("%s %a %a\n", name, argument, result);
            return;
        }
        const std::string key = std::string(use) + " " + name;
        if (!digests.count(key)) order.push_back(key);
        digests[key].Add(DoubleBits(result));
        const double joined = ThroughSinCos(function, argument);
        if (function != MathsFunction::Tan && DoubleBits(joined) != DoubleBits(result) &&
            ++disagreements <= 5)
            std::fprintf(stderr, "%s: sincos gives %a, %s gives %a at %a\n", use, joined, name, result,
                         argument);
    });
    if (list) return 0;
    for (const std::string& key : order)
        std::printf("%s %ld %016" PRIx64 "\n", key.c_str(), digests[key].count, digests[key].hash);
    Digest taps;
    ForEachTapAim(
        [&](int, int, int angle) { taps.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(angle))); });
    std::printf("tap aim TapAimAngle %ld %016" PRIx64 "\n", taps.count, taps.hash);
    if (disagreements) {
        std::fprintf(stderr, "sincos disagrees with sin and cos at %ld arguments\n", disagreements);
        return 1;
    }
    return 0;
}
