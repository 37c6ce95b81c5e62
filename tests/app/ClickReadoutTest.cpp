// The control window's latitude/longitude readout of a click: shown while the grid is active,
// with the position or the projection's refusal, hidden and kept otherwise; also on the way of a
// new waypoint. (The positions themselves: tests/geo/GridTest.cpp.)

#include <string>

#include "PlainGridPanels.h"
#include "app/ControlWindow.h"
#include "app/WaypointWindow.h"
#include "geo/Grid.h"
#include "geo/Waypoints.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// Checks the control window's click readout as driven by SetGridClick. With the grid off, the
// readout is hidden, its earlier text is kept and the outputs are zeroed. With the grid on, the
// readout shows the position in degrees, minutes and seconds with hemisphere letters, or "Invalid
// lat/lon" when the fixture's projection refuses the point or gives NaN. ReadoutShown and
// ReadoutVisible read the control back, and the last test places a waypoint through SetWaypoint.
std::string ReadoutShown()
{
    return GetCtrlString(PnlCtrl, CTRL_CLICK_LATLON);
}

int ReadoutVisible()
{
    // Starts at -1 so that a failed read is told apart from both 0 and 1.
    int visible = -1;
    GetCtrlAttribute(PnlCtrl, CTRL_CLICK_LATLON, ATTR_VISIBLE, &visible);
    return visible;
}

using ClickReadoutTest = PlainGridPanelsTest;

}  // namespace

TEST_F(ClickReadoutTest, AnInactiveGridHidesTheReadoutKeepsItsTextAndGivesNoPosition)
{
    for (const GridOff &c : GridOffCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TurnGridOff(c)) << "active before";
        EXPECT_EQ(UsingGrid(), 0);

        // Shows the readout with a known text first, so the checks below prove the call hid it and
        // left its text alone.
        SetCtrlAttribute(PnlCtrl, CTRL_CLICK_LATLON, ATTR_VISIBLE, 1);
        SetCtrlVal(PnlCtrl, CTRL_CLICK_LATLON, "earlier");
        // Seeded with 7 so that the 0.0 checks prove the call wrote both outputs.
        double lat = 7, lon = 7;
        SetGridClick(300, 100, &lat, &lon);
        EXPECT_EQ(ReadoutVisible(), 0);
        EXPECT_EQ(ReadoutShown(), "earlier");
        EXPECT_EQ(lat, 0.0);
        EXPECT_EQ(lon, 0.0);
    }
}

TEST_F(ClickReadoutTest, AClickShowsItsPositionOrThatTheProjectionRefusedIt)
{
    // Column 301, row 83: longitude 45, latitude 45 in the fixture's mapping.
    double lat = 0, lon = 0;
    SetGridClick(301, 83, &lat, &lon);
    EXPECT_EQ(ReadoutVisible(), 1);
    EXPECT_EQ(lat, 45.0);
    EXPECT_EQ(lon, 45.0);
    EXPECT_EQ(ReadoutShown(), "Click: 45\xC2\xB0"
                              "00'00\"N 45\xC2\xB0"
                              "00'00\"E");

    // The outputs are optional.
    SetGridClick(0, 0, nullptr, nullptr);
    // The readout is still written when both outputs are null; column 0, row 0 maps to 128 N, 256
    // W.
    EXPECT_EQ(ReadoutShown(), "Click: 128\xC2\xB0"
                              "00'00\"N 256\xC2\xB0"
                              "00'00\"W");

    for (bool nan : {false, true}) {
        SCOPED_TRACE(nan ? "status 0 with a NaN latitude" : "a refused conversion");
        // Exactly one failure mode is switched on per pass, so each pass reaches its own path to
        // the same "Invalid" text.
        Plain.refuseInverse = !nan;
        Plain.nanInverse = nan;
        // Seeded with 3 so the checks show the failed conversion zeroes both outputs.
        lat = lon = 3;
        SetGridClick(301, 83, &lat, &lon);
        EXPECT_EQ(ReadoutVisible(), 1);
        EXPECT_EQ(ReadoutShown(), "Click: Invalid lat/lon");
        EXPECT_EQ(lat, 0.0);
        EXPECT_EQ(lon, 0.0);
    }
}

TEST_F(ClickReadoutTest, ANewWaypointShowsItsClickOnTheWayAndIsPlacedByIt)
{
    // Column(45), Row(-30) is 30 S, 45 E; the readout shows it and the stored waypoint carries the
    // same values, with its latitude/longitude flag set and the first label.
    SetWaypoint(Column(45), Row(-30));
    EXPECT_EQ(ReadoutVisible(), 1);
    EXPECT_EQ(ReadoutShown(), "Click: 30\xC2\xB0"
                              "00'00\"S 45\xC2\xB0"
                              "00'00\"E");
    ASSERT_EQ(WaypointList.size(), 1u);
    EXPECT_EQ(WaypointList[0].LatLon, 1);
    EXPECT_EQ(WaypointList[0].Lat, -30.0);
    EXPECT_EQ(WaypointList[0].Lon, 45.0);
    EXPECT_EQ(WaypointList[0].Label, "WayPoint001");
}
