// The single-channel pixel conversions.
#include "codecs/Jpg.h"
#include "codecs/Png.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One 24-bit row whose green bytes are the given values (red and blue set high).
Bytes GreenRow(const Bytes &greens, int bpp)
{
    Bytes row;
    for (uint8_t g : greens) {
        row.insert(row.end(), {255, g, 255});
        if (bpp == 4)
            row.push_back(255);
    }
    return row;
}

TEST(Convert, BlackAndWhiteFromGreenAgainstThreshold)
{
    const Bytes greens = {200, 0, 128, 127, 255, 1, 130, 90, 128, 0};
    struct Case {
        int bpp, threshold;
        Bytes want;
    } cases[] = {
        {3, 128, {0xAA, 0x80}},  // 1010 1010, then pixel 8 set, pixel 9 clear, rest 0
        {4, 128, {0xAA, 0x80}}, {3, 0, {0xFF, 0xC0}}, {3, 256, {0x00, 0x00}}, {3, 1, {0xBF, 0x80}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.threshold * 10 + c.bpp);
        Bytes src = GreenRow(greens, c.bpp);
        src.insert(src.end(), src.begin(), src.end());  // a second, identical row
        Bytes dst(4, 0x5A);
        Png_CopyRGBtoBW(dst.data(), src.data(), c.bpp, 10, 2, c.threshold);
        EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 2), c.want);
        EXPECT_EQ(Bytes(dst.begin() + 2, dst.end()), c.want);
    }

    // Pure red and pure blue have no green: 0 at every threshold above 0.
    Bytes rb = {255, 0, 0, 0, 0, 255};
    for (int t : {1, 100, 255}) {
        uint8_t out = 0xFF;
        Png_CopyRGBtoBW(&out, rb.data(), 3, 2, 1, t);
        EXPECT_EQ(out, 0);
    }
}

TEST(Convert, GreyIsTheGreenByteAlsoInPlace)
{
    Bytes px = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (auto copy : {Png_CopyRGBtoGray, Jpg_CopyRGBtoGray}) {
        Bytes three = px, four = px;
        Bytes out(4, 0);
        copy(out.data(), three.data(), 4, 3);
        EXPECT_EQ(out, (Bytes{2, 5, 8, 11}));
        copy(four.data(), four.data(), 3, 4);
        EXPECT_EQ(Bytes(four.begin(), four.begin() + 3), (Bytes{2, 6, 10}));
        Bytes untouched(2, 0x33);
        copy(untouched.data(), px.data(), 0, 3);
        EXPECT_EQ(untouched, Bytes(2, 0x33));
    }
}

}  // namespace
