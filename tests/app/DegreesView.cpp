// The grid's windows' fixture: the image, its view and the degrees map.

#include "DegreesView.h"

#include "app/ViewWindow.h"
#include "display/Box.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "geo/Grid.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

// Fixture for the grid windows. SetUp turns AutoUpdate off, and OpenDegreesView writes and opens a
// 512 x 256 8-bit raw image, sizes the view panel to it and centres the view so the whole image
// shows at 1:1. ActivateDegreesGrid loads DegreesMap and the corners that make one pixel one
// degree. TearDown sets zoom 1 and zeroes the centre, origin and view size before the base
// teardown.
void DegreesViewTest::SetUp()
{
    ProgramPanelsTest::SetUp();
    AutoUpdate = 0;
}

void DegreesViewTest::TearDown()
{
    AutoUpdate = 0;
    SetZoom(1);
    Xcenter = Ycenter = Xmin = Ymin = 0;
    ViewWidth = ViewHeight = 0;
    ProgramPanelsTest::TearDown();
}

void DegreesViewTest::OpenDegreesView()
{
    const std::string path = WriteFile("data.raw", 512 * 256, '\x40');
    ASSERT_EQ(OpenRawFile(path.c_str()), 0);
    FileName = "data.raw";
    ASSERT_TRUE(ApplyPixelMode(8));
    Width = 512;
    Height = 256;
    // Run after Width and Height are set, since the totals are taken from them.
    GetTotSize();
    SetPanelSize(PnlView, 256, 512);
    Xcenter = 256;
    Ycenter = 128;
    // Handing the size event to cbp_View directly sets ViewWidth and ViewHeight from the 256 x 512
    // panel; DisplayBox then yields the origin of 0, 0 asserted below.
    cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);
    DisplayBox();
    ASSERT_EQ(ViewWidth, 512u);
    ASSERT_EQ(ViewHeight, 256u);
    ASSERT_EQ(Xmin, 0);
    ASSERT_EQ(Ymin, 0);
}

void DegreesViewTest::ActivateDegreesGrid()
{
    SetGridMap(new_mapx(DegreesMap, 0));
    UpLeftX = DegreeCorners[0];
    UpLeftY = DegreeCorners[1];
    LowRightX = DegreeCorners[2];
    LowRightY = DegreeCorners[3];
    ASSERT_EQ(UsingGrid(), 1);
}

int DegreesViewTest::ViewPixel(int x, int y)
{
    return CanvasPixel(PnlView, VIEW_CANVAS, x, y);
}
