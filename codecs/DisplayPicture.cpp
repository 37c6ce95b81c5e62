#include "codecs/DisplayPicture.h"
#include "codecs/Jpg.h"
#include "codecs/PictureSource.h"

#include <cstddef>
#include <cstdlib>

int TakeDisplayPicture(int panel, int control, DisplayPicture *pic)
{
    *pic = DisplayPicture{0, nullptr, nullptr, nullptr, 0, 0, 0, 0};
    int bitmap = 0;
    int status = control ? PicSource.getCtrlDisplayBitmap(panel, control, 0, &bitmap)
                         : PicSource.getPanelDisplayBitmap(panel, 0, 0, 0, -1, -1, &bitmap);
    if (status < 0 || bitmap <= 0) return 1;
    pic->bitmap = bitmap;
    if (PicSource.allocBitmapData(bitmap, &pic->colorTable, &pic->bits, &pic->mask) < 0) {
        ReleaseDisplayPicture(pic);
        return 1;
    }
    if (PicSource.getBitmapData(bitmap, &pic->rowBytes, &pic->pixelDepth, &pic->width,
                                &pic->height, pic->colorTable, pic->bits, pic->mask) < 0 ||
        !pic->bits) {
        ReleaseDisplayPicture(pic);
        return 1;
    }
    return 0;
}

void ReleaseDisplayPicture(DisplayPicture *pic)
{
    free(pic->colorTable);
    free(pic->bits);
    free(pic->mask);
    pic->colorTable = nullptr;
    pic->bits = nullptr;
    pic->mask = nullptr;
    if (pic->bitmap > 0) PicSource.discardBitmap(pic->bitmap);
    pic->bitmap = 0;
}

void PackRows32to24(unsigned char *bits, int rowBytes, int width, int height)
{
    // Each destination row starts at or before its source row, and within a row each
    // pixel is read before its bytes are overwritten, so this works in place.
    for (int r = 0; r < height; r++)
        Jpg_CopyRGB32to24(bits + static_cast<size_t>(r) * 3 * width,
                          bits + static_cast<size_t>(r) * rowBytes, width);
}
