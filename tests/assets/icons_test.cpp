// icons_test.cpp - every bitmap made from art/: its layout words and
// length, the tables that the panel, the shop and the crates read, and the
// drawing rules the game's geometry asks of the crate, the runner and the
// wind arrows.
#include "assets/icons.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "assets/icon_data.h"
#include "core/weapons.h"
#include "platform/platform.h"
#include "support/headless.h"
#include "support/screen_memory.h"
#include "support/test_host.h"

namespace {

int Word(const InkBitmap* bitmap, int offset) { return bitmap[offset] | bitmap[offset + 1] << 8; }

struct BitmapCase {
    const char* name;
    const InkBitmap* bitmap;
    size_t bytes;  // the length of the array
    int width, height;
    bool masked;
};

#define BITMAP(symbol, width, height, masked) \
    { #symbol, symbol, sizeof symbol, width, height, masked }
const BitmapCase bitmaps[] = {
    BITMAP(weaponIconGun, 30, 30, false),
    BITMAP(weaponIconBarrell, 30, 30, false),
    BITMAP(weaponIconGrenade, 30, 30, false),
    BITMAP(weaponIconNapalm, 30, 30, false),
    BITMAP(weaponIconMagnetoid, 30, 30, false),
    BITMAP(weaponIconGigamagnetoid, 30, 30, false),
    BITMAP(weaponIconPlazmoseed, 30, 30, false),
    BITMAP(weaponIconBlazer, 30, 30, false),
    BITMAP(weaponIconDeadrain, 30, 30, false),
    BITMAP(weaponIconPluk, 30, 30, false),
    BITMAP(weaponIconNuke, 30, 30, false),
    BITMAP(weaponIconTachionCanon, 30, 30, false),
    BITMAP(weaponIconLastHope, 30, 30, false),
    BITMAP(crateIcon, 30, 30, true),
    BITMAP(crateWeaponBarrell, 30, 30, true),
    BITMAP(crateWeaponGrenade, 30, 30, true),
    BITMAP(crateWeaponNapalm, 30, 30, true),
    BITMAP(crateWeaponMagnetoid, 30, 30, true),
    BITMAP(crateWeaponGigamagnetoid, 30, 30, true),
    BITMAP(crateWeaponPlazmoseed, 30, 30, true),
    BITMAP(crateWeaponBlazer, 30, 30, true),
    BITMAP(crateWeaponDeadrain, 30, 30, true),
    BITMAP(crateWeaponPluk, 30, 30, true),
    BITMAP(runnerRight, 30, 30, true),
    BITMAP(runnerLeft, 30, 30, true),
    BITMAP(windArrowLeft, 36, 7, true),
    BITMAP(windArrowRight, 36, 7, true),
};
#undef BITMAP

TEST(IconLayoutTest, EveryBitmapHasItsSizeDepthScanlineMaskAndLength) {
    for (const BitmapCase& c : bitmaps) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Word(c.bitmap, 0), c.width);
        EXPECT_EQ(Word(c.bitmap, 2), c.height);
        EXPECT_EQ(Word(c.bitmap, 4), c.masked ? 0x8002 : 0x0002);
        // Four pixels a byte: 8 bytes for 30 columns, 9 for 36.
        const int scanline = c.width == 30 ? 8 : 9;
        EXPECT_EQ(Word(c.bitmap, 6), scanline);
        // The header, the pixel rows and the mask rows, nothing more or less.
        const size_t maskRow = (c.width + 7) / 8;
        EXPECT_EQ(c.bytes,
                  8 + static_cast<size_t>(scanline) * c.height + (c.masked ? maskRow * c.height : 0));
    }
}

// Draws `bitmap` over a mid-grey screen, a grey no bitmap level has, and
// reads its box back: -1 where the screen was left alone.
std::vector<int> Drawn(const InkBitmap* bitmap) {
    const int ground = 0x80;
    ResetTestHost();
    FillArea(0, 0, ScreenWidth, ScreenHeight, ground * 0x010101);
    DrawBitmap(100, 100, bitmap);
    std::vector<int> pixels = Pixels({100, 100, Word(bitmap, 0), Word(bitmap, 2)});
    for (int& grey : pixels)
        if (grey == ground) grey = -1;
    return pixels;
}

bool IsBlackOnPanel(int grey) { return grey >= 0 && grey < 128; }

// The icon of each weapon is the picture painted for it: art/icon_NAME.png,
// NAME its catalogue name in small letters with "_" for a space.  The
// converter gives every grey the nearest of the four levels, so a pixel is
// dark (below 128) on the screen exactly where it is dark in the picture.
// The crate pictures are tied to these icons by the test below.
TEST(IconTablesTest, WeaponIconsAreThePicturesPaintedForTheirWeapons) {
    for (int id = 0; id < WeaponCount; ++id) {
        std::string name = weaponCatalogue[id].name;
        for (char& c : name)
            c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        SCOPED_TRACE(name);
        const GreyImage art = ReadGreyPng(VORLIX_SOURCE_DIR "/art/icon_" + name + ".png");
        ASSERT_EQ(art.width, 30);
        ASSERT_EQ(art.height, 30);
        const std::vector<int> drawn = Drawn(weaponIcons[id]);
        int differing = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                differing += IsBlackOnPanel(drawn[y * 30 + x]) != (art.At(x, y) < 128);
        EXPECT_EQ(differing, 0);
    }
}

TEST(IconDrawingTest, WeaponIconsAreThirteenDifferentBlackAndWhiteDrawings) {
    // The panel refreshes the icons in black and white; each must still be
    // a drawing of its own there, not blank and not a copy of another.
    std::set<std::vector<bool>> seen;
    for (int id = 0; id < WeaponCount; ++id) {
        SCOPED_TRACE(weaponCatalogue[id].name);
        std::vector<int> pixels = Drawn(weaponIcons[id]);
        std::vector<bool> ink;
        int black = 0;
        for (int grey : pixels) {
            ASSERT_GE(grey, 0) << "an icon without a mask draws every pixel";
            ink.push_back(IsBlackOnPanel(grey));
            black += IsBlackOnPanel(grey);
        }
        EXPECT_GE(black, 60);
        EXPECT_LE(black, 30 * 30 - 200);  // mostly white: the panel draws it over white
        EXPECT_TRUE(seen.insert(ink).second);
    }
}

TEST(IconDrawingTest, CratePicturesAreTheirWeaponsIconsWithoutTheBlankAround) {
    for (int k = 0; k < CrateWeaponPictureCount; ++k) {
        SCOPED_TRACE(weaponCatalogue[k + 1].name);
        std::vector<int> icon = Drawn(weaponIcons[k + 1]), picture = Drawn(crateWeaponPictures[k]);
        int hidden = 0;
        for (size_t i = 0; i < icon.size(); ++i) {
            if (picture[i] < 0) {
                ++hidden;
                EXPECT_EQ(icon[i], 255) << "pixel " << i % 30 << "," << i / 30 << " of the drawing is hidden";
            } else if (icon[i] != 255) {
                EXPECT_EQ(picture[i], icon[i]) << "pixel " << i % 30 << "," << i / 30;
            }
        }
        EXPECT_GT(hidden, 0);
    }
}

// The rows and columns of a masked bitmap that hold drawn pixels.
struct Extent {
    int left = 1000, right = -1, top = 1000, bottom = -1;
};
Extent DrawnExtent(const InkBitmap* bitmap) {
    std::vector<int> pixels = Drawn(bitmap);
    const int width = Word(bitmap, 0);
    Extent extent;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] < 0) continue;
        int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
        extent.left = std::min(extent.left, x);
        extent.right = std::max(extent.right, x);
        extent.top = std::min(extent.top, y);
        extent.bottom = std::max(extent.bottom, y);
    }
    return extent;
}

TEST(IconDrawingTest, CrateFitsTheBoxThatErasesItAndStandsOnTheGround) {
    // A crate centred at (x, y) is drawn from (x - 15, y - 15) and erased
    // with FillArea(x - 10, y - 15, 20, 30): columns 5..24 of the picture.
    // Its centre is 10 rows above the surface, which falls on row 25.
    Extent crate = DrawnExtent(crateIcon);
    EXPECT_GE(crate.left, 5);
    EXPECT_LE(crate.right, 24);
    EXPECT_EQ(crate.bottom, 24);
    EXPECT_LE(crate.top, 10);
}

TEST(IconDrawingTest, CrateIsGoneAfterItsEraseBox) {
    ResetTestHost();
    const int x = 300, y = 200;
    DrawBitmap(x - 15, y - 15, crateIcon);
    FillArea(x - 10, y - 15, 20, 30, 0xFFFFFF);
    for (int row = y - 20; row < y + 20; ++row)
        for (int column = x - 20; column < x + 20; ++column)
            ASSERT_EQ(ReadPixel(column, row), 255) << column << "," << row;
}

// True when `b` is `a` mirrored left to right, hidden pixels included.
bool IsMirror(const InkBitmap* a, const InkBitmap* b) {
    const int width = Word(a, 0), height = Word(a, 2);
    std::vector<int> left = Drawn(a), right = Drawn(b);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (left[y * width + x] != right[y * width + (width - 1 - x)]) return false;
    return true;
}

TEST(IconDrawingTest, RunnerRunsOnItsFeetAndLeftIsTheMirrorOfRight) {
    EXPECT_TRUE(IsMirror(runnerRight, runnerLeft));
    // Drawn from SurfaceY - 32, the lowest row stands two rows above the
    // surface.
    EXPECT_EQ(DrawnExtent(runnerRight).bottom, 29);
    EXPECT_EQ(DrawnExtent(runnerLeft).bottom, 29);
}

TEST(IconDrawingTest, WindArrowsPointTheirWay) {
    EXPECT_TRUE(IsMirror(windArrowRight, windArrowLeft));
    // The head is the tallest part of an arrow: it lies on the side the
    // arrow points to.
    auto tallestColumn = [](const InkBitmap* arrow) {
        std::vector<int> pixels = Drawn(arrow);
        int best = 0, bestHeight = 0;
        for (int x = 0; x < 36; ++x) {
            int height = 0;
            for (int y = 0; y < 7; ++y) height += IsBlackOnPanel(pixels[y * 36 + x]);
            if (height > bestHeight) bestHeight = height, best = x;
        }
        return best;
    };
    EXPECT_GT(tallestColumn(windArrowRight), 24);
    EXPECT_LT(tallestColumn(windArrowLeft), 11);
}

}  // namespace
