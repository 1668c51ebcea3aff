// aim.cpp - the computer player's aim: the grid search, the coarse and the
// fine simulated flights, the check of the pick and the corrections.
//
// Units: pixels of the 800 x 600 screen, column from the left, row from the
// top; whole degrees for the grid and the result, radians inside the
// simulations; speed = power / 5.  gameSettings (difficulty, players, the
// side walls, team battles), gameState.windForce, gameState.surfaceY and the
// first `players` tanks are read, never written; nothing is drawn.
//
// The coarse flight has a closed form per step in 64-bit integers.  Nearly
// all of its steps are in the open air, where nothing can happen, so it
// jumps over blocks of steps that provably hold no landing and no wall
// event: over a block the shell stays within bounds worked out exactly in
// integers, and a block is jumped over only when those bounds lie above
// the highest ground of the columns they span (and, for closed walls,
// inside the field).  The steps near the ground, the bottom and the walls
// are evaluated one by one.  Its landing points are those of the plain loop
// that evaluates every step; estimates in double precision only propose
// block lengths, which are then checked exactly.
#include "ai/aim.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

#include "ballistics/flight.h"
#include "core/util.h"
#include "draw/raster.h"

namespace {

// --- Shared by both flights ---------------------------------------------

// Float to integer, truncating toward zero; a value beyond the range of a
// 32-bit integer saturates and NaN gives 0, so no conversion is undefined.
// What is left lies strictly between -2^31 + 1 and 2^31 - 1, so the 32-bit
// conversion (one instruction, where a 64-bit one is a library call on a
// 32-bit CPU) gives the same number.
// The float 2147483647.0f is 2^31; a magnitude below it, the usual case,
// is tested first.
std::int64_t TruncToInt(float f) {
    if (std::fabs(f) < 2147483647.0f) return static_cast<std::int32_t>(f);
    if (!(f == f)) return 0;
    return f > 0 ? 2147483647 : -2147483647;
}

int SaturateToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// A 64-bit integer as a double or a float.  A 32-bit CPU converts a 64-bit
// integer in a library routine, a 32-bit one in one instruction; a value
// that fits in 32 bits converts to the same number either way.  A CPU of
// 64-bit words converts either in one instruction.
double ToDouble(std::int64_t n) {
    if constexpr (!NarrowWords) return static_cast<double>(n);
    return n == static_cast<std::int32_t>(n) ? static_cast<double>(static_cast<std::int32_t>(n))
                                             : static_cast<double>(n);
}
float ToFloat(std::int64_t n) {
    if constexpr (!NarrowWords) return static_cast<float>(n);
    return n == static_cast<std::int32_t>(n) ? static_cast<float>(static_cast<std::int32_t>(n))
                                             : static_cast<float>(n);
}

// --- The highest ground over a run of columns ----------------------------

// minimum[j][i] is the smallest surface row (the highest ground) of the
// columns i .. i + 2^j - 1, so any run of columns is covered by two entries.
enum { GroundIndexLevels = 10 };  // 2^9 = 512 <= 800 < 1024
struct GroundIndex {
    std::int32_t minimum[GroundIndexLevels][TerrainColumns];
};

void BuildGroundIndex(GroundIndex& index) {
    std::copy(gameState.surfaceY, gameState.surfaceY + TerrainColumns, index.minimum[0]);
    for (int j = 1; j < GroundIndexLevels; ++j) {
        const int half = 1 << (j - 1);
        for (int i = 0; i + 2 * half <= TerrainColumns; ++i)
            index.minimum[j][i] = std::min(index.minimum[j - 1][i], index.minimum[j - 1][i + half]);
    }
}

// An index of a field without ground, where only the bottom stops a shell.
const GroundIndex& NoGround() {
    static const GroundIndex empty = [] {
        GroundIndex index;
        for (auto& level : index.minimum) std::fill(std::begin(level), std::end(level), 600);
        return index;
    }();
    return empty;
}

// The highest ground of columns first..last, 0 <= first <= last <= 799.
std::int32_t HighestGround(const GroundIndex& index, std::int64_t first, std::int64_t last) {
    const int j = std::bit_width(static_cast<std::uint64_t>(last - first + 1)) - 1;
    return std::min(index.minimum[j][first], index.minimum[j][last - (std::int64_t{1} << j) + 1]);
}

// --- The coarse flight ------------------------------------------------------

// One parabola segment of the coarse flight; positions are the segment
// origin plus truncated quotients of products in 64 bits, so no product of
// a long flight in a strong wind can overflow.
struct CoarseFlight {
    std::int64_t originX, originY;  // truncated segment origin
    std::int64_t c, s, v;           // direction x 1000 and speed
    std::int64_t cv, sv;            // c * v and s * v
    std::int64_t wind;              // windForce / 10
    std::int64_t turn;              // the step at or before the turn of the column, or -1
    SideWalls walls;
};

constexpr std::int64_t Scale = 100000;
// The divisors of the flight, as constants of the quotient helpers.
constexpr std::uint32_t Unit = 100000, HalfUnit = 200000;
// The largest block of steps tried at once.
constexpr std::int64_t LongestJump = 4096;

// The quotient rounded down, for d > 0.  Where both fit in 32 bits, the
// quotient of their doubles (one instruction, where a 32-bit CPU without a
// divide instruction calls a library routine for an integer division) is
// within 2^-21 of the exact one, so truncated it is off the floor by at
// most one, which the products in 64 bits then put right.
std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
    if (n == static_cast<std::int32_t>(n) && d == static_cast<std::int32_t>(d)) {
        std::int64_t q = static_cast<std::int32_t>(static_cast<double>(static_cast<std::int32_t>(n)) /
                                                   static_cast<std::int32_t>(d));
        if (q * d > n) --q;
        if ((q + 1) * d <= n) ++q;
        return q;
    }
    return (n - ((n >> 63) & (d - 1))) / d;
}

// Sets the products of a new direction or speed.  Without truncation the
// column is originX + (wind t^2 + 2 c v t) / 200000, a parabola whose turn
// lies at t = -c v / wind.  Only the bounds of a column whose two terms
// pull apart read the turn; for the others it is not worked out.
void CoarseSegmentChanged(CoarseFlight& f) {
    f.cv = f.c * f.v;
    f.sv = f.s * f.v;
    f.turn = -1;
    if (f.wind > 0 && f.cv < 0) f.turn = FloorDiv(-f.cv, f.wind);
    if (f.wind < 0 && f.cv > 0) f.turn = FloorDiv(f.cv, -f.wind);
}

CoarseFlight CoarseFlightFrom(float x0, float y0, std::int64_t v, std::int64_t c, std::int64_t s) {
    CoarseFlight f;
    f.originX = TruncToInt(x0);
    f.originY = TruncToInt(y0);
    f.c = c;
    f.s = s;
    f.v = v;
    f.wind = gameState.windForce / 10;
    f.walls = SideWallsRule();
    CoarseSegmentChanged(f);
    return f;
}

// The wind term is ((wind t t) / 2) / 100000; two truncating divisions
// in a row are one by their product.
std::int64_t CoarseX(const CoarseFlight& f, std::int64_t t) {
    return f.originX + QuotientTowardZero<Unit>(f.cv * t) + QuotientTowardZero<HalfUnit>(f.wind * t * t);
}
std::int64_t CoarseY(const CoarseFlight& f, std::int64_t t) {
    return f.originY - QuotientTowardZero<Unit>(f.sv * t) + QuotientTowardZero<Unit>(49 * t * t);
}

// The wall event of a shell at (X, Y), outside closed walls, at step t of
// its segment: a new segment starts at the wall point with the direction
// of the estimated velocity (reversed across the wall for a bounce), and
// (X, Y) becomes its origin, the position at its t = 0.
void CoarseWallEvent(CoarseFlight& f, std::int64_t t, std::int64_t& X, std::int64_t& Y) {
    const std::int64_t vx =
        QuotientTowardZero<1000>(f.c * f.v) + QuotientTowardZero<100>(t * QuotientTowardZero<10>(f.wind));
    const std::int64_t vy = QuotientTowardZero<100>(9 * t) - QuotientTowardZero<1000>(f.s * f.v);
    const float speed =
        static_cast<float>(std::sqrt(ToDouble(vx) * ToDouble(vx) + ToDouble(vy) * ToDouble(vy)));
    const bool bounce = f.walls == SideWalls::Bounce;
    // A shell at rest has no new direction; it keeps the old one.
    if (speed != 0) {
        f.s = TruncToInt(ToFloat(vy * -1000) / speed);
        f.c = TruncToInt(ToFloat(vx * (bounce ? -1000 : 1000)) / speed);
    }
    f.v = TruncToInt(speed);
    CoarseSegmentChanged(f);
    if (bounce)
        f.originX = X < 0 ? 0 : 799;
    else
        f.originX = std::clamp<std::int64_t>(800 - X, 0, 799);
    f.originY = Y;
    X = f.originX;
    Y = f.originY;
}

// Bounds of the shell over the steps first..last of a segment.  When the
// two terms of the row (or of the column) move the same way, it is
// monotone and its values at the two ends bound it.  Otherwise the
// parabola without truncation bounds it: the row stays below
// ceil(originY + (49 t^2 - s v t) / 100000), a convex function of t that
// is largest at an end of the block, and the column within 1 of
// originX + (wind t^2 + 2 c v t) / 200000, whose extremes over whole
// steps lie at the ends of the block or on the two steps around its turn.
struct CoarseBounds {
    std::int64_t deepestRow, left, right;
};

template <bool RowMonotone, bool ColumnMonotone>
[[gnu::always_inline]] inline CoarseBounds CoarseBlockBounds(const CoarseFlight& f, std::int64_t first,
                                                             std::int64_t last) {
    CoarseBounds b;
    if constexpr (RowMonotone) {
        b.deepestRow = CoarseY(f, last);
    } else {
        const std::int64_t fall = std::max(49 * first * first - f.sv * first, 49 * last * last - f.sv * last);
        b.deepestRow = f.originY + QuotientUp<Unit>(fall);
    }
    if constexpr (ColumnMonotone) {
        const std::int64_t a = CoarseX(f, first), z = CoarseX(f, last);
        b.left = std::min(a, z);
        b.right = std::max(a, z);
    } else {
        std::int64_t low = f.wind * first * first + 2 * f.cv * first;
        const std::int64_t end = f.wind * last * last + 2 * f.cv * last;
        std::int64_t high = std::max(low, end);
        low = std::min(low, end);
        if (f.turn >= first && f.turn < last) {
            const std::int64_t t = f.turn;
            const std::int64_t before = f.wind * t * t + 2 * f.cv * t;
            const std::int64_t after = before + f.wind * (2 * t + 1) + 2 * f.cv;
            low = std::min({low, before, after});
            high = std::max({high, before, after});
        }
        b.left = f.originX + QuotientDown<HalfUnit>(low);
        b.right = f.originX + QuotientUp<HalfUnit>(high);
    }
    return b;
}

// The row a shell within the bounds must stay above for nothing to
// happen: the highest ground of the columns it may cross, or the bottom.
// WallAhead, above every row, when it may meet a closed wall.
constexpr std::int64_t WallAhead = INT64_MIN;

template <bool OpenWalls>
[[gnu::always_inline]] inline std::int64_t CoarseCeiling(const GroundIndex& ground, const CoarseBounds& b) {
    std::int64_t left = b.left, right = b.right;
    if constexpr (!OpenWalls) {
        if (left < 0 || right > 799) return WallAhead;
    } else {
        // Outside open walls only the bottom can stop the shell.
        left = std::max<std::int64_t>(left, 0);
        right = std::min<std::int64_t>(right, 799);
        if (left > right) return 599;
    }
    return std::min<std::int64_t>(599, HighestGround(ground, left, right));
}

// Estimates of the last step from t on before the shell may reach row
// `ceiling` or, for closed walls, a wall; t - 1 when there is none.  They
// are only proposals, worked out in double precision: a block they give
// is checked exactly before it is jumped over.
std::int64_t LastStepOf(double root, std::int64_t t) {
    if (!(root >= ToDouble(t))) return t - 1;
    // t >= 0, so the root lies in 0 .. 1e9 and converts in 32 bits.
    return root > 1e9 ? std::int64_t{1000000000} : static_cast<std::int32_t>(root);
}

std::int64_t CoarseLastStepAbove(const CoarseFlight& f, std::int64_t t, std::int64_t ceiling) {
    // 49 t^2 - s v t <= (ceiling - 1 - originY) * 100000 between the roots.
    if (49 * t * t - f.sv * t > (ceiling - 1 - f.originY) * Scale) return t - 1;
    const double sv = ToDouble(f.sv);
    const double room = ToDouble(ceiling - 1 - f.originY) * Scale;
    const double discriminant = sv * sv + 4 * 49 * room;
    if (discriminant < 0) return t - 1;
    const double root = std::sqrt(discriminant);
    // Estimates: a product by the reciprocal is as good as the quotient.
    const double byHalfRate = 1.0 / 98;
    if (ToDouble(t) < (sv - root) * byHalfRate) return t - 1;
    return LastStepOf((sv + root) * byHalfRate, t);
}

std::int64_t CoarseLastStepInside(const CoarseFlight& f, std::int64_t t) {
    // The column's parabola without truncation, in units of 1/200000:
    // wind t^2 + 2 c v t + 200000 (originX - edge) crosses each edge at
    // its roots; the first root after t where the shell crosses outward
    // (leftward at column 0, rightward at column 799) ends the block.  Its
    // slope 2 wind t + 2 c v changes sign at most once: a shell that moves
    // away from an edge and is pulled away from it never crosses it outward.
    const double a = ToDouble(f.wind), b = 2.0 * ToDouble(f.cv);
    const double now = ToDouble(t), slope = 2 * a * now + b;
    // Estimates: a product by the reciprocal is as good as the quotient.
    const double byTwiceA = a != 0 ? 1 / (2 * a) : 0;
    double first = 1e18;
    for (std::int64_t edge : {std::int64_t{0}, std::int64_t{799}}) {
        const double outward = edge == 0 ? -1.0 : 1.0;
        if (a * outward < 0 && slope * outward <= 0) continue;
        const double c = ToDouble(f.originX - edge) * 2 * Scale;
        if (a == 0) {
            if (b * outward > 0 && -c / b > now) first = std::min(first, -c / b);
            continue;
        }
        const double discriminant = b * b - 4 * a * c;
        if (discriminant < 0) continue;
        const double root = std::sqrt(discriminant);
        for (double r : {(-b - root) * byTwiceA, (-b + root) * byTwiceA})
            if (r > now && (2 * a * r + b) * outward > 0) first = std::min(first, r);
    }
    return LastStepOf(first, t);
}

// A first estimate of the quiet steps from t on: up to the wall or the
// bottom, then up to the highest ground of the columns crossed meanwhile.
// `checked` tells that the block up to the step returned is known quiet,
// `atWall` that the shell may then be at a closed wall.
template <bool RowMonotone, bool ColumnMonotone, bool OpenWalls>
std::int64_t CoarseLastQuietStep(const CoarseFlight& f, const GroundIndex& ground, std::int64_t t,
                                 std::int64_t limit, bool& checked, bool& atWall) {
    checked = atWall = false;
    std::int64_t inside = limit;
    if constexpr (!OpenWalls) {
        // Mostly a wall comes first: the block up to it is tried before
        // the bottom's estimate is worked out.
        inside = CoarseLastStepInside(f, t);
        if (inside > t && inside < limit) {
            const CoarseBounds bounds = CoarseBlockBounds<RowMonotone, ColumnMonotone>(f, t, inside);
            if (bounds.deepestRow < CoarseCeiling<OpenWalls>(ground, bounds)) {
                checked = atWall = true;
                return inside;
            }
        }
    }
    std::int64_t last = std::min(limit, CoarseLastStepAbove(f, t, 599));
    if (inside < last) {
        last = inside;
        atWall = true;
    }
    if (last <= t) return t - 1;
    const CoarseBounds bounds = CoarseBlockBounds<RowMonotone, ColumnMonotone>(f, t, last);
    const std::int64_t ceiling = CoarseCeiling<OpenWalls>(ground, bounds);
    if (bounds.deepestRow < ceiling) {
        checked = true;
        return last;
    }
    if (ceiling == WallAhead) return t - 1;
    const std::int64_t above = CoarseLastStepAbove(f, t, ceiling);
    if (above >= last) return last;
    atWall = false;
    return above;
}

// How a segment of the coarse flight ends.
enum class SegmentEnd {
    Landed,        // at a step of the segment
    Wall,          // a wall event started a new segment
    LandedAtWall,  // at the wall point, the new segment's origin
};

// The column of a step in 32-bit arithmetic, for the steps of a run along
// a wall, where nothing but the column is needed.  When |c v| t and
// |wind| t^2 fit in 32 bits unsigned, their quotients toward zero are the
// quotients of the magnitudes with the sign put back, which is what
// CoarseX works out in 64 bits.  A CPU of 64-bit words works out CoarseX
// as fast.
struct CoarseColumn32 {
    std::int64_t originX;
    std::uint32_t cv, wind;  // magnitudes
    bool cvNegative, windNegative;
};

bool CoarseColumnFitsIn32(const CoarseFlight& f, std::int64_t last) {
    const std::uint64_t limit = UINT32_MAX;
    const std::uint64_t t = static_cast<std::uint64_t>(last);
    const std::uint64_t cv = quotient_detail::Magnitude(f.cv), wind = quotient_detail::Magnitude(f.wind);
    // t <= 32767 and each magnitude below 2^42, so no product overflows.
    return last >= 0 && last < CoarseStepLimit && cv <= limit && wind <= limit && cv * t <= limit &&
           wind * t * t <= limit;
}

CoarseColumn32 CoarseColumn32Of(const CoarseFlight& f) {
    return {f.originX, static_cast<std::uint32_t>(quotient_detail::Magnitude(f.cv)),
            static_cast<std::uint32_t>(quotient_detail::Magnitude(f.wind)), f.cv < 0, f.wind < 0};
}

std::int64_t CoarseX32(const CoarseColumn32& c, std::uint32_t t) {
    const std::int64_t a = (c.cv * t) / Unit, b = (c.wind * t * t) / HalfUnit;
    return c.originX + (c.cvNegative ? -a : a) + (c.windNegative ? -b : b);
}

// Next to a closed wall: a run of steps from t on whose rows are known to
// stay above the bottom and above the ground of every column inside the
// field that the run may reach.  A step of it inside the field can then
// neither land nor meet a wall, so only its column is needed, and the
// first step outside is the wall event.  Returns the length of the run
// (at most `room`), 0 when no run is quiet.
template <bool RowMonotone, bool ColumnMonotone>
std::int64_t CoarseWallRun(const CoarseFlight& f, const GroundIndex& ground, std::int64_t t,
                           std::int64_t room) {
    for (std::int64_t length : {64, 16, 4}) {
        length = std::min(length, room);
        if (length < 1) return 0;
        const CoarseBounds b = CoarseBlockBounds<RowMonotone, ColumnMonotone>(f, t, t + length - 1);
        // The open-wall ceiling is that of the columns inside the field.
        if (b.deepestRow < CoarseCeiling<true>(ground, b)) return length;
    }
    return 0;
}

// Flies one segment from step t on, until the shell lands or a wall event
// starts a new segment (with t the new segment's next step).
// The segment starts with an estimated block; then blocks of steps are
// tried at sizes that double while they are quiet, and a block that is not
// is cut to the steps before the shell may reach the ground or the wall it
// could meet, or else halved.  Next to a closed wall, steps are taken by
// their column alone over a run whose rows are quiet (CoarseWallRun).
// Steps that cannot be jumped over are evaluated exactly, in runs that
// grow while the shell stays close to the ground.  No block or run reaches
// the last step allowed by CoarseStepLimit, which is evaluated; when it
// has not landed, the flight ends there.
template <bool RowMonotone, bool ColumnMonotone, bool OpenWalls>
SegmentEnd FlyCoarseSegment(CoarseFlight& f, const GroundIndex& ground, std::int64_t& t, std::int64_t& steps,
                            std::int64_t& X, std::int64_t& Y) {
    // No ground test in the step of a wall event: it is t = 0 of the new
    // segment.
    const auto wallEvent = [&] {
        CoarseWallEvent(f, t, X, Y);
        t = 1;
        return Y > 598 || ++steps >= CoarseStepLimit ? SegmentEnd::LandedAtWall : SegmentEnd::Wall;
    };
    std::int64_t block = 2, exactRun = 1, exactLeft = 0;
    bool fresh = true, cautious = false, nearWall = false;
    for (;;) {
        if constexpr (!OpenWalls) {
            if (nearWall) {
                nearWall = false;
                const std::int64_t run =
                    CoarseWallRun<RowMonotone, ColumnMonotone>(f, ground, t, CoarseStepLimit - 2 - steps);
                if (run > 0) {
                    const std::int64_t end = t + run;
                    if (NarrowWords && CoarseColumnFitsIn32(f, end - 1)) {
                        const CoarseColumn32 column = CoarseColumn32Of(f);
                        for (; t < end; ++t, ++steps) {
                            X = CoarseX32(column, static_cast<std::uint32_t>(t));
                            if (X < 0 || X > 799) break;
                        }
                    } else {
                        for (; t < end; ++t, ++steps) {
                            X = CoarseX(f, t);
                            if (X < 0 || X > 799) break;
                        }
                    }
                    if (t < end) {
                        Y = CoarseY(f, t);
                        return wallEvent();
                    }
                    block = 2;
                    continue;
                }
                exactLeft = std::max<std::int64_t>(exactLeft, 1);
            }
        }
        if (exactLeft == 0) {
            if (fresh) {
                // The first block of a segment is estimated from its
                // parabolas rather than grown from a few steps.
                fresh = false;
                bool checked, atWall;
                const std::int64_t quiet = CoarseLastQuietStep<RowMonotone, ColumnMonotone, OpenWalls>(
                    f, ground, t, t + CoarseStepLimit - 2 - steps, checked, atWall);
                if (quiet > t) {
                    if (!checked) {
                        const CoarseBounds part = CoarseBlockBounds<RowMonotone, ColumnMonotone>(f, t, quiet);
                        checked = part.deepestRow < CoarseCeiling<OpenWalls>(ground, part);
                    }
                    if (checked) {
                        steps += quiet + 1 - t;
                        t = quiet + 1;
                        block = 2;
                        // Next to a wall, the steps up to the wall event
                        // are taken by their columns.
                        nearWall = atWall;
                        continue;
                    }
                }
                block = 32;
            }
            block = std::min(block, CoarseStepLimit - 1 - steps);
            if (block >= 2) {
                const std::int64_t last = t + block - 1;
                const CoarseBounds bounds = CoarseBlockBounds<RowMonotone, ColumnMonotone>(f, t, last);
                const std::int64_t ceiling = CoarseCeiling<OpenWalls>(ground, bounds);
                if (bounds.deepestRow < ceiling) {
                    t += block;
                    steps += block;
                    // A block that follows a halving keeps its size once.
                    if (!cautious) block = std::min(2 * block, LongestJump);
                    cautious = false;
                    exactRun = 1;
                    continue;
                }
                // A long block is cut to the steps before the shell may
                // reach what stopped it; a short one is only halved, or,
                // when a wall stopped it, followed by a run along the wall.
                std::int64_t shorter = t;
                if (block >= 8)
                    shorter = ceiling == WallAhead ? CoarseLastStepInside(f, t)
                                                   : CoarseLastStepAbove(f, t, ceiling);
                if (shorter > t && shorter < last) {
                    const CoarseBounds part = CoarseBlockBounds<RowMonotone, ColumnMonotone>(f, t, shorter);
                    if (part.deepestRow < CoarseCeiling<OpenWalls>(ground, part)) {
                        steps += shorter + 1 - t;
                        t = shorter + 1;
                        block = 2;
                        continue;
                    }
                }
                if (ceiling == WallAhead && shorter <= t) {
                    nearWall = true;
                    block = 2;
                    continue;
                }
                block /= 2;
                cautious = true;
                if (block >= 2) continue;
            }
            exactLeft = exactRun;
            exactRun = std::min<std::int64_t>(2 * exactRun, 4);
        }
        X = CoarseX(f, t);
        Y = CoarseY(f, t);
        if (X >= 0 && X <= 799) {
            if ((t > 0 && Y >= ground.minimum[0][X]) || Y > 598) return SegmentEnd::Landed;
        } else if constexpr (!OpenWalls) {
            return wallEvent();
        } else if (Y > 598) {
            return SegmentEnd::Landed;
        }
        if (++steps >= CoarseStepLimit) return SegmentEnd::Landed;
        ++t;
        --exactLeft;
        block = 2;
    }
}

// One segment of a path without ground between closed walls, from step t
// on: it ends as FlyCoarseSegment over NoGround() ends it, at the first
// step outside the field (the wall event) or below row 598.  The steps up
// to the estimated wall or bottom are proved quiet as one block, the steps
// after it taken by their column alone over a run whose rows are proved to
// stay above the bottom, or else one by one; a segment that does not end
// within those few steps goes on in FlyCoarseSegment.  As there, no block
// or run reaches the last step allowed by CoarseStepLimit.
template <bool RowMonotone, bool ColumnMonotone>
SegmentEnd FlyPathSegment(CoarseFlight& f, std::int64_t& t, std::int64_t& steps, std::int64_t& X,
                          std::int64_t& Y) {
    const auto wallEvent = [&] {
        CoarseWallEvent(f, t, X, Y);
        t = 1;
        return Y > 598 || ++steps >= CoarseStepLimit ? SegmentEnd::LandedAtWall : SegmentEnd::Wall;
    };
    // Mostly the wall comes first: the block up to it is tried before the
    // bottom's estimate is worked out.
    const std::int64_t room = CoarseStepLimit - 2 - steps;
    const auto quiet = [&](std::int64_t last) {
        if (last <= t) return false;
        const CoarseBounds b = CoarseBlockBounds<RowMonotone, ColumnMonotone>(f, t, last);
        if (!(b.deepestRow < 599 && b.left >= 0 && b.right <= 799)) return false;
        steps += last + 1 - t;
        t = last + 1;
        return true;
    };
    const std::int64_t inside = std::min(CoarseLastStepInside(f, t), t + room);
    if (!quiet(inside)) quiet(std::min(inside, CoarseLastStepAbove(f, t, 599)));
    // A run whose rows stay above the bottom: only the columns are needed.
    const std::int64_t length = std::min<std::int64_t>(64, CoarseStepLimit - 2 - steps);
    if (length >= 1 &&
        CoarseBlockBounds<RowMonotone, ColumnMonotone>(f, t, t + length - 1).deepestRow < 599) {
        const std::int64_t end = t + length;
        if (NarrowWords && CoarseColumnFitsIn32(f, end - 1)) {
            const CoarseColumn32 column = CoarseColumn32Of(f);
            for (; t < end; ++t, ++steps) {
                X = CoarseX32(column, static_cast<std::uint32_t>(t));
                if (X < 0 || X > 799) break;
            }
        } else {
            for (; t < end; ++t, ++steps) {
                X = CoarseX(f, t);
                if (X < 0 || X > 799) break;
            }
        }
        if (t < end) {
            Y = CoarseY(f, t);
            return wallEvent();
        }
    } else {
        for (int k = 0; k < 8; ++k) {
            X = CoarseX(f, t);
            Y = CoarseY(f, t);
            if (X < 0 || X > 799) return wallEvent();
            if (Y > 598) return SegmentEnd::Landed;
            if (++steps >= CoarseStepLimit) return SegmentEnd::Landed;
            ++t;
        }
    }
    return FlyCoarseSegment<RowMonotone, ColumnMonotone, false>(f, NoGround(), t, steps, X, Y);
}

// A target's window: the landing points that count as hits on it.
struct AimWindow {
    std::int64_t left, right, top, bottom;
};

// What the path of a segment from step t on, flown as if there were no
// ground, has to do with the windows.  The landing point is always a step
// of that path.
enum class PathNear {
    Window,     // one of its steps may lie in a window
    Nothing,    // it reaches the bottom, and no step lies in a window
    WallAhead,  // no step lies in a window, but it may meet a closed wall first
};

// A window widened by 2.5 on every side, in doubles.
struct WideWindow {
    double left, right, top, bottom;
};

// The column and the row of a whole step lie within 2 of the parabolas
// without truncation, x(u) = originX + (wind u^2 + 2 c v u) / 200000 and
// y(u) = originY + (49 u^2 - s v u) / 100000, so the test is made on those
// parabolas, for every real u from t to the bottom, against the windows
// widened by 2.5: the half beyond 2 covers the rounding of the doubles,
// which is far smaller even where a root is found near a turn.  The test
// may find a step in a window where there is none, never the other way
// round.  windows[count] is the box around the `count` windows.
PathNear SegmentPathNear(const CoarseFlight& f, std::int64_t t, std::int64_t steps, const WideWindow* windows,
                         int count) {
    // Products by reciprocals instead of quotients: they differ by a unit
    // of the last place, which the half pixel of margin covers many times.
    const double perScale = 1.0 / Scale;
    const double ax = ToDouble(f.wind) * (0.5 * perScale), bx = ToDouble(f.cv) * perScale,
                 cx = ToDouble(f.originX);
    const double ay = 49.0 * perScale, by = -ToDouble(f.sv) * perScale, cy = ToDouble(f.originY);
    const double byTwiceAy = 1 / (2 * ay);
    const auto x = [&](double u) { return (ax * u + bx) * u + cx; };
    const double now = ToDouble(t);
    // y(u) <= row exactly between the two roots, which are returned.
    const auto within = [&](double row, double& first, double& last) {
        const double discriminant = by * by - 4 * ay * (cy - row);
        if (!(discriminant >= 0)) return false;
        const double root = std::sqrt(discriminant);
        first = (-by - root) * byTwiceAy;
        last = (-by + root) * byTwiceAy;
        return true;
    };
    // From the larger root of y(u) = 601.5 on, every row is beyond 598 and
    // the flight has ended; so it has by the step limit.
    double ignored, bottomReached;
    if (!within(601.5, ignored, bottomReached)) return PathNear::Window;
    const double end = std::max(now, bottomReached) + 2;
    if (ToDouble(steps) + (end - now) >= CoarseStepLimit - 2) return PathNear::Window;
    const double turn = ax != 0 ? -bx / (2 * ax) : now;
    // Whether the column over u = first .. last (within now .. end) comes
    // between left and right.
    const auto columnsMeet = [&](double first, double last, double left, double right) {
        first = std::max(first, now);
        last = std::min(last, end);
        if (first > last) return false;
        double low = std::min(x(first), x(last)), high = std::max(x(first), x(last));
        if (turn > first && turn < last) {
            low = std::min(low, x(turn));
            high = std::max(high, x(turn));
        }
        return high >= left && low <= right;
    };
    // The rows of a window are passed on the way up and on the way down:
    // where y(u) <= bottom but not y(u) < top.
    // The roots of its bottom row are `first` and `last`.
    const auto meetsBetween = [&](const WideWindow& w, double first, double last) {
        double upper, lower;
        if (!within(w.top, upper, lower)) return columnsMeet(first, last, w.left, w.right);
        return columnsMeet(first, upper, w.left, w.right) || columnsMeet(lower, last, w.left, w.right);
    };
    const auto meets = [&](const WideWindow& w) {
        double first, last;
        return within(w.bottom, first, last) && meetsBetween(w, first, last);
    };
    // The box around all the windows first: a path that misses it misses
    // every one of them.  A path that never comes up to the box's bottom
    // row passes below them all.
    double boxFirst, boxLast;
    const bool upToBox = within(windows[count].bottom, boxFirst, boxLast);
    if (upToBox && meetsBetween(windows[count], boxFirst, boxLast)) {
        if (count == 1) return PathNear::Window;
        for (int k = 0; k < count; ++k)
            if (meets(windows[k])) return PathNear::Window;
    }
    if (f.walls == SideWalls::Open) return PathNear::Nothing;
    // A shell that has passed below every window on its way down never
    // comes up to one again, whatever walls it meets later: so only a wall
    // met before that matters.  After the step u > descended, the parabola
    // lies beyond the widened box's bottom, so the row of every whole step
    // lies below every window, and the velocity estimated there has
    // vy >= 0: with u >= (s v / 1000 + 2) 100 / 9, (9 u) / 100 - (s v) / 1000
    // >= 1 truncated.  A wall event there gives a direction with s <= 0
    // (from -1000 vy <= 0) and a speed >= 0, or at rest a speed of 0, so
    // every later segment has s v <= 0: its rows never fall below its
    // origin, the row of the wall step, nor does any later wall event give
    // s v > 0 (its vy sums two terms >= 0).  So every later step, and the
    // wall point, lies below every window.
    double descended = now;
    if (upToBox) descended = std::max(descended, boxLast);
    if (f.sv > 0) descended = std::max(descended, (ToDouble(f.sv) * (1.0 / 1000) + 2) * (100.0 / 9));
    const double wallsBy = std::min(end, descended);
    // The column of a whole step is originX + q1 + q2, the quotients toward
    // zero of A = c v u / 100000 and B = wind u^2 / 200000, whose signs
    // are those of c v and of the wind.  A quotient of a positive term lies
    // in (term - 1, term], of a negative one in [term, term + 1).  So the
    // column exceeds x(u) - p, p the number of positive terms, and is below
    // x(u) + n, n that of negative ones: it is below 0 only where
    // x(u) < p - 1, and above 799 only where x(u) > 800 - n, tested with
    // half a pixel to spare.  It is also at least originX plus the negative
    // terms, so not below 0 while those stay above -1 - originX, and at
    // most originX plus the positive terms, so not above 799 while those
    // stay below 800 - originX: the steps just after a wall event, at the
    // wall and moving away, cannot meet it.  The roots of those two bounds
    // are taken a step early, for rounding.
    const double positive = (f.cv > 0) + (f.wind > 0), negative = (f.cv < 0) + (f.wind < 0);
    const auto reaches = [&](double linear, double square, double room) {
        // The first u >= 0 where linear u + square u^2 reaches -room
        // (both terms of one sign, room > 0); far away when they vanish.
        const double l = std::fabs(linear), q = std::fabs(square);
        if (q == 0) return l == 0 ? 1e300 : room / l;
        return (std::sqrt(l * l + 4 * q * room) - l) / (2 * q);
    };
    const double leftFrom = std::max(now, reaches(std::min(bx, 0.0), std::min(ax, 0.0), cx + 1) - 1);
    const double rightFrom = std::max(now, reaches(std::max(bx, 0.0), std::max(ax, 0.0), 800 - cx) - 1);
    return columnsMeet(leftFrom, wallsBy, -1e300, positive - 0.5) ||
                   columnsMeet(rightFrom, wallsBy, 799.5 - negative, 1e300)
               ? PathNear::WallAhead
               : PathNear::Nothing;
}

// Whether the steps first..last of a segment lie above the ground of
// their columns and the bottom, when all of them are inside the field.
template <bool RowMonotone, bool ColumnMonotone>
bool StepsAboveGround(const CoarseFlight& f, const GroundIndex& ground, std::int64_t first,
                      std::int64_t last) {
    const CoarseBounds b = CoarseBlockBounds<RowMonotone, ColumnMonotone>(f, first, last);
    // Only the ground of the columns inside counts.
    return b.deepestRow < CoarseCeiling<true>(ground, b);
}

// The first of the steps first..last of a segment, all of them inside the
// field, before which every step is proved to stay above the ground and
// the bottom: last + 1 when all are.  The whole run is tried, then runs
// from `first` of 16 steps and more, doubling in length.
template <bool RowMonotone, bool ColumnMonotone>
std::int64_t QuietStepsFromOfKind(const CoarseFlight& f, const GroundIndex& ground, std::int64_t first,
                                  std::int64_t last) {
    if (last < first || StepsAboveGround<RowMonotone, ColumnMonotone>(f, ground, first, last))
        return last + 1;
    for (std::int64_t length = 16; first <= last; length *= 2) {
        const std::int64_t end = std::min(last, first + length - 1);
        if (!StepsAboveGround<RowMonotone, ColumnMonotone>(f, ground, first, end)) break;
        first = end + 1;
    }
    return first;
}

std::int64_t QuietStepsFrom(const CoarseFlight& f, const GroundIndex& ground, std::int64_t first,
                            std::int64_t last) {
    const bool columnMonotone = (f.cv >= 0 && f.wind >= 0) || (f.cv <= 0 && f.wind <= 0);
    if (f.sv <= 0)
        return columnMonotone ? QuietStepsFromOfKind<true, true>(f, ground, first, last)
                              : QuietStepsFromOfKind<true, false>(f, ground, first, last);
    return columnMonotone ? QuietStepsFromOfKind<false, true>(f, ground, first, last)
                          : QuietStepsFromOfKind<false, false>(f, ground, first, last);
}

// Flies the coarse flight to its landing point, segment by segment, each
// with the bounds of its kind, and returns true.  With windows, a flight
// whose landing point can lie in none of them is given up, with false: the
// path as if there were no ground is followed first, through its wall
// events, and when no step of it lies in a window, neither does the
// landing point, which is a step of that path.  Only a segment that ends
// at the bottom (or at the step limit) in its wall event lands on a point
// that is not a step of a segment, the wall point; such a path is flown
// with its ground, so that the landing point is tested.
bool FlyCoarse(CoarseFlight f, const GroundIndex& ground, std::int64_t& X, std::int64_t& Y,
               const WideWindow* windows = nullptr, int windowCount = 0) {
    using Segment = SegmentEnd (*)(CoarseFlight&, const GroundIndex&, std::int64_t&, std::int64_t&,
                                   std::int64_t&, std::int64_t&);
    static const Segment segments[2][2][2] = {
        {{FlyCoarseSegment<false, false, false>, FlyCoarseSegment<false, false, true>},
         {FlyCoarseSegment<false, true, false>, FlyCoarseSegment<false, true, true>}},
        {{FlyCoarseSegment<true, false, false>, FlyCoarseSegment<true, false, true>},
         {FlyCoarseSegment<true, true, false>, FlyCoarseSegment<true, true, true>}},
    };
    // The row's terms both grow when s v <= 0; the column's move the same
    // way when c v and the wind do not pull apart.
    const auto segment = [&](CoarseFlight& flight, const GroundIndex& cells, std::int64_t& t,
                             std::int64_t& steps) {
        const bool rowMonotone = flight.sv <= 0;
        const bool columnMonotone =
            (flight.cv >= 0 && flight.wind >= 0) || (flight.cv <= 0 && flight.wind <= 0);
        return segments[rowMonotone][columnMonotone][flight.walls == SideWalls::Open](flight, cells, t, steps,
                                                                                      X, Y);
    };
    // The segments of paths without ground, which are followed segment by
    // segment only between closed walls (between open ones a path's test
    // says at once whether it may come to a window), by their own routine.
    using PathSegment =
        SegmentEnd (*)(CoarseFlight&, std::int64_t&, std::int64_t&, std::int64_t&, std::int64_t&);
    static const PathSegment pathSegments[2][2] = {
        {FlyPathSegment<false, false>, FlyPathSegment<false, true>},
        {FlyPathSegment<true, false>, FlyPathSegment<true, true>},
    };
    const auto pathSegment = [&](CoarseFlight& flight, std::int64_t& t, std::int64_t& steps) {
        const bool rowMonotone = flight.sv <= 0;
        const bool columnMonotone =
            (flight.cv >= 0 && flight.wind >= 0) || (flight.cv <= 0 && flight.wind <= 0);
        return pathSegments[rowMonotone][columnMonotone](flight, t, steps, X, Y);
    };
    std::int64_t t = 0, steps = 0;
    if (windows) {
        // Where the first few segments of the path began, and where the
        // path is now.
        struct Start {
            CoarseFlight flight;
            std::int64_t t, steps;
        };
        enum { Remembered = 8 };
        Start starts[Remembered + 1];
        int count = 0;
        CoarseFlight path = f;
        std::int64_t pathT = 0, pathSteps = 0;
        bool followed = false;
        while (!followed) {
            const PathNear near = SegmentPathNear(path, pathT, pathSteps, windows, windowCount);
            if (near == PathNear::Nothing) return false;
            if (near == PathNear::Window) break;
            if (count <= Remembered) starts[count++] = {path, pathT, pathSteps};
            switch (pathSegment(path, pathT, pathSteps)) {
                case SegmentEnd::Landed: return false;
                case SegmentEnd::LandedAtWall: followed = true; break;
                case SegmentEnd::Wall: break;
            }
        }
        // The flight with ground is the path until it lands.  Over the steps
        // of the path that are proved to stay above the ground and the
        // bottom, it is where the path is, so it goes on from the first step
        // not proved so.  The segments whose end is known, each ending in a
        // wall event where the next began; a path that landed at the wall
        // point ends in no such event (and its wall step may not have been
        // counted), so the flight goes on from no later than the start of
        // its last segment, and lands at that point itself.
        int known = Remembered;
        if (count <= Remembered) {
            starts[count] = {path, pathT, pathSteps};
            known = followed ? count - 1 : count;
        }
        int j = 0;
        for (; j < known; ++j) {
            const Start& segment = starts[j];
            // t and steps grow together; the wall step, counted last, is
            // not tested for ground.
            const std::int64_t last = segment.t + (starts[j + 1].steps - segment.steps) - 2;
            const std::int64_t quiet = QuietStepsFrom(segment.flight, ground, segment.t, last);
            if (quiet <= last) {
                f = segment.flight;
                t = quiet;
                steps = segment.steps + (quiet - segment.t);
                break;
            }
        }
        if (j == known) {
            f = starts[j].flight;
            t = starts[j].t;
            steps = starts[j].steps;
        }
    }
    while (segment(f, ground, t, steps) == SegmentEnd::Wall) {
    }
    return true;
}

std::int64_t CoarseDirection(float trig) { return TruncToInt(trig * 1000.0f); }

float AngleInRadians(int degrees) { return static_cast<float>(degrees * 3.141592653589793 / 180); }

// --- The fine flight --------------------------------------------------------

// The fine flight evaluates every step in single precision.  Most of its
// steps are in the open air, where nothing can happen: they only add dt to
// t.  A run of such steps is passed over with those additions alone (so t
// takes the very values it takes step by step) once it is proved quiet:
// no step of it meets a closed wall, and the rounded row of each stays
// above the bottom and above the ground of every column it may round to.
//
// The proof.  With u = 2^-24 the unit roundoff of a float, every float
// operation gives the exact result times (1 + e) with |e| <= u.  The
// column of a step is evaluated as fl(fl(x0 + fl(fl(v t) c)) - fl(fl(h t) t))
// with h = 0.5 a (exact: a multiplication by a power of two), the row as
// fl(fl(y0 - fl(fl(v t) s)) + fl(fl(k t) t)) with k = 4.9f, the float of
// 0.5 * 9.8f.  Summing the errors of the six operations, either differs
// from the same expression in exact arithmetic of the same float inputs,
// x0 + v c t - h t^2 or y0 - v s t + k t^2, by less than 5 u M, where M is
// the sum of the magnitudes of its three terms.  The run's values of t lie
// between its first and its last t, which are worked out exactly (by the
// same additions); over that interval each exact expression is a parabola
// whose extremes lie at the ends or at its vertex.  Those are evaluated in
// double precision, with errors below 2^-50 M, and widened by 2^-20 M
// (16 u M) plus 2^-20.  A column bound inside 0 .. 799 means no wall event;
// with H the highest ground (at most 599) of the columns the bounds round
// to, a row bound below H - 0.5 means every rounded row is at most H - 1:
// no landing and not below row 598.  A bound that is not a number fails
// every test, so such a run is evaluated step by step.  The tests compare
// the flight with the plain step-by-step loop over many random and
// extreme inputs and at the edges of these bounds.
struct FineFlight {
    float x0, y0, v, c, s, a, dt;
    SideWalls walls;
};

// Whether the steps at the times first .. last (first <= last, both >= 0)
// of the current segment are all quiet.
bool FineRunQuiet(const FineFlight& f, const GroundIndex& ground, float first, float last) {
    const double t1 = first, t2 = last;
    const double x0 = f.x0, vc = static_cast<double>(f.v) * f.c, h = 0.5 * static_cast<double>(f.a);
    const double y0 = f.y0, vs = static_cast<double>(f.v) * f.s, k = 0.5f * 9.8f;
    const auto column = [&](double t) { return x0 + vc * t - h * t * t; };
    const auto row = [&](double t) { return y0 - vs * t + k * t * t; };
    double left = std::min(column(t1), column(t2)), right = std::max(column(t1), column(t2));
    // The column's vertex, where v c - a t = 0.
    if (h != 0) {
        const double turn = vc / (2 * h);
        if (turn > t1 && turn < t2) {
            left = std::min(left, column(turn));
            right = std::max(right, column(turn));
        }
    }
    // The row is convex: its largest value is at an end.
    const double deepest = std::max(row(t1), row(t2));
    const double margin = 1.0 / (1 << 20);
    const double columnError =
        (std::fabs(x0) + std::fabs(vc) * t2 + std::fabs(h) * t2 * t2) * margin + margin;
    const double rowError = (std::fabs(y0) + std::fabs(vs) * t2 + k * t2 * t2) * margin + margin;
    left -= columnError;
    right += columnError;
    if (f.walls != SideWalls::Open && !(left >= 0 && right <= 799)) return false;
    // The columns a step inside the field may round to: RoundToInt of a
    // column in 0 .. 799 lies between its floor and its ceiling.
    std::int32_t ceiling = 599;
    const double inLeft = std::max(left, 0.0), inRight = std::min(right, 799.0);
    if (inLeft <= inRight)
        ceiling = std::min(ceiling, HighestGround(ground, static_cast<std::int32_t>(std::floor(inLeft)),
                                                  static_cast<std::int32_t>(std::ceil(inRight))));
    else if (!(left == left && right == right))
        return false;
    return deepest + rowError < ceiling - 0.5;
}

// Longest run of quiet steps tried at once.
constexpr int LongestFineRun = 1024;

// The values t takes in a segment of the fine flight with the step 0.1f:
// 0, then each the float sum of the one before and 0.1f.  The step of a
// flight is 0.1f halved m times, and a sum of two floats scaled by 2^-m is
// the scaled sum, rounding included, as long as no value falls below the
// smallest normal float; so the k-th t of any flight is the k-th value
// here times 2^-m, exactly as the additions step by step give it.  Filled
// as far as the flights have needed.
struct FineTimes {
    float t[FineStepLimit + 1];
    int filled;
};
FineTimes fineTimes = {{0.0f}, 0};

float FineTime(int k) {
    for (; fineTimes.filled < k; ++fineTimes.filled)
        fineTimes.t[fineTimes.filled + 1] = fineTimes.t[fineTimes.filled] + 0.1f;
    return fineTimes.t[k];
}

void FlyFine(float x0, float y0, float v, float theta, const GroundIndex& ground, int& landX, int& landY) {
    const float a = static_cast<float>(gameState.windForce) / -100.0f;
    float c = std::cos(theta), s = std::sin(theta);
    // One time step for the whole flight: the first step moves at most 4
    // pixels, |dx| + |dy|.
    float dt = 0.1f;
    int halvings = 0;
    while (AbsFloat(a * dt * dt * 0.5f - v * dt * c) + AbsFloat(v * dt * s - 9.8f * dt * dt * 0.5f) > 4.0f) {
        dt *= 0.5f;
        ++halvings;
    }
    // The t of step k of a segment is FineTime(k) * scale; 2^-100 keeps
    // every value of it a normal float.
    const bool scaled = halvings <= 100;
    const float scale = scaled ? std::ldexp(1.0f, -halvings) : 0.0f;
    const SideWalls walls = SideWallsRule();
    float t = 0;
    int k = 0;  // the steps of the segment so far: t = FineTime(k) * scale
    int X = 0, Y = 0;
    int run = 8;
    for (int step = 1;; ++step) {
        // Quiet steps first, while a run of them is proved: run doubles
        // while runs are quiet and halves when one is not.
        while (run >= 2 && scaled) {
            const int length = std::min(run, FineStepLimit - step);
            if (length < 2) break;
            if (!FineRunQuiet({x0, y0, v, c, s, a, dt, walls}, ground, t, FineTime(k + length - 1) * scale)) {
                run /= 2;
                continue;
            }
            k += length;
            t = FineTime(k) * scale;
            step += length;
            run = std::min(2 * run, LongestFineRun);
        }
        float x = x0 + v * t * c - 0.5f * a * t * t;
        const float y = y0 - v * t * s + 0.5f * 9.8f * t * t;
        if ((x > 799 || x < 0) && walls != SideWalls::Open) {
            const float vx = v * c - a * t, vy = 9.8f * t - v * s;
            const float speed = std::sqrt(vx * vx + vy * vy);
            const bool bounce = walls == SideWalls::Bounce;
            if (bounce)
                x = x < 0 ? 0.0f : 799.0f;
            else
                x = std::clamp(800.0f - x, 0.0f, 799.0f);
            // A shell at rest has no new direction; it keeps the old one.
            if (speed != 0) {
                s = -vy / speed;
                c = bounce ? -vx / speed : vx / speed;
            }
            v = speed;
            x0 = x;
            y0 = y;
            t = 0;
            k = 0;
        }
        X = RoundToInt(x);
        Y = RoundToInt(y);
        if (x >= 0 && x <= 799 && t > 0 && (Y >= gameState.surfaceY[X] || Y > 598)) break;
        if (Y > 598 || step >= FineStepLimit) break;
        t += dt;
        ++k;
        run = 2;
    }
    landX = X;
    landY = Y;
}

// --- The grid, the windows and the targets -------------------------------

struct AimGrid {
    int powerStep, angleStep, tolerance;
};

// Difficulties outside 1..3 are taken as the nearest of them: above 4 the
// power step would be zero or negative.
AimGrid AimGridOf(int difficulty) {
    const int d = std::clamp(difficulty, 1, 3);
    return {50 - 10 * d, 20 - 5 * d, 20 * (3 - d)};
}

// The windows of the eligible targets in table order: the living tanks
// among the first `players` other than the shooter, only humans in a team
// battle.  Returns their number.
int TargetWindows(TankId shooter, int tolerance, AimWindow (&windows)[MaxPlayers]) {
    const int players = TanksInPlay();
    int count = 0;
    for (TankId id = 1; id <= players; ++id) {
        const Tank& tank = TankOf(id);
        if (id == shooter || tank.health <= 0) continue;
        if (gameSettings.commandBattles == 1 && tank.isComputer != 0) continue;
        const std::int64_t x = tank.x, y = tank.y;
        windows[count++] = {x - 16 - tolerance, x + 16 + tolerance, y - 15 - tolerance, y + 5 + tolerance};
    }
    return count;
}

bool InWindow(const AimWindow& w, std::int64_t X, std::int64_t Y) {
    return X >= w.left && X <= w.right && Y >= w.top && Y <= w.bottom;
}

bool ShooterIsValid(TankId shooter) { return shooter >= 1 && shooter <= MaxPlayers; }

// Every simulated shot starts at the barrel pivot, 6 rows above the tank.
float PivotX(TankId shooter) { return static_cast<float>(TankOf(shooter).x); }
float PivotY(TankId shooter) { return ToFloat(std::int64_t{TankOf(shooter).y} - 6); }

float SpeedOf(int power) { return static_cast<float>(power / 5); }

// True when the fine flight of (power, angle) lands in one of the windows.
bool FineShotHits(TankId shooter, int power, int angle, const GroundIndex& ground, const AimWindow* windows,
                  int count) {
    int X, Y;
    FlyFine(PivotX(shooter), PivotY(shooter), SpeedOf(power), AngleInRadians(angle), ground, X, Y);
    for (int i = 0; i < count; ++i)
        if (InWindow(windows[i], X, Y)) return true;
    return false;
}

}  // namespace

void SimulateCoarse(float x0, float y0, float v, float theta, int& landX, int& landY) {
    GroundIndex ground;
    BuildGroundIndex(ground);
    std::int64_t X = 0, Y = 0;
    FlyCoarse(CoarseFlightFrom(x0, y0, TruncToInt(v), CoarseDirection(std::cos(theta)),
                               CoarseDirection(std::sin(theta))),
              ground, X, Y);
    landX = SaturateToInt(X);
    landY = SaturateToInt(Y);
}

void SimulateFine(float x0, float y0, float v, float theta, int& landX, int& landY) {
    GroundIndex ground;
    BuildGroundIndex(ground);
    FlyFine(x0, y0, v, theta, ground, landX, landY);
}

void FindAimCandidates(TankId shooter, AimCandidates& found) {
    found.count = 0;
    if (!ShooterIsValid(shooter)) return;
    const AimGrid grid = AimGridOf(gameSettings.difficulty);
    AimWindow windows[MaxPlayers];
    const int targets = TargetWindows(shooter, grid.tolerance, windows);
    // Without a target no landing point can count; the simulations change
    // nothing, so they are not run.
    if (targets == 0) return;

    // The angles of one power in search order, b then b - 90 for every base
    // angle b, with their directions worked out once for all powers.
    enum { MostAngles = 2 * (90 / 5 + 1) };
    int angles[MostAngles];
    std::int64_t cosines[MostAngles], sines[MostAngles];
    int angleCount = 0;
    for (int base = 90; base <= 180; base += grid.angleStep)
        for (int angle : {base, base - 90}) {
            const float theta = AngleInRadians(angle);
            angles[angleCount] = angle;
            cosines[angleCount] = CoarseDirection(std::cos(theta));
            sines[angleCount] = CoarseDirection(std::sin(theta));
            ++angleCount;
        }

    // The windows widened, and the box around them all after them.
    WideWindow wide[MaxPlayers + 1] = {};  // targets >= 1 here: every entry read is set below
    for (int k = 0; k < targets; ++k)
        wide[k] = {ToDouble(windows[k].left) - 2.5, ToDouble(windows[k].right) + 2.5,
                   ToDouble(windows[k].top) - 2.5, ToDouble(windows[k].bottom) + 2.5};
    wide[targets] = wide[0];
    for (int k = 1; k < targets; ++k)
        wide[targets] = {
            std::min(wide[targets].left, wide[k].left), std::max(wide[targets].right, wide[k].right),
            std::min(wide[targets].top, wide[k].top), std::max(wide[targets].bottom, wide[k].bottom)};
    GroundIndex ground;
    BuildGroundIndex(ground);
    const float x0 = PivotX(shooter), y0 = PivotY(shooter);
    for (int power = 10; power <= 990; power += grid.powerStep) {
        const std::int64_t v = TruncToInt(SpeedOf(power));
        for (int i = 0; i < angleCount; ++i) {
            std::int64_t X, Y;
            if (!FlyCoarse(CoarseFlightFrom(x0, y0, v, cosines[i], sines[i]), ground, X, Y, wide, targets))
                continue;
            for (int k = 0; k < targets; ++k) {
                if (!InWindow(windows[k], X, Y)) continue;
                found.power[found.count] = power;
                found.angle[found.count] = angles[i];
                // The search ends at the sixth pair, even between two
                // targets of one shot.
                if (++found.count == AimCandidateLimit) return;
            }
        }
    }
}

void AimComputer(TankId shooter, int& power, int& angle) {
    AimCandidates found;
    FindAimCandidates(shooter, found);
    if (found.count == 0) {
        power = 800;
        angle = std::rand() % 2 == 0 ? 45 : 135;
        return;
    }
    const int pick = std::rand() % found.count;
    power = found.power[pick];
    angle = found.angle[pick];

    AimWindow windows[MaxPlayers];
    const int targets = TargetWindows(shooter, AimGridOf(gameSettings.difficulty).tolerance, windows);
    GroundIndex ground;
    BuildGroundIndex(ground);
    if (FineShotHits(shooter, power, angle, ground, windows, targets)) return;
    // Corrections around the pick, the angle outer and the power inner; the
    // first that hits gives each of its values that lies in range.
    const int pickedPower = power, pickedAngle = angle;
    for (int a = pickedAngle - 2; a <= pickedAngle + 2; ++a)
        for (int p = pickedPower - 20; p <= pickedPower + 20; p += 10) {
            if (!FineShotHits(shooter, p, a, ground, windows, targets)) continue;
            if (p >= 10 && p <= 990) power = p;
            if (a >= 0 && a <= 180) angle = a;
            return;
        }
}
