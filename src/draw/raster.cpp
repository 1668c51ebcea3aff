// raster.cpp - rounding and the fills the drawing library does not offer.
//
// The pixel rules here are part of the game's look: a crater is a FillDisc,
// a barrel two FillTriangles, and RoundToInt decides which column and row a
// shell is tested against, so the float and double steps are kept as they
// are written.
#include "draw/raster.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/state.h"
#include "platform/platform.h"

namespace {

// 40 rows of 19 cells: a tip narrowing upward to a single cell over a
// stepped block that widens downward, an arrow pointing up at the shell.
// clang-format off
const std::uint8_t offscreenMarkerCells[40 * 19] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 1
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 2
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,  // 3
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,  // 4
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,  // 5
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0,  // 6
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0,  // 7
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0,  // 8
    0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0,  // 9
    0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0,  // 10
    0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0,  // 11
    0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,  // 12
    0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,  // 13
    0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,  // 14
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,  // 15
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,  // 16
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,  // 17
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,  // 18
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,  // 19
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0,  // 20
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0,  // 21
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0,  // 22
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0,  // 23
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0,  // 24
    0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0,  // 25
    0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0,  // 26
    0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0,  // 27
    0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0,  // 28
    0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0,  // 29
    0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,  // 30
    0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,  // 31
    0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,  // 32
    0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,  // 33
    0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,  // 34
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 35
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 36
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 37
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 38
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 39
};
// clang-format on

// A line end computed in 64 bits, brought back into the range of int.
int ClampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

}  // namespace

const ByteSprite offscreenMarker = {40, 19, offscreenMarkerCells};

std::int32_t RoundToInt(float f) {
    if (!(f > 0) && !(f < 0)) return 0;  // zero and NaN
    // Beyond the range of int there is no fraction left; saturate.
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f < -2147483648.0f) return INT32_MIN;
    std::int32_t a = static_cast<std::int32_t>(f);  // toward zero
    float r = f - static_cast<float>(a);
    if (f > 0) return r < 0.5f ? a : a + 1;
    return r <= -0.5f ? a - 1 : a;
}

float AbsFloat(float f) {
    if (f > 0) return f;
    if (f < 0) return -f;
    return 0;
}

void InvertSprite(int left, int top, const ByteSprite& sprite) {
    if (!sprite.cells) return;
    for (int r = 0; r < sprite.rows; ++r)
        for (int c = 0; c < sprite.columns; ++c)
            if (sprite.cells[r * sprite.columns + c] == 1) InvertAreaBW(left + c, top + r, 1, 1);
}

int DiscHalfWidth(int r, long long e) {
    // e^2 / R^2 and the subtraction in single precision (R^2 as an integer),
    // the root and the product in double, the half-width stored as float.
    const float radiusSquared = static_cast<float>(static_cast<long long>(r) * r);
    const float offset = static_cast<float>(e);
    const float rest = 1.0f - offset * offset / radiusSquared;
    const float h = static_cast<float>(static_cast<double>(r) * std::sqrt(static_cast<double>(rest)));
    return RoundToInt(h);
}

void FillDisc(int cx, int cy, int r, int colour) {
    if (r <= 0) return;
    const long long radius = r;
    // Row cy - e is drawn when it lies in 55..599 (above is the panel, below
    // the screen), row cy + e when it lies in 0..599.  Offsets outside both
    // ranges would only draw lines off the screen, so they are not visited;
    // the offset counts in an integer so a huge radius cannot stall it.
    long long first = LLONG_MAX, last = -1;
    const long long upperFirst = std::max(0LL, cy - 599LL),
                    upperLast = std::min(radius - 1, cy - static_cast<long long>(FieldTop));
    if (upperFirst <= upperLast) {
        first = std::min(first, upperFirst);
        last = std::max(last, upperLast);
    }
    const long long lowerFirst = std::max(0LL, -static_cast<long long>(cy));
    const long long lowerLast = std::min(radius - 1, 599LL - cy);
    if (lowerFirst <= lowerLast) {
        first = std::min(first, lowerFirst);
        last = std::max(last, lowerLast);
    }
    for (long long i = first; i <= last; ++i) {
        const long long half = DiscHalfWidth(r, i);
        const int left = ClampToInt(cx - half), right = ClampToInt(cx + half);
        const long long upper = cy - i, lower = cy + i;
        if (upper >= FieldTop)
            DrawLine(left, static_cast<int>(upper), right, static_cast<int>(upper), colour);
        if (lower < 600) DrawLine(left, static_cast<int>(lower), right, static_cast<int>(lower), colour);
    }
}

void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int colour) {
    const int cornerX[3] = {x1, x2, x3}, cornerY[3] = {y1, y2, y3};
    // Top and bottom: the smallest and the largest row, ties going to the
    // corner latest in the order 1, 2, 3; the middle is the latest of the rest.
    int top = 0, bottom = 0;
    for (int i = 1; i < 3; ++i) {
        if (cornerY[i] <= cornerY[top]) top = i;
        if (cornerY[i] >= cornerY[bottom]) bottom = i;
    }
    if (top == bottom) {
        // All three corners on one row: the row from the leftmost corner to
        // the rightmost.
        DrawLine(std::min({x1, x2, x3}), y1, std::max({x1, x2, x3}), y1, colour);
        return;
    }
    int middle = 0;
    for (int i = 0; i < 3; ++i)
        if (i != top && i != bottom) middle = i;
    const int xt = cornerX[top], yt = cornerY[top];
    const int xm = cornerX[middle], ym = cornerY[middle];
    const int xb = cornerX[bottom], yb = cornerY[bottom];

    // The edges' extents as single-precision values; the differences are
    // taken in 64 bits so extreme corners cannot overflow.
    const float longDx = static_cast<float>(static_cast<long long>(xb) - xt);
    const float longDy = static_cast<float>(static_cast<long long>(yb) - yt);
    const float upperDx = static_cast<float>(static_cast<long long>(xm) - xt);
    const float upperDy = static_cast<float>(static_cast<long long>(ym) - yt);
    const float lowerDx = static_cast<float>(static_cast<long long>(xb) - xm);
    const float lowerDy = static_cast<float>(static_cast<long long>(yb) - ym);
    const float ftop = static_cast<float>(yt), fmiddle = static_cast<float>(ym);

    // Rows off the screen would draw nothing; only rows 0..599 are visited.
    const long long firstRow = std::max(static_cast<long long>(yt), 0LL);
    const long long lastRow = std::min(static_cast<long long>(yb), static_cast<long long>(ScreenHeight - 1));
    for (long long row = firstRow; row <= lastRow; ++row) {
        const float y = static_cast<float>(row);
        const float xl = xt + (y - ftop) * longDx / longDy;
        float xs;
        if (y < fmiddle)
            xs = xt + (y - ftop) * upperDx / upperDy;
        else if (yb == ym)
            xs = static_cast<float>(xm);
        else
            xs = xm + (y - fmiddle) * lowerDx / lowerDy;
        const float left = std::min(xl, xs), right = std::max(xl, xs);
        const int rowOnScreen = RoundToInt(y);
        DrawLine(RoundToInt(left), rowOnScreen, RoundToInt(right), rowOnScreen, colour);
    }
}
