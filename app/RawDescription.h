#pragma once
// What the two dialogs that describe a raw file share (the image-properties dialog for the data
// file, the mapping dialog for the mapping file): the height a committed width gives, the pick
// of a size from the possible-size list, and OK's refusal of a description that reads past the
// end of its file. Each dialog names its variables, controls and routines in one
// RawDescription.

#include <cstdint>

struct RawDescription {
    const int *panel;  // the dialog's handle
    int widthCtrl, heightCtrl, sizeListCtrl;
    uint32_t *width, *height;
    const uint32_t *skip, *fileSize, *rowBytes;
    const uint32_t *units;  // the count the size list was made from
    const int *pixDepth, *align32;
    uint32_t (*totalSize)();   // recomputes *rowBytes (the 32-bit total is not used here)
    uint64_t (*exactTotal)();  // the bytes the description covers, without any wrap
    void (*show)();            // shows the whole description in the dialog
};

// A width committed: taken from its control and the row size recomputed; when rows have bytes,
// the height becomes the number of whole rows after the header (0 when the header reaches the
// end of the file) and is shown. Then the dialog shows the description.
void CommitDescriptionWidth(const RawDescription &d);

// A size picked in the list: nothing for the "Manual" item (0) or an empty count; otherwise
// the width (in pixels: aligned 8- and 24-bit lists count 4-byte words) and the height the item
// gives, shown, the row size recomputed and the description shown.
void PickDescriptionSize(const RawDescription &d);

// OK's check: true when the description lies within its file (by its exact total); otherwise
// the "Warning !" box says it would read past the end, and false.
bool DescriptionFitsOrWarn(const RawDescription &d);
