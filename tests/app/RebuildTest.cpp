// What rebuilds the pictures: OK in the properties dialog, a new vertical unit, the control
// window's clicks, buttons and keys; on a small real file, with the real builders.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/Commands.h"
#include "app/ControlWindow.h"
#include "app/PropertiesDialog.h"
#include "app/ViewWindow.h"
#include "display/Buffers.h"
#include "display/Thumbnail.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "geo/Waypoints.h"
#include "platform/testing/MenuInput.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "support/ControlValues.h"

namespace {

// A 40 x 20 8-bit file whose byte at (x, y) is x + 3y, opened and described in the dialog.
class RebuildTest : public ProgramPanelsTest {
protected:
    void SetUp() override
    {
        ProgramPanelsTest::SetUp();
        ResetView();
        RawPositionedRead = CountReads;
        std::string bytes;
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 40; x++)
                bytes += static_cast<char>(x + 3 * y);
        path = OpenInDialog("small.raw", bytes, 8, 40);
        ASSERT_EQ(Height, 20u);
    }
    void TearDown() override
    {
        AutoUpdate = 0;
        ProgramPanelsTest::TearDown();
    }
    static int ViewShown() { return PanelAttr(PnlView, ATTR_VISIBLE); }
    std::string path;
};

TEST_F(RebuildTest, OkBuildsTheThumbnailAndWithAutoUpdateTheView)
{
    for (int autoUpdate : {0, 1}) {
        SCOPED_TRACE(autoUpdate ? "AutoUpdate on" : "AutoUpdate off");
        if (autoUpdate) {
            ArgvFile = path.c_str();
            cbm_Open(0, 0, nullptr, 0);
        }
        HidePanel(PnlView);
        AutoUpdate = autoUpdate;
        ReadsSeen = 0;
        ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
        EXPECT_GT(ReadsSeen, 0);
        EXPECT_EQ(NeedThumbUpdate, 0) << "the thumbnail was built";
        ASSERT_EQ(ThumbWidth, 40u) << "a thumbnail as wide as the image";
        ASSERT_EQ(ThumbHeight, 20u);
        ASSERT_NE(ThumbBits, nullptr);
        for (int i : {0, 39, 40, 799})
            EXPECT_EQ(ThumbBits[i], static_cast<unsigned char>(i % 40 + 3 * (i / 40))) << i;
        EXPECT_EQ(ViewWidth, 40u) << "the view is cut to the image";
        EXPECT_EQ(ViewHeight, 20u);
        EXPECT_EQ(ViewShown(), autoUpdate);
        EXPECT_EQ(NeedViewUpdate, autoUpdate ? 0 : 1);
        if (autoUpdate) {
            EXPECT_EQ(0, std::memcmp(ViewBits, ThumbBits, 800)) << "the view at 1:1";
        }
    }
}

// A view larger than the new image is cut to it while the thumbnail is placed; that cut builds
// nothing itself, so OK reads the thumbnail once and the view once.
TEST_F(RebuildTest, OkWithAViewLargerThanTheImageReadsTheViewOnce)
{
    AutoUpdate = 1;
    SetPanelSize(PnlView, 512, 512);
    ViewWidth = ViewHeight = 512;  // the view of a larger file opened before
    ReadsSeen = 0;
    ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
    const int okReads = ReadsSeen;
    ASSERT_EQ(ViewWidth, 40u);
    ASSERT_EQ(ViewHeight, 20u);
    ASSERT_EQ(ViewShown(), 1);

    // What one thumbnail build and one view build read, each on its own.
    ReadsSeen = 0;
    NeedThumbUpdate = 1;
    CreateThumbnail();
    const int thumbnailReads = ReadsSeen;
    ReadsSeen = 0;
    NeedViewUpdate = 1;
    CreateView();
    const int viewReads = ReadsSeen;
    ASSERT_GT(thumbnailReads, 0);
    ASSERT_GT(viewReads, 0);
    EXPECT_EQ(okReads, thumbnailReads + viewReads);
}

// The grey of each pixel of a canvas, by its red byte.
std::vector<int> CanvasGreys(int panel, int canvas)
{
    std::vector<int> greys;
    const int width = CtrlAttr(panel, canvas, ATTR_WIDTH);
    const int height = CtrlAttr(panel, canvas, ATTR_HEIGHT);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            int colour = -1;
            CanvasGetPixel(panel, canvas, MakePoint(x, y), &colour);
            greys.push_back((colour >> 16) & 0xFF);
        }
    return greys;
}

bool AllAre(const std::vector<int> &greys, int grey)
{
    return !greys.empty()
           && std::count(greys.begin(), greys.end(), grey)
                  == static_cast<std::ptrdiff_t>(greys.size());
}

bool Holds(const std::vector<int> &greys, int grey)
{
    return std::find(greys.begin(), greys.end(), grey) != greys.end();
}

// Another file described with a width or a height of 0 shows no pixel of the file before, on
// either canvas; described again, it is shown in a view window of the size set before.
TEST_F(RebuildTest, AnImageOfNoPixelsShowsNothingOfThePreviousFileAndLosesNoViewSize)
{
    struct Case {
        const char *name;
        int control;  // PROP_WIDTH or PROP_HEIGHT, typed 0
    } cases[] = {{"width 0", PROP_WIDTH}, {"height 0", PROP_HEIGHT}};
    AutoUpdate = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OpenDescribed("bright.raw", std::string(200 * 100, static_cast<char>(200)), 8, 200);
        SetPanelSize(PnlView, 32, 64);
        cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);
        ASSERT_EQ(ViewWidth, 64u);
        ASSERT_TRUE(AllAre(CanvasGreys(PnlView, VIEW_CANVAS), 200));
        ASSERT_TRUE(Holds(CanvasGreys(PnlCtrl, CTRL_THUMBNAIL), 200));  // and the red frame

        OpenInDialog("dark.raw", std::string(200 * 100, static_cast<char>(50)), 8, 200);
        ASSERT_EQ(OperateCtrl(PnlProp, c.control, 0u), 0);
        ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
        ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
        const std::vector<int> empty = CanvasGreys(PnlCtrl, CTRL_THUMBNAIL);
        EXPECT_TRUE(AllAre(empty, 0)) << "an empty thumbnail, not the previous file's";
        EXPECT_EQ(ViewWidth * ViewHeight, 0u);
        EXPECT_TRUE(CanvasGreys(PnlView, VIEW_CANVAS).empty());

        // Described again: both pictures of this file, the view at the size set before.
        cbm_Properties(0, 0, nullptr, 0);
        ASSERT_EQ(OperateCtrl(PnlProp, PROP_WIDTH, 200u), 0);
        ASSERT_EQ(Height, 100u);
        ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
        EXPECT_EQ(ViewWidth, 64u);
        EXPECT_EQ(ViewHeight, 32u);
        EXPECT_EQ(PanelAttr(PnlView, ATTR_WIDTH), 64);
        EXPECT_EQ(PanelAttr(PnlView, ATTR_HEIGHT), 32);
        EXPECT_EQ(GetCtrlString(PnlCtrl, CTRL_VIEW_SIZE), "View 64x32 pix");
        EXPECT_TRUE(AllAre(CanvasGreys(PnlView, VIEW_CANVAS), 50));
        const std::vector<int> thumbnail = CanvasGreys(PnlCtrl, CTRL_THUMBNAIL);
        EXPECT_TRUE(Holds(thumbnail, 50));
        EXPECT_FALSE(Holds(thumbnail, 200));
    }
}

// The view window's title names the file as soon as it is opened, and gives the viewed size
// as soon as the view is sized, without waiting for a zoom change.
TEST_F(RebuildTest, TheTitlesNameTheOpenedFileAndTheViewedSize)
{
    ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
    EXPECT_EQ(PanelTitle(PnlView), "Tessaview View small.raw - 1:1 - 40x20pix");
    OpenInDialog("other.raw", std::string(60 * 30, '\0'), 8, 60);
    EXPECT_EQ(PanelTitle(PnlView), "Tessaview View other.raw - 1:1 - 40x20pix");
    const std::string ogl = PanelTitle(PnlOgl);
    EXPECT_EQ(ogl.rfind("Tessaview 3D View - Elevation other.raw - 40x20pix - ", 0), 0u) << ogl;
    SetPanelSize(PnlView, 30, 50);
    cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);
    EXPECT_EQ(PanelTitle(PnlView), "Tessaview View other.raw - 1:1 - 50x30pix");
    // A unit typed in the dialog gives the viewed size in that unit at once.
    ASSERT_EQ(OperateCtrl(PnlProp, PROP_UNIT, std::string("m")), 0);
    EXPECT_EQ(PanelTitle(PnlView), "Tessaview View other.raw - 1:1 - 50x30m");
    ASSERT_EQ(OperateCtrl(PnlProp, PROP_UNITS_PER_PIXEL, 2.0), 0);
    EXPECT_EQ(PanelTitle(PnlView), "Tessaview View other.raw - 1:1 - 100x60m");
}

// A window that the image cut at one zoom keeps that size: back at 1:1, OK in the properties
// dialog lays the view out from the window's present size, not from the size asked before the
// cut.
TEST_F(RebuildTest, OkLaysTheViewOutFromTheWindowsPresentSizeAfterACut)
{
    struct Case {
        const char *name;
        int zoomOutKeys;  // '-' presses from 1:1
        int askedWidth, askedHeight;
        int cutWidth, cutHeight;
    } cases[] = {
        {"zoom 4, both sides cut", 2, 300, 100, 150, 50},
        {"zoom 2, the width cut", 1, 400, 80, 300, 80},
    };
    const auto title = [] {
        std::string t;
        GetPanelAttribute(PnlView, ATTR_TITLE, &t);
        return t;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OpenDescribed("wide.raw", std::string(600 * 200, static_cast<char>(0x30)), 8, 600);
        ASSERT_EQ(Height, 200u);
        SetPanelSize(PnlView, 40, 100);  // small enough for every zoom here
        cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);
        ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
        for (int k = 0; k < c.zoomOutKeys; ++k)
            ASSERT_EQ(PressKey(PnlView, 0, '-'), 0);
        ASSERT_EQ(Zoom, 1 << c.zoomOutKeys);

        // The user makes the window larger than the image allows at this zoom: it is cut.
        SetPanelSize(PnlView, c.askedHeight, c.askedWidth);
        cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);
        ASSERT_EQ(PanelAttr(PnlView, ATTR_WIDTH), c.cutWidth);
        ASSERT_EQ(PanelAttr(PnlView, ATTR_HEIGHT), c.cutHeight);

        for (int k = 0; k < c.zoomOutKeys; ++k)
            ASSERT_EQ(PressKey(PnlView, 0, '+'), 0);
        ASSERT_EQ(Zoom, 1);
        ASSERT_EQ(ChooseMenuItem(Menu, MENU_PROPERTIES), 0);
        ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
        EXPECT_EQ(ViewWidth, static_cast<uint32_t>(c.cutWidth));
        EXPECT_EQ(ViewHeight, static_cast<uint32_t>(c.cutHeight));
        EXPECT_EQ(PanelAttr(PnlView, ATTR_WIDTH), c.cutWidth);
        EXPECT_EQ(PanelAttr(PnlView, ATTR_HEIGHT), c.cutHeight);
        const std::string size = std::to_string(c.cutWidth) + "x" + std::to_string(c.cutHeight);
        EXPECT_EQ(GetCtrlString(PnlCtrl, CTRL_VIEW_SIZE), "View " + size + " pix");
        EXPECT_TRUE(title().ends_with(" - " + size + "pix")) << title();
    }
}

// The overlays drawn again without a rebuild put the last picture back when the view is still
// where that picture was built; once the view has moved, they build it at its new place first,
// while its window is shown, and leave a hidden window alone.
TEST_F(RebuildTest, OverlaysDrawnAgainBuildTheViewOnlyOnceItMovedAndWhileItIsShown)
{
    std::string bytes;
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 200; x++)
            bytes += static_cast<char>(x);
    OpenDescribed("columns.raw", bytes, 8, 200);
    SetPanelSize(PnlView, 32, 64);
    cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);
    ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
    const int before = Xmin;
    ASSERT_LE(before + 32 + 64, 200) << "room to move right";
    ASSERT_EQ(ViewBits[5], before + 5);

    ReadsSeen = 0;
    RedrawOverlays();
    EXPECT_EQ(ReadsSeen, 0) << "the picture put back";

    ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_MOVE_RIGHT), 0);
    ASSERT_EQ(Xmin, before + 32);
    ASSERT_EQ(NeedViewUpdate, 1);
    ASSERT_EQ(ReadsSeen, 0) << "AutoUpdate is off";

    // Hidden by the properties dialog: nothing is built or shown; the waypoint table still
    // follows the list.
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_WAYPOINTS), 0);
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_PROPERTIES), 0);
    ASSERT_EQ(ViewShown(), 0);
    Waypoint w;
    w.X = 150;
    w.Y = 20;
    w.Label = "Hidden";
    WaypointList.push_back(w);
    RedrawOverlays();
    EXPECT_EQ(ReadsSeen, 0);
    EXPECT_EQ(ViewShown(), 0);
    EXPECT_EQ(NeedViewUpdate, 1);
    EXPECT_EQ(TableRowCount(PnlWP, WP_TABLE), 1);
    EXPECT_EQ(TableCellVal<std::string>(PnlWP, WP_TABLE, MakePoint(4, 1)), "Hidden");
    ASSERT_EQ(ClickCtrl(PnlProp, PROP_CANCEL), 0);
    ASSERT_EQ(ViewShown(), 1);

    RedrawOverlays();
    EXPECT_GT(ReadsSeen, 0) << "built at the new place";
    EXPECT_EQ(NeedViewUpdate, 0);
    EXPECT_EQ(ViewBits[5], before + 32 + 5);
    ReadsSeen = 0;
    RedrawOverlays();
    EXPECT_EQ(ReadsSeen, 0) << "and put back from then on";
}

TEST_F(RebuildTest, ANewVerticalUnitRebuildsBothPicturesOnlyWithAutoUpdate)
{
    ClickCtrl(PnlProp, PROP_OK);
    ArgvFile = path.c_str();
    cbm_Open(0, 0, nullptr, 0);
    ReadsSeen = 0;
    OperateCtrl(PnlProp, PROP_VERT_UNIT, std::string("m"));
    EXPECT_EQ(ReadsSeen, 0) << "AutoUpdate off: nothing is read";
    EXPECT_EQ(NeedViewUpdate, 1);
    AutoUpdate = 1;
    OperateCtrl(PnlProp, PROP_VERT_UNIT, std::string("km"));
    EXPECT_GT(ReadsSeen, 0);
    EXPECT_EQ(GetCtrlString(PnlCtrl, CTRL_THUMB_MINMAX), "Thumbnail Min/Max: 0km/96km");
    EXPECT_EQ(ViewShown(), 1);
    EXPECT_EQ(NeedViewUpdate, 0);
}

TEST_F(RebuildTest, ThumbnailClicksMoveTheFrameAndOnlyADoubleClickRebuilds)
{
    ClickCtrl(PnlProp, PROP_OK);
    SetPanelSize(PnlView, 10, 10);  // a 10 x 10 view
    cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);
    HidePanel(PnlView);
    AutoUpdate = 1;
    int top = 0;
    GetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_TOP, &top);
    CtrlCallbackPtr click = nullptr;
    GetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_CALLBACK_FUNCTION_POINTER, &click);
    ASSERT_NE(click, nullptr);

    ReadsSeen = 0;
    click(PnlCtrl, CTRL_THUMBNAIL, EVENT_LEFT_CLICK, nullptr, top + 10, 20);
    EXPECT_EQ(Xcenter, 20);
    EXPECT_EQ(Ycenter, 10);
    EXPECT_EQ(Xmin, 15);
    EXPECT_EQ(NeedViewUpdate, 1);
    EXPECT_EQ(ViewShown(), 0) << "a single click never rebuilds the view";
    EXPECT_EQ(ReadsSeen, 0);

    click(PnlCtrl, CTRL_THUMBNAIL, EVENT_LEFT_DOUBLE_CLICK, nullptr, top + 10, 20);
    EXPECT_EQ(ViewShown(), 1);
    EXPECT_EQ(NeedViewUpdate, 0);
    EXPECT_EQ(ViewBits[0], static_cast<unsigned char>(15 + 3 * 5)) << "read from (15, 5)";
}

TEST_F(RebuildTest, RedrawBuildsAndAMoveRebuildsWithAutoUpdate)
{
    ClickCtrl(PnlProp, PROP_OK);
    SetPanelSize(PnlView, 10, 10);
    cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);
    HidePanel(PnlView);
    ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
    EXPECT_EQ(ViewShown(), 1) << "the redraw button builds the view";
    EXPECT_EQ(NeedViewUpdate, 0);

    AutoUpdate = 0;
    ClickCtrl(PnlCtrl, CTRL_MOVE_RIGHT);
    EXPECT_EQ(NeedViewUpdate, 1) << "without AutoUpdate a move only marks the view";
    AutoUpdate = 1;
    const int before = Xmin;
    ClickCtrl(PnlCtrl, CTRL_MOVE_RIGHT);
    EXPECT_GT(Xmin, before);
    EXPECT_EQ(NeedViewUpdate, 0) << "with AutoUpdate the move rebuilds at once";
    EXPECT_EQ(ViewBits[0], static_cast<unsigned char>(Xmin + 3 * Ymin));
}

TEST_F(RebuildTest, TheRingKeysOfTheControlWindowWalkBothWays)
{
    DisplayPanel(PnlView);
    DisplayPanel(PnlHist);
    SetActivePanel(PnlCtrl);
    EXPECT_EQ(cbp_Ctrl(PnlCtrl, EVENT_KEYPRESS, nullptr, VAL_MENUKEY_MODIFIER | VAL_TAB_VKEY, 0),
              1);
    EXPECT_EQ(GetActivePanel(), PnlView);
    SetActivePanel(PnlCtrl);
    EXPECT_EQ(cbp_Ctrl(PnlCtrl, EVENT_KEYPRESS, nullptr, VAL_SHIFT_AND_MENUKEY | VAL_TAB_VKEY, 0),
              1);
    EXPECT_EQ(GetActivePanel(), PnlHist) << "back from the control window: the last of the ring";
}

}  // namespace
