// The 3D plot control on a display with OpenGL: conversion and discarding, what it renders
// (read off its picture), its picture for the picture calls, and the mouse and keys on it.

#include "platform/OglPlot.h"
#include "platform/UiTesting.h"
#include "platform/UserInterface.h"
#include "platform/testing/DialogInput.h"
#include "platform/testing/GlDisplay.h"
#include "support/ControlValues.h"

#include "EventWaits.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

// Path of the panel file that main writes into a temporary directory before any test runs; each
// SetUp loads panel 1 from it, so every test starts from a freshly loaded panel.
std::string Uir;

// Panel 1 holds a command button (id 2) and a 200 x 150 placeholder (id 4); that placeholder size
// is the picture size the rendering tests expect. The panel callback is named by string and is
// registered in main before any load.
const char *const UirText = R"uir({
  "panels": [
    {
      "id": 1, "name": "P", "title": "3D", "left": 20, "top": 20, "width": 220, "height": 190,
      "callback": "cbp_Keys",
      "controls": [
        { "id": 2, "type": "command", "label": "Button", "left": 2, "top": 2, "width": 60, "height": 20 },
        { "id": 4, "type": "placeholder", "left": 10, "top": 30, "width": 200, "height": 150 }
      ]
    }
  ]
})uir";

// Key codes that the panel callback received. SetUp clears it, so each test sees only its own
// keys.
std::vector<int> KeysSeen;
// Records data1 of each keypress event reaching the panel and ignores the other events; it returns
// 0 for every event.
int cbp_Keys(int, int event, void *, int data1, int)
{
    if (event == EVENT_KEYPRESS)
        KeysSeen.push_back(data1);
    return 0;
}

// Colours are 0xRRGGBB; Rgb masks pixels to the low 24 bits, so alpha never enters a comparison.
constexpr int Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, White = 0xFFFFFF;

// Each test gets its own loaded panel with placeholder 4 converted to a 3D plot control; TearDown
// takes it down again so no control or dialog watcher outlives the test.
class OglPlotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KeysSeen.clear();
        // Loads panel resource 1 as a top-level panel; a positive handle is required before
        // anything else can run.
        panel = LoadPanel(0, Uir.c_str(), 1);
        ASSERT_GT(panel, 0);
        // Conversion answers with the control's own id, here 4.
        ASSERT_EQ(OGLConvertCtrl(panel, 4), 4);
    }
    void TearDown() override
    {
        // Drops any dialog watcher a test installed. The watcher in the right-click test captures
        // that test's locals by reference, so a later dialog must not reach it.
        WatchDialogsForTesting({});
        // If loading failed, panel holds no valid handle and nothing is discarded.
        if (panel > 0)
            DiscardPanel(panel);
        // Lets work queued by the discard run now rather than during the next test.
        ProcessSystemEvents();
    }
    // A top-down view without light, so that colours come out as given.
    void LookFromAbove()
    {
        // Azimuth 0 and elevation 90 put the eye straight above, so grid column 0 shows on the
        // left and row 0 at the top. The box, grid and labels are hidden, so only the surface
        // differs from the background, which Extent relies on.
        OGLSetCtrlAttribute(panel, 4, OGLATTR_VIEW_AZIMUTH, 0.0);
        OGLSetCtrlAttribute(panel, 4, OGLATTR_VIEW_ELEVATION, 90.0);
        OGLSetCtrlAttribute(panel, 4, OGLATTR_PROJECTION, 1);
        OGLSetCtrlAttribute(panel, 4, OGLATTR_LIGHTING, 0);
        OGLSetCtrlAttribute(panel, 4, OGLATTR_BOX_VISIBLE, 0);
        OGLSetCtrlAttribute(panel, 4, OGLATTR_GRID_VISIBLE, 0);
        OGLSetCtrlAttribute(panel, 4, OGLATTR_LABELS_VISIBLE, 0);
        OGLSetCtrlAttribute(panel, 4, OGLATTR_VIEW_DISTANCE, 1.5);
    }
    // Builds a grid of columns x rows float heights, all equal, and returns the plot handle or an
    // error code. The size_t cast keeps the product from overflowing int.
    int FlatPlot(int columns, int rows, float height = 5.0f)
    {
        std::vector<float> h(static_cast<size_t>(columns) * rows, height);
        return OGLPlot3DUniform(panel, 4, h.data(), columns, rows, VAL_FLOAT, 1.0, 0.0, 1.0, 0.0);
    }
    // Copies the control's current rendering into a QImage by a two-pass read: the first
    // GetBitmapData call gets only the sizes, AllocBitmapData makes the buffers, and the second
    // call fills them. Because depth is 32 with no mask, each row copies 4 * width bytes from a
    // source whose stride is rowBytes. With DUMP set, each picture is also saved as DUMP followed
    // by a running number and ".png".
    QImage Picture()
    {
        int bitmap = 0;
        EXPECT_EQ(GetCtrlBitmap(panel, 4, 0, &bitmap), 0);
        int rowBytes = 0, depth = 0, width = 0, height = 0;
        GetBitmapData(bitmap, &rowBytes, &depth, &width, &height, nullptr, nullptr, nullptr);
        int *colors = nullptr;
        unsigned char *bits = nullptr, *mask = nullptr;
        AllocBitmapData(bitmap, &colors, &bits, &mask);
        GetBitmapData(bitmap, &rowBytes, &depth, &width, &height, colors, bits, mask);
        EXPECT_EQ(depth, 32);
        EXPECT_EQ(mask, nullptr);
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            memcpy(image.scanLine(y), bits + static_cast<size_t>(y) * rowBytes, 4 * width);
        free(colors);
        free(bits);
        free(mask);
        DiscardBitmap(bitmap);
        if (getenv("DUMP"))
            image.save(QString::fromLatin1(getenv("DUMP")) + QString::number(dumps++) + ".png");
        return image;
    }
    int panel = 0;
    // Shared by all fixture instances, so dump file names stay distinct across every test of a
    // run.
    static inline int dumps = 0;
};

// Where the surface lies in a picture: the pixels that differ from the background (the
// colour of the top-left corner).
QRect Extent(const QImage &image)
{
    // The background is the top-left pixel, so the surface must not cover that corner. OR-ing in 1
    // x 1 rectangles yields the bounding box of all differing pixels; a uniform image gives an
    // empty rectangle, which is why the tests assert a width above 40 before sampling.
    const QRgb background = image.pixel(0, 0);
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                r |= QRect(x, y, 1, 1);
    return r;
}

// The colour at a fraction of the surface's extent.
int Rgb(const QImage &image, QRect extent, double fx, double fy)
{
    // Fractions map onto pixel offsets with truncation. For example, with an extent 101 pixels
    // wide, fx 0.25 gives left + 25 and fx 1.0 gives the rightmost pixel, left + 100.
    return static_cast<int>(image.pixel(extent.left() + static_cast<int>(fx * (extent.width() - 1)),
                                        extent.top() + static_cast<int>(fy * (extent.height() - 1)))
                            & 0xFFFFFF);
}

// Whether the colour is near the expected one in each channel.
bool Near(int color, int expected, int tolerance = 40)
{
    // Checks blue (shift 0), green (8) and red (16) separately. For example, 0xE01010 against Red
    // differs by 31, 16 and 16, so it counts as near at the default tolerance of 40.
    for (int shift : {0, 8, 16})
        if (std::abs(((color >> shift) & 0xFF) - ((expected >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// The conversion sets the control's style to CTRL_OGL. Converting the button (id 2) or an id the
// panel lacks (99) is refused with the same code.
TEST_F(OglPlotTest, ConversionGivesTheControlIdAndDiscardingMakesItAPlaceholderAgain)
{
    int style = 0;
    GetCtrlAttribute(panel, 4, ATTR_CTRL_STYLE, &style);
    EXPECT_EQ(style, CTRL_OGL);
    EXPECT_EQ(OGLConvertCtrl(panel, 2), OGLE_NotPlaceholder) << "a button is no placeholder";
    EXPECT_EQ(OGLConvertCtrl(panel, 99), OGLE_NotPlaceholder);

    // Discarding turns the control back into a placeholder, which the style read below confirms.
    EXPECT_EQ(OGLDiscardCtrl(panel, 4), 0);
    GetCtrlAttribute(panel, 4, ATTR_CTRL_STYLE, &style);
    EXPECT_EQ(style, CTRL_PLACEHOLDER);
    // A discarded control and a handle of 0 do nothing.
    for (int handle : {4, 0}) {
        EXPECT_EQ(OGLSetCtrlAttribute(panel, handle, OGLATTR_LIGHTING, 0), OGLE_NotOglControl);
        EXPECT_EQ(FlatPlot(2, 2), OGLE_NotOglControl);
        EXPECT_EQ(OGLRefreshGraph(panel, handle), OGLE_NotOglControl);
        EXPECT_EQ(OGLDiscardCtrl(panel, handle), OGLE_NotOglControl);
        EXPECT_EQ(OGLCopyScaledCtrlBitmap(panel, handle, 0, -1, -1, -1, -1), OGLE_NotOglControl);
    }
    // A discarded placeholder can be converted again and gets the same id.
    EXPECT_EQ(OGLConvertCtrl(panel, 4), 4) << "convertible again";
}

TEST_F(OglPlotTest, AttributesAreCheckedAndReadBack)
{
    // Sizes are stored as given and read back exactly; a negative size and a projection of 7 are
    // out of range.
    EXPECT_EQ(OGLSetCtrlAttribute(panel, 4, OGLATTR_PLOTAREA_X_SIZE, 1.5), 0);
    double size = 0;
    EXPECT_EQ(OGLGetCtrlAttribute(panel, 4, OGLATTR_PLOTAREA_X_SIZE, &size), 0);
    EXPECT_DOUBLE_EQ(size, 1.5);
    EXPECT_EQ(OGLSetCtrlAttribute(panel, 4, OGLATTR_PLOTAREA_X_SIZE, -1.0), OGLE_BadValue);
    EXPECT_EQ(OGLSetCtrlAttribute(panel, 4, OGLATTR_PROJECTION, 7), OGLE_BadValue);
    // An unknown attribute number gives OGLE_BadAttribute, which is distinct from a bad value for
    // a known attribute.
    EXPECT_EQ(OGLSetCtrlAttribute(panel, 4, 12345, 1), OGLE_BadAttribute);
    // Axis attributes are addressed as an axis base plus an offset. The name accepts a string
    // only, so an int is refused and a string is read back into a std::string.
    EXPECT_EQ(OGLSetCtrlAttribute(panel, 4, OGLATTR_XAXIS + OGLAXIS_NAME, 3), OGLE_BadValue);
    std::string name;
    EXPECT_EQ(OGLSetCtrlAttribute(panel, 4, OGLATTR_ZAXIS + OGLAXIS_NAME, "Height"), 0);
    EXPECT_EQ(OGLGetCtrlAttribute(panel, 4, OGLATTR_ZAXIS + OGLAXIS_NAME, &name), 0);
    EXPECT_EQ(name, "Height");

    const int plot = FlatPlot(3, 2);
    ASSERT_GT(plot, 0);
    // Plot attributes are set and read per plot handle; draw style 3 comes back unchanged.
    EXPECT_EQ(OGLSetPlotAttribute(panel, 4, plot, OGLATTR_DRAW_STYLE, 3), 0);
    int style = 0;
    EXPECT_EQ(OGLGetPlotAttribute(panel, 4, plot, OGLATTR_DRAW_STYLE, &style), 0);
    EXPECT_EQ(style, 3);
    // The table count can only be read. The array scheme can only be chosen through
    // OGLSetPlotColorScheme, which takes the colours along with it, so setting it as a plain
    // attribute is refused.
    EXPECT_EQ(OGLSetPlotAttribute(panel, 4, plot, OGLATTR_COLOR_TABLE_COUNT, 2), OGLE_BadAttribute)
        << "read only";
    EXPECT_EQ(OGLSetPlotAttribute(panel, 4, plot, OGLATTR_COLOR_SCHEME, OGLSCHEME_COLOR_ARRAY),
              OGLE_BadValue)
        << "per-point colours come with their array";
    // A handle that no plot of the control has gives OGLE_BadPlot.
    EXPECT_EQ(OGLSetPlotAttribute(panel, 4, plot + 100, OGLATTR_DRAW_STYLE, 1), OGLE_BadPlot);

    // Two entries, blue at 0 and red at 1, handed over with their count of 2.
    const OglColorEntry table[2] = {{0.0f, Blue, 0}, {1.0f, Red, 0}};
    EXPECT_EQ(
        OGLSetPlotColorScheme(panel, 4, plot, OGLSCHEME_TABLE, table, 2, White, 0, nullptr, 0, 0),
        0);
    // The count is checked first because the table is then read into a buffer of exactly two
    // entries.
    int count = 0;
    OGLGetPlotAttribute(panel, 4, plot, OGLATTR_COLOR_TABLE_COUNT, &count);
    ASSERT_EQ(count, 2);
    OglColorEntry back[2] = {};
    OGLGetPlotAttribute(panel, 4, plot, OGLATTR_COLOR_TABLE, back);
    EXPECT_EQ(back[1].color, Red);
    // A deleted handle is unknown afterwards, so the second delete fails.
    EXPECT_EQ(OGLDeletePlot(panel, 4, plot, 0), 0);
    EXPECT_EQ(OGLDeletePlot(panel, 4, plot, 0), OGLE_BadPlot);
}

TEST_F(OglPlotTest, RefusesGridsItCannotTake)
{
    // The data are doubles and match VAL_DOUBLE in the one call that succeeds. A string element
    // type, zero columns or null data are each refused as bad data.
    std::vector<double> h(4, 1.0);
    EXPECT_EQ(OGLPlot3DUniform(panel, 4, h.data(), 2, 2, VAL_STRING, 1, 0, 1, 0), OGLE_BadData);
    EXPECT_EQ(OGLPlot3DUniform(panel, 4, h.data(), 0, 2, VAL_DOUBLE, 1, 0, 1, 0), OGLE_BadData);
    EXPECT_EQ(OGLPlot3DUniform(panel, 4, nullptr, 2, 2, VAL_DOUBLE, 1, 0, 1, 0), OGLE_BadData);
    EXPECT_GT(OGLPlot3DUniform(panel, 4, h.data(), 2, 2, VAL_DOUBLE, 1, 0, 1, 0), 0);
}

// Four quadrants of colour over a flat surface seen from above: each lands where the view
// shows it (column 0 on the left, row 0 at the top).
TEST_F(OglPlotTest, PerPointColoursLandInTheirQuadrants)
{
    // Per-point colours are indexed x + 4 * y. The top two rows are red on the left and green on
    // the right; the bottom two are blue and white.
    LookFromAbove();
    const int plot = FlatPlot(4, 4);
    std::vector<unsigned> colors(16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            colors[x + 4 * y] = y < 2 ? (x < 2 ? Red : Green) : (x < 2 ? Blue : White);
    ASSERT_EQ(OGLSetPlotColorScheme(panel, 4, plot, OGLSCHEME_COLOR_ARRAY, nullptr, 0, 0, 0,
                                    colors.data(), 4, 4),
              0);
    // The rendering has the placeholder's 200 x 150 size.
    const QImage image = Picture();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(200, 150)) << "the rendering at the control's size";
    // The white quadrant matches the background: the extent is that of the other three.
    const QRect e = Extent(image);
    ASSERT_GT(e.width(), 40);
    EXPECT_TRUE(Near(Rgb(image, e, 0.25, 0.25), Red)) << std::hex << Rgb(image, e, 0.25, 0.25);
    EXPECT_TRUE(Near(Rgb(image, e, 0.75, 0.25), Green)) << std::hex << Rgb(image, e, 0.75, 0.25);
    EXPECT_TRUE(Near(Rgb(image, e, 0.25, 0.75), Blue)) << std::hex << Rgb(image, e, 0.25, 0.75);
    EXPECT_TRUE(Near(Rgb(image, e, 0.75, 0.75), White)) << std::hex << Rgb(image, e, 0.75, 0.75);
}

// Heights seen from above lie as the view shows them: the high corner of the grid, column 0
// and row 0, at the top left, in the height scheme's top colour.
TEST_F(OglPlotTest, TheSurfaceLiesAsTheViewShowsIt)
{
    LookFromAbove();
    // An 8 x 8 grid at 0 with the 4 x 4 block of columns 0 to 3 and rows 0 to 3 raised to 10. The
    // height scheme colours it red there and blue elsewhere; a tolerance of 60 allows for the
    // blended slope between.
    std::vector<float> h(8 * 8, 0.0f);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            h[x + 8 * y] = 10.0f;
    const int plot = OGLPlot3DUniform(panel, 4, h.data(), 8, 8, VAL_FLOAT, 1, 0, 1, 0);
    // This scheme takes no table and no colours; its range comes from the data.
    OGLSetPlotColorScheme(panel, 4, plot, OGLSCHEME_HEIGHTS, nullptr, 0, 0, 0, nullptr, 0, 0);
    const QImage image = Picture();
    const QRect e = Extent(image);
    ASSERT_GT(e.width(), 40);
    EXPECT_TRUE(Near(Rgb(image, e, 0.2, 0.2), Red, 60)) << std::hex << Rgb(image, e, 0.2, 0.2);
    EXPECT_TRUE(Near(Rgb(image, e, 0.8, 0.8), Blue, 60)) << std::hex << Rgb(image, e, 0.8, 0.8);
    EXPECT_TRUE(Near(Rgb(image, e, 0.8, 0.2), Blue, 60)) << std::hex << Rgb(image, e, 0.8, 0.2);
    EXPECT_TRUE(Near(Rgb(image, e, 0.2, 0.8), Blue, 60)) << std::hex << Rgb(image, e, 0.2, 0.8);
}

// The colours of the points go with their heights: red on the high corner, blue elsewhere.
TEST_F(OglPlotTest, PerPointColoursGoWithTheirHeights)
{
    LookFromAbove();
    std::vector<float> h(8 * 8, 0.0f);
    // The raised block covers columns 5 to 7 and rows 0 to 2, the top right, and its points are
    // given red, with blue elsewhere.
    std::vector<unsigned> colors(8 * 8, Blue);
    for (int y = 0; y < 3; ++y)
        for (int x = 5; x < 8; ++x) {
            h[x + 8 * y] = 10.0f;
            colors[x + 8 * y] = Red;
        }
    const int plot = OGLPlot3DUniform(panel, 4, h.data(), 8, 8, VAL_FLOAT, 1, 0, 1, 0);
    OGLSetPlotColorScheme(panel, 4, plot, OGLSCHEME_COLOR_ARRAY, nullptr, 0, 0, 0, colors.data(), 8,
                          8);
    // The same surface is pictured once with its own colours and once by height. Both pictures
    // share one geometry, so the extent of the height picture serves for both.
    const QImage colored = Picture();
    OGLSetPlotColorScheme(panel, 4, plot, OGLSCHEME_HEIGHTS, nullptr, 0, 0, 0, nullptr, 0, 0);
    const QImage heights = Picture();
    const QRect e = Extent(heights);
    ASSERT_GT(e.width(), 40);
    // On a 3 x 3 sample grid, a point is red by colour exactly where it is red by height. For
    // example, 0.9, 0.1 falls on column 7, row 0, inside the raised block.
    for (double fx : {0.1, 0.5, 0.9})
        for (double fy : {0.1, 0.5, 0.9}) {
            const bool high = Near(Rgb(heights, e, fx, fy), Red, 60);
            EXPECT_EQ(Near(Rgb(colored, e, fx, fy), Red, 60), high) << fx << ", " << fy;
        }
    EXPECT_TRUE(Near(Rgb(heights, e, 0.9, 0.1), Red, 60)) << "the high corner at the top right";
}

// Two colours side by side, one per grid point: without interpolation the row between them
// holds only the two, with it colours in between.
TEST_F(OglPlotTest, InterpolationBlendsAndItsAbsenceKeepsHardEdges)
{
    LookFromAbove();
    // A 2 x 2 grid coloured {Red, Blue, Red, Blue} at index x + 2 * y puts red in column 0 and
    // blue in column 1 on both rows.
    const int plot = FlatPlot(2, 2);
    const unsigned colors[4] = {Red, Blue, Red, Blue};
    // Applies the scheme with the given interpolation flag and counts purple pixels along the
    // image's middle row, scanned across the full width rather than the extent.
    auto blends = [&](int interpolate) {
        OGLSetPlotColorScheme(panel, 4, plot, OGLSCHEME_COLOR_ARRAY, nullptr, 0, 0, interpolate,
                              colors, 2, 2);
        const QImage image = Picture();
        int mixed = 0;
        const int y = image.height() / 2;
        for (int x = 0; x < image.width(); ++x) {
            const int c = static_cast<int>(image.pixel(x, y) & 0xFFFFFF);
            const int r = (c >> 16) & 0xFF, b = c & 0xFF, g = (c >> 8) & 0xFF;
            if (g < 40 && r > 60 && b > 60)  // purple: both at once
                ++mixed;
        }
        return mixed;
    };
    // The texture is sampled smoothly: a hard edge still blends across one or two pixels.
    const int hard = blends(0), soft = blends(1);
    EXPECT_LE(hard, 2) << "hard edge";
    EXPECT_GT(soft, 10) << "blend";
}

// The height scheme runs from blue at the lowest point to red at the highest, whatever the
// element type; the lowest and highest come from the data.
TEST_F(OglPlotTest, TheHeightSchemeColoursByHeight)
{
    // A 0.1 z size keeps the height range shallow in the top-down view.
    LookFromAbove();
    OGLSetCtrlAttribute(panel, 4, OGLATTR_PLOTAREA_Z_SIZE, 0.1);
    // Heights run along x from -1000 at column 0 to 900 at column 19 and are the same on every
    // row. Blue is expected at the left edge and red at the right, with the range taken from these
    // data.
    std::vector<int16_t> h(20 * 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            h[x + 20 * y] = static_cast<int16_t>(-1000 + 100 * x);
    const int plot = OGLPlot3DUniform(panel, 4, h.data(), 20, 10, VAL_SHORT_INTEGER, 1, 0, 1, 0);
    ASSERT_GT(plot, 0);
    OGLSetPlotColorScheme(panel, 4, plot, OGLSCHEME_HEIGHTS, nullptr, 0, 0, 0, nullptr, 0, 0);
    const QImage image = Picture();
    const QRect e = Extent(image);
    ASSERT_GT(e.width(), 40);
    EXPECT_TRUE(Near(Rgb(image, e, 0.02, 0.5), Blue, 60)) << std::hex << Rgb(image, e, 0.02, 0.5);
    EXPECT_TRUE(Near(Rgb(image, e, 0.98, 0.5), Red, 60)) << std::hex << Rgb(image, e, 0.98, 0.5);
}

TEST_F(OglPlotTest, NotANumberLeavesAHoleAndStaysOutOfTheRange)
{
    LookFromAbove();
    // The centre 3 x 3 block alternates by parity: an odd x + y gives NaN and an even one gives
    // infinity. For example, (3, 3) is infinite and (4, 3) is NaN.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> h(9 * 9, 1.0f);
    for (int y = 3; y < 6; ++y)
        for (int x = 3; x < 6; ++x)
            h[x + 9 * y] = (x + y) % 2 ? nan : inf;
    const int plot = OGLPlot3DUniform(panel, 4, h.data(), 9, 9, VAL_FLOAT, 1, 0, 1, 0);
    ASSERT_GT(plot, 0);
    OGLSetPlotColorScheme(panel, 4, plot, OGLSCHEME_ONE_COLOR, nullptr, 0, Red, 0, nullptr, 0, 0);
    const QImage image = Picture();
    const QRect e = Extent(image);
    ASSERT_GT(e.width(), 40);
    EXPECT_TRUE(Near(Rgb(image, e, 0.1, 0.1), Red));
    // The surface is one colour, so any cell where it is present would be red; the centre
    // therefore shows no surface.
    EXPECT_FALSE(Near(Rgb(image, e, 0.5, 0.5), Red)) << "the hole shows what lies behind";
    // The heights that count are all 1: the surface lies flat, at one colour all over.
    EXPECT_TRUE(Near(Rgb(image, e, 0.9, 0.9), Red));
}

TEST_F(OglPlotTest, AConstantSurfaceRendersFlat)
{
    LookFromAbove();
    // Each level gives a range of zero height, including a negative one and a large one. Each
    // surface is deleted before the next so that only one is drawn.
    for (float level : {0.0f, -3.0f, 1e6f}) {
        const int plot = FlatPlot(5, 5, level);
        OGLSetPlotColorScheme(panel, 4, plot, OGLSCHEME_ONE_COLOR, nullptr, 0, Green, 0, nullptr, 0,
                              0);
        const QImage image = Picture();
        EXPECT_TRUE(Near(Rgb(image, Extent(image), 0.5, 0.5), Green)) << level;
        OGLDeletePlot(panel, 4, plot, 0);
    }
}

TEST_F(OglPlotTest, DeletingASurfaceRemovesItFromThePicture)
{
    LookFromAbove();
    const int plot = FlatPlot(3, 3);
    OGLSetPlotColorScheme(panel, 4, plot, OGLSCHEME_ONE_COLOR, nullptr, 0, Red, 0, nullptr, 0, 0);
    const QImage before = Picture();
    const QRect e = Extent(before);
    // The extent of the first picture is reused after the delete, because the picture taken after
    // the delete may have no extent at all.
    ASSERT_TRUE(Near(Rgb(before, e, 0.5, 0.5), Red));
    OGLDeletePlot(panel, 4, plot, 1);
    EXPECT_FALSE(Near(Rgb(Picture(), e, 0.5, 0.5), Red));
}

TEST_F(OglPlotTest, PrintingTakesTheRenderingAtTheRenderingRectangle)
{
    LookFromAbove();
    const int plot = FlatPlot(3, 3);
    OGLSetPlotColorScheme(panel, 4, plot, OGLSCHEME_ONE_COLOR, nullptr, 0, Blue, 0, nullptr, 0, 0);
    // The rendering rectangle is 120 x 90 at (10, 30); the print job is expected to have exactly
    // that size.
    OGLSetCtrlAttribute(panel, 4, OGLATTR_RENDER_LEFT, 10);
    OGLSetCtrlAttribute(panel, 4, OGLATTR_RENDER_TOP, 30);
    OGLSetCtrlAttribute(panel, 4, OGLATTR_RENDER_WIDTH, 120);
    OGLSetCtrlAttribute(panel, 4, OGLATTR_RENDER_HEIGHT, 90);
    std::vector<PrintJob> jobs;
    // The sink captures print jobs instead of printing; returning 0 reports success.
    SetPrintSinkForTesting([&](const PrintJob &job) {
        jobs.push_back(job);
        return 0;
    });
    EXPECT_EQ(OGLCopyScaledCtrlBitmap(panel, 4, 0, -1, -1, -1, -1), 0);
    EXPECT_EQ(PrintCtrl(panel, 4, "", 1, 1), 0);
    // The sink is reset before any ASSERT can return early, so it never outlives jobs.
    SetPrintSinkForTesting({});
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].width, 120);
    EXPECT_EQ(jobs[0].height, 90);
    // The byte offset of row 45, column 60 is (45 * 120 + 60) * 4 = 21840, the centre of the 120 x
    // 90 job. Bytes run blue first and red third, so a blue surface has a high byte 0 and a low
    // byte 2.
    const unsigned char *centre = jobs[0].bits.data() + (45 * 120 + 60) * 4;
    EXPECT_GT(centre[0], 200) << "blue";
    EXPECT_LT(centre[2], 60);
}

// A rendering rectangle beyond the bounds is rendered smaller, in its proportions, from its
// top-left corner; the picture has the rendered size.
TEST_F(OglPlotTest, ARenderingRectangleBeyondTheBoundsIsRenderedWithinThem)
{
    LookFromAbove();
    const int plot = FlatPlot(3, 3);
    OGLSetPlotColorScheme(panel, 4, plot, OGLSCHEME_ONE_COLOR, nullptr, 0, Blue, 0, nullptr, 0, 0);
    // Both cases exceed the render bounds: a 2:1 rectangle and a 45:1 one.
    struct Case {
        int width, height;
    } cases[] = {{6000, 3000}, {9000, 200}};
    for (const Case &c : cases) {
        // Labels any failure with the case's size.
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        OGLSetCtrlAttribute(panel, 4, OGLATTR_RENDER_LEFT, 10);
        OGLSetCtrlAttribute(panel, 4, OGLATTR_RENDER_TOP, 30);
        OGLSetCtrlAttribute(panel, 4, OGLATTR_RENDER_WIDTH, c.width);
        OGLSetCtrlAttribute(panel, 4, OGLATTR_RENDER_HEIGHT, c.height);
        ASSERT_EQ(OGLCopyScaledCtrlBitmap(panel, 4, 0, -1, -1, -1, -1), 0);
        const QImage image = Picture();
        ASSERT_FALSE(image.isNull());
        // The rendered picture stays within OglMaxRenderSide on each side and within
        // OglMaxRenderPixels overall. Its width is at the side bound less at most one pixel,
        // because the wider side is the one clamped.
        EXPECT_LE(image.width(), OglMaxRenderSide);
        EXPECT_LE(image.height(), OglMaxRenderSide);
        EXPECT_LE(static_cast<long long>(image.width()) * image.height(), OglMaxRenderPixels);
        EXPECT_GE(image.width(), OglMaxRenderSide - 1) << "no smaller than the bounds need";
        // The aspect ratio is kept within 5 percent: 2 plus or minus 0.1 for 6000 x 3000, and 45
        // plus or minus 2.25 for 9000 x 200.
        EXPECT_NEAR(static_cast<double>(image.width()) / image.height(),
                    static_cast<double>(c.width) / c.height, 0.05 * c.width / c.height);
        // The control's first child widget has the rendered size and sits at the host's origin.
        auto *host = static_cast<QWidget *>(CtrlWidgetForTesting(panel, 4));
        ASSERT_NE(host, nullptr);
        const QWidget *container = host->findChild<QWidget *>();
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->size(), image.size());
        EXPECT_EQ(container->pos(), QPoint(0, 0)) << "from the rectangle's top-left corner";
    }
}

// Input tests need the panel shown: the graph window exists only after display, as the assertion
// below states. Each test starts with a flat 50 x 40 surface whose handle is kept in plot.
class OglInputTest : public OglPlotTest {
protected:
    void SetUp() override
    {
        OglPlotTest::SetUp();
        DisplayPanel(panel);
        // Waits until the panel's window is exposed, so the synthetic events have a mapped window
        // to go to.
        ASSERT_TRUE(
            QTest::qWaitForWindowExposed(static_cast<QWidget *>(PanelWidgetForTesting(panel))));
        plot = FlatPlot(50, 40);
        window = static_cast<QWindow *>(OglGraphWindowForTesting(panel, 4));
        ASSERT_NE(window, nullptr) << "shown: the control made its window";
    }
    // Reads a control attribute as a double.
    double Attribute(int attribute) { return OglCtrlAttr(panel, 4, attribute); }
    // Press, then four moves at quarter steps, then release. From (50, 50) to (110, 70) the moves
    // go to (65, 55), (80, 60), (95, 65) and (110, 70).
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mousePress(window, Qt::LeftButton, mods, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(window, from + (to - from) * i / 4);
        // QTest::mouseMove carries no modifiers: the held keys come with the events below.
        QTest::mouseRelease(window, Qt::LeftButton, mods, to);
    }
    int plot = 0;
    QWindow *window = nullptr;
};

TEST_F(OglInputTest, DraggingTurnsCtrlZoomsShiftPans)
{
    const double azimuth = Attribute(OGLATTR_VIEW_AZIMUTH);
    const double elevation = Attribute(OGLATTR_VIEW_ELEVATION);
    // A drag 60 pixels right and 20 down must turn the azimuth by more than 10 degrees and raise
    // the elevation by more than 3.
    Drag({50, 50}, {110, 70});
    EXPECT_GT(Attribute(OGLATTR_VIEW_AZIMUTH), azimuth + 10) << "a drag to the right turns";
    EXPECT_GT(Attribute(OGLATTR_VIEW_ELEVATION), elevation + 3) << "a drag down raises the eye";

    const double distance = Attribute(OGLATTR_VIEW_DISTANCE);
    QTest::mousePress(window, Qt::LeftButton, Qt::ControlModifier, {50, 50});
    // The move is built by hand so that it carries ControlModifier with the left button held.
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 110), window->mapToGlobal(QPointF(50, 110)),
                     Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(window, &move);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::ControlModifier, {50, 110});
    // Ctrl with a drag 60 pixels down must increase the distance by more than 30 percent while
    // leaving the earlier turn as it was.
    EXPECT_GT(Attribute(OGLATTR_VIEW_DISTANCE), distance * 1.3) << "Ctrl and down: farther";
    EXPECT_GT(Attribute(OGLATTR_VIEW_AZIMUTH), azimuth + 10) << "not turned by the zoom";

    QTest::mousePress(window, Qt::LeftButton, Qt::ShiftModifier, {50, 50});
    QMouseEvent pan(QEvent::MouseMove, QPointF(90, 50), window->mapToGlobal(QPointF(90, 50)),
                    Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(window, &pan);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::ShiftModifier, {90, 50});
    // Shift with a drag 40 pixels right pans; PAN_X must fall below -0.1.
    EXPECT_LT(Attribute(OGLATTR_PAN_X), -0.1) << "Shift: the view moves with the mouse";
}

TEST_F(OglInputTest, ASlowSurfaceTurnsAsAReducedMeshUntilTheButtonIsLetGo)
{
    // The fixture's plot is replaced by a 400 x 300 surface, 120000 points, which is drawn in full
    // at first.
    std::vector<float> h(400 * 300, 1.0f);
    OGLDeletePlot(panel, 4, plot, 0);
    plot = OGLPlot3DUniform(panel, 4, h.data(), 400, 300, VAL_FLOAT, 1, 0, 1, 0);
    EXPECT_EQ(OglDrawnPointsForTesting(panel, 4), 400 * 300);
    // With a frame time of 50 ms, a press keeps full detail; with 250 ms, a press and move switch
    // the turn to a reduced mesh.
    SetOglFrameTimeForTesting(panel, 4, 50);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, {40, 40});
    EXPECT_EQ(OglDrawnPointsForTesting(panel, 4), 400 * 300) << "fast enough: full detail";
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, {40, 40});

    SetOglFrameTimeForTesting(panel, 4, 250);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, {40, 40});
    QTest::mouseMove(window, {80, 60});
    const long long reduced = OglDrawnPointsForTesting(panel, 4);
    // The reduced point count must lie between 1000 and 30000, a quarter of the full count.
    EXPECT_LT(reduced, 400 * 300 / 4);
    EXPECT_GT(reduced, 1000);
    // A picture taken meanwhile has full detail; the turn goes on reduced.
    EXPECT_EQ(OGLCopyScaledCtrlBitmap(panel, 4, 0, -1, -1, -1, -1), 0);
    // Taking a picture mid-turn leaves the drawn count at the reduced value.
    EXPECT_EQ(OglDrawnPointsForTesting(panel, 4), reduced);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, {80, 60});
    EXPECT_EQ(OglDrawnPointsForTesting(panel, 4), 400 * 300) << "full detail on release";
}

TEST_F(OglInputTest, KeysTypedIntoTheGraphReachThePanel)
{
    // The graph window is activated first so that the key clicks go to it.
    window->requestActivate();
    QTest::keyClick(window, Qt::Key_Left);
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    // Exactly two keys reach the panel callback: the left arrow as its virtual key, and Ctrl+S as
    // 'S' combined with VAL_MENUKEY_MODIFIER.
    ASSERT_EQ(KeysSeen.size(), 2u);
    EXPECT_EQ(KeysSeen[0], VAL_LEFT_ARROW_VKEY);
    EXPECT_EQ(KeysSeen[1], VAL_MENUKEY_MODIFIER | 'S');
}

// A surface deleted and made again with the same heights, as a re-plot of an unchanged view
// makes it, keeps its mesh; other heights, or the same shown with another gain, get a new one.
TEST_F(OglInputTest, ARePlotOfTheSameHeightsKeepsItsMesh)
{
    // The fixture's 50 x 40 surface at height 5 has a mesh, and its identity is nonzero.
    const long long mesh = OglMeshForTesting(panel, 4, plot);
    ASSERT_NE(mesh, 0);
    OGLDeletePlot(panel, 4, plot, 0);
    // Deleting and re-plotting identical heights, then refreshing, gives the same mesh, and only
    // the new plot is drawn.
    plot = FlatPlot(50, 40);
    OGLRefreshGraph(panel, 4);
    EXPECT_EQ(OglMeshForTesting(panel, 4, plot), mesh);
    EXPECT_EQ(OglDrawnPointsForTesting(panel, 4), 50 * 40) << "one surface drawn";

    OGLDeletePlot(panel, 4, plot, 0);
    // Height 6 instead of 5 gives a different nonzero mesh.
    plot = FlatPlot(50, 40, 6.0f);
    OGLRefreshGraph(panel, 4);
    const long long other = OglMeshForTesting(panel, 4, plot);
    EXPECT_NE(other, 0);
    EXPECT_NE(other, mesh) << "other heights";
    EXPECT_EQ(OglDrawnPointsForTesting(panel, 4), 50 * 40);

    // A height gain of 2 changes the heights shown, so the mesh changes even though the data stay
    // the same.
    OGLSetPlotAttribute(panel, 4, plot, OGLATTR_HEIGHT_GAIN, 2);
    OGLRefreshGraph(panel, 4);
    EXPECT_NE(OglMeshForTesting(panel, 4, plot), other) << "the heights shown changed";

    // What is drawn is the surface as it is now: red where it was given red.
    LookFromAbove();
    OGLDeletePlot(panel, 4, plot, 0);
    plot = FlatPlot(50, 40);
    OGLSetPlotColorScheme(panel, 4, plot, OGLSCHEME_ONE_COLOR, nullptr, 0, Red, 0, nullptr, 0, 0);
    const QImage image = Picture();
    EXPECT_TRUE(Near(Rgb(image, Extent(image), 0.5, 0.5), Red));
}

// A re-plot with its refresh, and the frames the graph asks for itself, give one frame on screen.
TEST_F(OglInputTest, ARePlotAndItsRefreshDrawOneFrame)
{
    // A refresh and 300 ms of events settle the graph before the frame count is taken as the
    // baseline.
    OGLRefreshGraph(panel, 4);
    HandleEventsFor(300);
    const long long frames = OglScreenFramesForTesting(panel, 4);
    OGLDeletePlot(panel, 4, plot, 0);
    // A re-plot, a plot attribute change and a control attribute change, followed by one refresh,
    // must together add exactly one screen frame. The extra 300 ms would catch any later frames.
    plot = FlatPlot(60, 30, 2.0f);
    OGLSetPlotAttribute(panel, 4, plot, OGLATTR_MESH_COLOR, Green);
    OGLSetCtrlAttribute(panel, 4, OGLATTR_PLOTAREA_X_SIZE, 1.5);
    OGLRefreshGraph(panel, 4);
    ASSERT_TRUE(HandleEventsUntil([&] { return OglScreenFramesForTesting(panel, 4) > frames; }));
    HandleEventsFor(300);
    EXPECT_EQ(OglScreenFramesForTesting(panel, 4), frames + 1);
}

// A discarded control leaves its graph to the next one, which draws its own surface and look
// from a first frame's state.
TEST_F(OglInputTest, TheNextControlDrawsWithTheGraphOfTheLast)
{
    // The azimuth is set and a press is left open before the control is discarded and converted
    // again.
    OGLSetCtrlAttribute(panel, 4, OGLATTR_VIEW_AZIMUTH, 100.0);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, {50, 50});
    ASSERT_EQ(OGLDiscardCtrl(panel, 4), 0);
    ASSERT_EQ(OGLConvertCtrl(panel, 4), 4);
    const int next = FlatPlot(7, 5);
    OGLRefreshGraph(panel, 4);
    // The new control reuses the old graph window, draws only its own 7 x 5 = 35 points, and
    // starts from an azimuth of -30 rather than the 100 set before.
    ASSERT_EQ(OglGraphWindowForTesting(panel, 4), window) << "the graph used again";
    EXPECT_EQ(OglDrawnPointsForTesting(panel, 4), 7 * 5) << "only the new control's surface";
    EXPECT_DOUBLE_EQ(Attribute(OGLATTR_VIEW_AZIMUTH), -30.0);
    // The press of the last control's drag turns nothing now.
    QTest::mouseMove(window, {110, 70});
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, {110, 70});
    EXPECT_DOUBLE_EQ(Attribute(OGLATTR_VIEW_AZIMUTH), -30.0);

    LookFromAbove();
    OGLSetPlotColorScheme(panel, 4, next, OGLSCHEME_ONE_COLOR, nullptr, 0, Blue, 0, nullptr, 0, 0);
    const QImage image = Picture();
    // The reused graph renders at the placeholder's 200 x 150.
    EXPECT_EQ(image.size(), QSize(200, 150));
    EXPECT_TRUE(Near(Rgb(image, Extent(image), 0.5, 0.5), Blue));
}

// A right click opens the properties dialog: Esc and Cancel change nothing, OK applies.
TEST_F(OglInputTest, RightClickOpensThePropertiesDialog)
{
    const double azimuth = Attribute(OGLATTR_VIEW_AZIMUTH);
    int shown = 0;
    // Installs a watcher that is called for each dialog shown. It counts the dialog, sets the spin
    // box named "azimuth" to 123 and the combo named "style" to the item whose data is 2, then
    // accepts or presses Esc.
    auto answer = [&](bool ok) {
        WatchDialogsForTesting([&, ok](void *d) {
            auto *dialog = static_cast<QDialog *>(d);
            ++shown;
            auto *box = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("azimuth"));
            ASSERT_NE(box, nullptr);
            box->setValue(123.0);
            auto *style = dialog->findChild<QComboBox *>(QStringLiteral("style"));
            ASSERT_NE(style, nullptr);
            style->setCurrentIndex(style->findData(2));
            if (ok)
                dialog->accept();
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
    };
    answer(false);
    // A right click at (60, 60) in the graph window.
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, {60, 60});
    // The dialog comes up from the loop once the click has been handled.
    EXPECT_TRUE(HandleEventsUntil([&] { return shown >= 1; }));
    EXPECT_EQ(shown, 1);
    // After Esc, the azimuth and the draw style of 1 stay as they were.
    EXPECT_DOUBLE_EQ(Attribute(OGLATTR_VIEW_AZIMUTH), azimuth) << "Esc drops the change";
    int style = 0;
    OGLGetPlotAttribute(panel, 4, plot, OGLATTR_DRAW_STYLE, &style);
    EXPECT_EQ(style, 1);

    // The same edits confirmed with OK set the azimuth to 123 and the draw style to 2.
    answer(true);
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, {60, 60});
    // The dialog comes up from the loop once the click has been handled.
    EXPECT_TRUE(HandleEventsUntil([&] { return shown >= 2; }));
    EXPECT_EQ(shown, 2);
    EXPECT_DOUBLE_EQ(Attribute(OGLATTR_VIEW_AZIMUTH), 123.0);
    OGLGetPlotAttribute(panel, 4, plot, OGLATTR_DRAW_STYLE, &style);
    EXPECT_EQ(style, 2) << "the surface drawn as a wire mesh";
}

}  // namespace

// Sets up the display, the callback and the panel file, then runs the tests.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing tests needs no display, so it returns before the GL platform starts.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // Without a GL platform no test can run, so the program fails at once.
    if (!StartGlPlatformForTesting(argv[0]))
        return 1;
    // Registered before any panel loads, because the panel names its callback by string.
    RegisterPanelCallback("cbp_Keys", cbp_Keys);
    // The temporary directory lives until main returns, so the panel file stays in place for every
    // test.
    QTemporaryDir dir;
    QFile file(QDir(dir.path()).filePath(QStringLiteral("OglPlotTest.uir")));
    // A file that fails to open or write ends the run with 1 before any test.
    if (!file.open(QIODevice::WriteOnly) || file.write(UirText) < 0)
        return 1;
    // Closing flushes the file before LoadPanel reads it.
    file.close();
    Uir = file.fileName().toStdString();
    return RUN_ALL_TESTS();
}
