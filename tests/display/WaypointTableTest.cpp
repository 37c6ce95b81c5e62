// The waypoint window's table as the overlays of every drawing renew it: one row per waypoint in
// list order with cells typed by its kind, while the window is open; left alone (and no marker
// drawn) while it is not. (The markers: WaypointMarkersTest.cpp; the window opening and closing:
// tests/app/WaypointTableTest.cpp.)

#include <cstdint>
#include <string>

#include "OverlayTestSupport.h"
#include "display/Overlays.h"
#include "engine/Geometry.h"
#include "geo/Waypoints.h"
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

// The list, the window's state and the image size as they were, after each test.
class WaypointTableTest : public OverlayTest {
protected:
    void TearDown() override
    {
        WaypointList.clear();
        WaypointsShown = 0;
        Width = width;
        Height = height;
        OverlayTest::TearDown();
    }
    const uint32_t width = Width, height = Height;
};

}  // namespace

TEST_F(WaypointTableTest, TheTableShowsEveryWaypointInListOrderWithCellsTypedByItsKind)
{
    Width = 4000;
    Height = 3000;
    WaypointList = {PixelWaypoint(3, 4, "first"), LatLonWaypoint(45.5, -73.25, "second"),
                    PixelWaypoint(7, 8, "third", 0)};
    WaypointsShown = 1;
    InsertTableRows(PnlWP, WP_TABLE, -1, 5, VAL_USE_MASTER_CELL_TYPE);  // rows left from before
    DrawOverlays(View());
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
    DrawOverlays(View());
    EXPECT_EQ(TableRows(), 3);
    EXPECT_EQ(Label(2), "second");
}

TEST_F(WaypointTableTest, NothingIsShownWhileTheWaypointWindowIsNotOpen)
{
    WaypointList = {PixelWaypoint(100, 50, "A")};
    InsertTableRows(PnlWP, WP_TABLE, -1, 2, VAL_USE_MASTER_CELL_TYPE);
    WaypointsShown = 0;
    DrawOverlays(View());
    EXPECT_EQ(TableRows(), 2);
    for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS})
        EXPECT_EQ(Pixel(canvas, 100, 50), 0xFFFFFF) << canvas;
}
