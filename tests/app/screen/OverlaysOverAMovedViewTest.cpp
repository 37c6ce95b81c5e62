// The overlays of a view that was moved or zoomed without being built again, as the X server shows
// them: after an overlay change, the marker, the grid and the profile line lie where the picture
// on the screen shows the file positions that they stand for.

#include <cstdint>
#include <functional>
#include <string>

#include "app/AppTestSupport.h"
#include "display/Annotations.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "geo/Grid.h"
#include "geo/Waypoints.h"
#include "platform/testing/MenuInput.h"
#include "platform/testing/ScreenPixels.h"
#include "platform/testing/TestResponder.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

constexpr int Side = 1024;
constexpr int Shift = 1, Ctrl = 2, Alt = 4;
constexpr int View = 512;  // the view's side: the canvases' size when the file was described

// Every row of the file alike: column c holds c / 4, so the grey that the picture shows at a view
// pixel tells the file column that it stands for.
std::string Ramp()
{
    std::string bytes(static_cast<size_t>(Side) * Side, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i % Side) / 4);
    return bytes;
}

uint32_t GreyOfColumn(long long column)
{
    const auto v = static_cast<uint32_t>(column / 4);
    return v << 16 | v << 8 | v;
}

// An equidistant cylindrical map whose map units are degrees of arc; with the corners set below
// a file pixel is a tenth of a degree: meridian L lies on file column 10 L, parallel -L on row
// 10 L.
constexpr const char *DegreesMap = "Map Projection: Cylindrical Equidistant\n"
                                   "Map Reference Latitude: 0\nMap Reference Longitude: 0\n"
                                   "Map Equatorial Radius: 57.29577951308232\nMap Scale: 1\n";

class OverlaysOverAMovedViewTest : public ProgramPanelsTest {
protected:
    void SetUp() override
    {
        ProgramPanelsTest::SetUp();
        OpenDescribed("ramp.raw", Ramp(), 8, Side);
        ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
        ASSERT_EQ(AutoUpdate, 0);
        ASSERT_EQ(CtrlAttr(PnlView, VIEW_CANVAS, ATTR_WIDTH), View);
        ASSERT_EQ(CtrlAttr(PnlView, VIEW_CANVAS, ATTR_HEIGHT), View);
        ASSERT_EQ(Xmin, 0);
        ASSERT_EQ(Ymin, 0);
        const ScreenArea shown = Screen();
        ASSERT_TRUE(shown.Holds(0, 0) && shown.Holds(View - 1, View - 1))
            << "the whole view is on the screen";
    }
    static ScreenArea Screen() { return CtrlOnScreenForTesting(PnlView, VIEW_CANVAS); }
    // The grid: meridians and parallels every 10 degrees, through the Grid dialog's OK.
    void GridOk()
    {
        ASSERT_EQ(ChooseMenuItem(Menu, MENU_GRID), 0);
        if (!GridLoaded()) {
            QueueFileSelection(VAL_EXISTING_FILE_SELECTED, WriteFile("deg.mpp", DegreesMap));
            ASSERT_EQ(ClickCtrl(PnlGrid, GRID_LOAD), 0);
            ASSERT_TRUE(GridLoaded());
            const double edge = Side / 10.0 - 0.05;
            ASSERT_EQ(OperateCtrl(PnlGrid, GRID_UP_LEFT_X, -0.05), 0);
            ASSERT_EQ(OperateCtrl(PnlGrid, GRID_UP_LEFT_Y, -0.05), 0);
            ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LOW_RIGHT_X, edge), 0);
            ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LOW_RIGHT_Y, edge), 0);
            ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LAT_INTERVAL, 10.0), 0);
            ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LON_INTERVAL, 10.0), 0);
        }
        ASSERT_EQ(ClickCtrl(PnlGrid, GRID_OK), 0);
    }
    // The view pixel of a file position at the view's placement (may lie off the view).
    static long long ViewX(long long column) { return (column - Xmin) / Zoom; }
    static long long ViewY(long long row) { return (row - Ymin) / Zoom; }

    // What the screen shows agrees with the view's placement: the picture's greys are those of
    // the file columns there, and each overlay lies where the picture shows its file position.
    static void ExpectOverlaysWhereThePictureShowsThem()
    {
        const ScreenArea shown = Screen();
        ASSERT_TRUE(shown.Holds(0, 0) && shown.Holds(View - 1, View - 1));
        const auto near = [](long long column, int step) {  // within two pixels of a grid line
            const long long r = ((column % 100) + 100) % 100;
            return r <= 2LL * step || r >= 100 - 2LL * step;
        };
        // The picture, on a row clear of the overlays.
        const int row = 475;
        int checked = 0;
        for (int x = 3; x < View; x += 37) {
            const long long column = Xmin + static_cast<long long>(x) * Zoom;
            if (near(column, Zoom))
                continue;
            EXPECT_EQ(shown.At(x, row), GreyOfColumn(column))
                << "the picture at view column " << x << " shows file column " << column;
            ++checked;
        }
        EXPECT_GT(checked, 8);

        // The profile line, from file (556, 300) to (656, 400): at its midpoint, and the picture
        // beside it shows the line's file column there.
        const long long mx = ViewX(606), my = ViewY(350);
        ASSERT_TRUE(shown.Holds(static_cast<int>(mx), static_cast<int>(my)));
        EXPECT_EQ(shown.At(static_cast<int>(mx), static_cast<int>(my)), uint32_t(ProfileColor))
            << "the profile line";
        EXPECT_EQ(shown.At(static_cast<int>(mx), static_cast<int>(my) + 12),
                  GreyOfColumn(Xmin + mx * Zoom))
            << "the picture below the line";

        // The marker of the waypoint at file (130, 170), or the picture where it is out of sight.
        const long long wx = ViewX(130), wy = ViewY(170);
        if (wx >= 0 && wx < View)
            EXPECT_EQ(shown.At(static_cast<int>(wx), static_cast<int>(wy)), uint32_t(WaypointColor))
                << "the marker";
        else
            EXPECT_EQ(shown.At(130, 170), GreyOfColumn(Xmin + 130LL * Zoom))
                << "no marker where it was clicked before the move";

        // The meridian 30 degrees east, on file column 300.
        const long long gx = ViewX(300);
        ASSERT_TRUE(gx >= 1 && gx < View - 1);
        int rows = 0;
        for (int y = 0; y < View; ++y)
            for (long long dx = -1; dx <= 1; ++dx)
                if (shown.At(static_cast<int>(gx + dx), y) == uint32_t(GridColor)) {
                    ++rows;
                    break;
                }
        EXPECT_GT(rows, View / 2) << "the meridian 30°E at view column " << gx;
    }
};

}  // namespace

// The grid, a waypoint and the profile line, then the view moved right by the control window's
// button, zoomed out and zoomed in again by the view window's keys, each without a build: after
// each, an overlay change draws every overlay where the picture on the screen shows its file
// position.
TEST_F(OverlaysOverAMovedViewTest, AnOverlayChangeAfterAMoveOrAZoomDrawsWhereThePictureShows)
{
    GridOk();
    ASSERT_EQ(ClickCtrlAt(PnlView, VIEW_CANVAS, 130, 170, false, Alt | Shift | Ctrl), 0);
    ASSERT_EQ(WaypointList.size(), 1u);
    // Placed by the grid: file column 130 and row 170 at 13°E, 17°S.
    ASSERT_EQ(WaypointList[0].LatLon, 1);
    ASSERT_NEAR(WaypointList[0].Lon, 13.0, 0.06);
    ASSERT_NEAR(WaypointList[0].Lat, -17.0, 0.06);
    EXPECT_EQ(Screen().At(130, 170), uint32_t(WaypointColor));

    struct Step {
        const char *name;
        std::function<void()> change;   // of the placement, without a build
        int xmin, zoom;                 // where the view is then
        std::function<void()> overlay;  // an overlay change afterwards
    } steps[] = {
        {"moved right, then the profile's two points",
         [] { ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_MOVE_RIGHT), 0); }, 256, 1,
         [] {
             // Where the user clicks in the view at its present placement: file (556, 300) and
             // (656, 400).
             ASSERT_EQ(ClickCtrlAt(PnlView, VIEW_CANVAS, 300, 300, false, Alt), 0);
             ASSERT_EQ(ClickCtrlAt(PnlView, VIEW_CANVAS, 400, 400, true, Alt), 0);
             ASSERT_EQ(ProfileX[0], 556);
             ASSERT_EQ(ProfileY[1], 400);
         }},
        {"zoomed out, then the grid's OK", [] { ASSERT_EQ(PressKey(PnlView, 0, '-'), 0); }, 0, 2,
         [this] { GridOk(); }},
        {"zoomed in again, then the waypoint's label edited",
         [] { ASSERT_EQ(PressKey(PnlView, 0, '+'), 0); }, 256, 1,
         [] { ASSERT_EQ(TypeIntoTableCell(PnlWP, WP_TABLE, MakePoint(4, 1), "Peak"), 0); }},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        ASSERT_EQ(Xmin, s.xmin);
        ASSERT_EQ(Zoom, s.zoom);
        ASSERT_EQ(NeedViewUpdate, 1) << "not built";
        s.overlay();
        ExpectOverlaysWhereThePictureShowsThem();
    }
}
