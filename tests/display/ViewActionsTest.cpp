// The view's actions that the windows and the commands share: the two refreshes, the rebuild,
// the zoom steps, the moves and the recentring, on a real file.

#include <string>
#include <vector>

#include "DisplayTestSupport.h"
#include "display/Annotations.h"
#include "display/Box.h"
#include "display/Buffers.h"
#include "display/Thumbnail.h"
#include "display/View.h"
#include "display/ViewActions.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Geometry.h"
#include "engine/Decoder.h"
#include "engine/PixelMode.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// A 64 x 32 8-bit image and a 16 x 8 view at 1:1, placed around (32, 16) and built once.
class ViewActions : public PictureTest {
protected:
    // Byte k of the image holds k mod 256, with k = 64 x row + column. The 16 x 8 view at zoom 1,
    // centred on (32, 16), has its left edge at 24 and its top edge at 12.
    void SetUp() override
    {
        PictureTest::SetUp();
        std::vector<unsigned char> bytes(64 * 32);
        for (size_t k = 0; k < bytes.size(); ++k)
            bytes[k] = static_cast<unsigned char>(k);
        Describe(bytes, PixGrey8, 64, 32, "actions.raw");
        ViewWidth = 16;
        ViewHeight = 8;
        AllocateViewBits();
        Xcenter = 32;
        Ycenter = 16;
        SetZoom(1);
        DisplayBox();
        CreateView();
        // A build shows the view panel, so it is hidden here and before each case. Built() then
        // tells whether a later action built again.
        HidePanel(PnlView);
        // Reads are counted only from here on, so the first build's reads never reach ReadsSeen.
        RawPositionedRead = CountReads;
        ReadsSeen = 0;
        AutoUpdate = 0;
    }
    void TearDown() override
    {
        // AutoUpdate and the zoom outlive the test, so both are put back before the base teardown.
        AutoUpdate = 0;
        SetZoom(1);
        PictureTest::TearDown();
    }
    static bool Built() { return PanelAttr(PnlView, ATTR_VISIBLE) == 1; }
};

TEST_F(ViewActions, RefreshesBuildOnlyWithAutoUpdateAndOnlyOnePlacesTheRegion)
{
    struct Case {
        const char *what;
        void (*refresh)();
        bool places;
    } cases[] = {
        {"after a move or zoom", RefreshView, true},
        {"in place", RefreshViewInPlace, false},
    };
    for (const Case &c : cases) {
        for (int autoUpdate : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (autoUpdate ? ", AutoUpdate on" : ", off"));
            // A centre far outside the image: placing pulls it back.
            Xcenter = 1000;
            Xmin = 5;
            NeedViewUpdate = 0;
            HidePanel(PnlView);
            ReadsSeen = 0;
            AutoUpdate = autoUpdate;
            c.refresh();
            EXPECT_EQ(Xcenter, c.places ? 56 : 1000);
            EXPECT_EQ(Xmin, c.places ? 48 : 5);
            EXPECT_EQ(Built(), autoUpdate == 1);
            EXPECT_EQ(NeedViewUpdate, autoUpdate ? 0 : 1) << "marked stale, read when built";
            EXPECT_EQ(ReadsSeen > 0, autoUpdate == 1);
        }
    }
}

// Starts at -1, so a pixel that is not read never matches a colour.
int CanvasPixel(int canvas, int x, int y)
{
    int color = -1;
    CanvasGetPixel(PnlView, canvas, MakePoint(x, y), &color);
    return color;
}

TEST_F(ViewActions, AnOverlaysRefreshBuildsWithAutoUpdateElsePutsThePictureBackUnderEveryOverlay)
{
    // The profile line along view row 2; a mark at (5, 6) that only a picture put back removes.
    const int picture = CanvasPixel(VIEW_CANVAS, 5, 6);
    // File row 14 is view row 14 - 12 = 2. File columns 24 to 39 are view columns 0 to 15, so view
    // pixel (8, 2) lies on the line.
    ProfileX[0] = 24;
    ProfileX[1] = 39;
    ProfileY[0] = ProfileY[1] = 14;
    for (int autoUpdate : {0, 1}) {
        SCOPED_TRACE(autoUpdate ? "AutoUpdate on" : "off");
        NeedViewUpdate = 0;
        HidePanel(PnlView);
        // A blue point at (5, 6) on both canvases, off the line. Only a picture put back covers it
        // on VIEW_CANVAS.
        for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
            SetCtrlAttribute(PnlView, canvas, ATTR_PEN_COLOR, 0x0000FF);
            SetCtrlAttribute(PnlView, canvas, ATTR_PEN_WIDTH, 1);
            CanvasDrawPoint(PnlView, canvas, MakePoint(5, 6));
        }
        ReadsSeen = 0;
        AutoUpdate = autoUpdate;
        RefreshOverlays();
        EXPECT_EQ(Built(), autoUpdate == 1);
        EXPECT_EQ(ReadsSeen > 0, autoUpdate == 1) << "the file is read only by a build";
        EXPECT_EQ(NeedViewUpdate, autoUpdate ? 0 : 1) << "marked stale, read when built";
        EXPECT_EQ(CanvasPixel(VIEW_CANVAS, 5, 6), picture) << "the built picture, put back";
        EXPECT_EQ(CanvasPixel(VIEW_CANVAS, 8, 2), ProfileColor) << "the overlays over it";
        EXPECT_EQ(CanvasPixel(VIEW_MAPPED_CANVAS, 8, 2), ProfileColor);
    }
    // Without a mapped view picture the mapped canvas keeps what it shows, the mark included.
    EXPECT_EQ(CanvasPixel(VIEW_MAPPED_CANVAS, 5, 6), 0x0000FF);
}

// AutoUpdate is 0 from SetUp, yet the rebuild still reads the file, shows the panel and clears the
// stale mark.
TEST_F(ViewActions, ARebuildReadsWhateverAutoUpdateSays)
{
    NeedViewUpdate = 0;
    RebuildView();
    EXPECT_TRUE(Built());
    EXPECT_GT(ReadsSeen, 0);
    EXPECT_EQ(NeedViewUpdate, 0);
}

TEST_F(ViewActions, ZoomStepsHalveAndDoubleWithinTheirLimitsAndRefresh)
{
    // A big image so that no zoom is lowered to fit.
    Width = Height = 4000000;
    // ZoomIn halves with integer division, so 3 goes to 1, and at 1 it does nothing. ZoomOut
    // doubles 1500 to 3000, past 2048, but does nothing at 2048. A step that changes the zoom
    // marks the view stale, because AutoUpdate is 0.
    struct Case {
        void (*step)();
        int from, to;
        bool refreshed;
    } cases[] = {
        {ZoomIn, 8, 4, true},        {ZoomIn, 3, 1, true},        {ZoomIn, 1, 1, false},
        {ZoomOut, 1024, 2048, true}, {ZoomOut, 1500, 3000, true}, {ZoomOut, 2048, 2048, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        SetZoom(c.from);
        NeedViewUpdate = 0;
        c.step();
        EXPECT_EQ(Zoom, c.to);
        EXPECT_EQ(NeedViewUpdate, c.refreshed ? 1 : 0);
    }
}

TEST_F(ViewActions, MovesGoByHalfTheViewedRegionAndRefresh)
{
    SetZoom(2);  // 32 x 16 file pixels: half is 16 across and 8 down
    struct Case {
        int across, down, x, y;
    } cases[] = {
        {1, 0, 48, 16}, {-1, 0, 16, 16}, {0, 1, 32, 24},
        {0, -1, 32, 8}, {1, 1, 48, 24},  {0, 0, 32, 16},
    };
    // At zoom 2 the region is 32 x 16, so one step across moves the centre 16 and one step down
    // moves it 8. For example, (1, 0) gives a centre of 48 and an Xmin of 48 - 16 = 32.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.across) + "," + std::to_string(c.down));
        Xcenter = 32;
        Ycenter = 16;
        NeedViewUpdate = 0;
        MoveView(c.across, c.down);
        EXPECT_EQ(Xcenter, c.x);
        EXPECT_EQ(Ycenter, c.y);
        EXPECT_EQ(Xmin, c.x - 16) << "the region is placed";
        EXPECT_EQ(NeedViewUpdate, 1);
    }
}

TEST_F(ViewActions, CentringPlacesAndZoomsByItsModifiersButBuildsNothing)
{
    struct Case {
        const char *what;
        int zoom;
        bool zoomIn, zoomOut;
        int zoomAfter;
    } cases[] = {
        {"plain", 2, false, false, 2},
        {"zoom in", 2, true, false, 1},
        {"zoom in at 1 falls to zoom out", 1, true, true, 2},
        {"zoom out", 1, false, true, 2},
    };
    // AutoUpdate is on, yet centring only marks the view stale: no read is made and the panel
    // stays hidden.
    AutoUpdate = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetZoom(c.zoom);
        NeedViewUpdate = 0;
        HidePanel(PnlView);
        CentreView(20, 12, c.zoomIn, c.zoomOut);
        EXPECT_EQ(Zoom, c.zoomAfter);
        EXPECT_EQ(Xcenter, 20);
        EXPECT_EQ(Ycenter, 12);
        // Xmin is 20 minus 8 view columns times the zoom. At zoom 2 that is 4, still inside the
        // image, so placing moves nothing.
        EXPECT_EQ(Xmin, 20 - 8 * c.zoomAfter);
        EXPECT_EQ(NeedViewUpdate, 1);
        EXPECT_FALSE(Built());
        EXPECT_EQ(ReadsSeen, 0);
    }
}

}  // namespace
