// placeholder
#include "ballistics/raster.h"
// Both numeric helpers return 0 whatever their argument; the three drawing functions draw nothing.
std::int32_t RoundToInt(float) { return 0; }
float AbsFloat(float) { return 0; }
void InvertSprite(int, int, const ByteSprite&) {}
void FillDisc(int, int, int, int) {}
void FillTriangle(int, int, int, int, int, int, int) {}
