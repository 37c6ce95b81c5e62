// The sampling kernel of the thumbnail: the sampled indices, span reads that give exactly what
// one read per sample gives, and what a pass reads.

#include "EngineTestSupport.h"
#include "engine/Sampling.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Tests run in parallel processes: each file name carries the process id.
std::string Unique(const char *name)
{
    return std::string(name) + "_" + std::to_string(::getpid()) + ".raw";
}

TEST(SampledIndex, TruncatesAndStaysInsideTheImage)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        uint32_t i;
        double ratio;
        uint32_t limit;
        uint32_t expected;
    } cases[] = {
        {3, 1.5, 10, 4},      // 4.5 truncated
        {0, 25.0, 10000, 0},  //
        {399, 25.0, 10000, 9975},
        {19, 0.6, 12, 11},  // ratio below 1: 11.4, columns repeat
        {18, 0.6, 12, 10},  // 10.8
        {5, nan, 10, 0},    // not a number
        {5, -1.0, 10, 0},   // negative
        {5, inf, 10, 9},    // too large: the last index
        {2, 1e300, 5, 4},
        {7, 3.0, 0, 0},  // no image
        {0xFFFFFFFFu, 1.0, 0xFFFFFFFFu, 0xFFFFFFFEu},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SampledIndex(c.i, c.ratio, c.limit), c.expected)
            << c.i << " x " << c.ratio << " in " << c.limit;
}

class Sampling : public testing::Test {
protected:
    void SetUp() override { ResetGeometry(); }
    void TearDown() override
    {
        ResetGeometry();
        for (const char *name : {"span", "bad", "pass"})
            ::unlink((testing::TempDir() + "/" + Unique(name)).c_str());
    }

    // A file of n bytes whose byte k is a hash of k, so any misplaced byte shows.
    static std::vector<unsigned char> Pattern(size_t n)
    {
        std::vector<unsigned char> bytes(n);
        for (size_t k = 0; k < n; ++k)
            bytes[k] = static_cast<unsigned char>((k * 2654435761u) >> 13);
        return bytes;
    }

    // The grid read row by row through the kernel, against one ReadSample per grid pixel.
    static void ExpectSameAsSingleReads(uint32_t columns, uint32_t rows, double rx, double ry,
                                        const std::string &what)
    {
        const SamplingGrid grid = PlanSamplingGrid(columns, rows, rx, ry);
        ASSERT_EQ(grid.columns, columns) << what;
        SampledRowReader reader(grid);
        const size_t n = grid.sampleBytes;
        std::vector<unsigned char> row(columns * n, 0xEE);
        for (uint32_t y = 0; y < rows; ++y) {
            reader.ReadRow(y, row.data());
            for (uint32_t x = 0; x < columns; ++x) {
                unsigned char single[SampleBufferSize];
                std::memset(single, 0xEE, sizeof single);
                ReadSample(SampledIndex(y, ry, Height), SampledIndex(x, rx, Width), single);
                ASSERT_EQ(0, std::memcmp(single, row.data() + x * n, n))
                    << what << ": pixel " << x << "," << y;
            }
        }
    }
};

// Descriptions whose span reads meet every path: close samples, lone far samples, spans cut by
// the length limit, mirroring, a header, padded rows, and rows past the end of the file.
TEST_F(Sampling, SpanReadsGiveWhatSingleReadsGive)
{
    struct Case {
        const char *what;
        uint32_t width, height, skip;
        int depth, align, effect;
        size_t fileBytes;  // shorter than the description: its end reads as zeros
        uint32_t columns, rows;
        double rx, ry;
    } cases[] = {
        {"8-bit close", 300, 40, 0, 8, 0, 0, 12000, 20, 8, 15.0, 5.0},
        {"16-bit header", 301, 31, 7, 16, 0, 0, 7 + 602 * 31, 20, 10, 15.05, 3.1},
        {"24-bit padded", 101, 9, 0, 24, 1, 0, 304 * 9, 20, 9, 5.05, 1.0},
        {"64-bit flipped both", 70, 30, 3, 64, 0, 3, 3 + 560 * 30, 20, 8, 3.5, 3.75},
        {"32-bit flipped across", 50, 12, 0, 32, 0, 2, 200 * 12, 20, 5, 2.5, 2.4},
        {"8-bit narrower than the grid", 12, 12, 0, 8, 0, 1, 144, 20, 20, 0.6, 0.6},
        {"8-bit lone far samples", 100000, 3, 0, 8, 0, 0, 300000, 20, 3, 5000.0, 1.0},
        {"8-bit lone far, mirrored", 100000, 3, 0, 8, 0, 2, 300000, 20, 3, 5000.0, 1.0},
        {"8-bit spans cut by length", 2000000, 2, 0, 8, 0, 0, 4000000, 1000, 2, 2000.0, 1.0},
        {"16-bit end of file inside a row", 300, 10, 0, 16, 0, 0, 600 * 9 + 301, 20, 10, 15.0, 1.0},
        {"16-bit end of file inside a sample", 20, 2, 0, 16, 0, 0, 40 + 31, 20, 2, 1.0, 1.0},
        {"flipped rows past the end", 300, 10, 0, 16, 0, 1, 600 * 4 + 17, 20, 10, 15.0, 1.0},
    };
    for (const Case &c : cases) {
        ResetGeometry();
        const std::string path = WriteRawFile(Unique("span"), Pattern(c.fileBytes));
        ASSERT_EQ(OpenRawFile(path.c_str()), 0);
        Width = c.width;
        Height = c.height;
        Skip = c.skip;
        FilePixDepth = c.depth;
        Align32 = c.align;
        Effect = c.effect;
        GetTotSize();
        ExpectSameAsSingleReads(c.columns, c.rows, c.rx, c.ry, c.what);
    }
}

// A read fails whenever it touches one bad byte (as a damaged region does): only the samples
// whose own reads touch it become zeros, the others of the same span keep their bytes.
long long BadByteAt = -1;
int ReadsSeen = 0;
long long FailAtBadByte(int fd, void *buffer, size_t count, int64_t offset)
{
    ++ReadsSeen;
    if (BadByteAt >= offset && BadByteAt < offset + static_cast<long long>(count)) {
        errno = EIO;
        return -1;
    }
    return SystemPositionedRead(fd, buffer, count, offset);
}
long long CountReads(int fd, void *buffer, size_t count, int64_t offset)
{
    ++ReadsSeen;
    return SystemPositionedRead(fd, buffer, count, offset);
}

TEST_F(Sampling, FailingReadsGiveZerosForTheirSamplesOnly)
{
    const std::string path = WriteRawFile(Unique("bad"), Pattern(600 * 6));
    ASSERT_EQ(OpenRawFile(path.c_str()), 0);
    Width = 300;
    Height = 6;
    FilePixDepth = 16;
    GetTotSize();
    RawPositionedRead = FailAtBadByte;
    // Row 2, column 45 (grid column 3 at ratio 15) holds the bad byte in its second half.
    BadByteAt = 2 * 600 + 45 * 2 + 1;
    for (int effect : {0, 3}) {
        Effect = effect;
        ExpectSameAsSingleReads(20, 6, 15.0, 1.0, "effect " + std::to_string(effect));
    }
    Effect = 0;
    const SamplingGrid grid = PlanSamplingGrid(20, 6, 15.0, 1.0);
    SampledRowReader reader(grid);
    std::vector<unsigned char> row(40);
    reader.ReadRow(2, row.data());
    EXPECT_EQ(row[6], 0);
    EXPECT_EQ(row[7], 0);
    const std::vector<unsigned char> bytes = Pattern(600 * 6);
    EXPECT_EQ(row[8], bytes[2 * 600 + 60 * 2]) << "the next sample of the span is read";
    BadByteAt = -1;
}

TEST_F(Sampling, PlanGroupsCloseSamplesIntoBoundedSpans)
{
    Width = 2000000;
    Height = 4;
    FilePixDepth = 8;
    GetTotSize();
    struct Case {
        uint32_t columns;
        double ratio;
        size_t spans;
    } cases[] = {
        {400, 100.0, 1},     // 100-byte steps: one span over the row
        {200, 4097.0, 1},    // a gap of 4096 bytes is still close
        {200, 4098.0, 200},  // one more: every sample alone
        {1000, 2000.0, 2},   // a 2 MB row: cut at the span limit
    };
    for (const Case &c : cases) {
        const SamplingGrid g = PlanSamplingGrid(c.columns, 4, c.ratio, 1.0);
        EXPECT_EQ(g.spans.size(), c.spans) << c.ratio;
        EXPECT_LE(g.largestSpan, SpanLimit);
        uint32_t next = 0;
        for (const auto &s : g.spans) {
            EXPECT_EQ(s.first, next);
            next = s.last + 1;
        }
        EXPECT_EQ(next, c.columns) << "every column in one span";
    }
    EXPECT_EQ(PlanSamplingGrid(0, 4, 1.0, 1.0).columns, 0u);
    Width = 0;
    EXPECT_EQ(PlanSamplingGrid(20, 4, 1.0, 1.0).rows, 0u) << "no image, no grid";
}

struct PassRecord {
    std::vector<uint32_t> rows;
    std::vector<unsigned char> firstSamples;
};
void RecordRow(uint32_t y, const unsigned char *samples, void *data)
{
    auto &r = *static_cast<PassRecord *>(data);
    r.rows.push_back(y);
    r.firstSamples.push_back(samples[0]);
}
void RecordPercent(int percent, void *data)
{
    static_cast<std::vector<int> *>(data)->push_back(percent);
}

TEST_F(Sampling, PassReadsEachRowOnceInOrderWithProgress)
{
    std::vector<unsigned char> bytes(30 * 7);
    for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<unsigned char>(k / 30);  // each row holds its number
    const std::string path = WriteRawFile(Unique("pass"), bytes);
    ASSERT_EQ(OpenRawFile(path.c_str()), 0);
    Width = 30;
    Height = 7;
    GetTotSize();
    RawPositionedRead = CountReads;
    ReadsSeen = 0;
    Effect = EffectFlipVertical;
    const SamplingGrid grid = PlanSamplingGrid(20, 7, 1.5, 1.0);
    PassRecord record;
    std::vector<int> percents;
    SampleGridPass(grid, RecordRow, &record, RecordPercent, &percents);
    EXPECT_EQ(ReadsSeen, 7) << "one span read per row";
    EXPECT_EQ(record.rows, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(record.firstSamples, (std::vector<unsigned char>{6, 5, 4, 3, 2, 1, 0}))
        << "grid row 0 comes from the last file row";
    EXPECT_EQ(percents, (std::vector<int>{0, 14, 28, 42, 57, 71, 85}));
}

}  // namespace
