// The PNG writer: layouts, chunks and their values, and the failure paths.
#include "CodecsTestSupport.h"
#include "codecs/Png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

using namespace codectest;

namespace {

// Each test starts from a reset PNG module, because texts and parameters set for one save stay in
// effect for later saves (see the end of ChunksInOrderWithTheirValues). dir gives each test its
// own folder, whose entries the failure tests also check.
class PngWrite : public ::testing::Test {
protected:
    void SetUp() override { ResetPngModule(); }
    ScratchDir dir;
};

// One save and what decoding it must give: depth, alpha32, width, height and input go into the
// writer, and colorType, bitDepth, sbit and rows are the expected results.
struct LayoutCase {
    const char *name;
    int depth, alpha32, width, height;
    Bytes input;
    int colorType, bitDepth;
    Bytes sbit;  // empty: no sBIT chunk
    std::vector<Bytes> rows;
};

TEST_F(PngWrite, LayoutByDepthAndAlpha)
{
    // In these cases, 16-bit input keeps only the first byte of each pair as grey unless alpha32
    // is set, in which case the pair becomes grey and alpha. 32-bit input has its bytes 0 and 2
    // swapped, so {0x10,0x20,0x30} becomes {0x30,0x20,0x10}, and byte 3 is kept only with alpha32.
    // 1-bit input becomes a palette image.
    const LayoutCase cases[] = {
        {"1-bit",
         1,
         0,
         10,
         2,
         {0xA5, 0xC0, 0x0F, 0x40},
         PNG_COLOR_TYPE_PALETTE,
         1,
         {},
         {{0xA5, 0xC0}, {0x0F, 0x40}}},
        {"8-bit",
         8,
         1,
         3,
         2,
         {1, 2, 3, 4, 5, 6},
         PNG_COLOR_TYPE_GRAY,
         8,
         {8},
         {{1, 2, 3}, {4, 5, 6}}},
        {"16-bit alpha",
         16,
         1,
         2,
         1,
         {10, 200, 20, 100},
         PNG_COLOR_TYPE_GRAY_ALPHA,
         8,
         {8, 8},
         {{10, 200, 20, 100}}},
        {"16-bit grey",
         16,
         0,
         4,
         1,
         {1, 9, 2, 9, 3, 9, 4, 9},
         PNG_COLOR_TYPE_GRAY,
         8,
         {8},
         {{1, 2, 3, 4}}},
        {"24-bit",
         24,
         1,
         3,
         2,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
         PNG_COLOR_TYPE_RGB,
         8,
         {8, 8, 8},
         {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}}},
        {"32-bit alpha",
         32,
         1,
         2,
         2,
         {0x10, 0x20, 0x30, 0x40, 0x11, 0x21, 0x31, 0x41, 0x12, 0x22, 0x32, 0x42, 0x13, 0x23, 0x33,
          0x43},
         PNG_COLOR_TYPE_RGB_ALPHA,
         8,
         {8, 8, 8, 8},
         {{0x30, 0x20, 0x10, 0x40, 0x31, 0x21, 0x11, 0x41},
          {0x32, 0x22, 0x12, 0x42, 0x33, 0x23, 0x13, 0x43}}},
        {"32-bit no alpha",
         32,
         0,
         2,
         2,
         {0x10, 0x20, 0x30, 0x40, 0x11, 0x21, 0x31, 0x41, 0x12, 0x22, 0x32, 0x42, 0x13, 0x23, 0x33,
          0x43},
         PNG_COLOR_TYPE_RGB,
         8,
         {8, 8, 8},
         {{0x30, 0x20, 0x10, 0x31, 0x21, 0x11}, {0x32, 0x22, 0x12, 0x33, 0x23, 0x13}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the fifth argument, the alpha flag, varies across these cases. Gamma, interlace and
        // resolution are zero, and -1 is the level value the other tests also pass when level is
        // not under test.
        Png_SetParameters(0, 0, 0, -1, c.alpha32);
        Bytes pixels = c.input;
        // The input holds whole rows with no padding, so the stride is its size over the height: 4
        // bytes over 2 rows gives 2 for the 1-bit case, 16 over 2 gives 8 for 32-bit.
        int rowBytes = static_cast<int>(pixels.size()) / c.height;
        std::string path = dir.path(std::string(c.name) + ".png");
        ASSERT_EQ(
            Png_SaveBitmapToFile(pixels.data(), rowBytes, c.depth, c.width, c.height, path.c_str()),
            0);
        DecodedPng png = DecodePng(path);
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.colorType, c.colorType);
        EXPECT_EQ(png.bitDepth, c.bitDepth);
        EXPECT_EQ(png.interlace, PNG_INTERLACE_NONE);
        // For width 10, 10 % 8 is 2 and 0xFF00 >> 2 is 0x3FC0, which truncates to 0xC0. This keeps
        // the two pixels' bits of the last byte and clears the rest before comparing.
        if (c.depth == 1)  // libpng leaves the unused low bits of the last byte undefined
            for (auto &row : png.rows)
                row.back() &= static_cast<uint8_t>(0xFF00 >> (c.width % 8));
        EXPECT_EQ(png.rows, c.rows);
        auto chunks = PngChunks(ReadFile(path));
        const Chunk *sbit = FindChunk(chunks, "sBIT");
        // An empty expected sBIT marks the palette case, which must instead carry a two-entry
        // palette: black, then white.
        if (c.sbit.empty()) {
            EXPECT_EQ(sbit, nullptr);
            const Chunk *plte = FindChunk(chunks, "PLTE");
            ASSERT_NE(plte, nullptr);
            EXPECT_EQ(plte->data, (Bytes{0, 0, 0, 255, 255, 255}));
        } else {
            ASSERT_NE(sbit, nullptr);
            EXPECT_EQ(sbit->data, c.sbit);
        }
    }
}

TEST_F(PngWrite, ChunksInOrderWithTheirValues)
{
    // Four text slots are touched. The comment's second argument of 1 asks for compression, and
    // the description is set and then cleared with nullptr, so it must not appear.
    Png_SetTextTitle("a title", 0);
    Png_SetTextSoftware("made here", 0);
    Png_SetTextComment("a compressed comment", 1);
    Png_SetTextDescription("gone again", 0);
    Png_SetTextDescription(nullptr, 0);
    // A 3 by 2 picture at 24 bits is 18 bytes, which is 9 bytes per row.
    Bytes pixels(3 * 2 * 3, 7);
    std::string path = dir.path("chunks.png");
    ASSERT_EQ(Png_SaveBitmapToFile(pixels.data(), 9, 24, 3, 2, path.c_str()), 0);

    auto chunks = PngChunks(ReadFile(path));
    EXPECT_EQ(ChunkTypes(chunks),
              (std::vector<std::string>{"IHDR", "gAMA", "sBIT", "oFFs", "pHYs", "tEXt", "tEXt",
                                        "zTXt", "IDAT", "IEND"}));
    // The gAMA value that is written when no gamma has been given; the zero-gamma case in
    // ResolutionGammaInterlaceAndLevel expects the same value.
    EXPECT_EQ(BE32(FindChunk(chunks, "gAMA")->data.data()), 45455u);
    const Bytes &offs = FindChunk(chunks, "oFFs")->data;
    // Two 4-byte offsets of zero followed by a unit byte of zero.
    EXPECT_EQ(offs, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const Bytes &phys = FindChunk(chunks, "pHYs")->data;
    // Both axes carry the same pixels per unit, and a unit byte of 1 means pixels per metre in
    // PNG.
    EXPECT_EQ(BE32(&phys[0]), 2834u);
    EXPECT_EQ(BE32(&phys[4]), 2834u);
    EXPECT_EQ(phys[8], 1);

    DecodedPng png = DecodePng(path);
    // Only three texts are decoded, in slot order, so the cleared description is indeed absent.
    ASSERT_EQ(png.texts.size(), 3u);
    EXPECT_EQ(png.texts[0].key, "Title");
    EXPECT_EQ(png.texts[0].text, "a title");
    EXPECT_EQ(png.texts[1].key, "Software");
    EXPECT_EQ(png.texts[2].key, "Comment");
    EXPECT_EQ(png.texts[2].text, "a compressed comment");
    EXPECT_EQ(png.texts[2].compression, PNG_TEXT_COMPRESSION_zTXt);

    // Texts persist into the next file until changed.
    std::string second = dir.path("second.png");
    Bytes again(3 * 2 * 3, 9);
    ASSERT_EQ(Png_SaveBitmapToFile(again.data(), 9, 24, 3, 2, second.c_str()), 0);
    EXPECT_EQ(DecodePng(second).texts.size(), 3u);
}

TEST_F(PngWrite, NoTextSlotWritesNoTextChunk)
{
    // After the reset in SetUp no text slot holds anything, so the file must carry no text chunk
    // of any of the three kinds.
    Bytes pixels(4, 1);
    std::string path = dir.path("plain.png");
    ASSERT_EQ(Png_SaveBitmapToFile(pixels.data(), 2, 8, 2, 2, path.c_str()), 0);
    for (const auto &type : ChunkTypes(PngChunks(ReadFile(path))))
        EXPECT_TRUE(type != "tEXt" && type != "zTXt" && type != "iTXt") << type;
}

TEST_F(PngWrite, ResolutionGammaInterlaceAndLevel)
{
    struct Case {
        double gamma, resolution;
        int interlaced;
        uint32_t ppm, gama;
    } cases[] = {
        {1.0, 28.0, 0, 2800, 100000}, {2.2, 28.35, 5, 2835, 220000}, {0, 0, 1, 2800, 45455}};
    Bytes src(16 * 16);
    // i * 7 truncated to a byte gives every row different content, so a row misplaced by
    // interlacing would be caught.
    for (size_t i = 0; i < src.size(); i++)
        src[i] = static_cast<uint8_t>(i * 7);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ppm);
        Png_SetParameters(c.gamma, c.interlaced, c.resolution, -1, 0);
        Bytes pixels = src;
        std::string path = dir.path("r.png");
        ASSERT_EQ(Png_SaveBitmapToFile(pixels.data(), 16, 8, 16, 16, path.c_str()), 0);
        auto chunks = PngChunks(ReadFile(path));
        EXPECT_EQ(BE32(FindChunk(chunks, "pHYs")->data.data()), c.ppm);
        EXPECT_EQ(BE32(FindChunk(chunks, "gAMA")->data.data()), c.gama);
        DecodedPng png = DecodePng(path);
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.interlace, c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE);
        for (int r = 0; r < 16; r++)
            EXPECT_EQ(png.rows[r], Bytes(src.begin() + r * 16, src.begin() + r * 16 + 16));
    }

    // Level 0 stores the data, level 9 compresses it.
    Bytes flat(64 * 64, 0x55);
    std::string stored = dir.path("stored.png"), packed = dir.path("packed.png");
    Png_SetParameters(0, 0, 0, 0, 0);
    ASSERT_EQ(Png_SaveBitmapToFile(flat.data(), 64, 8, 64, 64, stored.c_str()), 0);
    Png_SetParameters(0, 0, 0, 9, 0);
    ASSERT_EQ(Png_SaveBitmapToFile(flat.data(), 64, 8, 64, 64, packed.c_str()), 0);
    // At level 0 the file is larger than the 4096 raw bytes, since stored deflate blocks add
    // framing. Level 9 shrinks the uniform data below 500 bytes.
    EXPECT_GT(ReadFile(stored).size(), 64u * 64u);
    EXPECT_LT(ReadFile(packed).size(), 500u);
}

TEST_F(PngWrite, RowsWithFillBytesAreCompactedRowByRow)
{
    struct Case {
        int depth, alpha32, rowBytes;
    } cases[] = {{32, 0, 20}, {32, 1, 20}, {16, 0, 12}, {24, 0, 16}, {8, 0, 8}};
    const int w = 3, h = 3;
    for (const auto &c : cases) {
        // Labels the trace with depth and flag together, for example 321 for 32 bits with alpha.
        SCOPED_TRACE(c.depth * 10 + c.alpha32);
        Png_SetParameters(0, 0, 0, -1, c.alpha32);
        int bpp = c.depth / 8;
        Bytes pixels(size_t(c.rowBytes) * h, 0xEE);
        for (int r = 0; r < h; r++)
            for (int i = 0; i < w * bpp; i++)
                pixels[r * c.rowBytes + i] = static_cast<uint8_t>(r * 40 + i);
        // The expected rows are built from this copy, so the check does not depend on what the
        // save leaves in pixels.
        Bytes original = pixels;
        std::string path = dir.path("gaps.png");
        ASSERT_EQ(Png_SaveBitmapToFile(pixels.data(), c.rowBytes, c.depth, w, h, path.c_str()), 0);
        DecodedPng png = DecodePng(path);
        ASSERT_TRUE(png.ok);
        for (int r = 0; r < h; r++) {
            const uint8_t *src = &original[r * c.rowBytes];
            Bytes want;
            for (int x = 0; x < w; x++) {
                const uint8_t *p = src + x * bpp;
                // The expected layouts here follow the same conversions as LayoutByDepthAndAlpha,
                // applied pixel by pixel within each padded row.
                if (c.depth == 32) {
                    want.insert(want.end(), {p[2], p[1], p[0]});
                    if (c.alpha32)
                        want.push_back(p[3]);
                } else if (c.depth == 16) {
                    want.push_back(p[0]);
                } else {
                    want.insert(want.end(), p, p + bpp);
                }
            }
            EXPECT_EQ(png.rows[r], want) << "row " << r;
        }
    }
}

// An existing file at the target path survives every refused or failed save.
TEST_F(PngWrite, FailuresReturnOneAndLeaveTheTargetAlone)
{
    const Bytes previous = {'o', 'l', 'd'};
    std::string target = dir.path("target.png");
    struct Case {
        const char *name;
        int depth, width, height, rowBytes;
        double gamma, resolution;
        // Only a refusal raised inside libpng prints, and it prints with the "libpng error: "
        // prefix; the writer's own checks print nothing.
        bool libraryMessage;
    } cases[] = {
        {"depth 4", 4, 4, 4, 4, 0, 0, false},
        {"depth 15", 15, 4, 4, 8, 0, 0, false},
        {"width 0", 8, 0, 4, 4, 0, 0, false},
        {"height 0", 8, 4, 0, 4, 0, 0, false},
        {"short rows", 24, 4, 4, 11, 0, 0, false},
        {"negative gamma", 8, 4, 4, 4, -1.0, 0, false},
        {"negative resolution", 8, 4, 4, 4, 0, -3.0, false},
        {"resolution beyond 31 bits", 8, 4, 4, 4, 0, 3e7, false},
        {"beyond libpng's width limit", 8, 1000001, 1, 1000001, 0, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(target, previous);
        Png_SetParameters(c.gamma, 0, c.resolution, -1, 0);
        // The buffer holds at least one byte per row and one row, so the zero-width and
        // zero-height cases still pass a real pointer.
        Bytes pixels(size_t(std::max(c.rowBytes, 1)) * std::max(c.height, 1), 3);
        ::testing::internal::CaptureStderr();
        int result = Png_SaveBitmapToFile(pixels.data(), c.rowBytes, c.depth, c.width, c.height,
                                          target.c_str());
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, 1);
        EXPECT_EQ(ReadFile(target), previous);
        // The folder must hold only the target, so no temporary or partial file may be left behind
        // by a failed save.
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"target.png"});
        if (c.libraryMessage)
            EXPECT_EQ(err.rfind("libpng error: ", 0), 0u) << err;
        else
            EXPECT_EQ(err, "");
    }

    // A target in a folder that does not exist and a null pixel buffer both fail as well, and the
    // existing target still keeps its old bytes.
    Bytes pixels(16, 1);
    EXPECT_EQ(
        Png_SaveBitmapToFile(pixels.data(), 4, 8, 4, 4, dir.path("no/such/folder.png").c_str()), 1);
    EXPECT_EQ(Png_SaveBitmapToFile(nullptr, 4, 8, 4, 4, target.c_str()), 1);
    EXPECT_EQ(ReadFile(target), previous);
}

TEST_F(PngWrite, SuccessReplacesTheTargetWithAnOrdinaryFile)
{
    std::string target = dir.path("over.png");
    WriteFile(target, {'o', 'l', 'd'});
    // With umask 022 the replaced target is expected to have mode 0644. The old mask is restored
    // before any assertion can end the test, so a failure does not leave it changed.
    mode_t old = umask(022);
    Bytes pixels(4, 200);
    int result = Png_SaveBitmapToFile(pixels.data(), 2, 8, 2, 2, target.c_str());
    umask(old);
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(DecodePng(target).ok);
    // Only the target is left in the folder, so the old file was replaced rather than a second
    // file written beside it.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"over.png"});
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

}  // namespace
