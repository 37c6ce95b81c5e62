#pragma once
// The view's annotations: scale bar, direction arrow, profile line. NOT BUILT YET: their
// options and state exist, and the drawing calls do nothing until the annotations are written.

#include <string>

extern int ScaleWidth;           // length of the scale bar, view pixels (40 at start)
extern int ArrowColor;           // 0xFF0000 at start
extern int ArrowTextColor;       // 0xFFFF00 at start
extern int ArrowTextBackground;  // 0x000000 at start

// The direction arrow (kept per file): its label, at most 255 bytes ("" = no arrow), and the
// file column and row it points to (0 at start; 0 or less shows the image's centre).
extern std::string ArrowText;
extern int ArrowX;
extern int ArrowY;

// The line profile's start (index 0) and end (index 1) as file column and row; -1 = not set.
extern int ProfileX[2];
extern int ProfileY[2];
// The colour of the profile line and of the profile's value curve (0xFF0000).
extern const int ProfileColor;

// Draw on the current view picture. Not built yet: do nothing.
void DrawScale();
void DrawArrow();
void DrawProfileLine();
