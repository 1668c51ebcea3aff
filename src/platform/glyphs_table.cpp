// glyphs_table.cpp - the glyph source of the browser: the game's fonts read
// from the glyph table (font_table.h) that the FreeType renderer made at
// build time, so that text has the same pixels as on the desktop and the
// reader without FreeType in the browser.
//
// The table is read and checked whole on the first font asked for; each
// font's glyphs are unpacked when that font is first used and kept for the
// whole run.  A character the table lacks is drawn as the font's glyph for a
// missing character, as FreeType draws one the font lacks.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/font_table.h"

struct FontFace {};

namespace {

struct TableState {
    bool loaded = false;
    std::vector<std::uint8_t> bytes;
    std::vector<FontTableEntry> entries;
    std::vector<Font*> fonts;  // one a table entry once unpacked
    std::string error;         // why the table cannot be used; empty when it can
};

TableState table;

void LoadTable() {
    if (table.loaded) return;
    table.loaded = true;
    std::FILE* in = std::fopen(GlyphTableFile, "rb");
    if (!in) {
        table.error = "not found";
        return;
    }
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        table.bytes.insert(table.bytes.end(), buffer, buffer + got);
    bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) {
        table.error = "cannot be read";
        return;
    }
    if (!ParseFontTable(table.bytes.data(), table.bytes.size(), table.entries, table.error)) {
        if (table.error.empty()) table.error = "is damaged";
        table.entries.clear();
        return;
    }
    table.fonts.assign(table.entries.size(), nullptr);
}

}  // namespace

Font* LoadFont(int family, int size, bool antialias) {
    LoadTable();
    for (size_t i = 0; i < table.entries.size(); ++i) {
        const FontTableEntry& entry = table.entries[i];
        if (entry.family != family || entry.size != size || entry.antialias != antialias) continue;
        if (!table.fonts[i]) {
            table.fonts[i] = new Font;
            ReadTableFont(table.bytes.data(), entry, *table.fonts[i]);
        }
        return table.fonts[i];
    }
    if (table.error.empty()) table.error = "lacks that size";
    return nullptr;
}

const Glyph& GlyphOf(Font* font, char32_t code) {
    auto found = font->glyphs.find(code);
    if (found != font->glyphs.end()) return found->second;
    return font->glyphs[0];  // the missing glyph (empty if the table has none)
}

void ReportMissingFont(int family) {
    std::fprintf(stderr, "vorlix: font \"%s\" not available: the glyph table %s %s\n",
                 fontFamilies[family].display, GlyphTableFile, table.error.c_str());
}
