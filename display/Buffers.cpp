// The pictures and pixel buffers of the thumbnail and the view.

#include "display/Buffers.h"

#include "engine/Geometry.h"
#include "platform/ProcessExit.h"
#include "platform/UserInterface.h"

int ThumbBitmap = 0;
int ViewBitmap = 0;
int *ColorTable = nullptr;
unsigned char *ViewBits = nullptr;
unsigned char *FilteredBits = nullptr;
unsigned char *ThumbBits = nullptr;
uint32_t ThumbWidth = 0;
uint32_t ThumbHeight = 0;
uint32_t ThumbRowBytes = 0;
double ThumbRatioX = 0;
double ThumbRatioY = 0;

void CopySwappingRedAndBlue(const unsigned char *from, unsigned char *to, std::size_t bytes)
{
    // Stopping while i + 3 < bytes keeps the read of from[i + 3] inside the buffer. With bytes 10,
    // the pixels at 0 and 4 are copied, and bytes 8 and 9 of `to` are left as they were.
    for (std::size_t i = 0; i + 3 < bytes; i += 4) {
        to[i] = from[i + 2];
        to[i + 1] = from[i + 1];
        to[i + 2] = from[i];
        to[i + 3] = from[i + 3];
    }
}

void MakeGreyRamp(void *(*allocate)(std::size_t bytes))
{
    // Only depths of 8 bits or fewer use a table, and an existing table, such as a loaded palette,
    // is kept.
    if (ImgPixDepth > 8 || ColorTable)
        return;
    // The table has 2 to the power of the depth entries: 256 at depth 8. A depth of 0 or below
    // gives a single entry.
    const std::size_t entries = static_cast<std::size_t>(1) << (ImgPixDepth > 0 ? ImgPixDepth : 0);
    auto *table = static_cast<int *>(allocate(entries * sizeof(int)));
    if (!table)
        OutOfMemoryExit();
    for (std::size_t i = 0; i < entries; ++i)
        table[i] = MakeColor(static_cast<int>(i), static_cast<int>(i), static_cast<int>(i));
    // ColorTable is set only after every entry is filled.
    ColorTable = table;
}
