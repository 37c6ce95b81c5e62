// The view's actions shared by the windows and the commands.

#include "display/ViewActions.h"

#include "display/Box.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "platform/IntValues.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/Mapping.h"

namespace {

// The zoom-out step doubles only below this zoom.
constexpr int ZoomOutLimit = 2048;

}  // namespace

void RefreshView()
{
    // The region is placed for the new centre and zoom first, so the view marked stale below is
    // built from it.
    DisplayBox();
    RefreshViewInPlace();
}

void RefreshViewInPlace()
{
    NeedViewUpdate = 1;
    if (AutoUpdate)
        CreateView();
}

void RefreshOverlays()
{
    RefreshViewInPlace();
    // With AutoUpdate off no build happened above, so the overlays are redrawn over the last
    // picture instead.
    if (!AutoUpdate)
        RedrawOverlays();
}

void RebuildView()
{
    NeedViewUpdate = 1;
    CreateView();
}

void ZoomIn()
{
    if (Zoom <= 1)
        return;
    SetZoom(Zoom / 2);
    RefreshView();
}

void ZoomOut()
{
    // The zoom doubles only below the limit, so 2000 becomes 4000, which is still within MaxZoom.
    if (Zoom >= ZoomOutLimit)
        return;
    SetZoom(Zoom * 2);
    RefreshView();
}

void MoveView(int across, int down)
{
    Xcenter = MovedCentre(Xcenter, across, ViewWidth);
    Ycenter = MovedCentre(Ycenter, down, ViewHeight);
    RefreshView();
}

void CentreView(int x, int y, bool zoomIn, bool zoomOut)
{
    Xcenter = x;
    Ycenter = y;
    if (zoomIn && Zoom > 1) {
        DisplayBox();
        SetZoom(Zoom / 2);
    } else if (zoomOut) {
        DisplayBox();
        SetZoom(Zoom * 2);
    }
    DisplayBox();
    // Only the stale mark is set here, unlike RefreshView, so the caller decides when the view is
    // built.
    NeedViewUpdate = 1;
}

int FrontViewCanvas()
{
    const int picture = CtrlInt(PnlView, VIEW_CANVAS, ATTR_ZPLANE_POSITION);
    const int mapped = CtrlInt(PnlView, VIEW_MAPPED_CANVAS, ATTR_ZPLANE_POSITION);
    // A lower z-plane position is nearer the front (0 is the front, which SwapCanvases sets), and
    // on a tie the picture canvas counts as front.
    return mapped < picture ? VIEW_MAPPED_CANVAS : VIEW_CANVAS;
}

void SwapCanvases()
{
    int canvas = VIEW_CANVAS;
    if (MapFile != NoMapFile)
        canvas = FrontViewCanvas() == VIEW_CANVAS ? VIEW_MAPPED_CANVAS : VIEW_CANVAS;
    SetCtrlAttribute(PnlView, canvas, ATTR_ZPLANE_POSITION, 0);
}
