// The waypoint window's table follows the window: once the window has opened, the overlays of
// every view build renew it; before that and once the window is closed they leave it alone.
// (What the table shows: tests/display/WaypointTableTest.cpp.)

#include <string>

#include "PlainGridPanels.h"
#include "app/WaypointWindow.h"
#include "display/Overlays.h"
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

std::string Label(int row)
{
    return TableCellVal<std::string>(PnlWP, WP_TABLE, MakePoint(4, row));
}

using WaypointTableTest = PlainGridPanelsTest;

}  // namespace

// The window, once opened, has every view build's overlays renew its table from the list; a
// drawing of the overlays before it opens, or after it is closed, leaves the table alone.
TEST_F(WaypointTableTest, OnceTheWindowHasOpenedTheOverlaysOfABuildRenewTheTable)
{
    WaypointList = {PixelWaypoint(1, 2, "one")};
    InsertTableRows(PnlWP, WP_TABLE, -1, 4, VAL_USE_MASTER_CELL_TYPE);
    ASSERT_EQ(WaypointsShown, 0);  // not opened yet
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
