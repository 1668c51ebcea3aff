// text.cpp - the text calls of the platform: fonts by name, strings, widths
// and wrapped boxes, drawn into screen memory.
//
// A font is one face at one pixel size in one rendering mode (pure black and
// white, or grey edges).  Its glyphs come from the glyph source linked in
// (glyphs.h): FreeType on the desktop and the reader, a table made by the
// same renderer in the browser.  Fonts are opened once and shared by every
// caller, so CloseFont has nothing to do.  Text is drawn glyph by glyph at
// each glyph's advance, without kerning, clipped to the screen and the box.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/glyph_set.h"
#include "platform/glyphs.h"
#include "platform/host.h"

namespace {

// The renderer's state for the whole run.
struct TextState {
    Font* current = nullptr;
    std::uint8_t colour = 0;  // grey level of the text
    bool warnedName = false;
    bool opened[FontFamilyCount][MaxFontSize + 1][2] = {};
    std::vector<OpenedFont> openedInOrder;
};

TextState renderer;

int FamilyOf(const char* name) {
    for (int i = 0; i < FontFamilyCount; ++i)
        if (name && std::strcmp(name, fontFamilies[i].name) == 0) return i;
    if (!renderer.warnedName) {
        std::fprintf(stderr, "vorlix: unknown font \"%s\"; using LiberationSans\n", name ? name : "(null)");
        renderer.warnedName = true;
    }
    return 0;
}

// The cached font, or a newly opened one; null when it cannot be had.
Font* FindOrOpenFont(int family, int size, bool antialias) {
    size = std::clamp(size, static_cast<int>(MinFontSize), static_cast<int>(MaxFontSize));
    bool& opened = renderer.opened[family][size][antialias];
    if (!opened) {
        opened = true;
        renderer.openedInOrder.push_back({fontFamilies[family].name, size, antialias});
    }
    return LoadFont(family, size, antialias);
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
        ReportMissingFont(family);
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
    for (int family = 0; family < FontFamilyCount; ++family) {
        // The first of the game's fonts in that face.
        for (const GameFont& font : gameFonts) {
            if (std::strcmp(font.face, fontFamilies[family].name) != 0) continue;
            if (!FindOrOpenFont(family, font.smallest, font.antialias)) {
                ReportMissingFont(family);
                allFound = false;
            }
            break;
        }
    }
    return allFound;
}

std::vector<OpenedFont> FontsOpened() { return renderer.openedInOrder; }
