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

std::vector<Segment> Segments(const ViewPlacement &view, GridCuts &cuts)
{
    std::vector<Segment> out;
    GridLineSegments(
        view,
        [&out](Point from, Point to) {
            out.push_back({from, to});
        },
        cuts);
    return out;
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
    GridCuts cuts;
    const std::vector<Segment> segments = Segments(View(), cuts);
    EXPECT_FALSE(cuts.lines);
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
    for (const Segment &s : Segments(View(), cuts))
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

// The labels in their order with their texts and anchors: every parallel's at its first
// candidate (longitude 50 near the preference 45), then every meridian's (latitude 2.5 near 0).
TEST_F(GeoTest, TheLabelsComeWithTheirTextsAndAnchorsParallelsFirst)
{
    GridCuts cuts;
    std::vector<GridLabel> labels = GridLabelPlaces(View(), cuts);
    EXPECT_FALSE(cuts.labels);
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

    // A search cut by its bound: no label for the equator, the longitude interval to raise.
    LatMin = LatMax = 0;
    LatInterval = 30;
    LonInterval = 0.01;
    Plain.refuse = [](double, double lon) { return lon != 0; };
    cuts = GridCuts{};
    labels = GridLabelPlaces(View(), cuts);
    EXPECT_TRUE(labels.empty());
    EXPECT_TRUE(cuts.labels);
    EXPECT_TRUE(cuts.lonInterval);
    EXPECT_FALSE(cuts.latInterval);
    EXPECT_EQ(GridCutsText(cuts), "The grid is too fine to be drawn whole: labels were left out.\n"
                                  "Raise the longitude interval (now 0.01\xC2\xB0) in the "
                                  "[File][Grid] menu.");
}
