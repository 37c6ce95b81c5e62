// Counting picture buffers into histogram sets, and their curves on a graph.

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

TEST_F(HistogramPlotting, CurvesByDepthWithGreyLast)
{
    HistogramSet set{};
    set.grey[3] = 5;
    struct Case {
        int depth;
        std::vector<int> colors;
    } cases[] = {
        {8, {0x000000}},
        {24, {0xFF0000, 0x00FF00, 0x0000FF, 0x000000}},
        {32, {0xFFFF00, 0xFF0000, 0x00FF00, 0x0000FF, 0x000000}},
    };
    for (const Case &c : cases) {
        PlotHistogramSet(set, PnlHist, HIST_THUMBNAIL, c.depth);
        int count = -1;
        GetNumGraphPlots(PnlHist, HIST_THUMBNAIL, &count);
        EXPECT_EQ(count, static_cast<int>(c.colors.size())) << "depth " << c.depth;
    }
}

}  // namespace
