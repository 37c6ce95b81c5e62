// The grid labels: the order of their candidate positions and their texts (where they are drawn:
// tests/display/GridLabelsTest.cpp).

#include <gtest/gtest.h>

#include <vector>

#include "geo/GridLabels.h"

TEST(GridLabelCandidates, StartAtTheMidpointNearThePreferenceThenAlternateOutwards)
{
    const struct {
        double pref, interval;
        std::vector<double> candidates;
    } cases[] = {
        {45, 20, {50, 70, 30, 90, 10, 110, -10}},
        {0, 5, {2.5, 7.5, -2.5, 12.5, -7.5}},
        {-45, 20, {-50, -30, -70, -10, -90}},
        {300, 20, {310, 330, 290, 350, 270, 370}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pref);
        for (std::size_t i = 0; i < c.candidates.size(); ++i)
            EXPECT_EQ(LabelCandidate(c.pref, c.interval, static_cast<int>(i)), c.candidates[i])
                << i;
    }
}

TEST(GridLabelTexts, WholeDegreesWithTheDegreeSignAndTheHemisphere)
{
    EXPECT_EQ(ParallelLabel(0), "0\xC2\xB0N");
    EXPECT_EQ(ParallelLabel(-85), "85\xC2\xB0S");
    EXPECT_EQ(ParallelLabel(-0.4), "0\xC2\xB0S");
    EXPECT_EQ(ParallelLabel(47.5), "48\xC2\xB0N");
    EXPECT_EQ(MeridianLabel(0), "0\xC2\xB0"
                                "E");
    EXPECT_EQ(MeridianLabel(-180), "180\xC2\xB0W");
    EXPECT_EQ(MeridianLabel(160), "160\xC2\xB0"
                                  "E");
    // A value of any size has its whole text.
    EXPECT_EQ(ParallelLabel(1e300).size(), 301u + 3u);
}
