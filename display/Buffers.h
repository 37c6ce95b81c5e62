#pragma once
// The pictures and pixel buffers of the thumbnail and the view, held from their first
// build to shut-down (each 0 / null until made).

#include <cstdlib>

extern int ThumbBitmap;              // picture made from ThumbBits
extern int ViewBitmap;               // picture made from FilteredBits
extern int *ColorTable;              // 256 colours of 8-bit pictures
extern unsigned char *ViewBits;      // the unfiltered view
extern unsigned char *FilteredBits;  // the copy that the filters change
extern unsigned char *ThumbBits;     // the thumbnail

// Frees a buffer when it is set and sets it back to null.
template <typename T> inline void ReleaseBuffer(T *&buffer)
{
    if (buffer) {
        std::free(buffer);
        buffer = nullptr;
    }
}
