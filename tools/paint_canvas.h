// paint_canvas.h - what the painters of art/ share: a canvas of tones painted
// in floating point, noise, anti-aliased shapes, sky, ground, smoke, tanks,
// shell trails and debris, and the writing of PNG files.
//
// A canvas holds tones from 0 black to 1 white; WriteCanvas error-diffuses
// it down to the 16 greys the game keeps and writes each pixel as 17 * n,
// so that the build-time converter's grey / 16 gives back exactly the
// nibble n.  Everything is drawn from fixed seeds, so a painter always
// writes the same files.
#pragma once

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline constexpr float Pi = 3.14159265f;

// ---------------------------------------------------------------------------
// Canvas, numbers and noise

struct Canvas {
    int width = 0, height = 0;
    std::vector<float> tone;  // 0 black .. 1 white, rows from the top
};

inline Canvas MakeCanvas(int width, int height, float fill = 1.0f) {
    Canvas canvas;
    canvas.width = width;
    canvas.height = height;
    canvas.tone.assign(static_cast<size_t>(width) * height, fill);
    return canvas;
}

inline float& At(Canvas& canvas, int x, int y) {
    return canvas.tone[static_cast<size_t>(y) * canvas.width + x];
}
inline float Get(const Canvas& canvas, int x, int y) {
    x = std::clamp(x, 0, canvas.width - 1);
    y = std::clamp(y, 0, canvas.height - 1);
    return canvas.tone[static_cast<size_t>(y) * canvas.width + x];
}

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline float SmoothStep(float edge0, float edge1, float v) {
    float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Lays `tone` over the pixel with the given opacity.
inline void Blend(Canvas& canvas, int x, int y, float tone, float opacity) {
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height || opacity <= 0) return;
    float& pixel = At(canvas, x, y);
    pixel = Mix(pixel, tone, Clamp01(opacity));
}

inline std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

inline float Lattice(int x, int y, std::uint32_t seed) { return (Hash(x, y, seed) & 0xFFFFFF) / 16777216.0f; }

// Smooth value noise in 0..1 with features about one unit apart.
inline float Noise(float x, float y, std::uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Mix(Lattice(ix, iy, seed), Lattice(ix + 1, iy, seed), tx);
    float b = Mix(Lattice(ix, iy + 1, seed), Lattice(ix + 1, iy + 1, seed), tx);
    return Mix(a, b, ty);
}

// Fractal sum of `octaves` noise layers, 0..1.
inline float Fbm(float x, float y, int octaves, std::uint32_t seed) {
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * Noise(x, y, seed + 101u * i);
        total += amplitude;
        amplitude *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
    }
    return sum / total;
}

// Per-pixel grain in -0.5..0.5.
inline float Grain(int x, int y, std::uint32_t seed) { return Lattice(x, y, seed) - 0.5f; }

// A small deterministic generator for placing things.
struct Dice {
    std::uint32_t state;
};
inline float Roll(Dice& dice) {
    dice.state = dice.state * 1664525u + 1013904223u;
    return (dice.state >> 8) / 16777216.0f;
}
inline float Roll(Dice& dice, float low, float high) { return low + (high - low) * Roll(dice); }

// ---------------------------------------------------------------------------
// Anti-aliased shapes

// Paints every pixel of the box whose samples fall inside `shape`, with 4 x 4
// samples a pixel.  shape(x, y, tone) says whether the point (x, y) is
// inside and sets the tone there.
template <class Shape>
void PaintShape(Canvas& canvas, float left, float top, float right, float bottom, Shape shape,
                float opacity = 1.0f) {
    int x0 = std::max(0, static_cast<int>(std::floor(left))),
        y0 = std::max(0, static_cast<int>(std::floor(top)));
    int x1 = std::min(canvas.width - 1, static_cast<int>(std::ceil(right)));
    int y1 = std::min(canvas.height - 1, static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float sum = 0;
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    float tone = 0;
                    if (shape(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4, tone)) {
                        sum += tone;
                        ++hits;
                    }
                }
            if (hits) Blend(canvas, x, y, sum / hits, opacity * hits / 16.0f);
        }
}

struct Point {
    float x, y;
};

inline bool InsidePolygon(const Point* points, int count, float x, float y) {
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const Point &a = points[i], &b = points[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Distance from (x, y) to the segment a-b, and where along it (0..1).
inline float SegmentDistance(Point a, Point b, float x, float y, float* along = nullptr) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float t = Clamp01(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy + 1e-9f));
    if (along) *along = t;
    float ex = x - (a.x + t * dx), ey = y - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// ---------------------------------------------------------------------------
// Sky, clouds and ground

// A sky darkening from the horizon row up, with soft clouds lit from the
// upper left.
struct Sky {
    float top, horizon;  // tones at row 0 and at the horizon row
    float horizonRow;
    float cover;           // 0 clear .. 1 overcast
    float scaleX, scaleY;  // cloud size in pixels
    float cloudTone;       // the clouds' own tone
    float relief;          // how much darker their shaded bellies are
    std::uint32_t seed;
};

inline float CloudDensity(const Sky& sky, float x, float y) {
    float warp = Fbm(x / 300.0f, y / 120.0f, 3, sky.seed + 7) - 0.5f;
    float n = Fbm(x / sky.scaleX + warp * 1.2f, y / sky.scaleY + warp * 0.6f, 5, sky.seed);
    // Flatter and thinner towards the horizon.
    float fade = 1.0f - 0.6f * SmoothStep(0.4f, 1.0f, y / sky.horizonRow);
    float low = 0.58f - 0.25f * sky.cover;
    return SmoothStep(low, low + 0.32f, n) * fade;
}

inline void PaintSky(Canvas& canvas, const Sky& sky) {
    for (int y = 0; y < canvas.height; ++y) {
        float t = Clamp01(y / sky.horizonRow);
        float base = Mix(sky.top, sky.horizon, std::pow(t, 0.8f));
        for (int x = 0; x < canvas.width; ++x) {
            float density = CloudDensity(sky, x, y);
            float tone = base;
            if (density > 0.001f) {
                // Light comes from the upper left: the more cloud stands
                // between a point and the light, the darker it is, so tops
                // shine and bellies are grey.  The cloud's own density is
                // its opacity, which keeps the edges soft.
                float shade = 0.5f * (CloudDensity(sky, x - 5, y - 7) + CloudDensity(sky, x - 11, y - 15));
                float lit = sky.cloudTone + 0.06f * sky.relief - sky.relief * 0.32f * shade;
                tone = Mix(base, lit, SmoothStep(0.0f, 1.0f, density));
            }
            At(canvas, x, y) = tone + 0.012f * Grain(x, y, sky.seed + 3);
        }
    }
}

// A ridge line: the ground's top row for every column.
struct Ridge {
    float base;  // mean row
    float amplitude[3], wavelength[3], phase[3];
    float roughness;  // rows of small-scale unevenness
    float bushes;     // height of the shrubs standing on the crest
    float grass;      // height of the grass tufts on the crest
    std::uint32_t seed;
};

inline float RidgeRow(const Ridge& ridge, float x) {
    float row = ridge.base;
    for (int i = 0; i < 3; ++i)
        row += ridge.amplitude[i] * std::sin(2 * Pi * x / ridge.wavelength[i] + ridge.phase[i]);
    row += ridge.roughness * (Fbm(x / 23.0f, 0.5f, 4, ridge.seed) - 0.5f) * 2;
    return row;
}

// What stands on the crest: round shrubs and thin grass blades.
inline float CrestGrowth(const Ridge& ridge, float x) {
    float shrub = SmoothStep(0.66f, 0.86f, Noise(x / 7.0f, 2.5f, ridge.seed + 9));
    float blades = std::pow(Noise(x / 1.1f, 4.5f, ridge.seed + 11), 5.0f);
    return ridge.bushes * std::sqrt(shrub) + ridge.grass * blades;
}

// How a stretch of ground is shaded.
struct Soil {
    float tone;        // mean tone
    float contrast;    // strength of the fields and the lumps
    float slopeLight;  // brightening of slopes that face the light (from the left)
    float rim;         // brightening of the crest
    float deepen;      // darkening per 100 rows below the crest
    float haze;        // mix towards hazeTone
    float hazeTone;
    std::uint32_t seed;
};

// The tone of the ground at (x, y), `depth` rows below a crest whose
// smoothed slope is `slope` (rows per column).
inline float SoilTone(const Soil& soil, float x, float y, float depth, float slope) {
    // Texture follows the lie of the land: coordinates along the surface.
    float fields = Fbm(x / 70.0f, depth / 9.0f, 4, soil.seed) - 0.5f;
    float lumps = Fbm(x / 9.0f, y / 6.0f, 3, soil.seed + 3);
    float lumpsLeft = Fbm((x - 1.5f) / 9.0f, (y - 1.5f) / 6.0f, 3, soil.seed + 3);
    float relief = (lumps - lumpsLeft) * 6;  // lit where the lump rises towards the light
    float speck = Grain(static_cast<int>(x), static_cast<int>(y), soil.seed + 8);
    float tone = soil.tone + soil.contrast * (fields * 0.9f + relief * 0.5f + speck * 0.12f);
    tone += soil.slopeLight * std::clamp(-slope, -1.0f, 1.0f) * std::exp(-depth / 40);
    tone += soil.rim * std::exp(-depth / 2.0f);
    tone -= soil.deepen * depth / 100;
    return Mix(tone, soil.hazeTone, soil.haze);
}

// Paints the ground below the ridge; where `quiet(x, y)` (0..1) is high its
// contrast is squeezed towards `quietTone`.
template <class RidgeFn, class QuietFn>
void PaintGround(Canvas& canvas, RidgeFn ridgeAt, const Soil& soil, QuietFn quiet, float quietTone) {
    for (int x = 0; x < canvas.width; ++x) {
        float crest = ridgeAt(x + 0.5f);
        float slope = (ridgeAt(x + 8.5f) - ridgeAt(x - 7.5f)) / 16;
        int first = std::max(0, static_cast<int>(std::floor(crest)));
        for (int y = first; y < canvas.height; ++y) {
            float coverage = Clamp01(y + 1 - crest);
            float depth = y + 0.5f - crest;
            float tone = SoilTone(soil, x, y, depth, slope);
            float calm = quiet(x + 0.5f, y + 0.5f);
            if (calm > 0) tone = Mix(tone, quietTone + (tone - quietTone) * 0.2f, calm);
            Blend(canvas, x, y, tone, coverage);
        }
    }
}

template <class RidgeFn>
void PaintGround(Canvas& canvas, RidgeFn ridgeAt, const Soil& soil) {
    PaintGround(
        canvas, ridgeAt, soil, [](float, float) { return 0.0f; }, 0.0f);
}

// ---------------------------------------------------------------------------
// Smoke, fire and light

// Adds a soft round puff of density to a layer; the puff is frayed by noise.
inline void AddPuff(Canvas& layer, float cx, float cy, float radius, float strength, std::uint32_t seed) {
    int x0 = static_cast<int>(cx - radius * 1.6f), x1 = static_cast<int>(cx + radius * 1.6f);
    int y0 = static_cast<int>(cy - radius * 1.6f), y1 = static_cast<int>(cy + radius * 1.6f);
    for (int y = std::max(0, y0); y <= std::min(layer.height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(layer.width - 1, x1); ++x) {
            float dx = (x - cx) / radius, dy = (y - cy) / radius;
            float d = std::sqrt(dx * dx + dy * dy);
            float fray = Fbm(x / (radius * 0.45f + 2), y / (radius * 0.45f + 2), 4, seed) - 0.5f;
            float v = SmoothStep(1.25f, 0.55f, d + fray * 0.9f);
            At(layer, x, y) += strength * v;
        }
}

// Lays smoke of the given density layer over the canvas.  The smoke is lit
// from (lightX, lightY) side: density towards the light shades it.
inline void CompositeSmoke(Canvas& canvas, const Canvas& density, float darkTone, float litTone,
                           float lightDx, float lightDy, float opacity = 1.0f) {
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float d = Get(density, x, y);
            if (d < 0.002f) continue;
            float toward = Get(density, x + static_cast<int>(lightDx), y + static_cast<int>(lightDy));
            float tone = Mix(litTone, darkTone, SmoothStep(0.1f, 1.2f, toward));
            float cover = 1 - std::exp(-2.2f * d);
            Blend(canvas, x, y, tone, cover * opacity);
        }
}

// Brightens the canvas around (cx, cy): a glow and a star of rays.
inline void PaintFlash(Canvas& canvas, float cx, float cy, float radius, int rays, float rayLength,
                       float angle, std::uint32_t seed) {
    int reach = static_cast<int>(std::max(radius * 3, rayLength)) + 2;
    for (int y = std::max(0, static_cast<int>(cy) - reach);
         y <= std::min(canvas.height - 1, static_cast<int>(cy) + reach); ++y)
        for (int x = std::max(0, static_cast<int>(cx) - reach);
             x <= std::min(canvas.width - 1, static_cast<int>(cx) + reach); ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = std::atan2(dy, dx) - angle;
            float glow = std::exp(-r / radius);
            float star = 0;
            if (rays > 0) {
                float spoke = std::pow(std::fabs(std::cos(a * rays / 2)), 24.0f);
                float jitter = 0.6f + 0.8f * Noise(a * 3 + 10, 0.5f, seed);
                star = spoke * SmoothStep(rayLength * jitter, 0.0f, r);
            }
            float light = Clamp01(glow * 1.4f + star);
            float& pixel = At(canvas, x, y);
            pixel = Mix(pixel, 1.0f, light);
        }
}

// ---------------------------------------------------------------------------
// Tanks

struct Tank {
    float x, ground;       // middle of the tracks on the ground
    float size;            // half the hull length in pixels
    float tilt;            // radians, positive turns the front down
    float barrel;          // barrel elevation in radians above the hull
    int facing;            // +1 right, -1 left
    float tone;            // body tone
    float light;           // strength of the highlights
    float turretLift = 0;  // the turret hangs this far above its ring (local units)
};

// Tank parts in local units: the hull runs from x = -1 to 1, the ground is
// y = 0 and up is negative y.
inline constexpr Point hullShape[] = {{-1.00f, -0.27f}, {1.00f, -0.27f},  {1.12f, -0.36f},
                                      {0.86f, -0.50f},  {-0.90f, -0.50f}, {-1.04f, -0.40f}};
inline constexpr Point turretShape[] = {{-0.58f, -0.49f}, {0.42f, -0.49f},  {0.56f, -0.58f}, {0.40f, -0.72f},
                                        {-0.22f, -0.78f}, {-0.52f, -0.74f}, {-0.66f, -0.60f}};
inline constexpr Point barrelPivot = {0.44f, -0.62f};

inline Point TankToLocal(const Tank& tank, float x, float y) {
    float dx = (x - tank.x) / tank.size, dy = (y - tank.ground) / tank.size;
    float c = std::cos(tank.tilt * tank.facing), s = std::sin(tank.tilt * tank.facing);
    Point local = {dx * c + dy * s, -dx * s + dy * c};
    local.x *= tank.facing;
    return local;
}

inline Point TankToCanvas(const Tank& tank, Point local) {
    float lx = local.x * tank.facing, ly = local.y;
    float c = std::cos(tank.tilt * tank.facing), s = std::sin(tank.tilt * tank.facing);
    return {tank.x + (lx * c - ly * s) * tank.size, tank.ground + (lx * s + ly * c) * tank.size};
}

inline Point MuzzleLocal(const Tank& tank, float length) {
    return {barrelPivot.x + std::cos(tank.barrel) * length, barrelPivot.y - std::sin(tank.barrel) * length};
}

// Where the barrel ends on the canvas.
inline Point Muzzle(const Tank& tank) { return TankToCanvas(tank, MuzzleLocal(tank, 1.28f)); }

// The direction the barrel points on the canvas, as a unit step.
inline Point BarrelDirection(const Tank& tank) {
    Point a = TankToCanvas(tank, barrelPivot), b = Muzzle(tank);
    float dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    return {dx / length, dy / length};
}

// The tank's tone at a local point, or false outside it.  Parts are tested
// front to back.
inline bool TankSample(const Tank& tank, float x, float y, float& tone) {
    Point p = TankToLocal(tank, x, y);
    float body = tank.tone, light = tank.light;
    // Road wheels inside the track, dark discs with a lit upper rim and a hub.
    const float wheelRow = -0.14f, wheelRadius = 0.112f;
    for (int i = 0; i < 6; ++i) {
        float wx = -0.73f + i * 0.292f;
        float dx = p.x - wx, dy = p.y - wheelRow, d = std::sqrt(dx * dx + dy * dy);
        if (d < wheelRadius) {
            if (d < 0.032f)
                tone = body - 0.02f + 0.10f * light;
            else if (d > 0.082f)
                tone = body - 0.10f + (dy < 0 ? 0.10f * light : 0.0f);
            else
                tone = body - 0.14f;
            return true;
        }
    }
    // Drive sprocket at the back, idler at the front.
    for (float wx : {-0.92f, 0.92f}) {
        float dx = p.x - wx, dy = p.y - (-0.19f);
        if (dx * dx + dy * dy < 0.075f * 0.075f) {
            tone = body - 0.06f;
            return true;
        }
    }
    // The track: a loop round the wheels, dark with a row of links.
    {
        float d = SegmentDistance({-0.88f, -0.16f}, {0.88f, -0.16f}, p.x, p.y);
        if (d < 0.155f) {
            float links = std::fmod(std::fabs(p.x * 26), 1.0f) < 0.4f ? -0.05f : 0.0f;
            tone = body - 0.20f + links + (p.y < -0.26f ? 0.06f * light : 0.0f);
            return true;
        }
    }
    // The turret's parts, raised off the hull when it hangs from a crane.
    const Point hull = p;
    p.y += tank.turretLift;
    // Cupola, periscope and antenna.
    if (p.x > -0.34f && p.x < -0.08f && p.y > -0.87f && p.y < -0.75f) {
        tone = body + (p.y < -0.84f ? 0.22f : 0.04f) * light;
        return true;
    }
    if (SegmentDistance({-0.52f, -0.74f}, {-0.70f, -1.60f}, p.x, p.y) < 0.013f) {
        tone = body - 0.10f;
        return true;
    }
    // Barrel with a fume extractor and a muzzle brake, lit along its top.
    {
        Point tip = MuzzleLocal(tank, 1.30f), brake = MuzzleLocal(tank, 1.17f),
              fume = MuzzleLocal(tank, 0.60f), fumeEnd = MuzzleLocal(tank, 0.78f);
        float along = 0;
        float d = SegmentDistance(barrelPivot, tip, p.x, p.y, &along);
        float width = 0.042f - 0.008f * along;
        bool inBrake = SegmentDistance(brake, tip, p.x, p.y) < 0.060f;
        bool inFume = SegmentDistance(fume, fumeEnd, p.x, p.y) < 0.058f;
        if (d < width || inBrake || inFume) {
            float nx = -std::sin(tank.barrel), ny = -std::cos(tank.barrel);
            Point c = {barrelPivot.x + (tip.x - barrelPivot.x) * along,
                       barrelPivot.y + (tip.y - barrelPivot.y) * along};
            float side = ((p.x - c.x) * nx + (p.y - c.y) * ny) / 0.06f;  // 1 on top, -1 below
            tone = body - 0.02f + 0.20f * light * side;
            return true;
        }
    }
    // Turret: a low cast dome, lit on top, with a dark seam at the mantlet.
    if (InsidePolygon(turretShape, 7, p.x, p.y)) {
        float up = Clamp01((-0.49f - p.y) / 0.29f);
        tone = body + light * (0.26f * std::sqrt(up) - 0.04f + 0.05f * p.x);
        if (std::fabs(p.x - 0.32f) < 0.014f && p.y > -0.70f) tone -= 0.08f;
        if (p.y > -0.535f) tone -= 0.06f;
        return true;
    }
    p = hull;
    // Hull: a lit deck edge, the glacis, a shadow under the turret's overhang,
    // the fender line and a stowage box.
    if (InsidePolygon(hullShape, 6, p.x, p.y)) {
        tone = body;
        if (p.y < -0.46f) tone += 0.20f * light;
        if (p.x > 0.86f && p.y < -0.31f) tone += 0.12f * light;
        if (p.x > -0.62f && p.x < 0.46f && p.y < -0.43f && p.y > -0.49f) tone -= 0.10f;
        if (std::fabs(p.y + 0.33f) < 0.02f) tone -= 0.10f;
        if (p.y > -0.31f) tone -= 0.06f;
        if (p.x > -0.86f && p.x < -0.62f && p.y > -0.44f && p.y < -0.36f) tone += 0.07f * light;
        // With the turret lifted off, its ring gapes in the deck.
        if (tank.turretLift > 0 && p.x > -0.56f && p.x < 0.42f && p.y < -0.465f) tone = body - 0.22f;
        return true;
    }
    return false;
}

inline void PaintTank(Canvas& canvas, const Tank& tank) {
    float reach = tank.size * 2.4f;
    PaintShape(canvas, tank.x - reach, tank.ground - reach - tank.turretLift * tank.size, tank.x + reach,
               tank.ground + tank.size * 0.4f, [&](float x, float y, float& tone) {
                   bool inside = TankSample(tank, x, y, tone);
                   tone = Clamp01(tone);
                   return inside;
               });
}

// A soft shadow on the ground under a tank.
inline void PaintTankShadow(Canvas& canvas, const Tank& tank, float darkness) {
    for (int y = static_cast<int>(tank.ground - 4); y < tank.ground + tank.size * 0.25f; ++y)
        for (int x = static_cast<int>(tank.x - tank.size * 1.5f); x < tank.x + tank.size * 1.5f; ++x) {
            float dx = (x - tank.x) / (tank.size * 1.35f), dy = (y - tank.ground) / (tank.size * 0.16f);
            float v = SmoothStep(1.0f, 0.3f, std::sqrt(dx * dx + dy * dy));
            Blend(canvas, x, y, 0.05f, v * darkness);
        }
}

// The ground row under column x of a ridge, and the tilt there.
template <class RidgeFn>
Tank TankOn(RidgeFn ridgeAt, float x, float size, int facing, float barrel, float tone, float light) {
    float left = ridgeAt(x - size * 0.8f), right = ridgeAt(x + size * 0.8f);
    float tilt = std::atan2(right - left, size * 1.6f) * facing;
    Tank tank = {x,      std::max(left, right) * 0.5f + (left + right) * 0.25f + size * 0.07f,
                 size,   tilt,
                 barrel, facing,
                 tone,   light};
    return tank;
}

// ---------------------------------------------------------------------------
// Shell trails and debris

// A shell's flight: a parabola from `start` with velocity (vx, vy) per step
// under gravity g per step squared.
struct Flight {
    Point start;
    float vx, vy, gravity;
};

inline Point FlightAt(const Flight& flight, float t) {
    return {flight.start.x + flight.vx * t, flight.start.y + flight.vy * t + 0.5f * flight.gravity * t * t};
}

// Puffs of thin smoke along the flight from t0 to t1; older smoke (near t0)
// is wider and fainter.
inline void AddTrail(Canvas& layer, const Flight& flight, float t0, float t1, float width, float strength,
                     std::uint32_t seed) {
    int steps = static_cast<int>((t1 - t0) * 1.6f) + 1;
    for (int i = 0; i <= steps; ++i) {
        float t = t0 + (t1 - t0) * i / steps;
        float age = 1 - static_cast<float>(i) / steps;  // 1 oldest, 0 at the shell
        Point p = FlightAt(flight, t);
        float drift = (Noise(t * 0.05f, 3.0f, seed) - 0.5f) * 10 * age;
        AddPuff(layer, p.x + drift, p.y - age * 6, width * (0.5f + 1.4f * age),
                strength * (1.1f - 0.8f * age), seed + i);
    }
}

// Dark clods flung out of a blast along arcs, each with a faint streak of
// dust behind it.
inline void PaintDebris(Canvas& canvas, float cx, float cy, int count, float reach, Dice& dice) {
    for (int i = 0; i < count; ++i) {
        float angle = Roll(dice, -Pi * 0.92f, -Pi * 0.08f);
        float speed = Roll(dice, 0.45f, 1.0f) * reach;
        float size = Roll(dice, 1.0f, 3.2f);
        float t = Roll(dice, 0.55f, 1.0f);
        auto at = [&](float time) {
            return Point{cx + std::cos(angle) * speed * time,
                         cy + std::sin(angle) * speed * time + 0.45f * reach * time * time};
        };
        // A tapering streak of dust behind the clod.
        Point head = at(t), tail = at(t * 0.72f);
        PaintShape(
            canvas, std::min(head.x, tail.x) - 4, std::min(head.y, tail.y) - 4, std::max(head.x, tail.x) + 4,
            std::max(head.y, tail.y) + 4,
            [&](float x, float y, float& tone) {
                float along = 0;
                float d = SegmentDistance(tail, head, x, y, &along);
                tone = 0.20f;
                return d < size * 0.7f * along;
            },
            0.45f);
        // The clod: a lumpy pentagon.
        Point corners[5];
        float spin = Roll(dice, 0, 2 * Pi);
        for (int k = 0; k < 5; ++k) {
            float r = size * Roll(dice, 0.6f, 1.2f), a = spin + k * 2 * Pi / 5;
            corners[k] = {head.x + std::cos(a) * r, head.y + std::sin(a) * r};
        }
        PaintShape(canvas, head.x - 4, head.y - 4, head.x + 4, head.y + 4,
                   [&](float x, float y, float& tone) {
                       tone = 0.07f;
                       return InsidePolygon(corners, 5, x, y);
                   });
    }
}

// ---------------------------------------------------------------------------
// Output

// Error-diffuses the canvas to 16 greys; returns the nibbles.
inline std::vector<std::uint8_t> Quantise(const Canvas& canvas) {
    std::vector<float> work(canvas.tone);
    std::vector<std::uint8_t> levels(work.size());
    int w = canvas.width, h = canvas.height;
    for (int y = 0; y < h; ++y) {
        // Serpentine order keeps the diffusion from drifting to one side.
        bool leftward = y % 2 == 1;
        for (int i = 0; i < w; ++i) {
            int x = leftward ? w - 1 - i : i;
            size_t at = static_cast<size_t>(y) * w + x;
            float v = Clamp01(work[at]) * 15;
            int n = std::clamp(static_cast<int>(std::lround(v)), 0, 15);
            levels[at] = static_cast<std::uint8_t>(n);
            float error = (v - n) / 15;
            int ahead = leftward ? -1 : 1;
            auto spread = [&](int dx, int dy, float weight) {
                int nx = x + dx, ny = y + dy;
                if (nx >= 0 && nx < w && ny < h) work[static_cast<size_t>(ny) * w + nx] += error * weight;
            };
            spread(ahead, 0, 7 / 16.0f);
            spread(-ahead, 1, 3 / 16.0f);
            spread(0, 1, 5 / 16.0f);
            spread(ahead, 1, 1 / 16.0f);
        }
    }
    return levels;
}

// Writes rows of 8-bit samples as a PNG of the given colour type; `tool`
// names the painter in the messages.
inline bool WriteRows(const char* tool, const std::string& path, int width, int height, int colourType,
                      std::vector<png_bytep>& rows) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool ok = false;
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 9);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "%s: error writing %s\n", tool, path.c_str());
    return ok;
}

// Writes the canvas, quantised, as an 8-bit grey PNG.
inline bool WriteCanvas(const char* tool, const std::string& path, const Canvas& canvas) {
    std::vector<std::uint8_t> levels = Quantise(canvas);
    std::vector<png_byte> grey(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) grey[i] = static_cast<png_byte>(levels[i] * 17);
    std::vector<png_bytep> rows(canvas.height);
    for (int y = 0; y < canvas.height; ++y) rows[y] = grey.data() + static_cast<size_t>(y) * canvas.width;
    return WriteRows(tool, path, canvas.width, canvas.height, PNG_COLOR_TYPE_GRAY, rows);
}
