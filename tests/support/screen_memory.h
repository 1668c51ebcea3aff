// screen_memory.h - reading the stand-in host's screen memory back in unit
// tests: a box of pixels, the black ones in it, putting a box back, and a
// copy of the whole screen.
#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

#include "platform/host.h"
#include "platform/platform.h"

// A box of the screen: its corner (x, y), width w and height h.
struct Box {
    int x, y, w, h;
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << ")";
}

// The grey bytes of a box of screen memory, row after row.
inline std::vector<int> Pixels(Box b) {
    std::vector<int> out;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) out.push_back(ReadPixel(x, y));
    return out;
}

// Puts back into the box the grey bytes read from it with Pixels.
inline void PutPixels(Box b, const std::vector<int>& pixels) {
    size_t i = 0;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) DrawPixel(x, y, pixels[i++] * 0x010101);
}

// How many pixels of the box are black.
inline int CountBlack(Box b) {
    int n = 0;
    for (int v : Pixels(b)) n += v == 0;
    return n;
}

// A copy of the whole screen memory, to compare two ways of drawing.
inline std::vector<std::uint8_t> Screen() {
    return std::vector<std::uint8_t>(&screenMemory[0][0], &screenMemory[0][0] + sizeof screenMemory);
}

// Turns the whole screen memory white; the refresh log stays as it is.
inline void ClearToWhite() { std::memset(screenMemory, 255, sizeof screenMemory); }
