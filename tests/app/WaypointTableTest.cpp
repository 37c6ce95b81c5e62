// The waypoint window's table: one row per waypoint in list order with cells typed by its kind,
// rebuilt by DisplayWaypoints and after the overlays of every view build once the window has
// opened, left alone while the window is closed. (The markers: tests/display/
// WaypointMarkersTest.cpp.)

#include <string>
#include <vector>

#include "PlainGridPanels.h"
#include "app/WaypointWindow.h"
#include "display/Overlays.h"
#include "engine/Geometry.h"
#include "geo/Waypoints.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "support/ControlValues.h"

namespace {

int TableRows()
{
    return TableRowCount(PnlWP, WP_TABLE);
}

template <typename T> T CellAttribute(int row, int column, int attribute)
{
    return TableCellAttr<T>(PnlWP, WP_TABLE, MakePoint(column, row), attribute);
}

std::string Label(int row)
{
    return TableCellVal<std::string>(PnlWP, WP_TABLE, MakePoint(4, row));
}

using WaypointTableTest = PlainGridPanelsTest;

}  // namespace

TEST_F(WaypointTableTest, TheTableShowsEveryWaypointInListOrderWithCellsTypedByItsKind)
{
    Width = 4000;
    Height = 3000;
    WaypointList = {PixelWaypoint(3, 4, "first"), LatLonWaypoint(45.5, -73.25, "second"),
                    PixelWaypoint(7, 8, "third", 0)};
    WaypointsShown = 1;
    InsertTableRows(PnlWP, WP_TABLE, -1, 5, VAL_USE_MASTER_CELL_TYPE);  // rows left from before
    DisplayWaypoints(PlainView());
    ASSERT_EQ(TableRows(), 3);
    const char *labels[] = {"first", "second", "third"};
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Label(row), labels[row - 1]);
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

    // Without a grid the latitude/longitude waypoint keeps its row (it has no marker).
    UnloadGridMap();
    DisplayWaypoints(PlainView());
    EXPECT_EQ(TableRows(), 3);
    EXPECT_EQ(Label(2), "second");
}

TEST_F(WaypointTableTest, NothingIsShownWhileTheWaypointWindowIsNotOpen)
{
    for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
        SetCtrlAttribute(PnlView, canvas, ATTR_WIDTH, 512);
        SetCtrlAttribute(PnlView, canvas, ATTR_HEIGHT, 256);
        SetCtrlAttribute(PnlView, canvas, ATTR_PICT_BGCOLOR, VAL_WHITE);
        CanvasClear(PnlView, canvas, VAL_ENTIRE_OBJECT);
    }
    WaypointList = {PixelWaypoint(100, 50, "A")};
    InsertTableRows(PnlWP, WP_TABLE, -1, 2, VAL_USE_MASTER_CELL_TYPE);
    WaypointsShown = 0;
    DisplayWaypoints(PlainView());
    EXPECT_EQ(TableRows(), 2);
    int color = -1;
    CanvasGetPixel(PnlView, VIEW_CANVAS, MakePoint(100, 50), &color);
    EXPECT_EQ(color, 0xFFFFFF);
}

// The window, once opened, has every view build's overlays renew its table from the list; a
// drawing of the overlays before it ever opened leaves the table alone.
TEST_F(WaypointTableTest, OnceTheWindowHasOpenedTheOverlaysOfABuildRenewTheTable)
{
    AfterOverlays = nullptr;  // as at start, whatever an earlier test of this process opened
    WaypointList = {PixelWaypoint(1, 2, "one")};
    InsertTableRows(PnlWP, WP_TABLE, -1, 4, VAL_USE_MASTER_CELL_TYPE);
    WaypointsShown = 1;  // counted open, but never opened through the window
    DrawOverlays(PlainView());
    EXPECT_EQ(TableRows(), 4);

    OpenWaypointWindow();
    DrawOverlays(PlainView());
    ASSERT_EQ(TableRows(), 1);
    EXPECT_EQ(Label(1), "one");
    WaypointList.push_back(PixelWaypoint(3, 4, "two"));
    DrawOverlays(PlainView());
    ASSERT_EQ(TableRows(), 2);
    EXPECT_EQ(Label(2), "two");

    // Closed with its OK: the next builds leave the table as it is.
    ASSERT_EQ(ClickCtrl(PnlWP, WP_OK), 0);
    EXPECT_EQ(WaypointsShown, 0);
    WaypointList.push_back(PixelWaypoint(5, 6, "three"));
    DrawOverlays(PlainView());
    EXPECT_EQ(TableRows(), 2);
}
