// The values of the grid's lines, and the segments and labels the overlay draws, computed without
// any canvas (the overlay on the canvases: tests/display/GridOverlayTest.cpp).

#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "GeoTestSupport.h"
#include "geo/GridLabels.h"

TEST(GridLines, TheDefaultGridHasItsParallelsAndMeridiansAndEveryLoopEnds)
{
    const std::vector<double> parallels = GridLines(-89, 89, 5, true);
    ASSERT_EQ(parallels.size(), 35u);
    EXPECT_EQ(parallels.front(), -85.0);
    EXPECT_EQ(parallels.back(), 85.0);
    const std::vector<double> meridians = GridLines(-180, 180, 20, false);
    ASSERT_EQ(meridians.size(), 18u);
    EXPECT_EQ(meridians.front(), -180.0);
    EXPECT_EQ(meridians.back(), 160.0);
    // The last bound itself: included for parallels only.
    EXPECT_EQ(GridLines(-10, 10, 5, true).size(), 5u);
    EXPECT_EQ(GridLines(-10, 10, 5, false).size(), 4u);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char *name;
        double min, max, interval;
        std::size_t lines;
    } ends[] = {
        {"interval 0", -89, 89, 0, 0},
        {"a negative interval", -89, 89, -5, 0},
        {"a NaN interval", -89, 89, nan, 0},
        {"an infinite interval", -89, 89, inf, 0},
        {"limits the wrong way round", 89, -89, 5, 0},
        {"a NaN limit", nan, 89, 5, 0},
        {"an interval that no longer moves the value", -89, 89, 1e-20, 1},
        {"an infinite lower limit", -inf, 89, 5, 1},
        {"more lines than the bound", -89, 89, 1e-6, MaxGridLines},
    };
    for (const auto &c : ends) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GridLines(c.min, c.max, c.interval, true).size(), c.lines);
    }
}

namespace {

struct Segment {
    Point from, to;
};

std::vector<Segment> Segments(const ViewPlacement &view)
{
    std::vector<Segment> out;
    GridLineSegments(view, [&out](Point from, Point to) { out.push_back({from, to}); });
    return out;
}

// A label's text as a box 20 pixels wide and 12 high about its anchor.
Rect SmallBox(const std::string &)
{
    return Rect{-6, -10, 12, 20};
}

bool Same(Point a, Point b)
{
    return a.x == b.x && a.y == b.y;
}

}  // namespace

// The default grid: 35 parallels of 180 segments each (a sample every 2 degrees from -180 to 180),
// south to north, then 18 meridians of 356 (every half degree from -89 to 89), west to east.
TEST_F(GeoTest, TheLinesComeAsSegmentsParallelsFirstEachLineInOrder)
{
    const std::vector<Segment> segments = Segments(View());
    ASSERT_EQ(segments.size(), 35u * 180 + 18u * 356);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment &s = segments[i];
        if (i < 35 * 180) {
            const std::size_t line = i / 180, step = i % 180;
            ASSERT_TRUE(Same(s.from, {Column(-180.0 + 2.0 * step), Row(-85.0 + 5.0 * line)})) << i;
            ASSERT_TRUE(Same(s.to, {Column(-178.0 + 2.0 * step), s.from.y})) << i;
        } else {
            const std::size_t line = (i - 35 * 180) / 356;
            ASSERT_EQ(s.from.x, Column(-180.0 + 20.0 * line)) << i;
            ASSERT_EQ(s.to.x, s.from.x) << i;
            ASSERT_LE(s.to.y, s.from.y) << "south to north, " << i;
        }
    }
    EXPECT_TRUE(Same(segments.back().to, {Column(160), Row(89)}));

    // A refused stretch is bridged by one segment, a far sample breaks the line: the equator
    // alone from 40 W to 40 E, sampled every 4 degrees, refused from 9 to 19 E, far at 28 W.
    LatMin = LatMax = 0;
    LonMin = -40, LonMax = 40;
    LonInterval = 40;
    LatInterval = 10;
    Plain.refuse = [](double, double lon) { return lon > 9 && lon < 19; };
    Plain.farAway = [](double, double lon) { return lon == -28; };
    std::vector<Segment> equator;
    for (const Segment &s : Segments(View()))
        if (s.from.y == Row(0) && s.to.y == Row(0))
            equator.push_back(s);
    const double ends[][2] = {{-40, -36}, {-36, -32}, {-24, -20}, {-20, -16}, {-16, -12}, {-12, -8},
                              {-8, -4},   {-4, 0},    {0, 4},     {4, 8},     {8, 20},    {20, 24},
                              {24, 28},   {28, 32},   {32, 36},   {36, 40}};
    ASSERT_EQ(equator.size(), std::size(ends));
    for (std::size_t i = 0; i < equator.size(); ++i) {
        EXPECT_EQ(equator[i].from.x, Column(ends[i][0])) << i;
        EXPECT_EQ(equator[i].to.x, Column(ends[i][1])) << i;
    }
}

// Labels of a single pixel, which never meet.
Rect DotBox(const std::string &)
{
    return Rect{0, 0, 1, 1};
}

// The labels in their order with their texts and anchors: every parallel's at its first
// candidate (longitude 50 near the preference 45), then every meridian's (latitude 2.5 near 0).
TEST_F(GeoTest, TheLabelsComeWithTheirTextsAndAnchorsParallelsFirst)
{
    std::vector<GridLabel> labels = GridLabelPlaces(View(), DotBox);
    ASSERT_EQ(labels.size(), 35u + 18u);
    for (std::size_t i = 0; i < 35; ++i) {
        const double lat = -85.0 + 5.0 * static_cast<double>(i);
        EXPECT_EQ(labels[i].text, ParallelLabel(lat)) << i;
        EXPECT_TRUE(Same(labels[i].anchor, {Column(50), Row(lat)})) << i;
    }
    for (std::size_t i = 0; i < 18; ++i) {
        const double lon = -180.0 + 20.0 * static_cast<double>(i);
        EXPECT_EQ(labels[35 + i].text, MeridianLabel(lon)) << i;
        EXPECT_TRUE(Same(labels[35 + i].anchor, {Column(lon), Row(2.5)})) << i;
    }
}

// A label whose box would cover the box of one placed before it, or come nearer to it than the
// width of a blank, is left out, its line without a label; boxes a blank apart both stay. Parallels at -10, 0 and 10 are labelled at longitude 45
// (column 301, rows 138, 128 and 118), then meridians every 10 degrees from 20 to 60 at latitude 5
// (row 123, columns 276 to 316).
TEST_F(GeoTest, ALabelThatWouldCoverOnePlacedBeforeIsLeftOut)
{
    LatMin = -10;
    LatMax = 10;
    LatInterval = 10;
    LonMin = 20;
    LonMax = 70;
    LonInterval = 10;
    // A parallel's label or a meridian's, at its anchor.
    struct Placed {
        bool parallel;
        double lon, lat;
    };
    const struct {
        const char *name;
        Rect box;   // about the anchor
        int blank;  // the width of a blank's box
        std::vector<Placed> labels;
    } cases[] = {
        {"labels that never meet all stay",
         {0, 0, 1, 1},
         1,
         {{true, 45, -10},
          {true, 45, 0},
          {true, 45, 10},
          {false, 20, 5},
          {false, 30, 5},
          {false, 40, 5},
          {false, 50, 5},
          {false, 60, 5}}},
        // 9 x 9 boxes: a pixel between neighbours. The meridians at 40 and 50 would lie over the
        // parallels' labels, drawn first.
        {"boxes a blank apart",
         {-4, -4, 9, 9},
         1,
         {{true, 45, -10},
          {true, 45, 0},
          {true, 45, 10},
          {false, 20, 5},
          {false, 30, 5},
          {false, 60, 5}}},
        // 10 x 10 boxes: neighbours touch and would read as one. The equator's label would touch
        // the one of 10 S, which leaves room for 10 N's; the meridian at 30 would touch 20's.
        {"touching boxes",
         {-5, -5, 10, 10},
         1,
         {{true, 45, -10}, {true, 45, 10}, {false, 20, 5}, {false, 60, 5}}},
        // The same 9 x 9 boxes a pixel apart, with a blank of two: too near.
        {"boxes nearer than a blank",
         {-4, -4, 9, 9},
         2,
         {{true, 45, -10}, {true, 45, 10}, {false, 20, 5}, {false, 60, 5}}},
        // 11 x 12 boxes: each neighbour would cover one column or two rows of the one before it.
        // The equator's label would lie over the one of 10 S and is left out, which leaves room
        // for 10 N's; the meridian at 30 would cover 20's, those at 40 and 50 the one of 10 N.
        {"boxes a pixel too large",
         {-6, -5, 12, 11},
         1,
         {{true, 45, -10}, {true, 45, 10}, {false, 20, 5}, {false, 60, 5}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Rect box = c.box, blank{0, 0, box.height, c.blank};
        const std::vector<GridLabel> labels = GridLabelPlaces(
            View(), [&](const std::string &text) { return text == " " ? blank : box; });
        ASSERT_EQ(labels.size(), c.labels.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const Placed &p = c.labels[i];
            EXPECT_EQ(labels[i].text, p.parallel ? ParallelLabel(p.lat) : MeridianLabel(p.lon))
                << i;
            EXPECT_TRUE(Same(labels[i].anchor, {Column(p.lon), Row(p.lat)}))
                << i << ": " << labels[i].anchor.x << ", " << labels[i].anchor.y;
        }
    }
}

// A label goes where its whole text lies inside the view: an anchor within the margins whose text
// would reach past an edge passes to the next candidate.
TEST_F(GeoTest, ALabelWhoseTextWouldReachPastAnEdgeTakesTheNextCandidate)
{
    LatMin = LatMax = 0;  // the equator alone, labelled near longitude 45 every 20 degrees
    LatInterval = 30;
    const struct {
        const char *name;
        ViewPlacement view;
        int parallelX;  // where the equator's label goes, in view columns
    } cases[] = {
        // Longitude 50 (the first candidate) 9 pixels from the left edge: the text would begin
        // at -1; the next one, 70, takes it.
        {"left", View(Column(50) - 9, 0, 1), Column(70) - (Column(50) - 9)},
        // 10 pixels: the text begins at the edge itself.
        {"left, just inside", View(Column(50) - 10, 0, 1), 10},
        // 9 pixels from the right edge of the 512-pixel view: 70 is beyond it, 30 takes it.
        {"right", View(Column(50) - 503, 0, 1), Column(30) - (Column(50) - 503)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<GridLabel> labels = GridLabelPlaces(c.view, SmallBox);
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels[0].text, ParallelLabel(0));
        EXPECT_EQ(labels[0].anchor.x, c.parallelX);
    }
    // The equator's row 5 pixels from the top (within the margins), its text 6 above: no label,
    // since every candidate lies on that row; at 6 pixels it is labelled.
    for (int row : {5, 6}) {
        SCOPED_TRACE(row);
        const std::vector<GridLabel> labels = GridLabelPlaces(View(0, Row(0) - row, 1), SmallBox);
        const bool equator = !labels.empty() && labels[0].text == ParallelLabel(0);
        EXPECT_EQ(equator, row == 6);
    }
}

// Whether a grid is too fine is decided from its intervals and limits alone: nothing is
// projected, and the lines or the labels that would pass a bound are none at all.
TEST_F(GeoTest, AGridTooFineIsToldBeforeAnythingIsProjected)
{
    const struct {
        const char *name;
        double lat, lon;
        bool lines, labels, raiseLat, raiseLon;
    } cases[] = {
        {"the default grid", 5, 20, false, false, false, false},
        {"a quarter of a degree", 0.25, 0.25, false, false, false, false},
        {"too many parallels", 0.01, 20, true, true, true, false},
        {"too many meridians", 20, 0.01, true, true, false, true},
        {"too many samples", 0.1, 0.1, true, false, true, true},
        {"a ten-thousandth of a degree", 0.0001, 0.0001, true, true, true, true},
        // 8,900 parallels of 7,200 label candidates each: too many label positions.
        {"too many label positions", 0.02, 0.05, true, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LatInterval = c.lat;
        LonInterval = c.lon;
        Plain.forwardCalls = 0;
        GridCuts lines, labels;
        GridLineCuts(lines);
        GridLabelCuts(labels);
        EXPECT_EQ(Plain.forwardCalls, 0);
        EXPECT_EQ(lines.lines, c.lines);
        EXPECT_EQ(labels.labels, c.labels);
        GridCuts both = lines;
        GridLabelCuts(both);
        EXPECT_EQ(both.latInterval, c.raiseLat);
        EXPECT_EQ(both.lonInterval, c.raiseLon);
        if (c.lines) {
            EXPECT_TRUE(Segments(View()).empty());
        }
        if (c.labels) {
            EXPECT_TRUE(GridLabelPlaces(View(), SmallBox).empty());
        }
    }
    LatInterval = 0.02;
    LonInterval = 0.05;
    GridCuts cuts;
    GridLabelCuts(cuts);
    EXPECT_EQ(GridCutsText(cuts), "The grid is too fine to be drawn: neither its lines nor its "
                                  "labels are drawn.\nRaise the latitude or the longitude "
                                  "interval (now 0.02\xC2\xB0 and 0.05\xC2\xB0) in the "
                                  "[File][Grid] menu.");
}
