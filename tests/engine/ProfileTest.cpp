// The line profile's kernel: the points of a segment, the value read and decoded at each point
// in every pixel mode, and what a pass over the segment reads and reports.

#include "EngineTestSupport.h"
#include "engine/PixelMode.h"
#include "engine/Profile.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

std::string Unique(const char *name)
{
    return std::string(name) + "_" + std::to_string(::getpid()) + ".raw";
}

std::vector<std::pair<int64_t, int64_t>> Points(int x0, int y0, int x1, int y1)
{
    const ProfileSegment s = PlanProfile(x0, y0, x1, y1);
    std::vector<std::pair<int64_t, int64_t>> out;
    for (size_t i = 0; i < s.points; ++i) {
        int64_t x = -7, y = -7;
        ProfilePointAt(s, i, &x, &y);
        out.emplace_back(x, y);
    }
    return out;
}

using P = std::pair<int64_t, int64_t>;

TEST(ProfileSegment, PointsAlongTheSegmentTruncatedTowardZero)
{
    struct Case {
        const char *what;
        int x0, y0, x1, y1;
        std::vector<P> points;
    } cases[] = {
        {"horizontal, 10 pixels",
         0,
         0,
         10,
         0,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}}},
        {"diagonal of length 1.414: both points on the start", 0, 0, 1, 1, {{0, 0}, {0, 0}}},
        {"3-4-5: six points ending on the end",
         0,
         0,
         3,
         4,
         {{0, 0}, {0, 0}, {1, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {"backwards and upwards", 5, 5, 2, 1, {{5, 5}, {4, 4}, {3, 3}, {3, 2}, {2, 1}, {2, 1}}},
        {"vertical from an offset start", 7, 2, 7, 5, {{7, 2}, {7, 3}, {7, 4}, {7, 5}}},
        {"length 0: one point at the start", 4, 9, 4, 9, {{4, 9}}},
        {"length 2.236 stops short of the end", 0, 0, 2, 1, {{0, 0}, {0, 0}, {1, 0}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Points(c.x0, c.y0, c.x1, c.y1), c.points) << c.what;
}

TEST(ProfileSegment, LengthAndPointCount)
{
    const ProfileSegment zero = PlanProfile(3, 3, 3, 3);
    EXPECT_EQ(zero.length, 0.0);
    EXPECT_EQ(zero.points, 1u);
    const ProfileSegment five = PlanProfile(0, 0, 3, 4);
    EXPECT_DOUBLE_EQ(five.length, 5.0);
    EXPECT_EQ(five.points, 6u);
    // The widest segment the int coordinates allow: its difference needs 64 bits.
    const ProfileSegment wide = PlanProfile(-2147483647 - 1, 0, 2147483647, 0);
    EXPECT_EQ(wide.dx, 4294967295ll);
    EXPECT_EQ(wide.points, 4294967296ull);
    int64_t x = 0, y = 0;
    ProfilePointAt(wide, wide.points - 1, &x, &y);
    EXPECT_EQ(x, 2147483647);
    // A long segment of whole length still ends exactly on its end point.
    const ProfileSegment tall = PlanProfile(0, 0, 3000000, 4000000);
    EXPECT_EQ(tall.points, 5000001u);
    ProfilePointAt(tall, tall.points - 1, &x, &y);
    EXPECT_EQ(x, 3000000);
    EXPECT_EQ(y, 4000000);
    ProfilePointAt(tall, 1, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

class ProfileValues : public testing::Test {
protected:
    void SetUp() override { ResetGeometry(); }
    void TearDown() override
    {
        ResetGeometry();
        ::unlink((testing::TempDir() + "/" + Unique("profile")).c_str());
    }
    // Opens bytes as the raw file under the mode's description.
    void Open(int mode, uint32_t width, uint32_t height, uint32_t skip,
              const std::vector<unsigned char> &bytes)
    {
        ASSERT_NE(ApplyPixelMode(mode), nullptr);
        Width = width;
        Height = height;
        Skip = skip;
        GetTotSize();
        ASSERT_EQ(OpenRawFile(WriteRawFile(Unique("profile"), bytes).c_str()), 0);
    }
    static std::vector<double> Along(int x0, int y0, int x1, int y1)
    {
        const ProfileSegment s = PlanProfile(x0, y0, x1, y1);
        std::vector<double> values(s.points, -99.0);
        SampleProfile(s, values.data(), nullptr, nullptr, nullptr, nullptr);
        return values;
    }
};

TEST_F(ProfileValues, SignedSwappedSixteenBitsMirroredUpsideDown)
{
    // 4 x 3 samples, big-endian, behind a 2-byte header; with Effect 1 image row 0 is file
    // row 2.
    // clang-format off
    Open(PixGrey16, 4, 3, 2, {0xAA, 0xBB,
                              0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04,
                              0x7F, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                              0xFF, 0xFE, 0x01, 0x2C, 0x80, 0x00, 0x00, 0x07});
    // clang-format on
    Swapped = 1;
    Signed = 1;
    Effect = EffectFlipVertical;
    EXPECT_EQ(Along(0, 0, 3, 0), (std::vector<double>{-2, 300, -32768, 7}));
    EXPECT_EQ(Along(0, 1, 0, 2), (std::vector<double>{32767, 1}));
    // Unsigned, the same bytes.
    Signed = 0;
    EXPECT_EQ(Along(0, 0, 3, 0), (std::vector<double>{65534, 300, 32768, 7}));
    // Both mirror bits: image (0, 0) is the last stored sample.
    Signed = 1;
    Effect = EffectFlipVertical | EffectFlipHorizontal;
    EXPECT_EQ(Along(0, 0, 1, 0), (std::vector<double>{7, -32768}));
}

TEST_F(ProfileValues, EightBitFloatAndDoubleValuesUnscaled)
{
    struct Case {
        const char *what;
        int mode;
        std::vector<unsigned char> bytes;  // one row of two samples
        std::vector<double> values;
    };
    unsigned char f[8], d[16];
    const float fv[2] = {1.5f, -2.25e6f};
    const double dv[2] = {-0.125, 6.02e23};
    std::memcpy(f, fv, sizeof f);
    std::memcpy(d, dv, sizeof d);
    const Case cases[] = {
        {"8-bit", PixGrey8, {0xC8, 0x05}, {200, 5}},
        {"float", PixFloat32, {f, f + 8}, {1.5, -2.25e6}},
        {"double", PixDouble64, {d, d + 16}, {-0.125, 6.02e23}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.mode, 2, 1, 0, c.bytes);
        // A scaling range in force changes nothing of the values.
        UseScaling = 1;
        ScaleMin = -1.0;
        ScaleMax = 1.0;
        EXPECT_EQ(Along(0, 0, 1, 0), c.values);
        CloseRawFile();
    }
}

TEST_F(ProfileValues, ColourPixelsGiveTheMeanOfTheirChannels)
{
    Open(PixRGB24, 2, 1, 0, {10, 20, 33, 255, 255, 254});
    EXPECT_EQ(Along(0, 0, 1, 0), (std::vector<double>{21, 254}));
    CloseRawFile();
    Open(PixRGBA32, 2, 1, 0, {10, 20, 30, 41, 0, 0, 0, 3});
    EXPECT_EQ(Along(0, 0, 1, 0), (std::vector<double>{25, 0}));
}

long long FailingRead(int, void *, size_t, int64_t)
{
    errno = EIO;
    return -1;
}

int g_reads = 0;
long long CountingRead(int fd, void *buffer, size_t count, int64_t offset)
{
    ++g_reads;
    return SystemPositionedRead(fd, buffer, count, offset);
}

TEST_F(ProfileValues, MissingSamplesAreZero)
{
    // 3 x 2 16-bit samples, little-endian; the file ends one byte into the last sample.
    Open(PixGrey16, 3, 2, 0, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 0x11});
    EXPECT_EQ(ProfileValue(2, 1), 0x11);  // the missing high byte reads as zero
    EXPECT_EQ(ProfileValue(1, 1), 5);
    // Points outside the image (a description narrowed after the points were set) read
    // nothing and give 0.
    g_reads = 0;
    RawPositionedRead = CountingRead;
    for (P p : {P{3, 0}, P{0, 2}, P{-1, 0}, P{0, -1}, P{1ll << 33, 0}})
        EXPECT_EQ(ProfileValue(p.first, p.second), 0.0) << p.first << "," << p.second;
    EXPECT_EQ(g_reads, 0);
    // A read that fails gives 0 where the file holds a sample.
    RawPositionedRead = FailingRead;
    EXPECT_EQ(ProfileValue(1, 1), 0.0);
    // No file open.
    RawPositionedRead = SystemPositionedRead;
    CloseRawFile();
    EXPECT_EQ(ProfileValue(1, 1), 0.0);
}

struct PassLog {
    std::vector<int> percents;
    std::vector<std::pair<size_t, P>> points;
};

void LogPercent(int percent, void *data)
{
    static_cast<PassLog *>(data)->percents.push_back(percent);
}
void LogPoint(size_t i, int64_t x, int64_t y, void *data)
{
    static_cast<PassLog *>(data)->points.push_back({i, {x, y}});
}

TEST_F(ProfileValues, APassReadsOncePerPointAndReportsEachPoint)
{
    std::vector<unsigned char> bytes(5 * 5);
    for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<unsigned char>(k * 3 + 1);
    Open(PixGrey8, 5, 5, 0, bytes);
    const ProfileSegment s = PlanProfile(0, 0, 3, 4);
    std::vector<double> values(s.points);
    PassLog log;
    g_reads = 0;
    RawPositionedRead = CountingRead;
    SampleProfile(s, values.data(), LogPoint, &log, LogPercent, &log);
    EXPECT_EQ(g_reads, 6);
    EXPECT_EQ(log.percents, (std::vector<int>{0, 20, 40, 60, 80, 100}));
    const std::vector<P> expected = {{0, 0}, {0, 0}, {1, 1}, {1, 2}, {2, 3}, {3, 4}};
    ASSERT_EQ(log.points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.points[i].first, i);
        EXPECT_EQ(log.points[i].second, expected[i]);
        EXPECT_EQ(values[i], bytes[expected[i].second * 5 + expected[i].first]) << i;
    }

    // Length 0: one point, progress 0, no division by zero.
    PassLog one;
    const ProfileSegment still = PlanProfile(2, 2, 2, 2);
    double value = -1;
    SampleProfile(still, &value, LogPoint, &one, LogPercent, &one);
    EXPECT_EQ(one.percents, std::vector<int>{0});
    ASSERT_EQ(one.points.size(), 1u);
    EXPECT_EQ(one.points[0].second, (P{2, 2}));
    EXPECT_EQ(value, bytes[2 * 5 + 2]);
}

}  // namespace
