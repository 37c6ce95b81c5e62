// The waypoint list: the waypoint a click makes, the marker positions, the markers on the
// canvases and the rows of the waypoint table.

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "GeoTestSupport.h"
#include "engine/Geometry.h"
#include "geo/Waypoints.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "support/ControlValues.h"

namespace {

Waypoint PixelWaypoint(int x, int y, const char *label, int display = 1)
{
    Waypoint w;
    w.X = x;
    w.Y = y;
    w.Label = label;
    w.Display = display;
    return w;
}

Waypoint LatLonWaypoint(double lat, double lon, const char *label)
{
    Waypoint w;
    w.LatLon = 1;
    w.Lat = lat;
    w.Lon = lon;
    w.Label = label;
    return w;
}

int TableRows()
{
    return TableRowCount(PnlWP, WP_TABLE);
}

template <typename T> T CellAttribute(int row, int column, int attribute)
{
    return TableCellAttr<T>(PnlWP, WP_TABLE, MakePoint(column, row), attribute);
}

}  // namespace

TEST_F(GeoTest, AClickMakesALatLonWaypointWhileTheGridPlacesItElseAPixelOne)
{
    EXPECT_EQ(WaypointLabel(1), "WayPoint001");
    EXPECT_EQ(WaypointLabel(1000), "WayPoint1000");

    // Three waypoints in the list, whatever their labels: the next is the fourth.
    WaypointList = {PixelWaypoint(1, 1, "a"), PixelWaypoint(2, 2, "WayPoint009"),
                    PixelWaypoint(3, 3, "c")};
    Waypoint w = NewWaypointAt(Column(45), Row(-30));
    EXPECT_EQ(w.Label, "WayPoint004");
    EXPECT_EQ(w.Display, 1);
    EXPECT_EQ(w.LatLon, 1);
    EXPECT_EQ(w.Lat, -30.0);
    EXPECT_EQ(w.Lon, 45.0);
    // The readout shows the clicked position on the way.
    EXPECT_EQ(GetCtrlString(PnlCtrl, CTRL_CLICK_LATLON),
              "Click: 30\xC2\xB0" "00'00\"S 45\xC2\xB0" "00'00\"E");

    const struct {
        const char *name;
        std::function<void()> make;
        int x, y;
    } pixels[] = {
        {"no grid", [] { UnloadGridMap(); }, 300, 40},
        {"a refused conversion", [] { Plain.refuseInverse = true; }, 300, 40},
        {"exactly latitude 0, longitude 0", [] {}, Column(0), Row(0)},
    };
    for (const auto &c : pixels) {
        SCOPED_TRACE(c.name);
        SetGridMap(NewPlainMap());
        Plain.refuseInverse = false;
        c.make();
        w = NewWaypointAt(c.x, c.y);
        EXPECT_EQ(w.LatLon, 0);
        EXPECT_EQ(w.X, c.x);
        EXPECT_EQ(w.Y, c.y);
    }
}

TEST(WaypointMarkers, TheViewPointIsTakenIn64BitsWithDivisionsTowardZero)
{
    ViewPlacement view;
    view.xmin = 10;
    view.ymin = 0;
    view.zoom = 4;
    const struct {
        long long c;
        int x;
    } cases[] = {{13, 0}, {14, 1}, {9, 0}, {5, -1}, {10 + 4LL * INT_MAX, INT_MAX}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.c);
        const std::optional<Point> p = MarkerViewPoint(c.c, 8, view);
        if (c.x == INT_MAX) {
            // Its label's anchor, 7 pixels to its right, would leave the int range.
            EXPECT_FALSE(p.has_value());
            continue;
        }
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->x, c.x);
        EXPECT_EQ(p->y, 2);
    }
    EXPECT_FALSE(MarkerViewPoint(0, -(1LL << 40), view).has_value());
}

TEST_F(GeoTest, MarkersAreDrawnForShownPlacedWaypointsOnBothCanvases)
{
    WaypointColor = 0x0000FF;
    WaypointBcgColor = 0xFF0000;
    WaypointList = {PixelWaypoint(100, 50, "A"), PixelWaypoint(200, 60, "B", 0),
                    LatLonWaypoint(-30, 45, "C")};
    WaypointsShown = 1;
    DisplayWaypoints(View());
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

    // Without a grid the latitude/longitude waypoint keeps its row but has no marker.
    ClearCanvases(VAL_WHITE);
    UnloadGridMap();
    DisplayWaypoints(View());
    EXPECT_EQ(Pixel(VIEW_CANVAS, Column(45), Row(-30)), 0xFFFFFF);
    EXPECT_EQ(Pixel(VIEW_CANVAS, 100, 50), 0x0000FF);
    EXPECT_EQ(TableRows(), 3);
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
TEST_F(GeoTest, MarkersHiddenByLaterOnesAreLeftOutAndTheCanvasesEndTheSame)
{
    const char *labels[] = {"", "A", "Peak 12", "Größe", "a rather longer label, with words",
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
        DisplayWaypoints(View());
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

TEST_F(GeoTest, TheTableShowsEveryWaypointInListOrderWithCellsTypedByItsKind)
{
    Width = 4000;
    Height = 3000;
    WaypointList = {PixelWaypoint(3, 4, "first"), LatLonWaypoint(45.5, -73.25, "second"),
                    PixelWaypoint(7, 8, "third", 0)};
    WaypointsShown = 1;
    InsertTableRows(PnlWP, WP_TABLE, -1, 5, VAL_USE_MASTER_CELL_TYPE);  // rows left from before
    DisplayWaypoints(View());
    ASSERT_EQ(TableRows(), 3);
    const char *labels[] = {"first", "second", "third"};
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        std::string label;
        GetTableCellVal(PnlWP, WP_TABLE, MakePoint(4, row), &label);
        EXPECT_EQ(label, labels[row - 1]);
        int display = -1;
        GetTableCellVal(PnlWP, WP_TABLE, MakePoint(1, row), &display);
        EXPECT_EQ(display, row == 3 ? 0 : 1);
    }
    // Pixel rows: whole numbers within the image, brought into range.
    for (int row : {1, 3}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(CellAttribute<int>(row, 2, ATTR_DATA_TYPE), VAL_INTEGER);
        EXPECT_EQ(CellAttribute<int>(row, 3, ATTR_DATA_TYPE), VAL_INTEGER);
        EXPECT_EQ(CellAttribute<double>(row, 2, ATTR_MIN_VALUE), 0.0);
        EXPECT_EQ(CellAttribute<double>(row, 2, ATTR_MAX_VALUE), 4000.0);
        EXPECT_EQ(CellAttribute<double>(row, 3, ATTR_MAX_VALUE), 3000.0);
        EXPECT_EQ(CellAttribute<int>(row, 2, ATTR_CHECK_RANGE), VAL_COERCE);
        EXPECT_EQ(CellAttribute<int>(row, 3, ATTR_CHECK_RANGE), VAL_COERCE);
    }
    int x = 0, y = 0;
    GetTableCellVal(PnlWP, WP_TABLE, MakePoint(2, 3), &x);
    GetTableCellVal(PnlWP, WP_TABLE, MakePoint(3, 3), &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    // The latitude/longitude row: four decimals within +-90 and +-180, not range-checked.
    EXPECT_EQ(CellAttribute<int>(2, 2, ATTR_DATA_TYPE), VAL_DOUBLE);
    EXPECT_EQ(CellAttribute<int>(2, 3, ATTR_DATA_TYPE), VAL_DOUBLE);
    EXPECT_EQ(CellAttribute<int>(2, 2, ATTR_PRECISION), 4);
    EXPECT_EQ(CellAttribute<int>(2, 3, ATTR_PRECISION), 4);
    EXPECT_EQ(CellAttribute<double>(2, 2, ATTR_MIN_VALUE), -90.0);
    EXPECT_EQ(CellAttribute<double>(2, 2, ATTR_MAX_VALUE), 90.0);
    EXPECT_EQ(CellAttribute<double>(2, 3, ATTR_MIN_VALUE), -180.0);
    EXPECT_EQ(CellAttribute<double>(2, 3, ATTR_MAX_VALUE), 180.0);
    EXPECT_EQ(CellAttribute<int>(2, 2, ATTR_CHECK_RANGE), VAL_IGNORE);
    double lat = 0, lon = 0;
    GetTableCellVal(PnlWP, WP_TABLE, MakePoint(2, 2), &lat);
    GetTableCellVal(PnlWP, WP_TABLE, MakePoint(3, 2), &lon);
    EXPECT_EQ(lat, 45.5);
    EXPECT_EQ(lon, -73.25);
}

TEST_F(GeoTest, NothingIsShownWhileTheWaypointWindowIsNotOpen)
{
    WaypointList = {PixelWaypoint(100, 50, "A")};
    InsertTableRows(PnlWP, WP_TABLE, -1, 2, VAL_USE_MASTER_CELL_TYPE);
    WaypointsShown = 0;
    DisplayWaypoints(View());
    EXPECT_EQ(TableRows(), 2);
    EXPECT_EQ(Pixel(VIEW_CANVAS, 100, 50), 0xFFFFFF);
}
