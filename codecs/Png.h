// PNG files: the parameters and text fields carried by the next file written, the
// writer (a pixel buffer, or the on-screen picture of a panel or control), the readers
// and the two single-channel pixel conversions. Results: 0 success, 1 failure.
#pragma once

// Parameters of the following saves (resolution in pixels per centimetre).
void Png_SetParameters(double gamma, int interlaced, double resolution, int compressionLevel,
                       int alpha32);
// The parameters as last set or read; a null pointer skips that value.
void Png_GetParameters(double *gamma, int *interlaced, double *resolution, int *compressionLevel,
                       int *alpha32);

// Write-side texts: a null or empty text empties the slot; compress non-zero asks for zTXt.
void Png_SetTextTitle(const char *text, int compress);
void Png_SetTextAuthor(const char *text, int compress);
void Png_SetTextDescription(const char *text, int compress);
void Png_SetTextCopyright(const char *text, int compress);
void Png_SetTextCreationTime(const char *text, int compress);
void Png_SetTextSoftware(const char *text, int compress);
void Png_SetTextDisclaimer(const char *text, int compress);
void Png_SetTextWarning(const char *text, int compress);
void Png_SetTextSource(const char *text, int compress);
void Png_SetTextComment(const char *text, int compress);

// Read-side texts of the last file read; never null, valid until the next read. A text over
// 8 MiB is not read: its slot is empty, as is that of a compressed text that unpacks to more.
const char *Png_GetTextTitle(void);
const char *Png_GetTextAuthor(void);
const char *Png_GetTextDescription(void);
const char *Png_GetTextCopyright(void);
const char *Png_GetTextCreationTime(void);
const char *Png_GetTextSoftware(void);
const char *Png_GetTextDisclaimer(void);
const char *Png_GetTextWarning(void);
const char *Png_GetTextSource(void);
const char *Png_GetTextComment(void);

// Writes `bits` (1, 8, 16, 24 or 32 bits per pixel) to `path`. 16- and 32-bit pixels are
// rearranged in place, so the buffer no longer holds the picture afterwards.
int Png_SaveBitmapToFile(unsigned char *bits, int rowBytes, int pixelDepth, int width, int height,
                         const char *path);
// Writes the on-screen picture of `control` (0: the whole panel) to `path`.
int Png_SavePanelControlToFile(int panel, int control, const char *path);

// Reads `path` into a new buffer (8-bit grey or 24-bit RGB, rows not padded) that the
// caller frees; with bitmapId not null also makes a 24-bit bitmap. After a failure the
// caller owns nothing.
int Png_ReadBitmapFromFile(int *bitmapId, unsigned char **bits, int *rowBytes, int *pixelDepth,
                           int *width, int *height, const char *path);
// The header values only: rowBytes is width x bitDepth / 8, without the channels.
int Png_GetProperties(int *rowBytes, int *bitDepth, int *channels, int *width, int *height,
                      const char *path);
// Shows the file's picture in a picture control.
int Png_ReadControlFromFile(int panel, int control, int imageId, const char *path);

// 1 bit per pixel from byte 1 of each pixel: set when it reaches `threshold`.
void Png_CopyRGBtoBW(unsigned char *dst, const unsigned char *src, int bytesPerPixel, int width,
                     int height, int threshold);
// One grey byte per pixel: byte 1 of each pixel; dst may equal src.
void Png_CopyRGBtoGray(unsigned char *dst, const unsigned char *src, int count, int bytesPerPixel);
