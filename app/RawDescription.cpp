// The description callbacks the two raw-file dialogs share.

#include "app/RawDescription.h"

#include "engine/Primes.h"
#include "platform/UserInterface.h"

void CommitDescriptionWidth(const RawDescription &d)
{
    GetCtrlVal(*d.panel, d.widthCtrl, d.width);
    d.totalSize();
    if (*d.rowBytes != 0) {
        // No bytes remain after a header that reaches the end of the file: no rows.
        *d.height = *d.skip >= *d.fileSize ? 0 : (*d.fileSize - *d.skip) / *d.rowBytes;
        SetCtrlVal(*d.panel, d.heightCtrl, *d.height);
    }
    d.show();
}

void PickDescriptionSize(const RawDescription &d)
{
    uint32_t w = 0;
    GetCtrlVal(*d.panel, d.sizeListCtrl, &w);
    if (*d.units == 0 || w == 0)
        return;
    // Aligned 8- and 24-bit lists count 4-byte words, not pixels.
    *d.width = PossibleWidthPixels(w, *d.pixDepth, *d.align32);
    *d.height = *d.units / w;
    SetCtrlVal(*d.panel, d.widthCtrl, *d.width);
    SetCtrlVal(*d.panel, d.heightCtrl, *d.height);
    d.totalSize();
    d.show();
}

bool DescriptionFitsOrWarn(const RawDescription &d)
{
    if (d.exactTotal() <= *d.fileSize)
        return true;
    MessagePopup("Warning !",
                 "The width and height that you've set will try to read past the end of the "
                 "file !");
    return false;
}
