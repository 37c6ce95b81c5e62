// The filter records and the four tables the filter menus are built from.
#include "filters/GraphicFilter.h"

namespace {

// The 3x3 matrices, shared by the 3x3 records and their 5x5 namesakes.
using Mat3 = int32_t[9];
// Identity: only the centre is 1, so every pixel keeps its value; Filter3x3 hands any centre-only
// matrix to the point filter.
constexpr Mat3 MatId3x3 = {0, 0, 0, 0, 1, 0, 0, 0, 0};
// The coefficients sum to 13, the divisor of both Smoothen records, so a flat area of 100 gives
// 1300 / 13 = 100 and stays as it is.
constexpr Mat3 MatSmoothen = {1, 1, 1, 1, 5, 1, 1, 1, 1};
// Sums to 8, its divisor: flat areas keep their value, while a centre of 100 among neighbours of
// 50 gives (1600 - 400) / 8 = 150.
constexpr Mat3 MatSharpen = {-1, -1, -1, -1, 16, -1, -1, -1, -1};
// Sums to 1 with divisor 1: the same centre of 100 among 50s gives 900 - 400 = 500, limited to
// 255.
constexpr Mat3 MatSharpenStrong = {-1, -1, -1, -1, 9, -1, -1, -1, -1};
// Sums to 0, so any flat area becomes 0 and only differences from the neighbours remain.
constexpr Mat3 MatFindEdges = {-1, -1, -1, -1, 8, -1, -1, -1, -1};
// Same coefficients as MatFindEdges; with the Contour bias of 255 a flat area gives 255, and a
// centre of 50 among 100s gives 400 - 800 + 255 = -145, limited to 0.
constexpr Mat3 MatContour = {-1, -1, -1, -1, 8, -1, -1, -1, -1};
// Sums to 1: flat areas keep their value, but a centre of 100 among 50s gives 400 - 700 = -300,
// limited to 0.
constexpr Mat3 MatEdgeDetect = {1, 1, 1, 1, -7, 1, 1, 1, 1};
constexpr Mat3 MatEdgeDetectSoft = {1, 1, 1, 1, -2, 1, 1, 1, 1};
constexpr Mat3 MatEmboss = {1, 1, -1, 1, 1, -1, 1, -1, -1};

// The matrix is copied element by element because a C array cannot be assigned whole.
constexpr Filter3x3Def Make3x3(const char *name, const Mat3 &m, int32_t div, int32_t bias)
{
    Filter3x3Def f{name, {}, div, bias};
    for (int i = 0; i < 9; ++i)
        f.Mat[i] = m[i];
    return f;
}

// A 5x5 record whose only non-zero coefficient is the centre.
constexpr Filter5x5Def Centre5x5(const char *name, int32_t centre, int32_t div, int32_t bias)
{
    Filter5x5Def f{name, {}, div, bias};
    f.Mat[12] = centre;
    return f;
}

// A 5x5 record with a 3x3 matrix as its inner block and 0 in the outer ring.
constexpr Filter5x5Def Inner5x5(const char *name, const Mat3 &m, int32_t div, int32_t bias)
{
    // Inner cell (r, c) goes to 5 x (r + 1) + (c + 1): the 3x3 centre, cell 4, lands on cell 12,
    // the 5x5 centre.
    Filter5x5Def f{name, {}, div, bias};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            f.Mat[5 * (r + 1) + (c + 1)] = m[3 * r + c];
    return f;
}

// With coef 1 and divisor 25, as for Blur, each output is the truncated mean of its 25 neighbours.
constexpr Filter5x5Def Uniform5x5(const char *name, int32_t coef, int32_t div, int32_t bias)
{
    Filter5x5Def f{name, {}, div, bias};
    for (int i = 0; i < 25; ++i)
        f.Mat[i] = coef;
    return f;
}

}  // namespace

// The custom records point at these arrays as their names, so text written into an array becomes
// that record's name.
char FilterCustom1x1Name[FilterCustomNameSize1x1] = "Custom Filter";
char FilterCustom1CName[FilterCustomNameSize1C] = "Custom Filter";
char FilterCustom3x3Name[FilterCustomNameSize3x3] = "Custom 3x3 Filter";
char FilterCustom5x5Name[FilterCustomNameSize5x5] = "Custom 5x5 filter";

// ---- Point filters ----
Filter1x1Def FilterId1x1 = {"No 1x1 filter", 1, 1, 0};
Filter1x1Def FilterNegative = {"Negative", -1, 1, 255};
Filter1x1Def FilterLighter = {"Lighter", 1, 1, 32};
Filter1x1Def FilterDarker = {"Darker", 1, 1, -32};
// Doubles the distance from 128: 200 gives 272, limited to 255, and 50 gives -28, limited to 0.
Filter1x1Def FilterContrastMore = {"Contrast More", 2, 1, -128};
// Halves the byte, truncating, then adds 64: the range 0..255 narrows to 64..191.
Filter1x1Def FilterContrastLess = {"Contrast Less", 1, 2, 64};
Filter1x1Def FilterHistStretch = {"Histogram Stretch", 1, 1, 0};
Filter1x1Def FilterCustom1x1 = {FilterCustom1x1Name, 1, 1, 0};

// ---- Inter-channel filters: rows are the new red, green, blue, alpha ----
Filter1CDef FilterId1C = {"No channel filter",
                          {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
                          {1, 1, 1, 1},
                          {0, 0, 0, 0}};
// Red, green and blue each become (77 R + 150 G + 29 B) / 256; the weights sum to 256, so white
// stays 255 and pure red gives 19635 / 256 = 76.
Filter1CDef FilterMonochrome = {
    "Monochrome",
    {{77, 150, 29, 0}, {77, 150, 29, 0}, {77, 150, 29, 0}, {0, 0, 0, 1}},
    {256, 256, 256, 1},
    {0, 0, 0, 0}};
// New red takes old green, new green old blue, new blue old red; alpha is kept.
Filter1CDef FilterGBR2RGB = {"GBR -> RGB",
                             {{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}},
                             {1, 1, 1, 1},
                             {0, 0, 0, 0}};
Filter1CDef FilterBRG2RGB = {"BRG -> RGB",
                             {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}},
                             {1, 1, 1, 1},
                             {0, 0, 0, 0}};
Filter1CDef FilterBG2GB = {"Switch Blue/Green",
                           {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}},
                           {1, 1, 1, 1},
                           {0, 0, 0, 0}};
Filter1CDef FilterRG2GR = {"Switch Green/Red",
                           {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
                           {1, 1, 1, 1},
                           {0, 0, 0, 0}};
Filter1CDef FilterBR2RB = {"Switch Red/Blue",
                           {{0, 0, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}},
                           {1, 1, 1, 1},
                           {0, 0, 0, 0}};
// Each colour gets 256 x alpha added, so any alpha above 0 limits it to 255; on 24-bit pixels the
// alpha column is never read and the colours stay.
Filter1CDef FilterWhiteAlpha = {"White Alpha",
                                {{1, 0, 0, 256}, {0, 1, 0, 256}, {0, 0, 1, 256}, {0, 0, 0, 1}},
                                {1, 1, 1, 1},
                                {0, 0, 0, 0}};
Filter1CDef FilterCustom1C = {FilterCustom1CName,
                              {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
                              {1, 1, 1, 1},
                              {0, 0, 0, 0}};

// ---- 3x3 convolutions ----
Filter3x3Def FilterId3x3 = Make3x3("No 3x3 filter", MatId3x3, 1, 0);
Filter3x3Def FilterSmoothen = Make3x3("Smoothen", MatSmoothen, 13, 0);
Filter3x3Def FilterSharpen = Make3x3("Sharpen", MatSharpen, 8, 0);
Filter3x3Def FilterSharpenStrong = Make3x3("Sharpen Strong", MatSharpenStrong, 1, 0);
Filter3x3Def FilterFindEdges = Make3x3("Find Edges", MatFindEdges, 1, 0);
Filter3x3Def FilterContour = Make3x3("Countour", MatContour, 1, 255);
Filter3x3Def FilterEdgeDetect = Make3x3("Edge Detect", MatEdgeDetect, 1, 0);
Filter3x3Def FilterEdgeDetectSoft = Make3x3("Edge Detect Soft", MatEdgeDetectSoft, 6, 0);
Filter3x3Def FilterEmboss = Make3x3("Emboss", MatEmboss, 1, 0);
Filter3x3Def FilterCustom3x3 = Make3x3(FilterCustom3x3Name, MatId3x3, 1, 0);

// ---- 5x5 convolutions: the point and 3x3 namesakes, expanded, then Blur ----
Filter5x5Def FilterId5x5 = Centre5x5("No 5x5 filter", 1, 1, 0);
// Only the centre is set, so Filter5x5 finds the ring zero, Filter3x3 then finds the centre alone,
// and the pixels get the same point filter as the 1x1 namesake.
Filter5x5Def FilterNegative5x5 = Centre5x5("Negative", -1, 1, 255);
Filter5x5Def FilterLighter5x5 = Centre5x5("Lighter", 1, 1, 32);
Filter5x5Def FilterDarker5x5 = Centre5x5("Darker", 1, 1, -32);
Filter5x5Def FilterContrastMore5x5 = Centre5x5("Contrast More", 2, 1, -128);
Filter5x5Def FilterContrastLess5x5 = Centre5x5("Contrast Less", 1, 2, 64);
Filter5x5Def FilterSmoothen5x5 = Inner5x5("Smoothen", MatSmoothen, 13, 0);
Filter5x5Def FilterSharpen5x5 = Inner5x5("Sharpen", MatSharpen, 8, 0);
Filter5x5Def FilterSharpenStrong5x5 = Inner5x5("Sharpen Strong", MatSharpenStrong, 1, 0);
Filter5x5Def FilterFindEdges5x5 = Inner5x5("Find Edges", MatFindEdges, 1, 0);
Filter5x5Def FilterContour5x5 = Inner5x5("Countour", MatContour, 1, 255);
Filter5x5Def FilterEdgeDetect5x5 = Inner5x5("Edge Detect", MatEdgeDetect, 1, 0);
Filter5x5Def FilterEdgeDetectSoft5x5 = Inner5x5("Edge Detect Soft", MatEdgeDetectSoft, 6, 0);
Filter5x5Def FilterEmboss5x5 = Inner5x5("Emboss", MatEmboss, 1, 0);
// All columns equal, so Convolve sums it column by column, one vertical sum per byte then five
// additions; its largest sum, 25 x 255 = 6375, fits 16-bit numbers.
Filter5x5Def FilterBlur = Uniform5x5("Blur", 1, 25, 0);
Filter5x5Def FilterCustom5x5 = Centre5x5(FilterCustom5x5Name, 1, 1, 0);

// ---- Tables ----
Filter1x1Def *const Filters1x1[NbFilters1x1] = {
    &FilterId1x1,        &FilterNegative,     &FilterLighter,     &FilterDarker,
    &FilterContrastMore, &FilterContrastLess, &FilterHistStretch, &FilterCustom1x1,
};

// As in every table here, a list shorter than its declared size leaves null pointers at its end,
// and a longer one does not compile.
Filter1CDef *const Filters1C[NbFilters1C] = {
    &FilterId1C,  &FilterMonochrome, &FilterGBR2RGB,    &FilterBRG2RGB,  &FilterBG2GB,
    &FilterRG2GR, &FilterBR2RB,      &FilterWhiteAlpha, &FilterCustom1C,
};

Filter3x3Def *const Filters3x3[NbFilters3x3] = {
    &FilterId3x3,     &FilterSmoothen,  &FilterSharpen,    &FilterSharpenStrong,
    &FilterFindEdges, &FilterContour,   &FilterEdgeDetect, &FilterEdgeDetectSoft,
    &FilterEmboss,    &FilterCustom3x3,
};

Filter5x5Def *const Filters5x5[NbFilters5x5] = {
    &FilterId5x5,
    &FilterNegative5x5,
    &FilterLighter5x5,
    &FilterDarker5x5,
    &FilterContrastMore5x5,
    &FilterContrastLess5x5,
    &FilterSmoothen5x5,
    &FilterSharpen5x5,
    &FilterSharpenStrong5x5,
    &FilterFindEdges5x5,
    &FilterContour5x5,
    &FilterEdgeDetect5x5,
    &FilterEdgeDetectSoft5x5,
    &FilterEmboss5x5,
    &FilterBlur,
    &FilterCustom5x5,
};

// ---- Current choices: none ----
Filter1x1Def *CurFilter1x1 = nullptr;
Filter1CDef *CurFilter1C = nullptr;
Filter3x3Def *CurFilter3x3 = nullptr;
Filter5x5Def *CurFilter5x5 = nullptr;
