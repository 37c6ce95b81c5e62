// The PNG readers: resulting depths and pixels, texts, parameters and failures.
#include "CodecTestUtil.h"
#include "codecs/Png.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#if defined(__SANITIZE_ADDRESS__)
// The huge-header case asks for terabytes; let the allocator say no instead of aborting.
extern "C" const char *__asan_default_options() { return "allocator_may_return_null=1"; }
#endif

using namespace codectest;

namespace {

class PngRead : public ::testing::Test {
protected:
    void SetUp() override { ResetPngModule(); }

    using Result = ReadResult;
    Result Read(const std::string &path, bool withBitmap)
    {
        return ReadPicture(Png_ReadBitmapFromFile, path, withBitmap);
    }
    ScratchDir dir;
    FakePictures fake;
};

struct DepthCase {
    const char *name;
    int colorType, bitDepth;
    std::vector<Bytes> rows; // 3 pixels wide, 1 row
    Bytes grey, rgb;         // expected pixels without and with a bitmap
    int greyDepth;
};

TEST_F(PngRead, DepthAndPixelsByFileLayout)
{
    const DepthCase cases[] = {
        {"grey 1", 0, 1, {{0xA0}}, {255, 0, 255}, {255, 255, 255, 0, 0, 0, 255, 255, 255}, 8},
        {"grey 2", 0, 2, {{0x6C}}, {85, 170, 255}, {85, 85, 85, 170, 170, 170, 255, 255, 255}, 8},
        {"grey 4", 0, 4, {{0x1F, 0x80}}, {17, 255, 136}, {17, 17, 17, 255, 255, 255, 136, 136, 136}, 8},
        {"grey 8", 0, 8, {{1, 2, 3}}, {1, 2, 3}, {1, 1, 1, 2, 2, 2, 3, 3, 3}, 8},
        {"grey 16", 0, 16, {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF}}, {0x12, 0xAB, 0xFF},
         {0x12, 0x12, 0x12, 0xAB, 0xAB, 0xAB, 0xFF, 0xFF, 0xFF}, 8},
        {"grey alpha 8", 4, 8, {{200, 255, 200, 0, 100, 255}}, {200, 0, 100},
         {200, 200, 200, 0, 0, 0, 100, 100, 100}, 8},
        {"rgb 8", 2, 8, {{1, 2, 3, 4, 5, 6, 7, 8, 9}}, {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {1, 2, 3, 4, 5, 6, 7, 8, 9}, 24},
        {"rgb 16", 2, 16, {{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0}},
         {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 24},
        {"rgba 8", 6, 8, {{10, 20, 30, 255, 40, 50, 60, 0, 70, 80, 90, 255}},
         {10, 20, 30, 0, 0, 0, 70, 80, 90}, {10, 20, 30, 0, 0, 0, 70, 80, 90}, 24},
    };
    for (const auto &c : cases) {
        for (bool withBitmap : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (withBitmap ? " with bitmap" : ""));
            PngFixture fx;
            fx.width = 3;
            fx.colorType = c.colorType;
            fx.bitDepth = c.bitDepth;
            fx.rows = c.rows;
            std::string path = dir.path("d.png");
            WritePng(path, fx);
            fake.made.clear();
            Result r = Read(path, withBitmap);
            ASSERT_EQ(r.status, 0);
            int depth = withBitmap ? 24 : c.greyDepth;
            EXPECT_EQ(r.depth, depth);
            EXPECT_EQ(r.width, 3);
            EXPECT_EQ(r.height, 1);
            EXPECT_EQ(r.rowBytes, 3 * depth / 8);
            // Transparent pixels are laid on black.
            EXPECT_EQ(r.pixels, withBitmap ? c.rgb : c.grey);
            if (withBitmap) {
                ASSERT_EQ(fake.made.size(), 1u);
                EXPECT_EQ(r.bitmap, 101);
                EXPECT_EQ(fake.made[0].pixelDepth, 24);
                EXPECT_EQ(fake.made[0].rowBytes, 9);
                EXPECT_TRUE(fake.made[0].colorTable.empty());
                EXPECT_FALSE(fake.made[0].mask);
                EXPECT_EQ(fake.made[0].bits, r.pixels);
            } else {
                EXPECT_TRUE(fake.made.empty());
            }
        }
    }
}

TEST_F(PngRead, TransparentPixelsTakeTheFileBackground)
{
    struct Case {
        const char *name;
        int colorType;
        Bytes row;
        std::vector<int> background;
        Bytes want;
    } cases[] = {
        {"grey alpha", PNG_COLOR_TYPE_GRAY_ALPHA, {200, 0, 200, 255}, {100}, {100, 200}},
        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, {1, 2, 3, 0, 4, 5, 6, 255}, {10, 20, 30}, {10, 20, 30, 4, 5, 6}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PngFixture fx;
        fx.width = 2;
        fx.colorType = c.colorType;
        fx.rows = {c.row};
        fx.background = c.background;
        std::string path = dir.path("bk.png");
        WritePng(path, fx);
        Result r = Read(path, false);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.pixels, c.want);
    }
}

TEST_F(PngRead, PaletteFileGivesRedGreenBlue)
{
    PngFixture fx;
    fx.width = 5;
    fx.height = 3;
    fx.colorType = PNG_COLOR_TYPE_PALETTE;
    fx.palette = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    for (int r = 0; r < 3; r++) fx.rows.push_back({0, 1, 2, 1, static_cast<uint8_t>(r % 3)});
    std::string path = dir.path("pal.png");
    WritePng(path, fx);
    Result r = Read(path, false);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.depth, 24);
    EXPECT_EQ(r.rowBytes, 15);
    ASSERT_EQ(r.pixels.size(), 45u);
    EXPECT_EQ(Bytes(r.pixels.begin(), r.pixels.begin() + 15),
              (Bytes{10, 20, 30, 40, 50, 60, 70, 80, 90, 40, 50, 60, 10, 20, 30}));
    EXPECT_EQ(Bytes(r.pixels.end() - 3, r.pixels.end()), (Bytes{70, 80, 90}));
}

TEST_F(PngRead, ReadingSetsTheParametersFromTheFile)
{
    Png_SetParameters(1.7, 1, 50.0, 9, 1);
    PngFixture fx;
    fx.width = 2;
    fx.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    fx.rows = {{1, 2, 3, 255, 4, 5, 6, 255}};
    std::string path = dir.path("plain.png");
    WritePng(path, fx);
    ASSERT_EQ(Read(path, false).status, 0);
    double gamma, res;
    int inter, level, alpha;
    Png_GetParameters(&gamma, &inter, &res, &level, &alpha);
    EXPECT_EQ(inter, 0);
    EXPECT_EQ(level, 0);
    EXPECT_DOUBLE_EQ(res, 28.0);
    EXPECT_DOUBLE_EQ(gamma, 1.7); // no gAMA chunk: kept
    EXPECT_EQ(alpha, 0);

    fx.interlace = true;
    fx.gamma = 0.5;
    fx.ppm = 3000;
    fx.width = 9;
    fx.height = 9;
    fx.colorType = PNG_COLOR_TYPE_GRAY;
    fx.rows.clear();
    for (int y = 0; y < 9; y++) {
        Bytes row;
        for (int x = 0; x < 9; x++) row.push_back(static_cast<uint8_t>(y * 9 + x));
        fx.rows.push_back(row);
    }
    WritePng(path, fx);
    Result r = Read(path, false);
    ASSERT_EQ(r.status, 0);
    for (size_t i = 0; i < r.pixels.size(); i++) ASSERT_EQ(r.pixels[i], i) << i;
    Png_GetParameters(&gamma, &inter, &res, &level, nullptr);
    EXPECT_EQ(inter, 1);
    EXPECT_NEAR(gamma, 0.5, 1e-5);
    EXPECT_DOUBLE_EQ(res, 30.0);
}

TEST_F(PngRead, TextsBeforeTheImageFillTheReadSlots)
{
    PngFixture fx;
    fx.rows = {{0}};
    fx.before = {{"Title", "the title", -1},
                   {"title", "lower case", -1},
                   {"Author", "first", 0},
                   {"CreationTime", "today", -1},
                   {"Creation Time", "standard key", -1},
                   {"Author", "second", -1}};
    fx.after = {{"Comment", "after the image", -1}};
    std::string path = dir.path("texts.png");
    WritePng(path, fx);
    ASSERT_EQ(Read(path, false).status, 0);
    EXPECT_STREQ(Png_GetTextTitle(), "the title");
    EXPECT_STREQ(Png_GetTextAuthor(), "second");
    EXPECT_STREQ(Png_GetTextCreationTime(), "today");
    EXPECT_STREQ(Png_GetTextComment(), "");
    EXPECT_STREQ(Png_GetTextDescription(), "");

    // An empty text or an international text ends the scan.
    for (int stopper : {-1, 1}) {
        fx.before = {{"Title", "kept", -1},
                       {"Copyright", stopper == -1 ? "" : "intl", stopper},
                       {"Source", "never seen", -1}};
        fx.after.clear();
        WritePng(path, fx);
        ASSERT_EQ(Read(path, false).status, 0);
        EXPECT_STREQ(Png_GetTextTitle(), "kept");
        EXPECT_STREQ(Png_GetTextCopyright(), "");
        EXPECT_STREQ(Png_GetTextSource(), "");
    }

    // A file without texts empties every slot, and the properties reader reads them too.
    fx.before.clear();
    WritePng(path, fx);
    ASSERT_EQ(Read(path, false).status, 0);
    const char *(*getters[])() = {Png_GetTextTitle,   Png_GetTextAuthor,     Png_GetTextDescription,
                                  Png_GetTextCopyright, Png_GetTextCreationTime, Png_GetTextSoftware,
                                  Png_GetTextDisclaimer, Png_GetTextWarning,  Png_GetTextSource,
                                  Png_GetTextComment};
    for (auto get : getters) EXPECT_STREQ(get(), "");
    fx.before = {{"Warning", "careful", 0}};
    WritePng(path, fx);
    int rowBytes, depth, channels, w, h;
    ASSERT_EQ(Png_GetProperties(&rowBytes, &depth, &channels, &w, &h, path.c_str()), 0);
    EXPECT_STREQ(Png_GetTextWarning(), "careful");
}

TEST_F(PngRead, PropertiesGiveTheHeaderValues)
{
    struct Case {
        int colorType, bitDepth, width, channels, rowBytes;
    } cases[] = {{PNG_COLOR_TYPE_RGB, 8, 100, 3, 100}, {PNG_COLOR_TYPE_GRAY, 16, 10, 1, 20},
                 {PNG_COLOR_TYPE_GRAY, 1, 10, 1, 1}, {PNG_COLOR_TYPE_RGB_ALPHA, 16, 7, 4, 14}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        PngFixture fx;
        fx.width = c.width;
        fx.height = 2;
        fx.colorType = c.colorType;
        fx.bitDepth = c.bitDepth;
        size_t rowLen = (size_t(c.width) * c.channels * c.bitDepth + 7) / 8;
        fx.rows = {Bytes(rowLen, 0x11), Bytes(rowLen, 0x22)};
        std::string path = dir.path("p.png");
        WritePng(path, fx);
        int rowBytes = -1, depth = -1, channels = -1, w = -1, h = -1;
        ASSERT_EQ(Png_GetProperties(&rowBytes, &depth, &channels, &w, &h, path.c_str()), 0);
        EXPECT_EQ(depth, c.bitDepth);
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(rowBytes, c.rowBytes);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, 2);
    }
}

// A grey 8-bit header of the given size followed by a short, valid image data stream.
Bytes HeaderOnlyPng(uint32_t w, uint32_t h, int colorType)
{
    Bytes ihdr;
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<uint8_t>(v >> s));
    ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(colorType), 0, 0, 0});
    Bytes raw(64, 0), packed(128);
    uLongf len = packed.size();
    compress(packed.data(), &len, raw.data(), raw.size());
    packed.resize(len);
    Bytes file = PngSignature();
    for (const Bytes &c : {MakeChunk("IHDR", ihdr), MakeChunk("IDAT", packed), MakeChunk("IEND", {})})
        file.insert(file.end(), c.begin(), c.end());
    return file;
}

TEST_F(PngRead, DamagedOrForeignFilesFailAndLeaveNothingOwned)
{
    PngFixture fx;
    fx.width = 16;
    fx.height = 16;
    fx.rows.assign(16, Bytes(16, 0x42));
    std::string good = dir.path("good.png");
    WritePng(good, fx);
    Bytes file = ReadFile(good);

    Bytes truncated(file.begin(), file.begin() + file.size() / 2);
    Bytes badCrc = file;
    badCrc[8 + 8 + 13] ^= 0xFF; // the IHDR checksum
    Bytes notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0};
    struct Case {
        const char *name;
        Bytes bytes;
    } cases[] = {{"truncated", truncated},
                 {"bad checksum", badCrc},
                 {"not a PNG", notPng},
                 {"empty", {}},
                 {"huge dimensions", HeaderOnlyPng(1000000, 1000000, PNG_COLOR_TYPE_RGB)},
                 {"width over the limit", HeaderOnlyPng(0x7FFFFFFF, 1, PNG_COLOR_TYPE_GRAY)}};
    for (const auto &c : cases) {
        for (bool withBitmap : {false, true}) {
            SCOPED_TRACE(c.name);
            std::string path = dir.path("bad.png");
            WriteFile(path, c.bytes);
            ::testing::internal::CaptureStderr();
            Result r = Read(path, withBitmap);
            ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(r.status, 1);
            EXPECT_TRUE(fake.made.empty());
        }
    }
    int a, b, ch, w, h;
    EXPECT_EQ(Png_GetProperties(&a, &b, &ch, &w, &h, dir.path("bad.png").c_str()), 1);
    EXPECT_EQ(Png_GetProperties(&a, &b, &ch, &w, &h, dir.path("missing.png").c_str()), 1);
    EXPECT_EQ(Read(dir.path("missing.png"), false).status, 1);
}

TEST_F(PngRead, FailedBitmapReleasesTheBuffer)
{
    PngFixture fx;
    fx.width = 2;
    fx.rows = {{5, 6}};
    std::string path = dir.path("b.png");
    WritePng(path, fx);
    fake.newBitmapStatus = -1;
    EXPECT_EQ(Read(path, true).status, 1);
}

// Damage after the image data shows only when the reader looks for the end chunk, after the
// pixels have arrived: the read fails and leaves no bitmap behind either.
TEST_F(PngRead, DamageAfterTheImageLeavesNoBitmap)
{
    PngFixture fx;
    fx.width = 4;
    fx.rows.assign(3, Bytes{1, 2, 3, 4});
    std::string good = dir.path("whole.png");
    WritePng(good, fx);
    Bytes file = ReadFile(good);
    ASSERT_GE(file.size(), 12u);
    ASSERT_EQ(std::string(file.end() - 8, file.end() - 4), "IEND");
    std::string path = dir.path("no_end.png");
    WriteFile(path, Bytes(file.begin(), file.end() - 12)); // no IEND chunk

    for (bool withBitmap : {false, true}) {
        SCOPED_TRACE(withBitmap);
        fake.made.clear();
        fake.discarded.clear();
        ::testing::internal::CaptureStderr();
        Result r = Read(path, withBitmap);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(fake.made.size(), fake.discarded.size()) << "a bitmap outlived the failed read";
    }
}

TEST_F(PngRead, ReadControlPutsTheBitmapInTheControlAndDiscardsIt)
{
    PngFixture fx;
    fx.width = 2;
    fx.colorType = PNG_COLOR_TYPE_RGB;
    fx.rows = {{1, 2, 3, 4, 5, 6}};
    std::string path = dir.path("c.png");
    WritePng(path, fx);
    ASSERT_EQ(Png_ReadControlFromFile(7, 8, 9, path.c_str()), 0);
    ASSERT_EQ(fake.setCtrl.size(), 1u);
    EXPECT_EQ(fake.setCtrl[0].panel, 7);
    EXPECT_EQ(fake.setCtrl[0].control, 8);
    EXPECT_EQ(fake.setCtrl[0].imageId, 9);
    EXPECT_EQ(fake.setCtrl[0].bitmap, 101);
    EXPECT_EQ(fake.discarded, std::vector<int>{101});

    fake.setCtrlStatus = -1;
    EXPECT_EQ(Png_ReadControlFromFile(7, 8, 9, path.c_str()), 1);
    EXPECT_EQ(fake.discarded.size(), 2u);

    fake.setCtrl.clear();
    EXPECT_EQ(Png_ReadControlFromFile(7, 8, 9, dir.path("none.png").c_str()), 1);
    EXPECT_TRUE(fake.setCtrl.empty());
}

// What the writer writes, the reader reads back, texts included.
TEST_F(PngRead, WriterAndReaderAgree)
{
    Bytes px(4 * 3 * 2);
    for (size_t i = 0; i < px.size(); i++) px[i] = static_cast<uint8_t>(i * 11);
    Bytes original = px;
    Png_SetTextTitle("round trip", 1);
    std::string path = dir.path("rt.png");
    ASSERT_EQ(Png_SaveBitmapToFile(px.data(), 12, 24, 4, 2, path.c_str()), 0);
    Result r = Read(path, false);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.pixels, original);
    EXPECT_STREQ(Png_GetTextTitle(), "round trip");
}

} // namespace
