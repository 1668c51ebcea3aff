// arrow_button.cpp - a square button with a filled arrow, as the battle's
// touch controls and the story pages show it.
//
// The button is a white box with an outline whose four corner pixels are
// white, so it looks rounded.  The arrow is a head triangle and a shaft
// rectangle, each corner 3 pixels in from the button's edge; sizes are
// integer fractions of the button (halves and thirds, truncated).
#include "draw/arrow_button.h"

#include "draw/raster.h"
#include "platform/platform.h"

namespace {

// A rectangle with corners (c1, r1) and (c2, r2), filled as two triangles.
void FillShaft(int c1, int r1, int c2, int r2, int colour) {
    FillTriangle(c1, r1, c2, r1, c1, r2, colour);
    FillTriangle(c2, r1, c1, r2, c2, r2, colour);
}

}  // namespace

void DrawArrowButton(int bx, int by, int w, int h, int dir, int colour) {
    FillArea(bx, by, w, h, White);
    DrawRect(bx, by, w, h, colour);
    DrawPixel(bx, by, White);
    DrawPixel(bx + w - 1, by, White);
    DrawPixel(bx + w - 1, by + h - 1, White);
    DrawPixel(bx, by + h - 1, White);

    const int right = bx + w - 3, bottom = by + h - 3;
    switch (dir) {
        case ArrowUp:
            FillTriangle(bx + w / 2, by + 3, bx + 3, by + h / 2, right, by + h / 2, colour);
            FillShaft(bx + w / 3, by + h / 2, bx + 2 * w / 3, bottom, colour);
            break;
        case ArrowRight:
            FillTriangle(right, by + h / 2, bx + w / 2, by + 3, bx + w / 2, bottom, colour);
            FillShaft(bx + 3, by + h / 3, bx + w / 2, by + 2 * h / 3, colour);
            break;
        case ArrowDown:
            FillTriangle(bx + w / 2, bottom, bx + 3, by + h / 2, right, by + h / 2, colour);
            FillShaft(bx + w / 3, by + 3, bx + 2 * w / 3, by + h / 2, colour);
            break;
        case ArrowLeft:
            FillTriangle(bx + 3, by + h / 2, bx + w / 2, by + 3, bx + w / 2, bottom, colour);
            FillShaft(bx + w / 2, by + h / 3, right, by + 2 * h / 3, colour);
            break;
        default: break;  // the empty button
    }
}
