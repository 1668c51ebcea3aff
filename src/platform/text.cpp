// text.cpp - placeholder until the FreeType text renderer lands.
#include "platform/host.h"
struct Font { int size; };
Font* OpenFont(const char*, int size, int) { return new Font{size}; }
void CloseFont(Font* font) { delete font; }
void SetFont(Font*, int) {}
void DrawString(int, int, const char*) {}
int StringWidth(const char*) { return 0; }
bool CheckFonts() { return true; }
void DrawTextRect(int, int, int, int, const char*, int) {}
