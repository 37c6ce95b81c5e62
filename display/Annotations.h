#pragma once
// The view's annotations: the distance scale bar, the direction arrow with its label and the line
// of the line profile. Each is drawn over the picture the view window shows now by the overlays'
// painter (display/OverlayPainter), on both of its canvases, element by element; nothing is erased
// first, so an annotation drawn again by itself (the scale bar at a zoom change) lands on top of
// the last one. A change of an overlay draws them all again over the built picture instead
// (display/View's RedrawOverlays).

#include <string>

extern int ScaleWidth;           // length of the scale bar, view pixels (40 at start)
extern int ArrowColor;           // lines of the bar and the arrow (0xFF0000 at start)
extern int ArrowTextColor;       // text of both labels (0xFFFF00 at start)
extern int ArrowTextBackground;  // halo under the lines, box behind the labels (0x000000)

// The direction arrow (kept per file): its label, at most 255 bytes ("" = no arrow), and the
// file column and row it points to (0, 0 at start: the file's top-left pixel is a target like any
// other; the properties dialog offers the image's centre while they are 0 or less).
extern std::string ArrowText;
extern int ArrowX;
extern int ArrowY;

// The line profile's start (index 0) and end (index 1) as file column and row; -1 = not set.
extern int ProfileX[2];
extern int ProfileY[2];
// The colour of the profile line and of the profile's value curve (0xFF0000).
extern const int ProfileColor;

// The scale bar: when the file has a physical horizontal unit (display/Units.h), a bar of
// ScaleWidth view pixels with a tick at each end on row height - 5, and right of it the label
// "%.0f" of UnitsPerPixel x Zoom x ScaleWidth followed by Unit (0.5 "m" per pixel at zoom 4 over
// 40 pixels: "80m"). The product is taken in doubles, so that no zoom and length can wrap it.
void DrawScale();
// The scale bar's label as DrawScale writes it.
std::string ScaleLabel();
// The arrow: when ArrowText is not empty, a 25-pixel arrow whose tip sits on view pixel (27, 27)
// and points at (ArrowX, ArrowY) as it lies from the file point under the tip (right when that
// is the target itself), with ArrowText beyond the tip. Differences in 64 bits.
void DrawArrow();
// The profile line: when both profile points are set, one line between their view positions
// ((file point - region's corner) / Zoom, truncated toward zero); the canvas clips what lies
// outside it.
void DrawProfileLine();
