// terrain.h - the landscape: generating it, converting between the height
// line and the ground cells, and drawing it.
#pragma once

// Fills gameState.surfaceY with a new landscape (seven rand draws).
void GenerateTerrain();
// Rewrites every ground cell from the height line.
void MaskFromSurface();
// Rewrites the height line from the ground cells.
void SurfaceFromMask();
// Draws the ground of all 800 columns in black; no refresh.
void DrawTerrain();
// Draws the ground of columns c - r .. c + r that lie on the screen, on
// rows top .. bottom only.
void DrawTerrainBand(int c, int r, int top, int bottom);
