// The mapping file's pixel rule: which pixel a data-file point takes through the transform and
// the mirroring, which points have none, and the pixel's bytes as read from the file.

#include "engine/Geometry.h"
#include "view3d/Mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void ResetMapping()
{
    if (MapFile >= 0)
        ::close(MapFile);
    MapFile = NoMapFile;
    RawPositionedRead = SystemPositionedRead;
    MapSize = 0;
    MapRowBytes = 0;
    MapPixDepth = 8;
    MapWidth = 0;
    MapHeight = 0;
    MapSkip = 0;
    MapAlign32 = 0;
    MapSwapped = 0;
    MapEffect = 0;
    MapXXScale = 1.0;
    MapXYScale = 0.0;
    MapYXScale = 1.0;
    MapYYScale = 1.0;
    MapXOffset = 0.0;
    MapYOffset = 0.0;
}

// A mapping description of width x height pixels of depth bits behind skip header bytes,
// rows of rowBytes, in a file of size bytes; the transform maps pixel for pixel.
void Describe(uint32_t width, uint32_t height, int depth, uint32_t skip, uint32_t rowBytes,
              uint32_t size)
{
    MapWidth = width;
    MapHeight = height;
    MapPixDepth = depth;
    MapSkip = skip;
    MapRowBytes = rowBytes;
    MapSize = size;
    MapYXScale = 0.0;
}

// The offset of the point's pixel, or -1 when it is missing.
long long OffsetOf(int64_t x, int64_t y)
{
    uint64_t offset = 0xDEAD;
    if (!MappingPixelOffset(x, y, &offset))
        return -1;
    return static_cast<long long>(offset);
}

class MappingPixel : public testing::Test {
protected:
    void SetUp() override { ResetMapping(); }
    void TearDown() override
    {
        ResetMapping();
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    // Writes the bytes as the mapping file and opens it, as the mapping dialog would.
    void OpenMapFile(const std::vector<unsigned char> &bytes)
    {
        path_ = testing::TempDir() + "/mapping_" + std::to_string(::getpid()) + ".raw";
        FILE *f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
        MapFile = ::open(path_.c_str(), O_RDONLY);
        ASSERT_GE(MapFile, 0);
    }
    std::string path_;
};

TEST_F(MappingPixel, PositionsOfAnEightBitFile)
{
    // 4 x 3 pixels behind a 5-byte header, rows padded to 8 bytes.
    Describe(4, 3, 8, 5, 8, 5 + 3 * 8);
    struct Case {
        const char *what;
        int64_t x, y;
        long long offset;
    } cases[] = {
        {"first pixel", 0, 0, 5},
        {"last pixel", 3, 2, 5 + 16 + 3},
        {"a column past the width does not read the next row", 4, 0, -1},
        {"a row past the height", 0, 3, -1},
        {"a negative column", -1, 1, -1},
        {"a negative row does not read the header", 0, -1, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OffsetOf(c.x, c.y), c.offset) << c.what;

    // Without a header the first pixel lies at offset 0 and is a pixel like any other.
    Describe(4, 3, 8, 0, 4, 12);
    EXPECT_EQ(OffsetOf(0, 0), 0);
    EXPECT_EQ(OffsetOf(1, 0), 1);
}

TEST_F(MappingPixel, TheTransformTruncatesTowardZeroAndRefusesWhatLeavesTheIntRange)
{
    Describe(10, 10, 8, 0, 10, 100);
    // The start values (Syx 1): the point (x, y) takes column x, row x + y.
    MapYXScale = 1.0;
    EXPECT_EQ(OffsetOf(2, 3), 5 * 10 + 2);
    MapYXScale = 0.0;
    // Half a pixel to the left and up still truncates to column and row 0.
    MapXOffset = -0.5;
    MapYOffset = -0.5;
    EXPECT_EQ(OffsetOf(0, 0), 0);
    EXPECT_EQ(OffsetOf(1, 1), 0);  // 0.5, 0.5
    EXPECT_EQ(OffsetOf(2, 1), 1);
    MapXOffset = MapYOffset = 0.0;
    // Scales and offsets move the point.
    MapXXScale = 0.5;
    MapYYScale = 2.0;
    MapXYScale = 1.0;
    MapYXScale = 0.0;
    EXPECT_EQ(OffsetOf(5, 3), 6 * 10 + 5);  // column 2.5 + 3, row 6
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *what;
        double xx, xoff, yoff;
    } bad[] = {
        {"not a number", nan, 0, 0},
        {"infinite", inf, 0, 0},
        {"past the int range", 1.0, 4294967296.0 + 3, 0},    // would wrap to column 3
        {"below the int range", 1.0, -4294967296.0 + 3, 0},  // likewise
        {"row past the int range", 1.0, 0, 4294967296.0},
    };
    MapXYScale = 0.0;
    MapYYScale = 1.0;
    for (const Case &c : bad) {
        MapXXScale = c.xx;
        MapXOffset = c.xoff;
        MapYOffset = c.yoff;
        EXPECT_EQ(OffsetOf(0, 0), -1) << c.what;
    }
}

TEST_F(MappingPixel, MirroringAndWiderPixels)
{
    // 24 bits, width 5: 15 bytes a row, 16 when aligned.
    Describe(5, 2, 24, 0, 16, 32);
    EXPECT_EQ(OffsetOf(2, 0), 6);
    EXPECT_EQ(OffsetOf(4, 1), 16 + 12);
    EXPECT_EQ(OffsetOf(5, 0), -1);  // the padding is no pixel
    MapEffect = 3;                  // both bits: the first point takes the last pixel
    EXPECT_EQ(OffsetOf(0, 0), 16 + 12);
    MapEffect = 1;
    EXPECT_EQ(OffsetOf(1, 0), 16 + 3);
    MapEffect = 2;
    EXPECT_EQ(OffsetOf(1, 0), 9);
    MapEffect = 0;
    // A pixel whose bytes do not lie wholly inside the file is missing.
    MapSize = 16 + 12 + 2;
    EXPECT_EQ(OffsetOf(4, 1), -1);
    EXPECT_EQ(OffsetOf(3, 1), 16 + 9);
    // A depth no mapping file has.
    MapSize = 32;
    MapPixDepth = 16;
    EXPECT_EQ(OffsetOf(0, 0), -1);
    // A description beyond 4 GiB: the offset is formed without a wrap and held against the
    // size. Mirrored, this point lies at 2^64 + 18, which 64 bits would wrap to offset 18.
    Describe(0xFFFFFFFFu, 0xFFFFFFFFu, 32, 16, 0xFFFFFFFFu, 0xFFFFFFFFu);
    MapEffect = 3;
    EXPECT_EQ(OffsetOf(1073741822, 0), -1);
    MapEffect = 0;
    EXPECT_EQ(OffsetOf(0, 0), 16);
}

int g_mapReads = 0, g_otherReads = 0;
long long SeenRead(int fd, void *buffer, size_t count, int64_t offset)
{
    ++(fd == MapFile ? g_mapReads : g_otherReads);
    return SystemPositionedRead(fd, buffer, count, offset);
}

TEST_F(MappingPixel, ReadsThePixelsBytesThroughTheEnginesRead)
{
    OpenMapFile({7, 8, 9, 16, 32, 48, 100, 101, 102, 0xFF});
    Describe(3, 1, 24, 0, 9, 10);
    g_mapReads = g_otherReads = 0;
    RawPositionedRead = SeenRead;
    unsigned char pixel[4] = {1, 1, 1, 1};
    ASSERT_EQ(ReadMappingPixel(1, 0, pixel), 3u);
    EXPECT_EQ(std::vector<unsigned char>(pixel, pixel + 4),
              (std::vector<unsigned char>{16, 32, 48, 0}));
    EXPECT_EQ(g_mapReads, 1);
    EXPECT_EQ(g_otherReads, 0);
    MapSwapped = 1;
    ASSERT_EQ(ReadMappingPixel(1, 0, pixel), 3u);
    EXPECT_EQ(std::vector<unsigned char>(pixel, pixel + 3),
              (std::vector<unsigned char>{48, 32, 16}));
    MapSwapped = 0;

    // 8 bits: one byte, the first pixel included.
    Describe(10, 1, 8, 0, 10, 10);
    ASSERT_EQ(ReadMappingPixel(0, 0, pixel), 1u);
    EXPECT_EQ(pixel[0], 7);
    ASSERT_EQ(ReadMappingPixel(9, 0, pixel), 1u);
    EXPECT_EQ(pixel[0], 0xFF);

    // Missing: outside the image (nothing is read), or a size larger than the file really is.
    g_mapReads = 0;
    pixel[0] = 5;
    EXPECT_EQ(ReadMappingPixel(10, 0, pixel), 0u);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(g_mapReads, 0);
    Describe(12, 1, 8, 0, 12, 12);
    EXPECT_EQ(ReadMappingPixel(11, 0, pixel), 0u);
    EXPECT_EQ(g_mapReads, 1);

    // No mapping file open.
    ::close(MapFile);
    MapFile = NoMapFile;
    EXPECT_EQ(ReadMappingPixel(0, 0, pixel), 0u);
}

}  // namespace
