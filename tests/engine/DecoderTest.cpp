// Sample decoding in every pixel mode: byte order, signedness, scaling, float values.

#include "EngineTestSupport.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Resets the decoder globals before and after each test, so the depths, flags and ranges set by
// SetMode never carry into another test.
class DecoderTest : public testing::Test {
protected:
    void SetUp() override { ResetGeometry(); }
    void TearDown() override { ResetGeometry(); }
};

// file is the sample width in the file in bits, img the width of the decoded pixel in bits, and
// fromFloat marks 32-bit samples as floats.
struct Mode {
    int file, img, fromFloat;
};
// Grey32 and Float32 differ only in fromFloat. Double64 carries no float flag, yet the tests
// expect its samples to be treated as doubles and scaled.
constexpr Mode Grey8{8, 8, 0}, Grey16{16, 8, 0}, Grey32{32, 8, 0}, Float32{32, 8, 1},
    Double64{64, 8, 0}, Rgb24{24, 24, 0}, Rgba32{32, 32, 0};

// Sets every global the decoder reads, so each case starts from a complete description instead of
// leftovers from the previous case.
void SetMode(Mode m, int sign, int swapped, int scaling, double lo, double hi)
{
    FilePixDepth = m.file;
    ImgPixDepth = m.img;
    FromFloat = m.fromFloat;
    Signed = sign;
    Swapped = swapped;
    UseScaling = scaling;
    ScaleMin = lo;
    ScaleMax = hi;
}

// The bytes come out in the host's order, matching the unswapped float samples the decoder reads.
std::vector<unsigned char> FloatBytes(float f)
{
    unsigned char b[4];
    std::memcpy(b, &f, 4);
    return {b[0], b[1], b[2], b[3]};
}
std::vector<unsigned char> DoubleBytes(double d)
{
    unsigned char b[8];
    std::memcpy(b, &d, 8);
    return {b, b + 8};
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// value is what FromTo writes when asked for a double, and level is the single byte it writes for
// a grey pixel.
struct GreyCase {
    const char *what;
    Mode mode;
    int sign, swapped, scaling;
    double lo, hi;
    std::vector<unsigned char> bytes;
    double value;  // NaN: a not-a-number value is expected
    int level;
};

// Without scaling the level is the sample's top byte: 0x1234 gives 0x12. With scaling it is 256 x
// (x - lo) / (hi - lo), truncated and clamped to 0..255. For example, 19 in 10..20 gives 230.4, so
// 230, and 250 in -1000..1000 gives 160. Float and double samples are scaled even when scaling is
// off.
TEST_F(DecoderTest, GreySamples)
{
    const GreyCase cases[] = {
        {"16-bit little-endian", Grey16, 0, 0, 0, 0, 0, {0x34, 0x12}, 0x1234, 0x12},
        {"16-bit swapped", Grey16, 0, 1, 0, 0, 0, {0x34, 0x12}, 0x3412, 0x34},
        {"16-bit signed minimum", Grey16, 1, 0, 0, 0, 0, {0x00, 0x80}, -32768, 0x80},
        {"16-bit unsigned 0x8000", Grey16, 0, 0, 0, 0, 0, {0x00, 0x80}, 32768, 0x80},
        {"32-bit all ones signed", Grey32, 1, 0, 0, 0, 0, {0xFF, 0xFF, 0xFF, 0xFF}, -1, 0xFF},
        {"32-bit all ones unsigned",
         Grey32,
         0,
         0,
         0,
         0,
         0,
         {0xFF, 0xFF, 0xFF, 0xFF},
         4294967295.0,
         0xFF},
        {"32-bit swapped", Grey32, 0, 1, 0, 0, 0, {0x01, 0x02, 0x03, 0x04}, 0x01020304, 0x01},
        {"8-bit signed", Grey8, 1, 0, 0, 0, 0, {0xFF}, -1, 0xFF},
        {"8-bit is never swapped", Grey8, 0, 1, 0, 0, 0, {0x9C}, 0x9C, 0x9C},
        {"8-bit scaled 5 of 10..20", Grey8, 0, 0, 1, 10, 20, {5}, 5, 0},
        {"8-bit scaled 10", Grey8, 0, 0, 1, 10, 20, {10}, 10, 0},
        {"8-bit scaled 15", Grey8, 0, 0, 1, 10, 20, {15}, 15, 128},
        {"8-bit scaled 19", Grey8, 0, 0, 1, 10, 20, {19}, 19, 230},
        {"8-bit scaled 20", Grey8, 0, 0, 1, 10, 20, {20}, 20, 255},
        {"8-bit scaled 30", Grey8, 0, 0, 1, 10, 20, {30}, 30, 255},
        {"empty range, above", Grey8, 0, 0, 1, 7, 7, {8}, 8, 255},
        {"empty range, on it", Grey8, 0, 0, 1, 7, 7, {7}, 7, 0},
        {"empty range, below", Grey8, 0, 0, 1, 7, 7, {6}, 6, 0},
        {"16-bit signed scaled", Grey16, 1, 1, 1, -32768, 32767, {0x80, 0x00}, -32768, 0},
        {"32-bit signed scaled", Grey32, 1, 0, 1, -10, 10, {0xFB, 0xFF, 0xFF, 0xFF}, -5, 64},
        {"float always scaled", Float32, 1, 0, 0, 1, 2, FloatBytes(1.5f), 1.5, 128},
        {"float NaN", Float32, 1, 0, 1, 0, 100, FloatBytes(std::numeric_limits<float>::quiet_NaN()),
         NaN, 0},
        {"float +inf", Float32, 1, 0, 1, 0, 100, FloatBytes(std::numeric_limits<float>::infinity()),
         Inf, 255},
        {"float -inf", Float32, 1, 0, 1, 0, 100,
         FloatBytes(-std::numeric_limits<float>::infinity()), -Inf, 0},
        {"double always scaled", Double64, 1, 0, 0, -1000, 1000, DoubleBytes(250.0), 250, 160},
        {"double NaN", Double64, 1, 0, 1, -1000, 1000, DoubleBytes(NaN), NaN, 0},
        {"double +inf", Double64, 1, 0, 1, -1000, 1000, DoubleBytes(Inf), Inf, 255},
    };
    for (const GreyCase &c : cases) {
        SCOPED_TRACE(c.what);
        SetMode(c.mode, c.sign, c.swapped, c.scaling, c.lo, c.hi);
        // Eight zeroed bytes hold the widest sample. The copy in kept checks that neither decode,
        // swapped or not, alters the stored sample.
        unsigned char sample[8] = {};
        std::memcpy(sample, c.bytes.data(), c.bytes.size());
        unsigned char kept[8];
        std::memcpy(kept, sample, 8);

        // A preset that no case expects shows a decode that writes no double.
        double value = 12345.0;
        FromTo(sample, &value, 1);
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(value)) << value;
        } else {
            EXPECT_EQ(value, c.value);
        }

        // The 0xAA filler shows any write past the one grey byte.
        unsigned char level[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        FromTo(sample, level, 0);
        EXPECT_EQ(level[0], c.level);
        EXPECT_EQ(level[1], 0xAA) << "a grey pixel is one byte";
        EXPECT_EQ(std::memcmp(sample, kept, 8), 0) << "the stored sample is left unchanged";
    }
}

// Colour pixels are copied byte for byte, and swapping reverses the whole pixel: 10,20,30 becomes
// 30,20,10. The byte after an RGB pixel is left alone.
TEST_F(DecoderTest, ColourSamplesAreCopied)
{
    unsigned char rgb[8] = {10, 20, 30};
    unsigned char rgba[8] = {1, 2, 3, 4};
    unsigned char out[8];

    SetMode(Rgb24, 0, 0, 0, 0, 0);
    std::memset(out, 0xAA, 8);
    FromTo(rgb, out, 0);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[2], 30);
    EXPECT_EQ(out[3], 0xAA);

    Swapped = 1;
    FromTo(rgb, out, 0);
    EXPECT_EQ(out[0], 30);
    EXPECT_EQ(out[1], 20);
    EXPECT_EQ(out[2], 10);

    // A double asked for: the colour lands in the first 3 bytes, the other 5 keep their bytes.
    Swapped = 0;
    std::memset(out, 0xAA, 8);
    // Asking for a double does not widen a colour pixel: only its 3 bytes are written.
    FromTo(rgb, out, 1);
    const unsigned char asDouble[8] = {10, 20, 30, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(std::memcmp(out, asDouble, 8), 0);

    SetMode(Rgba32, 0, 1, 0, 0, 0);
    std::memset(out, 0xAA, 8);
    FromTo(rgba, out, 0);
    const unsigned char reversed[8] = {4, 3, 2, 1, 0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(std::memcmp(out, reversed, 8), 0);
}

// Each of these depth and flag combinations matches no decoding mode, such as 24-bit images from
// 32-bit samples or a float flag on a 32-bit colour pixel. FromTo must leave the output untouched
// for both kinds of output.
TEST_F(DecoderTest, CombinationsWithoutAModeWriteNothing)
{
    const unsigned char sample[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const Mode odd[] = {{32, 24, 0}, {32, 32, 1}, {12, 8, 0}, {0, 8, 0}, {40, 8, 0}};
    for (Mode m : odd) {
        SetMode(m, 0, 0, 1, 0, 10);
        unsigned char out[8];
        std::memset(out, 0xAA, 8);
        FromTo(sample, out, 0);
        FromTo(sample, out, 1);
        for (unsigned char b : out)
            EXPECT_EQ(b, 0xAA) << m.file << "/" << m.img << "/" << m.fromFloat;
        // DecodeSamples returns the output stride per sample, which is 0 when there is no mode,
        // and writes nothing.
        EXPECT_EQ(DecodeSamples(sample, 1, out, 0), 0u);
        EXPECT_EQ(out[0], 0xAA);
    }
}

struct ScaleCase {
    double lo, hi, x;
    int level;
};

// Scale computes 256 x (x - lo) / (hi - lo), truncates it and clamps it to 0..255, and a NaN
// result gives 0. For a reversed range, 15 in 20..10 gives -1280 / -10 = 128. An empty range turns
// x into 0/0 or plus or minus infinity.
TEST_F(DecoderTest, ScaleFormula)
{
    const ScaleCase cases[] = {
        {0, 256, 0, 0},       {0, 256, 1, 1},     {0, 256, 255.999, 255},
        {0, 256, 256, 255},    // the top of the range gives 256, shown as 255
        {0, 255, 254.5, 255},  // 256 x 254.5 / 255 = 255.5: above 255
        {0, 255, 254, 254},    // 254.996...: truncated
        {0, 1, -0.001, 0},    {0, 1, 1e300, 255}, {0, 1, -1e300, 0},
        {20, 10, 15, 128},                                       // a reversed range still divides
        {20, 10, 25, 0},      {-1, 1, 0, 128},    {5, 5, 5, 0},  // 0 / 0
        {5, 5, 4, 0},                                            // -inf
        {5, 5, 6, 255},                                          // +inf
        {0, 100, NaN, 0},     {0, 100, Inf, 255}, {0, 100, -Inf, 0},
        {NaN, 100, 50, 0},    {0, Inf, 50, 0},  // a range of infinite width puts everything at the bottom
    };
    for (const ScaleCase &c : cases) {
        ScaleMin = c.lo;
        ScaleMax = c.hi;
        EXPECT_EQ(Scale(c.x), c.level) << c.lo << ".." << c.hi << " x " << c.x;
    }
}

// Sizes 2, 3, 4, 8 and 16 come back reversed in a buffer separate from the source.
TEST_F(DecoderTest, SwapEndianSizes)
{
    const unsigned char src[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const int sizes[] = {2, 3, 4, 8, 16};
    for (int size : sizes) {
        unsigned char *b = SwapEndian(src, size);
        for (int i = 0; i < size; ++i)
            EXPECT_EQ(b[i], src[size - 1 - i]) << "size " << size << " byte " << i;
    }
    EXPECT_EQ(src[0], 1) << "the source is left unchanged";

    const unsigned char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned char before[16];
    // Sixteen bytes are copied from the returned buffer, so it holds at least that many. The
    // unsupported sizes below must leave these bytes exactly as they are.
    std::memcpy(before, SwapEndian(eight, 8), 16);
    const int ignored[] = {0, 1, 5, 6, 7, 9, 15, 17, -2};
    for (int size : ignored) {
        unsigned char *b = SwapEndian(src, size);
        EXPECT_EQ(std::memcmp(b, before, 16), 0)
            << "size " << size << " must leave the buffer as it was";
    }
    EXPECT_EQ(before[0], 8);
    EXPECT_EQ(before[7], 1);
}

// The row decoder must give, bit for bit, what FromTo gives one sample at a time, in every mode
// and combination of flags, including special float values and the scaling table's edges.
TEST_F(DecoderTest, RowDecoderMatchesFromTo)
{
    // A fixed seed makes the random samples the same on every run, so any failure can be repeated.
    std::mt19937 rng(1234);
    const Mode modes[] = {Grey8, Grey16, Grey32, Float32, Double64, Rgb24, Rgba32};
    struct Range {
        double lo, hi;
    };
    // The ranges include an empty one (7..7), a reversed one and one wider than 32-bit values,
    // which exercise the scaling's edge cases.
    const Range ranges[] = {{0, 255}, {-300.5, 70000}, {7, 7}, {-1e9, 3e9}, {100, -100}};

    for (Mode m : modes) {
        const size_t bytes = static_cast<size_t>(m.file / 8);
        // All values of the 8- and 16-bit samples, random ones otherwise, plus special values.
        size_t n = m.file == 8 ? 256 : m.file == 16 ? 65536 : 4000;
        std::vector<unsigned char> samples(n * bytes);
        for (size_t i = 0; i < n; ++i)
            for (size_t k = 0; k < bytes; ++k)
                samples[i * bytes + k] = m.file <= 16 ? static_cast<unsigned char>(i >> (8 * k))
                                                      : static_cast<unsigned char>(rng());
        // The special floats overwrite the first samples, so NaN, both infinities and both zeros
        // are always decoded.
        if (m.fromFloat) {
            const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                                      std::numeric_limits<float>::infinity(),
                                      -std::numeric_limits<float>::infinity(),
                                      0.0f,
                                      -0.0f,
                                      7.0f,
                                      255.0f};
            for (size_t i = 0; i < std::size(specials); ++i)
                std::memcpy(&samples[i * 4], &specials[i], 4);
        }
        if (m.file == 64) {
            const double specials[] = {NaN, Inf, -Inf, 0.0, 7.0, 255.0, -300.5};
            for (size_t i = 0; i < std::size(specials); ++i)
                std::memcpy(&samples[i * 8], &specials[i], 8);
        }

        for (int sw = 0; sw < 2; ++sw)
            for (int sign = 0; sign < 2; ++sign)
                for (int scaling = 0; scaling < 2; ++scaling)
                    for (const Range &r : ranges)
                        for (int dbl = 0; dbl < 2; ++dbl) {
                            // Swapping is forced off for 8-bit samples, which have no byte order.
                            SetMode(m, sign, m.file == 8 ? 0 : sw, scaling, r.lo, r.hi);
                            // Double output takes 8 bytes per sample, and grey output 1. Colour
                            // output takes its image width in bytes.
                            const size_t stride =
                                dbl ? 8 : static_cast<size_t>(m.img == 8 ? 1 : m.img / 8);
                            // Both buffers start with the same filler, so bytes that neither
                            // decoder writes compare equal, while a stray write by one of them
                            // does not.
                            std::vector<unsigned char> one(n * stride, 0xAA), row(n * stride, 0xAA);
                            for (size_t i = 0; i < n; ++i)
                                FromTo(&samples[i * bytes], &one[i * stride], dbl);
                            EXPECT_EQ(DecodeSamples(samples.data(), n, row.data(), dbl), stride);
                            // ASSERT stops at the first mismatch instead of repeating it for every
                            // remaining combination.
                            ASSERT_EQ(one, row)
                                << "mode " << m.file << "/" << m.img << "/" << m.fromFloat
                                << " swapped " << sw << " signed " << sign << " scaling " << scaling
                                << " range " << r.lo << ".." << r.hi << " double " << dbl;
                        }
    }
}

// The row decoder must pick up changes to Signed, ScaleMin and ScaleMax between calls rather than
// reuse earlier results. Unsigned 0x8000 in 0..65536 gives 256 x 32768 / 65536 = 128, and 0x7FFF
// gives 127.99, so 127.
TEST_F(DecoderTest, RowDecoderFollowsChangesOfRangeAndSign)
{
    const unsigned char samples[4] = {0x00, 0x80, 0xFF, 0x7F};  // two 16-bit samples
    unsigned char out[2];
    SetMode(Grey16, 0, 0, 1, 0, 65536);
    DecodeSamples(samples, 2, out, 0);
    EXPECT_EQ(out[0], 128);  // 32768
    EXPECT_EQ(out[1], 127);  // 32767

    // Read as signed, 0x8000 becomes -32768, which lies below the range and gives 0.
    Signed = 1;  // now -32768 and 32767
    DecodeSamples(samples, 2, out, 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 127);

    // Over -32768..32768, the sample 32767 gives 256 x 65535 / 65536 = 255.99, so 255.
    ScaleMin = -32768;
    ScaleMax = 32768;
    DecodeSamples(samples, 2, out, 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 255);
}

}  // namespace
