// The view's overlays as the X server shows them: each overlay drawn on the current picture
// without a rebuild (the profile line, a waypoint marker, the grid at the Grid dialog's OK, the
// scale bar and the arrow after the units are typed) reaches the screen, in a view window smaller
// than its canvases were when the units were typed and in one as large as them; an overlay that
// changes leaves nothing of its old drawing, and nothing is read from the file for it.

#include <cstdint>
#include <string>

#include "app/AppTestSupport.h"
#include "app/ProfileWindow.h"
#include "display/Annotations.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "geo/Grid.h"
#include "geo/GridLabels.h"
#include "geo/Waypoints.h"
#include "platform/testing/MenuInput.h"
#include "platform/testing/ScreenPixels.h"
#include "platform/testing/TestResponder.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "support/ControlValues.h"

namespace {

constexpr uint32_t Picture = 0x404040;  // every sample of the file
constexpr int Shift = 1, Ctrl = 2, Alt = 4;

// An equidistant cylindrical map whose map units are degrees of arc; with the corners of
// OpenGridDialog a view pixel is a tenth of a degree: column c lies at longitude c / 10 and row r
// at latitude -r / 10.
constexpr const char *DegreesMap = "Map Projection: Cylindrical Equidistant\n"
                                   "Map Reference Latitude: 0\nMap Reference Longitude: 0\n"
                                   "Map Equatorial Radius: 57.29577951308232\nMap Scale: 1\n";

// The file's side: 240 (the view window shrinks to the image, below the 512 x 512 that its
// canvases had when the units were typed) or 600 (the window keeps the canvases' size).
class OverlaysOnScreenTest : public ProgramPanelsTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ProgramPanelsTest::SetUp();
        side = GetParam();
        // As a user meets it: the file described, the units and the arrow typed in the dialog,
        // OK, then Redraw.
        OpenInDialog("flat.raw", std::string(static_cast<size_t>(side) * side, '\x40'), 8,
                     static_cast<uint32_t>(side));
        ASSERT_EQ(OperateCtrl(PnlProp, PROP_UNITS_PER_PIXEL, 0.5), 0);
        ASSERT_EQ(OperateCtrl(PnlProp, PROP_UNIT, "m"), 0);
        ASSERT_EQ(OperateCtrl(PnlProp, PROP_ARROW_TEXT, "S"), 0);
        ASSERT_EQ(OperateCtrl(PnlProp, PROP_ARROW_X, 27), 0);
        ASSERT_EQ(OperateCtrl(PnlProp, PROP_ARROW_Y, 54), 0);
        ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
        ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
        ASSERT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 1);
        ASSERT_EQ(Xmin, 0);
        ASSERT_EQ(Ymin, 0);
        ASSERT_EQ(Zoom, 1);
        viewSide = side < 512 ? side : 512;
        ASSERT_EQ(CtrlAttr(PnlView, VIEW_CANVAS, ATTR_WIDTH), viewSide);
        const ScreenArea shown = Screen();
        ASSERT_TRUE(shown.Holds(0, 0) && shown.Holds(viewSide - 1, viewSide - 1))
            << "the whole view is on the screen";
        ASSERT_EQ(shown.At(viewSide / 2, viewSide / 2), Picture);
    }
    static ScreenArea Screen() { return CtrlOnScreenForTesting(PnlView, VIEW_CANVAS); }
    // What the screen shows at the view's pixel.
    static uint32_t Shown(int x, int y)
    {
        const ScreenArea shown = Screen();
        return shown.Holds(x, y) ? shown.At(x, y) : 0xFFFFFFFFu;
    }
    // The rows of the view in which the screen shows the grid colour at a column within one
    // pixel of x.
    int GridRowsAt(int x) const
    {
        const ScreenArea shown = Screen();
        int rows = 0;
        for (int y = 0; y < viewSide; ++y)
            for (int dx = -1; dx <= 1; ++dx)
                if (shown.Holds(x + dx, y) && shown.At(x + dx, y) == uint32_t(GridColor)) {
                    ++rows;
                    break;
                }
        return rows;
    }
    void SetProfile()
    {
        ASSERT_EQ(ClickCtrlAt(PnlView, VIEW_CANVAS, 10, 80, false, Alt), 0);
        ASSERT_EQ(ClickCtrlAt(PnlView, VIEW_CANVAS, 100, 80, true, Alt), 0);
        ASSERT_EQ(PanelAttr(PnlPrf, ATTR_VISIBLE), 1);
    }
    void AddWaypoint()
    {
        ASSERT_EQ(ClickCtrlAt(PnlView, VIEW_CANVAS, 140, 190, false, Alt | Shift | Ctrl), 0);
        ASSERT_EQ(WaypointList.size(), 1u);
    }
    // The Grid dialog with the degrees map loaded and the corners that make a view pixel a tenth
    // of a degree, parallels and meridians every `interval` degrees.
    void OpenGridDialog(double interval)
    {
        ASSERT_EQ(ChooseMenuItem(Menu, MENU_GRID), 0);
        if (!GridLoaded()) {
            QueueFileSelection(VAL_EXISTING_FILE_SELECTED, WriteFile("deg.mpp", DegreesMap));
            ASSERT_EQ(ClickCtrl(PnlGrid, GRID_LOAD), 0);
            ASSERT_TRUE(GridLoaded());
            const double edge = side / 10.0 - 0.05;
            ASSERT_EQ(OperateCtrl(PnlGrid, GRID_UP_LEFT_X, -0.05), 0);
            ASSERT_EQ(OperateCtrl(PnlGrid, GRID_UP_LEFT_Y, -0.05), 0);
            ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LOW_RIGHT_X, edge), 0);
            ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LOW_RIGHT_Y, edge), 0);
        }
        ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LAT_INTERVAL, interval), 0);
        ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LON_INTERVAL, interval), 0);
    }
    int side = 0, viewSide = 0;
};

}  // namespace

TEST_P(OverlaysOnScreenTest, EachOverlayDrawnOnTheCurrentPictureReachesTheScreen)
{
    EXPECT_EQ(Shown(20, viewSide - 5), uint32_t(ArrowColor)) << "the scale bar";
    EXPECT_EQ(Shown(27, 12), uint32_t(ArrowColor)) << "the arrow's shaft, pointing down";
    EXPECT_EQ(Shown(55, 80), Picture);

    SetProfile();
    EXPECT_EQ(Shown(55, 80), uint32_t(ProfileColor)) << "the profile line";

    EXPECT_EQ(Shown(140, 190), Picture);
    AddWaypoint();
    EXPECT_EQ(Shown(140, 190), uint32_t(WaypointColor)) << "the marker";

    EXPECT_EQ(GridRowsAt(200), 0);
    OpenGridDialog(10);
    ASSERT_EQ(ClickCtrl(PnlGrid, GRID_OK), 0);
    EXPECT_GT(GridRowsAt(200), viewSide / 2) << "the meridian 20°E";
    EXPECT_EQ(NeedViewUpdate, 1) << "no rebuild";
}

TEST_P(OverlaysOnScreenTest, AChangedOverlayLeavesNothingOfItsOldDrawing)
{
    SetProfile();
    AddWaypoint();
    OpenGridDialog(10);
    ASSERT_EQ(ClickCtrl(PnlGrid, GRID_OK), 0);
    ASSERT_GT(GridRowsAt(100), viewSide / 2);
    ReadsSeen = 0;
    RawPositionedRead = CountReads;

    // A label edited to a shorter one: where the old one reached beyond the new, the picture.
    const Point anchor = MakePoint(147, 190);
    Rect before{}, after{};
    GetTextRectAtPoint("WayPoint001", "NIAppMetaFont", anchor, VAL_CENTER_LEFT, &before);
    GetTextRectAtPoint("Zo", "NIAppMetaFont", anchor, VAL_CENTER_LEFT, &after);
    ASSERT_LT(after.left + after.width + 4, before.left + before.width);
    const int beyond = after.left + after.width + 2;
    EXPECT_NE(Shown(beyond, 190), Picture) << "the old label";
    ASSERT_EQ(TypeIntoTableCell(PnlWP, WP_TABLE, MakePoint(4, 1), "Zo"), 0);
    EXPECT_EQ(Shown(beyond, 190), Picture) << "nothing of the old label";
    EXPECT_EQ(Shown(140, 190), uint32_t(WaypointColor)) << "the marker stays";

    // A waypoint no longer shown: its marker goes.
    ASSERT_EQ(TypeIntoTableCell(PnlWP, WP_TABLE, MakePoint(1, 1), "0"), 0);
    EXPECT_EQ(Shown(140, 190), Picture);

    // The profile window closed: its line goes.
    ASSERT_EQ(Shown(55, 80), uint32_t(ProfileColor));
    ASSERT_EQ(ClickCtrl(PnlPrf, PRF_CLOSE), 0);
    EXPECT_EQ(Shown(55, 80), Picture);

    // Meridians every 20 degrees instead of 10: the one at 10°E goes, 20°E stays.
    OpenGridDialog(20);
    ASSERT_EQ(ClickCtrl(PnlGrid, GRID_OK), 0);
    EXPECT_LT(GridRowsAt(100), viewSide / 10) << "the old meridian 10°E";
    EXPECT_GT(GridRowsAt(200), viewSide / 2);

    // The scale bar and the arrow, drawn last, stay over all of it.
    EXPECT_EQ(Shown(20, viewSide - 5), uint32_t(ArrowColor));
    EXPECT_EQ(Shown(27, 12), uint32_t(ArrowColor));
    EXPECT_EQ(ReadsSeen, 0) << "the picture is put back from memory";
    EXPECT_EQ(NeedViewUpdate, 1);
}

// Grids whose labels crowd: meridians every degree, a label every 10 pixels, and parallels a
// label's height and half a blank apart. Labels that would lie over one drawn before them, or
// nearer to it than a blank, are left out, and every label on the screen reads as its text drawn
// alone (compared with the same text drawn on a clean canvas), a blank of the picture around it.
TEST_P(OverlaysOnScreenTest, GridLabelsThatWouldMeetAreLeftOutAndTheRestRead)
{
    auto measure = [](const std::string &text) {
        Rect box{};
        GetTextRectAtPoint(text.c_str(), "NIAppMetaFont", MakePoint(0, 0), VAL_CENTER_CENTER, &box);
        return box;
    };
    // The room labels keep between them, a blank; parallels a label's height and half a blank
    // apart (in tenths of a degree), whose labels would come nearer than that.
    const int blank = measure(" ").width;
    ASSERT_GE(blank, 2);
    const double near = (measure(ParallelLabel(0)).height + blank / 2) / 10.0;
    const struct {
        const char *name;
        double lat, lon;  // the intervals
        char letter;      // of the labels counted
        int least;        // how many of them at the least
    } grids[] = {
        // A label every 10 pixels, some 20 wide: every second or third meridian.
        {"every degree", 1, 1, 'E', viewSide / 10 / 4},
        {"parallels nearer than a blank", near, 5, 'S',
         static_cast<int>(viewSide / (10 * near) / 3)},
    };
    for (const auto &g : grids) {
        SCOPED_TRACE(g.name);
        OpenGridDialog(g.lon);
        ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LAT_INTERVAL, g.lat), 0);
        // The meridians labelled near row 100, clear of the arrow and the scale bar drawn over
        // them.
        ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LAT_PREF, -10.0), 0);
        ASSERT_EQ(OperateCtrl(PnlGrid, GRID_DRAW_LINES, 0), 0);
        ASSERT_EQ(OperateCtrl(PnlGrid, GRID_DRAW_LABELS, 1), 0);
        ASSERT_EQ(ClickCtrl(PnlGrid, GRID_OK), 0);
        ASSERT_EQ(DoGrid, 0);
        ASSERT_EQ(DoGridLabel, 1);

        const std::vector<GridLabel> labels = GridLabelPlaces(CurrentViewPlacement(), measure);
        int counted = 0;
        for (const GridLabel &label : labels)
            counted += label.text.back() == g.letter;
        EXPECT_GE(counted, g.least) << "labels ending in " << g.letter;

        // The reference: each label drawn alone, in the grid's pens, on a canvas of the view's
        // size.
        SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_WIDTH, viewSide);
        SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_HEIGHT, viewSide);
        SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_PEN_COLOR, GridColor);
        SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_PEN_FILL_COLOR, GridBcgColor);
        const ScreenArea shown = Screen();
        int unread = 0;
        for (const GridLabel &label : labels) {
            SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_PICT_BGCOLOR, static_cast<int>(Picture));
            CanvasClear(PnlCtrl, CTRL_THUMBNAIL, VAL_ENTIRE_OBJECT);
            CanvasDrawTextAtPoint(PnlCtrl, CTRL_THUMBNAIL, label.text.c_str(), "NIAppMetaFont",
                                  label.anchor, VAL_CENTER_CENTER);
            Rect box = measure(label.text);
            box.left += label.anchor.x;
            box.top += label.anchor.y;
            bool apart = true;
            for (int y = box.top; y < box.top + box.height; ++y)
                for (int x = box.left; x < box.left + box.width; ++x)
                    apart =
                        apart && shown.Holds(x, y)
                        && shown.At(x, y)
                               == static_cast<uint32_t>(CanvasPixel(PnlCtrl, CTRL_THUMBNAIL, x, y));
            // Around the box, a blank's width of the picture: no other label's box is nearer.
            for (int y = box.top - blank; y < box.top + box.height + blank; ++y)
                for (int x = box.left - blank; x < box.left + box.width + blank; ++x) {
                    const bool ring = y < box.top || y >= box.top + box.height || x < box.left
                                      || x >= box.left + box.width;
                    apart = apart
                            && !(ring && shown.Holds(x, y)
                                 && shown.At(x, y) == static_cast<uint32_t>(GridBcgColor));
                }
            if (!apart) {
                ++unread;
                ADD_FAILURE() << label.text << " at " << label.anchor.x << ", " << label.anchor.y
                              << " does not read as drawn alone, apart from the others";
            }
        }
        EXPECT_EQ(unread, 0) << "of " << labels.size() << " labels";
    }
}

INSTANTIATE_TEST_SUITE_P(ViewSides, OverlaysOnScreenTest, testing::Values(240, 600),
                         [](const testing::TestParamInfo<int> &info) {
                             return info.param < 512 ? std::string("WindowSmallerThanCanvases")
                                                     : std::string("WindowAsLargeAsCanvases");
                         });
