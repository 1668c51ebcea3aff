// placeholder
#include "terrain/terrain.h"
void GenerateTerrain() {}
void MaskFromSurface() {}
void SurfaceFromMask() {}
void DrawTerrain() {}
void DrawTerrainBand(int, int) {}
