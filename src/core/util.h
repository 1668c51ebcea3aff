// util.h - small number and box helpers shared by the screens.
#pragma once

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
