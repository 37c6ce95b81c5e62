// A raw layout's arithmetic on the value: row bytes, the 32-bit total and its wrap, the exact
// total, the footer and the fit rule, the unit count; both files' layouts (the data file's at
// any stored depth, the mapping file's at 8, 24 or 32 bits), and the data file's names as the
// parts of its instance.

#include "EngineTestSupport.h"
#include "engine/RawLayout.h"

#include <cstdint>

namespace {

RawLayout Layout(uint32_t width, int depth, int align, uint32_t height, uint32_t skip,
                 uint32_t fileSize = 0, uint32_t depths = AnyStoredDepth)
{
    RawLayout l;
    l.width = width;
    l.pixDepth = depth;
    l.align32 = align;
    l.height = height;
    l.skip = skip;
    l.fileSize = fileSize;
    l.depths = depths;
    return l;
}

TEST(RawLayoutSizes, RowBytesTheWrappedTotalAndTheExactTotal)
{
    struct Case {
        uint32_t width;
        int depth;
        int align;
        uint32_t height;
        uint32_t skip;
        uint32_t rowBytes;
        uint32_t wrapped;
        uint64_t exact;
    };
    const Case cases[] = {
        {0, 8, 0, 10, 100, 0, 100, 100},  // no width: the header alone
        {0, 24, 1, 3, 7, 0, 7, 7},        // no width, aligned: still no row
        {5, 8, 0, 0, 7, 5, 7, 7},         // no height: the header alone
        {6, 8, 0, 3, 7, 6, 25, 25},
        {6, 8, 1, 3, 7, 8, 31, 31},
        {5, 24, 0, 2, 0, 15, 30, 30},
        {5, 24, 1, 2, 0, 16, 32, 32},  // padded to a word
        {5, 32, 0, 3, 7, 20, 67, 67},
        {5, 32, 1, 3, 7, 20, 67, 67},  // a 32-bit row is always whole words
        {4, 8, 0, 3, 0, 4, 12, 12},
        {4, 8, 1, 3, 0, 4, 12, 12},  // already a word: no padding
        {3, 8, 1, 2, 0, 4, 8, 8},    // 3 x 2 aligned covers 8 bytes, not 6
        {3, 16, 0, 2, 10, 6, 22, 22},
        {3, 16, 1, 2, 10, 8, 26, 26},
        {7, 64, 1, 1, 0, 56, 56, 56},
        {536870912, 8, 0, 5, 512, 0, 512,
         2684355072ull},  // Width x 8 wraps to 0; the exact total does not
        {536870913, 8, 0, 1, 0, 1, 1, 536870913ull},               // ... and to 8 bits
        {0x40000000u, 32, 0, 1, 16, 0, 16, 16u + 0x100000000ull},  // a 4 GiB row wraps to 0
        {65536, 8, 0, 65537, 0, 65536, 65536, 4295032832ull},      // the wrapped total looks tiny
        {100000, 32, 0, 100000, 0, 400000, 1345294336u, 40000000000ull},
        {16, 8, 0, 1, 0xFFFFFFF0u, 16, 0, 4294967296ull},  // header plus one row passes 4 GiB
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " @" << c.depth
                                        << " align " << c.align << " skip " << c.skip);
        RawLayout l = Layout(c.width, c.depth, c.align, c.height, c.skip);
        EXPECT_EQ(TotalSize(l), c.wrapped);
        EXPECT_EQ(l.rowBytes, c.rowBytes);
        l.rowBytes = 12345;  // the exact total derives the row size itself, and sets it
        EXPECT_EQ(ExactTotalSize(l), c.exact);
        EXPECT_EQ(l.rowBytes, c.rowBytes);
    }
}

// The footer and "the description fits the file" come from the exact total, never from the
// wrapped one; totals of 2^64 bytes or more are held at the largest value instead of wrapping to
// a small one that would pass, and a shortfall of 2^63 or more gives INT64_MIN.
TEST(RawLayoutSizes, TheFooterAndTheFitRuleUseTheExactTotal)
{
    constexpr uint64_t Max = UINT64_MAX;
    constexpr int64_t Min = INT64_MIN;
    struct Case {
        const char *what;
        uint32_t width;
        int depth;
        int align;
        uint32_t height;
        uint32_t skip;
        uint32_t fileSize;
        uint64_t exact;
        bool fits;
        int64_t footer;
    };
    const Case cases[] = {
        {"the wrapped total (65536) would pass", 65536, 8, 0, 65537, 0, 65536, 4295032832ull, false,
         65536ll - 4295032832ll},
        {"exactly the file", 30, 8, 0, 30, 100, 1000, 1000, true, 0},
        {"one byte short", 30, 8, 0, 30, 100, 999, 1000, false, -1},
        {"one byte more", 30, 8, 0, 30, 100, 1001, 1000, true, 1},
        {"the largest file, past 4 GiB", 1, 8, 0, 1, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x100000000ull,
         false, -1},
        {"a row wrapped to 0", 536870912, 8, 0, 1, 0, 4096, 536870912, false, 4096ll - 536870912ll},
        {"a 24-bit aligned mapping row over", 5, 24, 1, 4, 0, 63, 64, false, -1},
        {"no width, no height", 0, 8, 0, 0, 0, 0, 0, true, 0},
        // 2^31 samples of 8 bytes make 2^34-byte rows; 2^30 of them are 2^64 bytes.
        {"2^64", 0x80000000u, 64, 0, 0x40000000u, 0, 0xFFFFFFFFu, Max, false, Min},
        {"2^64 behind a header", 0x80000000u, 64, 0, 0x40000000u, 16, 4096, Max, false, Min},
        {"2^64 aligned", 0x80000000u, 64, 1, 0x40000001u, 0, 0xFFFFFFFFu, Max, false, Min},
        {"the largest description", 0xFFFFFFFFu, 64, 1, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, Max,
         false, Min},
        {"(2^35 - 8) x (2^29 + 1)", 0xFFFFFFFFu, 64, 0, 0x20000001u, 0, 0xFFFFFFFFu, Max, false,
         Min},
        {"just below 2^64, held exactly", 0x80000000u, 64, 0, 0x3FFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
         0xFFFFFFFC00000000ull + 0xFFFFFFFFull, false, Min},
        {"2^64 - 2^32", 0xFFFFFFFFu, 64, 0, 0x20000000u, 0, 0xFFFFFFFFu, 0xFFFFFFFF00000000ull,
         false, Min},
        {"2^63: the footer is still a number", 0x80000000u, 64, 0, 0x20000000u, 0, 100,
         0x8000000000000000ull, false, Min + 100},
        {"2^62", 0x80000000u, 64, 0, 0x10000000u, 0, 100, 0x4000000000000000ull, false,
         100 - 0x4000000000000000ll},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RawLayout l = Layout(c.width, c.depth, c.align, c.height, c.skip, c.fileSize);
        EXPECT_EQ(ExactTotalSize(l), c.exact);
        EXPECT_EQ(FitsFile(l), c.fits);
        EXPECT_EQ(FooterBytes(l), c.footer);
    }
}

// The units after the header: by depth and alignment, and only at the depths the file may have
// (the mapping file has no 16- or 64-bit pixels).
TEST(RawLayoutSizes, TheUnitCountFollowsTheDepthsTheFileMayHave)
{
    struct Case {
        uint32_t depths;
        int depth;
        int align;
        uint32_t fileSize;
        uint32_t skip;
        uint32_t units;
    };
    const Case cases[] = {
        {AnyStoredDepth, 8, 0, 1000, 0, 1000},
        {AnyStoredDepth, 16, 0, 1000, 0, 500},
        {AnyStoredDepth, 24, 0, 1000, 1, 333},
        {AnyStoredDepth, 32, 1, 1004, 0, 251},
        {AnyStoredDepth, 64, 0, 1000, 0, 125},
        {AnyStoredDepth, 12, 0, 1000, 0, 0},  // no stored depth
        {AnyStoredDepth, 8, 0, 100, 101, 0},  // the header beyond the end of the file
        {ColourDepths, 8, 0, 1000, 0, 1000},
        {ColourDepths, 24, 1, 1000, 0, 250},
        {ColourDepths, 24, 0, 999, 0, 333},
        {ColourDepths, 32, 0, 1000, 0, 250},
        {ColourDepths, 16, 0, 1000, 0, 0},
        {ColourDepths, 64, 0, 1000, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileSize << " - " << c.skip << " bytes @" << c.depth
                                        << " align " << c.align << " depths " << c.depths);
        const RawLayout l = Layout(0, c.depth, c.align, 0, c.skip, c.fileSize, c.depths);
        EXPECT_EQ(CountUnits(l), c.units);
        EXPECT_EQ(DepthAllowed(l), c.depth % 8 == 0 && (c.depths & DepthBit(c.depth)) != 0);
    }
    // The count of a byte count of the caller's: 2 GiB or more after the header counts.
    EXPECT_EQ(CountUnits(Layout(0, 8, 0, 0, 0), 3000000000ll), 3000000000u);
    EXPECT_EQ(CountUnits(Layout(0, 8, 0, 0, 0), -1), 0u);
}

// The open file's names are the parts of DataLayout, the named totals its arithmetic, and the
// reset puts every start value back.
TEST(DataLayoutNames, AreThePartsOfTheInstanceAndResetTogether)
{
    ResetGeometry();
    Width = 6;
    Height = 3;
    Skip = 7;
    FilePixDepth = 8;
    Align32 = 1;
    FileSize = 30;
    Swapped = 1;
    Effect = 2;
    EXPECT_EQ(DataLayout.width, 6u);
    EXPECT_EQ(DataLayout.swapped, 1);
    EXPECT_EQ(DataLayout.effect, 2);
    EXPECT_EQ(GetTotSize(), 31u);
    EXPECT_EQ(FileRowBytes, 8u);
    EXPECT_EQ(DataLayout.rowBytes, 8u);
    EXPECT_EQ(GetExactTotSize(), 31u);
    EXPECT_EQ(FooterBytes(), -1);
    EXPECT_EQ(DescriptionFitsFile(), 0);
    FileSize = 31;
    EXPECT_EQ(DescriptionFitsFile(), 1);

    ImgPixDepth = 24;
    Signed = UseScaling = FromFloat = 1;
    ResetDataFile();
    EXPECT_EQ(FileHandle, NoFile);
    EXPECT_EQ(Width, 0u);
    EXPECT_EQ(Height, 0u);
    EXPECT_EQ(Skip, 0u);
    EXPECT_EQ(FileSize, 0u);
    EXPECT_EQ(FilePixDepth, 8);
    EXPECT_EQ(Align32 + Swapped + Effect, 0);
    EXPECT_EQ(FileRowBytes, 0u);
    EXPECT_EQ(DataLayout.depths, AnyStoredDepth);
    EXPECT_EQ(ImgPixDepth, 8);
    EXPECT_EQ(Signed + UseScaling + FromFloat, 0);
}

}  // namespace
