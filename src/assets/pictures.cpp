// pictures.cpp - draws the game's 16-grey pictures and the decorative frame.
//
// The picture data itself is generated at build time from the PNG files in
// art/; this unit only knows the format.
#include "assets/pictures.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace {

// A signed 16-bit little-endian word.
int Word(const GreyPicture* bytes) {
    return static_cast<short>(static_cast<unsigned short>(bytes[0] | (bytes[1] << 8)));
}

// The greys of the two pixels of each byte value: nibble n is grey level
// 16 n, the high nibble the left pixel.
struct GreyPairs {
    unsigned char grey[256][2];
};
constexpr GreyPairs MakeGreyPairs() {
    GreyPairs pairs{};
    for (int b = 0; b < 256; ++b) {
        pairs.grey[b][0] = static_cast<unsigned char>(16 * (b >> 4));
        pairs.grey[b][1] = static_cast<unsigned char>(16 * (b & 0x0F));
    }
    return pairs;
}
constexpr GreyPairs greyPairs = MakeGreyPairs();

}  // namespace

void DrawGreyPicture(int x, int y, const GreyPicture* picture) {
    if (!picture) return;
    int width = Word(picture), height = Word(picture + 2);
    if (width <= 0 || height <= 0) return;
    int rowBytes = width / 2;
    if (rowBytes == 0) return;
    const GreyPicture* pixels = picture + 4;
    // Only the bytes with a pixel on the screen are decoded: j from the one
    // that holds column 0 (or the first) to the one that holds column 799
    // (or the last).  The first of them may hold column -1 as well, which
    // DrawGreyRow drops like DrawPixel does.
    const long long left = x, firstByte = std::max<long long>(0, (0 - left) / 2);
    const long long lastByte = std::min<long long>(rowBytes - 1, (ScreenWidth - 1 - left) / 2);
    if (left + 2 * rowBytes <= 0 || left >= ScreenWidth || firstByte > lastByte) return;
    const int start = static_cast<int>(left + 2 * firstByte),
              bytesShown = static_cast<int>(lastByte - firstByte + 1);
    // Stored rows run from the bottom of the picture up: row r lands on
    // screen row y + height - r, so the picture covers y + 1 .. y + height.
    // Each row on the screen is decoded into greys and drawn with one call.
    unsigned char greys[ScreenWidth + 2];
    for (int r = 0; r < height; ++r) {
        const long long row = static_cast<long long>(y) + height - r;
        if (row < 0 || row >= ScreenHeight) continue;
        const GreyPicture* bytes = pixels + static_cast<long>(r) * rowBytes + firstByte;
        for (int j = 0; j < bytesShown; ++j) std::memcpy(&greys[2 * j], greyPairs.grey[bytes[j]], 2);
        DrawGreyRow(start, static_cast<int>(row), greys, 2 * bytesShown);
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
