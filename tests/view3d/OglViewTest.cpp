// The elevation grid and the surface made from it, on a 3D control that keeps its surfaces
// and their attributes without drawing them: the element types, the proportions, the Z box,
// the settings carried from surface to surface and the sample types that switch the view off.

#include "view3d/OglView.h"

#include "engine/Geometry.h"
#include "platform/OglPlot.h"
#include "platform/UiTesting.h"
#include "platform/UserInterface.h"
#include "platform/testing/TestResponder.h"
#include "support/ControlValues.h"
#include "view3d/Mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const char *const UirText = R"uir({
  "panels": [
    { "id": 5, "name": "OglPanel", "title": "3D", "width": 300, "height": 200,
      "controls": [ { "id": 4, "type": "placeholder", "left": 0, "top": 30, "width": 300, "height": 170 } ] }
  ]
})uir";

class UserInterface : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static char name[] = "view3d_test";
        static char *argv[] = {name, nullptr};
        ASSERT_EQ(InitCVIRTEEx(nullptr, argv, nullptr), 1);
        path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/OglViewTest-"
               + std::to_string(getpid()) + ".uir";
        std::ofstream(path) << UirText;
    }
    void TearDown() override { std::remove(path.c_str()); }
    static inline std::string path;
};
const auto *const Environment = ::testing::AddGlobalTestEnvironment(new UserInterface);

class OglViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetOglView();
        OglPanel = LoadPanel(0, UserInterface::path.c_str(), 5);
        ASSERT_GT(OglPanel, 0);
        OglCtrl = OGLConvertCtrl(OglPanel, 4);
        ASSERT_EQ(OglCtrl, 4);
        DoOgl = 1;
        FilePixDepth = 16;
        ImgPixDepth = 8;
        FromFloat = Signed = Swapped = 0;
        SetOglControlAttributes();
    }
    void TearDown() override
    {
        DiscardPanel(OglPanel);
        ResetOglView();
        ProcessSystemEvents();
    }
    // A view build: every sample of a width x height view, 16-bit values from `value`.
    void Feed(uint32_t width, uint32_t height, int (*value)(int x, int y))
    {
        SetOglViewFrame({width, height, 0, 0, 1});
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                const uint16_t v =
                    static_cast<uint16_t>(value(static_cast<int>(x), static_cast<int>(y)));
                AddToOgl(&v, static_cast<int>(x), static_cast<int>(y));
            }
    }
    double Ctrl(int attribute) { return OglCtrlAttr(OglPanel, OglCtrl, attribute); }
    int Plot(int attribute) { return OglPlotAttr(OglPanel, OglCtrl, OglPlot, attribute); }
};

int Ramp(int x, int y)
{
    return x + 10 * y;
}

TEST(OglElementTypeTest, FollowsDepthSignednessAndFloat)
{
    struct Case {
        int depth, img, fromFloat, isSigned, code;
    } cases[] = {
        {8, 8, 0, 1, VAL_CHAR},
        {8, 8, 0, 0, VAL_UNSIGNED_CHAR},
        {16, 8, 0, 1, VAL_SHORT_INTEGER},
        {16, 8, 0, 0, VAL_UNSIGNED_SHORT_INTEGER},
        {32, 8, 0, 1, VAL_INTEGER},
        {32, 8, 0, 0, VAL_UNSIGNED_INTEGER},
        {32, 8, 1, 1, VAL_FLOAT},
        {32, 8, 1, 0, VAL_FLOAT},
        {64, 8, 1, 0, VAL_DOUBLE},
        {64, 8, 1, 1, VAL_DOUBLE},
        {24, 24, 0, 0, -1},
        {32, 32, 0, 0, -1},
        {12, 8, 0, 0, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OglElementType(c.depth, c.img, c.fromFloat, c.isSigned), c.code)
            << c.depth << " bits, " << c.img << " + " << c.fromFloat << ", signed " << c.isSigned;
    // The codes are the platform's data types.
    EXPECT_EQ(VAL_CHAR, 0);
    EXPECT_EQ(VAL_UNSIGNED_SHORT_INTEGER, 6);
}

TEST(OglProportionsTest, KeepTheViewsSidesWithAUnitProduct)
{
    const OglPlotArea a = OglProportions(400, 300);
    EXPECT_NEAR(a.xStart, -0.57735, 1e-5);
    EXPECT_NEAR(a.xSize, 1.15470, 1e-5);
    EXPECT_NEAR(a.yStart, -0.43301, 1e-5);
    EXPECT_NEAR(a.ySize, 0.86603, 1e-5);
    const OglPlotArea s = OglProportions(256, 256);
    EXPECT_DOUBLE_EQ(s.xStart, -0.5);
    EXPECT_DOUBLE_EQ(s.xSize, 1.0);
    EXPECT_DOUBLE_EQ(s.yStart, -0.5);
    EXPECT_DOUBLE_EQ(s.ySize, 1.0);
}

TEST_F(OglViewTest, TheZBoxIsAPercentOfTheUnitPlotArea)
{
    EXPECT_NEAR(Ctrl(OGLATTR_PLOTAREA_Z_START), -0.05, 1e-12);
    EXPECT_NEAR(Ctrl(OGLATTR_PLOTAREA_Z_SIZE), 0.1, 1e-12);
    ZBox = 100.0f;
    SetZBox();
    EXPECT_DOUBLE_EQ(Ctrl(OGLATTR_PLOTAREA_Z_START), -0.5);
    EXPECT_DOUBLE_EQ(Ctrl(OGLATTR_PLOTAREA_Z_SIZE), 1.0);
    EXPECT_EQ(LastZBox, 100.0);
    // The fixed look does not count as applied by SetZBox.
    SetOglControlAttributes();
    EXPECT_EQ(LastZBox, 100.0);
}

// Each re-plot makes a new surface: a new handle tells that SetZBox re-plotted.
TEST_F(OglViewTest, SetZBoxReplotsOnlyOnAChangeAndAtItsFirstCall)
{
    Feed(4, 3, Ramp);
    DrawOgl();
    const int first = OglPlot;
    ASSERT_GT(first, 0);
    SetZBox();  // ZBox 10 against LastZBox 0: the first options OK re-plots
    EXPECT_NE(OglPlot, first);
    const int second = OglPlot;
    SetZBox();
    EXPECT_EQ(OglPlot, second) << "unchanged: no re-plot";
    ZBox = 25.0f;
    SetZBox();
    EXPECT_NE(OglPlot, second);
    EXPECT_DOUBLE_EQ(Ctrl(OGLATTR_PLOTAREA_Z_SIZE), 0.25);
    // With the 3D view off the box changes, nothing is plotted.
    DoOgl = 0;
    const int third = OglPlot;
    ZBox = 50.0f;
    SetZBox();
    EXPECT_EQ(OglPlot, third);
    EXPECT_DOUBLE_EQ(Ctrl(OGLATTR_PLOTAREA_Z_SIZE), 0.5);
}

// 16-bit samples with swapped bytes: the grid holds them reversed, as code 2 when signed and
// 6 when not, with the same bytes.
TEST_F(OglViewTest, SwappedSamplesAreStoredReversedWithTheirType)
{
    Swapped = 1;
    for (int isSigned : {1, 0}) {
        Signed = isSigned;
        SetOglViewFrame({2, 1, 0, 0, 1});
        const unsigned char a[2] = {0x12, 0x34}, b[2] = {0xFF, 0x01};
        AddToOgl(a, 0, 0);
        AddToOgl(b, 1, 0);
        const OglGrid &g = OglElevationGrid();
        ASSERT_EQ(g.data.size(), 4u);
        EXPECT_EQ(g.data[0], 0x34);
        EXPECT_EQ(g.data[1], 0x12);
        EXPECT_EQ(g.data[2], 0x01);
        EXPECT_EQ(g.data[3], 0xFF);
        EXPECT_EQ(g.type, isSigned ? VAL_SHORT_INTEGER : VAL_UNSIGNED_SHORT_INTEGER);
    }
}

TEST_F(OglViewTest, TheGridFollowsTheViewSizeAndIgnoresPointsOutsideIt)
{
    Feed(3, 2, Ramp);
    EXPECT_EQ(OglElevationGrid().data.size(), 3u * 2 * 2);
    Feed(5, 4, Ramp);
    const OglGrid &g = OglElevationGrid();
    EXPECT_EQ(g.width, 5u);
    EXPECT_EQ(g.height, 4u);
    ASSERT_EQ(g.data.size(), 5u * 4 * 2);
    uint16_t last = 0;
    std::memcpy(&last, g.data.data() + (4 + 5 * 3) * 2, 2);
    EXPECT_EQ(last, Ramp(4, 3));
    const uint16_t v = 999;
    AddToOgl(&v, 5, 0);
    AddToOgl(&v, 0, 4);
    AddToOgl(&v, -1, 0);
    EXPECT_EQ(g.data.size(), 5u * 4 * 2) << "nothing written outside the grid";
}

// The grid of any view size: at most MaxSurfacePoints points, both ends of each side kept,
// the points as evenly spread as whole pixels allow and no fewer than needed.
TEST(PlanOglGridTest, ReducesOnlyAboveTheBoundAndEvenly)
{
    struct Case {
        uint32_t width, height;
        bool reduced;
    } cases[] = {
        {1024, 1024, false}, {16384, 64, false}, {16384, 1, false},    {0, 0, false},
        {1025, 1024, true},  {4096, 4096, true}, {16384, 16384, true}, {16384, 200, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const OglGridPlan plan = PlanOglGrid(c.width, c.height);
        EXPECT_EQ(plan.Reduced(c.width, c.height), c.reduced);
        EXPECT_LE(static_cast<uint64_t>(plan.columns) * plan.rows, MaxSurfacePoints);
        if (!c.reduced) {
            EXPECT_EQ(plan.xSpacing, 1.0);
            EXPECT_EQ(plan.ySpacing, 1.0);
            continue;
        }
        EXPECT_GT(static_cast<uint64_t>(plan.columns) * plan.rows, MaxSurfacePoints / 4)
            << "no coarser than a whole step needs";
        EXPECT_NEAR((plan.columns - 1) * plan.xSpacing, c.width - 1.0, 1e-6);
        EXPECT_NEAR((plan.rows - 1) * plan.ySpacing, c.height - 1.0, 1e-6);
        EXPECT_GE(plan.xSpacing, 1.0);
        EXPECT_GE(plan.ySpacing, 1.0);
        if (plan.rows > 2 && plan.columns > 2) {
            EXPECT_LT(std::abs(plan.xSpacing - plan.ySpacing), 1.0) << "the same step both ways";
        }
    }
}

// A view with more pixels than a surface may have: the grid keeps only the plan's points, the
// surface made from it spans the whole view in view pixels with each point's own sample, and
// the first such surface says so once.
TEST_F(OglViewTest, ALargeViewGivesABoundedEvenlyReducedSurface)
{
    ScriptPopups([](const std::string &failure) { ADD_FAILURE() << "popup: " << failure; });
    const uint32_t width = 4096, height = 2048;
    Feed(width, height, Ramp);
    const OglGrid &g = OglElevationGrid();
    const OglGridPlan plan = PlanOglGrid(width, height);
    ASSERT_TRUE(plan.Reduced(width, height));
    EXPECT_EQ(g.width, plan.columns);
    EXPECT_EQ(g.height, plan.rows);
    EXPECT_LE(static_cast<uint64_t>(g.width) * g.height, MaxSurfacePoints);
    EXPECT_EQ(g.data.size(), static_cast<size_t>(g.width) * g.height * 2) << "the grid bounded";

    QueueMessageOk();
    DrawOgl();
    ASSERT_GT(OglPlot, 0);
    const OglSurfaceShape shape = OglSurfaceForTesting(OglPanel, OglCtrl, OglPlot);
    ASSERT_EQ(shape.columns, static_cast<int>(plan.columns));
    ASSERT_EQ(shape.rows, static_cast<int>(plan.rows));
    EXPECT_EQ(shape.xFirst, 0.0);
    EXPECT_EQ(shape.yFirst, 0.0);
    EXPECT_NEAR(shape.xFirst + (shape.columns - 1) * shape.xSpacing, width - 1.0, 1e-6);
    EXPECT_NEAR(shape.yFirst + (shape.rows - 1) * shape.ySpacing, height - 1.0, 1e-6);
    ASSERT_EQ(shape.heights.size(), static_cast<size_t>(shape.columns) * shape.rows);
    for (int j = 0; j < shape.rows; ++j)
        for (int i = 0; i < shape.columns; ++i) {
            const int x = static_cast<int>(std::lround(i * shape.xSpacing));
            const int y = static_cast<int>(std::lround(j * shape.ySpacing));
            ASSERT_EQ(shape.heights[static_cast<size_t>(j) * shape.columns + i], Ramp(x, y))
                << "point " << i << ", " << j;
        }
    EXPECT_EQ(shape.heights.back(), Ramp(width - 1, height - 1)) << "the view's last pixel";
    EXPECT_NEAR(Ctrl(OGLATTR_PLOTAREA_X_SIZE), std::sqrt(2.0), 1e-5) << "the view's proportions";

    ASSERT_EQ(ShownPopups().size(), 1u);
    EXPECT_EQ(ShownPopups()[0].title, "3D View");
    EXPECT_EQ(ShownPopups()[0].message, OglReducedText(width, height, plan));
    const std::string &text = ShownPopups()[0].message;
    EXPECT_NE(text.find("4096 x 2048"), std::string::npos) << text;
    EXPECT_NE(text.find(std::to_string(plan.columns) + " x " + std::to_string(plan.rows)),
              std::string::npos)
        << text;

    DrawOgl();
    EXPECT_EQ(ShownPopups().size(), 1u) << "said once";

    // Back to a view within the bound: one point per pixel again.
    Feed(40, 30, Ramp);
    DrawOgl();
    const OglSurfaceShape small = OglSurfaceForTesting(OglPanel, OglCtrl, OglPlot);
    EXPECT_EQ(small.columns, 40);
    EXPECT_EQ(small.rows, 30);
    EXPECT_EQ(small.xSpacing, 1.0);
    EXPECT_EQ(ShownPopups().size(), 1u);
    StopScriptingPopups();
}

// The surface's proportions and size come from the grid as it was filled, not from a view size
// announced since (a resize without a new read).
TEST_F(OglViewTest, AReplotUsesTheGridsOwnSize)
{
    Feed(400, 300, Ramp);
    DrawOgl();
    EXPECT_NEAR(Ctrl(OGLATTR_PLOTAREA_X_SIZE), 1.15470, 1e-5);
    SetOglViewFrame({50, 500, 0, 0, 1});
    DrawOgl();
    EXPECT_GT(OglPlot, 0);
    EXPECT_NEAR(Ctrl(OGLATTR_PLOTAREA_Y_SIZE), 0.86603, 1e-5);
    EXPECT_EQ(OglPlotsForTesting(OglPanel, OglCtrl).size(), 1u) << "the old surface went";
}

TEST_F(OglViewTest, NothingIsPlottedBeforeTheGridIsFilled)
{
    // A new size with no sample stored yet.
    SetOglViewFrame({7, 7, 0, 0, 1});
    const uint16_t v = 1;
    AddToOgl(&v, 100, 100);
    DrawOgl();
    EXPECT_EQ(OglPlot, 0);
    EXPECT_EQ(DoOgl, 1);
    EXPECT_TRUE(OglPlotsForTesting(OglPanel, OglCtrl).empty());
}

TEST_F(OglViewTest, AFirstSurfaceGetsTheFirstSurfaceValues)
{
    Feed(4, 4, Ramp);
    DrawOgl();
    struct {
        int attribute, value;
    } firsts[] = {{OGLATTR_DRAW_STYLE, 1},
                  {OGLATTR_COLOR_SCHEME, OGLSCHEME_HEIGHTS},
                  {OGLATTR_COLOR_TABLE_COUNT, 0},
                  {OGLATTR_SCHEME_COLOR, 0xFFFFFF},
                  {OGLATTR_INTERPOLATE, 0},
                  {OGLATTR_COLOR_ARRAY_WIDTH, 0},
                  {OGLATTR_SLICE, 0},
                  {OGLATTR_HEIGHT_GAIN, 1},
                  {OGLATTR_MESH_COLOR, 0xFF0000},
                  {OGLATTR_Z_PRECISION, -2},
                  {OGLATTR_PICKING, 1},
                  {OGLATTR_PICK_COLOR, 0x00FFFF},
                  {OGLATTR_LABEL_SIZE, 40}};
    for (const auto &f : firsts)
        EXPECT_EQ(Plot(f.attribute), f.value) << f.attribute;
    double light = 0;
    OGLGetPlotAttribute(OglPanel, OglCtrl, OglPlot, OGLATTR_PICK_LIGHT, &light);
    EXPECT_DOUBLE_EQ(light, 0.5);
}

// What the user set on a surface (here as the properties dialog sets it) is carried over to
// the next; per-point colours without a mapping file fall back to the height colours.
TEST_F(OglViewTest, TheUsersSettingsSurviveAReplot)
{
    Feed(4, 4, Ramp);
    DrawOgl();
    const OglColorEntry table[3] = {{0, 0x000080, 0}, {0.5f, 0x00FF00, 0}, {1, 0xFFFFFF, 0}};
    OGLSetPlotColorScheme(OglPanel, OglCtrl, OglPlot, OGLSCHEME_TABLE, table, 3, 0x123456, 1,
                          nullptr, 0, 0);
    OGLSetPlotAttribute(OglPanel, OglCtrl, OglPlot, OGLATTR_DRAW_STYLE, 3);
    OGLSetPlotAttribute(OglPanel, OglCtrl, OglPlot, OGLATTR_HEIGHT_OFFSET, 2.5);
    OGLSetPlotAttribute(OglPanel, OglCtrl, OglPlot, OGLATTR_MESH_COLOR, 0x0000FF);
    const int before = OglPlot;
    DrawOgl();
    ASSERT_NE(OglPlot, before);
    EXPECT_EQ(Plot(OGLATTR_COLOR_SCHEME), OGLSCHEME_TABLE);
    EXPECT_EQ(Plot(OGLATTR_COLOR_TABLE_COUNT), 3);
    OglColorEntry back[3] = {};
    OGLGetPlotAttribute(OglPanel, OglCtrl, OglPlot, OGLATTR_COLOR_TABLE, back);
    EXPECT_EQ(back[1].color, 0x00FF00);
    EXPECT_EQ(Plot(OGLATTR_SCHEME_COLOR), 0x123456);
    EXPECT_EQ(Plot(OGLATTR_INTERPOLATE), 1);
    EXPECT_EQ(Plot(OGLATTR_DRAW_STYLE), 3);
    EXPECT_EQ(Plot(OGLATTR_MESH_COLOR), 0x0000FF);
    double offset = 0;
    OGLGetPlotAttribute(OglPanel, OglCtrl, OglPlot, OGLATTR_HEIGHT_OFFSET, &offset);
    EXPECT_DOUBLE_EQ(offset, 2.5);

    const unsigned colors[16] = {};
    OGLSetPlotColorScheme(OglPanel, OglCtrl, OglPlot, OGLSCHEME_COLOR_ARRAY, nullptr, 0, 0, 0,
                          colors, 4, 4);
    ASSERT_EQ(MapFile, NoMapFile);
    DrawOgl();
    EXPECT_EQ(Plot(OGLATTR_COLOR_SCHEME), OGLSCHEME_HEIGHTS);
    EXPECT_EQ(Plot(OGLATTR_COLOR_ARRAY_WIDTH), 0);
    EXPECT_EQ(Plot(OGLATTR_COLOR_ARRAY_HEIGHT), 0);
}

// Every setting a user can give a surface, each away from its first value, reaches the next
// surface, re-plot after re-plot: a setting the re-plot forgot comes back at its first value.
// (The colour-array sizes go with the mapping file's colours: see above.)
TEST_F(OglViewTest, EveryCarriedSettingSurvivesReplots)
{
    // The two real settings are given and read as doubles, the others as ints.
    struct Setting {
        int attribute;
        double value;
        bool real = false;
    };
    const Setting given[] = {
        {OGLATTR_DRAW_STYLE, 2},           {OGLATTR_SLICE, 2},
        {OGLATTR_LABELS_TURN, 1},          {OGLATTR_SUBDIVISIONS, 7},
        {OGLATTR_NAMES_TURN, 1},           {OGLATTR_HEIGHT_OFFSET, -3.75, true},
        {OGLATTR_HEIGHT_GAIN, 12},         {OGLATTR_MESH_COLOR, 0x336699},
        {OGLATTR_Z_PRECISION, 5},          {OGLATTR_PICKING, 0},
        {OGLATTR_PICK_COLOR, 0xABCDEF},    {OGLATTR_FLAT_SHADING, 1},
        {OGLATTR_PICK_LIGHT, 0.125, true}, {OGLATTR_LABEL_SIZE, 73},
    };
    const auto read = [this](const Setting &g) {
        return g.real ? OglPlotAttr<double>(OglPanel, OglCtrl, OglPlot, g.attribute)
                      : OglPlotAttr<int>(OglPanel, OglCtrl, OglPlot, g.attribute);
    };
    Feed(4, 4, Ramp);
    DrawOgl();
    for (const Setting &g : given) {
        ASSERT_NE(read(g), g.value) << g.attribute << " starts where the test puts it";
        const int rc = g.real
                           ? OGLSetPlotAttribute(OglPanel, OglCtrl, OglPlot, g.attribute, g.value)
                           : OGLSetPlotAttribute(OglPanel, OglCtrl, OglPlot, g.attribute,
                                                 static_cast<int>(g.value));
        ASSERT_EQ(rc, 0) << g.attribute;
        ASSERT_EQ(read(g), g.value) << g.attribute;
    }
    const OglColorEntry table[2] = {{0, 0x102030, 0}, {1, 0x405060, 0}};
    ASSERT_EQ(OGLSetPlotColorScheme(OglPanel, OglCtrl, OglPlot, OGLSCHEME_TABLE, table, 2, 0x0A0B0C,
                                    1, nullptr, 0, 0),
              0);
    for (int replot = 1; replot <= 2; ++replot) {
        SCOPED_TRACE(replot);
        const int before = OglPlot;
        DrawOgl();
        ASSERT_NE(OglPlot, before);
        for (const Setting &g : given)
            EXPECT_EQ(read(g), g.value) << g.attribute;
        EXPECT_EQ(Plot(OGLATTR_COLOR_SCHEME), OGLSCHEME_TABLE);
        EXPECT_EQ(Plot(OGLATTR_COLOR_TABLE_COUNT), 2);
        OglColorEntry back[2] = {};
        OGLGetPlotAttribute(OglPanel, OglCtrl, OglPlot, OGLATTR_COLOR_TABLE, back);
        EXPECT_EQ(back[0].color, 0x102030);
        EXPECT_EQ(back[1].color, 0x405060);
        EXPECT_EQ(Plot(OGLATTR_SCHEME_COLOR), 0x0A0B0C);
        EXPECT_EQ(Plot(OGLATTR_INTERPOLATE), 1);
    }
}

TEST_F(OglViewTest, TwentyFourBitSamplesSwitchTheViewOff)
{
    FilePixDepth = 24;
    ImgPixDepth = 24;
    SetOglViewFrame({2, 2, 0, 0, 1});
    const unsigned char rgb[3] = {1, 2, 3};
    AddToOgl(rgb, 0, 0);
    EXPECT_EQ(DoOgl, 0);
}

// RGBA samples store nothing; the re-plot switches the view off and leaves the window shown,
// without a surface. (The re-plot after that hides the window: display's ReplotOgl,
// tests/display/MappedPictureTest.cpp.)
TEST_F(OglViewTest, RgbaSamplesSwitchTheViewOffAtTheReplot)
{
    Feed(3, 3, Ramp);
    DrawOgl();
    ASSERT_GT(OglPlot, 0);
    DisplayPanel(OglPanel);
    FilePixDepth = 32;
    ImgPixDepth = 32;
    SetOglViewFrame({3, 3, 0, 0, 1});
    const unsigned char rgba[4] = {1, 2, 3, 4};
    AddToOgl(rgba, 0, 0);
    EXPECT_EQ(DoOgl, 1) << "not by the sample";
    EXPECT_FALSE(OglElevationGrid().filled);
    DrawOgl();
    EXPECT_EQ(DoOgl, 0);
    EXPECT_EQ(OglPlot, 0);
    EXPECT_TRUE(OglPlotsForTesting(OglPanel, OglCtrl).empty());
    int visible = 0;
    GetPanelAttribute(OglPanel, ATTR_VISIBLE, &visible);
    EXPECT_EQ(visible, 1);
    // The next re-plot with the view off makes nothing; the window is its caller's to hide.
    DrawOgl();
    EXPECT_EQ(OglPlot, 0);
    EXPECT_TRUE(OglPlotsForTesting(OglPanel, OglCtrl).empty());
    GetPanelAttribute(OglPanel, ATTR_VISIBLE, &visible);
    EXPECT_EQ(visible, 1);
}

TEST_F(OglViewTest, TheFixedLookNamesTheAxes)
{
    std::string name;
    OGLGetCtrlAttribute(OglPanel, OglCtrl, OGLATTR_ZAXIS + OGLAXIS_NAME, &name);
    EXPECT_EQ(name, "File value / Elevation");
    OGLGetCtrlAttribute(OglPanel, OglCtrl, OGLATTR_XAXIS + OGLAXIS_NAME, &name);
    EXPECT_EQ(name, "X axis");
    EXPECT_EQ(Ctrl(OGLATTR_AMBIENT_LIGHT), 0.7);
    EXPECT_EQ(Ctrl(OGLATTR_VIEW_DISTANCE), 2.5);
}

}  // namespace
