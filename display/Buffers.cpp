// The pictures and pixel buffers of the thumbnail and the view.

#include "display/Buffers.h"

int ThumbBitmap = 0;
int ViewBitmap = 0;
int *ColorTable = nullptr;
unsigned char *ViewBits = nullptr;
unsigned char *FilteredBits = nullptr;
unsigned char *ThumbBits = nullptr;
