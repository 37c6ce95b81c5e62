// The on-screen picture of a panel or control, copied out of its bitmap for a saver, and
// the way back: a picture file shown in a picture control.
#pragma once

struct DisplayPicture {
    int bitmap;
    int *colorTable;  // null when the picture has none
    unsigned char *bits;
    unsigned char *mask;  // null when the picture has none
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

// The refusals that the panel savers share: a picture with a colour table or of fewer than
// 16 bits per pixel, and a masked one, get a message box naming the saver (e.g. "SaveAsPng").
// Returns 1 after such a box, 0 when the picture can be saved.
int RefuseDisplayPicture(const DisplayPicture &pic, const char *saverName);

// Takes the on-screen picture of `control` (0: the whole panel), refuses it as above or hands it
// to save(pic), and releases it. Returns 1 when it could not be taken or was refused, else what
// save returns.
template <typename Save>
int SaveDisplayPicture(int panel, int control, const char *saverName, Save save)
{
    DisplayPicture pic;
    if (TakeDisplayPicture(panel, control, &pic))
        return 1;
    const int result = RefuseDisplayPicture(pic, saverName) ? 1 : save(pic);
    ReleaseDisplayPicture(&pic);
    return result;
}

// A picture file reader: pixels into a new buffer and, with bitmapId not null, a bitmap.
using PictureFileReader = int (*)(int *bitmapId, unsigned char **bits, int *rowBytes,
                                  int *pixelDepth, int *width, int *height, const char *path);

// Reads `path` with `read`, puts its bitmap into picture control `control` of `panel` as image
// `imageId` and discards the bitmap and the pixels. 0 on success, 1 on failure.
int ReadFileIntoControl(PictureFileReader read, int panel, int control, int imageId,
                        const char *path);
