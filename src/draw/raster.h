// raster.h - rounding and the fills the drawing library does not offer: a
// byte-mask sprite drawn by inversion, a filled disc and a filled triangle.
// Their exact pixel rules give craters, barrels and arrows their shape.
#pragma once

#include <cstdint>

// Halves round away from zero; zero and NaN give 0.
std::int32_t RoundToInt(float f);
// f when f > 0, -f when f < 0, otherwise 0.
float AbsFloat(float f);

// A sprite of byte cells, row after row: 1 = set, anything else = not set.
struct ByteSprite {
    std::int32_t rows;
    std::int32_t columns;
    const std::uint8_t* cells;
};

// The marker shown above a shell that has left the top of the field.
extern const ByteSprite offscreenMarker;

// Inverts one pixel per set cell, the sprite's top left at (left, top).
void InvertSprite(int left, int top, const ByteSprite& sprite);
// Half the width of the disc row e rows from the centre of a disc of radius
// r: the row spans cx - half .. cx + half.
int DiscHalfWidth(int r, long long e);
// A disc of radius r around (cx, cy), one line a row; rows 54 and above and
// rows below 599 are never touched.  Nothing happens for r <= 0.
void FillDisc(int cx, int cy, int r, int colour);
// A triangle filled row by row between its three corners.
void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int colour);
