// fine_reference.h - the fine aiming flight evaluated plainly, every step
// one after another, as the reference that the game's flight must match
// landing point for landing point.
//
// Written straight from the rules of the fine flight: one time step chosen
// at the start, t accumulated by adding it, the position of every step in
// single precision, the side walls that restart the segment at t = 0, the
// rounded column and row tested against the ground and the bottom, and the
// same step limit as the game's version.  It models how the game's flight
// passes over quiet steps, not the rules themselves: those are held by the
// landing points worked out by hand in simulate_test.cpp.
#pragma once

#include <algorithm>
#include <cmath>

#include "ai/aim.h"
#include "core/state.h"
#include "draw/raster.h"

namespace reference {

// Landing point of the fine flight; `steps` counts the steps evaluated.
inline void PlainFine(float x0, float y0, float v, float theta, int& landX, int& landY,
                      long long* steps = nullptr) {
    const float a = static_cast<float>(gameState.windForce) / -100.0f;
    float c = std::cos(theta), s = std::sin(theta);
    float dt = 0.1f;
    while (AbsFloat(a * dt * dt * 0.5f - v * dt * c) + AbsFloat(v * dt * s - 9.8f * dt * dt * 0.5f) > 4.0f)
        dt *= 0.5f;
    // Bounce and wrap-around need closed sides; any other pair of settings
    // leaves the sides open.
    const bool bounce = gameSettings.transparentSideWalls == 0 && gameSettings.reflectWalls == 1;
    const bool open = !bounce && !(gameSettings.transparentSideWalls == 0 && gameSettings.reflectWalls == 0);
    float t = 0;
    int X = 0, Y = 0;
    long long count = 0;
    for (int step = 1;; ++step) {
        float x = x0 + v * t * c - 0.5f * a * t * t;
        const float y = y0 - v * t * s + 0.5f * 9.8f * t * t;
        if ((x > 799 || x < 0) && !open) {
            const float vx = v * c - a * t, vy = 9.8f * t - v * s;
            const float speed = std::sqrt(vx * vx + vy * vy);
            if (bounce)
                x = x < 0 ? 0.0f : 799.0f;
            else
                x = std::clamp(800.0f - x, 0.0f, 799.0f);
            if (speed != 0) {
                s = -vy / speed;
                c = bounce ? -vx / speed : vx / speed;
            }
            v = speed;
            x0 = x;
            y0 = y;
            t = 0;
        }
        X = RoundToInt(x);
        Y = RoundToInt(y);
        ++count;
        if (x >= 0 && x <= 799 && t > 0 && (Y >= gameState.surfaceY[X] || Y > 598)) break;
        if (Y > 598 || step >= FineStepLimit) break;
        t += dt;
    }
    if (steps) *steps = count;
    landX = X;
    landY = Y;
}

}  // namespace reference
