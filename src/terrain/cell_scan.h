// cell_scan.h - scans along a column of ground cells (16-bit, 0 air and
// anything else ground) that step over long runs of ground or air four
// cells at a time, reading them as one 64-bit word.  The settling and the
// height line's rebuild share them.
#pragma once

#include <cstdint>
#include <cstring>

inline constexpr std::uint64_t LowBits = 0x0001000100010001ULL, HighBits = 0x8000800080008000ULL;

inline std::uint64_t FourCells(const std::int16_t* cells) {
    std::uint64_t word;
    std::memcpy(&word, cells, sizeof word);
    return word;
}

// The first level from `j` below `end` holding ground, or `end`.
inline int NextGround(const std::int16_t* cells, int j, int end) {
    while (j + 4 <= end && FourCells(cells + j) == 0) j += 4;
    while (j < end && cells[j] == 0) ++j;
    return j;
}

// The first level from `j` below `end` holding air, or `end`.
inline int NextAir(const std::int16_t* cells, int j, int end) {
    for (; j + 4 <= end; j += 4) {
        const std::uint64_t word = FourCells(cells + j);
        if ((word - LowBits) & ~word & HighBits) break;  // one of the four cells is 0
    }
    while (j < end && cells[j] != 0) ++j;
    return j;
}

// The highest level below `end` holding ground, or -1.
inline int TopGround(const std::int16_t* cells, int end) {
    int j = end;
    while (j >= 4 && FourCells(cells + j - 4) == 0) j -= 4;
    while (j > 0 && cells[j - 1] == 0) --j;
    return j - 1;
}
