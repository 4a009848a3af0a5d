// The program's logo (program data resource 2): a little-endian header of
// width and height (320 x 113), then the pixels, top row first, in
// blue-green-red-alpha order with the colour already multiplied by alpha.
#pragma once
#include <windows.h>

constexpr int LOGO_RESOURCE = 2;

// Draws the logo in area, as high as the area with its proportions kept
// (narrowed to the area's width when too wide), blended by its alpha over
// what is there. A missing or damaged resource draws nothing.
void draw_logo(HDC dc, const RECT& area);
