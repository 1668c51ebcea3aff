// coarse_reference.h - the coarse aiming flight evaluated plainly, one step
// of 0.01 time units after another, as the reference that the game's fast
// evaluation must match landing point for landing point.
//
// Written straight from the rules of the coarse flight, without any
// skipping: integer steps, truncating divisions of possibly negative
// values, 64-bit intermediate products, the wall events that restart the
// segment at t = 0, and the same step limit as the game's version.  It
// models how the game's flight jumps over quiet steps, not the rules
// themselves: those, and the step limit, are held by the landing points
// worked out by hand in simulate_test.cpp, which both flights must give.
#pragma once

#include <cmath>
#include <cstdint>

#include "ai/aim.h"
#include "core/state.h"

namespace reference {

// Float to integer, truncating toward zero, saturating like the game's.
inline std::int64_t Trunc(float f) {
    if (!(f == f)) return 0;
    if (f >= 2147483647.0f) return 2147483647;
    if (f <= -2147483647.0f) return -2147483647;
    return static_cast<std::int64_t>(f);
}

// Landing point of the coarse flight; `steps` counts the steps evaluated.
inline void PlainCoarse(float x0, float y0, float v, float theta, int& landX, int& landY,
                        long long* steps = nullptr) {
    std::int64_t V = Trunc(v);
    std::int64_t C = Trunc(std::cos(theta) * 1000.0f);
    std::int64_t S = Trunc(std::sin(theta) * 1000.0f);
    std::int64_t originX = Trunc(x0), originY = Trunc(y0);
    const std::int64_t W = gameState.windForce / 10;
    // Bounce and wrap-around need closed sides; any other pair of settings
    // leaves the sides open.
    const bool bounce = gameSettings.transparentSideWalls == 0 && gameSettings.reflectWalls == 1;
    const bool open = !bounce && !(gameSettings.transparentSideWalls == 0 && gameSettings.reflectWalls == 0);
    std::int64_t X = 0, Y = 0;
    long long count = 0;
    for (std::int64_t t = 0;; ++t) {
        X = originX + (C * (V * t)) / 100000 + ((W * t * t) / 2) / 100000;
        Y = originY - (S * t * V) / 100000 + (49 * t * t) / 100000;
        bool landed = false;
        if (X >= 0 && X <= 799) {
            if (t > 0 && (Y > 598 || Y >= gameState.surfaceY[X])) landed = true;
        } else if (!open) {
            const std::int64_t VX = (C * V) / 1000 + (t * (W / 10)) / 100;
            const std::int64_t VY = (9 * t) / 100 - (S * V) / 1000;
            const double vx = static_cast<double>(VX), vy = static_cast<double>(VY);
            const float P = static_cast<float>(std::sqrt(vx * vx + vy * vy));
            if (P != 0) {
                S = Trunc(static_cast<float>(VY * -1000) / P);
                C = Trunc(static_cast<float>(VX * (bounce ? -1000 : 1000)) / P);
            }
            V = Trunc(P);
            if (bounce) {
                originX = X < 0 ? 0 : 799;
            } else {
                originX = 800 - X;
                if (originX < 0) originX = 0;
                if (originX > 799) originX = 799;
            }
            originY = Y;
            t = 0;
            X = originX;
            Y = originY;
        }
        if (Y > 598) landed = true;
        ++count;
        if (landed || count >= CoarseStepLimit) break;
    }
    if (steps) *steps = count;
    landX = static_cast<int>(X < INT32_MIN ? INT32_MIN : X > INT32_MAX ? INT32_MAX : X);
    landY = static_cast<int>(Y < INT32_MIN ? INT32_MIN : Y > INT32_MAX ? INT32_MAX : Y);
}

}  // namespace reference
