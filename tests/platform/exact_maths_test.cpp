// exact_maths_test.cpp - the exact sine, cosine and tangent of the browser
// build's maths (exact_maths.h): known values worked out to 300 bits
// elsewhere, among them arguments of the game where the GNU library rounds
// to the other neighbour, and the 64-bit long double of the desktop as a
// second reckoning; and the lookup in a table of the library's roundings.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "platform/exact_maths.h"

namespace {

constexpr double Pi = 3.141592653589793;

float RadiansF(int degrees) { return static_cast<float>(degrees * Pi / 180); }

std::string Hex(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

struct KnownValue {
    const char* what;
    MathsFunction function;
    double argument;
    double exact;  // the nearest double (or float) to the true value
};

TEST(ExactMaths, GivesTheNearestValue) {
    using F = MathsFunction;
    const KnownValue cases[] = {
        {"sin 1", F::Sin, 1.0, 0x1.aed548f090ceep-1},
        {"cos 1", F::Cos, 1.0, 0x1.14a280fb5068cp-1},
        {"tan 1", F::Tan, 1.0, 0x1.8eb245cbee3a6p+0},
        {"sin 1000", F::Sin, 1000.0, 0x1.a75cc150a206bp-1},
        {"cos -1000", F::Cos, -1000.0, 0x1.1ff026793f1bbp-1},
        {"tan 1000", F::Tan, 1000.0, 0x1.786729f34311ap+0},
        {"sin 60000", F::Sin, 60000.0, 0x1.ea3914f560118p-1},
        {"sin 1e-9", F::Sin, 1e-9, 1e-9},
        {"cos 1e-9", F::Cos, 1e-9, 1.0},
        // Next to multiples of pi / 2, where the reduction cancels.
        {"sin of the double pi", F::Sin, Pi, 0x1.1a62633145c07p-53},
        {"cos of the double pi / 2", F::Cos, Pi / 2, 0x1.1a62633145c07p-54},
        {"tan of the double pi / 2", F::Tan, Pi / 2, 0x1.d02967c31cdb5p+53},
        {"cos of the float pi / 2", F::Cos, RadiansF(90), -0x1.777a5cf72ceccp-25},
        {"cosf of the float pi / 2", F::CosF, RadiansF(90), -0x1.777a5cp-25},
        {"sinf 1", F::SinF, 1.0, 0x1.aed548p-1},
        // Arguments of the game where the GNU library rounds otherwise: the
        // flight at 13, 22 and 103 degrees and a Pluk shell at 188, the
        // beam at 48, the gauge at -33, the landscape's period 50 at
        // columns 69 and 757.
        {"sinf 13 degrees", F::SinF, RadiansF(13), 0x1.ccb322p-3},
        {"sinf 22 degrees", F::SinF, RadiansF(22), 0x1.7f98dep-2},
        {"cosf 103 degrees", F::CosF, RadiansF(103), -0x1.ccb31cp-3},
        {"sinf 188 degrees", F::SinF, RadiansF(188), -0x1.1d06cap-3},
        {"cosf 420 degrees", F::CosF, RadiansF(420), 0x1.000002p-1},
        {"sin of the beam at 48", F::Sin, 48 * Pi / 180, 0x1.7c7d7a833bec1p-1},
        {"tan of the gauge at -33", F::Tan, static_cast<double>(RadiansF(-33)) - Pi / 2,
         0x1.8a349633c689cp+0},
        {"cos of 69 / 50", F::Cos, static_cast<float>(69.0f / 50.0f), 0x1.84626a242686fp-3},
        {"sin of 757 / 50", F::Sin, static_cast<float>(757.0f / 50.0f), 0x1.1369b6f9c9f4dp-1},
    };
    for (const KnownValue& c : cases)
        EXPECT_EQ(Hex(ExactResult(c.function, c.argument)), Hex(c.exact)) << c.what;
}

// The long double of an x86 desktop holds 64 bits; rounded to a double or
// a float it is the nearest one unless it lies within its own error of a
// halfway point, and those arguments are left out.  The armhf build's long
// double is a double: there is nothing to compare with.
TEST(ExactMaths, AgreesWithTheLongDouble) {
    if (LDBL_MANT_DIG < 64) GTEST_SKIP() << "long double has " << LDBL_MANT_DIG << " bits here";
    std::mt19937_64 random(19);
    std::uniform_real_distribution<double> spread(-20.0, 20.0);
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        const double x = spread(random);
        const long double s = sinl(x), c = cosl(x), t = tanl(x);
        const struct {
            const char* name;
            long double value;
            double exact;
        } results[] = {{"sin", s, ExactSin(x)}, {"cos", c, ExactCos(x)}, {"tan", t, ExactTan(x)}};
        for (const auto& r : results) {
            const double nearest = static_cast<double>(r.value);
            const long double halfway = (static_cast<long double>(nearest) +
                                         std::nextafter(nearest, r.value > nearest ? INFINITY : -INFINITY)) /
                                        2;
            if (fabsl(r.value - halfway) < fabsl(r.value) * 0x1p-60L) continue;
            EXPECT_EQ(Hex(r.exact), Hex(nearest)) << r.name << " " << Hex(x);
            ++compared;
        }
        const float xf = static_cast<float>(x);
        EXPECT_EQ(ExactSinF(xf), static_cast<float>(sinl(xf))) << "sinf " << Hex(xf);
        EXPECT_EQ(ExactCosF(xf), static_cast<float>(cosl(xf))) << "cosf " << Hex(xf);
        if (HasFailure()) return;
    }
    EXPECT_GT(compared, 59000);
}

TEST(ExactMaths, GivesNaNBeyondItsReach) {
    for (const double x : {ExactMathsLimit * 2, -1e300, double(INFINITY), double(NAN)}) {
        EXPECT_TRUE(std::isnan(ExactSin(x))) << Hex(x);
        EXPECT_TRUE(std::isnan(ExactCos(x))) << Hex(x);
        EXPECT_TRUE(std::isnan(ExactTan(x))) << Hex(x);
    }
    for (const float x : {static_cast<float>(ExactMathsLimit * 2), -INFINITY, NAN}) {
        EXPECT_TRUE(std::isnan(ExactSinF(x))) << Hex(x);
        EXPECT_TRUE(std::isnan(ExactCosF(x))) << Hex(x);
    }
    EXPECT_FALSE(std::isnan(ExactSin(ExactMathsLimit)));
}

// Where the high part lies halfway between two floats, the low part
// decides; rounding the sum to a double first would round to even.
TEST(ExactMaths, RoundsADoubleDoubleToTheNearestFloat) {
    const double halfway = 1 + 0x1p-24;  // between 1 and 1 + 2^-23
    const struct {
        double hi, lo;
        float nearest;
    } cases[] = {
        {halfway, 0x1p-60, 1 + 0x1p-23f},
        {halfway, -0x1p-60, 1.0f},
        {halfway, 0, 1.0f},
        {-halfway, -0x1p-60, -(1 + 0x1p-23f)},
        {-halfway, 0x1p-60, -1.0f},
        {1 + 0x1p-23 + 0x1p-24, -0x1p-60, 1 + 0x1p-23f},
        {1 + 0x1p-23 + 0x1p-24, 0x1p-60, 1 + 0x1p-22f},
        {1 + 0x1p-25, 0x1p-60, 1.0f},
        {1 + 0x1p-24 + 0x1p-52, -0x1p-60, 1 + 0x1p-23f},
        {0.0, 0.0, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestFloat(c.hi, c.lo), c.nearest) << Hex(c.hi) << " + " << Hex(c.lo);
}

TEST(ExactMaths, FindsTheLibrarysRoundings) {
    using F = MathsFunction;
    const LibraryRounding table[] = {
        {F::SinF, DoubleBits(0.5), DoubleBits(0.25)},
        {F::Sin, DoubleBits(0.5), DoubleBits(1.5)},
        {F::Sin, DoubleBits(2.0), DoubleBits(2.5)},
        {F::Sin, DoubleBits(-1.0), DoubleBits(3.5)},  // negative doubles sort after positive ones by bits
        {F::Tan, DoubleBits(0.5), DoubleBits(4.5)},
    };
    const struct {
        F function;
        double argument;
        double found;  // NaN when there is no entry
    } cases[] = {
        {F::SinF, 0.5, 0.25}, {F::Sin, 0.5, 1.5}, {F::Sin, 2.0, 2.5},  {F::Sin, -1.0, 3.5},
        {F::Tan, 0.5, 4.5},   {F::Cos, 0.5, NAN}, {F::CosF, 0.5, NAN}, {F::Sin, 1.0, NAN},
        {F::Sin, -2.0, NAN},  {F::Tan, 2.0, NAN}, {F::Sin, -0.5, NAN},
    };
    for (const auto& c : cases) {
        const LibraryRounding* entry = FindLibraryRounding(table, 5, c.function, c.argument);
        const std::string what =
            std::string(mathsFunctionNames[static_cast<int>(c.function)]) + " " + Hex(c.argument);
        if (std::isnan(c.found)) {
            EXPECT_EQ(entry, nullptr) << what;
        } else {
            ASSERT_NE(entry, nullptr) << what;
            EXPECT_EQ(BitsDouble(entry->result), c.found) << what;
        }
    }
    EXPECT_EQ(FindLibraryRounding(table, 0, F::SinF, 0.5), nullptr);
}

}  // namespace
