// What the codecs need from the user-interface layer: the on-screen picture of a
// panel or control as a bitmap, making a bitmap from pixels, putting a bitmap into a
// picture control, and a message box. The codecs call the platform only through
// PicSource, so that tests can put fakes in.
#pragma once

struct PictureSource {
    // The picture of `control` on `panel` without its label; a bitmap handle into *bitmap.
    // Returns a negative status on failure.
    int (*getCtrlDisplayBitmap)(int panel, int control, int includeLabel, int *bitmap);
    // The picture of the area (top, left, height, width; -1 reaches to the edge) of `panel`.
    int (*getPanelDisplayBitmap)(int panel, int scope, int top, int left, int height, int width,
                                 int *bitmap);
    // Allocates (malloc) the colour table, pixel and mask buffers sized for `bitmap`; a part
    // the bitmap does not have comes back as null. Negative on failure.
    int (*allocBitmapData)(int bitmap, int **colorTable, unsigned char **bits,
                           unsigned char **mask);
    // Fills the buffers from allocBitmapData and reports row bytes, bits per pixel and size.
    int (*getBitmapData)(int bitmap, int *rowBytes, int *pixelDepth, int *width, int *height,
                         int *colorTable, unsigned char *bits, unsigned char *mask);
    int (*discardBitmap)(int bitmap);
    // Makes a bitmap from pixels (colour table: 256 entries 0x00RRGGBB for 8 bits, or null).
    int (*newBitmap)(int rowBytes, int pixelDepth, int width, int height, const int *colorTable,
                     const unsigned char *bits, const unsigned char *mask, int *bitmap);
    int (*setCtrlBitmap)(int panel, int control, int imageId, int bitmap);
    void (*messagePopup)(const char *title, const char *message);
};

// The calls in use: the platform's own, unless a test has put fakes in.
extern PictureSource PicSource;

// The platform's calls that PicSource starts with (for restoring it after a replacement).
PictureSource DefaultPictureSource();
