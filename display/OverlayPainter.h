#pragma once
// The one painter of the view's overlays: it sets the pens and draws each line, dot and text on
// both view canvases, the picture canvas first (display/Overlays and display/Annotations draw
// through it).

#include <string>
#include <vector>

#include "platform/UserInterface.h"
#include "resources/TessaviewIds.h"

// Both canvases of the view window, the picture canvas first.
inline constexpr int OverlayCanvases[] = {VIEW_CANVAS, VIEW_MAPPED_CANVAS};

// The font of every overlay's text.
inline constexpr const char *OverlayFont = "NIAppMetaFont";

// The pens and the drawing of one overlay drawing: each pen setting and each line, dot and text
// made on both view canvases, the picture canvas first. A pen setting this painter has already
// made is not made again (the canvases still hold it).
class OverlayPainter {
public:
    void Pen(int attribute, int value);
    // The fixed settings every overlay draws with: a plain solid pen painting over the picture.
    void SolidPen(int width, int color);
    void Line(Point from, Point to);
    void Dot(Point at);
    void Text(const std::string &text, Point anchor, int alignment);

private:
    struct Held {
        int attribute, value;
    };
    std::vector<Held> held_;
};
