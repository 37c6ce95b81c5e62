// What the control and view windows do when their size changes.

#include "app/WindowSizes.h"

#include "display/Box.h"
#include "display/Buffers.h"
#include "display/Thumbnail.h"
#include "display/View.h"
#include "display/ViewActions.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "platform/Saturation.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

// Compared with each new plan's width, so a resize that leaves the width as it was rebuilds
// nothing unless NeedThumbUpdate is set.
uint32_t LastThumbWidth = 0;

int CanvasTop()
{
    int top = 0;
    GetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_TOP, &top);
    return top;
}

namespace {

// The thumbnail's size and ratios for a window of the given size.
struct ThumbPlan {
    uint32_t width, height;
    double ratioX, ratioY;
};

// When the file's size is unknown, the height is the room below the canvas, between 10 and
// MaxThumbHeight. Otherwise it follows the aspect: Width 1000, Height 500 and width 200 give 100
// rows and ratio 5. Width 1000, Height 10000 and width 1000 would give 10000 rows, so the
// thumbnail narrows to 409 columns of 4090 rows, ratio about 2.445. Width 100, Height 100000 would
// narrow to 4 (below MinThumbWidth), so it stays 100 wide with ratioX 1 and ratioY about 24.4.
ThumbPlan PlanThumbnail(uint32_t width, int windowHeight, int canvasTop)
{
    ThumbPlan plan{width, 0, 0, 0};
    if (Width == 0 || Height == 0) {
        const int64_t room = static_cast<int64_t>(windowHeight) - canvasTop;
        plan.height = room < 2                ? 10
                      : room > MaxThumbHeight ? MaxThumbHeight
                                              : static_cast<uint32_t>(room);
        plan.ratioX = plan.ratioY = static_cast<double>(Width) / plan.width;
        return plan;
    }
    // The product is taken in 64 bits because Height times the width can pass 32 bits.
    const uint64_t rows = static_cast<uint64_t>(Height) * plan.width / Width;
    if (rows <= MaxThumbHeight) {
        plan.height = static_cast<uint32_t>(rows);
        plan.ratioX = plan.ratioY = static_cast<double>(Width) / plan.width;
        return plan;
    }
    // Too tall: narrower when that keeps one ratio for both directions, else the rows are
    // sampled with a ratio of their own.
    const uint64_t narrower = static_cast<uint64_t>(MaxThumbHeight) * Width / Height;
    if (narrower >= MinThumbWidth) {
        plan.width = static_cast<uint32_t>(narrower);
        plan.height = static_cast<uint32_t>(static_cast<uint64_t>(Height) * plan.width / Width);
        plan.ratioX = plan.ratioY = static_cast<double>(Width) / plan.width;
    } else {
        plan.height = MaxThumbHeight;
        plan.ratioX = static_cast<double>(Width) / plan.width;
        plan.ratioY = static_cast<double>(Height) / MaxThumbHeight;
    }
    return plan;
}

}  // namespace

void SizeThumbnail(int panel)
{
    ShowBoundRanges();
    int windowWidth = 0, windowHeight = 0;
    GetPanelAttribute(panel, ATTR_WIDTH, &windowWidth);
    GetPanelAttribute(panel, ATTR_HEIGHT, &windowHeight);
    uint32_t width = windowWidth > 0 ? static_cast<uint32_t>(windowWidth) : 0;
    // The thumbnail is never wider than the file, so it is not stretched past one file column per
    // pixel.
    if (Width != 0 && width > Width)
        width = Width;
    // The window is widened too, so it keeps the canvas it shows.
    if (width < MinThumbWidth) {
        width = MinThumbWidth;
        SetPanelAttribute(panel, ATTR_WIDTH, static_cast<int>(MinThumbWidth));
    }
    const int top = CanvasTop();
    const ThumbPlan plan = PlanThumbnail(width, windowHeight, top);
    if (plan.width == LastThumbWidth && !NeedThumbUpdate)
        return;

    NeedThumbUpdate = 1;
    ThumbWidth = plan.width;
    ThumbHeight = plan.height;
    ThumbRatioX = plan.ratioX;
    ThumbRatioY = plan.ratioY;
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_WIDTH, static_cast<int>(ThumbWidth));
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_HEIGHT, static_cast<int>(ThumbHeight));
    // The window's height follows the thumbnail, saturated so the sum cannot overflow an int.
    SetPanelAttribute(panel, ATTR_HEIGHT, SaturatedInt(static_cast<int64_t>(top) + ThumbHeight));
    AllocateThumbnail();  // ends the program itself when memory runs out
    CreateThumbnail();
    LastThumbWidth = ThumbWidth;
}
void SizeView()
{
    ResizeView();
    RefreshView();
}
