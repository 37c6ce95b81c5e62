// The scale bar, the direction arrow and the profile line read back from the pixels of both view
// canvases: where each line lies, the halo beside it, the label's box, and when nothing is drawn.

#include <string>
#include <vector>

#include "DisplayTestSupport.h"
#include "display/Annotations.h"
#include "display/Units.h"
#include "display/ViewState.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

constexpr int Backdrop = 0x336699;
constexpr int Line = 0xFF0000, Halo = 0x000000, Text = 0xFFFF00;
constexpr int CanvasWidth = 120, CanvasHeight = 80;

class Annotations : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        Reset();
        for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
            SetCtrlAttribute(PnlView, canvas, ATTR_WIDTH, CanvasWidth);
            SetCtrlAttribute(PnlView, canvas, ATTR_HEIGHT, CanvasHeight);
            SetCtrlAttribute(PnlView, canvas, ATTR_PICT_BGCOLOR, Backdrop);
        }
        Clear();
    }
    void TearDown() override
    {
        Reset();
        DisplayTest::TearDown();
    }
    static void Reset()
    {
        UnitsPerPixel = 1.0f;
        Unit = "Pix";
        ScaleWidth = 40;
        ArrowColor = Line;
        ArrowTextColor = Text;
        ArrowTextBackground = Halo;
        ArrowText.clear();
        ArrowX = ArrowY = 0;
        ProfileX[0] = ProfileX[1] = ProfileY[0] = ProfileY[1] = -1;
        Zoom = 1;
        Xmin = Ymin = 0;
    }
    static void Clear()
    {
        for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS})
            CanvasClear(PnlView, canvas, VAL_ENTIRE_OBJECT);
    }
    static int At(int x, int y, int canvas = VIEW_CANVAS)
    {
        return CanvasPixel(PnlView, canvas, x, y);
    }
    static std::vector<int> Picture(int canvas)
    {
        std::vector<int> all;
        for (int y = 0; y < CanvasHeight; ++y)
            for (int x = 0; x < CanvasWidth; ++x)
                all.push_back(At(x, y, canvas));
        return all;
    }
    static bool Untouched()
    {
        return Picture(VIEW_CANVAS) == std::vector<int>(CanvasWidth * CanvasHeight, Backdrop)
               && Picture(VIEW_MAPPED_CANVAS) == Picture(VIEW_CANVAS);
    }
    // The text colour, or one of its shades where the glyphs' edges are smoothed onto the black
    // box: red and green alike, no blue, at least half bright.
    static bool TextShade(int c)
    {
        const int red = (c >> 16) & 0xFF, green = (c >> 8) & 0xFF, blue = c & 0xFF;
        return red == green && blue == 0 && red >= 0x80;
    }
    // The columns of row y, from x on, that something was drawn on, up to the first backdrop.
    static int DrawnRun(int x, int y)
    {
        int n = 0;
        while (x + n < CanvasWidth && At(x + n, y) != Backdrop)
            ++n;
        return n;
    }
};

TEST_F(Annotations, NoScaleBarWithoutAPhysicalUnit)
{
    struct Case {
        const char *unit;
        float units;
        bool drawn;
    } cases[] = {
        {"Pix", 1.0f, false}, {"pix", 2.0f, false}, {"", 1.0f, false},
        {"m", 0.0f, false},   {"PIX", 1.0f, true},  {"px", 1.0f, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        Clear();
        Unit = c.unit;
        UnitsPerPixel = c.units;
        DrawScale();
        EXPECT_EQ(!Untouched(), c.drawn);
    }
}

// 0.5 m per file pixel at 1:4 over 40 view pixels is 80 m: the bar on row H - 5 from column 2 to
// 41 with ticks up to row H - 10 at both ends, a halo of the text background around it, and the
// label's box right of the bar at the ticks' height, exactly as wide as "80m".
TEST_F(Annotations, TheScaleBarLiesAtTheBottomLeftWithItsLabel)
{
    // Strings are moved in whole here and below: a literal assigned to the string sets off a
    // false overlap warning in GCC 12's optimiser.
    Unit = std::string("m");
    UnitsPerPixel = 0.5f;
    Zoom = 4;
    EXPECT_EQ(ScaleLabel(), "80m");
    DrawScale();
    const int bar = CanvasHeight - 5, tickTop = CanvasHeight - 10;
    for (int x : {2, 20, 41})
        EXPECT_EQ(At(x, bar), Line) << x;
    EXPECT_EQ(At(20, bar - 1), Halo);
    EXPECT_EQ(At(20, bar + 1), Halo);
    EXPECT_EQ(At(20, bar - 3), Backdrop) << "the halo is 3 pixels wide";
    for (int y : {tickTop, bar - 2})
        for (int x : {2, 41})
            EXPECT_EQ(At(x, y), Line) << x << "," << y;
    EXPECT_EQ(At(20, tickTop), Backdrop) << "no line between the ticks' tops";

    int h = 0, w = 0;
    ASSERT_EQ(GetTextDisplaySize("80m", "NIAppMetaFont", &h, &w), 0);
    ASSERT_GT(w, 4);
    EXPECT_EQ(DrawnRun(43, tickTop), w) << "the label's box starts at column ScaleWidth + 3";
    bool text = false;
    for (int y = tickTop - h / 2; y < tickTop + h / 2; ++y)
        for (int x = 43; x < 43 + w; ++x)
            text = text || TextShade(At(x, y));
    EXPECT_TRUE(text) << "the label in the text colour on its box";
    EXPECT_EQ(Picture(VIEW_MAPPED_CANVAS), Picture(VIEW_CANVAS)) << "both canvases alike";
}

// The label's value is the product of zoom, length and units in doubles: 4096 x 600000 does not
// wrap as a 32-bit product would.
TEST_F(Annotations, TheScaleLabelDoesNotWrapForLargeValues)
{
    struct Case {
        int zoom, width;
        float units;
        const char *unit, *label;
    } cases[] = {
        {4096, 600000, 1.0f, "m", "2457600000m"},
        {1, 40, 0.01f, "km", "0km"},
        {3, 50, 2.0f, "PIX", "300PIX"},
    };
    for (const Case &c : cases) {
        Zoom = c.zoom;
        ScaleWidth = c.width;
        UnitsPerPixel = c.units;
        Unit = c.unit;
        EXPECT_EQ(ScaleLabel(), c.label);
    }
    Zoom = 4096;
    ScaleWidth = 2147483647;
    Unit = std::string("m");
    DrawScale();  // the bar runs off the canvas, which clips it
    EXPECT_EQ(At(2, CanvasHeight - 5), Line);
    EXPECT_EQ(At(CanvasWidth - 1, CanvasHeight - 5), Line);
}

// A target straight below the tip's file point: the shaft from (27, 2) down to the tip (27, 27),
// the heads back up to (29, 22) and (24, 22), the label below the tip.
TEST_F(Annotations, TheArrowPointsAtItsTargetAsItLiesOnScreen)
{
    ArrowText = std::string("N");
    Xmin = 100;
    Ymin = 50;
    Zoom = 2;
    ArrowX = 100 + 27 * 2;  // the tip's own column
    ArrowY = 5000;
    DrawArrow();
    for (int y : {2, 10, 20, 26})
        EXPECT_EQ(At(27, y), Line) << y;
    EXPECT_EQ(At(26, 10), Halo);
    EXPECT_EQ(At(28, 10), Halo);
    EXPECT_EQ(At(24, 10), Backdrop);
    EXPECT_EQ(At(27, 0), Backdrop) << "the tail ends at row 2, its halo at row 1";
    EXPECT_EQ(At(29, 22), Line);
    EXPECT_EQ(At(24, 22), Line);

    int h = 0, w = 0;
    ASSERT_EQ(GetTextDisplaySize("N", "NIAppMetaFont", &h, &w), 0);
    const int centreY = 27 + (h > w ? h : w) / 2;
    bool text = false;
    for (int y = centreY - h / 2; y < centreY + h / 2; ++y)
        for (int x = 27 - w / 2; x < 27 + w / 2 + 1; ++x)
            text = text || TextShade(At(x, y));
    EXPECT_TRUE(text) << "the label below the tip";
    EXPECT_EQ(At(27, centreY + h), Backdrop);
    EXPECT_EQ(Picture(VIEW_MAPPED_CANVAS), Picture(VIEW_CANVAS)) << "both canvases alike";
}

TEST_F(Annotations, TheArrowsDirections)
{
    struct Case {
        const char *what;
        int targetX, targetY;
        Point tail;
    } cases[] = {
        {"right, the target being the tip's own point", 27, 27, {2, 27}},
        {"left", -1000, 27, {52, 27}},
        {"up", 27, -1000, {27, 52}},
        {"up and left, to the file's corner", 0, 0, {44, 44}},
    };
    ArrowText = std::string("x");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        ArrowX = c.targetX;
        ArrowY = c.targetY;
        DrawArrow();
        EXPECT_EQ(At(c.tail.x, c.tail.y), Line);
        // Halfway between tail and tip.
        EXPECT_EQ(At((c.tail.x + 27) / 2, (c.tail.y + 27) / 2), Line);
    }
    Clear();
    ArrowText.clear();
    DrawArrow();
    EXPECT_TRUE(Untouched()) << "no text, no arrow";
}

// Far targets and regions: the differences are taken in 64 bits, so the arrow still points the
// right way when 32 bits would wrap.
TEST_F(Annotations, TheArrowsArithmeticDoesNotWrap)
{
    ArrowText = std::string("x");
    // The target 3e9 columns left of the tip's file point: a 32-bit difference wraps to 1.29e9,
    // to the right.
    Xmin = 852517000 - 27 * 4096;
    Ymin = 0;
    Zoom = 4096;
    ArrowX = -2147483000;
    ArrowY = 27 * 4096;
    DrawArrow();
    EXPECT_EQ(At(52, 27), Line) << "pointing left: the tail on the right";
    EXPECT_EQ(At(2, 27), Backdrop);
}

TEST_F(Annotations, TheProfileLineNeedsBothPoints)
{
    Zoom = 2;
    Xmin = 10;
    Ymin = 4;
    ProfileX[0] = 10;
    ProfileY[0] = 24;
    DrawProfileLine();
    EXPECT_TRUE(Untouched()) << "the end point not set";
    ProfileX[1] = 70;
    DrawProfileLine();
    EXPECT_TRUE(Untouched()) << "its row still not set";

    ProfileY[1] = 24;
    DrawProfileLine();
    // (10, 24) to (70, 24) in the file: (0, 10) to (30, 10) in the view, 1 pixel wide, no halo.
    for (int x : {0, 15, 30})
        EXPECT_EQ(At(x, 10), ProfileColor) << x;
    EXPECT_EQ(At(31, 10), Backdrop);
    EXPECT_EQ(At(15, 9), Backdrop);
    EXPECT_EQ(At(15, 11), Backdrop);
    EXPECT_EQ(Picture(VIEW_MAPPED_CANVAS), Picture(VIEW_CANVAS));

    // Points left of the region: the quotients truncate toward zero and the canvas clips.
    Clear();
    ProfileX[0] = 10 - 41;  // -41 / 2 = -20
    ProfileY[0] = 4;
    ProfileX[1] = 10 + 40;
    ProfileY[1] = 4;
    DrawProfileLine();
    EXPECT_EQ(At(0, 0), ProfileColor);
    EXPECT_EQ(At(20, 0), ProfileColor);
    EXPECT_EQ(At(21, 0), Backdrop);
}

}  // namespace
