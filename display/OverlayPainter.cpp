// The overlays' painter: each pen setting made once on both view canvases, each drawing on both.

#include "display/OverlayPainter.h"

#include "resources/Panels.h"

void OverlayPainter::Pen(int attribute, int value)
{
    // One entry per attribute, found by a linear search of the settings this painter has made.
    for (Held &h : held_)
        if (h.attribute == attribute) {
            // The same value again sends nothing, because the canvases already hold it.
            if (h.value == value)
                return;
            h.value = value;
            for (int canvas : OverlayCanvases)
                SetCtrlAttribute(PnlView, canvas, attribute, value);
            return;
        }
    // The first setting of an attribute is always sent, since a fresh painter does not know what
    // the canvases hold.
    held_.push_back({attribute, value});
    for (int canvas : OverlayCanvases)
        SetCtrlAttribute(PnlView, canvas, attribute, value);
}

void OverlayPainter::SolidPen(int width, int color)
{
    // Goes through Pen, so a repeated call with the same width and colour sends nothing to the
    // canvases.
    Pen(ATTR_PEN_MODE, VAL_COPY_MODE);
    Pen(ATTR_PEN_STYLE, VAL_SOLID);
    Pen(ATTR_PEN_WIDTH, width);
    Pen(ATTR_PEN_COLOR, color);
}

void OverlayPainter::Line(Point from, Point to)
{
    // Follows OverlayCanvases' order: the picture canvas first, then the mapped one.
    for (int canvas : OverlayCanvases)
        CanvasDrawLine(PnlView, canvas, from, to);
}

void OverlayPainter::Dot(Point at)
{
    for (int canvas : OverlayCanvases)
        CanvasDrawPoint(PnlView, canvas, at);
}

void OverlayPainter::Text(const std::string &text, Point anchor, int alignment)
{
    for (int canvas : OverlayCanvases)
        CanvasDrawTextAtPoint(PnlView, canvas, text.c_str(), OverlayFont, anchor, alignment);
}
