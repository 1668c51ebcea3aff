// util.cpp - decimal formatting without the C library's printf family, as
// the panel and the menus need it.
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
