// The records as the filter menus list them: names in menu order, identity first and custom
// last, and a sample of the coefficients read back from the tables.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "filters/GraphicFilter.h"

namespace {

// Names copies each record's Name, in table order, from any iterable of record pointers.
template <typename Table> std::vector<std::string> Names(const Table &table)
{
    std::vector<std::string> names;
    for (auto *record : table)
        names.emplace_back(record->Name);
    return names;
}

// The static_asserts tie each array length to its count constant at compile time, so adding a
// record without updating the count fails to build.
TEST(FilterTables, NamesInMenuOrder)
{
    static_assert(std::size(Filters1x1) == NbFilters1x1 && NbFilters1x1 == 8);
    static_assert(std::size(Filters1C) == NbFilters1C && NbFilters1C == 9);
    static_assert(std::size(Filters3x3) == NbFilters3x3 && NbFilters3x3 == 10);
    static_assert(std::size(Filters5x5) == NbFilters5x5 && NbFilters5x5 == 16);

    // Whole vectors are compared, so both the order and the exact spelling of each name matter.
    EXPECT_EQ(
        Names(Filters1x1),
        (std::vector<std::string>{"No 1x1 filter", "Negative", "Lighter", "Darker", "Contrast More",
                                  "Contrast Less", "Histogram Stretch", "Custom Filter"}));
    EXPECT_EQ(Names(Filters1C),
              (std::vector<std::string>{"No channel filter", "Monochrome", "GBR -> RGB",
                                        "BRG -> RGB", "Switch Blue/Green", "Switch Green/Red",
                                        "Switch Red/Blue", "White Alpha", "Custom Filter"}));
    EXPECT_EQ(Names(Filters3x3),
              (std::vector<std::string>{"No 3x3 filter", "Smoothen", "Sharpen", "Sharpen Strong",
                                        "Find Edges", "Countour", "Edge Detect", "Edge Detect Soft",
                                        "Emboss", "Custom 3x3 Filter"}));
    // The 5x5 menu repeats the point filters as 5x5 kernels and adds Blur. The lowercase "filter"
    // in the last name is compared verbatim.
    EXPECT_EQ(Names(Filters5x5), (std::vector<std::string>{
                                     "No 5x5 filter", "Negative", "Lighter", "Darker",
                                     "Contrast More", "Contrast Less", "Smoothen", "Sharpen",
                                     "Sharpen Strong", "Find Edges", "Countour", "Edge Detect",
                                     "Edge Detect Soft", "Emboss", "Blur", "Custom 5x5 filter"}));
}

TEST(FilterTables, IdentityFirstCustomLastNothingChosen)
{
    EXPECT_EQ(Filters1x1[0], &FilterId1x1);
    EXPECT_EQ(Filters1C[0], &FilterId1C);
    EXPECT_EQ(Filters3x3[0], &FilterId3x3);
    EXPECT_EQ(Filters5x5[0], &FilterId5x5);
    EXPECT_EQ(Filters1x1[NbFilters1x1 - 1], &FilterCustom1x1);
    EXPECT_EQ(Filters1C[NbFilters1C - 1], &FilterCustom1C);
    EXPECT_EQ(Filters3x3[NbFilters3x3 - 1], &FilterCustom3x3);
    EXPECT_EQ(Filters5x5[NbFilters5x5 - 1], &FilterCustom5x5);
    // Two inner records are pinned by address: Histogram Stretch at index 6 and Blur at index 14.
    EXPECT_EQ(Filters1x1[6], &FilterHistStretch);
    EXPECT_EQ(Filters5x5[14], &FilterBlur);

    // No filter is selected at start. This holds only if nothing earlier in the process assigns
    // these pointers.
    EXPECT_EQ(CurFilter1x1, nullptr);
    EXPECT_EQ(CurFilter1C, nullptr);
    EXPECT_EQ(CurFilter3x3, nullptr);
    EXPECT_EQ(CurFilter5x5, nullptr);
}

TEST(FilterTables, CustomNamesAreWritableBuffersOfFixedSize)
{
    // Each custom record's Name points at its own array, so a rename writes into a fixed buffer:
    // 16 bytes for the 1x1 and channel records, 20 for the 3x3 and 5x5.
    EXPECT_EQ(FilterCustom1x1.Name, FilterCustom1x1Name);
    EXPECT_EQ(FilterCustom1C.Name, FilterCustom1CName);
    EXPECT_EQ(FilterCustom3x3.Name, FilterCustom3x3Name);
    EXPECT_EQ(FilterCustom5x5.Name, FilterCustom5x5Name);
    EXPECT_EQ(sizeof FilterCustom1x1Name, 16u);
    EXPECT_EQ(sizeof FilterCustom1CName, 16u);
    EXPECT_EQ(sizeof FilterCustom3x3Name, 20u);
    EXPECT_EQ(sizeof FilterCustom5x5Name, 20u);
}

TEST(FilterTables, PointRecords)
{
    struct Row {
        const Filter1x1Def *f;
        int mult, div, bias;
    };
    // Negative maps v to 255 - v, Contrast More to 2v - 128, and Contrast Less to v / 2 + 64, so
    // mid-grey 128 stays at 128 under both contrast records.
    const Row rows[] = {
        {&FilterId1x1, 1, 1, 0},           {&FilterNegative, -1, 1, 255},
        {&FilterLighter, 1, 1, 32},        {&FilterDarker, 1, 1, -32},
        {&FilterContrastMore, 2, 1, -128}, {&FilterContrastLess, 1, 2, 64},
        {&FilterHistStretch, 1, 1, 0},     {&FilterCustom1x1, 1, 1, 0},
    };
    for (const Row &r : rows) {
        // The record name is attached to any failing expectation in this iteration.
        SCOPED_TRACE(r.f->Name);
        EXPECT_EQ(r.f->Mult, r.mult);
        EXPECT_EQ(r.f->Div, r.div);
        EXPECT_EQ(r.f->Bias, r.bias);
    }
}

TEST(FilterTables, ConvolutionRecordsSample)
{
    using M9 = std::array<int32_t, 9>;
    // Copying sizeof f.Mat bytes into nine int32 values allows a single whole-matrix comparison.
    auto mat3 = [](const Filter3x3Def &f) {
        M9 m;
        std::memcpy(m.data(), f.Mat, sizeof f.Mat);
        return m;
    };
    // The weights sum to 13, matching Div, so a uniform area keeps its value. The same holds for
    // Sharpen (8) and Edge Detect Soft (6). Contour's weights sum to 0, and its bias is 255.
    EXPECT_EQ(mat3(FilterSmoothen), (M9{1, 1, 1, 1, 5, 1, 1, 1, 1}));
    EXPECT_EQ(FilterSmoothen.Div, 13);
    EXPECT_EQ(mat3(FilterSharpen), (M9{-1, -1, -1, -1, 16, -1, -1, -1, -1}));
    EXPECT_EQ(FilterSharpen.Div, 8);
    EXPECT_EQ(mat3(FilterContour), (M9{-1, -1, -1, -1, 8, -1, -1, -1, -1}));
    EXPECT_EQ(FilterContour.Bias, 255);
    EXPECT_EQ(mat3(FilterEdgeDetectSoft), (M9{1, 1, 1, 1, -2, 1, 1, 1, 1}));
    EXPECT_EQ(FilterEdgeDetectSoft.Div, 6);
    EXPECT_EQ(mat3(FilterEmboss), (M9{1, 1, -1, 1, 1, -1, 1, -1, -1}));
    EXPECT_EQ(mat3(FilterCustom3x3), (M9{0, 0, 0, 0, 1, 0, 0, 0, 0}));

    // 5x5: the sharpen block sits inside a zero ring; the negative has only its centre.
    const int32_t sharpen5[25] = {0,  0, 0, 0,  0,  0,  -1, -1, -1, 0, 0, -1, 16,
                                  -1, 0, 0, -1, -1, -1, 0,  0,  0,  0, 0, 0};
    // Coefficients are row-major. Index 12 is the centre, and the inner 3x3 block covers rows and
    // columns 1 to 3.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(FilterSharpen5x5.Mat[i], sharpen5[i]) << "coefficient " << i;
    EXPECT_EQ(FilterSharpen5x5.Div, 8);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(FilterNegative5x5.Mat[i], i == 12 ? -1 : 0) << "coefficient " << i;
    EXPECT_EQ(FilterNegative5x5.Bias, 255);
    EXPECT_EQ(FilterContrastLess5x5.Mat[12], 1);
    EXPECT_EQ(FilterContrastLess5x5.Div, 2);
    EXPECT_EQ(FilterContrastLess5x5.Bias, 64);
    EXPECT_EQ(FilterEmboss5x5.Mat[8], -1);  // upper right of the inner block
    EXPECT_EQ(FilterEmboss5x5.Mat[16], 1);  // lower left of the inner block
    EXPECT_EQ(FilterContour5x5.Bias, 255);
    // All 25 weights are 1 and Div is 25, so each output is the mean of the 5x5 neighbourhood.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(FilterBlur.Mat[i], 1);
    EXPECT_EQ(FilterBlur.Div, 25);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(FilterCustom5x5.Mat[i], i == 12 ? 1 : 0);
    EXPECT_EQ(FilterCustom5x5.Div, 1);
}

TEST(FilterTables, ChannelRecordsSample)
{
    // Each of the first three outputs is 77, 150 and 29 times the first three channels, divided by
    // 256. The weights sum to 256, so 255 in all three stays 255, and channel 3 passes through
    // with Div 1.
    const int32_t mono[4][4] = {{77, 150, 29, 0}, {77, 150, 29, 0}, {77, 150, 29, 0}, {0, 0, 0, 1}};
    // memcmp compares raw bytes, so Mat must be a contiguous 4x4 block of int32.
    EXPECT_EQ(std::memcmp(FilterMonochrome.Mat, mono, sizeof mono), 0);
    EXPECT_EQ((std::array<int32_t, 4>{FilterMonochrome.Div[0], FilterMonochrome.Div[1],
                                      FilterMonochrome.Div[2], FilterMonochrome.Div[3]}),
              (std::array<int32_t, 4>{256, 256, 256, 1}));
    // Each of the first three channels keeps its value and gains 256 times channel 3. Channel 3 is
    // unchanged.
    const int32_t white[4][4] = {{1, 0, 0, 256}, {0, 1, 0, 256}, {0, 0, 1, 256}, {0, 0, 0, 1}};
    EXPECT_EQ(std::memcmp(FilterWhiteAlpha.Mat, white, sizeof white), 0);
    // Output 0 takes input 2, output 1 takes input 0, and output 2 takes input 1.
    const int32_t brg[4][4] = {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(std::memcmp(FilterBRG2RGB.Mat, brg, sizeof brg), 0);
    // All four biases are zero for every channel record, including identity and custom.
    for (auto *f : Filters1C)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f->Bias[i], 0) << f->Name;
}

}  // namespace
