// The mapping file on the real 3D view, on a display with OpenGL: the mapping command and its
// dialog driven through the menu and the dialog's controls while the 3D view is on, the
// surface's colours read off the rendered picture, closing the mapping, the command dimmed with
// the 3D view, the mapped view with the overlays over it (after a build and after the dialog's
// OK) and drawn again by a new Z box's re-plot, and the open command closing the file.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "app/Commands.h"
#include "app/MappingDialog.h"
#include "app/OglWindow.h"
#include "app/ViewWindow.h"
#include "display/Annotations.h"
#include "display/View.h"
#include "display/ViewActions.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "geo/Grid.h"
#include "geo/Waypoints.h"
#include "platform/OglPlot.h"
#include "platform/testing/MenuInput.h"
#include "platform/testing/UserInput.h"
#include "projection/mapx.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/Mapping.h"
#include "view3d/OglView.h"

namespace {

// The mapping file's four quadrants, the missing colour, and the profile line's colour, all
// far apart in every rendering.
constexpr uint32_t TopLeft = 0x00C000, TopRight = 0x0000FF, BottomLeft = 0xFFFF00,
                   BottomRight = 0x00FFFF, Missing = 0xFF00FF;

// The data file: 60 x 40 flat 16-bit heights. The mapping file: 40 x 30 pixels of 24 bits
// written red, green, blue (so read swapped), its quadrants 20 x 15 each; mapped pixel for pixel,
// the data file's last 20 columns and 10 rows lie outside it.
constexpr uint32_t DataWidth = 60, DataHeight = 40, MapW = 40, MapH = 30;

uint32_t MappingColourAt(uint32_t x, uint32_t y)
{
    if (x >= MapW || y >= MapH)
        return Missing;
    if (y < MapH / 2)
        return x < MapW / 2 ? TopLeft : TopRight;
    return x < MapW / 2 ? BottomLeft : BottomRight;
}

// The fixture's bytes: 24-bit pixels written red, green, blue, or 32-bit ones blue, green,
// red and a fourth byte that nothing shows.
std::string MappingBytes(int depth)
{
    std::string bytes;
    for (uint32_t y = 0; y < MapH; ++y)
        for (uint32_t x = 0; x < MapW; ++x) {
            const uint32_t c = MappingColourAt(x, y);
            const char r = static_cast<char>(c >> 16), g = static_cast<char>(c >> 8),
                       b = static_cast<char>(c);
            if (depth == 24)
                bytes += {r, g, b};
            else
                bytes += {b, g, r, '\x80'};
        }
    return bytes;
}

// Whether the colour is near the expected one in each channel.
bool Near(uint32_t color, uint32_t expected, int tolerance = 40)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((color >> shift) & 0xFF)
                     - static_cast<int>((expected >> shift) & 0xFF))
            > tolerance)
            return false;
    return true;
}

// A picture as 0x00RRGGBB words, row by row.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> words;
    uint32_t At(int x, int y) const { return words[static_cast<size_t>(y) * width + x]; }
    // Where the surface lies: the pixels that differ from the colour of the top-left corner.
    void Extent(int *left, int *top, int *right, int *bottom) const
    {
        *left = width, *top = height, *right = -1, *bottom = -1;
        const uint32_t background = At(0, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) != background) {
                    *left = std::min(*left, x);
                    *right = std::max(*right, x);
                    *top = std::min(*top, y);
                    *bottom = std::max(*bottom, y);
                }
    }
};

class MappingGlTest : public ProgramPanelsTest {
protected:
    void SetUp() override
    {
        ProgramPanelsTest::SetUp();
        ResetMappingState();
        AutoUpdate = 0;
        const std::string heights(DataWidth * DataHeight * 2, '\x01');
        const std::string path = WriteFile("data.raw", heights);
        ASSERT_EQ(OpenRawFile(path.c_str()), 0);
        FileName = "data.raw";
        ApplyPixelMode(16);
        Width = DataWidth;
        Height = DataHeight;
        GetTotSize();
        SetPanelSize(PnlView, static_cast<int>(DataHeight), static_cast<int>(DataWidth));
        cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);
        // As start-up leaves it.
        OglPanel = PnlOgl;
        OglCtrl = OGLConvertCtrl(PnlOgl, OGL_PLOT);
        SetOglControlAttributes();
        SetMenuBarAttribute(Menu, MENU_OGL_VIEW, ATTR_DIMMED, 0);
        mapPath = WriteFile("map.raw", MappingBytes(24));
    }
    void TearDown() override
    {
        RemovePopup(1);
        if (DoOgl)
            ActivateOGL(0);
        OGLDiscardCtrl(PnlOgl, OglCtrl);
        OglCtrl = 0;
        ResetMappingState();
        ProfileX[0] = ProfileX[1] = ProfileY[0] = ProfileY[1] = -1;
        AutoUpdate = 0;
        ProgramPanelsTest::TearDown();
    }

    // Item 17 with the mouse; the surface seen from straight above without light, so that
    // its colours come out as given, row 0 at the top.
    void SwitchOn()
    {
        ASSERT_EQ(ClickMenuItem(Menu, MENU_OGL_VIEW), 0);
        ASSERT_EQ(DoOgl, 1);
        ASSERT_GT(OglPlot, 0);
        auto set = [](int attribute, auto value) {
            OGLSetCtrlAttribute(PnlOgl, OglCtrl, attribute, value);
        };
        set(OGLATTR_VIEW_AZIMUTH, 0.0);
        set(OGLATTR_VIEW_ELEVATION, 90.0);
        set(OGLATTR_PROJECTION, 1);
        set(OGLATTR_LIGHTING, 0);
        set(OGLATTR_BOX_VISIBLE, 0);
        set(OGLATTR_GRID_VISIBLE, 0);
        set(OGLATTR_LABELS_VISIBLE, 0);
        set(OGLATTR_VIEW_DISTANCE, 1.5);
    }
    // Item 18 with the mouse, the file dialog answering the mapping file.
    void ChooseMapping()
    {
        QueueFileSelection(VAL_EXISTING_FILE_SELECTED, mapPath);
        ASSERT_EQ(ClickMenuItem(Menu, MENU_APPLY_MAPPING), 0);
        ASSERT_NE(MapFile, NoMapFile);
        ASSERT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 1);
    }
    // The mapping file described in the dialog's controls: 24 bits read swapped (or as given),
    // 40 pixels a row (the height follows), the identity transform and the missing colour.
    void DescribeInTheDialog(int depth = 24, int swapped = 1)
    {
        ASSERT_EQ(OperateCtrl(PnlMap, MAP_PIX_DEPTH, depth), 0);
        ASSERT_EQ(OperateCtrl(PnlMap, MAP_SWAPPED, swapped), 0);
        ASSERT_EQ(OperateCtrl(PnlMap, MAP_WIDTH, MapW), 0);
        ASSERT_EQ(MapHeight, MapH);
        ASSERT_EQ(OperateCtrl(PnlMap, MAP_YX_SCALE, 0.0), 0);
        QueueColorChoice(1, static_cast<int>(Missing));
        ASSERT_EQ(ClickCtrl(PnlMap, MAP_MISSING_COLOR), 0);
    }
    // The whole way: chosen, described, OK.
    void ApplyMapping()
    {
        ChooseMapping();
        DescribeInTheDialog();
        ASSERT_EQ(ClickCtrl(PnlMap, MAP_OK), 0);
        ASSERT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 0);
    }
    static int PlotInt(int attribute) { return OglPlotAttr(PnlOgl, OglCtrl, OglPlot, attribute); }
    static std::string OglTitle() { return PanelTitle(PnlOgl); }
    static int Checked() { return MenuItemAttr(MENU_APPLY_MAPPING, ATTR_CHECKED); }
    static int Dimmed() { return MenuItemAttr(MENU_APPLY_MAPPING, ATTR_DIMMED); }
    // The 3D control's picture as rendered now.
    static Picture Rendered()
    {
        OGLCopyScaledCtrlBitmap(PnlOgl, OglCtrl, 0, -1, -1, -1, -1);
        int bitmap = 0;
        EXPECT_EQ(GetCtrlBitmap(PnlOgl, OglCtrl, 0, &bitmap), 0);
        Picture p;
        int depth = 0;
        p.words = BitmapWords(bitmap, &p.width, &p.height, &depth);
        EXPECT_EQ(depth, 32);
        return p;
    }
    // The rendered colour of grid point (i, j): the surface spans the extent, point 0 on one
    // edge and point n - 1 on the other.
    static uint32_t RenderedPoint(const Picture &p, double i, double j)
    {
        int left, top, right, bottom;
        p.Extent(&left, &top, &right, &bottom);
        const int x = left + static_cast<int>((right - left) * i / (DataWidth - 1) + 0.5);
        const int y = top + static_cast<int>((bottom - top) * j / (DataHeight - 1) + 0.5);
        return p.At(x, y);
    }
    static int CanvasPixel(int control, int x, int y)
    {
        return ::CanvasPixel(PnlView, control, x, y);
    }
    std::string mapPath;
};

// Points well inside each region of the mapping fixture, in data-file pixels, with the colour
// each must show.
struct Spot {
    double x, y;
    uint32_t color;
};
const Spot Spots[] = {
    {7, 5, TopLeft},   {32, 5, TopRight}, {7, 24, BottomLeft}, {32, 24, BottomRight},
    {52, 10, Missing}, {12, 36, Missing}, {52, 36, Missing},
};

TEST_F(MappingGlTest, OkInTheDialogColoursTheSurfaceFromTheMappingFile)
{
    SwitchOn();
    EXPECT_EQ(Dimmed(), 0) << "the 3D view offers the mapping command";
    AutoUpdate = 1;  // closing the mapping between the cases re-plots without it
    struct Case {
        const char *name;
        int depth, swapped;
    } cases[] = {{"map.raw", 24, 1}, {"map32.raw", 32, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        mapPath = WriteFile(c.name, MappingBytes(c.depth));
        ChooseMapping();
        EXPECT_EQ(Checked(), 1);
        DescribeInTheDialog(c.depth, c.swapped);
        // Nothing of the mapping reaches the surface before OK.
        const int before = OglPlot;
        EXPECT_EQ(PlotInt(OGLATTR_COLOR_SCHEME), OGLSCHEME_HEIGHTS);

        ASSERT_EQ(ClickCtrl(PnlMap, MAP_OK), 0);
        EXPECT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 0);
        EXPECT_NE(OglPlot, before) << "re-plotted";
        EXPECT_EQ(PlotInt(OGLATTR_COLOR_SCHEME), OGLSCHEME_COLOR_ARRAY);
        EXPECT_EQ(PlotInt(OGLATTR_COLOR_ARRAY_WIDTH), static_cast<int>(DataWidth));
        EXPECT_EQ(PlotInt(OGLATTR_COLOR_ARRAY_HEIGHT), static_cast<int>(DataHeight));
        EXPECT_EQ(PlotInt(OGLATTR_INTERPOLATE), 0);
        EXPECT_EQ(OglPlotsForTesting(PnlOgl, OglCtrl).size(), 1u) << "one surface";
        EXPECT_NE(OglTitle().find("Elevation data.raw - Mapping " + std::string(c.name)),
                  std::string::npos)
            << OglTitle();

        // Seen from above: each region of the mapping file where the view shows it, column 0
        // on the left and row 0 at the top, the points outside the mapping file in the missing
        // colour; the fourth byte of 32-bit pixels shows nowhere.
        const Picture picture = Rendered();
        int left, top, right, bottom;
        picture.Extent(&left, &top, &right, &bottom);
        ASSERT_GT(right - left, 60) << "a surface in the picture";
        for (const Spot &s : Spots) {
            const uint32_t seen = RenderedPoint(picture, s.x, s.y);
            EXPECT_TRUE(Near(seen, s.color))
                << s.x << ", " << s.y << ": " << std::hex << seen << " for " << s.color;
        }
        // The surface keeps the data's proportions, 3 : 2.
        EXPECT_NEAR(static_cast<double>(right - left) / (bottom - top), 1.5, 0.1);

        ASSERT_EQ(ClickMenuItem(Menu, MENU_APPLY_MAPPING), 0);
        ASSERT_EQ(MapFile, NoMapFile);
    }
}

TEST_F(MappingGlTest, ClosingTheMappingFallsBackToTheHeightScheme)
{
    SwitchOn();
    auto oneColour = [] {
        // A flat surface in the height scheme has one colour all over.
        const Picture p = Rendered();
        const uint32_t first = RenderedPoint(p, Spots[0].x, Spots[0].y);
        for (const Spot &s : Spots)
            if (!Near(RenderedPoint(p, s.x, s.y), first, 8))
                return false;
        return !Near(first, Missing) && !Near(first, TopLeft);
    };
    ASSERT_TRUE(oneColour());

    // With AutoUpdate on, closing re-plots at once without the mapping colours.
    AutoUpdate = 1;
    ApplyMapping();
    ASSERT_EQ(PlotInt(OGLATTR_COLOR_SCHEME), OGLSCHEME_COLOR_ARRAY);
    SetCtrlAttribute(PnlView, VIEW_MAPPED_CANVAS, ATTR_ZPLANE_POSITION, 0);
    ASSERT_EQ(ClickMenuItem(Menu, MENU_APPLY_MAPPING), 0);
    EXPECT_EQ(MapFile, NoMapFile);
    EXPECT_EQ(Checked(), 0);
    EXPECT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 0) << "closing asks for nothing";
    EXPECT_EQ(FrontViewCanvas(), VIEW_CANVAS);
    EXPECT_EQ(PlotInt(OGLATTR_COLOR_SCHEME), OGLSCHEME_HEIGHTS);
    EXPECT_EQ(OglTitle().find("Mapping"), std::string::npos) << OglTitle();
    EXPECT_TRUE(oneColour());
    // The mapped view keeps its last picture.
    EXPECT_EQ(CanvasPixel(VIEW_MAPPED_CANVAS, 7, 5), static_cast<int>(TopLeft));

    // With AutoUpdate off the surface keeps the mapping colours until its next re-plot, here
    // the view window's "5".
    AutoUpdate = 0;
    ApplyMapping();
    ASSERT_EQ(ClickMenuItem(Menu, MENU_APPLY_MAPPING), 0);
    EXPECT_EQ(MapFile, NoMapFile);
    EXPECT_EQ(PlotInt(OGLATTR_COLOR_SCHEME), OGLSCHEME_COLOR_ARRAY);
    EXPECT_FALSE(oneColour());
    ASSERT_EQ(PressKeyInPanel(PnlView, '5'), 0);
    ProcessSystemEvents();
    EXPECT_EQ(PlotInt(OGLATTR_COLOR_SCHEME), OGLSCHEME_HEIGHTS);
    EXPECT_TRUE(oneColour());
}

// Cancel takes what the geometry controls committed, re-plots nothing and stores nothing; the
// next re-plot colours the surface with it. Esc is Cancel.
TEST_F(MappingGlTest, CancelLeavesTheSurfaceToTheNextReplot)
{
    SwitchOn();
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Cancel");
        ChooseMapping();
        DescribeInTheDialog();
        const int before = OglPlot;
        if (escape)
            ASSERT_EQ(PressKey(PnlMap, MAP_WIDTH, VAL_ESC_VKEY), 0);
        else
            ASSERT_EQ(ClickCtrl(PnlMap, MAP_CANCEL), 0);
        EXPECT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 0);
        EXPECT_EQ(OglPlot, before) << "no re-plot";
        EXPECT_EQ(PlotInt(OGLATTR_COLOR_SCHEME), OGLSCHEME_HEIGHTS);
        EXPECT_NE(MapFile, NoMapFile);
        EXPECT_EQ(Checked(), 1);
        uint32_t stored = 0;
        EXPECT_NE(RegReadDword(HKEY_CURRENT_USER, MappingPairKey("data.raw", "map.raw"), "MapWidth",
                               stored, 1),
                  WT_REG_OK);

        // The view window's "5" rebuilds: the geometry and swapping committed in the dialog
        // colour the surface. The transform's Syx 0 was typed but only OK takes it: rows follow
        // X + Y, so point (10, 10) shows row 20 and point (25, 8) row 33, below the mapping
        // file, in the missing colour that OK did not take either.
        ASSERT_EQ(PressKeyInPanel(PnlView, '5'), 0);
        ProcessSystemEvents();
        EXPECT_EQ(PlotInt(OGLATTR_COLOR_SCHEME), OGLSCHEME_COLOR_ARRAY);
        EXPECT_EQ(MapYXScale, 1.0);
        EXPECT_EQ(MissingColor, 0x404040);
        const Picture p = Rendered();
        EXPECT_TRUE(Near(RenderedPoint(p, 2, 5), TopLeft)) << std::hex << RenderedPoint(p, 2, 5);
        EXPECT_TRUE(Near(RenderedPoint(p, 10, 10), BottomLeft))
            << std::hex << RenderedPoint(p, 10, 10);
        EXPECT_TRUE(Near(RenderedPoint(p, 25, 8), 0x404040)) << std::hex << RenderedPoint(p, 25, 8);
        // Closed, and the surface re-plotted without it, for the next round.
        ASSERT_EQ(ClickMenuItem(Menu, MENU_APPLY_MAPPING), 0);
        ASSERT_EQ(MapFile, NoMapFile);
        ASSERT_EQ(PressKeyInPanel(PnlView, '5'), 0);
        ProcessSystemEvents();
    }
}

// The 3D view off dims the mapping command; the mapping file stays open, and the 3D view
// switched on again shows its colours at once.
TEST_F(MappingGlTest, TheThreeDViewOffDimsTheCommandAndKeepsTheMapping)
{
    SwitchOn();
    ApplyMapping();
    ASSERT_EQ(ClickMenuItem(Menu, MENU_OGL_VIEW), 0);
    EXPECT_EQ(DoOgl, 0);
    EXPECT_EQ(Dimmed(), 1);
    EXPECT_EQ(Checked(), 1);
    EXPECT_NE(MapFile, NoMapFile);
    EXPECT_NE(ClickMenuItem(Menu, MENU_APPLY_MAPPING), 0) << "a dimmed item cannot be clicked";
    EXPECT_NE(MapFile, NoMapFile);

    SwitchOn();
    EXPECT_EQ(Dimmed(), 0);
    EXPECT_EQ(PlotInt(OGLATTR_COLOR_SCHEME), OGLSCHEME_COLOR_ARRAY);
    const Picture p = Rendered();
    EXPECT_TRUE(Near(RenderedPoint(p, 32, 5), TopRight)) << std::hex << RenderedPoint(p, 32, 5);
    ASSERT_EQ(ClickMenuItem(Menu, MENU_APPLY_MAPPING), 0);
    EXPECT_EQ(MapFile, NoMapFile);
    EXPECT_EQ(Checked(), 0);
}

// Key M in the view window shows the mapped view; a view build draws the overlays over it.
TEST_F(MappingGlTest, TheMappedViewCarriesTheOverlaysOfTheNextBuild)
{
    SwitchOn();
    ApplyMapping();
    ASSERT_EQ(FrontViewCanvas(), VIEW_CANVAS);
    ASSERT_EQ(PressKeyInPanel(PnlView, 'M'), 0);
    ProcessSystemEvents();
    EXPECT_EQ(FrontViewCanvas(), VIEW_MAPPED_CANVAS);
    for (const Spot &s : Spots)
        EXPECT_EQ(CanvasPixel(VIEW_MAPPED_CANVAS, static_cast<int>(s.x), static_cast<int>(s.y)),
                  static_cast<int>(s.color))
            << s.x << ", " << s.y;

    // A profile line along row 5, then a build: the line lies over the mapping colours, which
    // fill the rest; the picture canvas has the same line over the data file's picture.
    ProfileX[0] = 0;
    ProfileY[0] = 5;
    ProfileX[1] = static_cast<int>(DataWidth) - 1;
    ProfileY[1] = 5;
    ASSERT_EQ(PressKeyInPanel(PnlView, '5'), 0);
    ProcessSystemEvents();
    EXPECT_EQ(FrontViewCanvas(), VIEW_MAPPED_CANVAS) << "a build keeps the canvas in front";
    for (int x : {7, 32, 52}) {
        EXPECT_EQ(CanvasPixel(VIEW_MAPPED_CANVAS, x, 5), ProfileColor) << x;
        EXPECT_EQ(CanvasPixel(VIEW_CANVAS, x, 5), ProfileColor) << x;
    }
    for (const Spot &s : Spots) {
        if (s.y == 5)
            continue;
        EXPECT_EQ(CanvasPixel(VIEW_MAPPED_CANVAS, static_cast<int>(s.x), static_cast<int>(s.y)),
                  static_cast<int>(s.color))
            << s.x << ", " << s.y;
    }
    EXPECT_EQ(CanvasPixel(VIEW_MAPPED_CANVAS, 7, 6), static_cast<int>(TopLeft));

    // M again: the picture in front.
    ASSERT_EQ(PressKeyInPanel(PnlView, 'm'), 0);
    ProcessSystemEvents();
    EXPECT_EQ(FrontViewCanvas(), VIEW_CANVAS);
}

// The dialog's OK re-plots the surface and draws the mapped view anew, without a build: every
// overlay (the grid, the profile line, a waypoint's marker) is drawn over it again.
TEST_F(MappingGlTest, OkInTheDialogDrawsTheOverlaysOverTheNewMappedView)
{
    SwitchOn();
    // Meridians every 20 degrees, parallels every 5, one degree a pixel: column c lies at
    // longitude c and row r at latitude -r. No labels, which could lie anywhere on the lines.
    SetGridMap(new_mapx("Map Projection: Cylindrical Equidistant\n"
                        "Map Reference Latitude: 0\nMap Reference Longitude: 0\n"
                        "Map Equatorial Radius: 57.29577951308232\nMap Scale: 1\n",
                        0));
    UpLeftX = UpLeftY = -0.5;
    LowRightX = DataWidth - 0.5;
    LowRightY = DataHeight - 0.5;
    ASSERT_EQ(UsingGrid(), 1);
    DoGrid = 1;
    DoGridLabel = 0;
    ProfileX[0] = 0;
    ProfileX[1] = static_cast<int>(DataWidth) - 1;
    ProfileY[0] = ProfileY[1] = 12;
    // The waypoint, with Alt, Shift and Ctrl held, draws every overlay on the current picture.
    ASSERT_EQ(ClickCtrlAt(PnlView, VIEW_CANVAS, 45, 32, false, 1 | 2 | 4), 0);
    ASSERT_EQ(WaypointList.size(), 1u);
    ASSERT_EQ(CanvasPixel(VIEW_CANVAS, 20, 22), GridColor);

    ApplyMapping();
    EXPECT_EQ(CanvasPixel(VIEW_MAPPED_CANVAS, 7, 7), static_cast<int>(TopLeft)) << "mapped anew";
    EXPECT_EQ(CanvasPixel(VIEW_MAPPED_CANVAS, 20, 22), GridColor) << "a meridian";
    EXPECT_EQ(CanvasPixel(VIEW_MAPPED_CANVAS, 7, 12), ProfileColor) << "the profile line";
    EXPECT_EQ(CanvasPixel(VIEW_MAPPED_CANVAS, 45, 32), WaypointColor) << "the marker";
    EXPECT_EQ(CanvasPixel(VIEW_CANVAS, 45, 32), WaypointColor);
    EXPECT_EQ(NeedViewUpdate, 1) << "no build";
}

// Opening another data file while the 3D view and a mapping are on closes the mapping file
// (its re-plot with AutoUpdate on finds the 3D view off and hides the window).
TEST_F(MappingGlTest, OpeningAnotherDataFileClosesTheMappingFile)
{
    SwitchOn();
    AutoUpdate = 1;
    ApplyMapping();
    // Closed and chosen again: the pair's stored description needs only OK.
    const int fd = MapFile;
    ASSERT_EQ(ClickMenuItem(Menu, MENU_APPLY_MAPPING), 0);
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the command closed the descriptor";
    ChooseMapping();
    ASSERT_EQ(ClickCtrl(PnlMap, MAP_OK), 0);
    ASSERT_EQ(PlotInt(OGLATTR_COLOR_SCHEME), OGLSCHEME_COLOR_ARRAY);
    EXPECT_EQ(CanvasPixel(VIEW_MAPPED_CANVAS, 52, 36), static_cast<int>(Missing));
    PressKeyInPanel(PnlView, 'M');
    ProcessSystemEvents();
    ASSERT_EQ(FrontViewCanvas(), VIEW_MAPPED_CANVAS);

    const int open = MapFile;
    const std::string other = WriteFile("other.raw", 64);
    ArgvFile = other.c_str();
    cbm_Open(0, 0, nullptr, 0);
    EXPECT_EQ(MapFile, NoMapFile);
    EXPECT_EQ(::fcntl(open, F_GETFD), -1) << "the descriptor is closed";
    EXPECT_EQ(Checked(), 0);
    EXPECT_EQ(DoOgl, 0);
    EXPECT_EQ(PanelAttr(PnlOgl, ATTR_VISIBLE), 0);
    EXPECT_EQ(FrontViewCanvas(), VIEW_CANVAS);
    EXPECT_EQ(MenuItemAttr(MENU_OGL_VIEW, ATTR_DIMMED), 1);
    EXPECT_EQ(Dimmed(), 1) << "the 3D view is off";
    EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 1) << "the new file's description is asked for";
    RemovePopup(1);
}

// A new Z box re-plots the surface through its mapping pass, whose picture is drawn on the
// mapped canvas again (over what the last build drew there), with the overlays over it.
TEST_F(MappingGlTest, TheZBoxsReplotDrawsTheMappedViewAgain)
{
    SwitchOn();
    ApplyMapping();
    ProfileX[0] = 0;
    ProfileX[1] = static_cast<int>(DataWidth) - 1;
    ProfileY[0] = ProfileY[1] = 12;
    ASSERT_EQ(CanvasPixel(VIEW_MAPPED_CANVAS, 7, 5), static_cast<int>(TopLeft));
    SetCtrlAttribute(PnlView, VIEW_MAPPED_CANVAS, ATTR_PICT_BGCOLOR, VAL_WHITE);
    CanvasClear(PnlView, VIEW_MAPPED_CANVAS, VAL_ENTIRE_OBJECT);
    const int before = OglPlot;
    ASSERT_EQ(ClickMenuItem(Menu, MENU_OPTIONS), 0);
    ASSERT_EQ(OperateCtrl(PnlOpt, OPT_ZBOX, 30.0), 0);
    ASSERT_EQ(ClickCtrl(PnlOpt, OPT_OK), 0);
    ASSERT_EQ(ZBox, 30.0f);
    EXPECT_NE(OglPlot, before) << "re-plotted";
    for (const Spot &s : Spots)
        EXPECT_EQ(CanvasPixel(VIEW_MAPPED_CANVAS, static_cast<int>(s.x), static_cast<int>(s.y)),
                  static_cast<int>(s.color))
            << s.x << ", " << s.y;
    EXPECT_EQ(CanvasPixel(VIEW_MAPPED_CANVAS, 7, 12), ProfileColor) << "the profile line";
}

}  // namespace
