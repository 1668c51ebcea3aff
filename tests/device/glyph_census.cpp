// glyph_census.cpp - vorlix-glyph-census: draws every character the game's
// texts use in every font the game opens (glyph_set.h: each face, size and
// mode), and prints one line per font with a checksum of the screen memory.  Two builds whose lines agree
// draw every glyph alike; make device-test compares the native and the ARM build.  A screen of characters
// left white ends the census with status 1, since two builds that both draw nothing would agree as well.
//
// It links the platform layer alone, with a host that does nothing: no
// window, no script, only the text renderer and screen memory.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/glyph_set.h"
#include "platform/host.h"

void HostRunLoop() {}
void HostPanelUpdated(Refresh, int, int, int, int) {}
void HostSleep(long long) {}
long long HostClockSeconds() { return 0; }

namespace {

std::string Utf8(char32_t code) {
    std::string text;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

// Two screens of the game's characters (glyph_set.h): the printable ASCII
// ones, then the Cyrillic alphabet with Ё and ё and the typographic marks of
// the story pages.  A space after every twelfth code lets the lines wrap;
// each screen fits at the largest size.
std::string CharacterScreen(int part) {
    std::string text;
    for (const CodeRange& range : gameCharacters) {
        if ((&range == &gameCharacters[0]) != (part == 0)) continue;
        for (char32_t c = range.first; c <= range.last; ++c) text += Utf8(c) + (c % 12 == 0 ? " " : "");
    }
    return text;
}

// How many pixels of screen memory are not white.
long InkedPixels() {
    long inked = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) inked += screenMemory[y][x] != 255;
    return inked;
}

// FNV-1a over the screen memory.
std::uint32_t ScreenChecksum() {
    std::uint32_t hash = 2166136261u;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) hash = (hash ^ screenMemory[y][x]) * 16777619u;
    return hash;
}

}  // namespace

int main() {
    if (!CheckFonts()) return 1;
    for (const GameFont& font : gameFonts) {
        for (int size = font.smallest; size <= font.largest; ++size) {
            SetFont(OpenFont(font.face, size, font.antialias), 0x000000);
            std::printf("%s %d %s", font.face, size, font.antialias ? "grey" : "black");
            for (int part = 0; part < 2; ++part) {
                ClearScreen();
                DrawTextRect(0, 0, ScreenWidth, ScreenHeight, CharacterScreen(part).c_str(), AlignLeft);
                if (InkedPixels() == 0) {
                    std::printf("\n");
                    std::fprintf(stderr, "%s %d: the characters drew nothing\n", font.face, size);
                    return 1;
                }
                std::printf(" %08x", static_cast<unsigned>(ScreenChecksum()));
            }
            std::printf("\n");
        }
    }
    return 0;
}
