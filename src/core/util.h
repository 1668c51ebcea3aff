// util.h - small number and box helpers shared by the screens.
#pragma once

#include <cstdint>

// Writes the decimal digits of `value` at the start of `buffer` (at least 6
// bytes), then a NUL.  Values of 100000 or more, and negative values, give
// the empty text.
void FormatDecimal(char* buffer, long long value);
// The character of the digit 0..9; any other value gives 'F'.
char DigitChar(int value);
// Absolute value of a signed integer.
inline int AbsInt(int value) { return value < 0 ? -value : value; }
// value + step within first..last, going round: a value that would pass
// last becomes first, one that would fall below first becomes last.  For
// steps of one, as the menus take them.
int StepRound(int value, int step, int first, int last);

// A box of the screen: its top left corner (x, y), width w and height h.
struct ScreenBox {
    int x, y, w, h;
};
// True when the two boxes share a pixel.
bool BoxesMeet(const ScreenBox& a, const ScreenBox& b);
// The smallest box that holds both.
ScreenBox BoxAround(const ScreenBox& a, const ScreenBox& b);

// True on a CPU of 32-bit words (the reader's ARM), where a 64-bit
// division or conversion to floating point is a library routine; false on
// one of 64-bit words (the desktop), where each is an instruction or two.
inline constexpr bool NarrowWords = sizeof(void*) < 8;

// Quotients of a 64-bit integer by a constant D >= 2: rounded toward zero,
// down and up.  A 32-bit CPU has no 64-bit division; n / D there is a call
// of a library routine of some hundred instructions.  When the magnitude
// that is divided fits in 32 bits, a 32-bit unsigned division by the
// constant gives the same quotient, and compilers make that a
// multiplication; only larger magnitudes take the 64-bit division.  On a
// CPU of 64-bit words the 64-bit division by a constant is itself a
// multiplication, and the detour through magnitudes only adds work, so the
// built-in division is used there (Narrow false).  The result is the same
// number on either path, for every n; the tests run both.
namespace quotient_detail {
constexpr std::uint64_t Magnitude(std::int64_t n) {
    return n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}
template <std::uint32_t D>
constexpr std::uint64_t Unsigned(std::uint64_t u) {
    static_assert(D >= 2);
    return u >> 32 == 0 ? std::uint64_t{static_cast<std::uint32_t>(u) / D} : u / D;
}
}  // namespace quotient_detail

template <std::uint32_t D, bool Narrow = NarrowWords>
constexpr std::int64_t QuotientTowardZero(std::int64_t n) {
    if constexpr (!Narrow) return n / std::int64_t{D};
    const auto q = static_cast<std::int64_t>(quotient_detail::Unsigned<D>(quotient_detail::Magnitude(n)));
    return n < 0 ? -q : q;
}
// floor(n / D): for n < 0, -ceil(|n| / D) = -((|n| - 1) / D) - 1.
template <std::uint32_t D, bool Narrow = NarrowWords>
constexpr std::int64_t QuotientDown(std::int64_t n) {
    if constexpr (!Narrow) return n / std::int64_t{D} - (n % std::int64_t{D} < 0 ? 1 : 0);
    const std::uint64_t m = quotient_detail::Magnitude(n);
    if (n >= 0) return static_cast<std::int64_t>(quotient_detail::Unsigned<D>(m));
    return -static_cast<std::int64_t>(quotient_detail::Unsigned<D>(m - 1)) - 1;
}
// ceil(n / D): for n > 0, (n - 1) / D + 1.
template <std::uint32_t D, bool Narrow = NarrowWords>
constexpr std::int64_t QuotientUp(std::int64_t n) {
    if constexpr (!Narrow) return n / std::int64_t{D} + (n % std::int64_t{D} > 0 ? 1 : 0);
    const std::uint64_t m = quotient_detail::Magnitude(n);
    if (n > 0) return static_cast<std::int64_t>(quotient_detail::Unsigned<D>(m - 1)) + 1;
    return -static_cast<std::int64_t>(quotient_detail::Unsigned<D>(m));
}
