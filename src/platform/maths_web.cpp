// maths_web.cpp - sin, cos, tan, sinf and cosf of the browser build.  The
// browser's C library rounds many of the game's results to the other
// neighbour than the GNU library of the desktop and the reader does: a
// shell fired at 13 degrees would fly another way, a landscape would get
// other heights.  These give the GNU library's results for every argument
// the game passes (maths_set.h): the exact rounding (exact_maths.h), or
// where the GNU library rounds otherwise, its own result from the table
// that tools/maths_table.cpp wrote from it at build time.  Arguments beyond
// ExactMathsLimit, infinities and NaN, which the game never passes, go to
// the browser's library.
//
// The browser build links the game with --wrap for these names
// (cmake/web.cmake): the game's calls reach the __wrap_ routines, and
// __real_ ones are the C library's.  sincos and sincosf, into which a
// compiler may join a sine and a cosine, give the same results.
#include <cmath>

#include "platform/maths_set.h"

namespace {

// False for NaN too.
bool InReach(double x) { return std::fabs(x) <= ExactMathsLimit; }

double GnuResult(MathsFunction function, double x) {
    if (const LibraryRounding* entry =
            FindLibraryRounding(libraryRoundings, libraryRoundingCount, function, x))
        return BitsDouble(entry->result);
    return ExactResult(function, x);
}

}  // namespace

extern "C" {
double __real_sin(double);
double __real_cos(double);
double __real_tan(double);
float __real_sinf(float);
float __real_cosf(float);

double __wrap_sin(double x) { return InReach(x) ? GnuResult(MathsFunction::Sin, x) : __real_sin(x); }
double __wrap_cos(double x) { return InReach(x) ? GnuResult(MathsFunction::Cos, x) : __real_cos(x); }
double __wrap_tan(double x) { return InReach(x) ? GnuResult(MathsFunction::Tan, x) : __real_tan(x); }

float __wrap_sinf(float x) {
    return InReach(x) ? static_cast<float>(GnuResult(MathsFunction::SinF, x)) : __real_sinf(x);
}

float __wrap_cosf(float x) {
    return InReach(x) ? static_cast<float>(GnuResult(MathsFunction::CosF, x)) : __real_cosf(x);
}

void __wrap_sincos(double x, double* s, double* c) {
    *s = __wrap_sin(x);
    *c = __wrap_cos(x);
}

void __wrap_sincosf(float x, float* s, float* c) {
    *s = __wrap_sinf(x);
    *c = __wrap_cosf(x);
}
}
