// 3x3 and 5x5 convolutions: the table records against a direct computation, the worked
// values, borders, the in-place update reading the old rows, the hand-over to simpler kinds,
// the divisor rule and large coefficients.
#include <gtest/gtest.h>

#include <vector>

#include "FiltersTestSupport.h"

using namespace filter_test;

namespace {

// True when every coefficient except index 4, the centre of the row-major 3x3 matrix, is zero.
// Such records are expected to run as point filters over the whole picture, border included, so
// the tests compare them against RefPoint rather than RefConvolve.
bool CentreOnly3x3(const Filter3x3Def &f)
{
    for (int i = 0; i < 9; ++i)
        if (i != 4 && f.Mat[i] != 0)
            return false;
    return true;
}

// Each table record is checked at every bit depth on two sizes. The seed w * 31 + bpp gives each
// size and depth its own pattern, so a record that happens to match on one picture still has to
// match on another.
TEST(Filter3x3, TableRecordsMatchDirectComputation)
{
    for (int bpp : {8, 24, 32}) {
        for (Filter3x3Def *f : Filters3x3) {
            SCOPED_TRACE(testing::Message() << f->Name << " at " << bpp << " bits");
            for (auto [w, h] : {std::pair{5, 5}, std::pair{9, 7}}) {
                Picture p = Pattern(w, h, bpp, uint32_t(w * 31 + bpp));
                // A centre-only record changes the border too, which RefConvolve would leave
                // alone, so choosing the wrong reference here would fail on every border pixel.
                const Picture expected = CentreOnly3x3(*f)
                                             ? RefPoint(p, f->Mat[4], f->Div, f->Bias)
                                             : RefConvolve(p, 3, f->Mat, f->Div, f->Bias);
                Run3x3(p, f);
                EXPECT_EQ(p.Bytes, expected.Bytes) << w << " x " << h;
            }
        }
    }
}

TEST(Filter3x3, IdentityRecordsChangeNothing)
{
    // Both records are expected to leave every byte, border and interior, exactly as it was.
    for (Filter3x3Def *f : {&FilterId3x3, &FilterCustom3x3}) {
        Picture p = Pattern(5, 5, 32);
        const auto before = p.Bytes;
        Run3x3(p, f);
        EXPECT_EQ(p.Bytes, before) << f->Name;
    }
}

// One pixel of 100 in a 5 x 5 field of 0: its value, its 8 neighbours' and the far interior.
TEST(Filter3x3, SingleBrightPixel)
{
    struct Case {
        Filter3x3Def *f;
        int centre, neighbour, interior;
    };
    // Each row gives the bright pixel's result, the value expected at all 8 neighbours, and the
    // value for a pixel whose window misses the bright pixel. That last value is what the filter
    // gives on an all-zero area.
    const Case cases[] = {
        {&FilterFindEdges, 255, 0, 0},  // 800 limited; -100 limited
        {&FilterContour, 255, 155, 255},   {&FilterSmoothen, 38, 7, 0},  // 500 / 13; 100 / 13
        {&FilterSharpen, 200, 0, 0},                                     // 1600 / 8
        {&FilterEdgeDetectSoft, 0, 16, 0},  // -200 / 6 limited; 100 / 6
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.f->Name);
        // A 7 x 7 picture: the one-pixel border stays, leaving a 5 x 5 interior. (1,1) and (5,5)
        // are two steps from the centre, so their 3x3 windows do not reach it.
        Picture p = Uniform(7, 7, 8, 0);
        p.At(3, 3) = 100;
        Run3x3(p, c.f);
        EXPECT_EQ(p.At(3, 3), c.centre);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) {
                    EXPECT_EQ(p.At(3 + dx, 3 + dy), c.neighbour) << dx << "," << dy;
                }
        EXPECT_EQ(p.At(1, 1), c.interior);
        EXPECT_EQ(p.At(5, 5), c.interior);
        // The 3x3 convolution writes no pixel of the outer row or column, so the zeros there must
        // survive even for Contour, whose interior turns 255.
        for (int i = 0; i < 7; ++i) {  // border untouched
            EXPECT_EQ(p.At(i, 0), 0);
            EXPECT_EQ(p.At(0, i), 0);
            EXPECT_EQ(p.At(i, 6), 0);
            EXPECT_EQ(p.At(6, i), 0);
        }
    }
}

TEST(Filter3x3, UniformAreas)
{
    struct Case {
        Filter3x3Def *f;
        int expected;
    };  // expected -1: keeps v
    // Most filters keep a uniform area unchanged, which -1 encodes. FindEdges and Contour instead
    // map it to a fixed value.
    const Case cases[] = {{&FilterSmoothen, -1},       {&FilterSharpen, -1},
                          {&FilterSharpenStrong, -1},  {&FilterEdgeDetect, -1},
                          {&FilterEdgeDetectSoft, -1}, {&FilterEmboss, -1},
                          {&FilterFindEdges, 0},       {&FilterContour, 255}};
    for (const Case &c : cases) {
        Picture p = Uniform(5, 4, 24, 90);
        Run3x3(p, c.f);
        // Channel 1 of the 24-bit pixel (2,2) stands for the interior; (2,2) lies inside the
        // one-pixel border of the 5 x 4 picture.
        EXPECT_EQ(p.At(2, 2, 1), c.expected < 0 ? 90 : c.expected) << c.f->Name;
    }
}

// The result depends only on the picture before the call, across a row and down the rows.
TEST(Filter3x3, ReadsTheRowsAsTheyWereBeforeTheCall)
{
    // A vertical step: columns 3 to 5 are 255 on every row. If the in-place update read the
    // already written pixel to its left, column 3 would see 58 where it should see 0, and 196
    // would not come out.
    Picture p = Uniform(6, 5, 8, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 3; x < 6; ++x)
            p.At(x, y) = 255;
    Run3x3(p, &FilterSmoothen);
    for (int y = 1; y < 4; ++y) {
        EXPECT_EQ(p.At(1, y), 0);
        EXPECT_EQ(p.At(2, y), 58);   // 765 / 13
        EXPECT_EQ(p.At(3, y), 196);  // 2550 / 13
        EXPECT_EQ(p.At(4, y), 255);
    }

    // The same step turned on its side: rows 3 to 5 are 255. Every interior column must give the
    // same values, which only holds if each row is computed from the rows above as they were
    // before the call.
    Picture q = Uniform(5, 6, 8, 0);
    for (int y = 3; y < 6; ++y)
        for (int x = 0; x < 5; ++x)
            q.At(x, y) = 255;
    Run3x3(q, &FilterSmoothen);
    for (int x = 1; x < 4; ++x) {
        EXPECT_EQ(q.At(x, 1), 0);
        EXPECT_EQ(q.At(x, 2), 58);
        EXPECT_EQ(q.At(x, 3), 196);
        EXPECT_EQ(q.At(x, 4), 255);
    }
}

TEST(Filter3x3, AlphaIsConvolvedToo)
{
    // Colour bytes are 0 and alpha is 255 everywhere. FindEdges maps a uniform area to 0, so
    // interior alpha must drop to 0 while the border keeps 255.
    Picture p = Uniform(4, 4, 32, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            p.At(x, y, 3) = 255;
    Run3x3(p, &FilterFindEdges);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool border = x == 0 || y == 0 || x == 3 || y == 3;
            EXPECT_EQ(p.At(x, y, 3), border ? 255 : 0) << x << "," << y;
        }
}

TEST(Filter3x3, CentreOnlyRecordRunsAsPointFilterBorderIncluded)
{
    // Only the centre coefficient, 2, with divisor 1 and bias 0: a pure point filter that doubles
    // each byte, expected on border pixels as well.
    Filter3x3Def doubling{"c", {0, 0, 0, 0, 2, 0, 0, 0, 0}, 1, 0};
    Picture p = Pattern(5, 5, 24);
    Run3x3(p, &doubling);
    EXPECT_EQ(p.Bytes, RefPoint(Pattern(5, 5, 24), 2, 1, 0).Bytes);

    // Also on pictures too small for a neighbourhood.
    for (auto [w, h] : {std::pair{1, 4}, std::pair{2, 2}, std::pair{7, 1}}) {
        // Pictures under three pixels in one dimension have no interior, yet the point road still
        // changes every byte.
        Picture q = Pattern(w, h, 8);
        Run3x3(q, &doubling);
        EXPECT_EQ(q.Bytes, RefPoint(Pattern(w, h, 8), 2, 1, 0).Bytes) << w << " x " << h;
    }

    // A single ring coefficient makes it a convolution: the border stays.
    Filter3x3Def ring = doubling;
    // Setting corner coefficient 0 moves the record onto the convolution road, so border pixel
    // (0,2) keeps its original byte.
    ring.Mat[0] = 1;
    Picture r = Pattern(5, 5, 8);
    Run3x3(r, &ring);
    EXPECT_EQ(r.Bytes, RefConvolve(Pattern(5, 5, 8), 3, ring.Mat, 1, 0).Bytes);
    EXPECT_EQ(r.At(0, 2), Pattern(5, 5, 8).At(0, 2));
}

TEST(Filter3x3, SmallPictures)
{
    // Each of these sizes is below 3 in at least one dimension, so no pixel has a full window and
    // Sharpen changes nothing.
    for (auto [w, h] :
         {std::pair{1, 5}, std::pair{2, 5}, std::pair{5, 1}, std::pair{5, 2}, std::pair{2, 2}}) {
        Picture p = Pattern(w, h, 32);
        const auto before = p.Bytes;
        Run3x3(p, &FilterSharpen);
        EXPECT_EQ(p.Bytes, before) << w << " x " << h;
    }
    // A 3 x 3 picture has exactly one interior pixel, (1,1). Only it may change, and the other
    // eight bytes of channel 0 must match the input.
    Picture p = Pattern(3, 3, 24);
    const Picture before = p;
    Run3x3(p, &FilterSharpen);
    EXPECT_EQ(p.Bytes, RefConvolve(before, 3, FilterSharpen.Mat, 8, 0).Bytes);
    for (int i = 0; i < 9; ++i)
        if (i != 4) {
            EXPECT_EQ(p.At(i % 3, i / 3, 0), before.At(i % 3, i / 3, 0));
        }
}

TEST(Filter3x3, ZeroDivisorBecomesOne)
{
    // A zero divisor in the record is rewritten in place. After the run the record itself holds 1,
    // and the picture matches a divisor of 1 with bias 40.
    Filter3x3Def f{"c", {0, 1, 0, 1, -3, 1, 0, 1, 0}, 0, 40};
    Picture p = Pattern(6, 6, 8);
    const Picture before = p;
    Run3x3(p, &f);
    EXPECT_EQ(f.Div, 1);
    EXPECT_EQ(p.Bytes, RefConvolve(before, 3, f.Mat, 1, 40).Bytes);

    // The centre-only record takes the point road, and its zero divisor must become 1 there too.
    // Only the record is checked, since p was already filtered above.
    Filter3x3Def centre{"c", {0, 0, 0, 0, 1, 0, 0, 0, 0}, 0, 0};
    Run3x3(p, &centre);
    EXPECT_EQ(centre.Div, 1);
}

// Integer division rounds toward zero before the bias is added. Floor division would give -4 + 100
// = 96 instead of 97 for the negative sum.
TEST(Filter3x3, NegativeSumTruncatesTowardZeroBeforeBias)
{
    // Sum -7 at the centre of a 3 x 3 picture: 7 x upper-left minus 14 x centre... use one
    // coefficient per known byte.
    Filter3x3Def f{"c", {1, 0, 0, 0, -1, 0, 0, 0, 0}, 2, 100};
    Picture p = Uniform(3, 3, 8, 0);
    p.At(0, 0) = 3;
    p.At(1, 1) = 10;  // sum 3 - 10 = -7, / 2 = -3, + 100 = 97
    Run3x3(p, &f);
    EXPECT_EQ(p.At(1, 1), 97);
    Picture q = Uniform(3, 3, 8, 0);
    q.At(0, 0) = 10;
    q.At(1, 1) = 3;  // sum 7, / 2 = 3, + 100 = 103
    Run3x3(q, &f);
    EXPECT_EQ(q.At(1, 1), 103);
}

TEST(Filter3x3, LargeCoefficientsDoNotOverflow)
{
    // Nine coefficients of INT32_MAX on 200 sum to about 3.9e12, which needs a 64-bit sum.
    // Dividing by INT32_MAX gives exactly 1800, and 1800 - 1700 = 100.
    Filter3x3Def f{"big",
                   {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX,
                    INT32_MAX, INT32_MAX},
                   INT32_MAX,
                   -1700};
    Picture p = Uniform(4, 4, 24, 200);
    Run3x3(p, &f);
    EXPECT_EQ(p.At(1, 1, 0), 100);  // 9 x 200 - 1700
    EXPECT_EQ(p.At(2, 2, 2), 100);
    // (0,0) is a border pixel, so it stays 200.
    EXPECT_EQ(p.At(0, 0, 0), 200);

    // Mixed extreme coefficients and a divisor of 2^28 have no simple worked value, so the direct
    // computation is the reference.
    Filter3x3Def mixed{
        "big",
        {INT32_MIN, INT32_MAX, INT32_MIN, 5, INT32_MAX, -5, INT32_MIN, 1 << 30, INT32_MAX},
        1 << 28,
        128};
    Picture q = Pattern(8, 6, 32);
    const Picture before = q;
    Run3x3(q, &mixed);
    EXPECT_EQ(q.Bytes, RefConvolve(before, 3, mixed.Mat, mixed.Div, mixed.Bias).Bytes);
}

// Coefficient scales whose sums need 16, 32 and 64 bits, with divisors and biases of every
// size, against the direct computation.
TEST(ConvolutionFilters, AllSumWidthsDivisorsAndBiases)
{
    // Scale 1 keeps sums within 16 bits, 1000 needs 32 and 100000000 needs 64. The divisors
    // include a negative one and INT32_MIN, and the biases run to both ends of int32.
    const int32_t base[25] = {1,  -2, 3,  -1, 2, 0,  4, -3, 1,  -1, 2, 1, 6,
                              -2, 1,  -1, 3,  0, -4, 2, 1,  -1, 2,  1, -3};
    for (int32_t scale : {1, 1000, 100000000}) {
        for (int32_t div : {1, 7, -3, 40000, 1 << 20, INT32_MIN}) {
            for (int32_t bias : {0, 100, -50, 40001, -40001, INT32_MAX, INT32_MIN}) {
                SCOPED_TRACE(testing::Message()
                             << "scale " << scale << " div " << div << " bias " << bias);
                Filter3x3Def f3{"c", {}, div, bias};
                for (int i = 0; i < 9; ++i)
                    f3.Mat[i] = base[i] * scale;
                Filter5x5Def f5{"c", {}, div, bias};
                for (int i = 0; i < 25; ++i)
                    f5.Mat[i] = base[i] * scale;

                // The seeds mix scale and divisor in unsigned arithmetic, where wrapping is
                // defined, so each combination filters a different pattern.
                Picture p3 = Pattern(6, 5, 24, uint32_t(scale) + uint32_t(div));
                const Picture e3 = RefConvolve(p3, 3, f3.Mat, div, bias);
                Run3x3(p3, &f3);
                ASSERT_EQ(p3.Bytes, e3.Bytes);

                Picture p5 = Pattern(7, 6, 8, uint32_t(scale) - uint32_t(div));
                const Picture e5 = RefConvolve(p5, 5, f5.Mat, div, bias);
                Run5x5(p5, &f5);
                ASSERT_EQ(p5.Bytes, e5.Bytes);
            }
        }
    }
}

TEST(Filter3x3, NothingHappensWithoutRecordOrPicture)
{
    // A null record to Run3x3 and a null picture pointer to Filter3x3 must both return without
    // writing anything; p is compared against its bytes from before both calls.
    Picture p = Pattern(5, 5, 8);
    const auto before = p.Bytes;
    Run3x3(p, nullptr);
    Filter3x3(nullptr, 5, 8, 5, 5, &FilterSharpen);
    EXPECT_EQ(p.Bytes, before);
}

// The row buffers grow for a wider picture and are reused for a narrower one.
TEST(Filter3x3, NarrowThenWideThenNarrow)
{
    // The widths alternate so that a wider picture follows a narrower one and the reverse. Width 3
    // at the end leaves a single interior column.
    for (int w : {4, 41, 6, 120, 3}) {
        Picture p = Pattern(w, 5, 32, uint32_t(w));
        const Picture expected = RefConvolve(p, 3, FilterEmboss.Mat, 1, 0);
        Run3x3(p, &FilterEmboss);
        EXPECT_EQ(p.Bytes, expected.Bytes) << w;
    }
}

// ---------------------------------------------------------------------------------------

TEST(Filter5x5, TableRecordsGiveTheirNamesakesResult)
{
    // Entries 2..6 are the point filters 2..6, entries 7..14 the 3x3 filters 2..9.
    for (int bpp : {8, 24, 32}) {
        for (int i = 0; i < NbFilters5x5; ++i) {
            Filter5x5Def *f = Filters5x5[i];
            SCOPED_TRACE(testing::Message() << i << " " << f->Name << " at " << bpp << " bits");
            const Picture original = Pattern(7, 6, bpp, uint32_t(bpp + i));
            Picture expected = original;
            // In zero-based indices, records 1 to 5 must act like the point filter at the same
            // index, and records 6 to 13 like the 3x3 record five places lower. Record 14 is
            // checked against a direct 5x5 computation, and the names of records 1 to 13 must
            // match too.
            if (i >= 1 && i <= 5)
                Run1x1(expected, Filters1x1[i]);
            if (i >= 6 && i <= 13)
                Run3x3(expected, Filters3x3[i - 5]);
            if (i == 14)
                expected = RefConvolve(original, 5, f->Mat, f->Div, f->Bias);
            if (i >= 1 && i <= 13) {
                EXPECT_STREQ(f->Name, i <= 5 ? Filters1x1[i]->Name : Filters3x3[i - 5]->Name);
            }
            Picture p = original;
            Run5x5(p, f);
            EXPECT_EQ(p.Bytes, expected.Bytes);
            // The first and last records must leave the picture unchanged; for record 0 the
            // expected copy is simply left untouched.
            if (i == 0 || i == NbFilters5x5 - 1) {
                EXPECT_EQ(p.Bytes, original.Bytes);
            }
        }
    }
}

TEST(Filter5x5, NamesakesMatchDirectComputation)
{
    // The same claim from the other side: the 5x5 records against a direct 5x5 computation
    // (away from the border, where the 3x3 and 5x5 roads differ).
    for (Filter5x5Def *f : {&FilterSmoothen5x5, &FilterEmboss5x5, &FilterContour5x5}) {
        Picture p = Pattern(9, 9, 24);
        const Picture expected = RefConvolve(p, 5, f->Mat, f->Div, f->Bias);
        Run5x5(p, f);
        // Only pixels 2 to 6 are compared. That is where a full 5x5 window fits in a 9 x 9
        // picture; nearer the edge the 3x3 road writes pixels a direct 5x5 computation would
        // leave.
        for (int y = 2; y < 7; ++y)
            for (int x = 2; x < 7; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(p.At(x, y, ch), expected.At(x, y, ch)) << f->Name;
    }
}

// Any single ring coefficient makes the record a true 5x5 convolution.
TEST(Filter5x5, EveryRingPositionCounts)
{
    // Visits the 16 positions on the outer row or column of the 5x5 matrix. Each record computes
    // 128 + centre - ring pixel, so any position the filter ignored would break the match.
    for (int i = 0; i < 25; ++i) {
        const int r = i / 5, c = i % 5;
        if (r != 0 && r != 4 && c != 0 && c != 4)
            continue;
        Filter5x5Def f{};
        f.Name = "c";
        f.Mat[12] = 1;
        f.Mat[i] = -1;
        f.Div = 1;
        f.Bias = 128;
        Picture p = Pattern(7, 6, 8, uint32_t(i));
        const Picture expected = RefConvolve(p, 5, f.Mat, 1, 128);
        Run5x5(p, &f);
        EXPECT_EQ(p.Bytes, expected.Bytes) << "ring coefficient " << i;
    }
}

TEST(Filter5x5, BlurOnFiveByFive)
{
    Picture p = Pattern(5, 5, 32);
    const Picture before = p;
    Run5x5(p, &FilterBlur);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            for (int ch = 0; ch < 4; ++ch) {
                // In a 5 x 5 picture only (2,2) has a full 5x5 window. It becomes the integer mean
                // of all 25 bytes of its channel, and every other pixel keeps its byte.
                if (x == 2 && y == 2) {
                    int sum = 0;
                    for (int i = 0; i < 25; ++i)
                        sum += before.At(i % 5, i / 5, ch);
                    EXPECT_EQ(p.At(2, 2, ch), sum / 25) << ch;
                } else {
                    EXPECT_EQ(p.At(x, y, ch), before.At(x, y, ch));
                }
            }

    // A uniform 77 sums to 25 x 77 and divides back to 77.
    Picture u = Uniform(8, 7, 24, 77);
    Run5x5(u, &FilterBlur);
    EXPECT_EQ(u.Bytes, Uniform(8, 7, 24, 77).Bytes);
}

TEST(Filter5x5, SmallPicturesWithARing)
{
    // Each size is below 5 in one dimension, so Blur, which has ring coefficients, finds no full
    // window and changes nothing.
    for (auto [w, h] : {std::pair{4, 8}, std::pair{8, 4}, std::pair{1, 1}, std::pair{4, 4}}) {
        Picture p = Pattern(w, h, 8);
        const auto before = p.Bytes;
        Run5x5(p, &FilterBlur);
        EXPECT_EQ(p.Bytes, before) << w << " x " << h;
    }
}

TEST(Filter5x5, ZeroRingRunsAsThreeByThreeOnSmallPictures)
{
    // A record whose ring is all zero runs as the 3x3 Smoothen with divisor 13. So even pictures
    // too small for a 5x5 window get their interior filtered.
    for (auto [w, h] : {std::pair{3, 3}, std::pair{4, 4}, std::pair{3, 6}}) {
        Picture p = Pattern(w, h, 24);
        const Picture expected = RefConvolve(p, 3, FilterSmoothen.Mat, 13, 0);
        Run5x5(p, &FilterSmoothen5x5);
        EXPECT_EQ(p.Bytes, expected.Bytes) << w << " x " << h;
    }
}

TEST(Filter5x5, ZeroDivisorBecomesOneOnEveryRoad)
{
    // Three zero-divisor records, one per road: ring coefficients, inner coefficients only (index
    // 7 is row 1, column 2), and centre only. Each must end with Div equal to 1.
    Filter5x5Def ring{};
    ring.Name = "c";
    for (int i = 0; i < 25; ++i)
        ring.Mat[i] = (i % 3) - 1;
    Filter5x5Def inner{};
    inner.Name = "c";
    inner.Mat[7] = 1;
    inner.Mat[12] = -1;
    inner.Bias = 128;
    Filter5x5Def centre{};
    centre.Name = "c";
    centre.Mat[12] = 1;
    for (Filter5x5Def *f : {&ring, &inner, &centre}) {
        Picture p = Pattern(7, 7, 8);
        const Picture before = p;
        Run5x5(p, f);
        EXPECT_EQ(f->Div, 1);
        if (f == &ring) {
            EXPECT_EQ(p.Bytes, RefConvolve(before, 5, f->Mat, 1, 0).Bytes);
        }
        if (f == &centre) {
            // A centre coefficient of 1 over a divisor of 1 with no bias must give back the
            // picture unchanged.
            EXPECT_EQ(p.Bytes, before.Bytes);
        }
    }
}

TEST(Filter5x5, NegativeSumTruncatesTowardZeroBeforeBias)
{
    Filter5x5Def f{};
    f.Name = "c";
    // In a 5 x 5 picture only (2,2) has a full window, and its window's corners are the pixels
    // (0,0) and (4,4).
    f.Mat[0] = 1;    // upper-left corner of the window
    f.Mat[24] = -1;  // lower-right corner
    f.Div = 2;
    for (int bias : {0, 100}) {
        f.Bias = bias;
        Picture p = Uniform(5, 5, 8, 0);
        p.At(0, 0) = 3;
        p.At(4, 4) = 10;  // -7 / 2 = -3
        Run5x5(p, &f);
        // With bias 0 the truncated -3 comes out as 0, and with bias 100 as 97, so the bias is
        // added to the truncated quotient before the byte is formed.
        EXPECT_EQ(p.At(2, 2), bias == 0 ? 0 : 97);
        Picture q = Uniform(5, 5, 8, 0);
        q.At(0, 0) = 10;
        q.At(4, 4) = 3;  // 7 / 2 = 3
        Run5x5(q, &f);
        EXPECT_EQ(q.At(2, 2), 3 + bias);
    }
}

TEST(Filter5x5, ReadsTheRowsAsTheyWereBeforeTheCall)
{
    // A vertical step filtered by Blur: every interior row of a column gets the same value.
    Picture p = Uniform(9, 8, 8, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 5; x < 9; ++x)
            p.At(x, y) = 250;
    // Column 3's window spans x 1 to 5 and takes in one bright column, five rows of 250 summing to
    // 1250, which over 25 gives 50. Each step right adds one bright column: 100, 150, 200. Reading
    // already written pixels would break this progression.
    Run5x5(p, &FilterBlur);
    for (int y = 2; y < 6; ++y) {
        EXPECT_EQ(p.At(3, y), 50);  // 5 x 250 / 25
        EXPECT_EQ(p.At(4, y), 100);
        EXPECT_EQ(p.At(5, y), 150);
        EXPECT_EQ(p.At(6, y), 200);
    }
    // The transposed step checks that rows below read their upper neighbours as they were before
    // the call.
    Picture q = Uniform(8, 9, 8, 0);
    for (int y = 5; y < 9; ++y)
        for (int x = 0; x < 8; ++x)
            q.At(x, y) = 250;
    Run5x5(q, &FilterBlur);
    for (int x = 2; x < 6; ++x) {
        EXPECT_EQ(q.At(x, 3), 50);
        EXPECT_EQ(q.At(x, 4), 100);
        EXPECT_EQ(q.At(x, 5), 150);
        EXPECT_EQ(q.At(x, 6), 200);
    }
}

TEST(Filter5x5, LargeCoefficientsDoNotOverflow)
{
    Filter5x5Def f{};
    f.Name = "big";
    // Twenty-five INT32_MAX coefficients on 200 divide back to exactly 5000, and the bias of -4940
    // leaves 60, alpha included. (1,1) lies within the two-pixel border of a 6 x 6 picture, so it
    // stays 200.
    for (int i = 0; i < 25; ++i)
        f.Mat[i] = INT32_MAX;
    f.Div = INT32_MAX;
    f.Bias = -25 * 200 + 60;
    Picture p = Uniform(6, 6, 32, 200);
    Run5x5(p, &f);
    EXPECT_EQ(p.At(2, 2, 3), 60);
    EXPECT_EQ(p.At(3, 3, 0), 60);
    EXPECT_EQ(p.At(1, 1, 0), 200);

    for (int i = 0; i < 25; ++i)
        f.Mat[i] = (i % 2) ? INT32_MIN : INT32_MAX - i;
    f.Div = -(1 << 27);
    f.Bias = 50;
    Picture q = Pattern(9, 8, 24);
    const Picture before = q;
    Run5x5(q, &f);
    EXPECT_EQ(q.Bytes, RefConvolve(before, 5, f.Mat, f.Div, f.Bias).Bytes);
}

TEST(Filter5x5, NarrowThenWideThenNarrow)
{
    for (int w : {5, 60, 7, 200, 6}) {
        Picture p = Pattern(w, 7, 24, uint32_t(w));
        const Picture expected = RefConvolve(p, 5, FilterBlur.Mat, 25, 0);
        Run5x5(p, &FilterBlur);
        EXPECT_EQ(p.Bytes, expected.Bytes) << w;
    }
}

// Kernels with repeated columns, whose sums are formed column by column, with divisors and
// biases of every size, against the direct computation.
TEST(ConvolutionFilters, RepeatedColumnsEveryDivisorAndBias)
{
    const int32_t col[3][5] = {{1, 2, -1, 2, 1}, {3, -4, 5, 0, 2}, {1, 1, 1, 1, 1}};
    for (int32_t scale : {1, 1000}) {
        for (int32_t div : {1, 7, -3, 25, 32768, 40000, INT32_MIN}) {
            for (int32_t bias : {0, 100, -50, 33023, -32768, INT32_MAX, INT32_MIN}) {
                SCOPED_TRACE(testing::Message()
                             << "scale " << scale << " div " << div << " bias " << bias);
                Filter5x5Def f5{"c", {}, div, bias};
                // pick mirrors the columns, making 5x5 columns 0 and 4 equal, and 1 and 3 equal.
                // The 3x3 kernel repeats the all-ones column three times.
                const int pick[5] = {0, 1, 2, 1, 0};
                for (int r = 0; r < 5; ++r)
                    for (int c = 0; c < 5; ++c)
                        f5.Mat[5 * r + c] = col[pick[c]][r] * scale;
                Filter3x3Def f3{"c", {}, div, bias};
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c)
                        f3.Mat[3 * r + c] = col[2][r] * scale;
                for (int bpp : {8, 32}) {
                    Picture p5 = Pattern(23, 7, bpp, uint32_t(scale) + uint32_t(div));
                    const Picture e5 = RefConvolve(p5, 5, f5.Mat, div, bias);
                    Filter5x5Def g5 = f5;
                    Run5x5(p5, &g5);
                    ASSERT_EQ(p5.Bytes, e5.Bytes);

                    Picture p3 = Pattern(19, 6, bpp, uint32_t(bias));
                    const Picture e3 = RefConvolve(p3, 3, f3.Mat, div, bias);
                    Filter3x3Def g3 = f3;
                    Run3x3(p3, &g3);
                    ASSERT_EQ(p3.Bytes, e3.Bytes);
                }
            }
        }
    }
}

// Sums of every width, formed directly or column by column, by each divisor of the list.
TEST(ConvolutionFilters, NegativeAndPowerOfTwoDivisors)
{
    const int32_t mixed[25] = {1,  -2, 3,  -1, 2, 0,  4, -3, 1,  -1, 2, 1, 6,
                               -2, 1,  -1, 3,  0, -4, 2, 1,  -1, 2,  1, -3};
    struct Kernel {
        const char *what;
        int32_t scale;
        bool uniform;
    };
    // The uniform kernels put equal coefficients in every column, with a 3x3 centre of -3. The
    // labels give the sum width each scale needs, and the 64-bit case is tried only with the mixed
    // coefficients.
    const Kernel kernels[] = {
        {"16-bit, direct", 1, false},    {"16-bit, by columns", 1, true},
        {"32-bit, direct", 1000, false}, {"32-bit, by columns", 1000, true},
        {"64-bit", 100000000, false},
    };
    for (const Kernel &k : kernels) {
        for (int32_t div : SignedAndPowerOfTwoDivisors()) {
            for (int32_t bias : {0, 128, 255}) {
                SCOPED_TRACE(testing::Message() << k.what << " div " << div << " bias " << bias);
                Filter3x3Def f3{"c", {}, div, bias};
                for (int i = 0; i < 9; ++i)
                    f3.Mat[i] = (k.uniform ? (i == 4 ? -3 : 1) : mixed[i]) * k.scale;
                Filter5x5Def f5{"c", {}, div, bias};
                for (int i = 0; i < 25; ++i)
                    f5.Mat[i] = (k.uniform ? 1 : mixed[i]) * k.scale;
                for (int bpp : {8, 24}) {
                    Picture p3 = Pattern(23, 6, bpp, uint32_t(div) + uint32_t(bias));
                    const Picture e3 = RefConvolve(p3, 3, f3.Mat, div, bias);
                    // The run is given a copy, so f3 and f5 keep the values they were built with
                    // for the later bit depths.
                    Filter3x3Def g3 = f3;
                    Run3x3(p3, &g3);
                    ASSERT_EQ(p3.Bytes, e3.Bytes) << "3x3 at " << bpp << " bits";

                    Picture p5 = Pattern(23, 7, bpp, uint32_t(div) - uint32_t(bias));
                    const Picture e5 = RefConvolve(p5, 5, f5.Mat, div, bias);
                    Filter5x5Def g5 = f5;
                    Run5x5(p5, &g5);
                    ASSERT_EQ(p5.Bytes, e5.Bytes) << "5x5 at " << bpp << " bits";
                }
            }
        }
    }
}

}  // namespace
