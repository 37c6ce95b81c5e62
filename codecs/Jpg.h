// JPEG files: the baseline writer (a pixel buffer, or the on-screen picture of a panel
// or control), the readers and the pixel repacks. Results: 0 success, 1 failure.
#pragma once

// Writes 8-bit grey, 24-bit red-green-blue or 32-bit blue-green-red-x pixels to `path`.
// 32-bit pixels are repacked in place to 24-bit ones.
int Jpg_SaveBitmapToFile(unsigned char *bits, int rowBytes, int pixelDepth, int width, int height,
                         const char *path, int quality);
// Writes the on-screen picture of `control` (0: the whole panel) to `path`.
int Jpg_SavePanelControlToFile(int panel, int control, const char *path, int quality);
// Repacks `count` blue-green-red-x pixels into red-green-blue ones; dst may equal src.
void Jpg_CopyRGB32to24(unsigned char *dst, const unsigned char *src, int count);

// Reads `path` into a new buffer (1 grey or 3 colour bytes per pixel) that the caller
// frees; with bitmapId not null also makes a bitmap. After a failure the caller owns nothing.
int Jpg_ReadBitmapFromFile(int *bitmapId, unsigned char **bits, int *rowBytes, int *pixelDepth,
                           int *width, int *height, const char *path);
// Size and component count without decoding the rows.
int Jpg_GetProperties(int *rowBytes, int *pixelDepth, int *components, int *width, int *height,
                      const char *path);
// Shows the file's picture in a picture control.
int Jpg_ReadControlFromFile(int panel, int control, int imageId, const char *path);
// One grey byte per pixel: byte 1 of each pixel; dst may equal src.
void Jpg_CopyRGBtoGray(unsigned char *dst, const unsigned char *src, int count, int bytesPerPixel);
