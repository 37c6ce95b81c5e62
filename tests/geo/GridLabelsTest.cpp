// The grid labels: the order of their candidate positions and their texts (where they are drawn:
// tests/display/GridLabelsTest.cpp).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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

// A line on a whole degree reads in whole degrees; another one tells its minutes, and its seconds
// when it needs them, so that its label names no other line.
TEST(GridLabelTexts, WholeDegreesAloneAndMinutesAndSecondsWhereTheLineLiesBetween)
{
    const std::string deg = "\xC2\xB0";
    const struct {
        double value;
        bool parallel;
        std::string text;
    } cases[] = {
        {0, true, "0" + deg + "N"},
        {-85, true, "85" + deg + "S"},
        {0, false, "0" + deg + "E"},
        {-180, false, "180" + deg + "W"},
        {160, false, "160" + deg + "E"},
        {47.5, true, "47" + deg + "30'N"},
        {46.5, true, "46" + deg + "30'N"},
        {5.5, false, "5" + deg + "30'E"},
        {-0.4, true, "0" + deg + "24'S"},
        {-12.05, false, "12" + deg + "03'W"},
        {47.25, true, "47" + deg + "15'N"},
        {0.0001, true, "0" + deg + "00'00.36\"N"},
        {10.0 + 7.5 / 3600, false, "10" + deg + "00'07.5\"E"},
        {45.0 + 1.0 / 60 + 1.0 / 3600, true, "45" + deg + "01'01\"N"},
        // Minutes and seconds are counted down from the value, never rounded up past it.
        {45.0 + 30.0 / 3600, true, "45" + deg + "00'30\"N"},
        {-(7.0 + 59.0 / 60 + 59.5 / 3600), false, "7" + deg + "59'59.5\"W"},
        // What repeated additions leave of a line's value does not show.
        {47.49999999999999, true, "47" + deg + "30'N"},
        {47.99999999999999, true, "48" + deg + "N"},
        {-1e-12, true, "0" + deg + "S"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.parallel ? ParallelLabel(c.value) : MeridianLabel(c.value), c.text);
    }
    // A value of any size has its whole text.
    EXPECT_EQ(ParallelLabel(1e300).size(), 301u + 3u);

    // The lines of a half-degree and of a fine grid, as they are spaced: no two read the same.
    for (double interval : {0.5, 0.25, 0.1, 1.0 / 60, 0.001}) {
        SCOPED_TRACE(interval);
        std::vector<std::string> texts;
        for (double lat : GridLines(44, 49, interval, true))
            texts.push_back(ParallelLabel(lat));
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end());
    }
}
