// exact_maths.cpp - the functions of exact_maths.h.
//
// A value is a pair of doubles, hi + lo with |lo| at most half an ulp of hi
// (double-double).  The argument is reduced by the nearest multiple k of
// pi / 2, with pi / 2 in three parts, so that x - k pi / 2 keeps about 104
// bits even where it cancels; the sine and cosine of the rest, at most a
// little over pi / 4, are their Taylor series to the term below 2^-112.  The
// result is the double-double rounded once to the nearest double (or
// float), which is the nearest one unless the exact value lies within about
// 2^-100 of a halfway point.
//
// The splitting and summing below rely on every operation being rounded by
// itself: this file is compiled without contraction into fused
// multiply-adds (see CMakeLists.txt), and the pragma says so to compilers
// that take it.
#include "platform/exact_maths.h"

#include <cmath>
#include <cstring>

#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace {

struct Double2 {
    double hi, lo;
};

// a + b exactly, as a rounded sum and its error.
constexpr Double2 TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// The same when |a| >= |b|.
constexpr Double2 FastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a as two halves of 26 bits each (Veltkamp).
constexpr Double2 Split(double a) {
    const double t = 134217729.0 * a;  // 2^27 + 1
    const double hi = t - (t - a);
    return {hi, a - hi};
}

// a * b exactly (Dekker).
constexpr Double2 TwoProduct(double a, double b) {
    const double p = a * b;
    const Double2 x = Split(a), y = Split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

constexpr Double2 Add(Double2 a, Double2 b) {
    Double2 s = TwoSum(a.hi, b.hi);
    const Double2 t = TwoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = FastTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return FastTwoSum(s.hi, s.lo);
}

constexpr Double2 Negate(Double2 a) { return {-a.hi, -a.lo}; }

constexpr Double2 Multiply(Double2 a, Double2 b) {
    Double2 p = TwoProduct(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return FastTwoSum(p.hi, p.lo);
}

constexpr Double2 Multiply(Double2 a, double b) {
    Double2 p = TwoProduct(a.hi, b);
    p.lo += a.lo * b;
    return FastTwoSum(p.hi, p.lo);
}

// a / b by three rounds of long division.
constexpr Double2 Divide(Double2 a, Double2 b) {
    const double q1 = a.hi / b.hi;
    Double2 r = Add(a, Negate(Multiply(b, q1)));
    const double q2 = r.hi / b.hi;
    r = Add(r, Negate(Multiply(b, q2)));
    const double q3 = r.hi / b.hi;
    return Add(FastTwoSum(q1, q2), Double2{q3, 0});
}

// 1 / n! for n = 0 .. 31, worked out as the program is compiled.
enum { Terms = 32 };
struct InverseFactorials {
    Double2 of[Terms];
};
constexpr InverseFactorials MakeInverseFactorials() {
    InverseFactorials table{};
    table.of[0] = {1, 0};
    for (int n = 1; n < Terms; ++n) table.of[n] = Divide(table.of[n - 1], Double2{static_cast<double>(n), 0});
    return table;
}
constexpr InverseFactorials inverseFactorial = MakeInverseFactorials();

// pi / 2 = HalfPi1 + HalfPi2 + HalfPi3 to about 2^-163, and 2 / pi.
constexpr double HalfPi1 = 0x1.921fb54442d18p+0;
constexpr double HalfPi2 = 0x1.1a62633145c07p-54;
constexpr double HalfPi3 = -0x1.f1976b7ed8fbcp-110;
constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;

// x = k pi / 2 + rest, k the nearest whole number; returns k modulo 4.  An
// x beyond ExactMathsLimit (or NaN) leaves a rest of NaN.
int Reduce(double x, Double2& rest) {
    if (!(std::fabs(x) <= ExactMathsLimit)) {
        rest = {NAN, NAN};
        return 0;
    }
    const double t = x * TwoOverPi;
    const double k = static_cast<double>(static_cast<long long>(t + (t < 0 ? -0.5 : 0.5)));
    rest = Add(Add(Double2{x, 0}, Negate(TwoProduct(k, HalfPi1))), Negate(TwoProduct(k, HalfPi2)));
    rest = Add(rest, Double2{-k * HalfPi3, 0});
    return static_cast<int>(static_cast<long long>(k) & 3);
}

// sin r = r (1 - r^2 / 3! + r^4 / 5! - ...), to the term in r^29.
Double2 SineOfRest(Double2 r) {
    const Double2 r2 = Multiply(r, r);
    Double2 sum = inverseFactorial.of[29];
    for (int n = 13; n >= 0; --n) {
        const Double2 term = inverseFactorial.of[2 * n + 1];
        sum = Add(n % 2 == 0 ? term : Negate(term), Multiply(sum, r2));
    }
    return Multiply(sum, r);
}

// cos r = 1 - r^2 / 2! + r^4 / 4! - ..., to the term in r^30.
Double2 CosineOfRest(Double2 r) {
    const Double2 r2 = Multiply(r, r);
    Double2 sum = Negate(inverseFactorial.of[30]);
    for (int n = 14; n >= 0; --n) {
        const Double2 term = inverseFactorial.of[2 * n];
        sum = Add(n % 2 == 0 ? term : Negate(term), Multiply(sum, r2));
    }
    return sum;
}

double Nearest(Double2 v) { return v.hi + v.lo; }

Double2 Sine(double x) {
    Double2 r;
    switch (Reduce(x, r)) {
        case 0: return SineOfRest(r);
        case 1: return CosineOfRest(r);
        case 2: return Negate(SineOfRest(r));
        default: return Negate(CosineOfRest(r));
    }
}

Double2 Cosine(double x) {
    Double2 r;
    switch (Reduce(x, r)) {
        case 0: return CosineOfRest(r);
        case 1: return Negate(SineOfRest(r));
        case 2: return Negate(CosineOfRest(r));
        default: return SineOfRest(r);
    }
}

}  // namespace

double ExactSin(double x) { return Nearest(Sine(x)); }
double ExactCos(double x) { return Nearest(Cosine(x)); }
float ExactSinF(float x) {
    const Double2 v = Sine(x);
    return NearestFloat(v.hi, v.lo);
}

float ExactCosF(float x) {
    const Double2 v = Cosine(x);
    return NearestFloat(v.hi, v.lo);
}

// Rounding hi alone is right unless hi lies exactly halfway between two
// floats; then lo says which side the value is on.
float NearestFloat(double hi, double lo) {
    const Double2 v = FastTwoSum(hi, lo);
    float f = static_cast<float>(v.hi);
    const double gap = v.hi - static_cast<double>(f);
    if (gap != 0 && v.lo != 0 && (gap > 0) == (v.lo > 0)) {
        const float other = std::nextafter(f, gap > 0 ? INFINITY : -INFINITY);
        if (static_cast<double>(other) - v.hi == gap) f = other;
    }
    return f;
}

double ExactTan(double x) {
    Double2 r;
    const int quarter = Reduce(x, r);
    const Double2 s = SineOfRest(r), c = CosineOfRest(r);
    // The rest is zero only for x = 0, in the first quarter.
    return Nearest(quarter % 2 == 0 ? Divide(s, c) : Negate(Divide(c, s)));
}

std::uint64_t DoubleBits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double BitsDouble(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

const LibraryRounding* FindLibraryRounding(const LibraryRounding* table, int count, MathsFunction function,
                                           double argument) {
    const std::uint64_t bits = DoubleBits(argument);
    int low = 0, high = count;  // the entry, if any, is in [low, high)
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const LibraryRounding& entry = table[middle];
        if (entry.function < function || (entry.function == function && entry.argument < bits))
            low = middle + 1;
        else
            high = middle;
    }
    if (low < count && table[low].function == function && table[low].argument == bits) return &table[low];
    return nullptr;
}

double ExactResult(MathsFunction function, double argument) {
    switch (function) {
        case MathsFunction::SinF: return ExactSinF(static_cast<float>(argument));
        case MathsFunction::CosF: return ExactCosF(static_cast<float>(argument));
        case MathsFunction::Sin: return ExactSin(argument);
        case MathsFunction::Cos: return ExactCos(argument);
        case MathsFunction::Tan: return ExactTan(argument);
    }
    return argument;
}
