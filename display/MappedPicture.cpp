// The mapped view picture.

#include "display/MappedPicture.h"

#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

int MapBitmap = 0;

bool DrawMappedPicture(const MappingPass &pass)
{
    // Returning before the discard keeps the last picture for a pass without colours.
    if (pass.colors.empty())
        return false;
    DiscardMappedPicture();
    const int w = static_cast<int>(pass.width), h = static_cast<int>(pass.height);
    // w * 4 bytes per row: four bytes per pixel with no padding. A failed NewBitmap leaves
    // MapBitmap 0, so nothing is drawn or discarded later.
    if (NewBitmap(w * 4, 32, w, h, nullptr,
                  reinterpret_cast<const unsigned char *>(pass.colors.data()), nullptr, &MapBitmap)
        < 0)
        MapBitmap = 0;
    if (MapBitmap == 0)
        return false;
    CanvasDrawBitmap(PnlView, VIEW_MAPPED_CANVAS, MapBitmap, VAL_ENTIRE_OBJECT, VAL_ENTIRE_OBJECT);
    return true;
}

void DiscardMappedPicture()
{
    // The guard keeps DiscardBitmap from being called on 0 and makes repeated calls harmless.
    if (MapBitmap != 0) {
        DiscardBitmap(MapBitmap);
        MapBitmap = 0;
    }
}
