// glyph_set.h - the characters the game's texts are made of, and the fonts
// it draws them in.
//
// The glyph census of the device test draws these characters in these
// fonts, and the browser's glyph table (font_table.h) carries exactly them.
// A text of the game that uses a character outside this set is caught by
// the platform tests, and a font outside this list by the game's tests
// (tests/app/game_fonts_test.cpp), since the browser could not draw them.
#pragma once

#include <cstring>

struct CodeRange {
    char32_t first, last;  // both included
};

// Printable ASCII, the Cyrillic alphabet with Ё and ё, and the typographic
// marks of the story pages, in the order the census draws them.
inline constexpr CodeRange gameCharacters[] = {
    {0x21, 0x7E}, {0x410, 0x44F}, {0x401, 0x401},   {0x451, 0x451},
    {0xAB, 0xAB}, {0xBB, 0xBB},   {0x2014, 0x2014},
};

// A face in one mode (grey edges or black and white) at every size from
// `smallest` to `largest`.
struct GameFont {
    const char* face;  // the name the game passes to OpenFont
    bool antialias;
    int smallest, largest;
};

// The fonts the game opens.  A text too wide for its cell is drawn smaller
// (UseFittingFont), a size at a time down to the smallest, so such a text
// may be drawn in any size from its own down to 14.
inline constexpr GameFont gameFonts[] = {
    // The menus, the settings, the setup, the pause menu, the battle's panel,
    // labels and blasts, the shop; the name keyboard's name from 46 and the
    // shop's buyer panel from 50 drawn smaller.
    {"LiberationSans", false, 14, 50},
    // The round's result from 60 drawn smaller, the setup's note (22), the
    // statistics (30).
    {"LiberationSans", true, 14, 60},
    // The label of the next player's tank.
    {"LiberationSans-Bold", false, 14, 14},
    // The story pages.
    {"LiberationSerif", false, 14, 14},
    {"LiberationSerif", false, 20, 20},
};

inline bool IsGameFont(const char* face, int size, bool antialias) {
    for (const GameFont& font : gameFonts)
        if (std::strcmp(font.face, face) == 0 && font.antialias == antialias && size >= font.smallest &&
            size <= font.largest)
            return true;
    return false;
}
