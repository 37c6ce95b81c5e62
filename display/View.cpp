// The view build.

#include "display/View.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "display/Buffers.h"
#include "display/HistogramStretch.h"
#include "display/Histograms.h"
#include "display/MappedPicture.h"
#include "display/Overlays.h"
#include "display/Texts.h"
#include "display/WaypointTable.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "engine/Reduction.h"
#include "filters/GraphicFilter.h"
#include "geo/Grid.h"
#include "platform/IntValues.h"
#include "platform/ProcessExit.h"
#include "platform/ProgressSink.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/OglView.h"

int AutoUpdate = 0;
double ViewMin = 1e30;
double ViewMax = -1e30;
ViewAllocator ViewRealloc = std::realloc;

namespace {

// What ViewBits and FilteredBits were last made for; a buffer that no longer matches the
// view's size and depth is made anew.
struct Made {
    const unsigned char *bits = nullptr;
    size_t bytes = 0;
};
Made ViewMade, FilteredMade;

// The 32-bit picture in the platform's order (blue first), made from FilteredBits.
std::vector<unsigned char> BitmapCopy;

size_t ViewBytes()
{
    ViewRowBytes =
        static_cast<uint32_t>((static_cast<uint64_t>(ViewWidth)
                               * static_cast<uint64_t>(ImgPixDepth > 0 ? ImgPixDepth : 0))
                              >> 3);
    if (ViewHeight != 0 && ViewRowBytes > std::numeric_limits<size_t>::max() / ViewHeight)
        OutOfMemoryExit();
    return static_cast<size_t>(ViewRowBytes) * ViewHeight;
}

// Resizes buffer to bytes (at least one byte, so that a view of no pixels still has a buffer).
unsigned char *Resize(unsigned char *buffer, size_t bytes)
{
    auto *b = static_cast<unsigned char *>(ViewRealloc(buffer, bytes ? bytes : 1));
    if (!b)
        OutOfMemoryExit();
    return b;
}

// ViewBits must hold the view at the current size and depth (a Cancel in the properties
// dialog keeps a new mode while the buffer keeps the old depth): remade and stale otherwise.
void MatchViewBits()
{
    const size_t bytes = ViewBytes();
    if (ViewBits == ViewMade.bits && ViewMade.bytes == bytes)
        return;
    AllocateViewBits();
}

void MatchFilteredBits(size_t bytes)
{
    if (!(FilteredBits && FilteredBits == FilteredMade.bits && FilteredMade.bytes == bytes)) {
        FilteredBits = Resize(FilteredBits == FilteredMade.bits ? FilteredBits : nullptr, bytes);
        FilteredMade = {FilteredBits, bytes};
    }
}

void KeepElevation(const void *sample, int x, int y)
{
    AddToOgl(sample, x, y);
}

void SetMinMaxText()
{
    if (ScalingPossible || UseScaling) {
        ViewMinMaxText = MinMaxText("View", ViewMin, ViewMax);
    } else {
        ViewMinMaxText.clear();
    }
    SetCtrlVal(PnlCtrl, CTRL_VIEW_MINMAX, ViewMinMaxText.c_str());
}

void SetMenuItems()
{
    // The open command dims the view's picture commands until a view is built.
    SetMenuBarAttribute(Menu, MENU_SAVE_VIEW_AS, ATTR_DIMMED, 0);
    SetMenuBarAttribute(Menu, MENU_COPY_VIEW, ATTR_DIMMED, 0);
    SetMenuBarAttribute(Menu, MENU_PRINT_VIEW, ATTR_DIMMED, 0);
    // Item 15 is dimmed exactly in the modes that can be scaled. No item of the menu bar has
    // that number any more: the call changes nothing, and its result is ignored.
    (void)SetMenuBarAttribute(Menu, 15, ATTR_DIMMED, ScalingPossible ? 1 : 0);
    SetMenuBarAttribute(Menu, MENU_OGL_VIEW, ATTR_DIMMED, OglPossible ? 0 : 1);
    if (!OglPossible)
        SetMenuBarAttribute(Menu, MENU_OGL_VIEW, ATTR_CHECKED, 0);
}

void ReadView(ProgressSink &progress)
{
    ValueRange range;
    ViewMin = range.low;
    ViewMax = range.high;
    ViewRegion region;
    region.xmin = static_cast<uint32_t>(Xmin > 0 ? Xmin : 0);
    region.ymin = static_cast<uint32_t>(Ymin > 0 ? Ymin : 0);
    region.width = ViewWidth;
    region.height = ViewHeight;
    region.zoom = static_cast<uint32_t>(Zoom > 0 ? Zoom : 1);
    region.resample = Resample;
    region.elevation = DoOgl;
    if (DoOgl)
        SetOglViewFrame({ViewWidth, ViewHeight, Xmin, Ymin, Zoom});
    try {
        ReadViewRegion(region, ViewBits, range, KeepElevation, ShowProgress, &progress);
    } catch (const std::bad_alloc &) {
        OutOfMemoryExit();
    }
    ViewMin = range.low;
    ViewMax = range.high;
    if (HistVisible) {
        CountHistogramSet(ViewHistograms, ViewBits, static_cast<size_t>(ViewWidth) * ViewHeight,
                          ImgPixDepth);
        const StretchBounds bounds = UpdateHistogramStretch();
        PlotHistogramSet(ViewHistograms, PnlHist, HIST_UNFILTERED, ImgPixDepth);
        ShowStretchCursors(bounds);
    }
}

void Filter(size_t bytes)
{
    MatchFilteredBits(bytes);
    if (bytes)
        std::memcpy(FilteredBits, ViewBits, bytes);
    const auto rowBytes = static_cast<int32_t>(ViewRowBytes);
    const auto width = static_cast<int32_t>(ViewWidth);
    const auto height = static_cast<int32_t>(ViewHeight);
    if (CurFilter1x1 != &FilterId1x1)
        Filter1x1(FilteredBits, rowBytes, ImgPixDepth, width, height, CurFilter1x1);
    if (CurFilter1C != &FilterId1C)
        Filter1C(FilteredBits, rowBytes, ImgPixDepth, width, height, CurFilter1C);
    if (CurFilter3x3 != &FilterId3x3)
        Filter3x3(FilteredBits, rowBytes, ImgPixDepth, width, height, CurFilter3x3);
    if (CurFilter5x5 != &FilterId5x5)
        Filter5x5(FilteredBits, rowBytes, ImgPixDepth, width, height, CurFilter5x5);
    if (HistVisible) {
        CountHistogramSet(FilteredHistograms, FilteredBits,
                          static_cast<size_t>(ViewWidth) * ViewHeight, ImgPixDepth);
        PlotHistogramSet(FilteredHistograms, PnlHist, HIST_FILTERED, ImgPixDepth);
    }
}

// The platform's 32-bit bitmap is the word 0xAARRGGBB, blue first in memory, while FilteredBits
// keeps red, green, blue, alpha: the bitmap is made from a copy with red and blue exchanged.
void MakePicture(size_t bytes)
{
    if (ViewBitmap) {
        DiscardBitmap(ViewBitmap);
        ViewBitmap = 0;
    }
    MakeGreyRamp([](std::size_t bytes) { return ViewRealloc(nullptr, bytes); });
    const unsigned char *bits = FilteredBits;
    if (ImgPixDepth == 32) {
        try {
            BitmapCopy.resize(bytes);
        } catch (const std::bad_alloc &) {
            OutOfMemoryExit();
        }
        CopySwappingRedAndBlue(FilteredBits, BitmapCopy.data(), bytes);
        bits = BitmapCopy.data();
    }
    int bitmap = 0;
    if (NewBitmap(static_cast<int>(ViewRowBytes), ImgPixDepth, static_cast<int>(ViewWidth),
                  static_cast<int>(ViewHeight), ColorTable, bits, nullptr, &bitmap)
        == 0)
        ViewBitmap = bitmap;
    if (ViewBitmap)
        CanvasDrawBitmap(PnlView, VIEW_CANVAS, ViewBitmap, VAL_ENTIRE_OBJECT,
                         MakeRect(0, 0, static_cast<int>(ViewHeight), static_cast<int>(ViewWidth)));
}

}  // namespace

void AllocateViewBits()
{
    const size_t bytes = ViewBytes();
    unsigned char *fresh = Resize(ViewBits == ViewMade.bits ? ViewBits : nullptr, bytes);
    if (ViewBits && ViewBits != ViewMade.bits)
        std::free(ViewBits);  // made elsewhere: its size is not known here
    std::memset(fresh, 0, bytes ? bytes : 1);
    ViewBits = fresh;
    ViewMade = {fresh, bytes};
    NeedViewUpdate = 1;
}

namespace {

// One axis of the view window: the view size asked for (the window's own size less the canvas
// offset), and, while a cut to an image of no pixels along the axis keeps the window without
// room for the view, the window size the cut left. Such a cut belongs to the description: once
// the image allows, the window gets its asked size back. Any other cut leaves a window that
// shows the view, and its size is the window's from then on: the next layout starts from it.
struct AxisSize {
    uint32_t asked = 0;
    bool cut = false;
    int cutWindow = 0;
};

// Both axes, for the view window they were taken from.
struct WindowSize {
    int panel = 0;
    AxisSize across, down;
};
WindowSize Asked;

WindowSize &AskedOfViewWindow()
{
    if (Asked.panel != PnlView)
        Asked = {.panel = PnlView, .across = {}, .down = {}};
    return Asked;
}

// One axis of the view: the size asked for, cut to the image at the current zoom; the window is
// cut with it.
uint32_t FitAxis(uint32_t view, int offset, uint32_t imageSize, int sizeAttribute, AxisSize &axis)
{
    const uint32_t zoom = static_cast<uint32_t>(Zoom > 0 ? Zoom : 1);
    if (static_cast<uint64_t>(view) * zoom > imageSize) {
        const uint32_t fitted = imageSize / zoom;
        if (fitted == 0 && !axis.cut)
            axis.asked = view;
        view = fitted;
        SetPanelAttribute(PnlView, sizeAttribute, static_cast<int>(view) + offset);
        axis.cut = fitted == 0;
        axis.cutWindow = PanelInt(PnlView, sizeAttribute);
    }
    return view;
}

// A window's size less the canvas's offset, never below 0.
uint32_t Room(int windowSize, int offset)
{
    const long long room = static_cast<long long>(windowSize) - offset;
    return room > 0 ? static_cast<uint32_t>(room) : 0;
}

// The view size asked for along one axis of a window now windowSize long: the window's own,
// unless the window is still at the size a cut left it: then the size asked before the cut.
uint32_t AskedSize(AxisSize &axis, int windowSize, int offset)
{
    if (axis.cut && windowSize == axis.cutWindow)
        return axis.asked;
    axis.cut = false;
    axis.asked = Room(windowSize, offset);
    return axis.asked;
}

// The view got its asked size along the axis again: a window cut before gets that size back.
void EndCut(AxisSize &axis, uint32_t view, int offset, int sizeAttribute)
{
    if (!axis.cut || view < axis.asked)
        return;
    axis.cut = false;
    SetPanelAttribute(PnlView, sizeAttribute, static_cast<int>(view) + offset);
}

}  // namespace

void ResizeView()
{
    const int left = CtrlInt(PnlView, VIEW_CANVAS, ATTR_LEFT);
    const int top = CtrlInt(PnlView, VIEW_CANVAS, ATTR_TOP);
    WindowSize &asked = AskedOfViewWindow();
    SizeView(AskedSize(asked.across, PanelInt(PnlView, ATTR_WIDTH), left),
             AskedSize(asked.down, PanelInt(PnlView, ATTR_HEIGHT), top));
    EndCut(asked.across, ViewWidth, left, ATTR_WIDTH);
    EndCut(asked.down, ViewHeight, top, ATTR_HEIGHT);
}

void SizeView(uint32_t viewWidth, uint32_t viewHeight)
{
    WindowSize &asked = AskedOfViewWindow();
    ViewWidth = FitAxis(viewWidth, CtrlInt(PnlView, VIEW_CANVAS, ATTR_LEFT), Width, ATTR_WIDTH,
                        asked.across);
    ViewHeight = FitAxis(viewHeight, CtrlInt(PnlView, VIEW_CANVAS, ATTR_TOP), Height, ATTR_HEIGHT,
                         asked.down);

    char size[64];
    std::snprintf(size, sizeof size, "View %ux%u pix", ViewWidth, ViewHeight);
    SetCtrlVal(PnlCtrl, CTRL_VIEW_SIZE, size);

    for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
        SetCtrlAttribute(PnlView, canvas, ATTR_WIDTH, static_cast<int>(ViewWidth));
        SetCtrlAttribute(PnlView, canvas, ATTR_HEIGHT, static_cast<int>(ViewHeight));
        SetCtrlAttribute(PnlView, canvas, ATTR_LEFT, 0);
        SetCtrlAttribute(PnlView, canvas, ATTR_TOP, 0);
    }

    AllocateViewBits();  // ends the program itself when memory runs out
    RenewTitles();       // they give the viewed size
}

ViewPlacement CurrentViewPlacement()
{
    return {.xmin = Xmin, .ymin = Ymin, .zoom = Zoom, .width = ViewWidth, .height = ViewHeight};
}

namespace {

// ReplotOgl within a view build, which draws the overlays itself: whether it drew a new mapped
// view picture.
bool Replot()
{
    SetZoom(Zoom);
    if (!DoOgl)
        HidePanel(PnlOgl);
    return DrawMappedPicture(DrawOgl());
}

}  // namespace

void ReplotOgl()
{
    // The view data belong to the description before the one in force: no surface is made of it.
    if (PicturesWithheld)
        return;
    if (Replot())
        RedrawOverlays();
}

void ShowMappedPicture(const MappingPass &pass)
{
    if (DrawMappedPicture(pass))
        RedrawOverlays();
}

namespace {

// Where the picture of the last view build shows the image: the overlays drawn over that picture
// must be drawn at its placement.
std::optional<ViewPlacement> PicturePlacement;

bool SamePlacement(const ViewPlacement &a, const ViewPlacement &b)
{
    return a.xmin == b.xmin && a.ymin == b.ymin && a.zoom == b.zoom && a.width == b.width
           && a.height == b.height;
}

}  // namespace

void RedrawOverlays()
{
    // The view moved, zoomed or resized since its picture was built: the picture put back would
    // show other file positions than the overlays stand for at the view's placement. The view is
    // built again there, which draws every overlay over the new picture. A hidden view window
    // keeps its last build's picture with the overlays drawn at that picture's placement; the
    // waypoint table, which the overlays bring up to date, follows the list all the same.
    if (ViewBitmap && PicturePlacement
        && !SamePlacement(*PicturePlacement, CurrentViewPlacement())) {
        if (PanelInt(PnlView, ATTR_VISIBLE) == 0) {
            ShowWaypointTable();
            return;
        }
        NeedViewUpdate = 1;
        CreateView();
        return;
    }
    if (ViewBitmap) {
        SetCtrlBitmap(PnlView, VIEW_CANVAS, 0, ViewBitmap);
        if (MapBitmap)
            CanvasDrawBitmap(PnlView, VIEW_MAPPED_CANVAS, MapBitmap, VAL_ENTIRE_OBJECT,
                             VAL_ENTIRE_OBJECT);
    }
    DrawOverlays(CurrentViewPlacement());
}

void CreateView()
{
    if (FileHandle < 0 || !ViewBits || PicturesWithheld)
        return;
    MatchViewBits();
    const size_t bytes = static_cast<size_t>(ViewRowBytes) * ViewHeight;

    SetWaitCursor(1);
    DisplayPanel(PnlView);
    SetMenuItems();
    ProgressSink progress;
    progress.dialog = CreateProgressDialog("Preparing View", "Percent Complete", 1, 1, "");
    if (NeedViewUpdate)
        ReadView(progress);
    SetMinMaxText();
    RenewTitles();  // the 3D title gives the range just found
    Filter(bytes);
    if (DoOgl)
        Replot();  // the 3D window's title shows the range just found
    DiscardProgressDialog(progress.dialog);
    MakePicture(bytes);
    PicturePlacement = CurrentViewPlacement();

    DrawOverlays(CurrentViewPlacement());

    CanvasUpdate(PnlView, VIEW_CANVAS, VAL_ENTIRE_OBJECT);
    NeedViewUpdate = 0;
    SetWaitCursor(0);
}
