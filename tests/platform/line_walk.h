// line_walk.h - the plain form of a sloped line: the error-stepping walk
// from one end point to the other, one pixel at a time, keeping the pixels
// that fall on the screen.  DrawLine must draw exactly these pixels; the
// tests compare with it and the benchmark measures against it.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "platform/host.h"

// Calls plot(x, y) for every pixel of the walk that lies on the screen.
template <typename Plot>
void WalkLinePixels(int x1, int y1, int x2, int y2, Plot plot) {
    long long dx = std::llabs(static_cast<long long>(x2) - x1), sx = x1 < x2 ? 1 : -1;
    long long dy = -std::llabs(static_cast<long long>(y2) - y1), sy = y1 < y2 ? 1 : -1;
    long long err = dx + dy, x = x1, y = y1;
    for (;;) {
        if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight)
            plot(static_cast<int>(x), static_cast<int>(y));
        if (x == x2 && y == y2) break;
        long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// The walk drawn into screen memory in `grey`.
inline void WalkLine(int x1, int y1, int x2, int y2, std::uint8_t grey) {
    WalkLinePixels(x1, y1, x2, y2, [grey](int x, int y) { screenMemory[y][x] = grey; });
}
