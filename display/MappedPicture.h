#pragma once
// The mapped view picture: the colours of the last mapping pass (view3d/Mapping) as a picture on
// the view window's mapped canvas, which lies under or over the picture canvas at the same place
// and size.

#include "view3d/Mapping.h"

// The mapped view picture of the last pass that had colours (a 32-bit bitmap of the pass's grid
// size), or 0.
extern int MapBitmap;

// For a pass with colours: discards the previous MapBitmap, makes it anew from the colours (the
// array is the bitmap's pixel data as it stands, 0xAARRGGBB words, rows back to back) and draws it
// on the mapped canvas from its top-left corner; which canvas is in front does not change. A pass
// without colours leaves the picture as it is (closing the mapping file leaves the last one).
// Whether a new picture was drawn.
bool DrawMappedPicture(const MappingPass &pass);

// Discards MapBitmap (if any); 0 afterwards. The canvas keeps what it shows.
void DiscardMappedPicture();
