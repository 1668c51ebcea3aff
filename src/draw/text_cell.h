// text_cell.h - text that stays inside the cell a screen gives it.
//
// A cell is the box of the screen a text may ink: the frame lines, the
// grooves and the neighbouring cells lie outside it.  The platform's
// DrawTextRect clips to its box but breaks a word too long for the box onto
// further lines; these routines keep a text on one line, cut at a whole
// UTF-8 character where it does not fit, and draw it clipped to its cell.
// A screen whose style is large type in a large box first makes the text
// smaller with UseFittingFont.  Texts that fit are drawn exactly where
// DrawString and DrawTextRect put them.  Everything is measured in the
// current font; nothing here refreshes.
#pragma once

enum {
    SmallestTextSize = 14,  // the smallest size the platform's fonts come in
    CellTextBytes = 256,    // a cell's text is drawn from at most its first 255 bytes
};

// Copies into `out` (room for `size` bytes, NUL included) the longest start
// of `text` made of whole characters whose width is at most `width`
// pixels; returns that width.
int CutTextToWidth(const char* text, int width, char* out, int size);

// `text` with its line's top left at (x, y), where DrawString puts it, cut
// to the width of the cell (x, y, w, h) and clipped to the cell.
void DrawTextInCell(int x, int y, int w, int h, const char* text);

// `text` centred across the box (x, y, w, h) on one line, where
// DrawTextRect centres it, and kept `margin` columns clear of both sides of
// the box: cut to fit w - 2 * margin and clipped to the box less its
// margins.  Narrowing the box by the same amount on both sides keeps its
// centre, so a text that fits stands exactly where it stood in the box.
void DrawCentredInCell(int x, int y, int w, int h, int margin, const char* text);

// Makes current, in `colour`, the largest size of the font `name` from
// `size` down to SmallestTextSize in which `text` is at most `width` pixels
// wide, or the smallest when none is; returns the size.
int UseFittingFont(const char* name, int size, int antialias, int colour, const char* text, int width);
