// The PNG readers: resulting depths and pixels, texts, parameters and failures.
#include "CodecsTestSupport.h"
#include "codecs/Png.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#if defined(__SANITIZE_ADDRESS__)
// The huge-header case asks for terabytes; let the allocator say no instead of aborting.
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1";
}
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
    std::vector<Bytes> rows;  // 3 pixels wide, 1 row
    Bytes grey, rgb;          // expected pixels without and with a bitmap
    int greyDepth;
};

TEST_F(PngRead, DepthAndPixelsByFileLayout)
{
    const DepthCase cases[] = {
        {"grey 1", 0, 1, {{0xA0}}, {255, 0, 255}, {255, 255, 255, 0, 0, 0, 255, 255, 255}, 8},
        {"grey 2", 0, 2, {{0x6C}}, {85, 170, 255}, {85, 85, 85, 170, 170, 170, 255, 255, 255}, 8},
        {"grey 4",
         0,
         4,
         {{0x1F, 0x80}},
         {17, 255, 136},
         {17, 17, 17, 255, 255, 255, 136, 136, 136},
         8},
        {"grey 8", 0, 8, {{1, 2, 3}}, {1, 2, 3}, {1, 1, 1, 2, 2, 2, 3, 3, 3}, 8},
        {"grey 16",
         0,
         16,
         {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF}},
         {0x12, 0xAB, 0xFF},
         {0x12, 0x12, 0x12, 0xAB, 0xAB, 0xAB, 0xFF, 0xFF, 0xFF},
         8},
        {"grey alpha 8",
         4,
         8,
         {{200, 255, 200, 0, 100, 255}},
         {200, 0, 100},
         {200, 200, 200, 0, 0, 0, 100, 100, 100},
         8},
        {"rgb 8",
         2,
         8,
         {{1, 2, 3, 4, 5, 6, 7, 8, 9}},
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         24},
        {"rgb 16",
         2,
         16,
         {{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0}},
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         24},
        {"rgba 8",
         6,
         8,
         {{10, 20, 30, 255, 40, 50, 60, 0, 70, 80, 90, 255}},
         {10, 20, 30, 0, 0, 0, 70, 80, 90},
         {10, 20, 30, 0, 0, 0, 70, 80, 90},
         24},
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
        {"rgba",
         PNG_COLOR_TYPE_RGB_ALPHA,
         {1, 2, 3, 0, 4, 5, 6, 255},
         {10, 20, 30},
         {10, 20, 30, 4, 5, 6}},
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
    for (int r = 0; r < 3; r++)
        fx.rows.push_back({0, 1, 2, 1, static_cast<uint8_t>(r % 3)});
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
    EXPECT_DOUBLE_EQ(gamma, 1.7);  // no gAMA chunk: kept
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
        for (int x = 0; x < 9; x++)
            row.push_back(static_cast<uint8_t>(y * 9 + x));
        fx.rows.push_back(row);
    }
    WritePng(path, fx);
    Result r = Read(path, false);
    ASSERT_EQ(r.status, 0);
    for (size_t i = 0; i < r.pixels.size(); i++)
        ASSERT_EQ(r.pixels[i], i) << i;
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
    const char *(*getters[])() = {
        Png_GetTextTitle,        Png_GetTextAuthor,   Png_GetTextDescription, Png_GetTextCopyright,
        Png_GetTextCreationTime, Png_GetTextSoftware, Png_GetTextDisclaimer,  Png_GetTextWarning,
        Png_GetTextSource,       Png_GetTextComment};
    for (auto get : getters)
        EXPECT_STREQ(get(), "");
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
    } cases[] = {{PNG_COLOR_TYPE_RGB, 8, 100, 3, 100},
                 {PNG_COLOR_TYPE_GRAY, 16, 10, 1, 20},
                 {PNG_COLOR_TYPE_GRAY, 1, 10, 1, 1},
                 {PNG_COLOR_TYPE_RGB_ALPHA, 16, 7, 4, 14}};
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
        for (int s = 24; s >= 0; s -= 8)
            ihdr.push_back(static_cast<uint8_t>(v >> s));
    ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(colorType), 0, 0, 0});
    Bytes raw(64, 0), packed(128);
    uLongf len = packed.size();
    compress(packed.data(), &len, raw.data(), raw.size());
    packed.resize(len);
    Bytes file = PngSignature();
    for (const Bytes &c :
         {MakeChunk("IHDR", ihdr), MakeChunk("IDAT", packed), MakeChunk("IEND", {})})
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
    badCrc[8 + 8 + 13] ^= 0xFF;  // the IHDR checksum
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

// A file built chunk by chunk from its header data and its unfiltered rows (each led by its
// filter byte): `before` between the header and the image data, `after` between the image
// data and the end chunk. Chunks are given whole (length, type, data, checksum), so that a
// test can also give one that claims more than it holds.
Bytes ChunkedPng(const Bytes &ihdr, const Bytes &raw, const std::vector<Bytes> &before,
                 const std::vector<Bytes> &after)
{
    Bytes packed(compressBound(raw.size()));
    uLongf len = packed.size();
    compress(packed.data(), &len, raw.data(), raw.size());
    packed.resize(len);
    Bytes file = PngSignature();
    auto add = [&file](const Bytes &c) { file.insert(file.end(), c.begin(), c.end()); };
    add(MakeChunk("IHDR", ihdr));
    for (const Bytes &c : before)
        add(c);
    add(MakeChunk("IDAT", packed));
    for (const Bytes &c : after)
        add(c);
    add(MakeChunk("IEND", {}));
    return file;
}

// A 1 x 1 grey file.
Bytes TinyPng(const std::vector<Bytes> &before, const std::vector<Bytes> &after)
{
    const Bytes ihdr = {0, 0, 0, 1, 0, 0, 0, 1, 8, PNG_COLOR_TYPE_GRAY, 0, 0, 0};
    return ChunkedPng(ihdr, {0, 0x5A}, before, after);  // filter byte, one grey pixel
}

// The start of a chunk that declares `length` data bytes but holds only `data`; the file
// ends there.
Bytes ClaimedChunk(const std::string &type, uint32_t length, const std::string &data)
{
    // Sized once and filled in place (growing it piece by piece sets off a false
    // buffer-overread warning in GCC 12's optimiser).
    Bytes c(4 + type.size() + data.size());
    for (int i = 0; i < 4; ++i)
        c[i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    std::copy(type.begin(), type.end(), c.begin() + 4);
    std::copy(data.begin(), data.end(), c.begin() + 4 + static_cast<std::ptrdiff_t>(type.size()));
    return c;
}

Bytes TextChunk(const std::string &key, const std::string &text)
{
    Bytes data(key.begin(), key.end());
    data.push_back(0);
    data.insert(data.end(), text.begin(), text.end());
    return MakeChunk("tEXt", data);
}

Bytes CompressedTextChunk(const std::string &key, const std::string &text)
{
    Bytes packed(compressBound(text.size()));
    uLongf len = packed.size();
    compress(packed.data(), &len, reinterpret_cast<const Bytef *>(text.data()), text.size());
    packed.resize(len);
    Bytes data(key.begin(), key.end());
    data.insert(data.end(), {0, 0});  // keyword end, compression method
    data.insert(data.end(), packed.begin(), packed.end());
    return MakeChunk("zTXt", data);
}

constexpr uint32_t ChunkLimit = 8u << 20;  // the largest ancillary chunk the readers take

// A chunk that claims hundreds of megabytes in a file of a few dozen bytes, or a critical chunk
// over the limit in a file that holds it all, fails at its header: the message says why, which
// shows that the reader stopped there, before the chunk's data was allocated (a reader that
// allocates the claimed size fails later, at the end of the file, with a read error).
TEST_F(PngRead, OversizedAncillaryChunksFailAtTheirHeader)
{
    const Bytes sig = PngSignature();
    Bytes small = sig;
    const Bytes ihdr = MakeChunk("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0});
    small.insert(small.end(), ihdr.begin(), ihdr.end());
    const Bytes claim = ClaimedChunk("tEXt", 400000000u, std::string("Title\0abcde", 11));
    small.insert(small.end(), claim.begin(), claim.end());
    ASSERT_EQ(small.size(), 52u);
    // A whole text chunk but for the last byte of its checksum, at the end of the file.
    Bytes cut = small;
    cut.resize(33);
    const Bytes whole = TextChunk("Title", "abc");
    cut.insert(cut.end(), whole.begin(), whole.end() - 1);

    const char *pastTheEnd = "runs past the end of the file";
    const char *overLimit = "over the size limit";
    struct Case {
        const char *name;
        Bytes file;
        const char *message;
        bool beforeImage;  // also seen by the properties reader
    } cases[] = {
        {"tEXt of 400 MB in 52 bytes", small, pastTheEnd, true},
        {"tEXt one byte short", cut, pastTheEnd, true},
        {"zTXt of 2^31 - 1 bytes",
         TinyPng({ClaimedChunk("zTXt", 0x7FFFFFFFu, std::string("Author\0\0x", 9))}, {}),
         pastTheEnd, true},
        {"iTXt after the image", TinyPng({}, {ClaimedChunk("iTXt", 300000000u, "Comment")}),
         pastTheEnd, false},
        {"critical chunk over the limit", TinyPng({MakeChunk("PLTE", Bytes(ChunkLimit + 1))}, {}),
         overLimit, true},
        {"oversized text cut short", TinyPng({ClaimedChunk("tEXt", ChunkLimit + 1, "Title")}, {}),
         pastTheEnd, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.path("claim.png");
        WriteFile(path, c.file);
        for (bool withBitmap : {false, true}) {
            ::testing::internal::CaptureStderr();
            Result r = Read(path, withBitmap);
            const std::string err = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
            EXPECT_TRUE(fake.made.empty());
        }
        int a, b, ch, w, h;
        ::testing::internal::CaptureStderr();
        const int status = Png_GetProperties(&a, &b, &ch, &w, &h, path.c_str());
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (c.beforeImage) {
            EXPECT_EQ(status, 1);
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
        } else {
            EXPECT_EQ(status, 0);  // the properties reader stops at the image data
        }
    }
}

// A 13 x 7 RGB file whose pixel (x, y) is (x, y, x + y).
Bytes RgbPng(const std::vector<Bytes> &before, const std::vector<Bytes> &after)
{
    const Bytes ihdr = {0, 0, 0, 13, 0, 0, 0, 7, 8, PNG_COLOR_TYPE_RGB, 0, 0, 0};
    Bytes raw;
    for (int y = 0; y < 7; y++) {
        raw.push_back(0);  // no row filter
        for (int x = 0; x < 13; x++)
            raw.insert(raw.end(), {uint8_t(x), uint8_t(y), uint8_t(x + y)});
    }
    return ChunkedPng(ihdr, raw, before, after);
}

Bytes InternationalTextChunk(const std::string &key, const std::string &text)
{
    Bytes data(key.begin(), key.end());
    data.insert(data.end(), {0, 0, 0, 0, 0});  // keyword end, not compressed, no language
    data.insert(data.end(), text.begin(), text.end());
    return MakeChunk("iTXt", data);
}

// A sound file with a text over the size limit: the text is passed over unread and its slot
// left empty, where it stands among the texts; the picture and the other texts read. A
// passed-over international text ends the scan of the texts as its entry would have.
TEST_F(PngRead, OversizedTextsArePassedOverAndTheRestReads)
{
    const std::string longTitle(8388603, 't');  // "Title", its terminator and this: 1 over
    const Bytes over = TextChunk("Title", longTitle);
    ASSERT_EQ(over.size(), 12u + ChunkLimit + 1);
    Bytes zdata = {'A', 'u', 't', 'h', 'o', 'r', 0, 0};
    zdata.resize(ChunkLimit + 1, 0x78);
    const Bytes zOver = MakeChunk("zTXt", zdata);
    const Bytes author = TextChunk("Author", "an author");
    const Bytes comment = CompressedTextChunk("Comment", "a comment");
    const Bytes title = TextChunk("Title", "a title");
    Bytes privateData(ChunkLimit + 1, 0x11);
    const Bytes privateChunk = MakeChunk("prVt", privateData);

    struct Case {
        const char *name;
        std::vector<Bytes> before;
        const char *title, *author, *comment;
    } cases[] = {
        {"the title over the limit", {comment, over, author}, "", "an author", "a comment"},
        {"a title, then one over the limit", {title, over, author}, "", "an author", ""},
        {"a title over the limit, then one", {over, title}, "a title", "", ""},
        {"a compressed text over the limit", {title, zOver, comment}, "a title", "", "a comment"},
        {"a private chunk over the limit", {privateChunk, title}, "a title", "", ""},
        {"a small compressed text that unpacks over the limit",
         {CompressedTextChunk("Author", std::string(ChunkLimit + 1, 'a')), title},
         "a title",
         "",
         ""},
        {"an international text over the limit ends the scan",
         {author, InternationalTextChunk("Title", longTitle), title},
         "",
         "an author",
         ""},
    };
    Bytes pixels;
    for (int y = 0; y < 7; y++)
        for (int x = 0; x < 13; x++)
            pixels.insert(pixels.end(), {uint8_t(x), uint8_t(y), uint8_t(x + y)});
    const std::string path = dir.path("big-text.png");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, RgbPng(c.before, {}));
        auto texts = [&c] {
            EXPECT_STREQ(Png_GetTextTitle(), c.title);
            EXPECT_STREQ(Png_GetTextAuthor(), c.author);
            EXPECT_STREQ(Png_GetTextComment(), c.comment);
        };
        for (bool withBitmap : {false, true}) {
            ResetPngModule();
            Result r = Read(path, withBitmap);
            ASSERT_EQ(r.status, 0);
            EXPECT_EQ(r.width, 13);
            EXPECT_EQ(r.height, 7);
            EXPECT_EQ(r.depth, 24);
            EXPECT_EQ(r.pixels, pixels);
            texts();
        }
        ResetPngModule();
        int rowBytes, depth, channels, w, h;
        ASSERT_EQ(Png_GetProperties(&rowBytes, &depth, &channels, &w, &h, path.c_str()), 0);
        EXPECT_EQ(w, 13);
        EXPECT_EQ(channels, 3);
        texts();
    }
}

// Texts of ordinary size, and one of exactly the limit, still read. (Every file here also
// ends with a chunk that reaches exactly to its end: the end chunk.)
TEST_F(PngRead, TextChunksWithinTheLimitStillRead)
{
    const std::string big(ChunkLimit - 8, 'd');  // "Comment", its terminator and the text
    const std::string path = dir.path("texts.png");
    WriteFile(path, TinyPng({TextChunk("Title", "a title"),
                             CompressedTextChunk("Author", std::string(5000, 'a')),
                             TextChunk("Comment", big)},
                            {}));
    Result r = Read(path, false);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.pixels, Bytes{0x5A});
    EXPECT_STREQ(Png_GetTextTitle(), "a title");
    EXPECT_EQ(std::string(Png_GetTextAuthor()), std::string(5000, 'a'));
    EXPECT_EQ(std::string(Png_GetTextComment()), big);

    int a, b, ch, w, h;
    ASSERT_EQ(Png_GetProperties(&a, &b, &ch, &w, &h, path.c_str()), 0);
    EXPECT_STREQ(Png_GetTextTitle(), "a title");
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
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
    WriteFile(path, Bytes(file.begin(), file.end() - 12));  // no IEND chunk

    ExpectFailedReads(Png_ReadBitmapFromFile, path, fake);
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
    for (size_t i = 0; i < px.size(); i++)
        px[i] = static_cast<uint8_t>(i * 11);
    Bytes original = px;
    Png_SetTextTitle("round trip", 1);
    std::string path = dir.path("rt.png");
    ASSERT_EQ(Png_SaveBitmapToFile(px.data(), 12, 24, 4, 2, path.c_str()), 0);
    Result r = Read(path, false);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.pixels, original);
    EXPECT_STREQ(Png_GetTextTitle(), "round trip");
}

}  // namespace
