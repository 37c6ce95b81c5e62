// The thumbnail build on the real panels: passes and reads, pixels by mode and mirroring, the
// value range (non-finite samples left out), the texts, histograms, the bitmap's colours and
// the thumbnail buffer.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "DisplayTestSupport.h"
#include "display/Buffers.h"
#include "display/Histograms.h"
#include "display/Thumbnail.h"
#include "display/Units.h"
#include "display/ViewState.h"
#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

void *FailingCalloc(std::size_t, std::size_t)
{
    return nullptr;
}

class Thumbnail : public PictureTest {
protected:
    // Writes the bytes to a temporary raw file, opens it and describes it; the thumbnail is
    // thumbWidth wide with the proportional height and one ratio.
    void Open(const std::vector<unsigned char> &bytes, int mode, uint32_t width, uint32_t height,
              uint32_t thumbWidth, const std::string &name = "thumb.raw")
    {
        Describe(bytes, mode, width, height, name);
        ThumbWidth = thumbWidth;
        ThumbHeight = static_cast<uint32_t>(static_cast<uint64_t>(height) * thumbWidth / width);
        ThumbRatioX = ThumbRatioY = static_cast<double>(width) / thumbWidth;
        ASSERT_EQ(AllocateThumbnail(), 1);
    }

    static const unsigned char *Pixel(uint32_t x, uint32_t y)
    {
        return ThumbBits + static_cast<size_t>(y) * ThumbRowBytes + x * (ImgPixDepth / 8);
    }
    static std::string MinMaxText() { return GetCtrlString(PnlCtrl, CTRL_THUMB_MINMAX); }
};

// 16-bit grey 20 x 2 from 12 to 987: the gathering pass finds the range before a pixel is made,
// and the file is read once per row and pass.
TEST_F(Thumbnail, GreyModesGatherTheRangeInAFirstPass)
{
    std::vector<uint16_t> values(40, 500);
    values[3] = 12;
    values[37] = 987;
    values[10] = 740;
    struct Case {
        int scaling;
        unsigned char at12, at987, at740;
    } cases[] = {
        // Scaled: 256 x (x - 12) / 975; 740 gives 191.
        {1, 0, 255, 191},
        // Unscaled: the high byte (987 = 0x03DB, 740 = 0x02E4), the range is gathered all the same.
        {0, 0x00, 0x03, 0x02},
    };
    for (const Case &c : cases) {
        Open(Words16(values), PixGrey16, 20, 2, 20);
        UseScaling = c.scaling;
        VertUnit = "m";
        RawPositionedRead = CountReads;
        ReadsSeen = 0;
        CreateThumbnail();
        EXPECT_EQ(ReadsSeen, 4) << "two passes of two rows, each row one read";
        EXPECT_EQ(ScaleMin, 12.0);
        EXPECT_EQ(ScaleMax, 987.0);
        EXPECT_EQ(MinMaxText(), "Thumbnail Min/Max: 12m/987m");
        EXPECT_EQ(*Pixel(3, 0), c.at12);
        EXPECT_EQ(*Pixel(17, 1), c.at987);
        EXPECT_EQ(*Pixel(10, 0), c.at740);
        EXPECT_EQ(NeedThumbUpdate, 0);
        EXPECT_NE(ThumbBitmap, 0);
        ResetPictures();
    }
}

TEST_F(Thumbnail, ColourModesTakeOnePassAndLeaveTheRangeAlone)
{
    for (int mode : {PixRGB24, PixRGBA32}) {
        const size_t bytesPerPixel = mode == PixRGB24 ? 3 : 4;
        std::vector<unsigned char> bytes(20 * 3 * bytesPerPixel);
        for (size_t k = 0; k < bytes.size(); ++k)
            bytes[k] = static_cast<unsigned char>(k);
        Open(bytes, mode, 20, 3, 20);
        SetCtrlVal(PnlCtrl, CTRL_THUMB_MINMAX, "earlier text");
        ScaleMin = 4.0;
        ScaleMax = 9.0;
        RawPositionedRead = CountReads;
        ReadsSeen = 0;
        CreateThumbnail();
        EXPECT_EQ(ReadsSeen, 3) << mode;
        EXPECT_EQ(MinMaxText(), "earlier text");
        EXPECT_EQ(ScaleMin, 4.0);
        EXPECT_EQ(ScaleMax, 9.0);
        EXPECT_EQ(0, std::memcmp(ThumbBits, bytes.data(), bytes.size()))
            << "colour bytes are kept in file order (red, green, blue, alpha)";
        ResetPictures();
    }
}

TEST_F(Thumbnail, BothMirrorsTurnTheFileByHalfATurn)
{
    std::vector<unsigned char> bytes(40 * 20);
    for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<unsigned char>(k % 40 + 100 * (k / 40 % 2));
    Open(bytes, PixGrey8, 40, 20, 20);
    Effect = EffectFlipVertical | EffectFlipHorizontal;
    CreateThumbnail();
    ASSERT_EQ(ThumbHeight, 10u);
    EXPECT_EQ(*Pixel(0, 0), bytes[19 * 40 + 39]) << "from file pixel (Width-1, Height-1)";
    EXPECT_EQ(*Pixel(19, 9), bytes[1 * 40 + 1]) << "row 18 and column 38 mirrored";
    EXPECT_EQ(*Pixel(1, 0), bytes[19 * 40 + 37]);
}

TEST_F(Thumbnail, NarrowImageRepeatsColumns)
{
    std::vector<unsigned char> bytes(12 * 12);
    for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<unsigned char>(10 * (k % 12) + k / 12);
    Open(bytes, PixGrey8, 12, 12, 20);
    ASSERT_EQ(ThumbHeight, 20u);
    CreateThumbnail();
    for (uint32_t x = 0; x < 20; ++x) {
        const uint32_t column = static_cast<uint32_t>(x * 0.6);
        EXPECT_EQ(*Pixel(x, 19), 10 * column + 11) << x;  // row 19 x 0.6 = 11
    }
}

TEST_F(Thumbnail, NonFiniteSamplesStayOutOfTheRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> values(20, 2.0f);
    values[0] = nan;  // first: the range must not start from it
    values[4] = -1.5f;
    values[5] = inf;
    values[6] = -inf;
    values[9] = 6.5f;  // the true maximum, met before the last NaN
    values[19] = nan;  // last: must not end up as the maximum
    Open(Floats(values), PixFloat32, 20, 1, 20);
    VertUnit = "K";
    CreateThumbnail();
    EXPECT_EQ(ScaleMin, -1.5);
    EXPECT_EQ(ScaleMax, 6.5);
    EXPECT_EQ(MinMaxText(), "Thumbnail Min/Max: -1.500e+00K/6.500e+00K");
    EXPECT_EQ(*Pixel(0, 0), 0) << "NaN";
    EXPECT_EQ(*Pixel(5, 0), 255) << "+inf";
    EXPECT_EQ(*Pixel(6, 0), 0) << "-inf";
    EXPECT_EQ(*Pixel(9, 0), 255);
    EXPECT_EQ(*Pixel(1, 0), 112) << "256 x 3.5 / 8";
    EXPECT_EQ(*Pixel(19, 0), 0);

    // Nothing finite at all: a range of 0 to 0, documented; +inf still shows bright.
    ResetPictures();
    std::vector<float> none(20, nan);
    none[2] = inf;
    Open(Floats(none), PixFloat32, 20, 1, 20);
    ScaleMin = 3.0;
    ScaleMax = 4.0;
    CreateThumbnail();
    EXPECT_EQ(ScaleMin, 0.0);
    EXPECT_EQ(ScaleMax, 0.0);
    EXPECT_EQ(MinMaxText(), "Thumbnail Min/Max: 0.000e+00/0.000e+00");
    EXPECT_EQ(*Pixel(2, 0), 255);
    EXPECT_EQ(*Pixel(3, 0), 0);
}

// Values met from the highest down (a ramp turned by half a turn) and values beyond 1e30 still
// give the true lowest and highest.
TEST_F(Thumbnail, RangeHoldsForFallingAndHugeValues)
{
    std::vector<unsigned char> ramp(20 * 2);
    for (size_t k = 0; k < ramp.size(); ++k)
        ramp[k] = static_cast<unsigned char>(k * 3);
    Open(ramp, PixGrey8, 20, 2, 20);
    Effect = 3;
    UseScaling = 1;
    CreateThumbnail();
    EXPECT_EQ(ScaleMin, 0.0);
    EXPECT_EQ(ScaleMax, 117.0);
    EXPECT_EQ(*Pixel(0, 0), 255);
    EXPECT_EQ(*Pixel(19, 1), 0);

    ResetPictures();
    std::vector<unsigned char> doubles(20 * 8);
    for (int i = 0; i < 20; ++i) {
        const double v = 1e35 * (i + 1);
        std::memcpy(doubles.data() + 8 * i, &v, 8);
    }
    Open(doubles, PixDouble64, 20, 1, 20);
    CreateThumbnail();
    EXPECT_EQ(ScaleMin, 1e35);
    EXPECT_EQ(ScaleMax, 1e35 * 20);
    EXPECT_EQ(*Pixel(0, 0), 0);
    EXPECT_EQ(*Pixel(19, 0), 255);
}

TEST_F(Thumbnail, LabelShowsTheNameAndTheRatio)
{
    std::vector<unsigned char> bytes(10000 * 25, 7);
    Open(bytes, PixGrey8, 10000, 25, 400, "wide.raw");
    CreateThumbnail();
    char label[300] = "";
    GetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_LABEL_TEXT, label);
    EXPECT_STREQ(label, "wide.raw - 1:25");
    EXPECT_EQ(ThumbHeight, 1u);
}

TEST_F(Thumbnail, HistogramsCountedPerDepthOnlyWhileShown)
{
    struct Case {
        int mode;
        std::vector<unsigned char> pixel;   // every file pixel
        int red, green, blue, alpha, grey;  // the bins that count all 40 pixels (-1: none)
    } cases[] = {
        {PixGrey8, {9}, -1, -1, -1, -1, 9},
        {PixRGB24, {10, 20, 32}, 10, 20, 32, -1, 20},
        {PixRGBA32, {0, 0, 0, 255}, 0, 0, 0, 255, 63},
    };
    for (const Case &c : cases) {
        std::vector<unsigned char> bytes;
        for (int i = 0; i < 40; ++i)
            bytes.insert(bytes.end(), c.pixel.begin(), c.pixel.end());
        Open(bytes, c.mode, 20, 2, 20);
        HistVisible = 1;
        ThumbHistograms.grey[200] = 77;
        CreateThumbnail();
        EXPECT_EQ(ThumbHistograms.grey[c.grey], 40u) << c.mode;
        EXPECT_EQ(ThumbHistograms.grey[200], 0u) << "cleared first";
        if (c.red >= 0) {
            EXPECT_EQ(ThumbHistograms.red[c.red], 40u);
            EXPECT_EQ(ThumbHistograms.green[c.green], 40u);
            EXPECT_EQ(ThumbHistograms.blue[c.blue], 40u);
        }
        if (c.alpha >= 0) {
            EXPECT_EQ(ThumbHistograms.alpha[c.alpha], 40u);
        }
        int plots = 0;
        GetNumGraphPlots(PnlHist, HIST_THUMBNAIL, &plots);
        EXPECT_EQ(plots, c.mode == PixGrey8 ? 1 : c.mode == PixRGB24 ? 4 : 5);

        // Hidden: the counts and the graph keep what they had.
        HistVisible = 0;
        ThumbHistograms.grey[200] = 77;
        CreateThumbnail();
        EXPECT_EQ(ThumbHistograms.grey[200], 77u);
        EXPECT_EQ(ThumbHistograms.grey[c.grey], 40u);
        GetNumGraphPlots(PnlHist, HIST_THUMBNAIL, &plots);
        EXPECT_EQ(plots, c.mode == PixGrey8 ? 1 : c.mode == PixRGB24 ? 4 : 5);
        std::memset(&ThumbHistograms, 0, sizeof ThumbHistograms);
        ResetPictures();
    }
}

// An RGBA pixel FF 00 00 FF is red on screen, though the platform's 32-bit bitmap keeps blue
// first; green and blue pixels beside it keep their colours.
TEST_F(Thumbnail, RgbaPixelsShowTheirColours)
{
    std::vector<unsigned char> bytes;
    const unsigned char colours[3][4] = {
        {0xFF, 0, 0, 0xFF}, {0, 0xFF, 0, 0xFF}, {0, 0, 0xFF, 0xFF}};
    for (int i = 0; i < 40; ++i)
        bytes.insert(bytes.end(), colours[i % 3], colours[i % 3] + 4);
    Open(bytes, PixRGBA32, 20, 2, 20);
    CreateThumbnail();
    ASSERT_NE(ThumbBitmap, 0);
    EXPECT_EQ(Pixel(0, 0)[0], 0xFF) << "ThumbBits keeps red first";
    EXPECT_EQ(Pixel(0, 0)[2], 0x00);
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_WIDTH, 20);
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_HEIGHT, 2);
    CanvasDrawBitmap(PnlCtrl, CTRL_THUMBNAIL, ThumbBitmap, VAL_ENTIRE_OBJECT,
                     MakeRect(0, 0, 2, 20));
    const int expected[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (int x = 0; x < 3; ++x) {
        int colour = -1;
        CanvasGetPixel(PnlCtrl, CTRL_THUMBNAIL, MakePoint(x, 0), &colour);
        EXPECT_EQ(colour & 0xFFFFFF, expected[x]) << x;
    }
}

TEST_F(Thumbnail, BufferIsMadeAnewWhenSizeOrDepthChanged)
{
    std::vector<unsigned char> bytes(20 * 2 * 4);
    for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<unsigned char>(k + 1);
    Open(bytes, PixGrey8, 20, 2, 20);
    EXPECT_EQ(ThumbRowBytes, 20u);
    const unsigned char *first = ThumbBits;
    EXPECT_EQ(AllocateThumbnail(), 1);
    EXPECT_EQ(ThumbBits, first) << "same size and depth: kept";

    // A new mode kept without a new allocation (the properties dialog's Cancel): the build
    // makes the buffer for the new depth before it writes.
    ApplyPixelMode(PixRGBA32);
    GetTotSize();
    CreateThumbnail();
    EXPECT_EQ(ThumbRowBytes, 80u);
    EXPECT_EQ(0, std::memcmp(ThumbBits, bytes.data(), bytes.size()));

    // No rows: no buffer, and no failure.
    ThumbHeight = 0;
    EXPECT_EQ(AllocateThumbnail(), 0);
    EXPECT_EQ(ThumbBits, nullptr);
    EXPECT_EQ(ThumbRowBytes, 80u);
    const int bitmap = ThumbBitmap;
    CreateThumbnail();
    EXPECT_EQ(ThumbBitmap, bitmap) << "no buffer: nothing is built";
}

TEST_F(Thumbnail, NothingHappensWithoutAFileABufferOrAWidth)
{
    std::vector<unsigned char> bytes(40, 5);
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_LABEL_TEXT, "before");
    // No buffer yet.
    CreateThumbnail();
    EXPECT_EQ(NeedThumbUpdate, 1);
    Open(bytes, PixGrey8, 20, 2, 20);
    // Width 0 thumbnail: no ratio to label with.
    ThumbWidth = 0;
    CreateThumbnail();
    EXPECT_EQ(NeedThumbUpdate, 1);
    // No file.
    ThumbWidth = 20;
    CloseRawFile();
    CreateThumbnail();
    EXPECT_EQ(NeedThumbUpdate, 1);
    char label[300] = "";
    GetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_LABEL_TEXT, label);
    EXPECT_STREQ(label, "before");
    EXPECT_EQ(ThumbBitmap, 0);
    EXPECT_EQ(GetWaitCursorState(), 0);
}

TEST_F(Thumbnail, ExhaustedMemoryEndsTheProgram)
{
    struct Case {
        const char *what;
        void (*arrange)();
    } cases[] = {
        {"colour table",
         [] {
             ReleaseBuffer(ColorTable);
             ThumbnailCalloc = FailingCalloc;
         }},
        {"a thumbnail too large to hold",
         [] {
             ThumbWidth = 0xFFFFFFFFu;
             ThumbHeight = 0xFFFFFFFFu;
         }},
    };
    for (const Case &c : cases) {
        std::vector<unsigned char> bytes(40, 5);
        Open(bytes, PixGrey8, 20, 2, 20);
        c.arrange();
        ExpectOutOfMemoryEnd(CreateThumbnail, c.what);
        ResetPictures();
    }
}

}  // namespace
