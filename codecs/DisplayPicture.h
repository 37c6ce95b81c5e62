// The on-screen picture of a panel or control, copied out of its bitmap for a saver.
#pragma once

struct DisplayPicture {
    int bitmap;
    int *colorTable;     // null when the picture has none
    unsigned char *bits;
    unsigned char *mask; // null when the picture has none
    int rowBytes, pixelDepth, width, height;
};

// Takes the picture of `control` on `panel` (0: the whole panel) and copies its data out.
// Returns 0 on success; on failure everything taken is released and 1 returned.
int TakeDisplayPicture(int panel, int control, DisplayPicture *pic);

// Frees the buffers that exist and discards the bitmap.
void ReleaseDisplayPicture(DisplayPicture *pic);

// Packs 32-bit rows (blue, green, red, x) into 24-bit rows (red, green, blue) of
// 3 x width bytes, one after the other from the start of `bits`, row by row.
void PackRows32to24(unsigned char *bits, int rowBytes, int width, int height);
