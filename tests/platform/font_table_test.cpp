// font_table_test.cpp - the glyph table of the browser build: what it reads
// back is what the FreeType renderer drew, glyph for glyph, and a table that
// is cut short or damaged is refused with a message, never read past its
// end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/font_table.h"
#include "platform/glyph_set.h"
#include "platform/host.h"

namespace {

// The whole table as the build writes it.
const std::vector<std::uint8_t>& Table() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> table;
        std::FILE* file = std::tmpfile();
        if (!file || !CheckFonts() || !WriteFontTable(file)) return table;
        std::rewind(file);
        int c;
        while ((c = std::fgetc(file)) != EOF) table.push_back(static_cast<std::uint8_t>(c));
        std::fclose(file);
        return table;
    }();
    return bytes;
}

void ExpectSameGlyph(const Glyph& read, const Glyph& drawn, const std::string& where) {
    EXPECT_EQ(read.left, drawn.left) << where;
    EXPECT_EQ(read.top, drawn.top) << where;
    EXPECT_EQ(read.width, drawn.width) << where;
    EXPECT_EQ(read.rows, drawn.rows) << where;
    EXPECT_EQ(read.advance, drawn.advance) << where;
    EXPECT_EQ(read.coverage, drawn.coverage) << where;
}

TEST(FontTable, HoldsEveryFontAndGlyphAsTheRendererDrawsThem) {
    const std::vector<std::uint8_t>& table = Table();
    ASSERT_FALSE(table.empty());
    std::vector<FontTableEntry> entries;
    std::string error;
    ASSERT_TRUE(ParseFontTable(table.data(), table.size(), entries, error)) << error;
    // Exactly the game's fonts, in their order.
    std::vector<std::string> wanted, held;
    for (const GameFont& font : gameFonts)
        for (int size = font.smallest; size <= font.largest; ++size)
            wanted.push_back(std::string(font.face) + " " + std::to_string(size) +
                             (font.antialias ? " grey" : ""));
    for (const FontTableEntry& entry : entries)
        held.push_back(std::string(fontFamilies[entry.family].name) + " " + std::to_string(entry.size) +
                       (entry.antialias ? " grey" : ""));
    ASSERT_EQ(held, wanted);
    std::vector<char32_t> codes{0x20, 0xFFFD};
    for (const CodeRange& range : gameCharacters)
        for (char32_t c = range.first; c <= range.last; ++c) codes.push_back(c);
    for (const FontTableEntry& entry : entries) {
        Font read;
        ReadTableFont(table.data(), entry, read);
        Font* drawn = LoadFont(entry.family, entry.size, entry.antialias);
        ASSERT_NE(drawn, nullptr);
        const std::string font = std::string(fontFamilies[entry.family].name) + " " +
                                 std::to_string(entry.size) + (entry.antialias ? " grey" : " black");
        EXPECT_EQ(read.ascender, drawn->ascender) << font;
        EXPECT_EQ(read.lineHeight, drawn->lineHeight) << font;
        EXPECT_EQ(read.glyphs.size(), codes.size() + 1) << font;
        for (char32_t code : codes) {
            ASSERT_EQ(read.glyphs.count(code), 1u)
                << font << " lacks U+" << std::hex << static_cast<unsigned>(code);
            ExpectSameGlyph(read.glyphs[code], GlyphOf(drawn, code), font + " U+" + std::to_string(code));
        }
        // Code 0 stands for the characters the font lacks, as FreeType
        // draws them (U+E000 is in no Liberation font).
        ExpectSameGlyph(read.glyphs[0], GlyphOf(drawn, 0xE000), font + " missing glyph");
        if (HasFailure()) return;
    }
}

// Some glyph of the grey fonts has grey pixels, and every glyph of the
// black-and-white ones only black and white: the packing keeps both.
TEST(FontTable, KeepsGreyEdgesAndPureBlack) {
    const std::vector<std::uint8_t>& table = Table();
    std::vector<FontTableEntry> entries;
    std::string error;
    ASSERT_TRUE(ParseFontTable(table.data(), table.size(), entries, error)) << error;
    for (const FontTableEntry& entry : entries) {
        Font read;
        ReadTableFont(table.data(), entry, read);
        bool grey = false;
        for (const auto& [code, glyph] : read.glyphs)
            for (std::uint8_t c : glyph.coverage) grey = grey || (c != 0 && c != 255);
        EXPECT_EQ(grey, entry.antialias) << entry.family << " " << entry.size;
    }
}

// Offsets of the table's parts, found by walking it as the reader does.
struct Landmarks {
    size_t firstFont, firstGlyph, firstCoverage, secondFont;
};
Landmarks FindLandmarks(const std::vector<std::uint8_t>& table) {
    std::vector<FontTableEntry> entries;
    std::string error;
    ParseFontTable(table.data(), table.size(), entries, error);
    return {16, entries[0].offset, entries[0].offset + 14, entries[1].offset - 12};
}

TEST(FontTable, RefusesDamagedTables) {
    const std::vector<std::uint8_t>& table = Table();
    ASSERT_GT(table.size(), 1000u);
    const Landmarks at = FindLandmarks(table);
    struct Damage {
        const char* what;
        size_t keep;    // bytes kept from the start (the whole table when larger)
        size_t offset;  // a byte set to `value`, unless offset is past the end
        std::uint8_t value;
        std::string message;  // a part of the message
    };
    const std::string fonts = std::to_string(TableFontCount());
    const std::string oneMore = std::to_string(TableFontCount() + 1);
    const size_t none = static_cast<size_t>(-1);
    const Damage cases[] = {
        {"empty", 0, none, 0, "not a glyph table"},
        {"the name only", 8, none, 0, "not a glyph table"},
        {"another name", none, 0, 'W', "not a glyph table"},
        {"another version", none, 8, 2, "version 2"},
        {"cut inside the first font's header", at.firstFont + 5, none, 0, "ends inside font 1"},
        {"cut inside a glyph's header", at.firstGlyph + 7, none, 0, "ends inside font 1"},
        {"cut inside a glyph's pixels", at.firstCoverage + 1, none, 0, "ends inside font 1"},
        {"cut before the last font", at.secondFont, none, 0, "ends inside font 2"},
        {"cut one byte short", table.size() - 1, none, 0, "ends inside font " + fonts},
        {"an unknown family", none, at.firstFont, 3, "not one of the game's fonts"},
        {"a size too small", none, at.firstFont + 1, MinFontSize - 1, "not one of the game's fonts"},
        {"a size too large", none, at.firstFont + 1, MaxFontSize + 1, "not one of the game's fonts"},
        {"a mode that is neither", none, at.firstFont + 2, 2, "not one of the game's fonts"},
        {"a glyph wider than the screen", none, at.firstGlyph + 9, 0x7F, "larger than the screen"},
        {"a huge glyph count", none, at.firstFont + 11, 0x7F, "font 1 of " + fonts},
        {"a huge font count", none, 15, 0x7F, "ends inside font " + oneMore},
    };
    for (const Damage& d : cases) {
        std::vector<std::uint8_t> bytes(table.begin(), table.begin() + std::min(d.keep, table.size()));
        if (d.offset < bytes.size()) bytes[d.offset] = d.value;
        std::vector<FontTableEntry> entries;
        std::string error;
        EXPECT_FALSE(ParseFontTable(bytes.data(), bytes.size(), entries, error)) << d.what;
        EXPECT_NE(error.find(d.message), std::string::npos) << d.what << ": " << error;
        EXPECT_TRUE(entries.empty()) << d.what;
    }
    // One byte more after the last font is refused too.
    std::vector<std::uint8_t> longer(table);
    longer.push_back(0);
    std::vector<FontTableEntry> entries;
    std::string error;
    EXPECT_FALSE(ParseFontTable(longer.data(), longer.size(), entries, error));
    EXPECT_NE(error.find("after its last font"), std::string::npos) << error;
}

}  // namespace
