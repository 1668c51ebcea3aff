// util.cpp - decimal formatting without the C library's printf family, as
// the panel and the menus need it, stepping round a range, and the two
// operations on screen boxes.
#include "core/util.h"

void FormatDecimal(char* buffer, long long value) {
    int digits;
    if (value < 0 || value >= 100000)
        digits = 0;
    else if (value >= 10000)
        digits = 5;
    else if (value >= 1000)
        digits = 4;
    else if (value >= 100)
        digits = 3;
    else if (value >= 10)
        digits = 2;
    else
        digits = 1;
    buffer[digits] = '\0';
    for (int i = digits - 1; i >= 0; --i) {
        buffer[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

char DigitChar(int value) { return value >= 0 && value <= 9 ? static_cast<char>('0' + value) : 'F'; }

int StepRound(int value, int step, int first, int last) {
    value += step;
    if (value < first) return last;
    if (value > last) return first;
    return value;
}

bool BoxesMeet(const ScreenBox& a, const ScreenBox& b) {
    // In 64 bits: a box's far edge may pass the largest int.
    const long long ax1 = static_cast<long long>(a.x) + a.w, ay1 = static_cast<long long>(a.y) + a.h;
    const long long bx1 = static_cast<long long>(b.x) + b.w, by1 = static_cast<long long>(b.y) + b.h;
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < bx1 && b.x < ax1 && a.y < by1 && b.y < ay1;
}

ScreenBox BoxAround(const ScreenBox& a, const ScreenBox& b) {
    const long long x0 = a.x < b.x ? a.x : b.x, y0 = a.y < b.y ? a.y : b.y;
    const long long ax1 = static_cast<long long>(a.x) + a.w, bx1 = static_cast<long long>(b.x) + b.w;
    const long long ay1 = static_cast<long long>(a.y) + a.h, by1 = static_cast<long long>(b.y) + b.h;
    const long long x1 = ax1 > bx1 ? ax1 : bx1, y1 = ay1 > by1 ? ay1 : by1;
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}
