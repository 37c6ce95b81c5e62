#pragma once
// The thumbnail: the whole open file, one sample per thumbnail pixel, on the control window's
// thumbnail canvas. NOT BUILT YET: its sizes exist and the build does nothing.

#include <cstdint>

// Set by the control window's resize handler, which also allocates ThumbBits (0 at start).
extern uint32_t ThumbWidth;
extern uint32_t ThumbHeight;
extern uint32_t ThumbRowBytes;  // ThumbWidth x ImgPixDepth / 8: rows are never padded
// File pixels per thumbnail pixel across (Width / ThumbWidth) and down. They are one ratio
// unless the image is so tall that its thumbnail was capped in height; the builder, the frame
// and the clicks on the thumbnail all use these two (set with the sizes; 0 at start).
extern double ThumbRatioX;
extern double ThumbRatioY;

// Makes ThumbBits ready for a thumbnail of ThumbWidth x ThumbHeight pixels of ImgPixDepth bits
// (ThumbRowBytes with it): 0 when it is ready (no rows at all included), non-zero when the
// memory could not be had; the caller reports that. NOT BUILT YET: does nothing.
int AllocateThumbnail();

void CreateThumbnail();
