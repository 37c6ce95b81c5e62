#pragma once

// Canvases and bitmaps (platform/UserInterface.h): bitmaps made and read, the pictures of
// canvases, controls and panels, drawing on a canvas, the clipboard and the size of a text.

#include "platform/UiBasics.h"

// ---------------------------------------------------------------------------------------
// Canvases and bitmaps

// Bitmaps: pixel depth 8 (a colour table of 256 ints, 0x00RRGGBB), 24 (bytes red, green,
// blue) or 32 (a little-endian word 0xAARRGGBB: blue, green, red, alpha in memory; the
// alpha byte is kept but not drawn). Rows are bytesPerRow apart. A mask (one bit per
// pixel, rows padded to 16 bits, 1 = drawn) is optional.
int NewBitmap(int bytesPerRow, int pixelDepth, int width, int height, const int *colorTable,
              const unsigned char *bits, const unsigned char *mask, int *bitmapId);
int DiscardBitmap(int bitmapId);
int GetBitmapInfo(int bitmapId, int *colorTableSize, int *bitsSize, int *maskSize);
// Allocates (malloc) the buffers that GetBitmapData fills; a part the bitmap lacks gives a
// null pointer. The caller frees them.
int AllocBitmapData(int bitmapId, int **colorTable, unsigned char **bits, unsigned char **mask);
int GetBitmapData(int bitmapId, int *bytesPerRow, int *pixelDepth, int *width, int *height,
                  int *colorTable, unsigned char *bits, unsigned char *mask);
// The picture of a canvas as a 32-bit bitmap (no colour table, no mask).
int GetCtrlBitmap(int panel, int control, int imageId, int *bitmapId);
// Replaces a canvas's picture by the bitmap (a bitmapId of 0 clears it).
int SetCtrlBitmap(int panel, int control, int imageId, int bitmapId);
// What the control or panel shows on screen, as a 32-bit bitmap.
int GetCtrlDisplayBitmap(int panel, int control, int includeLabel, int *bitmapId);
int GetPanelDisplayBitmap(int panel, int scope, Rect area, int *bitmapId);
inline constexpr int VAL_VISIBLE_AREA = 0;
inline constexpr int VAL_FULL_PANEL = 1;

int CanvasDrawBitmap(int panel, int control, int bitmapId, Rect source, Rect destination);
int CanvasDrawLine(int panel, int control, Point start, Point end);
int CanvasDrawRect(int panel, int control, Rect rect, int drawMode);
int CanvasDrawOval(int panel, int control, Rect rect, int drawMode);
int CanvasDrawPoint(int panel, int control, Point point);
// The text in the pen colour on the pen fill colour (VAL_TRANSPARENT: no background),
// placed about the anchor by the alignment (VAL_UPPER_LEFT ...). The font name
// "NIAppMetaFont" (or any unknown name) is the application font.
int CanvasDrawTextAtPoint(int panel, int control, const char *text, const char *fontName,
                          Point anchor, int alignment);
// Fills the area with the canvas's background colour (ATTR_PICT_BGCOLOR).
int CanvasClear(int panel, int control, Rect area);
// Shows what has been drawn in the area.
int CanvasUpdate(int panel, int control, Rect area);
// The colour of one pixel of the canvas's picture.
int CanvasGetPixel(int panel, int control, Point point, int *color);

int ClipboardPutBitmap(int bitmapId);
// Whether the clipboard holds a picture, and the picture as a 32-bit bitmap.
int ClipboardGetBitmap(int *bitmapId, int *available);

// The rectangle CanvasDrawTextAtPoint takes for the text about the anchor: its box (see
// GetTextDisplaySize) placed by the alignment.
int GetTextRectAtPoint(const char *text, const char *fontName, Point anchor, int alignment,
                       Rect *rect);

// The size of a text as CanvasDrawTextAtPoint draws it (the box filled with the pen fill
// colour), in pixels.
int GetTextDisplaySize(const char *text, const char *fontName, int *height, int *width);
