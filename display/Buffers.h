#pragma once
// The pictures and pixel buffers of the thumbnail and the view, held from their first
// build to shut-down (each 0 / null until made).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern int ThumbBitmap;              // picture made from ThumbBits
extern int ViewBitmap;               // picture made from FilteredBits
extern int *ColorTable;              // 256 colours of 8-bit pictures
extern unsigned char *ViewBits;      // the unfiltered view
extern unsigned char *FilteredBits;  // the copy that the filters change
extern unsigned char *ThumbBits;     // the thumbnail

// The thumbnail's size, set by the control window's resize handler (0 at start);
// AllocateThumbnail (display/Thumbnail.h) makes ThumbBits for it.
extern uint32_t ThumbWidth;
extern uint32_t ThumbHeight;
extern uint32_t ThumbRowBytes;  // ThumbWidth x ImgPixDepth / 8: rows are never padded
// File pixels per thumbnail pixel across (Width / ThumbWidth) and down. They are one ratio
// unless the image is so tall that its thumbnail was capped in height; the builder, the frame
// and the clicks on the thumbnail all use these two (set with the sizes; 0 at start).
extern double ThumbRatioX;
extern double ThumbRatioY;

// Copies `bytes` bytes of 32-bit pixels (red, green, blue, alpha, as the buffers hold them) into
// `to` in the platform's 32-bit bitmap order (blue, green, red, alpha): bytes 0 and 2 of each
// pixel exchanged. A trailing partial pixel is not copied.
void CopySwappingRedAndBlue(const unsigned char *from, unsigned char *to, std::size_t bytes);

// Makes ColorTable the grey ramp (entry i the colour i, i, i) when 8-bit pictures need a table
// and none exists (a loaded palette stays). `allocate` gives the table's zeroed bytes; when it
// fails the program ends with the out-of-memory message.
void MakeGreyRamp(void *(*allocate)(std::size_t bytes));

// Frees a buffer when it is set and sets it back to null.
template <typename T> inline void ReleaseBuffer(T *&buffer)
{
    if (buffer) {
        std::free(buffer);
        buffer = nullptr;
    }
}
