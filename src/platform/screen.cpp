// screen.cpp - screen memory, the drawing primitives and the panel refresh.
//
// Everything is drawn straight into an 800 x 600 grey byte array.  The
// panel is a second array that changes only on the update calls, so the
// hosts can show exactly what an e-ink display would: PartialUpdateBW
// turns every grey into the nearer of black and white, the other updates
// copy the greys.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/host.h"

std::uint8_t screenMemory[ScreenHeight][ScreenWidth];
std::uint8_t panelImage[ScreenHeight][ScreenWidth];

namespace {

inline std::uint8_t Grey(int colour) { return static_cast<std::uint8_t>(colour & 0xFF); }

inline void PutPixel(int x, int y, std::uint8_t grey) {
    if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight) screenMemory[y][x] = grey;
}

void HorizontalRun(int x1, int x2, int y, std::uint8_t grey) {
    if (y < 0 || y >= ScreenHeight) return;
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, ScreenWidth - 1);
    if (x1 > x2) return;
    std::memset(&screenMemory[y][x1], grey, static_cast<size_t>(x2 - x1 + 1));
}

void VerticalRun(int x, int y1, int y2, std::uint8_t grey) {
    if (x < 0 || x >= ScreenWidth) return;
    if (y1 > y2) std::swap(y1, y2);
    y1 = std::max(y1, 0);
    y2 = std::min(y2, ScreenHeight - 1);
    // Four rows a round: a column of the landscape is hundreds of rows, and
    // the field's redraw paints 800 of them.
    std::uint8_t* pixel = &screenMemory[0][x];
    int y = y1;
    for (; y + 3 <= y2; y += 4) {
        pixel[y * ScreenWidth] = grey;
        pixel[(y + 1) * ScreenWidth] = grey;
        pixel[(y + 2) * ScreenWidth] = grey;
        pixel[(y + 3) * ScreenWidth] = grey;
    }
    for (; y <= y2; ++y) pixel[y * ScreenWidth] = grey;
}

// Copies `count` greys to `to`, each turned to the nearer of black and white
// (255 from 128 up).  A machine word of bytes goes at a time (eight on a
// 64-bit CPU, four on the reader's 32-bit one, where 64-bit arithmetic takes
// pairs of instructions): a byte's top bit is moved to its lowest and
// multiplied by 255, which no byte carries out of, so the result is the
// same on either byte order.
void BlackAndWhiteRun(const std::uint8_t* from, std::uint8_t* to, int count) {
    using Word = std::uintptr_t;
    const Word lowBits = ~Word{0} / 0xFF;  // 0x0101...01
    const int size = static_cast<int>(sizeof(Word));
    int i = 0;
    for (; i + size <= count; i += size) {
        Word greys;
        std::memcpy(&greys, from + i, sizeof greys);
        const Word shown = ((greys >> 7) & lowBits) * 0xFF;
        std::memcpy(to + i, &shown, sizeof shown);
    }
    for (; i < count; ++i) to[i] = from[i] >= 128 ? 255 : 0;
}

void CopyToPanel(Refresh kind, int x, int y, int w, int h) {
    int askedX = x, askedY = y, askedW = w, askedH = h;
    if (!ClipToScreen(x, y, w, h)) {
        HostPanelUpdated(kind, askedX, askedY, askedW, askedH);
        return;
    }
    for (int row = y; row < y + h; ++row) {
        if (kind == Refresh::PartialBW)
            BlackAndWhiteRun(&screenMemory[row][x], &panelImage[row][x], w);
        else
            std::memcpy(&panelImage[row][x], &screenMemory[row][x], static_cast<size_t>(w));
    }
    HostPanelUpdated(kind, askedX, askedY, askedW, askedH);
}

// A sloped line is the set of pixels the classic error-stepping walk from
// (x1, y1) to (x2, y2) visits.  That walk steps the major axis every time and
// the minor one after step k exactly m(k) = floor((2 * minor * k + major) /
// (2 * major)) times, so the line is drawn from that closed form over just
// the steps that land on the screen: a line with far-off end points costs no
// more than one across the screen, with the same pixels.
//
// Lengths reach 2^32 - 1, so products such as major * minor need all of 64
// unsigned bits; every quotient below is split into a part of a 64-bit
// product and a small rest, which keeps the arithmetic exact in 64 bits on
// a 32-bit CPU as well.
typedef unsigned long long Unsigned64;

// floor((2 * a * b + c) / (2 * d)) for a * b < 2^64 and c, d < 2^33.
Unsigned64 HalfStepQuotient(Unsigned64 a, Unsigned64 b, Unsigned64 c, Unsigned64 d) {
    const Unsigned64 product = a * b;
    return product / d + (2 * (product % d) + c) / (2 * d);
}

void SlopedLine(long long x1, long long y1, long long x2, long long y2, std::uint8_t grey) {
    const long long a = std::llabs(x2 - x1), b = std::llabs(y2 - y1);
    const bool xMajor = a >= b;
    const long long major0 = xMajor ? x1 : y1, majorStep = (xMajor ? x2 > x1 : y2 > y1) ? 1 : -1;
    const long long minor0 = xMajor ? y1 : x1, minorStep = (xMajor ? y2 > y1 : x2 > x1) ? 1 : -1;
    const long long majorLength = xMajor ? a : b, minorLength = xMajor ? b : a;
    const long long majorLimit = xMajor ? ScreenWidth : ScreenHeight;
    const long long minorLimit = xMajor ? ScreenHeight : ScreenWidth;
    const long long divisor = 2 * majorLength, increment = 2 * minorLength;
    const Unsigned64 major = static_cast<Unsigned64>(majorLength),
                     minor = static_cast<Unsigned64>(minorLength);

    // Steps k in 0..majorLength whose major coordinate is on the screen.
    long long first = std::max(0LL, majorStep > 0 ? -major0 : major0 - (majorLimit - 1));
    long long last = std::min(majorLength, majorStep > 0 ? majorLimit - 1 - major0 : major0);
    // Minor offsets m whose minor coordinate is on the screen.  m(k) runs
    // from 0 up to minorLength, so an offset range beyond that draws
    // nothing, and a bound outside it bounds no step.  Otherwise m(k) >= low
    // from k = ceil((2 * major * low - major) / (2 * minor)) on, and
    // m(k) <= high up to k = floor((2 * major * (high + 1) - major - 1) /
    // (2 * minor)).
    const long long low = minorStep > 0 ? -minor0 : minor0 - (minorLimit - 1);
    const long long high = minorStep > 0 ? minorLimit - 1 - minor0 : minor0;
    if (high < 0 || low > minorLength) return;
    if (low > 0) {
        const Unsigned64 rounding = 2 * minor - 1;  // ceiling from the floor
        first = std::max(first, static_cast<long long>(HalfStepQuotient(
                                    major, static_cast<Unsigned64>(low - 1), major + rounding, minor)));
    }
    if (high < minorLength)
        last = std::min(last, static_cast<long long>(
                                  HalfStepQuotient(major, static_cast<Unsigned64>(high), major - 1, minor)));
    if (first > last) return;

    // m(first) and the walk's remainder there, then one step at a time.
    const Unsigned64 product = minor * static_cast<Unsigned64>(first);
    const Unsigned64 rest = 2 * (product % major) + major;  // below 3 * major
    const long long m = static_cast<long long>(product / major + rest / (2 * major));
    long long remainder = static_cast<long long>(rest % (2 * major));
    const long long k0 = first, steps = last - first;
    const long long majorAt = major0 + majorStep * k0, minorAt = minor0 + minorStep * m;
    std::uint8_t* pixel = xMajor ? &screenMemory[minorAt][majorAt] : &screenMemory[majorAt][minorAt];
    const long majorStride = xMajor ? majorStep : majorStep * ScreenWidth;
    const long minorStride = xMajor ? minorStep * ScreenWidth : minorStep;
    for (long long k = 0;; ++k) {
        *pixel = grey;
        if (k == steps) break;
        pixel += majorStride;
        remainder += increment;
        if (remainder >= divisor) {
            remainder -= divisor;
            pixel += minorStride;
        }
    }
}

}  // namespace

bool ClipToScreen(int& x, int& y, int& w, int& h) {
    if (w <= 0 || h <= 0) return false;
    // The far edges in 64 bits: x + w may pass the largest int.
    long long x0 = std::max(0, x), y0 = std::max(0, y);
    long long x1 = std::min<long long>(ScreenWidth, static_cast<long long>(x) + w);
    long long y1 = std::min<long long>(ScreenHeight, static_cast<long long>(y) + h);
    if (x0 >= x1 || y0 >= y1) return false;
    x = static_cast<int>(x0);
    y = static_cast<int>(y0);
    w = static_cast<int>(x1 - x0);
    h = static_cast<int>(y1 - y0);
    return true;
}

void SetOrientation(int) {
    // Both orientations the game uses give the same 800 x 600 landscape
    // screen; there is nothing to turn on a host window.
}

void ClearScreen() { std::memset(screenMemory, 255, sizeof screenMemory); }

void FillArea(int x, int y, int w, int h, int colour) {
    if (!ClipToScreen(x, y, w, h)) return;
    for (int row = y; row < y + h; ++row)
        std::memset(&screenMemory[row][x], Grey(colour), static_cast<size_t>(w));
}

void DrawRect(int x, int y, int w, int h, int colour) {
    if (w <= 0 || h <= 0) return;
    std::uint8_t grey = Grey(colour);
    HorizontalRun(x, x + w - 1, y, grey);
    HorizontalRun(x, x + w - 1, y + h - 1, grey);
    VerticalRun(x, y, y + h - 1, grey);
    VerticalRun(x + w - 1, y, y + h - 1, grey);
}

void DrawLine(int x1, int y1, int x2, int y2, int colour) {
    std::uint8_t grey = Grey(colour);
    if (y1 == y2) return HorizontalRun(x1, x2, y1, grey);
    if (x1 == x2) return VerticalRun(x1, y1, y2, grey);
    SlopedLine(x1, y1, x2, y2, grey);
}

void DrawPixel(int x, int y, int colour) { PutPixel(x, y, Grey(colour)); }

void DrawGreyRow(int x, int y, const unsigned char* greys, int count) {
    if (!greys || y < 0 || y >= ScreenHeight || count <= 0) return;
    // The part of columns x .. x + count - 1 on the screen, in 64 bits so
    // that no sum of a far-off start and a long row overflows.
    const long long first = std::max<long long>(x, 0);
    const long long end = std::min<long long>(static_cast<long long>(x) + count, ScreenWidth);
    if (first >= end) return;
    std::memcpy(&screenMemory[y][first], greys + (first - x), static_cast<size_t>(end - first));
}

void InvertAreaBW(int x, int y, int w, int h) {
    if (!ClipToScreen(x, y, w, h)) return;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            screenMemory[row][col] = static_cast<std::uint8_t>(255 - screenMemory[row][col]);
}

int ReadPixel(int x, int y) {
    if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return 255;
    return screenMemory[y][x];
}

void DrawBitmap(int x, int y, const InkBitmap* bitmap) {
    if (!bitmap) return;
    auto word = [bitmap](int offset) { return bitmap[offset] | (bitmap[offset + 1] << 8); };
    int width = word(0), height = word(2), depth = word(4), scanline = word(6);
    if ((depth & 0x7FFF) != 2) return;  // every bitmap of the game has two bits a pixel
    const unsigned char* pixels = bitmap + 8;
    const unsigned char* mask = (depth & 0x8000) ? pixels + scanline * height : nullptr;
    int maskLine = (width + 7) / 8;
    static const std::uint8_t level[4] = {0x00, 0x55, 0xAA, 0xFF};
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            if (mask && !(mask[row * maskLine + col / 8] & (0x80 >> (col % 8)))) continue;
            int value = (pixels[row * scanline + col / 4] >> (6 - 2 * (col % 4))) & 3;
            PutPixel(x + col, y + row, level[value]);
        }
    }
}

void PartialUpdateBW(int x, int y, int w, int h) { CopyToPanel(Refresh::PartialBW, x, y, w, h); }
void PartialUpdate(int x, int y, int w, int h) { CopyToPanel(Refresh::PartialGrey, x, y, w, h); }
void FullUpdate() { CopyToPanel(Refresh::Full, 0, 0, ScreenWidth, ScreenHeight); }
void FineUpdate() { CopyToPanel(Refresh::Fine, 0, 0, ScreenWidth, ScreenHeight); }

const char* RefreshName(Refresh kind) {
    switch (kind) {
        case Refresh::PartialBW: return "PartialUpdateBW";
        case Refresh::PartialGrey: return "PartialUpdate";
        case Refresh::Full: return "FullUpdate";
        case Refresh::Fine: return "FineUpdate";
    }
    return "?";
}

std::string RefreshLogLine(Refresh kind, int x, int y, int w, int h) {
    char line[80];
    if (kind == Refresh::PartialBW || kind == Refresh::PartialGrey)
        std::snprintf(line, sizeof line, "%s %d %d %d %d\n", RefreshName(kind), x, y, w, h);
    else
        std::snprintf(line, sizeof line, "%s\n", RefreshName(kind));
    return line;
}
