// The line profile: the curves plotted for the points set with Alt and a click on the view, the
// mapping file's curve, the axes after the units, when nothing is computed, and the profile
// window's buttons, keys and size.

#include <climits>
#include <cmath>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "app/GraphPropertiesPopup.h"
#include "app/ProfileWindow.h"
#include "display/Annotations.h"
#include "display/Units.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "platform/testing/UserInput.h"
#include "resources/GraphPropertiesPopupUIRIds.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/Mapping.h"

namespace {

struct ExitStopped {
    int code;
};

std::vector<PlottedSeries> Plots()
{
    return GraphPlotsForTesting(PnlPrf, PRF_GRAPH);
}

std::string GraphText(int attribute)
{
    return CtrlAttr<std::string>(PnlPrf, PRF_GRAPH, attribute);
}

// An attribute of one Y axis of the profile graph; the active axis is left as it was.
int YAxisAttr(int axis, int attribute)
{
    const int active = CtrlAttr(PnlPrf, PRF_GRAPH, ATTR_ACTIVE_YAXIS);
    SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_ACTIVE_YAXIS, axis);
    const int value = CtrlAttr(PnlPrf, PRF_GRAPH, attribute);
    SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_ACTIVE_YAXIS, active);
    return value;
}

std::string YAxisName(int axis)
{
    const int active = CtrlAttr(PnlPrf, PRF_GRAPH, ATTR_ACTIVE_YAXIS);
    SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_ACTIVE_YAXIS, axis);
    const std::string name = GraphText(ATTR_YNAME);
    SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_ACTIVE_YAXIS, active);
    return name;
}

void SetPoints(int x0, int y0, int x1, int y1)
{
    ProfileX[0] = x0;
    ProfileY[0] = y0;
    ProfileX[1] = x1;
    ProfileY[1] = y1;
}

int MapReads = 0;
long long CountMapReads(int fd, void *buffer, size_t count, int64_t offset)
{
    if (fd == MapFile)
        ++MapReads;
    return CountReads(fd, buffer, count, offset);
}

class ProfileWindowTest : public ProgramPanelsTest {
protected:
    void SetUp() override
    {
        ProgramPanelsTest::SetUp();
        SetZoom(1);
        Xmin = Ymin = Xcenter = Ycenter = 0;
        ResetMappingState();
        MapReads = 0;
        RawPositionedRead = CountMapReads;
        SetExitHandlerForTesting([](int code) { throw ExitStopped{code}; });
    }
    void TearDown() override
    {
        SetExitHandlerForTesting({});
        if (GraphPopupPanel > 0)
            CancelGraph(GraphPopupPanel, GRAPH_CANCEL, EVENT_COMMIT, nullptr, 0, 0);
        ResetMappingState();
        SetZoom(1);
        ProgramPanelsTest::TearDown();
    }
    // Opens the bytes as the raw file in the mode, width x height samples behind skip bytes.
    void Describe(const std::string &bytes, int mode, uint32_t width, uint32_t height,
                  uint32_t skip = 0)
    {
        const std::string path = WriteFile("profile.raw", bytes);
        ASSERT_EQ(OpenRawFile(path.c_str()), 0);
        ASSERT_TRUE(ApplyPixelMode(mode));
        Width = width;
        Height = height;
        Skip = skip;
        GetTotSize();
    }
    // Opens the bytes as a mapping file of width x height pixels of depth bits, rows back to
    // back, mapped pixel for pixel, as the mapping dialog leaves it.
    void OpenMapping(const std::string &bytes, int depth, uint32_t width, uint32_t height)
    {
        const std::string path = WriteFile("mapping.raw", bytes);
        MapFile = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(MapFile, 0);
        MapSize = static_cast<uint32_t>(bytes.size());
        MapPixDepth = depth;
        MapWidth = width;
        MapHeight = height;
        MapRowBytes = width * static_cast<uint32_t>(depth) / 8;
        MapYXScale = 0.0;
    }
    // 11 x 5 8-bit samples, sample (x, y) = 20 y + x.
    void DescribeRamp()
    {
        std::string bytes;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 11; ++x)
                bytes.push_back(static_cast<char>(20 * y + x));
        Describe(bytes, PixGrey8, 11, 5);
    }
};

TEST_F(ProfileWindowTest, PlotsTheFileValuesAtThePointsOfTheSegment)
{
    DescribeRamp();
    using P = std::pair<int, int>;
    struct Case {
        const char *what;
        int x0, y0, x1, y1;
        std::vector<P> points;
    } cases[] = {
        {"10 pixels along a row",
         0,
         1,
         10,
         1,
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}}},
        {"a short diagonal: two points on the start", 0, 0, 1, 1, {{0, 0}, {0, 0}}},
        {"3-4-5: six points ending on the end",
         0,
         0,
         3,
         4,
         {{0, 0}, {0, 0}, {1, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {"both points on one pixel: one point", 7, 3, 7, 3, {{7, 3}}},
        {"from right to left", 10, 4, 8, 4, {{10, 4}, {9, 4}, {8, 4}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetPoints(c.x0, c.y0, c.x1, c.y1);
        ReadsSeen = 0;
        ComputeProfile();
        const std::vector<PlottedSeries> plots = Plots();
        ASSERT_EQ(plots.size(), 1u) << "no mapping file: the value curve alone";
        std::vector<double> expected;
        for (P p : c.points)
            expected.push_back(20 * p.second + p.first);
        EXPECT_EQ(plots[0].y, expected);
        EXPECT_EQ(ReadsSeen, static_cast<int>(c.points.size())) << "one read per point";
        EXPECT_EQ(plots[0].spec.color, 0xFF0000);
        EXPECT_EQ(plots[0].spec.plotStyle, VAL_THIN_LINE);
        EXPECT_EQ(plots[0].spec.pointStyle, VAL_NO_POINT);
        EXPECT_EQ(plots[0].spec.lineStyle, VAL_SOLID);
        EXPECT_EQ(plots[0].yaxis, VAL_LEFT_YAXIS);
        EXPECT_EQ(plots[0].x0, 0.0);
        EXPECT_EQ(plots[0].dx, 1.0);
    }
}

TEST_F(ProfileWindowTest, ValuesAreTheStoredNumbersOfTheMode)
{
    // 16-bit signed big-endian samples behind a 2-byte header, mirrored upside down: image
    // row 0 is the last stored row.
    const unsigned char bytes[] = {0xAA, 0xBB, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00,
                                   0x04, 0xFF, 0xFE, 0x01, 0x2C, 0x80, 0x00, 0x00, 0x07};
    Describe(std::string(reinterpret_cast<const char *>(bytes), sizeof bytes), PixGrey16, 4, 2, 2);
    Swapped = 1;
    Signed = 1;
    Effect = EffectFlipVertical;
    SetPoints(0, 0, 3, 0);
    ComputeProfile();
    ASSERT_EQ(Plots().size(), 1u);
    EXPECT_EQ(Plots()[0].y, (std::vector<double>{-2, 300, -32768, 7}));

    // Colour pixels: the mean of their channels.
    CloseRawFile();
    Describe(std::string("\x0A\x14\x21\xFF\xFF\xFE\x00\x00\x03", 9), PixRGB24, 3, 1);
    SetPoints(0, 0, 2, 0);
    ComputeProfile();
    ASSERT_EQ(Plots().size(), 1u);
    EXPECT_EQ(Plots()[0].y, (std::vector<double>{21, 254, 1}));
}

TEST_F(ProfileWindowTest, TheAxesFollowTheFilesUnits)
{
    DescribeRamp();
    struct Case {
        const char *what;
        float unitsPerPixel;
        const char *unit, *vertUnit;
        double step;
        int xLabels;
        const char *xName;  // the name the X axis has afterwards ("before": left alone)
        int yLabels;
        const char *yName;
    } cases[] = {
        {"0 units per pixel: every point at 0", 0.0f, "m", "", 0.0, 0, "before", 0, "before"},
        {"Pix: a step but no unit", 2.5f, "Pix", "", 2.5, 0, "before", 0, "before"},
        {"pix", 2.0f, "pix", "", 2.0, 0, "before", 0, "before"},
        {"no unit's name", 2.0f, "", "", 2.0, 0, "before", 0, "before"},
        {"metres and a vertical unit", 1.5f, "m", "ft", 1.5, 1, "m", 1, "ft"},
        {"PIX is a unit", 3.0f, "PIX", "K", 3.0, 1, "PIX", 1, "K"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        UnitsPerPixel = c.unitsPerPixel;
        Unit = c.unit;
        VertUnit = c.vertUnit;
        SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_XNAME, "before");
        SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_XLABEL_VISIBLE, 1 - c.xLabels);
        SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_ACTIVE_YAXIS, VAL_LEFT_YAXIS);
        SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_YNAME, "before");
        SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_YLABEL_VISIBLE, 1 - c.yLabels);
        SetPoints(0, 0, 4, 0);
        ComputeProfile();
        ASSERT_EQ(Plots().size(), 1u);
        EXPECT_EQ(Plots()[0].x0, 0.0);
        EXPECT_EQ(Plots()[0].dx, c.step);
        EXPECT_EQ(CtrlAttr(PnlPrf, PRF_GRAPH, ATTR_XLABEL_VISIBLE), c.xLabels);
        EXPECT_EQ(GraphText(ATTR_XNAME), c.xName);
        EXPECT_EQ(YAxisAttr(VAL_LEFT_YAXIS, ATTR_YLABEL_VISIBLE), c.yLabels);
        EXPECT_EQ(YAxisName(VAL_LEFT_YAXIS), c.yName);
        // Without a mapping curve the right axis shows nothing, and stays the active one.
        EXPECT_EQ(YAxisAttr(VAL_RIGHT_YAXIS, ATTR_YLABEL_VISIBLE), 0);
        EXPECT_EQ(CtrlAttr(PnlPrf, PRF_GRAPH, ATTR_ACTIVE_YAXIS), VAL_RIGHT_YAXIS);
    }
}

TEST_F(ProfileWindowTest, AnEightBitMappingFileGivesTheSecondCurve)
{
    // The data file mirrored upside down; the mapping points take the image's own X and Y.
    DescribeRamp();
    Effect = EffectFlipVertical;
    // 3 x 2 mapping pixels, the last one cut off by the end of the file.
    OpenMapping(std::string("\xC8\xC9\xCA\xD2\xD3", 5), 8, 3, 2);
    SetPoints(0, 0, 3, 0);
    ComputeProfile();
    std::vector<PlottedSeries> plots = Plots();
    ASSERT_EQ(plots.size(), 2u);
    EXPECT_EQ(plots[0].y, (std::vector<double>{80, 81, 82, 83})) << "values from stored row 4";
    // Offset 0 is a pixel; column 3 lies outside the mapping image (not in its next row).
    EXPECT_EQ(plots[1].y, (std::vector<double>{200, 201, 202, 0}));
    EXPECT_EQ(plots[1].yaxis, VAL_RIGHT_YAXIS);
    EXPECT_EQ(plots[1].spec.color, 0xFFFF00);
    EXPECT_EQ(plots[1].spec.plotStyle, VAL_THIN_LINE);
    EXPECT_EQ(plots[1].dx, plots[0].dx);
    EXPECT_EQ(YAxisAttr(VAL_RIGHT_YAXIS, ATTR_YLABEL_VISIBLE), 1);
    EXPECT_EQ(MapReads, 3) << "one read per point that has a mapping pixel";

    // Row 1: its last pixel is past the end of the file, and row 2 (a row past the mapping
    // image's height, not the next bytes) has none at all.
    SetPoints(0, 1, 2, 1);
    ComputeProfile();
    plots = Plots();
    ASSERT_EQ(plots.size(), 2u);
    EXPECT_EQ(plots[1].y, (std::vector<double>{210, 211, 0}));
    SetPoints(0, 2, 1, 2);
    ComputeProfile();
    ASSERT_EQ(Plots().size(), 2u);
    EXPECT_EQ(Plots()[1].y, (std::vector<double>{0, 0}));

    // The transform and the mapping's own mirroring place the points.
    MapXOffset = 1.0;
    MapEffect = 2;  // columns mirrored: column c reads column 2 - c
    SetPoints(0, 0, 1, 0);
    ComputeProfile();
    ASSERT_EQ(Plots().size(), 2u);
    EXPECT_EQ(Plots()[1].y, (std::vector<double>{201, 200}));
}

// The mapping curve is what the 3D surface shows in grey: the same pixels, read through the same
// transform.
TEST_F(ProfileWindowTest, TheProfilesMappingCurveIsTheGreyOfTheSurfaceColours)
{
    // An 8-bit data file and an 8-bit mapping file of 12 x 4, the mapping shifted by 3 columns
    // and a row, so that the segment's end lies outside the mapping file.
    std::string data(12 * 4, 0), mapping;
    for (int i = 0; i < 12 * 4; ++i)
        mapping.push_back(static_cast<char>(200 - 3 * i));
    Describe(data, PixGrey8, 12, 4);
    OpenMapping(mapping, 8, 12, 4);
    MapXOffset = 3;
    MapYOffset = 1;
    MissingColor = 0;
    SetPoints(0, 1, 11, 1);
    ComputeProfile();
    const std::vector<PlottedSeries> plots = Plots();
    ASSERT_EQ(plots.size(), 2u);
    const std::vector<double> &curve = plots[1].y;
    ASSERT_EQ(curve.size(), 12u);

    MappingGrid grid;
    grid.width = 12;
    grid.height = 1;
    grid.ymin = 1;
    std::vector<uint32_t> colors;
    ComputeMappingColors(grid, colors);
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const uint32_t grey = colors[i] & 0xFF;
        EXPECT_EQ(colors[i], grey * 0x010101u) << i;
        EXPECT_EQ(curve[i], static_cast<double>(grey)) << i;
    }
    EXPECT_EQ(curve[0], static_cast<double>(static_cast<unsigned char>(200 - 3 * (12 * 2 + 3))));
    EXPECT_EQ(curve[11], 0.0) << "past the mapping file's width";
}

TEST_F(ProfileWindowTest, AColourMappingFileGivesNoCurveAndTheDialogEditsTheRightAxis)
{
    DescribeRamp();
    OpenMapping(std::string(18, '\x40'), 24, 3, 2);
    SetPoints(0, 0, 2, 0);
    ComputeProfile();
    ASSERT_EQ(Plots().size(), 1u);
    EXPECT_EQ(YAxisAttr(VAL_RIGHT_YAXIS, ATTR_YLABEL_VISIBLE), 0);
    EXPECT_EQ(MapReads, 0);
    ASSERT_EQ(CtrlAttr(PnlPrf, PRF_GRAPH, ATTR_ACTIVE_YAXIS), VAL_RIGHT_YAXIS);

    // The properties button opens the dialog on the profile graph: its Y sheet edits the
    // active (right) axis, its scaling the left one.
    ASSERT_EQ(ClickCtrl(PnlPrf, PRF_PROPERTIES), 0);
    ASSERT_GT(GraphPopupPanel, 0);
    EXPECT_EQ(GraphState.panel, PnlPrf);
    EXPECT_EQ(GraphState.graph, PRF_GRAPH);
    const int y = GraphTabYAxis;
    ASSERT_EQ(ClickTabSheet(GraphPopupPanel, GraphPopupTabs, y), 0);
    ASSERT_EQ(OperateCtrl(y, GRAPH_YAXIS_NAME, "Grey level"), 0);
    ASSERT_EQ(OperateCtrl(y, GRAPH_YAXIS_AUTOSCALE, 0), 0);
    ASSERT_EQ(OperateCtrl(y, GRAPH_YAXIS_MIN, 1.0), 0);
    ASSERT_EQ(OperateCtrl(y, GRAPH_YAXIS_MAX, 9.0), 0);
    ASSERT_EQ(ClickCtrl(GraphPopupPanel, GRAPH_OK), 0);
    EXPECT_EQ(YAxisName(VAL_RIGHT_YAXIS), "Grey level");
    EXPECT_NE(YAxisName(VAL_LEFT_YAXIS), "Grey level");
    int mode = -1;
    double min = 0, max = 0;
    GetAxisScalingMode(PnlPrf, PRF_GRAPH, VAL_LEFT_YAXIS, &mode, &min, &max);
    EXPECT_EQ(mode, VAL_MANUAL);
    EXPECT_EQ(min, 1.0);
    EXPECT_EQ(max, 9.0);
    GetAxisScalingMode(PnlPrf, PRF_GRAPH, VAL_RIGHT_YAXIS, &mode, &min, &max);
    EXPECT_EQ(mode, VAL_AUTOSCALE);
}

TEST_F(ProfileWindowTest, NothingIsComputedUntilBothPointsAreSet)
{
    DescribeRamp();
    DisplayPanel(PnlView);
    // Only the start point: no read, no plot, the window stays hidden.
    SetPoints(2, 2, -1, -1);
    ComputeProfile();
    EXPECT_EQ(ReadsSeen, 0);
    EXPECT_TRUE(Plots().empty());
    EXPECT_EQ(PanelAttr(PnlPrf, ATTR_VISIBLE), 0);
    SetPoints(-1, -1, 2, 2);
    ComputeProfile();
    EXPECT_EQ(ReadsSeen, 0);

    // Both: the window is shown by the computation, the hint hidden.
    SetCtrlAttribute(PnlPrf, PRF_HINT, ATTR_VISIBLE, 1);
    SetPoints(0, 0, 5, 0);
    ComputeProfile();
    EXPECT_EQ(PanelAttr(PnlPrf, ATTR_VISIBLE), 1);
    EXPECT_EQ(GetActivePanel(), PnlPrf);
    EXPECT_EQ(CtrlAttr(PnlPrf, PRF_HINT, ATTR_VISIBLE), 0);
    ASSERT_EQ(Plots().size(), 1u);
    EXPECT_EQ(Plots()[0].y.size(), 6u);

    // The close button hides the window and forgets both points.
    ASSERT_EQ(ClickCtrl(PnlPrf, PRF_CLOSE), 0);
    EXPECT_EQ(PanelAttr(PnlPrf, ATTR_VISIBLE), 0);
    EXPECT_EQ(ProfileX[0], -1);
    EXPECT_EQ(ProfileY[0], -1);
    EXPECT_EQ(ProfileX[1], -1);
    EXPECT_EQ(ProfileY[1], -1);

    // Then one Alt click on the view sets a point and computes nothing: only the readout reads.
    ReadsSeen = 0;
    ASSERT_EQ(ClickCtrlAt(PnlView, VIEW_CANVAS, 3, 1, false, 4), 0);
    EXPECT_EQ(ProfileX[0], 3);
    EXPECT_EQ(ProfileY[0], 1);
    EXPECT_EQ(ProfileX[1], -1);
    EXPECT_EQ(ReadsSeen, 1);
    EXPECT_EQ(PanelAttr(PnlPrf, ATTR_VISIBLE), 0);
    EXPECT_EQ(Plots()[0].y.size(), 6u) << "the graph keeps the last profile";
    // The end point with Alt and a right click computes the new profile.
    ReadsSeen = 0;
    ASSERT_EQ(ClickCtrlAt(PnlView, VIEW_CANVAS, 3, 4, true, 4), 0);
    EXPECT_EQ(ProfileX[1], 3);
    EXPECT_EQ(ProfileY[1], 4);
    EXPECT_EQ(ReadsSeen, 4);
    EXPECT_EQ(PanelAttr(PnlPrf, ATTR_VISIBLE), 1);
    ASSERT_EQ(Plots().size(), 1u);
    EXPECT_EQ(Plots()[0].y, (std::vector<double>{23, 43, 63, 83}));
}

TEST_F(ProfileWindowTest, WithoutAnOpenFileNothingIsComputed)
{
    SetPoints(0, 0, 5, 5);
    ComputeProfile();
    EXPECT_TRUE(Plots().empty());
    EXPECT_EQ(PanelAttr(PnlPrf, ATTR_VISIBLE), 0);
}

TEST_F(ProfileWindowTest, ASegmentTooLongForTheGraphEndsAsAFailedAllocationDoes)
{
    DescribeRamp();
    SetPoints(0, 0, INT_MAX, 0);  // 2^31 points
    QueueMessageOk();
    int code = -1;
    try {
        ComputeProfile();
    } catch (const ExitStopped &e) {
        code = e.code;
    }
    EXPECT_EQ(code, 1);
    ASSERT_FALSE(ShownPopups().empty());
    EXPECT_EQ(ShownPopups().back().title, "Error");
    EXPECT_EQ(ShownPopups().back().message, "Out of Memory, exiting program");
    EXPECT_EQ(ReadsSeen, 0);
}

// The picture of the profile graph as the screen shows it: 0x00RRGGBB per pixel, row-major.
std::vector<uint32_t> GraphPicture(int *width, int *height)
{
    int bitmap = 0;
    EXPECT_EQ(GetCtrlDisplayBitmap(PnlPrf, PRF_GRAPH, 0, &bitmap), 0);
    return BitmapWords(bitmap, width, height);
}

// A ramp from 0 to 10 along a row: its curve starts on the axes' origin and ends on the top
// of the value axis at the end of the distance axis, inside the frame, at the columns of the
// distance axis's first and last ticks; the buttons leave the whole graph free.
TEST_F(ProfileWindowTest, TheCurveLiesOnItsAxesAndNoButtonCoversTheGraph)
{
    DescribeRamp();
    SetPoints(0, 0, 10, 0);
    ASSERT_EQ(SetPanelSize(PnlPrf, 320, 560), 0);
    cbp_Profile(PnlPrf, EVENT_PANEL_SIZE, nullptr, 0, 0);
    DisplayPanel(PnlPrf);
    ComputeProfile();
    ProcessSystemEvents();
    ASSERT_EQ(Plots().size(), 1u);
    ASSERT_EQ(Plots()[0].y.front(), 0.0);
    ASSERT_EQ(Plots()[0].y.back(), 10.0);

    const GraphArea a = GraphPlotAreaForTesting(PnlPrf, PRF_GRAPH);
    ASSERT_GT(a.width, 100);
    ASSERT_GT(a.height, 100);
    int w = 0, h = 0;
    const std::vector<uint32_t> picture = GraphPicture(&w, &h);
    ASSERT_EQ(picture.size(), static_cast<size_t>(w) * h);
    auto at = [&](int x, int y) { return picture[static_cast<size_t>(y) * w + x]; };
    const int left = a.left, right = a.left + a.width - 1;
    const int top = a.top, bottom = a.top + a.height - 1;
    const uint32_t curve = static_cast<uint32_t>(ProfileColor);
    EXPECT_EQ(at(left, bottom), curve) << "the first point on the origin";
    EXPECT_EQ(at(right, top), curve) << "the last point at the axes' ends";
    // Every point of the ramp at its place, 1/10 of the way further each (the line between
    // the ends may pass half a pixel beside a point).
    for (int i = 0; i <= 10; ++i) {
        const int x = left + static_cast<int>(std::lround(i * (a.width - 1) / 10.0));
        const int y = bottom - static_cast<int>(std::lround(i * (a.height - 1) / 10.0));
        EXPECT_TRUE(at(x, y) == curve || at(x, y - 1) == curve || at(x, y + 1) == curve)
            << "point " << i << " at " << x << ", " << y;
    }
    // Nothing of the curve on or beyond the frame, which stays whole around it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < left || x > right || y < top || y > bottom) {
                ASSERT_NE(at(x, y), curve) << x << ", " << y;
            }
    EXPECT_NE(at(left - 1, bottom), at(left, bottom - 1)) << "the frame beside the origin";
    EXPECT_EQ(at(left - 1, top), at(left - 1, bottom));
    EXPECT_EQ(at(right, top - 1), at(left, top - 1));
    // The distance axis's ticks (0 and 10 among them) below the frame, at the curve's columns.
    const uint32_t tick = at(left, bottom + 3);
    EXPECT_EQ(tick, 0u) << "a black tick under the origin";
    EXPECT_EQ(at(right, bottom + 3), tick) << "and one under the last point";
    EXPECT_NE(at(left + 1, bottom + 3), tick);

    int gl = 0, gt = 0, gw = 0, gh = 0;
    GetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_LEFT, &gl);
    GetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_TOP, &gt);
    GetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_WIDTH, &gw);
    GetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_HEIGHT, &gh);
    for (int button : {PRF_CLOSE, PRF_PROPERTIES, PRF_HINT}) {
        SCOPED_TRACE(button);
        const int bl = CtrlAttr(PnlPrf, button, ATTR_LEFT), bt = CtrlAttr(PnlPrf, button, ATTR_TOP);
        const int bw = CtrlAttr(PnlPrf, button, ATTR_WIDTH),
                  bh = CtrlAttr(PnlPrf, button, ATTR_HEIGHT);
        const bool apart = bl + bw <= gl || gl + gw <= bl || bt + bh <= gt || gt + gh <= bt;
        EXPECT_TRUE(apart) << "button " << bl << ", " << bt << " " << bw << " x " << bh
                           << "; graph " << gl << ", " << gt << " " << gw << " x " << gh;
        EXPECT_GE(bt, 0);
        EXPECT_LE(bt + bh, 320) << "inside the window";
    }
}

TEST_F(ProfileWindowTest, TheWindowsSizeKeysCloseBoxAndHelp)
{
    ASSERT_EQ(SetPanelSize(PnlPrf, 300, 400), 0);
    EXPECT_EQ(cbp_Profile(PnlPrf, EVENT_PANEL_SIZE, nullptr, 0, 0), 0);
    const int buttonTop = 300 - CtrlAttr(PnlPrf, PRF_CLOSE, ATTR_HEIGHT);
    EXPECT_EQ(CtrlAttr(PnlPrf, PRF_GRAPH, ATTR_WIDTH), 400);
    EXPECT_EQ(CtrlAttr(PnlPrf, PRF_GRAPH, ATTR_HEIGHT), buttonTop - 4) << "above the buttons";
    EXPECT_EQ(CtrlAttr(PnlPrf, PRF_GRAPH, ATTR_LEFT), 0);
    EXPECT_EQ(CtrlAttr(PnlPrf, PRF_GRAPH, ATTR_TOP), 0);
    EXPECT_EQ(CtrlAttr(PnlPrf, PRF_CLOSE, ATTR_LEFT), 0);
    EXPECT_EQ(CtrlAttr(PnlPrf, PRF_CLOSE, ATTR_TOP), buttonTop);
    EXPECT_EQ(CtrlAttr(PnlPrf, PRF_PROPERTIES, ATTR_TOP), buttonTop);

    // The close box does nothing: the close button closes.
    DisplayPanel(PnlPrf);
    EXPECT_EQ(cbp_Profile(PnlPrf, EVENT_CLOSE, nullptr, 0, 0), 0);
    EXPECT_EQ(PanelAttr(PnlPrf, ATTR_VISIBLE), 1);

    // The ring's keys; other keys are not the window's.
    SetActivePanel(PnlPrf);
    EXPECT_EQ(cbp_Profile(PnlPrf, EVENT_KEYPRESS, nullptr, 0x40400, 0), 1);  // Ctrl+Tab
    EXPECT_EQ(GetActivePanel(), PnlCtrl) << "the waypoint window is hidden: round to the start";
    EXPECT_EQ(cbp_Profile(PnlPrf, EVENT_KEYPRESS, nullptr, 0x50800, 0), 1);  // Ctrl+Shift+Left
    EXPECT_EQ(cbp_Profile(PnlPrf, EVENT_KEYPRESS, nullptr, 'a', 0), 0);

    // The properties button's help.
    QueueMessageOk();
    ASSERT_EQ(RightClickCtrl(PnlPrf, PRF_PROPERTIES), 0);
    ASSERT_FALSE(ShownPopups().empty());
    EXPECT_EQ(ShownPopups().back().title, "Help");
    EXPECT_EQ(ShownPopups().back().message,
              "This opens up a popup that enables you to change the graph parameters");
    EXPECT_EQ(GraphPopupPanel, 0) << "help opens no dialog";
}

}  // namespace
