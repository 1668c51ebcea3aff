// text_cell.cpp - cutting a text at a whole character to fit its cell, and
// drawing it there on one line.
#include "draw/text_cell.h"

#include "platform/platform.h"

namespace {

// True for the second and later bytes of a UTF-8 character.
bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

int CutTextToWidth(const char* text, int width, char* out, int size) {
    if (size <= 0) return 0;
    out[0] = '\0';
    if (!text) return 0;
    // The whole text, when it fits (as nearly every text does).
    int bytes = 0;
    while (bytes < size && text[bytes] != '\0') ++bytes;
    if (bytes < size) {
        const int whole = StringWidth(text);
        if (whole <= width) {
            for (int i = 0; i <= bytes; ++i) out[i] = text[i];
            return whole;
        }
    }
    // Whole characters are added while the start still fits; a malformed
    // byte counts as a character of its own.
    int length = 0, fitted = 0;
    while (text[length] != '\0') {
        int end = length + 1;
        while (text[end] != '\0' && ContinuationByte(text[end])) ++end;
        if (end >= size) break;
        for (int i = length; i < end; ++i) out[i] = text[i];
        out[end] = '\0';
        const int w = StringWidth(out);
        if (w > width) {
            out[length] = '\0';
            break;
        }
        fitted = w;
        length = end;
    }
    return fitted;
}

void DrawTextInCell(int x, int y, int w, int h, const char* text) {
    char cut[CellTextBytes];
    CutTextToWidth(text, w, cut, sizeof cut);
    DrawTextRect(x, y, w, h, cut, AlignLeft);
}

void DrawCentredInCell(int x, int y, int w, int h, int margin, const char* text) {
    if (margin < 0) margin = 0;
    const int inner = w - 2 * margin;
    if (inner <= 0) return;
    char cut[CellTextBytes];
    CutTextToWidth(text, inner, cut, sizeof cut);
    DrawTextRect(x + margin, y, inner, h, cut, AlignCentre);
}

int UseFittingFont(const char* name, int size, int antialias, int colour, const char* text, int width) {
    if (size < SmallestTextSize) size = SmallestTextSize;
    for (;; --size) {
        SetFont(OpenFont(name, size, antialias), colour);
        if (size == SmallestTextSize || StringWidth(text) <= width) return size;
    }
}
