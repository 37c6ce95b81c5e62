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

// The mapping back at its start values, and the system's read.
void ResetMappingAndRead()
{
    ResetMapping();
    RawPositionedRead = SystemPositionedRead;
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
    void SetUp() override { ResetMappingAndRead(); }
    void TearDown() override
    {
        ResetMappingAndRead();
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

    // A file of 4 GiB less a byte, 8 bits, rows of 2^16 bytes: pixels are read up to the last
    // byte below 2^31, none at or past it, though the file holds them.
    Describe(65536, 65535, 8, 0, 65536, 0xFFFFFFFFu);
    struct Reach {
        int64_t x, y;
        long long offset;
    } reach[] = {{65535, 32767, 0x7FFFFFFF}, {0, 32768, -1}, {1, 32768, -1}, {65535, 65534, -1}};
    for (const Reach &r : reach)
        EXPECT_EQ(OffsetOf(r.x, r.y), r.offset) << r.x << ", " << r.y;
    // A 32-bit pixel that starts below 2^31 is read whole.
    Describe(16384, 65535, 32, 0, 65536, 0xFFFFFFFFu);
    EXPECT_EQ(OffsetOf(16383, 32767), 0x7FFFFFFC);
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

namespace {

// The mapping's names are the parts of MapLayout, its named totals the layout's arithmetic
// (tested on the value in tests/engine/RawLayoutTest.cpp), and its reset keeps it a layout of
// 8, 24 or 32 bits.
TEST(MappingSizes, TheNamesAreThePartsOfMapLayout)
{
    ResetMappingAndRead();
    EXPECT_EQ(MapLayout.depths, ColourDepths);
    // Beyond 4 GiB the 32-bit total wraps (here to 16 bytes, less than the file), the exact
    // one does not: the footer is negative, by the true amount.
    MapWidth = 0x40000000u;  // 4 GiB a row at 32 bits: the 32-bit row size wraps to 0
    MapPixDepth = 32;
    MapAlign32 = 0;
    MapHeight = 1;
    MapSkip = 16;
    MapSize = 100;
    EXPECT_EQ(MapLayout.width, 0x40000000u);
    EXPECT_EQ(MapLayout.fileSize, 100u);
    EXPECT_EQ(GetMapTotSize(), 16u);
    EXPECT_EQ(MapRowBytes, 0u);
    EXPECT_EQ(GetExactMapTotSize(), 16u + 0x100000000ull);
    EXPECT_EQ(MapFooterBytes(), 100ll - 16 - 0x100000000ll);
    // A description that fills the file exactly leaves no footer.
    MapWidth = 21;
    MapPixDepth = 8;
    MapAlign32 = 1;
    MapHeight = 4;
    EXPECT_EQ(MapFooterBytes(), 100 - 16 - 4 * 24);
    EXPECT_EQ(MapLayout.rowBytes, 24u);
    MapAlign32 = 0;
    EXPECT_EQ(MapFooterBytes(), 0);
    MapHeight = 5;
    EXPECT_EQ(MapFooterBytes(), -21);  // one row of 21 bytes too many
    // 16 bits is no mapping depth: no units, and no pixel.
    MapPixDepth = 16;
    EXPECT_EQ(CountUnits(MapLayout), 0u);
    MapSwapped = 1;
    MapEffect = 3;
    ResetMappingAndRead();
    EXPECT_EQ(MapLayout.depths, ColourDepths) << "the reset keeps the mapping's depths";
    EXPECT_EQ(MapWidth + MapHeight + MapSkip + MapSize + MapRowBytes, 0u);
    EXPECT_EQ(MapPixDepth, 8);
    EXPECT_EQ(MapAlign32 + MapSwapped + MapEffect, 0);
}

TEST(MappingColours, EachDepthsBytesAsTheBitmapWord)
{
    struct Case {
        int depth;
        unsigned char bytes[4];
        uint32_t color;
    } cases[] = {
        {8, {127, 0, 0, 0}, 0x7F7F7Fu},
        {8, {0, 9, 9, 9}, 0u},  // one byte only: the rest of the buffer does not enter
        {24, {16, 32, 48, 0}, 0x302010u},
        {24, {16, 32, 48, 99}, 0x302010u},
        {32, {16, 32, 48, 64}, 0x40302010u},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MappingPixelColor(c.bytes, c.depth), c.color) << c.depth << " bits";
}

// The colours of the grid points, read from a mapping file through the transform.
class MappingGridColours : public MappingPixel {
protected:
    // A 24-bit file of width x height pixels whose pixel (c, r) holds the bytes c, r, 7 (blue c,
    // green r, red 7), behind `skip` header bytes.
    void OpenCoordinateFile(uint32_t width, uint32_t height, uint32_t skip = 0)
    {
        std::vector<unsigned char> bytes(skip, 0xEE);
        for (uint32_t r = 0; r < height; ++r)
            for (uint32_t c = 0; c < width; ++c) {
                bytes.push_back(static_cast<unsigned char>(c));
                bytes.push_back(static_cast<unsigned char>(r));
                bytes.push_back(7);
            }
        OpenMapFile(bytes);
        Describe(width, height, 24, skip, width * 3, static_cast<uint32_t>(bytes.size()));
    }
    static uint32_t Pixel(uint32_t c, uint32_t r) { return 0x070000u | r << 8 | c; }
    static std::vector<uint32_t> Colours(uint32_t w, uint32_t h, int64_t xmin, int64_t ymin,
                                         int zoom)
    {
        MappingGrid grid;
        grid.width = w;
        grid.height = h;
        grid.xmin = xmin;
        grid.ymin = ymin;
        grid.zoom = zoom;
        std::vector<uint32_t> colors{1, 2, 3};
        ComputeMappingColors(grid, colors);
        EXPECT_EQ(colors.size(), static_cast<size_t>(w) * h);
        return colors;
    }
};

TEST_F(MappingGridColours, GridPointsTakeTheirBlocksUpperLeftPixel)
{
    OpenCoordinateFile(120, 60);
    // Zoom 4, the view's corner at (100, 40): point (2, 3) stands for (108, 52).
    std::vector<uint32_t> colors = Colours(5, 4, 100, 40, 4);
    EXPECT_EQ(colors[2 + 3 * 5], Pixel(108, 52));
    EXPECT_EQ(colors[0], Pixel(100, 40));
    EXPECT_EQ(colors[4 + 0 * 5], Pixel(116, 40));
    // Without a header the very first pixel of the file is a pixel like the others.
    colors = Colours(2, 1, 0, 0, 1);
    EXPECT_EQ(colors[0], Pixel(0, 0));
    EXPECT_EQ(colors[1], Pixel(1, 0));

    // The start values of the transform (Syx 1): (X, Y) takes column X, row X + Y.
    MapYXScale = 1.0;
    colors = Colours(3, 3, 0, 0, 1);
    EXPECT_EQ(colors[2 + 1 * 3], Pixel(2, 3));
    EXPECT_EQ(colors[1 + 2 * 3], Pixel(1, 3));
    MapYXScale = 0.0;
    // Offsets and scales, truncated toward zero.
    MapXOffset = 10.7;
    MapYOffset = -0.5;
    MapXXScale = 0.5;
    colors = Colours(3, 1, 4, 6, 1);
    EXPECT_EQ(colors[0], Pixel(12, 5));  // 2 + 10.7, 6 - 0.5
    EXPECT_EQ(colors[1], Pixel(13, 5));  // 2.5 + 10.7
}

TEST_F(MappingGridColours, MirroredFiles)
{
    OpenCoordinateFile(10, 6);
    struct Case {
        int effect;
        uint32_t c, r;  // the pixel that point (1, 2) takes
    } cases[] = {{0, 1, 2}, {1, 1, 3}, {2, 8, 2}, {3, 8, 3}};
    for (const Case &c : cases) {
        MapEffect = c.effect;
        const std::vector<uint32_t> colors = Colours(1, 1, 1, 2, 1);
        EXPECT_EQ(colors[0], Pixel(c.c, c.r)) << "effect " << c.effect;
    }
}

TEST_F(MappingGridColours, PointsWithoutAPixelTakeTheMissingColour)
{
    OpenCoordinateFile(4, 3, 5);
    MissingColor = 0x123456;
    // A row of 6 points from column -1: -1 and 4 lie outside (4 would read the next row), and
    // rows -1 (the header) and 3 lie outside too.
    std::vector<uint32_t> colors = Colours(6, 1, -1, 0, 1);
    const std::vector<uint32_t> expected = {0x123456,    Pixel(0, 0), Pixel(1, 0),
                                            Pixel(2, 0), Pixel(3, 0), 0x123456};
    EXPECT_EQ(colors, expected);
    colors = Colours(1, 5, 0, -1, 1);
    EXPECT_EQ(colors,
              (std::vector<uint32_t>{0x123456, Pixel(0, 0), Pixel(0, 1), Pixel(0, 2), 0x123456}));
    // A transform that leaves the int range.
    MapXOffset = 1e300;
    EXPECT_EQ(Colours(1, 1, 0, 0, 1)[0], 0x123456u);
    MapXOffset = 0;

    // The last pixel cut short by the end of the file: missing, not half a colour.
    MapSize -= 1;
    colors = Colours(2, 1, 2, 2, 1);
    EXPECT_EQ(colors[0], Pixel(2, 2));
    EXPECT_EQ(colors[1], 0x123456u);
}

TEST_F(MappingGridColours, SwappedAndWordPixelsAndTheProgress)
{
    // 2 x 2 pixels of 32 bits: bytes 16, 32, 48, 64 and their variations.
    OpenMapFile({16, 32, 48, 64, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    Describe(2, 2, 32, 0, 8, 16);
    EXPECT_EQ(Colours(2, 2, 0, 0, 1),
              (std::vector<uint32_t>{0x40302010u, 0x04030201u, 0x08070605u, 0x0C0B0A09u}));
    MapSwapped = 1;
    EXPECT_EQ(Colours(1, 1, 0, 0, 1)[0], 0x10203040u);

    // 24 bits, swapped: a file written red, green, blue shows its true colours.
    Describe(5, 1, 24, 0, 15, 16);
    MapSwapped = 0;
    EXPECT_EQ(Colours(1, 1, 0, 0, 1)[0], 0x302010u);
    MapSwapped = 1;
    EXPECT_EQ(Colours(1, 1, 0, 0, 1)[0], 0x102030u);
    MapSwapped = 0;

    // The progress: once a row, 100 j / height, never 100.
    Describe(16, 1, 8, 0, 16, 16);
    MappingGrid grid;
    grid.width = 2;
    grid.height = 3;
    std::vector<int> seen;
    std::vector<uint32_t> colors;
    ComputeMappingColors(
        grid, colors,
        [](int percent, void *data) { static_cast<std::vector<int> *>(data)->push_back(percent); },
        &seen);
    EXPECT_EQ(seen, (std::vector<int>{0, 33, 66}));
    // An empty grid reads nothing and gives no colours.
    grid.height = 0;
    ComputeMappingColors(grid, colors);
    EXPECT_TRUE(colors.empty());
}

}  // namespace
