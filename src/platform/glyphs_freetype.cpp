// glyphs_freetype.cpp - the glyph source of the desktop and the reader: the
// game's three fonts found through fontconfig and rendered with FreeType.
//
// A font is one face at one pixel size in one rendering mode (pure black and
// white, or grey edges).  Fonts are opened once, kept in a small cache for
// the whole run and shared by every caller.  Each font keeps the glyphs it
// has rendered, as one byte of coverage a pixel, so drawing a string only
// copies bytes.  Everything is freed at exit so the leak checker stays
// quiet.
//
// Every glyph is rendered by FreeType's black-and-white rasterizer, whose
// arithmetic is exact, so the same text gives the same pixels on the
// desktop's 64-bit CPU and on the reader's 32-bit ARM one.  (FreeType's grey
// rasterizer approximates its divisions with reciprocals as wide as a long,
// and its edges differ between the two.)  Grey edges come from rendering the
// hinted outline at four times the size: a pixel's coverage is the share of
// its 4 x 4 samples that fall inside.  The browser's glyph table is made by
// this renderer at build time, so it holds these same pixels.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/glyphs.h"

struct FontFace {
    FT_Face face = nullptr;
};

namespace {

// The source's state for the whole run.
struct FreeTypeState {
    FT_Library library = nullptr;
    bool started = false;      // FreeType and fontconfig are up, the exit handler is set
    std::vector<Font*> fonts;  // every font opened, for the cache and for freeing at exit
};

FreeTypeState renderer;

void FreeText() {
    for (Font* font : renderer.fonts) {
        if (font->face) {
            FT_Done_Face(font->face->face);
            delete font->face;
        }
        delete font;
    }
    renderer.fonts.clear();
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
    const FamilyInfo& info = fontFamilies[family];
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

}  // namespace

Font* LoadFont(int family, int size, bool antialias) {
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
    font->face = new FontFace{face};
    // FreeType rounds the scaled metrics of a scalable face to whole pixels.
    font->ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
    font->lineHeight = std::max(1, static_cast<int>((face->size->metrics.height + 32) >> 6));
    renderer.fonts.push_back(font);
    return font;
}

// The glyph of `code` in `font`, rendered on first use.  A glyph FreeType
// cannot render stays empty, with no advance.
const Glyph& GlyphOf(Font* font, char32_t code) {
    auto found = font->glyphs.find(code);
    if (found != font->glyphs.end()) return found->second;
    Glyph& glyph = font->glyphs[code];
    FT_Face face = font->face->face;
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

void ReportMissingFont(int family) {
    std::fprintf(stderr, "vorlix: font \"%s\" not found; install the Debian package fonts-liberation2\n",
                 fontFamilies[family].display);
}
