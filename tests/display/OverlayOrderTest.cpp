// The overlays of a view build in their order: each lies over those drawn before it, the grid
// at the bottom, then the profile line, the waypoint markers, and the scale bar and the arrow on
// top, on both view canvases.

#include <string>

#include "OverlayTestSupport.h"
#include "display/Annotations.h"
#include "display/Overlays.h"
#include "display/Units.h"
#include "display/ViewState.h"
#include "geo/Waypoints.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// Every overlay in a colour of its own: the grid in its start colour, the profile line in
// ProfileColor, the markers' dots in WaypointColor, the bar's and the arrow's lines in ArrowColor.
class OverlayOrder : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        Xmin = Ymin = 0;
        Zoom = 1;
        DoGrid = 1;
        DoGridLabel = 0;  // labels may lie anywhere along their lines
        WaypointColor = 0x0000FF;
        WaypointBcgColor = 0xFF00FF;
        WaypointsShown = 1;
        ArrowColor = 0xFFFF00;
        UnitsPerPixel = 1.0f;
        Unit = "m";
        // Pointing up: the shaft runs from (27, 52) to the tip at (27, 27).
        ArrowText = "N";
        ArrowX = 27;
        ArrowY = 0;
        // Along row 100, across the prime meridian (column 256).
        ProfileX[0] = 200;
        ProfileX[1] = 300;
        ProfileY[0] = ProfileY[1] = 100;
    }
    void TearDown() override
    {
        ProfileX[0] = ProfileX[1] = ProfileY[0] = ProfileY[1] = -1;
        ArrowText.clear();
        ArrowX = ArrowY = 0;
        ArrowColor = 0xFF0000;
        UnitsPerPixel = 1.0f;
        Unit = "Pix";
        OverlayTest::TearDown();
    }
};

}  // namespace

TEST_F(OverlayOrder, EachOverlayLiesOverThoseDrawnBeforeIt)
{
    const int meridian = Column(0), parallel = Row(0);
    ASSERT_EQ(parallel, 128);
    const int barRow = 256 - 5;
    // Labels of one letter, clear of the other places looked at.
    WaypointList = {
        PixelWaypoint(meridian, 60, "G"),
        PixelWaypoint(220, 100, "P"),
        PixelWaypoint(20, barRow, "S"),
        PixelWaypoint(27, 40, "A"),
    };
    DrawOverlays(View());
    for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
        SCOPED_TRACE(canvas);
        EXPECT_EQ(Pixel(canvas, meridian, 200), GridColor) << "the grid alone";
        EXPECT_EQ(Pixel(canvas, meridian, 100), ProfileColor) << "the line over the grid";
        EXPECT_EQ(Pixel(canvas, meridian, 60), WaypointColor) << "a marker over the grid";
        EXPECT_EQ(Pixel(canvas, 220, 100), WaypointColor) << "a marker over the line";
        EXPECT_EQ(Pixel(canvas, 20, barRow), ArrowColor) << "the bar over a marker";
        EXPECT_EQ(Pixel(canvas, 27, 40), ArrowColor) << "the arrow over a marker";
    }
}
