// font_table.h - the glyph table: every glyph of the game's characters in
// each of the game's fonts, every face, mode and size it opens (both in
// glyph_set.h), as the glyph source linked in renders them.  A build-time tool (tools/font_table.cpp) writes
// it with the FreeType renderer; the browser's glyph source (glyphs_table.cpp) reads it back, so the browser
// draws the same pixels without FreeType.
//
// The layout, all numbers little-endian:
//   "VXGLYPHS", u32 version (1), u32 font count, then for each font:
//   u8 family, u8 size, u8 antialias (0 or 1), u8 0, i16 ascender,
//   i16 line height, u32 glyph count, then for each glyph:
//   u32 code, i16 left, i16 top, u16 width, u16 rows, i16 advance, and its
//   coverage: for a black-and-white font one bit a pixel (leftmost in the
//   high bit, each row padded to a whole byte), for a grey one one byte.
// Code 0 holds the font's glyph for a character it lacks; the table holds
// the space, U+FFFD (what a malformed UTF-8 byte reads as) and that glyph
// besides the game's characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/glyphs.h"

// The file the browser's glyph source reads the table from: the page puts
// it there before the game starts, in the current folder.
constexpr char GlyphTableFile[] = "vorlix-glyphs.bin";

// Writes the whole table from LoadFont and GlyphOf; false when a font cannot
// be had or a write failed.
bool WriteFontTable(std::FILE* out);
// The number of fonts it holds.
int TableFontCount();

// Where each font of a table begins.
struct FontTableEntry {
    int family, size;
    bool antialias;
    int ascender, lineHeight;
    std::size_t glyphCount;
    std::size_t offset;  // of its first glyph record
};

// Checks a whole table and fills `entries`; false, with `error` saying what
// is wrong, for a table that is not one, is cut short, or holds a value out
// of range (an unknown family, a size outside MinFontSize..MaxFontSize, a
// glyph larger than the screen).
bool ParseFontTable(const std::uint8_t* data, std::size_t size, std::vector<FontTableEntry>& entries,
                    std::string& error);

// Fills `font` (its metrics and every glyph) from a table that
// ParseFontTable accepted.
void ReadTableFont(const std::uint8_t* data, const FontTableEntry& entry, Font& font);
