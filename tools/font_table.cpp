// font_table.cpp - vorlix-font-table: writes the glyph table of the browser
// build (src/platform/font_table.h) with the FreeType renderer of the
// desktop, so that the browser draws the game's text with the same pixels.
//
//   vorlix-font-table OUTPUT
//
// Exit status 0 when the table is written; 1 when a font is missing or the
// file cannot be written (a half-written file is removed); 2 for a bad
// command line.
#include <cstdio>

#include "platform/font_table.h"
#include "platform/host.h"

// The tool draws nothing: the host routines the platform needs do nothing.
void HostRunLoop() {}
void HostPanelUpdated(Refresh, int, int, int, int) {}
void HostSleep(long long) {}
long long HostClockSeconds() { return 0; }

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorlix-font-table OUTPUT\n");
        return 2;
    }
    if (!CheckFonts()) return 1;
    std::FILE* out = std::fopen(argv[1], "wb");
    bool written = out && WriteFontTable(out);
    if (out && std::fclose(out) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "vorlix-font-table: cannot write %s\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
