// The waypoint markers on the canvases. (The marker positions: tests/geo/WaypointsTest.cpp; the
// table: tests/app/WaypointTableTest.cpp.)

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "OverlayTestSupport.h"
#include "display/Overlays.h"
#include "engine/Geometry.h"
#include "geo/Waypoints.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

TEST_F(OverlayTest, MarkersAreDrawnForShownPlacedWaypointsOnBothCanvases)
{
    WaypointColor = 0x0000FF;
    WaypointBcgColor = 0xFF0000;
    WaypointList = {PixelWaypoint(100, 50, "A"), PixelWaypoint(200, 60, "B", 0),
                    LatLonWaypoint(-30, 45, "C")};
    WaypointsShown = 1;
    DrawWaypointMarkers(View());
    for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
        SCOPED_TRACE(canvas);
        // A dot of the label colour with the outline colour's rim.
        EXPECT_EQ(Pixel(canvas, 100, 50), 0x0000FF);
        EXPECT_EQ(Pixel(canvas, 99, 49), 0x0000FF);
        EXPECT_EQ(Pixel(canvas, 102, 50), 0xFF0000);
        EXPECT_EQ(Pixel(canvas, 100, 52), 0xFF0000);
        EXPECT_EQ(Pixel(canvas, 103, 50), 0xFFFFFF);
        // The hidden waypoint has none.
        EXPECT_EQ(Pixel(canvas, 200, 60), 0xFFFFFF);
        // The latitude/longitude one is placed through the grid.
        EXPECT_EQ(Pixel(canvas, Column(45), Row(-30)), 0x0000FF);
    }
    // The label: left-aligned 7 pixels right of the dot, centred on its row, in the label
    // colour on the outline colour, as the same text drawn by hand.
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_WIDTH, 512);
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_HEIGHT, 256);
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_PICT_BGCOLOR, VAL_WHITE);
    CanvasClear(PnlCtrl, CTRL_THUMBNAIL, VAL_ENTIRE_OBJECT);
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_PEN_COLOR, 0x0000FF);
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_PEN_FILL_COLOR, 0xFF0000);
    CanvasDrawTextAtPoint(PnlCtrl, CTRL_THUMBNAIL, "A", "NIAppMetaFont", MakePoint(107, 50),
                          VAL_CENTER_LEFT);
    for (int y = 40; y <= 60; ++y)
        for (int x = 106; x <= 120; ++x) {
            int expected = -1;
            CanvasGetPixel(PnlCtrl, CTRL_THUMBNAIL, MakePoint(x, y), &expected);
            ASSERT_EQ(Pixel(VIEW_CANVAS, x, y), expected) << x << ", " << y;
        }

    // Without a grid the latitude/longitude waypoint has no marker (its row stays:
    // tests/app/WaypointTableTest.cpp).
    ClearCanvases(VAL_WHITE);
    UnloadGridMap();
    DrawWaypointMarkers(View());
    EXPECT_EQ(Pixel(VIEW_CANVAS, Column(45), Row(-30)), 0xFFFFFF);
    EXPECT_EQ(Pixel(VIEW_CANVAS, 100, 50), 0x0000FF);
}

// Every marker drawn as it comes, on both canvases: the picture the markers must leave.
void DrawEveryMarker(const ViewPlacement &view)
{
    for (const Waypoint &w : WaypointList) {
        if (!w.Display)
            continue;
        const auto pens = [](int width, int color) {
            for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
                SetCtrlAttribute(PnlView, canvas, ATTR_PEN_WIDTH, width);
                SetCtrlAttribute(PnlView, canvas, ATTR_PEN_COLOR, color);
                SetCtrlAttribute(PnlView, canvas, ATTR_PEN_FILL_COLOR, WaypointBcgColor);
            }
        };
        const std::optional<Point> p = WaypointMarkerPoint(w, view);
        if (!p)
            continue;
        pens(5, WaypointBcgColor);
        for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS})
            CanvasDrawPoint(PnlView, canvas, *p);
        pens(4, WaypointColor);
        for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
            CanvasDrawPoint(PnlView, canvas, *p);
            CanvasDrawTextAtPoint(PnlView, canvas, ShownWaypointLabel(w.Label).c_str(),
                                  "NIAppMetaFont", MakePoint(p->x + 7, p->y), VAL_CENTER_LEFT);
        }
    }
}

// Thousands of markers crowded on the canvases, some partly off them, some hidden, some placed
// through the grid, labels long, short, empty and not ASCII: what the markers drawn after hide
// is left out, and both canvases end exactly as with every marker drawn, the pens as the last
// shown marker leaves them; with a transparent label background nothing counts as hidden by
// a label; a smaller mapped canvas ends as drawn whole too.
TEST_F(OverlayTest, MarkersHiddenByLaterOnesAreLeftOutAndTheCanvasesEndTheSame)
{
    const char *labels[] = {"",  "A",    "Peak 12", "Größe", "a rather longer label, with words",
                            "W", "Ω≈ç√", "x"};
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % n);
    };
    std::vector<Waypoint> list;
    for (int k = 0; k < 3000; ++k) {
        const char *label = labels[next(8)];
        if (k % 97 == 0)
            list.push_back(LatLonWaypoint(next(200) - 100.0, next(400) - 200.0, label));
        else
            list.push_back(PixelWaypoint(next(600) - 40, next(300) - 20, label, k % 13 != 0));
    }
    struct Case {
        const char *what;
        int background;
        int mappedWidth, mappedHeight;
    } cases[] = {{"opaque labels", 0xFF0000, 512, 256},
                 {"transparent labels", VAL_TRANSPARENT, 512, 256},
                 {"a smaller mapped canvas", 0x00FF00, 300, 100}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetCtrlAttribute(PnlView, VIEW_MAPPED_CANVAS, ATTR_WIDTH, c.mappedWidth);
        SetCtrlAttribute(PnlView, VIEW_MAPPED_CANVAS, ATTR_HEIGHT, c.mappedHeight);
        WaypointColor = 0x0000FF;
        WaypointBcgColor = c.background;
        WaypointList = list;
        WaypointsShown = 1;
        ClearCanvases(VAL_WHITE);
        DrawEveryMarker(View());
        const std::vector<int> want[] = {CanvasPixels(VIEW_CANVAS),
                                         CanvasPixels(VIEW_MAPPED_CANVAS)};
        ClearCanvases(VAL_WHITE);
        for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS})
            SetCtrlAttribute(PnlView, canvas, ATTR_PEN_WIDTH, 1);
        DrawWaypointMarkers(View());
        EXPECT_TRUE(CanvasPixels(VIEW_CANVAS) == want[0]) << "the view canvas";
        EXPECT_TRUE(CanvasPixels(VIEW_MAPPED_CANVAS) == want[1]) << "the mapped canvas";
        for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
            int width = 0, color = 0, fill = 0;
            GetCtrlAttribute(PnlView, canvas, ATTR_PEN_WIDTH, &width);
            GetCtrlAttribute(PnlView, canvas, ATTR_PEN_COLOR, &color);
            GetCtrlAttribute(PnlView, canvas, ATTR_PEN_FILL_COLOR, &fill);
            EXPECT_EQ(width, 4);
            EXPECT_EQ(color, WaypointColor);
            EXPECT_EQ(fill, WaypointBcgColor);
        }
    }
}

TEST_F(OverlayTest, NoMarkerIsDrawnWhileTheWaypointWindowIsNotOpen)
{
    WaypointList = {PixelWaypoint(100, 50, "A")};
    WaypointsShown = 0;
    DrawWaypointMarkers(View());
    EXPECT_EQ(Pixel(VIEW_CANVAS, 100, 50), 0xFFFFFF);
}
