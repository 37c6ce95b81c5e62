// The grid lines as they land on the view canvases: which lines, where, how a refused or a far
// sample shapes a line, the corner error, the pens, and the loops' ends on unusable intervals.
// (The lines' values alone: tests/geo/GridLinesTest.cpp.)

#include <cmath>
#include <limits>

#include "OverlayTestSupport.h"
#include "display/Overlays.h"
#include "geo/GridLabels.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "support/ControlValues.h"

namespace {

constexpr int Green = 0x00FF00, White = 0xFFFFFF;

}  // namespace

TEST_F(OverlayTest, TheDefaultGridLiesOnTheCanvasesWithTheMeridianAt180LeftOut)
{
    DoGrid = 1;
    DrawGridOverlay(View());
    for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
        SCOPED_TRACE(canvas);
        // Down column 70 (longitude -186: no meridian there): one pixel per parallel.
        std::vector<int> rows;
        for (int y = 0; y < 256; ++y)
            if (Pixel(canvas, 70, y) == Green)
                rows.push_back(y);
        ASSERT_EQ(rows.size(), 0u) << "west of the parallels' start";
        for (int y = 0; y < 256; ++y)
            if (Pixel(canvas, 80, y) == Green)
                rows.push_back(y);
        ASSERT_EQ(rows.size(), 35u);
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i], Row(85.0 - 5.0 * static_cast<double>(i)));

        // Along row 130 (latitude -2): one pixel per meridian, -180 included, 180 not.
        std::vector<int> columns;
        for (int x = 0; x < 512; ++x)
            if (Pixel(canvas, x, 130) == Green)
                columns.push_back(x);
        ASSERT_EQ(columns.size(), 18u);
        for (std::size_t i = 0; i < columns.size(); ++i)
            EXPECT_EQ(columns[i], Column(-180.0 + 20.0 * static_cast<double>(i)));
        EXPECT_EQ(Pixel(canvas, Column(180), 130), White);
        // The parallels run to longitude 180 and the meridians to latitude -89 and 89.
        EXPECT_EQ(Pixel(canvas, Column(180), Row(0)), Green);
        EXPECT_EQ(Pixel(canvas, Column(181), Row(0)), White);
        EXPECT_EQ(Pixel(canvas, Column(0), Row(-89)), Green);
        EXPECT_EQ(Pixel(canvas, Column(0), Row(-90)), White);
    }
}

TEST_F(OverlayTest, AFineGridOfTheWholeGlobeIsDrawnWhole)
{
    // Every half degree from -89 to 89 and -180 to 180: over five million samples, the
    // northernmost parallels and the easternmost meridians last. (Samples south of 84 N are sent
    // off the view but those of the meridians from 179 E, so that only those lines are drawn.)
    Plain.farAway = [](double lat, double lon) {
        const bool meridian = lon == std::floor(lon * 2) / 2;
        return lat < 84 && !(meridian && lon >= 179);
    };
    DoGrid = 1;
    LatInterval = 0.5;
    LonInterval = 0.5;
    DrawGridOverlay(View());
    EXPECT_GT(Plain.forwardCalls, 5000000);
    EXPECT_EQ(Pixel(VIEW_CANVAS, Column(10.25), Row(85)), Green) << "the parallel at 85 N";
    EXPECT_EQ(Pixel(VIEW_CANVAS, Column(10.25), Row(89)), Green) << "the parallel at 89 N";
    EXPECT_EQ(Pixel(VIEW_CANVAS, Column(179.5), Row(-60)), Green) << "the meridians from 179 E";
    EXPECT_EQ(Pixel(VIEW_CANVAS, Column(180), Row(-60)), White) << "and none at 180";
}

TEST_F(OverlayTest, TheViewPlacementMovesAndReducesTheGrid)
{
    DoGrid = 1;
    // Reduced 2 times from column 56, row 28: image (c, r) at view ((c - 56) / 2, (r - 28) / 2).
    DrawGridOverlay(View(56, 28, 2));
    EXPECT_EQ(Pixel(VIEW_CANVAS, 150, (Row(0) - 28) / 2), Green);
    EXPECT_EQ(Pixel(VIEW_CANVAS, (Column(0) - 56) / 2, 20), Green);
    EXPECT_EQ(Pixel(VIEW_CANVAS, 155, (Row(0) - 28) / 2 + 1), White);
}

TEST_F(OverlayTest, ARefusedStretchIsBridgedAndAFarSampleBreaksTheLine)
{
    DoGrid = 1;
    LatMin = LatMax = 0;  // the equator alone, no meridian samples but their first
    LonMin = -40, LonMax = 40;
    LonInterval = 40;  // samples every 4 degrees; meridians at -40 and 0
    LatInterval = 10;
    // Refused from 9 to 19 degrees east; far away at 28 degrees west.
    Plain.refuse = [](double, double lon) { return lon > 9 && lon < 19; };
    Plain.farAway = [](double, double lon) { return lon == -28; };
    DrawGridOverlay(View());
    const int row = Row(0);
    // The bridge: one segment from 8 to 20 degrees over the refused samples 12 and 16.
    for (double lon : {8.0, 10.0, 14.0, 18.0, 20.0})
        EXPECT_EQ(Pixel(VIEW_CANVAS, Column(lon), row), Green) << lon;
    // The break: nothing from -32 to -24 but the ends' own pixels.
    EXPECT_EQ(Pixel(VIEW_CANVAS, Column(-32), row), Green);
    for (double lon : {-31.0, -29.0, -28.0, -27.0, -25.0})
        EXPECT_EQ(Pixel(VIEW_CANVAS, Column(lon), row), White) << lon;
    EXPECT_EQ(Pixel(VIEW_CANVAS, Column(-24), row), Green);
}

TEST_F(OverlayTest, SamplesOutOfTwiceTheViewBreakTheLineAndTheBandIsTakenAboutTheTopLeftCorner)
{
    DoGrid = 1;
    LatMin = LatMax = 0;
    LatInterval = 10;
    LonInterval = 40;
    // A view of 10 x 256 from column 256 (longitude 0): the band runs from -20 to 20 view
    // pixels; a segment needs both ends in it.
    ViewPlacement view = View(Column(0), 0, 1);
    view.width = 10;
    DrawGridOverlay(view);
    EXPECT_EQ(Pixel(VIEW_CANVAS, 0, Row(0)), Green);
    EXPECT_EQ(Pixel(VIEW_CANVAS, 20, Row(0)), Green);
    EXPECT_EQ(Pixel(VIEW_CANVAS, 21, Row(0)), White) << "the sample at 24 lies beyond 20";
}

TEST_F(OverlayTest, CornersThatMakeTheGridInactiveShowTheErrorOnceThenNothing)
{
    for (int lines : {0, 1}) {
        SCOPED_TRACE(lines);
        DoGrid = lines;
        DoGridLabel = 1 - lines;
        UpLeftX = UpLeftY = LowRightX = LowRightY = 0.0;
        const std::size_t before = ShownPopups().size();
        QueueMessageOk();
        DrawGridOverlay(View());
        ASSERT_EQ(ShownPopups().size(), before + 1);
        EXPECT_EQ(ShownPopups().back().title, "Error");
        EXPECT_EQ(ShownPopups().back().message,
                  "UpLeftX must be different from LowRightX\nLikewise UpLeftY and "
                  "LowRightY.\nGo back to the [File][Grid] menu and change that.");
        EXPECT_EQ(DoGrid, 0);
        EXPECT_EQ(DoGridLabel, 0);
        DrawGridOverlay(View());
        EXPECT_EQ(ShownPopups().size(), before + 1);
        EXPECT_EQ(Plain.forwardCalls, 0);
    }
    // Nothing at all without a projection, whatever the corners.
    UnloadGridMap();
    DoGrid = DoGridLabel = 1;
    DrawGridOverlay(View());
    EXPECT_EQ(DoGrid, 1);
}

TEST_F(OverlayTest, ThePensAreSetOnBothCanvasesAlsoForLabelsAlone)
{
    GridColor = 0x123456;
    GridBcgColor = 0x654321;
    DoGridLabel = 1;
    for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
        SetCtrlAttribute(PnlView, canvas, ATTR_PEN_WIDTH, 7);
        SetCtrlAttribute(PnlView, canvas, ATTR_PEN_COLOR, 0);
        SetCtrlAttribute(PnlView, canvas, ATTR_PEN_FILL_COLOR, 0);
    }
    DrawGridOverlay(View());
    for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
        EXPECT_EQ(CtrlAttr(PnlView, canvas, ATTR_PEN_WIDTH), 1);
        EXPECT_EQ(CtrlAttr(PnlView, canvas, ATTR_PEN_COLOR), 0x123456);
        EXPECT_EQ(CtrlAttr(PnlView, canvas, ATTR_PEN_FILL_COLOR), 0x654321);
        EXPECT_EQ(CtrlAttr(PnlView, canvas, ATTR_PEN_MODE), VAL_COPY_MODE);
        EXPECT_EQ(CtrlAttr(PnlView, canvas, ATTR_PEN_STYLE), VAL_SOLID);
        // Labels, but no line: the parallel at 45 degrees is white away from its label.
        EXPECT_EQ(Pixel(canvas, Column(-170), Row(45)), White);
        std::size_t behind = 0;
        for (int p : CanvasPixels(canvas))
            behind += p == 0x654321;
        EXPECT_GT(behind, 0u);
    }
}

TEST_F(OverlayTest, UnusableIntervalsDrawNothingAndTinyOnesEnd)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<int> white = CanvasPixels(VIEW_CANVAS);
    const struct {
        const char *name;
        double lat, lon;
    } unusable[] = {
        {"latitude interval 0", 0, 20},  {"longitude interval 0", 5, 0},
        {"a negative interval", -5, 20}, {"a negative longitude interval", 5, -20},
        {"a NaN interval", nan, 20},     {"an infinite interval", 5, inf},
    };
    for (const auto &c : unusable) {
        SCOPED_TRACE(c.name);
        DoGrid = DoGridLabel = 1;
        LatInterval = c.lat;
        LonInterval = c.lon;
        DrawGridOverlay(View());
        EXPECT_TRUE(CanvasPixels(VIEW_CANVAS) == white);
    }

    // Intervals that would take more lines or samples than the bounds (an interval too small
    // to move the value, or one that would take billions of samples) draw no line at all:
    // nothing is projected, and without an announcement nothing is said.
    for (const auto &c : {std::pair{1e-20, 20.0}, std::pair{5.0, 1e-9}}) {
        SCOPED_TRACE(c.first);
        Plain.forwardCalls = 0;
        LatInterval = c.first;
        LonInterval = c.second;
        DoGrid = 1;
        DoGridLabel = 0;
        DrawGridOverlay(View());
        EXPECT_EQ(Plain.forwardCalls, 0);
        EXPECT_TRUE(CanvasPixels(VIEW_CANVAS) == white);
    }
}

// A grid of the whole globe every tenth of a degree takes 128 million samples, four times the
// bound: none of its lines is drawn (not the southern half of them), and the first drawing after
// an announcement says so once, naming the intervals to raise.
TEST_F(OverlayTest, AGridFinerThanTheBoundsDrawsNoLineAndSaysSoOncePerAnnouncement)
{
    const std::vector<int> white = CanvasPixels(VIEW_CANVAS);
    DoGrid = 1;
    LatInterval = 0.1;
    LonInterval = 0.1;
    const std::string message = "The grid is too fine to be drawn: neither its lines nor its "
                                "labels are drawn.\nRaise the latitude or the longitude interval "
                                "(now 0.1\xC2\xB0 and 0.1\xC2\xB0) in the [File][Grid] menu.";
    AnnounceGridCuts();
    QueueMessageOk();
    DrawGridOverlay(View());
    ASSERT_EQ(ShownPopups().size(), 1u);
    EXPECT_EQ(ShownPopups()[0].title, "Grid");
    EXPECT_EQ(ShownPopups()[0].message, message);
    EXPECT_EQ(Plain.forwardCalls, 0);
    EXPECT_TRUE(CanvasPixels(VIEW_CANVAS) == white);
    EXPECT_TRUE(CanvasPixels(VIEW_MAPPED_CANVAS) == white);
    DrawGridOverlay(View());  // the next drawing says nothing (an unexpected box fails the test)
    EXPECT_EQ(ShownPopups().size(), 1u);
    AnnounceGridCuts();
    QueueMessageOk();
    DrawGridOverlay(View());
    EXPECT_EQ(ShownPopups().size(), 2u);

    // Too many lines of one family: that family's interval is the one to raise, with labels or
    // without.
    const struct {
        double lat, lon;
        bool labels;
        const char *text;
    } cases[] = {
        {0.01, 20, false, "drawn.\nRaise the latitude interval (now 0.01\xC2\xB0)"},
        {20, 0.01, true, "drawn.\nRaise the longitude interval (now 0.01\xC2\xB0)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        LatInterval = c.lat;
        LonInterval = c.lon;
        DoGridLabel = c.labels;
        AnnounceGridCuts();
        QueueMessageOk();
        DrawGridOverlay(View());
        EXPECT_NE(ShownPopups().back().message.find(c.text), std::string::npos)
            << ShownPopups().back().message;
        EXPECT_TRUE(CanvasPixels(VIEW_CANVAS) == white) << "neither lines nor labels";
    }
    EXPECT_EQ(UnusedPopupAnswers(), 0);
    // The labels of a grid whose lines are too fine are not drawn either, also without a
    // message (those of a grid every tenth of a degree would be within their own bound).
    LatInterval = 0.1;
    LonInterval = 0.1;
    DoGridLabel = 1;
    Plain.forwardCalls = 0;
    DrawGridOverlay(View());
    EXPECT_EQ(Plain.forwardCalls, 0);
    EXPECT_TRUE(CanvasPixels(VIEW_CANVAS) == white);

    // Within the bounds the whole grid is drawn, and nothing is said.
    LatInterval = LonInterval = 5;
    DoGridLabel = 0;
    AnnounceGridCuts();
    DrawGridOverlay(View());
    EXPECT_EQ(Pixel(VIEW_CANVAS, Column(10.5), Row(85)), Green);
    EXPECT_EQ(Pixel(VIEW_CANVAS, Column(175), Row(-60)), Green);
    EXPECT_EQ(ShownPopups().size(), 4u);
}
