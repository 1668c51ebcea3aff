// text.cpp - the text renderer: the game's three fonts found through
// fontconfig, rendered with FreeType into screen memory.
//
// A font is one face at one pixel size in one rendering mode (pure black and
// white, or grey edges).  Fonts are opened once, kept in a small cache for
// the whole run and shared by every caller, so CloseFont has nothing to do.
// Each font keeps the glyphs it has rendered, as one byte of coverage a
// pixel, so drawing a string only copies bytes.  Everything is freed at exit
// so the leak checker stays quiet.
//
// Every glyph is rendered by FreeType's black-and-white rasterizer, whose
// arithmetic is exact, so the same text gives the same pixels on the
// desktop's 64-bit CPU and on the reader's 32-bit ARM one.  (FreeType's grey
// rasterizer approximates its divisions with reciprocals as wide as a long,
// and its edges differ between the two.)  Grey edges come from rendering the
// hinted outline at four times the size: a pixel's coverage is the share of
// its 4 x 4 samples that fall inside.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/host.h"

namespace {

enum { MinFontSize = 14, MaxFontSize = 60 };

// The three faces the game asks for by name.
struct FamilyInfo {
    const char* name;    // the name the game passes to OpenFont
    const char* family;  // the fontconfig family
    bool bold;
    const char* display;  // how the error message names it
};

const FamilyInfo families[] = {
    {"LiberationSans", "Liberation Sans", false, "Liberation Sans"},
    {"LiberationSans-Bold", "Liberation Sans", true, "Liberation Sans Bold"},
    {"LiberationSerif", "Liberation Serif", false, "Liberation Serif"},
};
enum { FamilyCount = sizeof families / sizeof families[0] };

// One rendered glyph: coverage 0..255 a pixel (only 0 and 255 when the font
// has no grey edges), placed relative to the pen on the baseline.
struct Glyph {
    int left = 0, top = 0;  // offset of the bitmap's top left from the pen, rows upward
    int width = 0, rows = 0;
    int advance = 0;  // pixels the pen moves on
    std::vector<std::uint8_t> coverage;
};

}  // namespace

struct Font {
    int family = 0;
    int size = 0;
    bool antialias = false;
    FT_Face face = nullptr;
    int ascender = 0;    // pixels from the line's top to the baseline
    int lineHeight = 0;  // pixels from one line's top to the next
    std::unordered_map<char32_t, Glyph> glyphs;
};

namespace {

// The renderer's state for the whole run.
struct TextState {
    FT_Library library = nullptr;
    bool started = false;      // FreeType and fontconfig are up, the exit handler is set
    std::vector<Font*> fonts;  // every font opened, for the cache and for freeing at exit
    Font* current = nullptr;
    std::uint8_t colour = 0;  // grey level of the text
    bool warnedName = false;
};

TextState renderer;

void FreeText() {
    for (Font* font : renderer.fonts) {
        if (font->face) FT_Done_Face(font->face);
        delete font;
    }
    renderer.fonts.clear();
    renderer.current = nullptr;
    if (renderer.library) FT_Done_FreeType(renderer.library);
    renderer.library = nullptr;
    if (renderer.started) FcFini();
    renderer.started = false;
}

bool StartText() {
    if (renderer.started) return renderer.library != nullptr;
    renderer.started = true;
    std::atexit(FreeText);
    if (!FcInit()) std::fprintf(stderr, "vorlix: fontconfig could not be initialised\n");
    if (FT_Init_FreeType(&renderer.library) != 0) {
        renderer.library = nullptr;
        std::fprintf(stderr, "vorlix: FreeType could not be initialised\n");
        return false;
    }
    return true;
}

void ReportMissing(int family) {
    std::fprintf(stderr, "vorlix: font \"%s\" not found; install the Debian package fonts-liberation2\n",
                 families[family].display);
}

// True when the matched pattern really is the family asked for: fontconfig
// silently hands back some other font when the wanted one is not installed.
bool IsWantedFace(FcPattern* match, const FamilyInfo& info) {
    bool familyFound = false;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(info.family)) == 0) familyFound = true;
    if (!familyFound) return false;
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    // A regular face standing in for the bold one would be emboldened by
    // fontconfig; the game wants the real bold face.
    if (info.bold != (weight >= FC_WEIGHT_BOLD)) return false;
    FcChar8* file = nullptr;
    return FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
}

// Opens the face of `family` through fontconfig; null when it is missing.
FT_Face OpenFace(int family) {
    if (!StartText()) return nullptr;
    const FamilyInfo& info = families[family];
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(info.family));
    FcPatternAddInteger(pattern, FC_WEIGHT, info.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FT_Face face = nullptr;
    if (match && IsWantedFace(match, info)) {
        FcChar8* file = nullptr;
        int index = 0;
        FcPatternGetString(match, FC_FILE, 0, &file);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (FT_New_Face(renderer.library, reinterpret_cast<const char*>(file), index, &face) != 0)
            face = nullptr;
    }
    if (match) FcPatternDestroy(match);
    return face;
}

int FamilyOf(const char* name) {
    for (int i = 0; i < FamilyCount; ++i)
        if (name && std::strcmp(name, families[i].name) == 0) return i;
    if (!renderer.warnedName) {
        std::fprintf(stderr, "vorlix: unknown font \"%s\"; using LiberationSans\n", name ? name : "(null)");
        renderer.warnedName = true;
    }
    return 0;
}

// The cached font, or a newly opened one; null when its face is missing.
Font* FindOrOpenFont(int family, int size, bool antialias) {
    size = std::clamp(size, static_cast<int>(MinFontSize), static_cast<int>(MaxFontSize));
    for (Font* font : renderer.fonts)
        if (font->family == family && font->size == size && font->antialias == antialias) return font;
    FT_Face face = OpenFace(family);
    if (!face) return nullptr;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    Font* font = new Font;
    font->family = family;
    font->size = size;
    font->antialias = antialias;
    font->face = face;
    // FreeType rounds the scaled metrics of a scalable face to whole pixels.
    font->ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
    font->lineHeight = std::max(1, static_cast<int>((face->size->metrics.height + 32) >> 6));
    renderer.fonts.push_back(font);
    return font;
}

// Samples a pixel along each axis for grey edges.  The black-and-white
// rasterizer multiplies coordinates in a long; at six times the game's
// largest size its products outgrow 32 bits, at four they stay well inside.
enum { EdgeSamples = 4 };

// Fills `glyph` (position and coverage) from the outline in `slot`, hinted
// at the font's size: each pixel's coverage is the number of its
// EdgeSamples x EdgeSamples samples inside the outline, scaled to 0..255.
// False when the slot holds no outline or it cannot be rendered.
bool RenderGreyEdges(FT_GlyphSlot slot, Glyph& glyph) {
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_Outline& outline = slot->outline;
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    // The pixels the outline touches, as FreeType's own bitmaps place them.
    const FT_Pos left = box.xMin >> 6, right = (box.xMax + 63) >> 6;
    const FT_Pos bottom = box.yMin >> 6, top = (box.yMax + 63) >> 6;
    glyph.left = static_cast<int>(left);
    glyph.top = static_cast<int>(top);
    if (right <= left || top <= bottom) return true;  // nothing to draw (a space)
    glyph.width = static_cast<int>(right - left);
    glyph.rows = static_cast<int>(top - bottom);

    // The outline moved to the bitmap's corner and scaled up, sampled at
    // the samples' centres alone.
    for (int i = 0; i < outline.n_points; ++i) {
        outline.points[i].x = (outline.points[i].x - left * 64) * EdgeSamples;
        outline.points[i].y = (outline.points[i].y - bottom * 64) * EdgeSamples;
    }
    outline.flags |= FT_OUTLINE_IGNORE_DROPOUTS;
    FT_Bitmap samples;
    std::memset(&samples, 0, sizeof samples);
    samples.width = static_cast<unsigned>(glyph.width * EdgeSamples);
    samples.rows = static_cast<unsigned>(glyph.rows * EdgeSamples);
    samples.pitch = static_cast<int>((samples.width + 7) / 8);
    samples.pixel_mode = FT_PIXEL_MODE_MONO;
    samples.num_grays = 2;
    std::vector<unsigned char> bits(static_cast<size_t>(samples.pitch) * samples.rows, 0);
    samples.buffer = bits.data();
    if (FT_Outline_Get_Bitmap(renderer.library, &outline, &samples) != 0) {
        glyph.width = glyph.rows = 0;
        return false;
    }

    glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.rows, 0);
    for (int row = 0; row < glyph.rows; ++row) {
        for (int col = 0; col < glyph.width; ++col) {
            int inside = 0;
            for (int sy = 0; sy < EdgeSamples; ++sy) {
                const unsigned char* line =
                    &bits[static_cast<size_t>(row * EdgeSamples + sy) * samples.pitch];
                for (int sx = 0; sx < EdgeSamples; ++sx) {
                    const int x = col * EdgeSamples + sx;
                    inside += (line[x / 8] >> (7 - x % 8)) & 1;
                }
            }
            const int all = EdgeSamples * EdgeSamples;
            glyph.coverage[static_cast<size_t>(row) * glyph.width + col] =
                static_cast<std::uint8_t>((inside * 255 + all / 2) / all);
        }
    }
    return true;
}

// The glyph of `code` in `font`, rendered on first use.  A glyph FreeType
// cannot render stays empty, with no advance.
const Glyph& GlyphOf(Font* font, char32_t code) {
    auto found = font->glyphs.find(code);
    if (found != font->glyphs.end()) return found->second;
    Glyph& glyph = font->glyphs[code];
    FT_Face face = font->face;
    FT_UInt index = FT_Get_Char_Index(face, code);
    FT_Int32 load = font->antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
    if (FT_Load_Glyph(face, index, load) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (font->antialias) {
        if (RenderGreyEdges(slot, glyph)) glyph.advance = advance;
        return glyph;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.advance = advance;
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.rows, 0);
    const unsigned char* firstRow =
        bitmap.pitch >= 0 ? bitmap.buffer : bitmap.buffer + static_cast<long>(glyph.rows - 1) * -bitmap.pitch;
    for (int row = 0; row < glyph.rows; ++row) {
        const unsigned char* source = firstRow + static_cast<long>(row) * bitmap.pitch;
        std::uint8_t* target = &glyph.coverage[static_cast<size_t>(row) * glyph.width];
        for (int col = 0; col < glyph.width; ++col) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                target[col] = (source[col / 8] & (0x80 >> (col % 8))) ? 255 : 0;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                target[col] = source[col];
        }
    }
    return glyph;
}

// Decodes the UTF-8 character at `*p` and moves past it.  A malformed byte
// reads as U+FFFD and is skipped alone.
char32_t NextCode(const char*& p) {
    auto byte = [](const char* q) { return static_cast<unsigned char>(*q); };
    unsigned char lead = byte(p);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
        ++p;
        return 0xFFFD;
    }
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((byte(p + i) & 0xC0) != 0x80) {
            ++p;
            return 0xFFFD;
        }
        code = (code << 6) | (byte(p + i) & 0x3F);
    }
    p += extra + 1;
    return code;
}

// Width of the characters in [begin, end); control characters take none.
int RunWidth(Font* font, const char* begin, const char* end) {
    int width = 0;
    for (const char* p = begin; p < end && *p;) {
        char32_t code = NextCode(p);
        if (code >= 0x20) width += GlyphOf(font, code).advance;
    }
    return width;
}

// The rectangle every pixel is clipped to: [x0, x1) x [y0, y1), in 64 bits
// because x + w may pass the largest int (and long has 32 bits on ARM).
struct Clip {
    long long x0, y0, x1, y1;
};

void DrawGlyph(const Glyph& glyph, long long penX, long long baseline, const Clip& clip, bool blend,
               std::uint8_t grey) {
    long long left = penX + glyph.left, top = baseline - glyph.top;
    int colStart = static_cast<int>(std::max(0LL, clip.x0 - left));
    int colEnd = static_cast<int>(std::clamp(clip.x1 - left, 0LL, static_cast<long long>(glyph.width)));
    int rowStart = static_cast<int>(std::max(0LL, clip.y0 - top));
    int rowEnd = static_cast<int>(std::clamp(clip.y1 - top, 0LL, static_cast<long long>(glyph.rows)));
    for (int row = rowStart; row < rowEnd; ++row) {
        const std::uint8_t* source = &glyph.coverage[static_cast<size_t>(row) * glyph.width];
        std::uint8_t* target = screenMemory[top + row];
        for (int col = colStart; col < colEnd; ++col) {
            int a = source[col];
            if (a == 0) continue;
            std::uint8_t& pixel = target[left + col];
            if (!blend || a == 255)
                pixel = grey;
            else
                pixel = static_cast<std::uint8_t>((grey * a + pixel * (255 - a) + 127) / 255);
        }
    }
}

// Draws [begin, end) in the current font with its line top on row y,
// clipped to `clip` and the screen.
void DrawRun(long long x, long long y, const char* begin, const char* end, Clip clip) {
    Font* font = renderer.current;
    clip.x0 = std::max(clip.x0, 0LL);
    clip.y0 = std::max(clip.y0, 0LL);
    clip.x1 = std::min(clip.x1, static_cast<long long>(ScreenWidth));
    clip.y1 = std::min(clip.y1, static_cast<long long>(ScreenHeight));
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    // Glyphs reach at most about a size beyond their line and pen.
    if (y >= clip.y1 + font->size || y + 2LL * font->size < clip.y0) return;
    long long baseline = y + font->ascender;
    long long penX = x;
    for (const char* p = begin; p < end && *p;) {
        char32_t code = NextCode(p);
        if (code < 0x20) continue;
        if (penX >= clip.x1 + font->size) break;  // the rest lies right of the clip
        const Glyph& glyph = GlyphOf(font, code);
        DrawGlyph(glyph, penX, baseline, clip, font->antialias, renderer.colour);
        penX += glyph.advance;
    }
}

// One line of a wrapped text: the characters [begin, end) drawn, and where
// the next line starts.
struct Line {
    const char* begin;
    const char* end;
    const char* next;
    int width;
};

// Lays out the line that starts at `p` in a box `boxWidth` wide: words go on
// while they fit, a space run where the line wraps is dropped, a word wider
// than the whole line is broken between characters.  Leading spaces are
// kept; a line break ends the line.
Line NextLine(Font* font, const char* p, int boxWidth) {
    Line line{p, p, p, 0};
    const char* q = p;
    int width = 0;
    bool hasWord = false;
    while (*q && *q != '\n') {
        const char* runStart = q;
        bool spaces = *q == ' ';
        while (*q && *q != '\n' && (*q == ' ') == spaces) ++q;
        int runWidth = RunWidth(font, runStart, q);
        if (spaces) {
            width += runWidth;  // counted only if a word follows on this line
            continue;
        }
        if (width + runWidth <= boxWidth) {
            width += runWidth;
            line.end = q;
            line.width = width;
            hasWord = true;
            continue;
        }
        if (hasWord) {
            // Wrap before this word; the spaces in front of it are dropped.
            line.next = runStart;
            return line;
        }
        // No word on the line yet: break this one between characters,
        // taking at least one so the text always moves on.
        const char* c = runStart;
        while (c < q) {
            const char* after = c;
            NextCode(after);
            int charWidth = RunWidth(font, c, after);
            if (width + charWidth > boxWidth && width > 0) break;
            width += charWidth;
            c = after;
        }
        if (c == runStart) {
            // Not even one character fits after the leading spaces: the
            // spaces alone make up this line.
            line.next = runStart;
            return line;
        }
        line.end = c;
        line.width = width;
        line.next = c;
        return line;
    }
    line.next = *q == '\n' ? q + 1 : q;
    return line;
}

}  // namespace

Font* OpenFont(const char* name, int size, int antialias) {
    int family = FamilyOf(name);
    Font* font = FindOrOpenFont(family, size, antialias != 0);
    if (!font) {
        ReportMissing(family);
        std::exit(1);
    }
    return font;
}

void CloseFont(Font*) {
    // Fonts are shared through the cache and live until the program ends.
}

void SetFont(Font* font, int colour) {
    renderer.current = font;
    renderer.colour = static_cast<std::uint8_t>(colour & 0xFF);
}

void DrawString(int x, int y, const char* string) {
    if (!renderer.current || !string) return;
    DrawRun(x, y, string, string + std::strlen(string), Clip{0, 0, ScreenWidth, ScreenHeight});
}

int StringWidth(const char* string) {
    if (!renderer.current || !string) return 0;
    return RunWidth(renderer.current, string, string + std::strlen(string));
}

void DrawTextRect(int x, int y, int w, int h, const char* string, int flags) {
    Font* font = renderer.current;
    if (!font || !string || w <= 0 || h <= 0) return;
    Clip box{x, y, static_cast<long long>(x) + w, static_cast<long long>(y) + h};
    long long top = y;
    const char* p = string;
    while (*p && top < box.y1 && top < ScreenHeight) {
        Line line = NextLine(font, p, w);
        long long left = x;
        if (flags != AlignLeft) left += std::max(0, (w - line.width) / 2);
        DrawRun(left, top, line.begin, line.end, box);
        top += font->lineHeight;
        p = line.next;
    }
}

bool CheckFonts() {
    bool allFound = true;
    for (int family = 0; family < FamilyCount; ++family) {
        if (!FindOrOpenFont(family, 20, false)) {
            ReportMissing(family);
            allFound = false;
        }
    }
    return allFound;
}
