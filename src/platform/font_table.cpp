// font_table.cpp - writing and reading the glyph table of font_table.h.
//
// The reader checks every length against the bytes it has before it reads,
// so a table that is cut short or damaged is refused with a message, never
// read past its end.
#include "platform/font_table.h"

#include <cstring>

#include "platform/glyph_set.h"
#include "platform/platform.h"

namespace {

// WriteFontTable and WriteGlyph lay the fields down in the order in which ParseEntries and then
// ReadTableFont walk them, so a change of layout has to be made in all four, along with the byte
// counts below. The array holds no terminating zero, so sizeof magic is exactly the 8 bytes
// stored.
const char magic[8] = {'V', 'X', 'G', 'L', 'Y', 'P', 'H', 'S'};
enum { TableVersion = 1, GlyphHeaderBytes = 14, FontHeaderBytes = 12 };

// The codes of the table, in the order it holds them.
std::vector<char32_t> TableCodes() {
    // Code 0 stands for the missing glyph; WriteFontTable swaps in NoSuchCharacter when it fetches
    // that one.
    std::vector<char32_t> codes{0, 0x20};
    for (const CodeRange& range : gameCharacters)
        for (char32_t c = range.first; c <= range.last; ++c) codes.push_back(c);
    codes.push_back(0xFFFD);
    return codes;
}

// A code that no font has, so its glyph is the font's missing glyph.
constexpr char32_t NoSuchCharacter = 0x10FFFF;

std::size_t CoverageBytes(int width, int rows, bool antialias) {
    // A glyph 10 wide and 3 high takes 30 bytes in grey, but 2 * 3 = 6 in black and white, as each
    // row is rounded up to whole bytes.
    return antialias ? static_cast<std::size_t>(width) * rows
                     : static_cast<std::size_t>((width + 7) / 8) * rows;
}

// Wider numbers are built from U8, low byte first, so the table's bytes don't depend on the host's
// byte order.
struct Writer {
    std::vector<std::uint8_t> bytes;
    void U8(unsigned value) { bytes.push_back(static_cast<std::uint8_t>(value)); }
    void U16(unsigned value) {
        U8(value & 0xFF);
        U8((value >> 8) & 0xFF);
    }
    void U32(std::uint32_t value) {
        U16(value & 0xFFFF);
        U16(value >> 16);
    }
    void I16(int value) { U16(static_cast<unsigned>(value) & 0xFFFF); }
};

// The fields before the coverage add up to GlyphHeaderBytes: 4 + 5 * 2 = 14.
void WriteGlyph(Writer& out, char32_t code, const Glyph& glyph, bool antialias) {
    out.U32(code);
    out.I16(glyph.left);
    out.I16(glyph.top);
    out.U16(static_cast<unsigned>(glyph.width));
    out.U16(static_cast<unsigned>(glyph.rows));
    out.I16(glyph.advance);
    for (int row = 0; row < glyph.rows; ++row) {
        const std::uint8_t* line = &glyph.coverage[static_cast<std::size_t>(row) * glyph.width];
        if (antialias) {
            out.bytes.insert(out.bytes.end(), line, line + glyph.width);
            continue;
        }
        // Any coverage but zero sets the bit. In a row 10 wide, pixels 8 and 9 become 0x80 and
        // 0x40 of the second byte, and its other six bits stay 0.
        for (int col = 0; col < glyph.width; col += 8) {
            unsigned bits = 0;
            for (int bit = 0; bit < 8 && col + bit < glyph.width; ++bit)
                if (line[col + bit]) bits |= 0x80u >> bit;
            out.U8(bits);
        }
    }
}

// Reads numbers from [at, end), refusing to go past the end.
struct Reader {
    const std::uint8_t* at;
    const std::uint8_t* end;
    // Compares with the bytes left instead of advancing `at`, so a huge count can't form a pointer
    // past the end. The reads below don't test anything themselves: the caller asks Has first.
    bool Has(std::size_t count) const { return static_cast<std::size_t>(end - at) >= count; }
    unsigned U8() { return *at++; }
    unsigned U16() {
        // The low byte is read in its own statement because C++ doesn't fix the order in which the
        // two operands of | are evaluated.
        unsigned low = U8();
        return low | (U8() << 8);
    }
    std::uint32_t U32() {
        std::uint32_t low = U16();
        return low | (static_cast<std::uint32_t>(U16()) << 16);
    }
    // The narrowing brings the sign back: -3 is stored as 0xFFFD and read as -3 again.
    int I16() { return static_cast<std::int16_t>(U16()); }
};

}  // namespace

// Both ends of a size range count, so 8 to 10 gives 3. The sum must agree with the loops of
// WriteFontTable, which writes it ahead of the fonts; ParseEntries refuses a table where the two
// differ.
int TableFontCount() {
    int count = 0;
    for (const GameFont& font : gameFonts) count += font.largest - font.smallest + 1;
    return count;
}

// The table is gathered in memory and written in one go, so a font that can't be had leaves `out`
// untouched.
bool WriteFontTable(std::FILE* out) {
    const std::vector<char32_t> codes = TableCodes();
    Writer table;
    table.bytes.assign(magic, magic + sizeof magic);
    table.U32(TableVersion);
    table.U32(static_cast<std::uint32_t>(TableFontCount()));
    for (const GameFont& gameFont : gameFonts) {
        int family = 0;
        // The table stores the face as its index in fontFamilies, so reordering that array changes
        // the meaning of tables already written.
        while (family < FontFamilyCount && std::strcmp(fontFamilies[family].name, gameFont.face) != 0)
            ++family;
        if (family == FontFamilyCount) return false;
        for (int size = gameFont.smallest; size <= gameFont.largest; ++size) {
            Font* font = LoadFont(family, size, gameFont.antialias);
            if (!font) return false;
            table.U8(static_cast<unsigned>(family));
            table.U8(static_cast<unsigned>(size));
            table.U8(gameFont.antialias ? 1 : 0);
            table.U8(0);
            table.I16(font->ascender);
            table.I16(font->lineHeight);
            table.U32(static_cast<std::uint32_t>(codes.size()));
            for (char32_t code : codes)
                WriteGlyph(table, code, GlyphOf(font, code == 0 ? NoSuchCharacter : code),
                           gameFont.antialias);
        }
    }
    // The flush makes a failure to write buffered bytes show up here; closing `out` is left to the
    // caller.
    return std::fwrite(table.bytes.data(), 1, table.bytes.size(), out) == table.bytes.size() &&
           std::fflush(out) == 0;
}

namespace {

bool ParseEntries(const std::uint8_t* data, std::size_t size, std::vector<FontTableEntry>& entries,
                  std::string& error) {
    Reader in{data, data + size};
    // The extra 8 bytes are the version and font count, so both U32 reads below are covered too.
    if (!data || !in.Has(sizeof magic + 8) || std::memcmp(data, magic, sizeof magic) != 0) {
        error = "not a glyph table";
        return false;
    }
    in.at += sizeof magic;
    const std::uint32_t version = in.U32(), fontCount = in.U32();
    if (version != TableVersion) {
        error =
            "a glyph table of version " + std::to_string(version) + ", not " + std::to_string(TableVersion);
        return false;
    }
    // A count that is too large can't run on: each pass needs bytes of its own and fails once they
    // are used up.
    for (std::uint32_t index = 0; index < fontCount; ++index) {
        const std::string which = "font " + std::to_string(index + 1) + " of " + std::to_string(fontCount);
        if (!in.Has(FontHeaderBytes)) {
            error = "the table ends inside " + which;
            return false;
        }
        FontTableEntry entry{};
        entry.family = static_cast<int>(in.U8());
        entry.size = static_cast<int>(in.U8());
        const unsigned antialias = in.U8();
        in.U8();
        entry.antialias = antialias == 1;
        entry.ascender = in.I16();
        entry.lineHeight = in.I16();
        entry.glyphCount = in.U32();
        // The raw antialias byte is tested, since the bool has already turned a 2 into false.
        // Family comes from an unsigned byte and needs no lower bound.
        if (entry.family >= FontFamilyCount || entry.size < MinFontSize || entry.size > MaxFontSize ||
            antialias > 1 || entry.lineHeight < 1) {
            error = which + " is not one of the game's fonts";
            return false;
        }
        // Records vary in length, so the glyphs have to be walked to find the next font; this
        // offset spares ReadTableFont that search.
        entry.offset = static_cast<std::size_t>(in.at - data);
        for (std::size_t glyph = 0; glyph < entry.glyphCount; ++glyph) {
            if (!in.Has(GlyphHeaderBytes)) {
                error = "the table ends inside " + which;
                return false;
            }
            in.at += 4 + 2 + 2;  // code, left, top
            const int width = static_cast<int>(in.U16()), rows = static_cast<int>(in.U16());
            in.I16();
            if (width > ScreenWidth || rows > ScreenHeight) {
                error = which + " holds a glyph larger than the screen";
                return false;
            }
            const std::size_t bytes = CoverageBytes(width, rows, entry.antialias);
            if (!in.Has(bytes)) {
                error = "the table ends inside " + which;
                return false;
            }
            in.at += bytes;
        }
        entries.push_back(entry);
    }
    // Bytes left over mean that the counts and the contents disagree.
    if (in.at != in.end) {
        error = "the table goes on after its last font";
        return false;
    }
    return true;
}

}  // namespace

bool ParseFontTable(const std::uint8_t* data, std::size_t size, std::vector<FontTableEntry>& entries,
                    std::string& error) {
    entries.clear();
    if (ParseEntries(data, size, entries, error)) return true;
    // Fonts accepted before the error were already appended, so they are dropped here.
    entries.clear();
    return false;
}

void ReadTableFont(const std::uint8_t* data, const FontTableEntry& entry, Font& font) {
    font.family = entry.family;
    font.size = entry.size;
    font.antialias = entry.antialias;
    font.ascender = entry.ascender;
    font.lineHeight = entry.lineHeight;
    // There is no end to test against, so Has can't be used here; the lengths rest on
    // ParseFontTable having accepted these same bytes.
    Reader in{data + entry.offset, nullptr};
    for (std::size_t index = 0; index < entry.glyphCount; ++index) {
        const char32_t code = in.U32();
        Glyph& glyph = font.glyphs[code];
        glyph.left = in.I16();
        glyph.top = in.I16();
        glyph.width = static_cast<int>(in.U16());
        glyph.rows = static_cast<int>(in.U16());
        glyph.advance = in.I16();
        // In memory both modes take one byte a pixel; only the table packs bits.
        glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * glyph.rows, 0);
        for (int row = 0; row < glyph.rows; ++row) {
            std::uint8_t* line = &glyph.coverage[static_cast<std::size_t>(row) * glyph.width];
            if (entry.antialias) {
                std::memcpy(line, in.at, static_cast<std::size_t>(glyph.width));
                in.at += glyph.width;
                continue;
            }
            // Undoes the packing of WriteGlyph: pixel 9 is bit 0x40 of the row's second byte, and
            // a set bit becomes full coverage, 255.
            for (int col = 0; col < glyph.width; ++col)
                line[col] = (in.at[col / 8] & (0x80u >> (col % 8))) ? 255 : 0;
            in.at += (glyph.width + 7) / 8;
        }
    }
}
