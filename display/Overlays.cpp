// The grid overlay, the waypoint markers and the overlays of a view build.

#include "display/Overlays.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "display/Annotations.h"
#include "display/WaypointTable.h"
#include "geo/Cover.h"
#include "geo/GridLabels.h"
#include "geo/Waypoints.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// The parts of a marker left in sight by the markers drawn after it.
enum : unsigned char { DotsSeen = 1, LabelSeen = 2 };

// Where a marker's label goes: left-aligned 7 pixels right of its dot, centred on its row.
Point LabelAnchor(Point p)
{
    return {p.x + 7, p.y};
}

// The marker's dots (a dot of width 5 in the outline colour, one of width 4 in the label colour
// over it) and its label (in the label colour on the outline colour), the parts asked for.
void DrawMarker(const std::string &label, Point p, unsigned char parts, OverlayPainter &painter)
{
    painter.Pen(ATTR_PEN_MODE, VAL_COPY_MODE);
    painter.Pen(ATTR_PEN_STYLE, VAL_SOLID);
    if (parts & DotsSeen) {
        painter.Pen(ATTR_PEN_WIDTH, 5);
        painter.Pen(ATTR_PEN_COLOR, WaypointBcgColor);
        painter.Dot(p);
        painter.Pen(ATTR_PEN_WIDTH, 4);
    }
    painter.Pen(ATTR_PEN_COLOR, WaypointColor);
    if (parts & DotsSeen)
        painter.Dot(p);
    painter.Pen(ATTR_PEN_FILL_COLOR, WaypointBcgColor);
    if (parts & LabelSeen)
        painter.Text(label, LabelAnchor(p), VAL_CENTER_LEFT);
}

// The pens as drawing every shown marker leaves them: those of a label after its dots, or of a
// marker's outline where the last shown waypoint has no marker point.
void EndMarkerPens(bool placed, OverlayPainter &painter)
{
    painter.Pen(ATTR_PEN_WIDTH, placed ? 4 : 5);
    painter.Pen(ATTR_PEN_COLOR, placed ? WaypointColor : WaypointBcgColor);
    painter.Pen(ATTR_PEN_MODE, VAL_COPY_MODE);
    painter.Pen(ATTR_PEN_STYLE, VAL_SOLID);
    painter.Pen(ATTR_PEN_FILL_COLOR, WaypointBcgColor);
}

// What of each of the first n shown markers stays in sight once all are drawn, in list order:
// going from the last back to the first, a label or a pair of dots whose every pixel on the
// canvases the labels after it cover (labels are opaque boxes, unless their background is
// transparent) is not drawn, and the canvases end as they would with every marker drawn. Sets
// the marker points of those with a part in sight.
std::vector<unsigned char> PartsInSight(const ViewPlacement &view, std::size_t n,
                                        std::vector<Point> &points)
{
    int width = 0, height = 0;
    for (int canvas : OverlayCanvases) {
        int w = 0, h = 0;
        GetCtrlAttribute(PnlView, canvas, ATTR_WIDTH, &w);
        GetCtrlAttribute(PnlView, canvas, ATTR_HEIGHT, &h);
        width = std::max(width, w);
        height = std::max(height, h);
    }
    CoverMask mask(width, height);
    const bool opaque = WaypointBcgColor != VAL_TRANSPARENT;
    std::vector<unsigned char> parts(n, 0);
    points.assign(n, Point{});
    for (std::size_t i = n; i-- > 0;) {
        if (!WaypointList[i].Display)
            continue;
        const std::optional<Point> p = WaypointMarkerPoint(WaypointList[i], view);
        if (!p)
            continue;
        // A marker whose dots lie right of the canvases has its label further right still:
        // nothing of it is in sight, and its label need not be measured.
        if (static_cast<long long>(p->x) - 2 >= width)
            continue;
        points[i] = *p;
        Rect box{};
        GetTextRectAtPoint(ShownWaypointLabel(WaypointList[i].Label).c_str(), OverlayFont,
                           LabelAnchor(*p), VAL_CENTER_LEFT, &box);
        if (!mask.Covered(box.left, box.top, box.width, box.height))
            parts[i] |= LabelSeen;
        if (opaque)
            mask.Cover(box.left, box.top, box.width, box.height);
        // The dots lie within 2 pixels of the point.
        if (!mask.Covered(static_cast<long long>(p->x) - 2, static_cast<long long>(p->y) - 2, 5, 5))
            parts[i] |= DotsSeen;
    }
    return parts;
}

}  // namespace

void DrawGridOverlay(const ViewPlacement &view)
{
    if (!DoGrid && !DoGridLabel)
        return;
    if (!GridLoaded())
        return;
    if (!UsingGrid()) {
        MessagePopup("Error", "UpLeftX must be different from LowRightX\nLikewise UpLeftY and "
                              "LowRightY.\nGo back to the [File][Grid] menu and change that.");
        DoGridLabel = 0;
        DoGrid = 0;
        return;
    }

    OverlayPainter painter;
    painter.Pen(ATTR_PEN_WIDTH, 1);
    painter.Pen(ATTR_PEN_COLOR, GridColor);
    painter.Pen(ATTR_PEN_MODE, VAL_COPY_MODE);
    painter.Pen(ATTR_PEN_STYLE, VAL_SOLID);
    painter.Pen(ATTR_PEN_FILL_COLOR, GridBcgColor);

    // A grid too fine to be drawn whole is not drawn at all: decided before anything is projected.
    GridCuts cuts;
    if (DoGrid)
        GridLineCuts(cuts);
    if (DoGridLabel)
        GridLabelCuts(cuts);
    if (cuts.lines || cuts.labels) {
        if (TakeGridCutsAnnouncement())
            MessagePopup("Grid", GridCutsText(cuts).c_str());
        return;
    }
    if (DoGrid)
        GridLineSegments(view, [&painter](Point from, Point to) { painter.Line(from, to); });
    if (DoGridLabel) {
        auto measure = [](const std::string &text) {
            Rect box{};
            GetTextRectAtPoint(text.c_str(), OverlayFont, {0, 0}, VAL_CENTER_CENTER, &box);
            return box;
        };
        for (const GridLabel &label : GridLabelPlaces(view, measure))
            painter.Text(label.text, label.anchor, VAL_CENTER_CENTER);
    }
}

void DrawWaypointMarkers(const ViewPlacement &view)
{
    if (!WaypointsShown)
        return;
    // As many as the waypoint window's table holds: an int's count.
    const std::size_t n = std::min<std::size_t>(WaypointList.size(), INT_MAX);
    if (n == 0)
        return;
    std::vector<Point> points;
    const std::vector<unsigned char> parts = PartsInSight(view, n, points);
    OverlayPainter painter;
    for (std::size_t i = 0; i < n; ++i)
        if (parts[i])
            DrawMarker(ShownWaypointLabel(WaypointList[i].Label), points[i], parts[i], painter);
    for (std::size_t i = n; i-- > 0;)
        if (WaypointList[i].Display) {
            EndMarkerPens(WaypointMarkerPoint(WaypointList[i], view).has_value(), painter);
            break;
        }
}

void DrawOverlays(const ViewPlacement &view)
{
    DrawGridOverlay(view);
    DrawProfileLine();
    DrawWaypointMarkers(view);
    DrawScale();
    DrawArrow();
    ShowWaypointTable();
}
