// The pictures and pixel buffers of the thumbnail and the view.

#include "display/Buffers.h"

int ThumbBitmap = 0;
int ViewBitmap = 0;
int *ColorTable = nullptr;
unsigned char *ViewBits = nullptr;
unsigned char *FilteredBits = nullptr;
unsigned char *ThumbBits = nullptr;

void CopySwappingRedAndBlue(const unsigned char *from, unsigned char *to, std::size_t bytes)
{
    for (std::size_t i = 0; i + 3 < bytes; i += 4) {
        to[i] = from[i + 2];
        to[i + 1] = from[i + 1];
        to[i + 2] = from[i];
        to[i + 3] = from[i + 3];
    }
}
