// glyphs.h - what the text renderer (text.cpp) and a glyph source tell each
// other.
//
// text.cpp lays text out and draws it into screen memory from rendered
// glyphs; it does not care where they come from.  A glyph source opens the
// game's three fonts and renders their glyphs: glyphs_freetype.cpp with
// FreeType and fontconfig on the desktop and the reader, glyphs_table.cpp
// from a table made at build time by that same FreeType renderer, in the
// browser.  Exactly one source is linked into a program.  Nothing outside
// src/platform/ includes this header.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

enum { MinFontSize = 14, MaxFontSize = 60 };

// The three faces the game asks for by name.
struct FamilyInfo {
    const char* name;    // the name the game passes to OpenFont
    const char* family;  // the fontconfig family
    bool bold;
    const char* display;  // how messages name it
};

inline constexpr FamilyInfo fontFamilies[] = {
    {"LiberationSans", "Liberation Sans", false, "Liberation Sans"},
    {"LiberationSans-Bold", "Liberation Sans", true, "Liberation Sans Bold"},
    {"LiberationSerif", "Liberation Serif", false, "Liberation Serif"},
};
enum { FontFamilyCount = sizeof fontFamilies / sizeof fontFamilies[0] };

// One rendered glyph: coverage 0..255 a pixel (only 0 and 255 when the font
// has no grey edges), placed relative to the pen on the baseline.
struct Glyph {
    int left = 0, top = 0;  // offset of the bitmap's top left from the pen, rows upward
    int width = 0, rows = 0;
    int advance = 0;  // pixels the pen moves on
    std::vector<std::uint8_t> coverage;
};

// Whatever a glyph source keeps for an open font.
struct FontFace;

struct Font {
    int family = 0;
    int size = 0;
    bool antialias = false;
    FontFace* face = nullptr;
    int ascender = 0;    // pixels from the line's top to the baseline
    int lineHeight = 0;  // pixels from one line's top to the next
    std::unordered_map<char32_t, Glyph> glyphs;
};

// --- Provided by the glyph source -----------------------------------------
// The font of `family` (an index of fontFamilies) at `size` (already within
// MinFontSize..MaxFontSize), opened once and kept for the whole run; null
// when it cannot be had.
Font* LoadFont(int family, int size, bool antialias);
// The glyph of `code` in `font`, rendered or looked up on first use.  A
// glyph that cannot be had stays empty, with no advance.
const Glyph& GlyphOf(Font* font, char32_t code);
// Says on stderr why the fonts of `family` cannot be had and what to do.
void ReportMissingFont(int family);
