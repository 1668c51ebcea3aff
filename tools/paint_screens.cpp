// paint_screens.cpp - paints the screen pictures that stand behind the
// menu screens and writes them as 8-bit grey PNG files: setup.png,
// settings.png and story.png (800 x 600) and shop_banner.png (800 x 100).
//
//   paint_screens [FOLDER]        (default: art)
//
// Everything is drawn procedurally from fixed seeds, so a run always gives
// the same files.  The pictures are painted in floating point (0 black .. 1
// white), then error-diffused down to the 16 greys the game keeps; each
// pixel is written as 17 * n so that the build-time converter's grey / 16
// gives back exactly the nibble n.  The canvas, noise, sky, ground, smoke
// and tank painting are paint_canvas.h's, shared with the main menu's
// painter, so the screens share its look.
//
// Each screen writes black text over its picture, so the areas where the
// text stands are squeezed towards a pale, even grey; the scenes fill the
// rest.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "paint_canvas.h"

namespace {

// ---------------------------------------------------------------------------
// More shapes for the screen pictures

// 1 inside the box, falling smoothly to 0 over `feather` pixels outside it.
float SoftBox(float x, float y, float left, float top, float right, float bottom, float feather) {
    return SmoothStep(left - feather, left, x) * SmoothStep(right + feather, right, x) *
           SmoothStep(top - feather, top, y) * SmoothStep(bottom + feather, bottom, y);
}

// Squeezes the canvas towards `tone` where quiet(x, y) is high, keeping
// `keep` of the contrast: the areas where a screen writes black text.
template <class QuietFn>
void Calm(Canvas& canvas, QuietFn quiet, float tone, float keep) {
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float calm = quiet(x + 0.5f, y + 0.5f);
            if (calm <= 0) continue;
            float& pixel = At(canvas, x, y);
            pixel = Mix(pixel, tone + (pixel - tone) * keep, calm);
        }
}

// A straight bar of the given width from a to b in one tone.
void PaintBar(Canvas& canvas, Point a, Point b, float width, float tone, float opacity = 1.0f) {
    float r = width / 2 + 1;
    PaintShape(
        canvas, std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
        std::max(a.y, b.y) + r,
        [&](float x, float y, float& t) {
            t = tone;
            return SegmentDistance(a, b, x, y) < width / 2;
        },
        opacity);
}

// A disc in one tone.
void PaintDisc(Canvas& canvas, float cx, float cy, float radius, float tone, float opacity = 1.0f) {
    PaintShape(
        canvas, cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1,
        [&](float x, float y, float& t) {
            t = tone;
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius;
        },
        opacity);
}

// A ring segment: points between radius - width / 2 and radius + width / 2
// from (cx, cy) whose direction lies between the angles `from` and `to`
// (radians, screen y down).
void PaintArc(Canvas& canvas, float cx, float cy, float radius, float width, float from, float to, float tone,
              float opacity) {
    float r = radius + width;
    PaintShape(
        canvas, cx - r, cy - r, cx + r, cy + r,
        [&](float x, float y, float& t) {
            t = tone;
            float dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
            if (std::fabs(d - radius) > width / 2) return false;
            float a = std::atan2(dy, dx);
            return a >= from && a <= to;
        },
        opacity);
}

// Stars: a scatter of small bright points, denser and brighter towards
// the top, wherever the sky is still dark.
void PaintStars(Canvas& canvas, int count, float lowestRow, std::uint32_t seed) {
    Dice dice = {seed};
    for (int i = 0; i < count; ++i) {
        float x = Roll(dice, 0, static_cast<float>(canvas.width)), y = Roll(dice, 0, lowestRow);
        float strength = Roll(dice, 0.3f, 1.0f) * (1 - 0.7f * y / lowestRow);
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        if (Get(canvas, ix, iy) > 0.5f) continue;
        Blend(canvas, ix, iy, 1.0f, strength);
        if (strength > 0.8f) {
            // The brightest ones get a small cross.
            for (int k : {-1, 1}) {
                Blend(canvas, ix + k, iy, 1.0f, strength * 0.45f);
                Blend(canvas, ix, iy + k, 1.0f, strength * 0.45f);
            }
        }
    }
}

// A vertical cylinder standing on `floor`: the tone across its width,
// lit from the left with a narrow shine.
float CylinderTone(float base, float light, float across) {
    float n = std::clamp(across, -1.0f, 1.0f);
    float facing = std::sqrt(1 - n * n);
    float shine = std::exp(-(n + 0.45f) * (n + 0.45f) / 0.018f);
    return base + light * (0.22f * facing - 0.16f * n + 0.30f * shine) - 0.10f * light;
}

// ---------------------------------------------------------------------------
// Player setup

// A lattice mast from its foot on the ground up to a dish that looks down
// to the left, with rings of signal spreading from it.
void PaintSignalMast(Canvas& canvas, float footX, float ground, float top, float spread) {
    const float tone = 0.22f;
    Point leftFoot = {footX - spread, ground}, rightFoot = {footX + spread, ground};
    Point leftTop = {footX - 5, top}, rightTop = {footX + 5, top};
    PaintBar(canvas, leftFoot, leftTop, 3.0f, tone);
    PaintBar(canvas, rightFoot, rightTop, 3.0f, tone);
    // Cross bracing: a zigzag between the legs, in bays that shrink upwards.
    const int bays = 9;
    auto legAt = [&](Point foot, Point head, float t) {
        return Point{foot.x + (head.x - foot.x) * t, foot.y + (head.y - foot.y) * t};
    };
    for (int i = 0; i < bays; ++i) {
        float t0 = 1 - std::pow(1 - static_cast<float>(i) / bays, 1.25f);
        float t1 = 1 - std::pow(1 - static_cast<float>(i + 1) / bays, 1.25f);
        Point a = legAt(leftFoot, leftTop, t0), b = legAt(rightFoot, rightTop, t1);
        Point c = legAt(rightFoot, rightTop, t0), d = legAt(leftFoot, leftTop, t1);
        PaintBar(canvas, a, b, 1.3f, tone, 0.9f);
        PaintBar(canvas, c, d, 1.3f, tone, 0.9f);
        PaintBar(canvas, a, c, 1.5f, tone, 0.9f);
    }
    // A platform with a rail under the dish.
    PaintBar(canvas, {footX - 16, top + 6}, {footX + 16, top + 6}, 3.0f, tone);
    for (float x = footX - 15; x <= footX + 15; x += 5)
        PaintBar(canvas, {x, top + 6}, {x, top - 1}, 1.0f, tone);
    PaintBar(canvas, {footX - 16, top - 1}, {footX + 16, top - 1}, 1.2f, tone);
    // The dish on a short arm, looking down to the left: its pale face an
    // ellipse with a dark rim, its back a darker bowl, a feed horn in front.
    const Point dish = {footX - 12, top - 20};
    const float facing = 2.45f, fx = std::cos(facing), fy = std::sin(facing), across = 17, depth = 9;
    PaintBar(canvas, {footX, top}, {dish.x + 4, dish.y + 3}, 3.0f, tone);
    PaintShape(canvas, dish.x - 26, dish.y - 26, dish.x + 26, dish.y + 26, [&](float x, float y, float& t) {
        float dx = x - dish.x, dy = y - dish.y;
        float u = -dx * fy + dy * fx, v = dx * fx + dy * fy;  // across the face, out of it
        float e = (u / across) * (u / across) + (v / 5.5f) * (v / 5.5f);
        if (e <= 1) {
            t = e > 0.72f ? 0.20f : 0.80f - 0.22f * (u / across) - 0.10f * e;
            return true;
        }
        if (v < 0 && std::fabs(u) < across && v > -depth * (1 - (u / across) * (u / across))) {
            t = 0.20f + 0.10f * (u / across);
            return true;
        }
        return false;
    });
    const Point feed = {dish.x + fx * 15, dish.y + fy * 15};
    PaintBar(canvas, dish, feed, 1.4f, tone);
    PaintDisc(canvas, feed.x, feed.y, 2.2f, 0.18f);
    // A whip antenna and its warning lamp.
    PaintBar(canvas, {footX + 2, top - 1}, {footX + 2, top - 48}, 1.2f, tone);
    PaintFlash(canvas, footX + 2, top - 49, 1.6f, 4, 9, 0.4f, 71);
    // Rings of signal, spreading down to the left from the dish.
    for (int k = 1; k <= 4; ++k)
        PaintArc(canvas, feed.x, feed.y, 13.0f * k + 4, 1.6f, facing - 0.55f, facing + 0.55f, 0.30f,
                 0.60f - 0.10f * k);
}

// A dusty track across the plain from the lower left to the far right:
// lighter than the field, with two ruts that narrow into the distance.
void PaintTrack(Canvas& canvas, Point nearEnd, Point farEnd, float nearWidth, float farWidth,
                std::uint32_t seed) {
    for (int y = static_cast<int>(farEnd.y) - 2; y < canvas.height; ++y) {
        float t = Clamp01((y - farEnd.y) / (nearEnd.y - farEnd.y));  // 0 far, 1 near
        float centre = Mix(farEnd.x, nearEnd.x, t), half = Mix(farWidth, nearWidth, t) / 2;
        for (int x = static_cast<int>(centre - half - 3); x <= static_cast<int>(centre + half + 3); ++x) {
            float across = (x + 0.5f - centre) / half;  // -1 .. 1
            float edge = SmoothStep(1.05f, 0.80f,
                                    std::fabs(across) + 0.12f * (Noise(x / 9.0f, y / 3.0f, seed) - 0.5f));
            if (edge <= 0) continue;
            float dust = Fbm(x / 14.0f, y / 4.0f, 3, seed + 1) - 0.5f;
            float tone = 0.74f + 0.12f * dust;
            float rut = std::exp(-std::pow((std::fabs(across) - 0.55f) / 0.10f, 2.0f));
            tone -= 0.22f * rut * (0.6f + 0.4f * t);
            Blend(canvas, x, y, tone, edge * 0.85f);
        }
    }
}

// A concrete bunker half dug into the ground: a low block with rounded
// shoulders, an observation slit, sandbags along its foot and a periscope
// on the roof, its lens glinting.
void PaintBunker(Canvas& canvas, float left, float right, float ground, float height, std::uint32_t seed) {
    const float top = ground - height, slope = height * 0.45f;
    PaintShape(canvas, left, top - 1, right, ground, [&](float x, float y, float& tone) {
        float v = (y - top) / height;  // 0 on the roof, 1 at the ground
        float inset = slope * (1 - v) + 6 * std::pow(1 - v, 6.0f);
        if (x < left + inset || x > right - inset * 0.6f || y < top || y > ground) return false;
        float concrete = Fbm(x / 16.0f, y / 9.0f, 4, seed) - 0.5f;
        float pits = Lattice(static_cast<int>(x), static_cast<int>(y), seed + 1) > 0.93f ? -0.10f : 0.0f;
        tone = 0.56f + 0.14f * concrete + pits;
        if (v < 0.12f)
            tone += 0.14f;  // the lit roof
        else if (x < left + inset + slope * 0.35f)
            tone += 0.06f;  // the lit left shoulder
        else if (x > right - inset * 0.6f - 8)
            tone -= 0.10f;  // the right side in shade
        tone -= 0.003f * (y - top);
        // Form-work seams, and the slit with its dark inside and lit sill.
        if (std::fmod(x - left, 34.0f) < 1.0f && v > 0.15f) tone -= 0.06f;
        float slitTop = top + height * 0.36f, slitBottom = slitTop + height * 0.16f;
        if (x > left + slope + 10 && x < right - slope * 0.6f - 10) {
            if (y >= slitTop && y < slitBottom)
                tone = 0.08f;
            else if (y >= slitBottom && y < slitBottom + 1.5f)
                tone = 0.80f;
        }
        return true;
    });
    // Sandbags along the foot, two rows.
    Dice dice = {seed + 2};
    for (int row = 0; row < 2; ++row)
        for (float x = left - 6 + row * 7; x < right + 4; x += 14) {
            float cx = x + Roll(dice, -2.0f, 2.0f), cy = ground - 4 - row * 7 + Roll(dice, -1.0f, 1.0f);
            float rx = Roll(dice, 6.5f, 8.5f), ry = Roll(dice, 3.8f, 4.8f), base = Roll(dice, 0.38f, 0.50f);
            PaintShape(canvas, cx - 10, cy - 7, cx + 10, cy + 7, [&](float px, float py, float& tone) {
                float dx = (px - cx) / rx, dy = (py - cy) / ry, d = dx * dx + dy * dy;
                if (d > 1) return false;
                float weave = 0.05f * Grain(static_cast<int>(px), static_cast<int>(py), seed + 4);
                tone = base - 0.16f * dy - 0.06f * dx - 0.14f * d + weave;
                return true;
            });
        }
    // The periscope: a tube up from the roof and a head looking left.
    const float px = left + (right - left) * 0.62f;
    PaintBar(canvas, {px, top + 2}, {px, top - 30}, 4.0f, 0.24f);
    PaintShape(canvas, px - 10, top - 38, px + 4, top - 27, [&](float x, float y, float& tone) {
        if (x < px - 9 || x > px + 3 || y < top - 37 || y > top - 28) return false;
        tone = y < top - 35 ? 0.50f : 0.26f;
        if (x < px - 7.5f && y > top - 35 && y < top - 30) tone = 0.06f;  // the window
        return true;
    });
    PaintFlash(canvas, px - 9, top - 32.5f, 1.5f, 4, 8, 0.3f, seed + 3);
}

// Player setup: a column of tanks rolls out along a track across a plain
// towards the hills, under a tall signal mast whose dish watches over them:
// the professor's remote control.  The upper left, where the instructions
// and the player rows stand, and the upper right, where the slogan and the
// warnings stand, stay pale and quiet.
Canvas PaintSetup() {
    Canvas canvas = MakeCanvas(800, 600);
    Sky sky = {0.60f, 0.95f, 430, 0.55f, 170, 46, 0.97f, 1.2f, 14};
    PaintSky(canvas, sky);
    auto quiet = [](float x, float y) {
        float rows = SoftBox(x, y, -60, -60, 345, 382, 34);
        float slogan = SoftBox(x, y, 330, -60, 830, 232, 60);
        return std::max(rows, slogan);
    };
    const float quietTone = 0.91f;
    Calm(canvas, quiet, quietTone, 0.18f);

    Ridge far = {412, {9, 5, 3}, {390, 150, 60}, {1.3f, 0.2f, 2.1f}, 3, 1.5f, 0, 41};
    auto farAt = [&](float x) { return RidgeRow(far, x) - CrestGrowth(far, x); };
    PaintGround(canvas, farAt, {0.72f, 0.07f, 0.18f, 0.04f, 0.0f, 0.40f, 0.86f, 42}, quiet, quietTone);
    Ridge middle = {440, {8, 5, 2}, {520, 170, 55}, {0.3f, 2.6f, 1.0f}, 3, 3, 0, 43};
    auto middleAt = [&](float x) {
        return RidgeRow(middle, x) + 12 * SmoothStep(500, 200, x) - CrestGrowth(middle, x);
    };
    PaintGround(canvas, middleAt, {0.60f, 0.10f, 0.22f, 0.06f, 0.02f, 0.18f, 0.80f, 44}, quiet, quietTone);
    Ridge plain = {468, {4, 2, 1}, {800, 260, 70}, {0.8f, 1.7f, 0.1f}, 1.5f, 0, 2, 45};
    auto plainAt = [&](float x) { return RidgeRow(plain, x); };
    PaintGround(canvas, plainAt, {0.50f, 0.14f, 0.10f, 0.05f, 0.06f, 0.0f, 0.0f, 46}, quiet, quietTone);

    // The track and the column on it, from the farthest tank forward.
    const Point farEnd = {600, 470}, nearEnd = {30, 600};
    PaintTrack(canvas, nearEnd, farEnd, 170, 14, 47);
    auto trackX = [&](float row) {
        return Mix(farEnd.x, nearEnd.x, (row - farEnd.y) / (nearEnd.y - farEnd.y));
    };
    struct Place {
        float ground, size, barrel;
    };
    PaintBunker(canvas, 622, 782, 580, 72, 48);
    const Place column[] = {
        {474, 10, 0.10f}, {487, 15, 0.14f}, {506, 22, 0.12f}, {536, 34, 0.20f}, {578, 54, 0.26f}};
    Dice dice = {23};
    int index = 0;
    for (const Place& place : column) {
        float x = trackX(place.ground);
        if (index == 2) PaintSignalMast(canvas, 688, 496, 290, 26);
        auto flat = [&](float) { return place.ground; };
        Tank tank = TankOn(flat, x, place.size, +1, place.barrel, 0.30f + 0.10f * (4 - index) / 4, 0.9f);
        // Dust kicked up behind the tracks drifts back along the column.
        Canvas dust = MakeCanvas(800, 600, 0);
        for (int i = 0; i < 5; ++i)
            AddPuff(dust, x - place.size * Roll(dice, 1.0f, 2.4f),
                    place.ground - place.size * Roll(dice, 0.1f, 0.5f), place.size * Roll(dice, 0.35f, 0.7f),
                    0.35f, 500 + 10 * index + i);
        CompositeSmoke(canvas, dust, 0.62f, 0.88f, -3, -4, 0.8f);
        PaintTankShadow(canvas, tank, 0.45f);
        PaintTank(canvas, tank);
        ++index;
    }
    return canvas;
}

// ---------------------------------------------------------------------------
// Settings

// An oil drum standing on `floor`, `width` across: ribs, a lid rim and
// streaks of grime.
void PaintDrum(Canvas& canvas, float cx, float floor, float width, float height, float base,
               std::uint32_t seed) {
    float half = width / 2, top = floor - height;
    PaintShape(canvas, cx - half - 1, top - 4, cx + half + 1, floor + 1, [&](float x, float y, float& tone) {
        float across = (x - cx) / half;
        if (std::fabs(across) > 1) return false;
        // The lid is an ellipse seen from a little above.
        float lid = top + 3.5f * std::sqrt(std::max(0.0f, 1 - across * across));
        float lidTop = top - 3.5f * std::sqrt(std::max(0.0f, 1 - across * across));
        if (y < lidTop || y > floor) return false;
        if (y < lid) {
            tone = base + 0.18f - 0.08f * across;
            if (std::fabs(y - top) < 1 && std::fabs(across) > 0.75f) tone -= 0.2f;
            return true;
        }
        tone = CylinderTone(base, 0.9f, across);
        float fromTop = (y - top) / height;
        for (float rib : {0.33f, 0.66f})
            if (std::fabs(fromTop - rib) < 0.022f) tone += 0.10f * (fromTop < rib ? 1 : -1);
        float grime = Fbm(x / 5.0f, y / 16.0f, 3, seed) - 0.5f;
        tone += 0.10f * grime - 0.06f * SmoothStep(0.7f, 1.0f, fromTop);
        return true;
    });
}

// A wooden ammunition crate seen from the front and a little from above:
// planks between two end battens, a lit top, rope handles and a few
// stencilled marks.
void PaintCrate(Canvas& canvas, float left, float bottom, float width, float height, float base,
                std::uint32_t seed) {
    float top = bottom - height, lid = std::max(3.0f, height * 0.14f);
    PaintShape(canvas, left, top, left + width, bottom, [&](float x, float y, float& tone) {
        if (x < left || x > left + width || y < top || y > bottom) return false;
        float u = x - left, v = y - top;
        float grain = Fbm(x / 22.0f, y / 1.6f, 3, seed) - 0.5f;
        if (v < lid) {  // the top, seen edge-on, catches the light
            tone = base + 0.22f + 0.06f * grain - (v > lid - 1 ? 0.12f : 0.0f);
            return true;
        }
        float face = (v - lid) / (height - lid);
        float plank = std::floor(face * 3);
        tone = base + 0.10f * grain + 0.03f * plank - 0.06f * face;
        if (std::fmod(face * 3, 1.0f) < 1.2f / (height - lid) * 3 && plank > 0) tone -= 0.14f;  // gaps
        float batten = std::max(4.0f, width * 0.09f);
        if (u < batten || u > width - batten) {
            tone = base - 0.06f + 0.06f * grain + (u < batten ? 0.05f : -0.04f);
            if (std::fabs(u - batten * 0.5f) < 0.8f || std::fabs(u - (width - batten * 0.5f)) < 0.8f)
                tone -= 0.1f;  // nails down the battens
        }
        // Stencilled marks: a row of short dark blocks like letters.
        float mark = (u - width * 0.30f) / (width * 0.40f);
        if (mark > 0 && mark < 1 && std::fabs(face - 0.45f) < 0.12f && std::fmod(mark * 7, 1.0f) < 0.62f &&
            Lattice(static_cast<int>(mark * 7), 0, seed) > 0.2f)
            tone = base - 0.20f;
        return true;
    });
    // Rope handles hang from the end battens.
    float batten = std::max(4.0f, width * 0.09f);
    for (float x : {left + batten * 0.5f, left + width - batten * 0.5f})
        PaintArc(canvas, x, top + lid + height * 0.22f, height * 0.10f + 1, 1.3f, 0.2f, Pi - 0.2f,
                 base - 0.28f, 0.9f);
}

// A spare road wheel lying flat-on: a dark tyre, a lit rim and a hub.
void PaintRoadWheel(Canvas& canvas, float cx, float cy, float radius) {
    PaintShape(canvas, cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1,
               [&](float x, float y, float& tone) {
                   float dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy) / radius;
                   if (d > 1) return false;
                   float lit = -(dx + dy) / (radius * 1.41f);  // from the upper left
                   if (d > 0.78f)
                       tone = 0.14f + 0.10f * lit;
                   else if (d > 0.70f)
                       tone = 0.30f;
                   else if (d < 0.18f)
                       tone = 0.50f + 0.12f * lit;
                   else
                       tone = 0.42f + 0.14f * lit +
                              (std::fmod(std::atan2(dy, dx) + Pi, Pi / 3) < 0.12f ? -0.1f : 0);
                   return true;
               });
}

// A gantry crane: two legs of girders, a beam, a trolley and the chains of
// a hook, hanging down to `hookRow`.
void PaintGantry(Canvas& canvas, float left, float right, float beamRow, float floor, float hookX,
                 float hookRow) {
    const float tone = 0.20f;
    // Each leg is an A-frame seen from the side, braced in bays.
    for (float foot : {left, right}) {
        Point a = {foot - 18, floor}, b = {foot + 18, floor}, head = {foot, beamRow + 4};
        PaintBar(canvas, a, head, 4.0f, tone);
        PaintBar(canvas, b, head, 4.0f, tone);
        for (int i = 1; i < 7; ++i) {
            float t0 = i / 7.0f, t1 = (i + 0.8f) / 7.0f;
            Point p0 = {a.x + (head.x - a.x) * t0, a.y + (head.y - a.y) * t0};
            Point q1 = {b.x + (head.x - b.x) * t1, b.y + (head.y - b.y) * t1};
            Point q0 = {b.x + (head.x - b.x) * t0, b.y + (head.y - b.y) * t0};
            PaintBar(canvas, p0, q0, 1.6f, tone, 0.9f);
            PaintBar(canvas, p0, q1, 1.2f, tone, 0.8f);
        }
    }
    // The beam: a box girder, lit along its top, with a row of bolts.
    PaintShape(canvas, left - 26, beamRow - 8, right + 26, beamRow + 8, [&](float x, float y, float& t) {
        if (y < beamRow - 7 || y > beamRow + 7) return false;
        t = y < beamRow - 5 ? 0.52f : (y > beamRow + 5 ? 0.12f : 0.26f);
        if (std::fabs(y - beamRow) < 1.2f && std::fmod(x, 14.0f) < 2) t = 0.50f;
        return true;
    });
    // The trolley with its pulley, and the hoist cable.
    PaintShape(canvas, hookX - 14, beamRow + 6, hookX + 14, beamRow + 20, [&](float x, float y, float& t) {
        if (std::fabs(x - hookX) > 12 || y > beamRow + 18) return false;
        t = 0.24f + (y < beamRow + 10 ? 0.2f : 0.0f);
        return true;
    });
    PaintDisc(canvas, hookX, beamRow + 24, 6, 0.18f);
    PaintDisc(canvas, hookX, beamRow + 24, 2, 0.55f);
    PaintBar(canvas, {hookX - 2, beamRow + 26}, {hookX - 2, hookRow}, 1.3f, 0.15f);
    PaintBar(canvas, {hookX + 2, beamRow + 26}, {hookX + 2, hookRow}, 1.3f, 0.15f);
    // The hook block.
    PaintShape(canvas, hookX - 8, hookRow - 2, hookX + 8, hookRow + 14, [&](float x, float y, float& t) {
        if (std::fabs(x - hookX) > 6 - (y - hookRow) * 0.15f || y > hookRow + 12) return false;
        t = 0.22f + 0.2f * Clamp01((hookX - x) / 6);
        return true;
    });
    PaintArc(canvas, hookX, hookRow + 17, 5, 2.2f, -0.6f, Pi, 0.15f, 1.0f);
}

// Settings: a field workshop.  On the right a gantry crane lifts the turret
// off a tank's hull; drums, crates and spare road wheels stand at the lower
// left.  The middle, where the title and the nine rows stand, stays pale.
Canvas PaintSettings() {
    Canvas canvas = MakeCanvas(800, 600);
    Sky sky = {0.74f, 0.95f, 470, 0.45f, 160, 42, 0.98f, 0.9f, 15};
    PaintSky(canvas, sky);
    auto quiet = [](float x, float y) { return SoftBox(x, y, 100, -100, 590, 334, 110); };
    const float quietTone = 0.92f;
    Calm(canvas, quiet, quietTone, 0.16f);

    Ridge far = {452, {10, 6, 3}, {420, 160, 60}, {2.0f, 0.5f, 1.2f}, 3, 1.5f, 0, 51};
    auto farAt = [&](float x) { return RidgeRow(far, x) - CrestGrowth(far, x); };
    PaintGround(canvas, farAt, {0.70f, 0.08f, 0.2f, 0.04f, 0.0f, 0.38f, 0.86f, 52}, quiet, quietTone);
    Ridge yard = {500, {5, 3, 1}, {700, 240, 80}, {0.9f, 2.2f, 0.4f}, 1.5f, 0, 3, 53};
    auto yardAt = [&](float x) { return RidgeRow(yard, x) + 20 * SmoothStep(300, 0, x); };
    PaintGround(canvas, yardAt, {0.52f, 0.12f, 0.12f, 0.06f, 0.08f, 0.0f, 0.0f, 54}, quiet, quietTone);

    // The crane over the tank; the turret hangs from the hook.
    const float hullX = 690, floor = 562;
    PaintGantry(canvas, 610, 770, 150, floor, 690, 328);
    auto flat = [&](float) { return floor; };
    Tank tank = TankOn(flat, hullX, 64, -1, 0.05f, 0.34f, 1.0f);
    tank.turretLift = 1.85f;
    // Chains from the hook to the front and the back of the turret.
    float turretTop = floor - (0.80f + tank.turretLift) * tank.size;
    PaintBar(canvas, {690, 344}, {hullX - 30, turretTop + 6}, 1.2f, 0.18f);
    PaintBar(canvas, {690, 344}, {hullX + 26, turretTop + 6}, 1.2f, 0.18f);
    PaintTankShadow(canvas, tank, 0.5f);
    PaintTank(canvas, tank);

    // A second tank waits its turn in the yard.
    auto yardFlat = [&](float) { return 512.0f; };
    Tank waiting = TankOn(yardFlat, 440, 26, +1, 0.16f, 0.36f, 0.8f);
    PaintTankShadow(canvas, waiting, 0.4f);
    PaintTank(canvas, waiting);

    // Drums, crates and wheels at the lower left, back row first.
    PaintCrate(canvas, 176, 538, 74, 30, 0.56f, 61);
    PaintCrate(canvas, 190, 508, 64, 26, 0.60f, 62);
    PaintDrum(canvas, 70, 548, 40, 56, 0.36f, 63);
    PaintDrum(canvas, 112, 552, 40, 56, 0.30f, 64);
    PaintCrate(canvas, 150, 578, 86, 34, 0.50f, 65);
    PaintRoadWheel(canvas, 282, 556, 22);
    PaintRoadWheel(canvas, 318, 566, 20);
    PaintDrum(canvas, 50, 590, 42, 58, 0.26f, 66);
    return canvas;
}

// ---------------------------------------------------------------------------
// Story

// A moon: a lit disc with maria and craters, darkening to the terminator on
// its lower right, with a faint glow round it.
void PaintMoon(Canvas& canvas, float cx, float cy, float radius, std::uint32_t seed) {
    int reach = static_cast<int>(radius * 2.2f);
    for (int y = std::max(0, static_cast<int>(cy) - reach);
         y < std::min(canvas.height, static_cast<int>(cy) + reach); ++y)
        for (int x = std::max(0, static_cast<int>(cx) - reach);
             x < std::min(canvas.width, static_cast<int>(cx) + reach); ++x) {
            float dx = (x + 0.5f - cx) / radius, dy = (y + 0.5f - cy) / radius,
                  d = std::sqrt(dx * dx + dy * dy);
            if (d > 1) {
                Blend(canvas, x, y, 0.9f, 0.25f * std::exp(-(d - 1) * 4));
                continue;
            }
            float z = std::sqrt(1 - d * d);
            // Light from the upper left.
            float lit = Clamp01(-0.55f * dx - 0.45f * dy + 0.70f * z);
            float maria = SmoothStep(0.50f, 0.65f, Fbm(dx * 1.6f + 3, dy * 1.6f + 3, 4, seed));
            float tone = 0.88f - 0.22f * maria + 0.06f * (Fbm(dx * 9, dy * 9, 3, seed + 1) - 0.5f);
            // Craters: rings with a bright rim on the far side.
            Dice dice = {seed + 7};
            for (int i = 0; i < 14; ++i) {
                float px = Roll(dice, -0.8f, 0.8f), py = Roll(dice, -0.8f, 0.8f),
                      r = Roll(dice, 0.05f, 0.16f);
                float cd = std::sqrt((dx - px) * (dx - px) + (dy - py) * (dy - py)) / r;
                if (cd < 1.0f)
                    tone -= 0.10f * (1 - cd) * (dx - px + dy - py > 0 ? -0.6f : 1.0f);
                else if (cd < 1.25f)
                    tone += 0.06f;
            }
            tone = Mix(0.20f, tone, std::pow(lit, 0.7f));
            float edge = Clamp01((1 - d) * radius);  // anti-aliased rim
            Blend(canvas, x, y, tone, edge);
        }
}

// A small world with a tilted ring round it, lit from the upper left.
void PaintRingedWorld(Canvas& canvas, float cx, float cy, float radius) {
    const float tilt = -0.32f, c = std::cos(tilt), s = std::sin(tilt);
    auto ring = [&](float x, float y, float& tone, bool front) {
        float dx = x - cx, dy = y - cy;
        float u = dx * c + dy * s, v = (-dx * s + dy * c) * 3.6f;
        float d = std::sqrt(u * u + v * v) / radius;
        if (d < 1.45f || d > 2.05f || (front != (v > 0))) return false;
        tone = 0.70f - 0.25f * SmoothStep(1.7f, 1.8f, d) + 0.2f * SmoothStep(1.85f, 1.95f, d);
        return true;
    };
    PaintShape(
        canvas, cx - radius * 2.2f, cy - radius * 1.2f, cx + radius * 2.2f, cy + radius * 1.2f,
        [&](float x, float y, float& tone) { return ring(x, y, tone, false); }, 0.8f);
    PaintShape(canvas, cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1,
               [&](float x, float y, float& tone) {
                   float dx = (x - cx) / radius, dy = (y - cy) / radius, d2 = dx * dx + dy * dy;
                   if (d2 > 1) return false;
                   float z = std::sqrt(1 - d2);
                   float bands = 0.06f * std::sin(dy * 11 + 2 * std::sin(dx * 3));
                   tone = Mix(0.16f, 0.80f + bands, Clamp01(-0.6f * dx - 0.4f * dy + 0.6f * z));
                   return true;
               });
    PaintShape(
        canvas, cx - radius * 2.2f, cy - radius * 1.2f, cx + radius * 2.2f, cy + radius * 1.2f,
        [&](float x, float y, float& tone) { return ring(x, y, tone, true); }, 0.9f);
}

// A giant space slug crawling to the left along the ground: a rounded
// head with two long eye stalks and two short feelers, a humped mantle with
// its breathing hole, a body tapering to the tail, a paler foot fringe, and
// mottled, wet skin with a shine along its back.
template <class RidgeFn>
void PaintSlug(Canvas& canvas, RidgeFn groundAt, float headX, float length, float height, float base,
               std::uint32_t seed) {
    auto profile = [&](float u) {  // body height at u: 0 at the head's front, 1 at the tail tip
        float front = std::sqrt(1 - std::pow(1 - Clamp01(u / 0.12f), 2.0f));  // a rounded head
        float taper = 1 - std::pow(Clamp01((u - 0.38f) / 0.62f), 1.5f);
        float mantle = 0.80f + 0.20f * std::exp(-std::pow((u - 0.30f) / 0.15f, 2.0f));
        return height * front * taper * mantle;
    };
    float top = groundAt(headX + length * 0.3f) - height * 1.1f;
    PaintShape(canvas, headX - 2, top, headX + length + 2, groundAt(headX + length * 0.5f) + 30,
               [&](float x, float y, float& tone) {
                   float u = (x - headX) / length;
                   if (u < 0 || u > 1) return false;
                   float ground = groundAt(x) + 3;
                   float h = profile(u);
                   float back = ground - h;
                   if (y < back || y > ground) return false;
                   float within = (y - back) / std::max(h, 1.0f);  // 0 on the back, 1 at the foot
                   float mottle = Fbm(x / 9.0f, y / 6.0f, 4, seed) - 0.5f;
                   float bumps = Noise(x / 2.6f, y / 2.6f, seed + 1);
                   tone = base + 0.16f * mottle + 0.06f * (bumps - 0.5f);
                   tone -= 0.16f * SmoothStep(0.35f, 1.0f, within);  // the flank in shadow
                   if ((y - back) < 1.5f) tone += 0.22f;             // moonlight on the rim
                   // The wet shine along the back.
                   tone += 0.38f * std::exp(-std::pow((within - 0.12f) / 0.07f, 2.0f)) *
                           SmoothStep(0.35f, 0.75f, Noise(x / 7.0f, 1.5f, seed + 2));
                   // The breathing hole on the mantle.
                   if (std::pow((u - 0.40f) / 0.012f, 2.0f) + std::pow((within - 0.62f) / 0.07f, 2.0f) < 1)
                       tone = base - 0.28f;
                   if (within > 0.90f) tone += 0.06f + 0.03f * std::sin(x / 1.8f);  // the foot fringe
                   return true;
               });
    // Eye stalks lean forward and out from the head; each ends in a
    // glossy eye.  Two short feelers point forward below them.
    float headTop = groundAt(headX + length * 0.07f) + 3 - profile(0.07f);
    struct Stalk {
        float rootU, rootDown, reachX, reachY, thickness;
        bool eye;
    };
    const Stalk stalks[] = {{0.080f, 0.10f, -0.34f, -0.80f, 0.065f, true},
                            {0.055f, 0.08f, -0.50f, -0.62f, 0.065f, true},
                            {0.020f, 0.55f, -0.34f, 0.06f, 0.045f, false},
                            {0.030f, 0.62f, -0.30f, 0.16f, 0.045f, false}};
    for (const Stalk& stalk : stalks) {
        Point root = {headX + length * stalk.rootU, headTop + height * stalk.rootDown};
        // A slight bend: the stalk rises from its root and nods forward.
        Point mid = {root.x + height * stalk.reachX * 0.35f, root.y + height * stalk.reachY * 0.6f};
        Point end = {root.x + height * stalk.reachX, root.y + height * stalk.reachY};
        float thick = height * stalk.thickness;
        PaintShape(canvas, std::min(root.x, end.x) - thick * 2, std::min(root.y, end.y) - thick * 2,
                   std::max(root.x, end.x) + thick * 2, std::max(root.y, end.y) + thick * 2,
                   [&](float x, float y, float& tone) {
                       float along1 = 0, along2 = 0;
                       float d1 = SegmentDistance(root, mid, x, y, &along1);
                       float d2 = SegmentDistance(mid, end, x, y, &along2);
                       float along = d1 < d2 ? along1 * 0.5f : 0.5f + along2 * 0.5f;
                       float d = std::min(d1, d2);
                       float r = thick * (1.0f - 0.45f * along);
                       if (d > r) return false;
                       // Dark, with a shine on the upper left of the stalk.
                       float side = ((x - root.x) * (end.y - root.y) - (y - root.y) * (end.x - root.x)) /
                                    std::max(1.0f, std::hypot(end.x - root.x, end.y - root.y));
                       tone = base - 0.20f + 0.22f * SmoothStep(0.2f, 0.9f, side / r) - 0.05f * along;
                       return true;
                   });
        if (stalk.eye) {
            PaintDisc(canvas, end.x, end.y, height * 0.085f, base - 0.22f);
            PaintDisc(canvas, end.x - height * 0.025f, end.y - height * 0.03f, height * 0.028f, 0.95f);
        }
    }
}

// Story: dusk over the breakaway planet.  A large moon and a ringed world
// hang in a starry sky on the right; giant space slugs crawl over the hills
// while tanks fire at them from the left.  The screen blanks the page box
// (50..649 x 30..354) and draws the arrow buttons below it, so the picture
// shows round the page and below it.
Canvas PaintStory() {
    Canvas canvas = MakeCanvas(800, 600);
    Sky sky = {0.10f, 0.56f, 470, 0.45f, 180, 34, 0.44f, 1.1f, 16};
    PaintSky(canvas, sky);
    PaintStars(canvas, 900, 420, 81);
    PaintMoon(canvas, 726, 110, 50, 82);
    PaintRingedWorld(canvas, 706, 268, 15);

    Ridge far = {452, {14, 7, 3}, {360, 150, 60}, {0.5f, 1.4f, 2.6f}, 4, 2, 0, 83};
    auto farAt = [&](float x) { return RidgeRow(far, x) - CrestGrowth(far, x); };
    PaintGround(canvas, farAt, {0.42f, 0.08f, 0.18f, 0.06f, 0.0f, 0.35f, 0.50f, 84});
    // A small slug on the far hills.
    auto farLand = [&](float x) { return RidgeRow(far, x); };
    PaintSlug(canvas, farLand, 716, 110, 30, 0.56f, 85);

    Ridge middle = {494, {16, 8, 3}, {480, 190, 65}, {2.4f, 0.8f, 0.2f}, 4, 3, 0, 86};
    auto middleLand = [&](float x) { return RidgeRow(middle, x) - 26 * SmoothStep(420, 700, x); };
    auto middleAt = [&](float x) { return middleLand(x) - CrestGrowth(middle, x); };
    PaintGround(canvas, middleAt, {0.30f, 0.12f, 0.22f, 0.08f, 0.04f, 0.15f, 0.40f, 87});
    const float slugHead = 436, slugLength = 236, slugHeight = 78;
    PaintSlug(canvas, middleLand, slugHead, slugLength, slugHeight, 0.60f, 88);

    // The near ridge with the tanks, firing up at the big slug.
    Ridge near = {556, {12, 6, 2}, {640, 210, 60}, {0.2f, 1.9f, 0.6f}, 2, 0, 4, 89};
    auto nearLand = [&](float x) {
        return RidgeRow(near, x) - 20 * std::exp(-std::pow((x - 190) / 140, 2.0f));
    };
    auto nearAt = [&](float x) { return nearLand(x) - CrestGrowth(near, x); };

    Tank first = TankOn(nearLand, 150, 42, +1, 0.42f, 0.26f, 0.8f);
    Tank second = TankOn(nearLand, 318, 30, +1, 0.55f, 0.28f, 0.7f);
    // A hit on the slug's back: fire, smoke and a flash.
    const float hitX = slugHead + slugLength * 0.30f, hitY = middleLand(hitX) + 3 - slugHeight * 0.92f;
    // The second tank's shell climbed to the hit on a trail of smoke.
    {
        Point from = Muzzle(second);
        const float time = 46, gravity = 0.06f;
        Flight shot = {from, (hitX - from.x) / time, (hitY - from.y - 0.5f * gravity * time * time) / time,
                       gravity};
        Canvas trail = MakeCanvas(800, 600, 0);
        AddTrail(trail, shot, 3, time - 2, 1.8f, 0.50f, 90);
        CompositeSmoke(canvas, trail, 0.40f, 0.72f, -3, -4, 0.85f);
    }
    Canvas smoke = MakeCanvas(800, 600, 0);
    Dice dice = {91};
    for (int i = 0; i < 14; ++i) {
        float t = Roll(dice);
        AddPuff(smoke, hitX + Roll(dice, -10, 10) + t * 30, hitY - 8 - t * 80, Roll(dice, 8, 14) * (0.7f + t),
                0.55f, 600 + i);
    }
    CompositeSmoke(canvas, smoke, 0.12f, 0.52f, 2, 6, 0.95f);
    PaintFlash(canvas, hitX, hitY, 7, 8, 42, 0.3f, 92);
    PaintDebris(canvas, hitX, hitY, 10, 60, dice);

    PaintGround(canvas, nearAt, {0.20f, 0.14f, 0.20f, 0.10f, 0.08f, 0.0f, 0.0f, 93});
    PaintTankShadow(canvas, first, 0.5f);
    PaintTank(canvas, first);
    PaintTank(canvas, second);
    Point muzzle = Muzzle(first), aim = BarrelDirection(first);
    Canvas blast = MakeCanvas(800, 600, 0);
    for (int i = 0; i < 7; ++i) {
        float t = Roll(dice);
        AddPuff(blast, muzzle.x + aim.x * 26 * t, muzzle.y + aim.y * 26 * t, Roll(dice, 5, 9) * (0.7f + t),
                0.5f, 620 + i);
    }
    CompositeSmoke(canvas, blast, 0.40f, 0.85f, -3, -4, 0.85f);
    PaintFlash(canvas, muzzle.x + aim.x * 5, muzzle.y + aim.y * 5, 4, 6, 24, std::atan2(aim.y, aim.x), 94);
    return canvas;
}

// ---------------------------------------------------------------------------
// Shop banner

// The outline of a shell standing on the floor: a cylinder of `width`
// ending in a pointed nose and a fuze.  Says whether (x, y) is inside and
// how far across the shell it lies (-1 left edge .. 1 right edge).
bool ShellInside(float cx, float floor, float width, float height, float x, float y, float& across) {
    float half = width / 2, nose = width * 1.5f, bodyTop = floor - height + nose;
    if (y > floor || y < floor - height) return false;
    float reach = half;
    if (y < bodyTop) {
        float t = (bodyTop - y) / nose;  // 0 at the shoulder, 1 at the tip
        reach = half * std::sqrt(std::max(0.0f, 1 - t * t)) * (1 - 0.2f * t);
        if (t > 0.86f) reach = std::max(reach, half * 0.16f);  // the fuze
    }
    across = (x - cx) / reach;
    return std::fabs(across) <= 1;
}

// A shell standing on the floor: a brass case with a dark driving band,
// then the steel body and its pointed nose, with a fuze at the tip; its
// shadow falls on the wall to the right.
void PaintShell(Canvas& canvas, float cx, float floor, float width, float height, float steel) {
    float nose = width * 1.5f, bodyTop = floor - height + nose, caseTop = floor - height * 0.38f;
    float left = cx - width / 2 - 1, right = cx + width / 2 + 6, top = floor - height - 1;
    PaintShape(
        canvas, left, top, right, floor,
        [&](float x, float y, float& tone) {
            float across = 0;
            tone = 0.05f;
            return ShellInside(cx + 4, floor, width, height - 2, x, y, across);
        },
        0.35f);
    PaintShape(canvas, left, top, right, floor, [&](float x, float y, float& tone) {
        float across = 0;
        if (!ShellInside(cx, floor, width, height, x, y, across)) return false;
        bool brass = y > caseTop;
        float grain = Fbm(x / 3.0f, y / 9.0f, 2, 120) - 0.5f;
        tone = brass ? CylinderTone(0.52f, 1.1f, across) + 0.06f * grain : CylinderTone(steel, 0.8f, across);
        if (std::fabs(y - (caseTop - 5)) < 1.6f) tone = CylinderTone(0.20f, 0.6f, across);  // driving band
        if (brass && y > floor - 2.5f) tone -= 0.12f;                                       // case rim
        if (y < bodyTop && (bodyTop - y) / nose > 0.86f) tone = CylinderTone(0.30f, 0.8f, across);
        return true;
    });
}

// An aerial bomb lying on its side: a long rounded body, a nose ring and a
// box of fins at the tail, pointing left.
void PaintBomb(Canvas& canvas, float noseX, float axisRow, float length, float thickness) {
    float half = thickness / 2;
    PaintShape(canvas, noseX - 1, axisRow - half * 1.8f, noseX + length + 1, axisRow + half * 1.8f,
               [&](float x, float y, float& tone) {
                   float u = (x - noseX) / length;  // 0 nose .. 1 tail
                   if (u < 0 || u > 1) return false;
                   float body = u < 0.22f   ? std::sqrt(u / 0.22f * (2 - u / 0.22f))
                                : u < 0.72f ? 1.0f
                                            : 1 - 0.75f * (u - 0.72f) / 0.28f;
                   float reach = half * body;
                   float across = (y - axisRow) / reach;
                   bool fins =
                       u > 0.80f && std::fabs(y - axisRow) < half * 1.6f * (u - 0.80f) / 0.20f + half * 0.3f;
                   if (fins && std::fabs(across) > 1) {
                       tone = 0.24f + 0.2f * Clamp01((axisRow - y) / (half * 1.6f));
                       return true;
                   }
                   if (std::fabs(across) > 1) return false;
                   tone = CylinderTone(0.34f, 0.9f, across);
                   if (std::fabs(u - 0.26f) < 0.012f || std::fabs(u - 0.70f) < 0.012f) tone -= 0.12f;
                   return true;
               });
}

// Shop banner: the arsenal.  Shells of every calibre stand in front of a
// ribbed depot wall, crates of ammunition are stacked between them and two
// hanging lamps throw pools of light.  The screen frames the banner with 14
// pixels on the top and the sides, so nothing important lies there.
Canvas PaintShopBanner() {
    Canvas canvas = MakeCanvas(800, 100);
    const float lamps[] = {152, 504};
    const float floorRow = 90;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 800; ++x) {
            float tone;
            if (y < floorRow) {
                float rib = std::sin(2 * Pi * (x + 0.5f) / 10);
                tone = 0.32f + 0.06f * rib + 0.08f * (Fbm(x / 40.0f, y / 30.0f, 4, 101) - 0.5f);
                tone -= 0.10f * Clamp01((Fbm(x / 8.0f, y / 50.0f, 3, 102) - 0.55f) * 4);  // streaks of rust
                if (std::fabs(y - 28.0f) < 1.2f) tone -= 0.10f;  // a seam between the sheets
            } else {
                tone = 0.30f + 0.08f * (Fbm(x / 30.0f, y / 4.0f, 3, 103) - 0.5f) - 0.012f * (y - floorRow);
            }
            float light = 0;
            for (float lamp : lamps) {
                float dx = (x - lamp) / 150, dy = (y - 8) / 90.0f;
                light += std::exp(-(dx * dx + dy * dy) * 2.2f);
            }
            tone = Mix(tone * 0.70f, std::min(1.0f, tone + 0.24f), Clamp01(light));
            At(canvas, x, y) = tone + 0.015f * Grain(x, y, 104);
        }
    // The lamps: shades hanging on cables from above the frame.
    for (float lamp : lamps) {
        PaintBar(canvas, {lamp, 0}, {lamp, 20}, 1.2f, 0.12f);
        PaintShape(canvas, lamp - 14, 18, lamp + 14, 30, [&](float x, float y, float& t) {
            float w = 4 + (y - 18) * 0.9f;
            if (std::fabs(x - lamp) > w || y > 28) return false;
            t = 0.20f + 0.25f * Clamp01((lamp - x) / w);
            return true;
        });
        PaintFlash(canvas, lamp, 29.5f, 3, 0, 0, 0, 0);
    }
    // Crates stacked against the wall under the lamps, a bomb on one of
    // them, and the shells in their rows.
    PaintCrate(canvas, 112, floorRow, 80, 28, 0.42f, 111);
    PaintCrate(canvas, 122, floorRow - 28, 64, 24, 0.48f, 112);
    PaintCrate(canvas, 454, floorRow, 84, 30, 0.40f, 113);
    PaintCrate(canvas, 470, floorRow - 30, 66, 24, 0.46f, 114);
    PaintCrate(canvas, 690, floorRow, 74, 28, 0.44f, 115);
    PaintBomb(canvas, 684, floorRow - 28 - 9, 82, 16);
    struct Calibre {
        float x, width, height, steel;
    };
    const Calibre shells[] = {
        {36, 14, 58, 0.28f},  {56, 14, 58, 0.28f},  {76, 14, 58, 0.28f},  {96, 14, 58, 0.28f},
        {222, 20, 72, 0.22f}, {248, 20, 72, 0.22f}, {274, 20, 72, 0.22f}, {304, 10, 40, 0.32f},
        {319, 10, 40, 0.32f}, {334, 10, 40, 0.32f}, {349, 10, 40, 0.32f}, {384, 24, 74, 0.18f},
        {414, 24, 74, 0.18f}, {562, 16, 62, 0.26f}, {584, 16, 62, 0.26f}, {606, 16, 62, 0.26f},
        {628, 16, 62, 0.26f}, {654, 11, 44, 0.32f}, {670, 11, 44, 0.32f}, {774, 12, 52, 0.28f},
    };
    for (const Calibre& shell : shells)
        PaintShell(canvas, shell.x, floorRow + 1, shell.width, shell.height, shell.steel);
    return canvas;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "art";
    bool ok = WriteCanvas("paint_screens", folder + "/setup.png", PaintSetup());
    ok = WriteCanvas("paint_screens", folder + "/settings.png", PaintSettings()) && ok;
    ok = WriteCanvas("paint_screens", folder + "/story.png", PaintStory()) && ok;
    ok = WriteCanvas("paint_screens", folder + "/shop_banner.png", PaintShopBanner()) && ok;
    return ok ? 0 : 1;
}
