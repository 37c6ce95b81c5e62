// The view build on the real panels: when it reads, what it leaves (buffers, range, text,
// histograms, the stretch, the filtered picture on the canvas, menu items) and its failures.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "DisplayTestSupport.h"
#include "display/Buffers.h"
#include "display/HistogramStretch.h"
#include "display/Histograms.h"
#include "display/Units.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "filters/GraphicFilter.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/OglView.h"

namespace {

void *FailingRealloc(void *, std::size_t)
{
    return nullptr;
}

class View : public PictureTest {
protected:
    // Writes the bytes as a raw file, opens it as a width x height image of the mode and
    // makes a view of viewWidth x viewHeight at (0, 0), 1:zoom.
    static void Open(const std::vector<unsigned char> &bytes, int mode, uint32_t width,
                     uint32_t height, uint32_t viewWidth, uint32_t viewHeight, int zoom = 1)
    {
        Describe(bytes, mode, width, height, "view.raw");
        Zoom = zoom;
        ViewWidth = viewWidth;
        ViewHeight = viewHeight;
        AllocateViewBits();
        RawPositionedRead = CountReads;
        ReadsSeen = 0;
    }

    static std::vector<unsigned char> Bits(const unsigned char *b)
    {
        return std::vector<unsigned char>(b, b + static_cast<size_t>(ViewRowBytes) * ViewHeight);
    }
    static std::string MinMaxText() { return GetCtrlString(PnlCtrl, CTRL_VIEW_MINMAX); }
    static int CanvasColour(int x, int y) { return CanvasPixel(PnlView, VIEW_CANVAS, x, y); }
};

TEST_F(View, WithoutFileOrBufferNothingChanges)
{
    for (int withFile : {0, 1}) {
        if (withFile) {
            Open({1, 2, 3, 4}, PixGrey8, 2, 2, 2, 2);
            ReleaseBuffer(ViewBits);
        }
        NeedViewUpdate = 1;
        SetCtrlVal(PnlCtrl, CTRL_VIEW_MINMAX, "earlier");
        CreateView();
        EXPECT_EQ(NeedViewUpdate, 1) << withFile;
        EXPECT_EQ(ReadsSeen, 0);
        EXPECT_EQ(GetWaitCursorState(), 0);
        int visible = -1;
        GetPanelAttribute(PnlView, ATTR_VISIBLE, &visible);
        EXPECT_EQ(visible, 0) << "the view window is not shown";
        EXPECT_EQ(MinMaxText(), "earlier");
        ResetPictures();
    }
}

TEST_F(View, ReadsOnlyWhileStale)
{
    // 8-bit 4 x 2: a 4 x 2 view at 1:1 is the row path, two reads.
    Open({10, 20, 30, 40, 50, 60, 70, 80}, PixGrey8, 4, 2, 4, 2);
    VertUnit = "m";
    CreateView();
    EXPECT_EQ(ReadsSeen, 2);
    EXPECT_EQ(NeedViewUpdate, 0);
    EXPECT_EQ(Bits(ViewBits), (std::vector<unsigned char>{10, 20, 30, 40, 50, 60, 70, 80}));
    EXPECT_EQ(ViewMin, 10.0);
    EXPECT_EQ(ViewMax, 80.0);
    int visible = 0;
    GetPanelAttribute(PnlView, ATTR_VISIBLE, &visible);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(GetWaitCursorState(), 0);

    // Not stale: the file is not touched; the last range shows with the current unit.
    ReadsSeen = 0;
    VertUnit = "ft";
    CreateView();
    EXPECT_EQ(ReadsSeen, 0);
    EXPECT_EQ(MinMaxText(), "View Min/Max: 10ft/80ft");
    EXPECT_EQ(Bits(ViewBits), (std::vector<unsigned char>{10, 20, 30, 40, 50, 60, 70, 80}));
}

TEST_F(View, BuffersAreRemadeForANewSizeOrDepth)
{
    // Made for 8-bit pixels, then the mode becomes RGBA while the buffer stays (a Cancel in the
    // properties dialog): the build remakes both buffers at 4 bytes a pixel and reads.
    std::vector<unsigned char> bytes(4 * 2 * 4);
    for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<unsigned char>(k + 1);
    Open(bytes, PixGrey8, 8, 4, 4, 2);
    CreateView();
    EXPECT_EQ(ViewRowBytes, 4u);
    ApplyPixelMode(PixRGBA32);
    Width = 4;
    Height = 2;
    GetTotSize();
    NeedViewUpdate = 0;
    ReadsSeen = 0;
    CreateView();
    EXPECT_EQ(ViewRowBytes, 16u);
    EXPECT_GT(ReadsSeen, 0) << "a remade buffer holds nothing: it is read";
    EXPECT_EQ(Bits(ViewBits), bytes);
    EXPECT_EQ(Bits(FilteredBits), bytes);

    // A smaller view: both buffers follow.
    ViewWidth = 2;
    ViewHeight = 1;
    CreateView();
    EXPECT_EQ(ViewRowBytes, 8u);
    EXPECT_EQ(Bits(FilteredBits), std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8));
}

TEST_F(View, AViewOfNoPixels)
{
    Open({1, 2, 3, 4}, PixGrey8, 2, 2, 0, 2);
    CreateView();
    EXPECT_EQ(ReadsSeen, 0);
    EXPECT_EQ(NeedViewUpdate, 0);
    EXPECT_NE(ViewBits, nullptr);
    EXPECT_EQ(MinMaxText(), "View Min/Max: 1000000000000000019884624838656/"
                            "-1000000000000000019884624838656");
}

TEST_F(View, MinMaxTextPerFormat)
{
    struct Case {
        const char *what;
        int mode;
        std::vector<unsigned char> file;
        int sign;
        std::string unit, text;
    } cases[] = {
        {"16-bit",
         PixGrey16,
         {12, 0, 0xDB, 3, 0xFF, 0xFF, 7, 0},
         0,
         "m",
         "View Min/Max: 7m/65535m"},
        {"16-bit signed",
         PixGrey16,
         {12, 0, 0xDB, 3, 0xFF, 0xFF, 7, 0},
         1,
         "m",
         "View Min/Max: -1m/987m"},
        {"float", PixFloat32, Floats({-1.25f, 37.0f, 2.0f, 0.5f}), 1, "K",
         "View Min/Max: -1.250e+00K/3.700e+01K"},
        {"RGB", PixRGB24, std::vector<unsigned char>(12, 9), 0, "m", ""},
        {"RGBA", PixRGBA32, std::vector<unsigned char>(16, 9), 0, "m", ""},
        {"a unit too long",
         PixGrey8,
         {1, 2, 3, 4},
         0,
         std::string(300, 'u'),
         ("View Min/Max: 1" + std::string(300, 'u')).substr(0, 255)},
        {"a unit that looks like a format",
         PixGrey8,
         {1, 2, 3, 4},
         0,
         "%s%n",
         "View Min/Max: 1%s%n/4%s%n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.file, c.mode, 2, 2, 2, 2);
        Signed = c.sign;
        VertUnit = c.unit;
        ScaleMin = -2;
        ScaleMax = 40;
        CreateView();
        EXPECT_EQ(ViewMinMaxText, c.text);
        EXPECT_EQ(MinMaxText(), c.text);
        ResetPictures();
    }
}

TEST_F(View, NoFilterLeavesTheCopyAndItsHistogramsEqual)
{
    std::vector<unsigned char> bytes(6 * 4);
    for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<unsigned char>(k * 11);
    for (int mode : {PixGrey8, PixRGB24}) {
        SCOPED_TRACE(mode);
        Open(bytes, mode, mode == PixGrey8 ? 6 : 2, 4, 2, 4);
        HistVisible = 1;
        std::memset(&FilteredHistograms, 0xAB, sizeof FilteredHistograms);
        CreateView();
        EXPECT_EQ(Bits(FilteredBits), Bits(ViewBits));
        EXPECT_EQ(0, std::memcmp(&FilteredHistograms, &ViewHistograms, sizeof ViewHistograms));
        EXPECT_NE(ViewHistograms.grey[0] + ViewHistograms.red[0], 0u);
        ResetPictures();
    }
}

TEST_F(View, AFilterChangeRefiltersWithoutReading)
{
    // 8-bit 4 x 2: the negative point filter, then no filter again.
    Open({0, 10, 100, 255, 1, 2, 3, 4}, PixGrey8, 4, 2, 4, 2);
    SetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_WIDTH, 4);
    SetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_HEIGHT, 2);
    CreateView();
    ReadsSeen = 0;
    CurFilter1x1 = &FilterNegative;
    NeedViewUpdate = 0;
    CreateView();
    EXPECT_EQ(ReadsSeen, 0);
    EXPECT_EQ(Bits(ViewBits), (std::vector<unsigned char>{0, 10, 100, 255, 1, 2, 3, 4}));
    EXPECT_EQ(Bits(FilteredBits),
              (std::vector<unsigned char>{255, 245, 155, 0, 254, 253, 252, 251}));
    EXPECT_EQ(NeedViewUpdate, 0);
    EXPECT_EQ(CanvasColour(0, 0), 0xFFFFFF) << "the canvas shows the filtered picture";
    EXPECT_EQ(CanvasColour(2, 0), 0x9B9B9B);
    EXPECT_EQ(CanvasColour(3, 1), 0xFBFBFB);
    CurFilter1x1 = &FilterId1x1;
    CreateView();
    EXPECT_EQ(ReadsSeen, 0);
    EXPECT_EQ(Bits(FilteredBits), Bits(ViewBits));
    EXPECT_EQ(CanvasColour(2, 0), 0x646464);
}

// The filter pass on the view's pixels: each kind chosen alone changes the picture as its filter
// does, and all four run in the order point, inter-channel, 3x3, 5x5, each on the result of the
// ones before. The expected pictures are made by running the filters on the view's bytes here.
TEST_F(View, TheFilterPassRunsEachChosenKindInItsOrder)
{
    constexpr uint32_t Side = 7;  // wide enough for a 5x5 neighbourhood inside the border
    std::vector<unsigned char> bytes(Side * Side * 3);
    for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<unsigned char>((k * 37 + k / 5 * 11) % 251);

    using Step = void (*)(std::vector<unsigned char> &);
    const Step point = [](std::vector<unsigned char> &b) {
        Filter1x1(b.data(), Side * 3, 24, Side, Side, &FilterLighter);
    };
    const Step channel = [](std::vector<unsigned char> &b) {
        Filter1C(b.data(), Side * 3, 24, Side, Side, &FilterMonochrome);
    };
    const Step small = [](std::vector<unsigned char> &b) {
        Filter3x3(b.data(), Side * 3, 24, Side, Side, &FilterSharpen);
    };
    const Step large = [](std::vector<unsigned char> &b) {
        Filter5x5(b.data(), Side * 3, 24, Side, Side, &FilterBlur);
    };
    const auto filtered = [&](std::initializer_list<Step> steps) {
        std::vector<unsigned char> b = bytes;
        for (Step step : steps)
            step(b);
        return b;
    };

    struct Case {
        const char *what;
        Filter1x1Def *f1x1;
        Filter1CDef *f1C;
        Filter3x3Def *f3x3;
        Filter5x5Def *f5x5;
        std::vector<unsigned char> expected;
    } cases[] = {
        {"point", &FilterLighter, nullptr, nullptr, nullptr, filtered({point})},
        {"inter-channel", nullptr, &FilterMonochrome, nullptr, nullptr, filtered({channel})},
        {"3x3", nullptr, nullptr, &FilterSharpen, nullptr, filtered({small})},
        {"5x5", nullptr, nullptr, nullptr, &FilterBlur, filtered({large})},
        {"identities are skipped", &FilterId1x1, &FilterId1C, &FilterId3x3, &FilterId5x5, bytes},
        {"all four", &FilterLighter, &FilterMonochrome, &FilterSharpen, &FilterBlur,
         filtered({point, channel, small, large})},
    };
    // Each filter changes the picture, and no other order gives the result of all four: a
    // pass that left one out or ran them in another order could not meet these pictures.
    for (const Case &c : cases) {
        if (c.f1x1 != &FilterId1x1) {
            ASSERT_NE(c.expected, bytes) << c.what;
        }
    }
    const std::vector<unsigned char> &all = cases[5].expected;
    ASSERT_NE(filtered({channel, point, small, large}), all);
    ASSERT_NE(filtered({point, small, channel, large}), all);
    ASSERT_NE(filtered({point, channel, large, small}), all);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Open(bytes, PixRGB24, Side, Side, Side, Side);
        SetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_WIDTH, static_cast<int>(Side));
        SetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_HEIGHT, static_cast<int>(Side));
        CurFilter1x1 = c.f1x1;
        CurFilter1C = c.f1C;
        CurFilter3x3 = c.f3x3;
        CurFilter5x5 = c.f5x5;
        CreateView();
        EXPECT_EQ(Bits(ViewBits), bytes) << "the cache stays unfiltered";
        EXPECT_EQ(Bits(FilteredBits), c.expected);
        for (auto [x, y] : {std::pair{0, 0}, {3, 3}, {6, 2}}) {
            const unsigned char *p = &c.expected[static_cast<size_t>(y) * Side * 3 + x * 3];
            EXPECT_EQ(CanvasColour(x, y), MakeColor(p[0], p[1], p[2])) << x << "," << y;
        }
        ResetPictures();
    }
}

TEST_F(View, ThirtyTwoBitPicturesShowTheirColours)
{
    // RGBA 3 x 1: red, green, blue stored red first; the bitmap's word is blue first.
    Open({0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0x12, 0x34, 0x56, 0xFF}, PixRGBA32, 3, 1, 3, 1);
    SetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_WIDTH, 3);
    SetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_HEIGHT, 1);
    CreateView();
    ASSERT_NE(ViewBitmap, 0);
    EXPECT_EQ(FilteredBits[0], 0xFF) << "FilteredBits keeps red first";
    EXPECT_EQ(CanvasColour(0, 0), 0xFF0000);
    EXPECT_EQ(CanvasColour(1, 0), 0x00FF00);
    EXPECT_EQ(CanvasColour(2, 0), 0x123456);
}

TEST_F(View, StretchRecordAndCursorsFollowReadsWithTheHistogramWindowShown)
{
    // A 10 x 100 grey view holding 50 x 0, 10 x 5, 100 x 10, 600 x 100, 230 x 200, 10 x 250.
    std::vector<unsigned char> bytes;
    for (auto [count, level] :
         {std::pair{50, 0}, {10, 5}, {100, 10}, {600, 100}, {230, 200}, {10, 250}})
        bytes.insert(bytes.end(), static_cast<size_t>(count), static_cast<unsigned char>(level));
    auto cursors = [] { return CtrlAttr(PnlHist, HIST_UNFILTERED, ATTR_NUM_CURSORS); };

    // Hidden histogram window: nothing counted, the record keeps its identity.
    Open(bytes, PixGrey8, 10, 100, 10, 100);
    StretchThreshold = 5.0f;
    CurFilter1x1 = &FilterHistStretch;
    CreateView();
    EXPECT_EQ(FilterHistStretch.Mult, 1);
    EXPECT_EQ(FilterHistStretch.Div, 1);
    EXPECT_EQ(FilterHistStretch.Bias, 0);

    // Shown, the stretch chosen: bounds 10 and 200 as two magenta bars; byte 10 becomes 0,
    // byte 200 white.
    HistVisible = 1;
    NeedViewUpdate = 1;
    CreateView();
    EXPECT_EQ(FilterHistStretch.Mult, 255);
    EXPECT_EQ(FilterHistStretch.Div, 190);
    EXPECT_EQ(FilterHistStretch.Bias, -13);
    EXPECT_EQ(FilteredBits[60], 0);
    EXPECT_EQ(FilteredBits[760], 255);
    ASSERT_EQ(cursors(), 2);
    for (int c = 1; c <= 2; ++c) {
        int colour = 0, mode = -1, enabled = -1, style = -1;
        GetCursorAttribute(PnlHist, HIST_UNFILTERED, c, ATTR_CURSOR_COLOR, &colour);
        GetCursorAttribute(PnlHist, HIST_UNFILTERED, c, ATTR_CURSOR_MODE, &mode);
        GetCursorAttribute(PnlHist, HIST_UNFILTERED, c, ATTR_CURSOR_ENABLED, &enabled);
        GetCursorAttribute(PnlHist, HIST_UNFILTERED, c, ATTR_CURSOR_POINT_STYLE, &style);
        EXPECT_EQ(colour, VAL_MAGENTA);
        EXPECT_EQ(mode, VAL_FREE_FORM);
        EXPECT_EQ(enabled, 0);
        EXPECT_EQ(style, VAL_NO_POINT);
    }
    double x = -1, y = -1;
    GetGraphCursor(PnlHist, HIST_UNFILTERED, 1, &x, &y);
    EXPECT_EQ(x, 10.0);
    GetGraphCursor(PnlHist, HIST_UNFILTERED, 2, &x, &y);
    EXPECT_EQ(x, 200.0);

    // A build without a read changes neither record nor cursors.
    StretchThreshold = 0.5f;
    CreateView();
    EXPECT_EQ(FilterHistStretch.Div, 190);
    EXPECT_EQ(cursors(), 2);

    // Another point filter: the record still follows the read, the cursors go.
    CurFilter1x1 = &FilterNegative;
    NeedViewUpdate = 1;
    CreateView();
    EXPECT_EQ(FilterHistStretch.Div, 245);
    EXPECT_EQ(FilterHistStretch.Bias, -5);
    EXPECT_EQ(cursors(), 0);
}

TEST_F(View, MenuItemsAfterABuild)
{
    struct Case {
        int mode;
        int oglDimmed;
    } cases[] = {{PixGrey16, 0}, {PixRGB24, 1}, {PixRGBA32, 1}, {PixFloat32, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        Open(std::vector<unsigned char>(64, 3), c.mode, 2, 2, 2, 2);
        SetMenuBarAttribute(Menu, MENU_SAVE_VIEW_AS, ATTR_DIMMED, 1);
        SetMenuBarAttribute(Menu, MENU_COPY_VIEW, ATTR_DIMMED, 1);
        SetMenuBarAttribute(Menu, MENU_OGL_VIEW, ATTR_CHECKED, 1);
        CreateView();
        EXPECT_EQ(MenuItemAttr(MENU_SAVE_VIEW_AS, ATTR_DIMMED), 0);
        EXPECT_EQ(MenuItemAttr(MENU_COPY_VIEW, ATTR_DIMMED), 0);
        EXPECT_EQ(MenuItemAttr(MENU_OGL_VIEW, ATTR_DIMMED), c.oglDimmed);
        EXPECT_EQ(MenuItemAttr(MENU_OGL_VIEW, ATTR_CHECKED), c.oglDimmed ? 0 : 1)
            << "only the tick goes, and only when the 3D view is impossible";
        ResetPictures();
    }
}

TEST_F(View, GreyRampOnlyWithoutAPalette)
{
    Open({0, 128, 200, 255}, PixGrey8, 4, 1, 4, 1);
    CreateView();
    ASSERT_NE(ColorTable, nullptr);
    EXPECT_EQ(ColorTable[0], 0);
    EXPECT_EQ(ColorTable[200], 0xC8C8C8);
    // A loaded palette is used unchanged.
    for (int i = 0; i < 256; ++i)
        ColorTable[i] = 0x0000FF;
    int *palette = ColorTable;
    NeedViewUpdate = 1;
    SetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_WIDTH, 4);
    SetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_HEIGHT, 1);
    CreateView();
    EXPECT_EQ(ColorTable, palette);
    EXPECT_EQ(ColorTable[200], 0x0000FF);
    EXPECT_EQ(CanvasColour(2, 0), 0x0000FF);
}

TEST_F(View, ExhaustedMemoryEndsTheProgram)
{
    struct Case {
        const char *what;
        void (*arrange)();
    } cases[] = {
        {"the filtered copy", [] { ViewRealloc = FailingRealloc; }},
        {"the remade view buffer",
         [] {
             ViewWidth = 3;
             ViewRealloc = FailingRealloc;
         }},
    };
    for (const Case &c : cases) {
        Open({1, 2, 3, 4}, PixGrey8, 4, 1, 4, 1);
        c.arrange();
        ExpectOutOfMemoryEnd(CreateView, c.what);
        ResetPictures();
    }
}

TEST_F(View, ResampleAndSkipThroughTheBuild)
{
    // 8-bit 4 x 4, zoom 2: Skip shows each block's top-left sample, Resample its mean.
    std::vector<unsigned char> bytes = {1, 1, 9, 9, 2, 2, 9, 9, 0, 0, 4, 8, 0, 4, 8, 8};
    Open(bytes, PixGrey8, 4, 4, 2, 2, 2);
    CreateView();
    EXPECT_EQ(Bits(ViewBits), (std::vector<unsigned char>{1, 9, 0, 4}));
    Resample = 1;
    NeedViewUpdate = 1;
    CreateView();
    EXPECT_EQ(Bits(ViewBits), (std::vector<unsigned char>{1, 9, 1, 7}));
    EXPECT_EQ(ViewMin, 0.0);
    EXPECT_EQ(ViewMax, 9.0);
}

}  // namespace
