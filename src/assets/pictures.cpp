// pictures.cpp - draws the game's 16-grey pictures and the decorative frame.
//
// The picture data itself is generated at build time from the PNG files in
// art/; this unit only knows the format.
#include "assets/pictures.h"

#include "platform/platform.h"

namespace {

// A signed 16-bit little-endian word.
int Word(const GreyPicture* bytes) {
    return static_cast<short>(static_cast<unsigned short>(bytes[0] | (bytes[1] << 8)));
}

}  // namespace

void DrawGreyPicture(int x, int y, const GreyPicture* picture) {
    if (!picture) return;
    int width = Word(picture), height = Word(picture + 2);
    if (width <= 0 || height <= 0) return;
    int rowBytes = width / 2;
    const GreyPicture* pixels = picture + 4;
    // Stored rows run from the bottom of the picture up: row r lands on
    // screen row y + height - r, so the picture covers y + 1 .. y + height.
    for (int r = 0; r < height; ++r) {
        int row = y + height - r;
        const GreyPicture* bytes = pixels + static_cast<long>(r) * rowBytes;
        for (int j = 0; j < rowBytes; ++j) {
            DrawPixel(x + 2 * j, row, 0x101010 * (bytes[j] >> 4));
            DrawPixel(x + 2 * j + 1, row, 0x101010 * (bytes[j] & 0x0F));
        }
    }
}

void GreyFrame() {
    for (int k = 0; k <= 13; ++k) DrawRect(k, k, 800 - 2 * k, 600 - 2 * k, 0x101010 * (13 - k));
}

void SettingsBackground() {
    ClearScreen();
    DrawGreyPicture(0, 0, settingsPicture);
    GreyFrame();
}
