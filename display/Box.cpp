// The placement of the viewed region and its frame on the thumbnail.

#include "display/Box.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "display/Buffers.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Geometry.h"
#include "platform/Saturation.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

int BoxColor = 0xFF0000;

namespace {

// A thumbnail coordinate: truncated toward zero and held within int.
int Coordinate(double thumbUnits)
{
    const double v = std::trunc(thumbUnits);
    if (!(v == v))
        return 0;
    if (v < -2147483647.0)
        return -2147483647;
    if (v > 2147483647.0)
        return 2147483647;
    return static_cast<int>(v);
}

// The file coordinate divided by the ratio, as a thumbnail coordinate.
int ToThumb(double fileUnits, double ratio)
{
    return Coordinate(fileUnits / ratio);
}

// The viewed span in file pixels along one axis.
int64_t Span(uint32_t viewSize)
{
    return static_cast<int64_t>(Zoom) * viewSize;
}

// Lowers the zoom, in one step, to the highest at which the view fits into the image; the view
// larger than the image at zoom 1 is left to ShrinkView.
void FitZoom()
{
    if (Zoom <= 1 || (Span(ViewWidth) <= Width && Span(ViewHeight) <= Height))
        return;
    int64_t fit = Zoom;
    if (ViewWidth > 0)
        fit = std::min<int64_t>(fit, Width / ViewWidth);
    if (ViewHeight > 0)
        fit = std::min<int64_t>(fit, Height / ViewHeight);
    SetZoom(static_cast<int>(std::max<int64_t>(fit, 1)));
}

// The view is larger than the image at zoom 1: the view becomes as large as the image, its
// window, canvases and buffer with it, and the titles give the viewed size. Nothing is built:
// the caller's refresh does that.
void ShrinkView()
{
    if (Span(ViewWidth) <= Width && Span(ViewHeight) <= Height)
        return;
    SizeView(ViewWidth, ViewHeight);
    SetZoom(Zoom);
}

// One axis of the region: the centre clamped so that span file pixels from centre - span / 2
// lie within 0 .. size - 1; returns the first and the last of them (the first for an empty span).
// The int globals hold every position inside the image, except columns past 2^31 - 1, which
// only a single-row file of more than 2 GiB has: those are held at INT_MAX.
struct Bounds {
    int first, last;
};
Bounds Place(int &center, int64_t span, uint32_t size)
{
    const int64_t half = span / 2;
    const int64_t cover = std::max<int64_t>(span, 1);
    const int64_t room = std::max<int64_t>(static_cast<int64_t>(size) - cover, 0);
    const int64_t c = std::clamp<int64_t>(center, half, half + room);
    center = SaturatedInt(c);
    return {SaturatedInt(c - half), SaturatedInt(c - half + cover - 1)};
}

void DrawThumbnail()
{
    if (ThumbBitmap > 0)
        CanvasDrawBitmap(PnlCtrl, CTRL_THUMBNAIL, ThumbBitmap, VAL_ENTIRE_OBJECT,
                         VAL_ENTIRE_OBJECT);
}

void DrawFrame()
{
    DrawThumbnail();
    const double rx = ThumbRatioX, ry = ThumbRatioY;
    if (rx > 0 && ry > 0 && std::isfinite(rx) && std::isfinite(ry)) {
        SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_PEN_WIDTH, 1);
        SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_PEN_COLOR, BoxColor);
        SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_PEN_MODE, VAL_COPY_MODE);
        SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_PEN_STYLE, VAL_SOLID);
        const double fw = static_cast<double>(Span(ViewWidth)) / rx;
        const double fh = static_cast<double>(Span(ViewHeight)) / ry;
        const int left = ToThumb(Xmin, rx), top = ToThumb(Ymin, ry);
        const int width = ToThumb(static_cast<double>(Span(ViewWidth)), rx);
        const int height = ToThumb(static_cast<double>(Span(ViewHeight)), ry);
        // A region a thumbnail pixel high or wide at most: a line from its corner that ends
        // where its far edge lies, both ends drawn.
        if (fh > 1 && fw > 1)
            CanvasDrawRect(PnlCtrl, CTRL_THUMBNAIL, MakeRect(top, left, height, width),
                           VAL_DRAW_FRAME);
        else if (fw > 1)
            CanvasDrawLine(PnlCtrl, CTRL_THUMBNAIL, MakePoint(left, top),
                           MakePoint(Coordinate(Xmin / rx + fw), top));
        else if (fh > 1)
            CanvasDrawLine(PnlCtrl, CTRL_THUMBNAIL, MakePoint(left, top),
                           MakePoint(left, Coordinate(Ymin / ry + fh)));
        else
            CanvasDrawPoint(PnlCtrl, CTRL_THUMBNAIL, MakePoint(left, top));
    }
    CanvasUpdate(PnlCtrl, CTRL_THUMBNAIL, VAL_ENTIRE_OBJECT);
}

}  // namespace

void DisplayBox()
{
    if (PicturesWithheld) {
        // A description that reads past the end of the file has no picture to frame.
        CanvasClear(PnlCtrl, CTRL_THUMBNAIL, VAL_ENTIRE_OBJECT);
        CanvasUpdate(PnlCtrl, CTRL_THUMBNAIL, VAL_ENTIRE_OBJECT);
        return;
    }
    if (Width == 0 || Height == 0) {
        // No region to place or frame; the canvas shows the thumbnail of no pixels all the
        // same, not the picture it held before.
        DrawThumbnail();
        CanvasUpdate(PnlCtrl, CTRL_THUMBNAIL, VAL_ENTIRE_OBJECT);
        return;
    }
    FitZoom();
    if (Zoom == 1)
        ShrinkView();

    const Bounds x = Place(Xcenter, Span(ViewWidth), Width);
    const Bounds y = Place(Ycenter, Span(ViewHeight), Height);
    Xmin = x.first;
    Xmax = x.last;
    Ymin = y.first;
    Ymax = y.last;

    ShowBoundRanges();
    SetCtrlVal(PnlCtrl, CTRL_XMIN, Xmin);
    SetCtrlVal(PnlCtrl, CTRL_YMIN, Ymin);
    SetCtrlVal(PnlCtrl, CTRL_XMAX, Xmax);
    SetCtrlVal(PnlCtrl, CTRL_YMAX, Ymax);

    DrawFrame();
}

void ShowBoundRanges()
{
    const bool image = Width != 0 && Height != 0;
    const auto last = [image](uint32_t size) {
        return image ? SaturatedInt(static_cast<int64_t>(size) - 1) : 0;
    };
    for (int control : {CTRL_XMIN, CTRL_XMAX})
        SetCtrlAttribute(PnlCtrl, control, ATTR_MAX_VALUE, last(Width));
    for (int control : {CTRL_YMIN, CTRL_YMAX})
        SetCtrlAttribute(PnlCtrl, control, ATTR_MAX_VALUE, last(Height));
}

int64_t HalfRegion(uint32_t viewSize)
{
    return (static_cast<int64_t>(Zoom) * viewSize) >> 1;
}

int MovedCentre(int centre, int halves, uint32_t viewSize)
{
    return SaturatedInt(static_cast<int64_t>(centre) + halves * HalfRegion(viewSize));
}
