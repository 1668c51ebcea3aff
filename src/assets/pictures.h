// pictures.h - the screen pictures and the routines that draw them.
//
// A GreyPicture is the game's own 16-grey format: width and height as signed
// 16-bit little-endian words (the width even), then the pixel rows, the
// bottom row of the picture first, two pixels a byte with the left one in
// the high nibble; nibble n is grey 0x101010 * n.
#pragma once

typedef unsigned char GreyPicture;

// Bytes of a GreyPicture: the two size words and half a byte a pixel.
constexpr int GreyPictureBytes(int width, int height) { return 4 + width * height / 2; }

// Draws `picture` pixel by pixel so that it covers rows y + 1 .. y + height.
void DrawGreyPicture(int x, int y, const GreyPicture* picture);
// Fourteen rectangle outlines from 0xD0D0D0 at the edge to black inside.
void GreyFrame();

// ClearScreen, the settings picture at (0, 0), then the GreyFrame.
void SettingsBackground();

// The pictures made from art/ at build time, each declared with its exact
// length so that a picture of another size fails to compile where it is
// generated.
// The main menu's pictures: two 400 x 300 above, one 800 x 300 below.
extern const GreyPicture menuPictureLeft[GreyPictureBytes(400, 300)];
extern const GreyPicture menuPictureRight[GreyPictureBytes(400, 300)];
extern const GreyPicture menuPictureLower[GreyPictureBytes(800, 300)];
// The 800 x 600 backgrounds of the player setup, the settings and the
// story pages, and the 800 x 100 banner of the shop.
extern const GreyPicture setupPicture[GreyPictureBytes(800, 600)];
extern const GreyPicture settingsPicture[GreyPictureBytes(800, 600)];
extern const GreyPicture storyPicture[GreyPictureBytes(800, 600)];
extern const GreyPicture shopBanner[GreyPictureBytes(800, 100)];
