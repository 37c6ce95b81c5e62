#include "codecs/PictureSource.h"

// Stand-ins used until the platform layer provides on-screen pictures and bitmaps:
// each picture call reports failure, the message box is dropped.
namespace {

int NoCtrlBitmap(int, int, int, int *bitmap)
{
    if (bitmap) *bitmap = 0;
    return -1;
}

int NoPanelBitmap(int, int, int, int, int, int, int *bitmap)
{
    if (bitmap) *bitmap = 0;
    return -1;
}

int NoBitmapAlloc(int, int **colorTable, unsigned char **bits, unsigned char **mask)
{
    if (colorTable) *colorTable = nullptr;
    if (bits) *bits = nullptr;
    if (mask) *mask = nullptr;
    return -1;
}

int NoBitmapData(int, int *, int *, int *, int *, int *, unsigned char *, unsigned char *)
{
    return -1;
}

int NoDiscard(int) { return -1; }

int NoNewBitmap(int, int, int, int, const int *, const unsigned char *, const unsigned char *,
                int *bitmap)
{
    if (bitmap) *bitmap = 0;
    return -1;
}

int NoSetCtrlBitmap(int, int, int, int) { return -1; }

void NoMessage(const char *, const char *) {}

} // namespace

// Constant-initialised, so the platform may replace it from any start-up code.
constinit const PictureSource StandIns{NoCtrlBitmap, NoPanelBitmap, NoBitmapAlloc, NoBitmapData,
                                       NoDiscard,    NoNewBitmap,   NoSetCtrlBitmap, NoMessage};

constinit PictureSource PicSource = StandIns;

PictureSource DefaultPictureSource() { return StandIns; }
