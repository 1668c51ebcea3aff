// glyph_set.h - the characters the game's texts are made of.
//
// The glyph census of the device test draws them in every font and size, and
// the browser's glyph table (font_table.h) carries exactly these glyphs.  A
// text of the game that uses a character outside this set is caught by the
// platform tests, since the browser could not draw it.
#pragma once

struct CodeRange {
    char32_t first, last;  // both included
};

// Printable ASCII, the Cyrillic alphabet with Ё and ё, and the typographic
// marks of the story pages, in the order the census draws them.
inline constexpr CodeRange gameCharacters[] = {
    {0x21, 0x7E}, {0x410, 0x44F}, {0x401, 0x401},   {0x451, 0x451},
    {0xAB, 0xAB}, {0xBB, 0xBB},   {0x2014, 0x2014},
};
