// The fixture that loads the program's panels, and the reset of the open file's description.

#include <fstream>

#include "AppTestSupport.h"
#include "app/Callbacks.h"
#include "app/Commands.h"
#include "app/PictureCommands.h"
#include "app/PropertiesDialog.h"
#include "display/Annotations.h"
#include "display/Buffers.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "display/Units.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "geo/Grid.h"
#include "geo/Waypoints.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/OglView.h"

// Puts every global that describes the open file back to its no-file state, closing the raw file
// first. Pixel depths go back to 8, and Unit goes back to "Pix" at one unit per pixel. The profile
// ends are set to -1. All flags are cleared except SignedPossible and OglPossible, which are set
// to 1.
void ResetFileDescription()
{
    CloseRawFile();
    FileName.clear();
    PathName.clear();
    SavePath.clear();
    ArgvFile = nullptr;
    FileSize = Skip = Width = Height = 0;
    FilePixDepth = ImgPixDepth = 8;
    Align32 = Swapped = Signed = UseScaling = FromFloat = Effect = 0;
    FileRowBytes = 0;
    VFrmt = "";
    ScalingPossible = 0;
    SignedPossible = 1;
    SwappedPossible = 0;
    OglPossible = 1;
    DoOgl = 0;
    UnitsPerPixel = 1.0f;
    Unit = "Pix";
    VertUnit.clear();
    ArrowText.clear();
    ArrowX = ArrowY = 0;
    ProfileX[0] = ProfileX[1] = ProfileY[0] = ProfileY[1] = -1;
    SQ = LastSQ = MinSide = 0;
}

// Unloads the grid map and restores its bounds, intervals and colours. It also empties the
// waypoint list and clears WaypointsChanged, so the waypoints count as unchanged afterwards.
void ResetGridAndWaypoints()
{
    UnloadGridMap();
    UpLeftX = UpLeftY = LowRightX = LowRightY = 0.0;
    LatInterval = 5.0;
    LonInterval = 20.0;
    LatMin = -89.0;
    LonMin = -180.0;
    LatMax = 89.0;
    LonMax = 180.0;
    LatPref = 0.0;
    LonPref = 45.0;
    DoGrid = DoGridLabel = 0;
    GridColor = 0x00FF00;
    GridBcgColor = 0x808080;
    GridFileName.clear();
    GridPathName.clear();
    WaypointList.clear();
    WaypointsChanged = WaypointsShown = 0;
    WaypointColor = 0x00FF00;
    WaypointBcgColor = 0x000000;
    WaypointPathName.clear();
}

int ReadsSeen = 0;

// Counts each positioned read and then passes it on to SystemPositionedRead unchanged. A test can
// put this into RawPositionedRead, and TearDown puts the system read back.
long long CountReads(int fd, void *buffer, size_t count, int64_t offset)
{
    ++ReadsSeen;
    return SystemPositionedRead(fd, buffer, count, offset);
}

// The value starts at -1, so the result stays -1 unless GetCtrlAttribute writes to it; PanelAttr
// and MenuItemAttr below work the same way.
int CtrlAttr(int panel, int control, int attribute)
{
    int value = -1;
    GetCtrlAttribute(panel, control, attribute, &value);
    return value;
}

int PanelAttr(int panel, int attribute)
{
    int value = -1;
    GetPanelAttribute(panel, attribute, &value);
    return value;
}

int MenuItemAttr(int item, int attribute)
{
    int value = -1;
    GetMenuBarAttribute(Menu, item, attribute, &value);
    return value;
}

// Callbacks are registered before any panel is loaded. The panels are loaded from Tessaview.uir in
// PanelLoadOrder, and a failed load stops SetUp at that panel. The menu bar is taken from PnlCtrl
// only after it is loaded.
void ProgramPanelsTest::SetUp()
{
    AppTest::SetUp();
    ResetFileDescription();
    ResetGridAndWaypoints();
    ReadsSeen = 0;
    RegisterTessaviewCallbacks();
    for (const PanelSlot &p : PanelLoadOrder) {
        *p.handle = LoadPanel(0, "Tessaview.uir", p.resource);
        ASSERT_GT(*p.handle, 0) << "panel " << p.resource;
    }
    Menu = GetPanelMenuBar(PnlCtrl);
    DisplayPanel(PnlCtrl);
}

void ProgramPanelsTest::TearDown()
{
    RemovePopup(1);
    // Nothing left to offer for saving when the waypoint window goes.
    ResetGridAndWaypoints();
    // SetUp can stop part way through loading, so only handles above zero are discarded. Every
    // handle is zeroed so the next test starts clean.
    for (const PanelSlot &p : PanelLoadOrder) {
        if (*p.handle > 0)
            DiscardPanel(*p.handle);
        *p.handle = 0;
    }
    Menu = 0;
    ResetFileDescription();
    RawPositionedRead = SystemPositionedRead;
    AppTest::TearDown();
}

std::string ProgramPanelsTest::WriteFile(const std::string &name, const std::string &bytes)
{
    const std::string path = configHome + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ProgramPanelsTest::WriteFile(const std::string &name, std::size_t size, char fill)
{
    return WriteFile(name, std::string(size, fill));
}

// Opens the written file through cbm_Open with ArgvFile pointing at it. ArgvFile is cleared right
// after, because it points into the local path string. The properties panel is then set to the
// given pixel mode, no 32-bit alignment, no skip and the given width, and confirmed with OK.
std::string ProgramPanelsTest::OpenDescribed(const std::string &name, const std::string &bytes,
                                             int mode, uint32_t width)
{
    const std::string path = WriteFile(name, bytes);
    ArgvFile = path.c_str();
    cbm_Open(0, 0, nullptr, 0);
    ArgvFile = nullptr;
    EXPECT_EQ(OperateCtrl(PnlProp, PROP_PIX_DEPTH, mode), 0);
    OperateCtrl(PnlProp, PROP_ALIGN32, 0);
    OperateCtrl(PnlProp, PROP_SKIP, 0);
    OperateCtrl(PnlProp, PROP_WIDTH, width);
    EXPECT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
    return path;
}

void ProgramPanelsTest::ResetView()
{
    AutoUpdate = 0;
    Zoom = 1;
    Xcenter = Ycenter = 0;
    ThumbWidth = ThumbHeight = 0;
    ReleaseBuffer(ThumbBits);
    ReleaseBuffer(ViewBits);
}
