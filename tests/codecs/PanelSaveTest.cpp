// Saving on-screen pictures through the picture source, for PNG and JPEG.
#include "CodecsTestSupport.h"
#include "codecs/Jpg.h"
#include "codecs/Png.h"

#include <gtest/gtest.h>
#include <png.h>

using namespace codectest;

namespace {

const char *const PngDepthText =
    "SaveAsPng can handle only 16/24 or 32 bits colors.\nChange you color setting with "
    "[Control Panel][Display][Settings][Colors]\nSorry...";
const char *const PngMaskText = "SaveAsPng can handle only unmasked 24-bits bitmaps.\nSorry...";
const char *const JpgDepthText =
    "SaveAsJpeg can handle only 16/24 or 32 bits colors.\nChange you color setting with "
    "[Control Panel][Display][Settings][Colors]\nSorry...";
const char *const JpgMaskText = "SaveAsJpeg can handle only unmasked 24-bits bitmaps.\nSorry...";

class PanelSave : public ::testing::Test {
protected:
    void SetUp() override { ResetPngModule(); }
    void Picture(int depth, int w, int h, bool table = false, bool mask = false)
    {
        fake.pixelDepth = depth;
        fake.width = w;
        fake.height = h;
        fake.rowBytes = w * depth / 8;
        fake.colorTable = table;
        fake.mask = mask;
        fake.bits.resize(size_t(fake.rowBytes) * h);
        for (size_t i = 0; i < fake.bits.size(); i++)
            fake.bits[i] = static_cast<uint8_t>(i * 13 + 1);
    }
    ScratchDir dir;
    FakePictures fake;
};

struct Refusal {
    int depth;
    bool table, mask;
    int whichText;  // 0 depth text, 1 mask text
};

TEST_F(PanelSave, RefusedPicturesShowOneBoxAndWriteNothing)
{
    const Refusal cases[] = {{8, false, false, 0}, {8, true, false, 0},  {24, true, false, 0},
                             {24, true, true, 0},  {24, false, true, 1}, {32, false, true, 1},
                             {1, false, false, 0}};
    for (const auto &c : cases) {
        for (bool jpeg : {false, true}) {
            SCOPED_TRACE(std::to_string(c.depth) + (c.table ? " table" : "")
                         + (c.mask ? " mask" : "") + (jpeg ? " jpeg" : " png"));
            Picture(c.depth, 4, 2, c.table, c.mask);
            fake.messages.clear();
            fake.discarded.clear();
            std::string path = dir.path(jpeg ? "x.jpg" : "x.png");
            int result = jpeg ? Jpg_SavePanelControlToFile(3, 5, path.c_str(), 75)
                              : Png_SavePanelControlToFile(3, 5, path.c_str());
            EXPECT_EQ(result, 1);
            ASSERT_EQ(fake.messages.size(), 1u);
            EXPECT_EQ(fake.messages[0].title, "PNG Error");
            const char *want = jpeg ? (c.whichText ? JpgMaskText : JpgDepthText)
                                    : (c.whichText ? PngMaskText : PngDepthText);
            EXPECT_EQ(fake.messages[0].text, want);
            EXPECT_FALSE(Exists(path));
            EXPECT_EQ(fake.discarded, std::vector<int>{77});
        }
    }
}

TEST_F(PanelSave, ControlPictureIsWrittenByDepthAndAlpha)
{
    struct Case {
        int depth, alpha, colorType;
    } cases[] = {{24, 0, PNG_COLOR_TYPE_RGB},
                 {32, 0, PNG_COLOR_TYPE_RGB},
                 {32, 1, PNG_COLOR_TYPE_RGB_ALPHA},
                 {16, 0, PNG_COLOR_TYPE_GRAY},
                 {16, 1, PNG_COLOR_TYPE_GRAY_ALPHA}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.depth * 10 + c.alpha);
        Picture(c.depth, 3, 2);
        Png_SetParameters(0, 0, 0, -1, c.alpha);
        fake.discarded.clear();
        std::string path = dir.path("ctrl.png");
        ASSERT_EQ(Png_SavePanelControlToFile(4, 9, path.c_str()), 0);
        EXPECT_EQ(fake.lastPanel, 4);
        EXPECT_EQ(fake.lastControl, 9);
        EXPECT_EQ(fake.lastIncludeLabel, 0);
        EXPECT_TRUE(fake.messages.empty());
        EXPECT_EQ(fake.discarded, std::vector<int>{77});
        DecodedPng png = DecodePng(path);
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.colorType, c.colorType);
        const uint8_t *p = fake.bits.data();
        // First pixel of the first row, as the layout table says.
        const Bytes first(png.rows[0].begin(), png.rows[0].begin() + (c.depth == 16 ? 1 : 3));
        if (c.depth == 24) {
            EXPECT_EQ(first, Bytes(p, p + 3));
        } else if (c.depth == 32) {
            EXPECT_EQ(first, (Bytes{p[2], p[1], p[0]}));
        } else {
            EXPECT_EQ(first, Bytes{p[0]});
        }
    }
}

TEST_F(PanelSave, ControlZeroTakesThePanelPicture)
{
    Picture(24, 3, 2);
    std::string png = dir.path("panel.png"), jpg = dir.path("panel.jpg");
    ASSERT_EQ(Png_SavePanelControlToFile(6, 0, png.c_str()), 0);
    ASSERT_EQ(Jpg_SavePanelControlToFile(6, 0, jpg.c_str(), 80), 0);
    EXPECT_EQ(fake.panelCalls, 2);
    EXPECT_EQ(fake.ctrlCalls, 0);
    EXPECT_EQ(fake.lastPanel, 6);
    EXPECT_EQ(fake.panelArea, (std::vector<int>{0, 0, 0, -1, -1}));
    EXPECT_TRUE(DecodePng(png).ok);
    EXPECT_TRUE(DecodeJpeg(jpg).ok);
}

TEST_F(PanelSave, JpegTakes32BitPicturesAndRefuses16BitOnesWithoutABox)
{
    Picture(32, 16, 16);
    for (size_t i = 0; i < fake.bits.size(); i += 4) {
        fake.bits[i] = 200;  // blue
        fake.bits[i + 1] = 10;
        fake.bits[i + 2] = 30;
    }
    std::string path = dir.path("ctrl.jpg");
    ASSERT_EQ(Jpg_SavePanelControlToFile(2, 3, path.c_str(), 90), 0);
    DecodedJpeg jpg = DecodeJpeg(path);
    ASSERT_TRUE(jpg.ok);
    EXPECT_NEAR(jpg.pixels[0], 30, 8);
    EXPECT_NEAR(jpg.pixels[2], 200, 8);
    EXPECT_EQ(jpg.lumaTable, LumaTableForQuality(90));

    Picture(16, 4, 4);
    std::string sixteen = dir.path("sixteen.jpg");
    EXPECT_EQ(Jpg_SavePanelControlToFile(2, 3, sixteen.c_str(), 90), 1);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_FALSE(Exists(sixteen));
}

TEST_F(PanelSave, PictureFailuresReturnOneAndReleaseTheBitmap)
{
    Picture(24, 3, 2);
    struct Case {
        int display, alloc, data;
        std::vector<int> discarded;
    } cases[] = {{-1, 0, 0, {}}, {0, -1, 0, {77}}, {0, 0, -1, {77}}};
    for (const auto &c : cases) {
        for (bool jpeg : {false, true}) {
            fake.displayStatus = c.display;
            fake.allocStatus = c.alloc;
            fake.dataStatus = c.data;
            fake.discarded.clear();
            std::string path = dir.path("f.png");
            int result = jpeg ? Jpg_SavePanelControlToFile(1, 2, path.c_str(), 75)
                              : Png_SavePanelControlToFile(1, 2, path.c_str());
            EXPECT_EQ(result, 1);
            EXPECT_EQ(fake.discarded, c.discarded);
            EXPECT_TRUE(fake.messages.empty());
            EXPECT_FALSE(Exists(path));
        }
    }

    // A folder that does not exist: 1, no box of the saver's own.
    fake.displayStatus = fake.allocStatus = fake.dataStatus = 0;
    EXPECT_EQ(Png_SavePanelControlToFile(1, 2, dir.path("none/x.png").c_str()), 1);
    EXPECT_TRUE(fake.messages.empty());
}

TEST(PanelSavePlatform, AnUnknownPanelFailsAndWritesNothing)
{
    ScratchDir dir;
    std::string path = dir.path("x.png");
    EXPECT_EQ(Png_SavePanelControlToFile(1, 2, path.c_str()), 1);
    EXPECT_EQ(Jpg_SavePanelControlToFile(1, 0, path.c_str(), 75), 1);
    EXPECT_FALSE(Exists(path));
}

}  // namespace
