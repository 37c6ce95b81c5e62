// The histogram stretch: the bounds search on worked histograms, its refusals and fallbacks,
// and the point-filter record made from the bounds.

#include <cstdint>
#include <vector>

#include "DisplayTestSupport.h"
#include "display/HistogramStretch.h"
#include "filters/GraphicFilter.h"

namespace {

class HistogramStretch : public DisplayTest {
protected:
    void TearDown() override
    {
        SetStretchRecord(0, 255);
        DisplayTest::TearDown();
    }
};

// 1,000 grey pixels: 50 at 0, 10 at 5, 100 at 10, 600 at 100, 230 at 200, 10 at 250.
std::vector<uint32_t> Worked()
{
    std::vector<uint32_t> h(256, 0);
    h[0] = 50;
    h[5] = 10;
    h[10] = 100;
    h[100] = 600;
    h[200] = 230;
    h[250] = 10;
    return h;
}

TEST_F(HistogramStretch, BoundsTable)
{
    const std::vector<uint32_t> even(256, 1);
    std::vector<uint32_t> margins(256, 0);
    margins[0] = 500;
    margins[1] = 3;
    margins[255] = 7;
    std::vector<uint32_t> oneLevel(256, 0);
    oneLevel[77] = 1000;
    struct Case {
        const char *what;
        std::vector<uint32_t> hist;
        double threshold;
        int ignore;
        int low, high;
    } cases[] = {
        {"0.5 percent", Worked(), 0.5, 2, 5, 250},
        {"5 percent", Worked(), 5, 2, 10, 200},
        {"50 percent: the walks meet", Worked(), 50, 2, 0, 255},
        {"0 percent: one step each", Worked(), 0, 2, 3, 253},
        {"even levels, default settings", even, 0.5, 2, 4, 252},
        {"even levels, nothing ignored, 0 percent", even, 0, 0, 1, 255},
        {"all counts in the margins", margins, 0.5, 2, 0, 255},
        {"one level", oneLevel, 0.5, 2, 0, 255},
        {"threshold 99 is allowed", Worked(), 99, 2, 0, 255},
        // Ignore 127 leaves bins 127 and 128: both walks take bin 128 first and meet.
        {"ignore 127 is allowed", even, 0, 127, 0, 255},
    };
    for (const Case &c : cases) {
        int low = -7, high = -7;
        FindStretchBounds(c.hist.data(), 256, c.threshold, c.ignore, low, high);
        EXPECT_EQ(low, c.low) << c.what;
        EXPECT_EQ(high, c.high) << c.what;
    }
}

TEST_F(HistogramStretch, RefusedArgumentsWriteNothing)
{
    const std::vector<uint32_t> h = Worked();
    struct Case {
        const char *what;
        const uint32_t *hist;
        int bins;
        double threshold;
        int ignore;
    } cases[] = {
        {"no histogram", nullptr, 256, 0.5, 2},     {"3 bins", h.data(), 3, 0.5, 1},
        {"threshold 99.5", h.data(), 256, 99.5, 2}, {"threshold -1", h.data(), 256, -1, 2},
        {"ignore -1", h.data(), 256, 0.5, -1},      {"ignore 128", h.data(), 256, 0.5, 128},
    };
    for (const Case &c : cases) {
        int low = -7, high = -9;
        FindStretchBounds(c.hist, c.bins, c.threshold, c.ignore, low, high);
        EXPECT_EQ(low, -7) << c.what;
        EXPECT_EQ(high, -9) << c.what;
    }
}

TEST_F(HistogramStretch, FewerBinsStayInsideTheHistogram)
{
    // 8 bins, all counts in the top bin outside the walk's reach: the low walk stops at the
    // last bin, the walks cross, the fallback is 0 and 7.
    std::vector<uint32_t> h(8, 0);
    h[1] = 4;
    int low = -1, high = -1;
    FindStretchBounds(h.data(), 8, 50, 1, low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 7);
}

TEST_F(HistogramStretch, RecordFromTheBounds)
{
    struct Case {
        int low, high;
        int32_t mult, div, bias;
    } cases[] = {
        {10, 200, 255, 190, -13}, {5, 250, 255, 245, -5},  // -1275 / 245 rounds toward zero
        {3, 253, 255, 250, -3},   {1, 255, 255, 254, -1}, {0, 255, 1, 1, 0},
    };
    for (const Case &c : cases) {
        SetStretchRecord(c.low, c.high);
        EXPECT_EQ(FilterHistStretch.Mult, c.mult) << c.low << ".." << c.high;
        EXPECT_EQ(FilterHistStretch.Div, c.div);
        EXPECT_EQ(FilterHistStretch.Bias, c.bias);
    }
    // Applied: bounds 10 and 200 make 10 black and 200 white; 5, 100 and 250 land in between
    // or are limited.
    SetStretchRecord(10, 200);
    unsigned char bytes[] = {5, 10, 100, 200, 250};
    Filter1x1(bytes, 5, 8, 5, 1, &FilterHistStretch);
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 5),
              (std::vector<unsigned char>{0, 0, 121, 255, 255}));
    SetStretchRecord(5, 250);
    unsigned char more[] = {5, 10, 100, 200, 250};
    Filter1x1(more, 5, 8, 5, 1, &FilterHistStretch);
    EXPECT_EQ(std::vector<unsigned char>(more, more + 5),
              (std::vector<unsigned char>{0, 5, 99, 203, 255}));
    EXPECT_STREQ(FilterHistStretch.Name, "Histogram Stretch");
}

}  // namespace
