#pragma once
// The thumbnail: the whole open file, one sample per thumbnail pixel, on the control window's
// thumbnail canvas. NOT BUILT YET: its sizes exist and the build does nothing.

#include <cstdint>

// Set by the control window's resize handler, which also allocates ThumbBits (0 at start).
extern uint32_t ThumbWidth;
extern uint32_t ThumbHeight;
extern uint32_t ThumbRowBytes;  // ThumbWidth x ImgPixDepth / 8: rows are never padded

void CreateThumbnail();
