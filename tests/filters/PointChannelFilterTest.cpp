// Point (1x1) and inter-channel filters.
#include <gtest/gtest.h>

#include <vector>

#include "FiltersTestSupport.h"

using namespace filter_test;

namespace {

// Every record in Filters1x1 runs over a 5x5 pattern at 8, 24 and 32 bits and must match RefPoint
// byte for byte; the reference is computed from the untouched pattern first, because Run1x1
// changes p in place.
TEST(Filter1x1, TableRecordsMatchDirectComputationAtEveryDepth)
{
    for (int bpp : {8, 24, 32}) {
        for (Filter1x1Def *f : Filters1x1) {
            SCOPED_TRACE(testing::Message() << f->Name << " at " << bpp << " bits");
            Picture p = Pattern(5, 5, bpp);
            const Picture expected = RefPoint(p, f->Mult, f->Div, f->Bias);
            Run1x1(p, f);
            EXPECT_EQ(p.Bytes, expected.Bytes);
        }
    }
}

TEST(Filter1x1, WorkedValues)
{
    // One filter record, the bytes fed to it as a one-row 8-bit picture, and the bytes it must
    // leave.
    struct Case {
        Filter1x1Def f;
        std::vector<unsigned char> in, out;
    };
    // Tracing the inline record (Mult -1, Div 2, Bias 10): 30 gives -15 + 10 = -5, which comes out
    // as 0, so results are held to the byte range; 0 gives 0 + 10 = 10.
    const Case cases[] = {
        {FilterNegative, {0, 1, 128, 255}, {255, 254, 127, 0}},
        {FilterContrastLess, {0, 255, 100}, {64, 191, 114}},
        {FilterContrastMore, {0, 64, 65, 128, 191, 192, 255}, {0, 0, 2, 128, 254, 255, 255}},
        {FilterLighter, {0, 223, 224, 255}, {32, 255, 255, 255}},
        {FilterDarker, {0, 31, 32, 255}, {0, 0, 0, 223}},
        {{"custom", -1, 2, 10}, {7, 1, 0, 30}, {7, 10, 10, 0}},  // -7 / 2 is -3, -1 / 2 is 0
    };
    // Each case is copied so that Run1x1 gets a record it may write to, since cases is const and
    // the filter can rewrite Div.
    for (Case c : cases) {
        SCOPED_TRACE(c.f.Name);
        // At 8 bits one byte is one pixel, so the width is the byte count.
        Picture p{int32_t(c.in.size()), 1, 8, c.in};
        Run1x1(p, &c.f);
        EXPECT_EQ(p.Bytes, c.out);
    }
}

TEST(Filter1x1, NegativeTouchesAlphaAndIndexBytes)
{
    Picture p = Uniform(2, 2, 32, 0);
    // A 2x2 picture at 32 bits has 16 bytes, here 0, 10, ... 150, all different, so a byte skipped
    // or moved would show.
    for (size_t i = 0; i < p.Bytes.size(); ++i)
        p.Bytes[i] = (unsigned char)(i * 10);
    Filter1x1Def f = FilterNegative;
    Run1x1(p, &f);
    for (size_t i = 0; i < p.Bytes.size(); ++i)
        EXPECT_EQ(p.Bytes[i], 255 - i * 10);
}

// A null record, null bytes, a height of 0, and a 0 in the argument that is 12 elsewhere (four
// 3-byte pixels) each leave the bytes as they were.
TEST(Filter1x1, NothingHappensWithoutRecordOrPicture)
{
    Picture p = Pattern(4, 3, 24);
    const auto before = p.Bytes;
    Run1x1(p, nullptr);
    EXPECT_EQ(p.Bytes, before);
    Filter1x1Def f = FilterNegative;
    Filter1x1(nullptr, 12, 24, 4, 3, &f);
    Filter1x1(p.Bytes.data(), 12, 24, 4, 0, &f);
    Filter1x1(p.Bytes.data(), 0, 24, 4, 3, &f);
    EXPECT_EQ(p.Bytes, before);
}

// A Div of 0 is written back into the caller's record as 1 before use: Mult 1, Bias 0 then leaves
// the picture as it was.
TEST(Filter1x1, ZeroDivisorBecomesOneInTheRecord)
{
    Filter1x1Def identity{"c", 1, 0, 0};
    Picture p = Pattern(3, 3, 8);
    const auto before = p.Bytes;
    Run1x1(p, &identity);
    EXPECT_EQ(identity.Div, 1);
    EXPECT_EQ(p.Bytes, before);

    Filter1x1Def negative{"c", -1, 0, 255};
    Run1x1(p, &negative);
    EXPECT_EQ(negative.Div, 1);
    // p still holds the pattern here, since the identity run left it unchanged, so the reference
    // is rebuilt from the saved bytes with Div 1.
    EXPECT_EQ(p.Bytes, RefPoint(Picture{3, 3, 8, before}, -1, 1, 255).Bytes);
}

TEST(Filter1x1, LargeCoefficientsDoNotOverflow)
{
    // b x Mult leaves the 32-bit range for every b above 1.
    struct Case {
        int32_t mult, div, bias;
    };
    // Divisors include INT32_MIN and a negative value, so sign handling of the quotient is covered
    // along with the wide products.
    const Case cases[] = {{INT32_MAX, INT32_MAX, 0},
                          {INT32_MIN, INT32_MIN, 0},
                          {INT32_MAX, 1 << 24, -100},
                          {INT32_MIN, 1 << 23, 300},
                          {INT32_MAX, -(1 << 24), 200}};
    for (const Case &c : cases) {
        Picture p = Pattern(16, 16, 8);
        const Picture expected = RefPoint(p, c.mult, c.div, c.bias);
        Filter1x1Def f{"big", c.mult, c.div, c.bias};
        Run1x1(p, &f);
        EXPECT_EQ(p.Bytes, expected.Bytes) << c.mult << " / " << c.div << " + " << c.bias;
    }
    // Spot value: 200 x MAX / MAX = 200, 200 x MAX / 2^24 - 100 limited to 255.
    Picture p{2, 1, 8, {200, 0}};
    Filter1x1Def f{"big", INT32_MAX, INT32_MAX, -100};
    Run1x1(p, &f);
    // The second pixel shows the low clamp: 0 x MAX / MAX - 100 is -100, held at 0.
    EXPECT_EQ(p.Bytes, (std::vector<unsigned char>{100, 0}));
}

TEST(Filter1x1, NegativeAndPowerOfTwoDivisors)
{
    // Each divisor, multiplier and bias combination is checked against RefPoint; ASSERT_EQ ends
    // the test at the first mismatch instead of reporting every later combination.
    for (int32_t div : SignedAndPowerOfTwoDivisors()) {
        for (int32_t mult : {-3, 1, 5, 1000}) {
            for (int32_t bias : {0, 128, 255}) {
                Picture p = Pattern(16, 16, 8, uint32_t(div));
                const Picture expected = RefPoint(p, mult, div, bias);
                Filter1x1Def f{"c", mult, div, bias};
                Run1x1(p, &f);
                ASSERT_EQ(p.Bytes, expected.Bytes) << mult << " / " << div << " + " << bias;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------

Picture Pixels(int bpp, std::vector<unsigned char> bytes)
{
    // Builds a one-row picture from raw bytes; the width is the byte count over bytes per pixel,
    // e.g. 8 bytes at 32 bits give 2 pixels.
    const int p = bpp / 8;
    return Picture{int32_t(bytes.size()) / p, 1, bpp, std::move(bytes)};
}

// The inter-channel records are checked only at 24 and 32 bits; at 8 bits they do nothing, as the
// next test shows.
TEST(Filter1C, TableRecordsMatchDirectComputation)
{
    for (int bpp : {24, 32}) {
        for (Filter1CDef *f : Filters1C) {
            SCOPED_TRACE(testing::Message() << f->Name << " at " << bpp << " bits");
            Picture p = Pattern(5, 5, bpp);
            const Picture expected = RefMix(p, *f);
            Run1C(p, f);
            EXPECT_EQ(p.Bytes, expected.Bytes);
        }
    }
}

// Every record leaves an 8-bit picture as it was; the record with all divisors 0 then shows that
// the return comes before any divisor is replaced by 1, unlike at 24 and 32 bits.
TEST(Filter1C, EightBitPicturesNeverChange)
{
    for (Filter1CDef *f : Filters1C) {
        Picture p = Pattern(5, 5, 8);
        const auto before = p.Bytes;
        Run1C(p, f);
        EXPECT_EQ(p.Bytes, before) << f->Name;
    }
    Filter1CDef zero = FilterId1C;
    for (int32_t &d : zero.Div)
        d = 0;
    Picture p = Pattern(5, 5, 8);
    Run1C(p, &zero);
    for (int32_t d : zero.Div)
        EXPECT_EQ(d, 0);  // the filter returned before looking at the record
}

// Monochrome turns pure red, green and blue into 76, 149 and 28 on all three bytes and keeps the
// fourth byte; WhiteAlpha turns a pixel white when its fourth byte is 1, keeps it when it is 0,
// and leaves a 24-bit picture alone.
TEST(Filter1C, WorkedValues)
{
    struct Case {
        Filter1CDef *f;
        int bpp;
        std::vector<unsigned char> in, out;
    };
    const Case cases[] = {
        {&FilterMonochrome,
         24,
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255},
         {76, 76, 76, 149, 149, 149, 28, 28, 28, 255, 255, 255}},
        {&FilterMonochrome,
         32,
         {255, 0, 0, 17, 0, 255, 0, 200},
         {76, 76, 76, 17, 149, 149, 149, 200}},
        {&FilterGBR2RGB, 24, {1, 2, 3}, {2, 3, 1}},
        {&FilterBRG2RGB, 24, {1, 2, 3}, {3, 1, 2}},
        {&FilterBG2GB, 32, {1, 2, 3, 4}, {1, 3, 2, 4}},
        {&FilterRG2GR, 32, {1, 2, 3, 4}, {2, 1, 3, 4}},
        {&FilterBR2RB, 24, {1, 2, 3}, {3, 2, 1}},
        {&FilterWhiteAlpha, 32, {10, 20, 30, 1, 10, 20, 30, 0}, {255, 255, 255, 1, 10, 20, 30, 0}},
        {&FilterWhiteAlpha, 24, {10, 20, 30, 0, 0, 0}, {10, 20, 30, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.f->Name << " at " << c.bpp << " bits");
        Picture p = Pixels(c.bpp, c.in);
        Run1C(p, c.f);
        EXPECT_EQ(p.Bytes, c.out);
    }
}

TEST(Filter1C, DiagonalWithEqualRatiosActsAsPointFilter)
{
    // 2/1 = 4/2 = 2/1 = 2/1 with equal biases: the point filter 2, 1, 5 on every byte.
    Filter1CDef f{
        "c", {{2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 2}}, {1, 2, 1, 1}, {5, 5, 5, 5}};
    for (int bpp : {24, 32}) {
        Picture p = Pattern(4, 3, bpp);
        // RefPoint applies the same 2, 1, 5 to every byte, including the fourth at 32 bits.
        const Picture expected = RefPoint(p, 2, 1, 5);
        Run1C(p, &f);
        EXPECT_EQ(p.Bytes, expected.Bytes) << bpp;
    }
}

// Colours are doubled and held at 255 (200 x 2 = 400 gives 255); the fourth row's coefficient 1
// keeps the fourth byte, 40 and 250 here; at 24 bits, 1 becomes 2.
TEST(Filter1C, DiagonalWithDifferentAlphaKeepsAlphaAt32Bits)
{
    Filter1CDef f{
        "c", {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}, {1, 1, 1, 1}, {0, 0, 0, 0}};
    Picture p = Pixels(32, {10, 20, 30, 40, 100, 200, 0, 250});
    Run1C(p, &f);
    EXPECT_EQ(p.Bytes, (std::vector<unsigned char>{20, 40, 60, 40, 200, 255, 0, 250}));
    Picture q = Pixels(24, {10, 20, 30, 200, 0, 1});
    Run1C(q, &f);
    EXPECT_EQ(q.Bytes, (std::vector<unsigned char>{20, 40, 60, 255, 0, 2}));
}

// With all divisors 0 replaced by 1, GBR2RGB gives the same swap as in WorkedValues: byte 0
// becomes 2 and byte 2 becomes 1.
TEST(Filter1C, ZeroDivisorsBecomeOne)
{
    for (int bpp : {24, 32}) {
        Filter1CDef f = FilterGBR2RGB;
        for (int32_t &d : f.Div)
            d = 0;
        Picture p = Pixels(bpp, bpp == 24 ? std::vector<unsigned char>{1, 2, 3}
                                          : std::vector<unsigned char>{1, 2, 3, 4});
        Run1C(p, &f);
        for (int32_t d : f.Div)
            EXPECT_EQ(d, 1) << bpp;
        EXPECT_EQ(p.Bytes[0], 2);
        EXPECT_EQ(p.Bytes[2], 1);
    }
}

// Biases and divisors of every size on records whose sums stay within 32 bits, at both
// depths and over more pixels than one run of the filter.
TEST(Filter1C, DivisorsAndBiasesOfEverySize)
{
    // The divisors run from 1 to INT32_MIN, and the biases include both ends of the int32 range;
    // the third channel's bias is the negated half of the first's.
    for (int32_t div : {1, 3, -7, 256, 1 << 20, INT32_MIN}) {
        for (int32_t bias : {0, 100, -60, 255, 256, INT32_MAX, INT32_MIN, -INT32_MAX}) {
            Filter1CDef f{"c",
                          {{3, -1, 2, 1}, {0, 5, -2, 0}, {1, 1, 1, 1}, {-1, 0, 0, 4}},
                          {div, 1, div, 2},
                          {bias, 0, -(bias / 2), bias}};
            f.Mat[1][3] = 1000000;  // sums beyond 16 bits, within 32
            for (int bpp : {24, 32}) {
                // 37 pixels a row, so the run covers more pixels than one pass of the filter
                // handles, as the comment above says.
                Picture p = Pattern(37, 9, bpp, uint32_t(div) ^ uint32_t(bias));
                const Picture expected = RefMix(p, f);
                Run1C(p, &f);
                ASSERT_EQ(p.Bytes, expected.Bytes)
                    << "div " << div << " bias " << bias << " at " << bpp;
            }
        }
    }
}

TEST(Filter1C, LargeCoefficientsDoNotOverflow)
{
    // Each sum of four products far beyond 32 bits; alpha channel mixes the colours in.
    Filter1CDef f{"big",
                  {{INT32_MAX, INT32_MAX, 0, 0},
                   {INT32_MIN, 0, INT32_MAX, 0},
                   {0, 0, 1, 0},
                   {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}},
                  {INT32_MAX, INT32_MAX, 1, INT32_MAX},
                  {0, 0, 0, -700}};
    // RefMix gives the expected bytes at both depths; the spot check below traces one pixel by
    // hand.
    for (int bpp : {24, 32}) {
        Picture p = Pattern(6, 5, bpp);
        const Picture expected = RefMix(p, f);
        Run1C(p, &f);
        EXPECT_EQ(p.Bytes, expected.Bytes) << bpp;
    }
    // Red (100 + 50) x MAX / MAX = 150; green (100 x MIN + 250 x MAX) / MAX = 149.99.. -> 149;
    // blue 250; alpha 600 x MAX / MAX - 700 = -100 -> 0.
    Picture p = Pixels(32, {100, 50, 250, 200});
    Run1C(p, &f);
    EXPECT_EQ(p.Bytes, (std::vector<unsigned char>{150, 149, 250, 0}));
}

// Records whose sums fit 16 bits, signed or (no negative coefficient) unsigned, with one
// divisor and bias for the colour channels or one per channel, against the direct computation.
TEST(Filter1C, SmallSumsEveryDivisorAndBias)
{
    // signedMat has negative coefficients and unsignedMat has none, so both kinds of 16-bit sum
    // are covered.
    const int32_t signedMat[4][4] = {{3, -2, 1, 0}, {-1, 4, 2, 1}, {2, 1, -5, 0}, {0, 1, 0, 1}};
    const int32_t unsignedMat[4][4] = {
        {77, 150, 29, 0}, {100, 0, 100, 1}, {0, 0, 1, 0}, {60, 60, 60, 75}};
    for (bool sign : {true, false}) {
        for (int32_t div : {1, 2, 7, 256, -3, -256, 32767, 32768, 65535, 65536, INT32_MIN}) {
            for (int32_t bias : {0, 100, -50, 255, -255, 33023, -32768, 65535, -65535, 65791,
                                 INT32_MAX, INT32_MIN}) {
                for (bool one : {true, false}) {
                    SCOPED_TRACE(testing::Message()
                                 << sign << " div " << div << " bias " << bias << " " << one);
                    // With one true, channels 0 to 2 share the divisor and bias; otherwise they
                    // differ; channel 3 always has its own.
                    Filter1CDef f{"m",
                                  {},
                                  {div, one ? div : 3, one ? div : -7, 1},
                                  {bias, one ? bias : 9, bias, -4}};
                    for (int i = 0; i < 4; ++i)
                        for (int j = 0; j < 4; ++j)
                            f.Mat[i][j] = sign ? signedMat[i][j] : unsignedMat[i][j];
                    for (int bpp : {24, 32}) {
                        Picture p = Pattern(37, 9, bpp, uint32_t(div) ^ uint32_t(bias));
                        const Picture expected = RefMix(p, f);
                        // Run1C gets a fresh copy for each depth, so any change it makes to the
                        // record cannot reach the next depth's reference or run.
                        Filter1CDef g = f;
                        Run1C(p, &g);
                        ASSERT_EQ(p.Bytes, expected.Bytes);
                    }
                }
            }
        }
    }
}

// Every width of sums (16 bits signed, 16 bits unsigned, 32 and 64 bits), one divisor for the
// colour channels or one per channel, by each divisor of the list.
TEST(Filter1C, NegativeAndPowerOfTwoDivisors)
{
    // The rows are named by how wide their sums get; the 64-bit row reaches INT32_MAX and
    // INT32_MIN coefficients.
    struct Matrix {
        const char *what;
        int32_t m[4][4];
    };
    const Matrix matrices[] = {
        {"16-bit signed", {{3, -2, 1, 0}, {-1, 4, 2, 1}, {2, 1, -5, 0}, {0, 1, -1, 1}}},
        {"16-bit unsigned", {{77, 150, 29, 0}, {100, 0, 100, 1}, {0, 2, 1, 0}, {60, 60, 60, 75}}},
        {"32-bit", {{3000, -2, 1, 0}, {-1, 40000, 2, 1}, {2, 1, -5, 0}, {0, 1, 0, 1}}},
        {"64-bit", {{INT32_MAX, -2, 1, 0}, {-1, 4, INT32_MIN, 1}, {2, 1, -5, 0}, {0, 1, 0, 1}}},
    };
    for (const Matrix &mat : matrices) {
        for (int32_t div : SignedAndPowerOfTwoDivisors()) {
            for (int32_t bias : {0, 128, 255}) {
                for (bool one : {true, false}) {
                    SCOPED_TRACE(testing::Message()
                                 << mat.what << " div " << div << " bias " << bias << " " << one);
                    // The divisors of channels 1 and 2 differ from channel 0's only when one is
                    // false; channel 3 always uses -1.
                    Filter1CDef f{"m",
                                  {},
                                  {div, one ? div : -1, one ? div : 2, -1},
                                  {bias, bias, one ? bias : 7, bias}};
                    for (int i = 0; i < 4; ++i)
                        for (int j = 0; j < 4; ++j)
                            f.Mat[i][j] = mat.m[i][j];
                    for (int bpp : {24, 32}) {
                        Picture p = Pattern(37, 9, bpp, uint32_t(div) ^ uint32_t(bias));
                        const Picture expected = RefMix(p, f);
                        Filter1CDef g = f;
                        Run1C(p, &g);
                        ASSERT_EQ(p.Bytes, expected.Bytes) << bpp << " bits";
                    }
                }
            }
        }
    }
}

}  // namespace
