#pragma once
// The view's annotations: scale bar, direction arrow, profile line. NOT BUILT YET: only
// their options exist.

extern int ScaleWidth;           // length of the scale bar, view pixels (40 at start)
extern int ArrowColor;           // 0xFF0000 at start
extern int ArrowTextColor;       // 0xFFFF00 at start
extern int ArrowTextBackground;  // 0x000000 at start
