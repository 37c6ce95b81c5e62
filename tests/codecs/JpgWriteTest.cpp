// The JPEG writer: colour order, quality, rows with fill bytes and the failure paths.
#include "CodecsTestSupport.h"
#include "codecs/Jpg.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace codectest;

namespace {

// Three vertical bands, red, green and blue, wide enough to survive chroma subsampling.
constexpr int W = 48, H = 16;
const uint8_t Bands[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

Bytes BandPicture(int bytesPerPixel, bool bgr, int rowBytes)
{
    Bytes px(size_t(rowBytes) * H, 0x77);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            const uint8_t *c = Bands[x / 16];
            uint8_t *p = &px[size_t(y) * rowBytes + size_t(x) * bytesPerPixel];
            p[0] = bgr ? c[2] : c[0];
            p[1] = c[1];
            p[2] = bgr ? c[0] : c[2];
            if (bytesPerPixel == 4)
                p[3] = 0x99;
        }
    return px;
}

void ExpectBands(const DecodedJpeg &jpg)
{
    ASSERT_TRUE(jpg.ok);
    ASSERT_EQ(jpg.components, 3);
    ASSERT_EQ(jpg.width, W);
    ASSERT_EQ(jpg.height, H);
    for (int band = 0; band < 3; band++) {
        const uint8_t *p = &jpg.pixels[(size_t(H / 2) * W + band * 16 + 8) * 3];
        for (int ch = 0; ch < 3; ch++)
            EXPECT_NEAR(p[ch], Bands[band][ch], 12) << "band " << band << " channel " << ch;
    }
}

TEST(JpgWrite, ColoursKeepTheirPlaceFor24And32Bits)
{
    ScratchDir dir;
    struct Case {
        int bpp, rowBytes;
        bool bgr;
    } cases[] = {{3, W * 3, false}, {4, W * 4, true}, {3, W * 3 + 5, false}, {4, W * 4 + 8, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rowBytes);
        Bytes px = BandPicture(c.bpp, c.bgr, c.rowBytes);
        std::string path = dir.path("bands.jpg");
        ASSERT_EQ(Jpg_SaveBitmapToFile(px.data(), c.rowBytes, c.bpp * 8, W, H, path.c_str(), 90),
                  0);
        ExpectBands(DecodeJpeg(path));
        if (c.bpp == 4 && c.rowBytes == W * 4) {
            // The caller's buffer now starts with the picture as red, green, blue.
            Bytes rgb = BandPicture(3, false, W * 3);
            EXPECT_TRUE(std::equal(rgb.begin(), rgb.end(), px.begin()));
        }
    }
}

TEST(JpgWrite, GreyPictureIsOneComponent)
{
    ScratchDir dir;
    Bytes px(W * H);
    for (size_t i = 0; i < px.size(); i++)
        px[i] = static_cast<uint8_t>((i % W) * 5);
    std::string path = dir.path("grey.jpg");
    ASSERT_EQ(Jpg_SaveBitmapToFile(px.data(), W, 8, W, H, path.c_str(), 95), 0);
    DecodedJpeg jpg = DecodeJpeg(path);
    ASSERT_TRUE(jpg.ok);
    EXPECT_EQ(jpg.components, 1);
    for (int x = 0; x < W; x += 7)
        EXPECT_NEAR(jpg.pixels[size_t(5) * W + x], x * 5, 6) << x;
}

TEST(JpgWrite, QualityReachesTheLibrary)
{
    ScratchDir dir;
    for (int quality : {5, 50, 75, 100}) {
        SCOPED_TRACE(quality);
        Bytes px = BandPicture(3, false, W * 3);
        std::string path = dir.path("q.jpg");
        ASSERT_EQ(Jpg_SaveBitmapToFile(px.data(), W * 3, 24, W, H, path.c_str(), quality), 0);
        DecodedJpeg jpg = DecodeJpeg(path);
        ASSERT_TRUE(jpg.ok);
        EXPECT_EQ(jpg.lumaTable, LumaTableForQuality(quality));
    }
}

TEST(JpgWrite, CopyRGB32to24RepacksInPlace)
{
    Bytes px = {0x10, 0x20, 0x30, 0x40, 0x11, 0x21, 0x31, 0x41, 0x12, 0x22, 0x32, 0x42};
    Jpg_CopyRGB32to24(px.data(), px.data(), 3);
    EXPECT_EQ(Bytes(px.begin(), px.begin() + 9),
              (Bytes{0x30, 0x20, 0x10, 0x31, 0x21, 0x11, 0x32, 0x22, 0x12}));
}

TEST(JpgWrite, FailuresReturnOneAndLeaveTheTargetAlone)
{
    ScratchDir dir;
    const Bytes previous = {'o', 'l', 'd'};
    std::string target = dir.path("target.jpg");
    struct Case {
        const char *name;
        int depth, width, height, rowBytes;
        const char *message;  // start of what reaches stderr
    } cases[] = {
        {"16 bits", 16, 8, 8, 16, ""},
        {"depth 40", 40, 8, 8, 40, ""},
        {"width 0", 24, 0, 8, 24, ""},
        {"height 0", 24, 8, 0, 24, ""},
        {"short rows", 24, 8, 8, 23, ""},
        {"beyond the library's size limit", 8, 65501, 1, 65501,
         "Maximum supported image dimension"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(target, previous);
        Bytes px(size_t(std::max(c.rowBytes, 1)) * std::max(c.height, 1), 5);
        ::testing::internal::CaptureStderr();
        int result = Jpg_SaveBitmapToFile(px.data(), c.rowBytes, c.depth, c.width, c.height,
                                          target.c_str(), 75);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, 1);
        EXPECT_EQ(ReadFile(target), previous);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"target.jpg"});
        if (*c.message)
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
        else
            EXPECT_EQ(err, "");
    }

    std::string missing = dir.path("no/such/folder.jpg");
    Bytes px(8 * 8 * 3, 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Jpg_SaveBitmapToFile(px.data(), 24, 24, 8, 8, missing.c_str(), 75), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "can't open " + missing + "\n");
}

}  // namespace
