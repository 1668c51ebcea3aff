// exact_maths.h - sine, cosine and tangent rounded to the nearest double or
// float, for the browser build's maths (maths_web.cpp) and for the tool that
// compares them with the C library's (tools/maths_table.cpp).
//
// They work in double-double arithmetic, about 104 bits, with nothing but
// IEEE double additions, multiplications and divisions (no fused
// multiply-add, no long double), so the desktop, the reader and the browser
// all get the same bits from them.  They take arguments up to
// ExactMathsLimit in magnitude; beyond it, and for infinities and NaN, they
// give NaN, and the caller uses the C library.
#pragma once

#include <cstdint>

constexpr double ExactMathsLimit = 65536;

double ExactSin(double x);
double ExactCos(double x);
double ExactTan(double x);
float ExactSinF(float x);
float ExactCosF(float x);

// The float nearest to hi + lo, for a double-double (|lo| at most half an
// ulp of hi): rounded once, not first to a double.
float NearestFloat(double hi, double lo);

// --- The C library's own roundings --------------------------------------------
// Where the GNU C library rounds a result of the game's arguments
// (maths_set.h) to the other neighbour than the exact one, the browser
// gives the GNU library's: a table of those arguments, sorted by function
// and then by the argument's bits, is written at build time
// (tools/maths_table.cpp).  A float function's argument and result are held
// widened to double.

enum class MathsFunction : std::uint8_t { SinF, CosF, Sin, Cos, Tan };
inline constexpr const char* mathsFunctionNames[] = {"sinf", "cosf", "sin", "cos", "tan"};
enum { MathsFunctionCount = 5 };

struct LibraryRounding {
    MathsFunction function;
    std::uint64_t argument, result;  // the bits of the doubles
};

// The bits of a double, and the double of some bits.
std::uint64_t DoubleBits(double value);
double BitsDouble(std::uint64_t bits);

// The entry of `table` (sorted as above) for `function` at `argument`, or
// null.
const LibraryRounding* FindLibraryRounding(const LibraryRounding* table, int count, MathsFunction function,
                                           double argument);

// The exact function's rounding, by MathsFunction (a float function's
// argument and result widened).
double ExactResult(MathsFunction function, double argument);
