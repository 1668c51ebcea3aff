// maths_set.h - every argument the game passes to sin, cos and tan (and
// their float forms), worked out with the game's own expressions and types.
//
// C libraries round these functions differently in the last bit: the
// browser's (musl's) not as the GNU library of the desktop and the reader.
// The game keeps such results (a shell's direction, the landscape's
// heights), so the browser build computes them itself (maths_web.cpp), and
// the arguments below are where it must agree with the GNU library.  The
// tool that writes its table of the GNU library's roundings
// (tools/maths_table.cpp) and the maths census of the browser test
// (tests/web/maths_census.cpp) both read this list; a new call of these
// functions in the game belongs here too (tests/platform/maths_set_test.cpp
// fails on a call it was not told of).
//
// The game's whole-degree barrel angles lie in 0..180 (a saved game's angle
// is refused outside them); the spread shells of "Pluk" fly at the angle
// +- 14, the computer's corrections try -2..182.  The list takes every
// whole degree of MathsAngleFirst..MathsAngleLast, a whole turn beyond both
// ends.  The landscape's periods are 50..299 (GenerateTerrain draws
// rand() % 250 + 50), its columns 0..799.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/exact_maths.h"

#if defined(__x86_64__) && defined(__GLIBC__)
#include <unistd.h>
#endif

enum { MathsAngleFirst = -360, MathsAngleLast = 540 };
enum { TerrainPeriodFirst = 50, TerrainPeriodLast = 299, TerrainColumnCount = 800 };

// Calls visit(use, function, argument) for every call of the game; a use
// names the calls of one expression.  The argument of a float function is
// the float widened.  Some arguments come more than once.
template <class Visit>
void ForEachGameMathsCall(Visit&& visit) {
    using F = MathsFunction;
    for (int a = MathsAngleFirst; a <= MathsAngleLast; ++a) {
        // The flight (SetUpShell), the computer's aim (AngleInRadians) and
        // the shaft of the panel's gauge keep the angle in radians as a
        // float.
        const float theta = static_cast<float>(a * 3.141592653589793 / 180);
        visit("barrel angle", F::SinF, theta);
        visit("barrel angle", F::CosF, theta);
        // The tank's barrel (DrawTank) and the shot's launch point
        // (ShotLaunchPoint) widen that float again.
        visit("barrel angle widened", F::Sin, static_cast<double>(theta));
        visit("barrel angle widened", F::Cos, static_cast<double>(theta));
        // The beam (FireBeam) keeps the angle in double precision.
        const double beam = a * 3.141592653589793 / 180;
        visit("beam angle", F::Sin, beam);
        visit("beam angle", F::Cos, beam);
        // The gauge's ends (AngleGaugeEnds): the widened angle and a right
        // angle less.
        const double t = theta;
        visit("gauge", F::Tan, t);
        visit("gauge", F::Tan, t - 3.141592653589793 / 2);
        // The gauge's head (DrawAngleGauge) opens by pi / 20, as floats, on
        // either side.
        const float spread = 0.15707964f;
        for (const float side : {theta - spread, theta + spread}) {
            visit("gauge head", F::Sin, static_cast<double>(side));
            visit("gauge head", F::Cos, static_cast<double>(side));
        }
    }
    // The landscape (GenerateTerrain): column / period as floats, widened.
    for (int p = TerrainPeriodFirst; p <= TerrainPeriodLast; ++p)
        for (int i = 0; i < TerrainColumnCount; ++i) {
            const double q = static_cast<float>(i) / static_cast<float>(p);
            visit("landscape", F::Sin, q);
            visit("landscape", F::Cos, q);
        }
}

// The C library's result of `function` at `argument` (a float function's
// widened), for the table's tool and the census.  Through pointers, so that
// the compiler neither works the value out itself nor joins a sine and a
// cosine into one call.
inline double LibraryResult(MathsFunction function, double argument) {
    static float (*volatile sinF)(float) = ::sinf;
    static float (*volatile cosF)(float) = ::cosf;
    static double (*volatile sinD)(double) = ::sin;
    static double (*volatile cosD)(double) = ::cos;
    static double (*volatile tanD)(double) = ::tan;
    const float argumentF = static_cast<float>(argument);
    switch (function) {
        case MathsFunction::SinF: return sinF(argumentF);
        case MathsFunction::CosF: return cosF(argumentF);
        case MathsFunction::Sin: return sinD(argument);
        case MathsFunction::Cos: return cosD(argument);
        case MathsFunction::Tan: return tanD(argument);
    }
    return argument;
}

// The GNU library of an x86-64 desktop picks its maths by the processor: on
// one with FMA it runs variants that round some of these arguments
// otherwise than the reader's ARM library and a desktop without FMA, which
// agree.  The table and the census compare with those two; this tunable of
// the GNU library makes it pick them.
inline constexpr char GenericMathsTunable[] = "glibc.cpu.hwcaps=-AVX2,-FMA,-FMA4";

// Starts the program again with that tunable, unless it has it; false (with
// a message) when it cannot.  Elsewhere than on the GNU library of x86-64
// there is nothing to do.
inline bool RunWithGenericMaths(char** argv) {
#if defined(__x86_64__) && defined(__GLIBC__)
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables && std::strstr(tunables, GenericMathsTunable)) return true;
    std::string value = tunables && *tunables ? std::string(tunables) + ":" + GenericMathsTunable
                                              : std::string(GenericMathsTunable);
    if (setenv("GLIBC_TUNABLES", value.c_str(), 1) == 0) execv("/proc/self/exe", argv);
    std::fprintf(stderr, "%s: cannot start again with GLIBC_TUNABLES=%s\n", argv[0], value.c_str());
    return false;
#else
    (void)argv;
    return true;
#endif
}

// The table built into the browser (written by tools/maths_table.cpp).
extern const LibraryRounding libraryRoundings[];
extern const int libraryRoundingCount;
