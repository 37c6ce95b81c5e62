// Counting picture buffers into histogram sets, and their curves on a graph.

#include <string>
#include <vector>

#include "DisplayTestSupport.h"
#include "display/Histograms.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

TEST(HistogramCounting, EachDepthCountsItsChannelsAndTheGreyMean)
{
    HistogramSet set;
    // 8-bit: the index byte itself.
    const unsigned char grey[] = {0, 7, 7, 255};
    CountHistogramSet(set, grey, 4, 8);
    EXPECT_EQ(set.grey[0], 1u);
    EXPECT_EQ(set.grey[7], 2u);
    EXPECT_EQ(set.grey[255], 1u);
    EXPECT_EQ(set.red[0] + set.red[7], 0u) << "no colour counters for 8-bit pictures";

    // 24-bit: channels, and grey at the mean with the remainder dropped: (10+20+32)/3 = 20.
    const unsigned char rgb[] = {10, 20, 32, 255, 255, 254};
    CountHistogramSet(set, rgb, 2, 24);
    EXPECT_EQ(set.red[10], 1u);
    EXPECT_EQ(set.green[20], 1u);
    EXPECT_EQ(set.blue[32], 1u);
    EXPECT_EQ(set.grey[20], 1u);
    EXPECT_EQ(set.grey[254], 1u) << "(255+255+254)/3 = 254";
    EXPECT_EQ(set.grey[7], 0u) << "the earlier counts are cleared";

    // 32-bit: alpha takes part in the grey mean: (0+0+0+255)/4 = 63.
    const unsigned char rgba[] = {0, 0, 0, 255};
    CountHistogramSet(set, rgba, 1, 32);
    EXPECT_EQ(set.alpha[255], 1u);
    EXPECT_EQ(set.grey[63], 1u);
    EXPECT_EQ(set.grey[0], 0u);

    // Any other depth counts nothing.
    CountHistogramSet(set, grey, 4, 16);
    uint32_t total = 0;
    for (int i = 0; i < 256; i++)
        total += set.grey[i] + set.red[i] + set.green[i] + set.blue[i] + set.alpha[i];
    EXPECT_EQ(total, 0u);
}

class HistogramPlotting : public DisplayTest {};

TEST_F(HistogramPlotting, CurvesByDepthInTheirColoursWithGreyOnTop)
{
    // Each histogram of the set has its own shape, so that a curve shows which it plots.
    HistogramSet set{};
    set.grey[1] = 10;
    set.red[2] = 20;
    set.green[3] = 30;
    set.blue[4] = 40;
    set.alpha[5] = 50;
    struct Curve {
        int color, bin, count;
    };
    const Curve grey{0x000000, 1, 10}, red{0xFF0000, 2, 20}, green{0x00FF00, 3, 30},
        blue{0x0000FF, 4, 40}, alpha{0xFFFF00, 5, 50};
    struct Case {
        int depth;
        std::vector<Curve> curves;  // in drawing order
    } cases[] = {
        {8, {grey}},
        {24, {red, green, blue, grey}},
        {32, {alpha, red, green, blue, grey}},
        {16, {grey}},  // a depth without colours plots the grey curve alone
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("depth " + std::to_string(c.depth));
        PlotHistogramSet(set, PnlHist, HIST_THUMBNAIL, c.depth);
        const std::vector<PlottedSeries> plots = GraphPlotsForTesting(PnlHist, HIST_THUMBNAIL);
        ASSERT_EQ(plots.size(), c.curves.size()) << "the earlier plots are gone";
        for (std::size_t i = 0; i < plots.size(); i++) {
            EXPECT_EQ(plots[i].spec.color, c.curves[i].color) << "curve " << i;
            ASSERT_EQ(plots[i].y.size(), 256u);
            EXPECT_EQ(plots[i].y[c.curves[i].bin], c.curves[i].count) << "curve " << i;
        }
    }
}

}  // namespace
