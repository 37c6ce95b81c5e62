// On-screen pictures for the savers (taken, refused, repacked) and picture files shown in controls.
#include "codecs/DisplayPicture.h"
#include "codecs/Jpg.h"
#include "codecs/PictureSource.h"

#include <cstddef>
#include <cstdlib>
#include <string>

int TakeDisplayPicture(int panel, int control, DisplayPicture *pic)
{
    *pic = DisplayPicture{0, nullptr, nullptr, nullptr, 0, 0, 0, 0};
    int bitmap = 0;
    int status = control ? PicSource.getCtrlDisplayBitmap(panel, control, 0, &bitmap)
                         : PicSource.getPanelDisplayBitmap(panel, 0, 0, 0, -1, -1, &bitmap);
    if (status < 0 || bitmap <= 0)
        return 1;
    // The bitmap is recorded before anything is allocated, so every later failure can hand the
    // whole picture to ReleaseDisplayPicture, which discards it along with any buffers.
    pic->bitmap = bitmap;
    if (PicSource.allocBitmapData(bitmap, &pic->colorTable, &pic->bits, &pic->mask) < 0) {
        ReleaseDisplayPicture(pic);
        return 1;
    }
    // A successful call that still leaves no pixel buffer counts as a failure, since every saver
    // needs the bits.
    if (PicSource.getBitmapData(bitmap, &pic->rowBytes, &pic->pixelDepth, &pic->width, &pic->height,
                                pic->colorTable, pic->bits, pic->mask)
            < 0
        || !pic->bits) {
        ReleaseDisplayPicture(pic);
        return 1;
    }
    return 0;
}

void ReleaseDisplayPicture(DisplayPicture *pic)
{
    // free ignores null pointers, so a picture taken only in part is released by the same steps.
    free(pic->colorTable);
    free(pic->bits);
    free(pic->mask);
    // Nulling the pointers and zeroing the bitmap afterwards make a second release do nothing.
    pic->colorTable = nullptr;
    pic->bits = nullptr;
    pic->mask = nullptr;
    if (pic->bitmap > 0)
        PicSource.discardBitmap(pic->bitmap);
    pic->bitmap = 0;
}

// The JPEG writer's repacking of one row, here beside the repacking of whole pictures that
// the savers share.
void Jpg_CopyRGB32to24(unsigned char *dst, const unsigned char *src, int count)
{
    for (int i = 0; i < count; i++) {
        // Source pixel i starts at byte 4i and destination pixel i at byte 3i, never after it, so
        // dst may equal src; e.g. bytes (10, 20, 30, 255) become (30, 20, 10) and the fourth byte
        // is dropped.
        const unsigned char *s = src + static_cast<size_t>(i) * 4;
        unsigned char blue = s[0], green = s[1], red = s[2];
        unsigned char *d = dst + static_cast<size_t>(i) * 3;
        d[0] = red;
        d[1] = green;
        d[2] = blue;
    }
}

// Example: width 2 with rowBytes 8 reads row 1 from byte 8 and writes it from byte 6, ahead of its
// source.
void PackRows32to24(unsigned char *bits, int rowBytes, int width, int height)
{
    // Each destination row starts at or before its source row, and within a row each
    // pixel is read before its bytes are overwritten, so this works in place.
    for (int r = 0; r < height; r++)
        Jpg_CopyRGB32to24(bits + static_cast<size_t>(r) * 3 * width,
                          bits + static_cast<size_t>(r) * rowBytes, width);
}

int RefuseDisplayPicture(const DisplayPicture &pic, const char *saverName)
{
    const std::string saver = saverName;
    // An 8-bit palette picture, for instance, is refused here before the mask is even looked at.
    if (pic.colorTable || pic.pixelDepth < 16) {
        PicSource.messagePopup("PNG Error",
                               (saver
                                + " can handle only 16/24 or 32 bits colors.\n"
                                  "Change you color setting with "
                                  "[Control Panel][Display][Settings][Colors]\nSorry...")
                                   .c_str());
        return 1;
    }
    // A mask refuses the picture even when its depth and colour table pass the first check.
    if (pic.mask) {
        PicSource.messagePopup(
            "PNG Error", (saver + " can handle only unmasked 24-bits bitmaps.\nSorry...").c_str());
        return 1;
    }
    return 0;
}

int ReadFileIntoControl(PictureFileReader read, int panel, int control, int imageId,
                        const char *path)
{
    int bitmap = 0, rowBytes, depth, width, height;
    unsigned char *bits = nullptr;
    // A nonzero result from the reader is passed on as failure, with nothing freed here.
    if (read(&bitmap, &bits, &rowBytes, &depth, &width, &height, path))
        return 1;
    int status = PicSource.setCtrlBitmap(panel, control, imageId, bitmap);
    // The bitmap and the pixels are let go whether or not setting the control succeeded; only
    // status decides the result.
    PicSource.discardBitmap(bitmap);
    free(bits);
    return status < 0 ? 1 : 0;
}
