// touch.h - the battle's touch controls: taps on the weapon bar, tap aiming,
// drag power and the arrow buttons of the angle and power cells.  The
// battle handler passes every pointer event here with its column and row.
#pragma once

// Pointer pressed: remembers where a drag on the field begins.
void TouchPress(int column, int row);
// Pointer released: weapon choice, aiming gestures and the arrow buttons.
void TouchRelease(int column, int row);
// Pointer held: the open arrows step by 10 degrees or 100 power.
void TouchHold(int column, int row);

// Twice the distance from the press to the release, truncated.
int DragDistance(int downX, int downY, int upX, int upY);
// The power a drag of `distance` (more than 19) sets: distance - 30, kept
// within 10..990, rounded down to tens.
int DragPower(int distance);
// The barrel angle a tap at (X, Y) gives a tank at (x, y), in single
// precision; a point below the tank's row gives 0 or 180.
int TapAimAngle(int x, int y, int X, int Y);
