// The thumbnail build.

#include "display/Thumbnail.h"

uint32_t ThumbWidth = 0;
uint32_t ThumbHeight = 0;
uint32_t ThumbRowBytes = 0;
double ThumbRatioX = 0;
double ThumbRatioY = 0;

int AllocateThumbnail()
{
    return 0;
}

void CreateThumbnail() {}
