// flight.cpp - the flight of a shot's shells, from the barrel tip to where
// each one stops on a tank, on the ground or at the bottom of the screen.
//
// Units: pixels and abstract time units.  Gravity pulls 9.8 px per unit
// squared toward larger rows; the wind w = windForce x 0.01 pushes toward
// larger columns.  Screen coordinates: column x 0..799, row y 0..599 growing
// downward; the field is rows 55..599.
//
// Every shell flies on parabola segments: a segment starts at the launch
// point or at a side-wall event, and the position within it is evaluated in
// closed form from the segment's origin and time.  The shell state is single
// precision; only the set-up (speed, angle, wind) is computed in double.
//
// The flight goes in passes: each pass handles every shell once, the
// stopped ones at their frozen place, adjusts every shell's time step (the
// stopped ones' too) and advances each active shell by its own step.  A
// flight clock, advanced by the smallest step of all, paces the screen
// refreshes and the marker shown over shells above the field.  The
// flight ends when every shell has stopped, or after FlightPassLimit passes.
//
// Reads gameState (windForce, surfaceY, the tanks) and gameSettings; it
// changes no game data, it only draws.  The per-shell state lives in a
// fixed array of MaxShells on the stack, so a flight allocates nothing.
#include "ballistics/flight.h"

#include <algorithm>
#include <cmath>

#include "ballistics/field_access.h"
#include "draw/raster.h"
#include "platform/platform.h"
#include "terrain/field.h"

namespace {

const float Gravity = 9.8f;
const float LongestStep = 2.0f;      // |dx| + |dy| of one step, pixels
const float RefreshInterval = 2.5f;  // of the flight clock between refreshes
const float FirstStep = 0.1f;
const int MarkerRow = 57;    // top row of the marker above the field
const int TrailTopRow = 56;  // shells above this row show the marker

struct FlightShell {
    float x0, y0;          // origin of the current segment
    float t;               // time since the segment began
    float v;               // speed at the segment origin
    float c, s;            // direction at the segment origin, s > 0 upward
    float dt;              // this shell's step; only ever halved
    float x, y;            // current position
    int column, row;       // RoundToInt of the position: where it is tested and drawn
    int active;            // 1 while flying
    int markerX, markerY;  // where the marker is shown; both -1 when none
};

// The state of one flight.
struct Flight {
    FlightShell shells[MaxShells];
    int count;
    float wind;
    SideWalls walls;
    bool animate;        // immediateTrajectory 0: refreshes and markers
    bool refreshMoment;  // this pass falls on a refresh of the flight clock
};

// AbsFloat's rule, inline: the step test runs in every pass of every shell.
inline float StepAbs(float f) { return f > 0.0f ? f : f < 0.0f ? -f : 0.0f; }

bool InsideColumns(float x) { return x >= 0.0f && x <= 799.0f; }

// A new segment from the shell's current position, moving at velocity
// (vx, vy) (vy downward positive) with the horizontal motion kept or
// reversed.  A shell at rest keeps its direction: it has none to divide out.
void StartSegment(FlightShell& shell, float vx, float vy, bool reverse) {
    const float p = std::sqrt(vx * vx + vy * vy);
    if (p > 0.0f) {
        shell.c = (reverse ? -vx : vx) / p;
        shell.s = -vy / p;
    }
    shell.v = p;
    shell.x0 = shell.x;
    shell.y0 = shell.y;
    shell.t = 0.0f;
}

void MeetSideWall(FlightShell& shell, const Flight& flight) {
    if (!(shell.x > 799.0f || shell.x < 0.0f) || flight.walls == SideWalls::Open) return;
    const float vx = shell.v * shell.c + flight.wind * shell.t;
    const float vy = Gravity * shell.t - shell.v * shell.s;
    if (flight.walls == SideWalls::Bounce) {
        shell.x = shell.x < 0.0f ? 0.0f : 799.0f;
        StartSegment(shell, vx, vy, true);
    } else {
        // Out on one side, back in at the other.
        shell.x = std::clamp(800.0f - shell.x, 0.0f, 799.0f);
        StartSegment(shell, vx, vy, false);
    }
}

// True when the shell has come to rest.
bool ShellStops(const FlightShell& shell) {
    const int column = shell.column, row = shell.row;
    if (InsideColumns(shell.x) && shell.t > 0.0f) {
        const int tanks = TanksInPlay();
        for (int k = 0; k < tanks; ++k) {
            const Tank& tank = gameState.tanks[k];
            if (tank.health > 0 && column >= tank.x - 10 && column <= tank.x + 10 && row >= tank.y - 7 &&
                row <= tank.y)
                return true;
        }
        if (row >= gameState.surfaceY[column]) return true;
    }
    return row > 598;
}

void EraseMarker(FlightShell& shell) {
    if (shell.markerY == -1) return;
    InvertSprite(shell.markerX, shell.markerY, offscreenMarker);
    shell.markerX = shell.markerY = -1;
}

// The trail dot inside the field, or the marker over a shell above it.
void DrawShell(FlightShell& shell, const Flight& flight) {
    if (!InsideColumns(shell.x)) return;
    if (shell.y >= TrailTopRow && shell.y <= 599.0f) {
        // A 2 x 2 square whose lower right pixel is the shell's position.
        DrawRect(shell.column - 1, shell.row - 1, 2, 2, Black);
        EraseMarker(shell);
    } else if (shell.y < TrailTopRow && flight.refreshMoment) {
        EraseMarker(shell);
        shell.markerX = static_cast<int>(shell.x - 9.0f);  // toward zero
        shell.markerY = MarkerRow;
        InvertSprite(shell.markerX, shell.markerY, offscreenMarker);
    }
}

void FlyPass(FlightShell& shell, const Flight& flight) {
    if (shell.active) {
        const float t = shell.t;
        shell.x = shell.x0 + shell.v * shell.c * t + 0.5f * flight.wind * t * t;
        shell.y = shell.y0 - shell.v * shell.s * t + 0.5f * Gravity * t * t;
        shell.dt = FlightStep(shell.v, shell.c, shell.s, flight.wind, t, shell.dt);
        MeetSideWall(shell, flight);
        shell.column = RoundToInt(shell.x);
        shell.row = RoundToInt(shell.y);
        if (ShellStops(shell)) shell.active = 0;
    } else {
        // A stopped shell is handled at its frozen place again.  Without
        // animation nothing can have changed its dot and the clock paces
        // nothing, so there is nothing to do.
        if (!flight.animate) return;
        // Its step is adjusted at its frozen time like every shell's: the
        // smallest step of the pass moves the clock.  A shell that stopped
        // in the pass it met a side wall still has the step of its old
        // segment, and the bounce may have made it faster.
        shell.dt = FlightStep(shell.v, shell.c, shell.s, flight.wind, shell.t, shell.dt);
    }
    DrawShell(shell, flight);
    if (shell.active) shell.t += shell.dt;
}

void SetUpShell(FlightShell& shell, int x, int y, int power, int angle, float wind) {
    shell = FlightShell{};
    shell.x0 = shell.x = static_cast<float>(x);
    shell.y0 = shell.y = static_cast<float>(y);
    shell.v = static_cast<float>(power * 0.2);
    const float theta = static_cast<float>(angle * 3.141592653589793 / 180);
    shell.c = std::cos(theta);
    shell.s = std::sin(theta);
    shell.active = 1;
    shell.markerX = shell.markerY = -1;
    shell.dt = FlightStep(shell.v, shell.c, shell.s, wind, 0.0f, FirstStep);
}

}  // namespace

SideWalls SideWallsRule() {
    if (gameSettings.transparentSideWalls == 0 && gameSettings.reflectWalls == 1) return SideWalls::Bounce;
    if (gameSettings.transparentSideWalls == 0 && gameSettings.reflectWalls == 0) return SideWalls::Wrap;
    return SideWalls::Open;
}

float FlightStep(float v, float c, float s, float w, float t, float dt) {
    for (;;) {
        const float dx = v * c * dt + w * t * dt + 0.5f * w * dt * dt;
        const float dy = -v * s * dt + Gravity * t * dt + 0.5f * Gravity * dt * dt;
        // Not "<=": a step of a NaN length ends the halving too.
        if (!(StepAbs(dx) + StepAbs(dy) > LongestStep)) return dt;
        dt *= 0.5f;
    }
}

void FlyProjectiles(int n, const int* startX, const int* startY, const int* power, const int* angle,
                    int* stopX, int* stopY, TankId shooter, int eraseTrails) {
    if (n < 1) return;
    Flight flight;
    flight.count = std::min(n, static_cast<int>(MaxShells));
    flight.wind = static_cast<float>(gameState.windForce * 0.01);
    flight.walls = SideWallsRule();
    flight.animate = gameSettings.immediateTrajectory == 0;
    for (int i = 0; i < flight.count; ++i)
        SetUpShell(flight.shells[i], startX[i], startY[i], power[i], angle[i], flight.wind);
    // The field bottom: the refreshes of the flight stop at the lowest ground.
    const int bottom = *std::max_element(gameState.surfaceY, gameState.surfaceY + TerrainColumns);

    float clock = 0.0f, lastRefresh = 0.0f;
    for (int pass = 1;; ++pass) {
        flight.refreshMoment = flight.animate && clock - lastRefresh > RefreshInterval;
        bool flying = false;
        float step = 1.0f;
        for (int i = 0; i < flight.count; ++i) {
            FlightShell& shell = flight.shells[i];
            FlyPass(shell, flight);
            flying = flying || shell.active;
            step = std::min(step, shell.dt);
        }
        if (flight.refreshMoment) {
            PartialUpdateBW(0, FieldTop, FieldWidth, bottom - FieldTop);
            lastRefresh = clock;
        }
        if (!flying || pass == FlightPassLimit) break;
        clock += step;
    }

    PartialUpdateBW(0, FieldTop, FieldWidth, FieldHeight);
    if (eraseTrails == 1) RedrawField(shooter);
    for (int i = 0; i < flight.count; ++i) {
        stopX[i] = flight.shells[i].column;
        stopY[i] = flight.shells[i].row;
    }
}
