// Placing the viewed region inside the image, and its frame on the thumbnail.

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "DisplayTestSupport.h"
#include "display/Box.h"
#include "display/Buffers.h"
#include "display/Thumbnail.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Geometry.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

constexpr int Picture = 0x204060;  // the thumbnail bitmap's colour
constexpr int Frame = 0x00FF00;    // BoxColor in these tests

// Every global DisplayBox reads or writes, put back after each test.
struct SavedState {
    uint32_t width = Width, height = Height, viewWidth = ViewWidth, viewHeight = ViewHeight,
             viewRowBytes = ViewRowBytes, thumbWidth = ThumbWidth, thumbHeight = ThumbHeight;
    int zoom = Zoom, xcenter = Xcenter, ycenter = Ycenter, xmin = Xmin, xmax = Xmax, ymin = Ymin,
        ymax = Ymax, boxColor = BoxColor, thumbBitmap = ThumbBitmap, imgPixDepth = ImgPixDepth;
    double ratioX = ThumbRatioX, ratioY = ThumbRatioY;
    void Restore() const
    {
        Width = width;
        Height = height;
        ViewWidth = viewWidth;
        ViewHeight = viewHeight;
        ViewRowBytes = viewRowBytes;
        ThumbWidth = thumbWidth;
        ThumbHeight = thumbHeight;
        Zoom = zoom;
        Xcenter = xcenter;
        Ycenter = ycenter;
        Xmin = xmin;
        Xmax = xmax;
        Ymin = ymin;
        Ymax = ymax;
        BoxColor = boxColor;
        ThumbBitmap = thumbBitmap;
        ImgPixDepth = imgPixDepth;
        ThumbRatioX = ratioX;
        ThumbRatioY = ratioY;
    }
};

// Calls of the view window's panel callback: DisplayBox sizes the view itself and never calls
// up into the window's handler.
struct Calls {
    int count = 0;
};
Calls ResizeCalls;
int RecordResize(int, int, void *, int, int)
{
    ++ResizeCalls.count;
    return 0;
}

class BoxTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        ResizeCalls = Calls{};
        BoxColor = Frame;
        ImgPixDepth = 8;
        InstallPanelCallback(PnlView, RecordResize, &ResizeCalls);
    }
    void TearDown() override
    {
        if (ThumbBitmap > 0)
            DiscardBitmap(ThumbBitmap);
        saved.Restore();
        DisplayTest::TearDown();
    }

    // An image of w x h file pixels, its thumbnail tw x th pixels of one colour on the canvas
    // at the ratios w / tw across and h / th down.
    void Image(uint32_t w, uint32_t h, uint32_t tw, uint32_t th)
    {
        Width = w;
        Height = h;
        ThumbWidth = tw;
        ThumbHeight = th;
        ThumbRatioX = static_cast<double>(w) / tw;
        ThumbRatioY = static_cast<double>(h) / th;
        SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_WIDTH, static_cast<int>(tw));
        SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_HEIGHT, static_cast<int>(th));

        const int bytesPerRow = static_cast<int>(tw) * 3;
        std::vector<unsigned char> bits(static_cast<size_t>(bytesPerRow) * th);
        for (size_t i = 0; i < bits.size(); i += 3) {
            bits[i] = (Picture >> 16) & 0xFF;
            bits[i + 1] = (Picture >> 8) & 0xFF;
            bits[i + 2] = Picture & 0xFF;
        }
        if (ThumbBitmap > 0)
            DiscardBitmap(ThumbBitmap);
        ThumbBitmap = 0;
        ASSERT_EQ(NewBitmap(bytesPerRow, 24, static_cast<int>(tw), static_cast<int>(th), nullptr,
                            bits.data(), nullptr, &ThumbBitmap),
                  0);
    }
    void View(int zoom, uint32_t vw, uint32_t vh, int xc, int yc)
    {
        SetZoom(zoom);
        ViewWidth = vw;
        ViewHeight = vh;
        Xcenter = xc;
        Ycenter = yc;
    }
    static int Pixel(int x, int y) { return CanvasPixel(PnlCtrl, CTRL_THUMBNAIL, x, y); }
    // The thumbnail canvas as text: F for the frame colour, . for the picture, ? else.
    static std::vector<std::string> Canvas(int w, int h)
    {
        std::vector<std::string> rows;
        for (int y = 0; y < h; y++) {
            std::string row;
            for (int x = 0; x < w; x++) {
                const int c = Pixel(x, y);
                row += c == Frame ? 'F' : c == Picture ? '.' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
    static int Shown(int control) { return CtrlVal(PnlCtrl, control); }

    SavedState saved;
};

TEST_F(BoxTest, AnEvenWidthImageViewedWholeAtZoomOneStartsAtZeroAndIsFramed)
{
    Image(8, 6, 8, 6);
    View(1, 8, 6, 4, 3);
    DisplayBox();
    EXPECT_EQ(Zoom, 1);
    EXPECT_EQ(Xmin, 0);
    EXPECT_EQ(Xmax, 7);
    EXPECT_EQ(Ymin, 0);
    EXPECT_EQ(Ymax, 5);
    EXPECT_EQ(Xcenter, 4);
    EXPECT_EQ(Ycenter, 3);
    EXPECT_EQ(ViewWidth, 8u);
    EXPECT_EQ(ViewHeight, 6u);
    EXPECT_EQ(ResizeCalls.count, 0) << "a view that fits is not resized";
    for (const auto &[control, value] :
         {std::pair{CTRL_XMIN, 0}, {CTRL_XMAX, 7}, {CTRL_YMIN, 0}, {CTRL_YMAX, 5}})
        EXPECT_EQ(Shown(control), value) << control;
    const std::vector<std::string> expected = {
        "FFFFFFFF", "F......F", "F......F", "F......F", "F......F", "FFFFFFFF",
    };
    EXPECT_EQ(Canvas(8, 6), expected);
}

TEST_F(BoxTest, TheCentreIsClampedInOneStepAndTheZoomKept)
{
    // A 1000 x 500 image, a 100 x 50 view at zoom 2 (200 x 100 file pixels).
    const struct {
        int xc, yc;
        int xcenter, ycenter, xmin, xmax, ymin, ymax;
    } cases[] = {
        {500, 250, 500, 250, 400, 599, 200, 299},      // fits: nothing moves
        {7000, 250, 900, 250, 800, 999, 200, 299},     // far right
        {-50, 9000, 100, 450, 0, 199, 400, 499},       // left of the image, far below
        {INT_MAX, INT_MIN, 900, 50, 800, 999, 0, 99},  // the extremes of the int centre
        {INT_MIN, INT_MAX, 100, 450, 0, 199, 400, 499},
        {100, 50, 100, 50, 0, 199, 0, 99},  // the first centre that fits
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.xc) + "," + std::to_string(c.yc));
        Image(1000, 500, 100, 50);
        View(2, 100, 50, c.xc, c.yc);
        DisplayBox();
        EXPECT_EQ(Zoom, 2);
        EXPECT_EQ(ViewWidth, 100u);
        EXPECT_EQ(ViewHeight, 50u);
        EXPECT_EQ(Xcenter, c.xcenter);
        EXPECT_EQ(Ycenter, c.ycenter);
        EXPECT_EQ(Xmin, c.xmin);
        EXPECT_EQ(Xmax, c.xmax);
        EXPECT_EQ(Ymin, c.ymin);
        EXPECT_EQ(Ymax, c.ymax);
        EXPECT_EQ(Shown(CTRL_XMAX), c.xmax);
        EXPECT_EQ(Shown(CTRL_YMIN), c.ymin);
    }
}

TEST_F(BoxTest, OddSpansAndEmptyViewsStayInsideTheImage)
{
    const struct {
        uint32_t vw, vh;
        int xc, yc;
        int xmin, xmax, ymin, ymax;
    } cases[] = {
        {101, 1, 0, 0, 0, 100, 0, 0},  // 101 columns from centre 50
        {101, 1, 5000, 5000, 899, 999, 499, 499},
        {1000, 500, 1, 1, 0, 999, 0, 499},     // the whole even-sized image
        {999, 499, 900, 400, 1, 999, 1, 499},  // odd and one short: the centre may go one further
        {0, 0, 5000, -3, 999, 999, 0, 0},      // no view yet: a point inside the image
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.vw) + "x" + std::to_string(c.vh));
        Image(1000, 500, 100, 50);
        View(1, c.vw, c.vh, c.xc, c.yc);
        DisplayBox();
        EXPECT_EQ(Xmin, c.xmin);
        EXPECT_EQ(Xmax, c.xmax);
        EXPECT_EQ(Ymin, c.ymin);
        EXPECT_EQ(Ymax, c.ymax);
        EXPECT_EQ(ResizeCalls.count, 0);
    }
}

TEST_F(BoxTest, AViewLargerThanTheImageGetsTheHighestFittingZoom)
{
    const struct {
        int zoom;
        uint32_t vw, vh;
        int fitted;
    } cases[] = {
        {8, 300, 100, 3},     // 1000 / 300
        {8, 100, 400, 1},     // 500 / 400
        {8, 100, 60, 8},      // fits already
        {4096, 250, 125, 4},  // exactly the image at 4
        {4096, 251, 125, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.zoom) + " " + std::to_string(c.vw) + "x"
                     + std::to_string(c.vh));
        Image(1000, 500, 100, 50);
        View(c.zoom, c.vw, c.vh, 500, 250);
        DisplayBox();
        EXPECT_EQ(Zoom, c.fitted);
        EXPECT_EQ(ViewWidth, c.vw) << "the view keeps its size when a zoom fits";
        EXPECT_EQ(ViewHeight, c.vh);
        EXPECT_EQ(ResizeCalls.count, 0);
        EXPECT_GE(Xmin, 0);
        EXPECT_LE(Xmax, 999);
        EXPECT_EQ(int64_t{Xmax} - Xmin + 1, int64_t{Zoom} * ViewWidth);
        EXPECT_GE(Ymin, 0);
        EXPECT_LE(Ymax, 499);
        EXPECT_EQ(int64_t{Ymax} - Ymin + 1, int64_t{Zoom} * ViewHeight);
    }
    // The new zoom is shown as SetZoom shows it.
    int shown = 0;
    GetCtrlVal(PnlCtrl, CTRL_ZOOM, &shown);
    EXPECT_EQ(shown, 3);
}

TEST_F(BoxTest, AnImageSmallerThanTheViewAtZoomOneShrinksTheViewItsWindowAndBuffer)
{
    const struct {
        int zoom;
        uint32_t vw, vh;
        uint32_t width, height;
        int windowWidth, windowHeight;  // the view window's size afterwards
    } cases[] = {
        {1, 500, 150, 300, 150, 300, 512},  // too wide: only the width is cut
        {1, 200, 900, 200, 200, 512, 200},  // too tall
        {6, 500, 900, 300, 200, 300, 200},  // no zoom fits: down to 1, then both
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.vw) + "x" + std::to_string(c.vh));
        ResizeCalls = Calls{};
        SetPanelSize(PnlView, 512, 512);
        ImgPixDepth = 24;
        ReleaseBuffer(ViewBits);
        NeedViewUpdate = 0;
        Image(300, 200, 30, 20);
        View(c.zoom, c.vw, c.vh, 0, 0);
        DisplayBox();
        EXPECT_EQ(Zoom, 1);
        EXPECT_EQ(ViewWidth, c.width);
        EXPECT_EQ(ViewHeight, c.height);
        EXPECT_EQ(ViewRowBytes, c.width * 3);
        for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
            int w = 0, h = 0;
            GetCtrlAttribute(PnlView, canvas, ATTR_WIDTH, &w);
            GetCtrlAttribute(PnlView, canvas, ATTR_HEIGHT, &h);
            EXPECT_EQ(w, static_cast<int>(c.width)) << canvas;
            EXPECT_EQ(h, static_cast<int>(c.height)) << canvas;
        }
        int windowWidth = 0, windowHeight = 0;
        GetPanelAttribute(PnlView, ATTR_WIDTH, &windowWidth);
        GetPanelAttribute(PnlView, ATTR_HEIGHT, &windowHeight);
        EXPECT_EQ(windowWidth, c.windowWidth);
        EXPECT_EQ(windowHeight, c.windowHeight);
        EXPECT_EQ(GetCtrlString(PnlCtrl, CTRL_VIEW_SIZE),
                  "View " + std::to_string(c.width) + "x" + std::to_string(c.height) + " pix");
        EXPECT_NE(ViewBits, nullptr) << "the buffer is made for the new size";
        EXPECT_EQ(NeedViewUpdate, 1) << "and holds nothing yet";
        EXPECT_EQ(ResizeCalls.count, 0) << "the view window's own handler is not called from here";
        EXPECT_EQ(Xmin, 0);
        EXPECT_EQ(Xmax, static_cast<int>(c.width) - 1);
        EXPECT_EQ(Ymin, 0);
        EXPECT_EQ(Ymax, static_cast<int>(c.height) - 1);
        std::string title;
        GetPanelAttribute(PnlView, ATTR_TITLE, &title);
        const std::string size =
            " - 1:1 - " + std::to_string(c.width) + "x" + std::to_string(c.height) + "pix";
        EXPECT_NE(title.find(size), std::string::npos) << title << " wants " << size;
    }
    ReleaseBuffer(ViewBits);
}

TEST_F(BoxTest, FrameShapesFollowTheRegionAtTheThumbnailsTwoRatios)
{
    const struct {
        const char *what;
        uint32_t width, height, tw, th;
        uint32_t vw, vh;
        int xc, yc;
        std::vector<std::string> canvas;
    } cases[] = {
        // Ratio 10: Xmin 25 and 200 columns give left 2, width 20 (truncated).
        {"rectangle, truncated",
         1000,
         100,
         100,
         10,
         200,
         30,
         125,
         50,
         // Ymin 35 and 30 rows give top 3, height 3.
         {std::string(100, '.'), std::string(100, '.'), std::string(100, '.'),
          std::string(2, '.') + std::string(20, 'F') + std::string(78, '.'),
          std::string(2, '.') + "F" + std::string(18, '.') + "F" + std::string(78, '.'),
          std::string(2, '.') + std::string(20, 'F') + std::string(78, '.'), std::string(100, '.'),
          std::string(100, '.'), std::string(100, '.'), std::string(100, '.')}},
        // Ratios 2 across and 8 down: Xmin 5, Ymin 12 and 6 x 16 file pixels give left 2, top 1,
        // 3 wide and 2 high.
        {"two ratios",
         16,
         32,
         8,
         4,
         6,
         16,
         8,
         20,
         {"........", "..FFF...", "..FFF...", "........"}},
        // At most one thumbnail row high: a line from the region's left edge to its right
        // edge, both drawn: Xmin 20 and 30 columns at ratio 10 give columns 2 to 5.
        {"horizontal line",
         80,
         40,
         8,
         4,
         30,
         5,
         35,
         17,
         {"........", "..FFFF..", "........", "........"}},
        {"vertical line",
         40,
         80,
         4,
         8,
         5,
         30,
         17,
         35,
         {"....", "....", ".F..", ".F..", ".F..", ".F..", "....", "...."}},
        {"point",
         80,
         80,
         8,
         8,
         10,
         10,
         45,
         25,
         {"........", "........", "....F...", "........", "........", "........", "........",
          "........"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Image(c.width, c.height, c.tw, c.th);
        View(1, c.vw, c.vh, c.xc, c.yc);
        DisplayBox();
        EXPECT_EQ(Canvas(static_cast<int>(c.tw), static_cast<int>(c.th)), c.canvas)
            << "Xmin " << Xmin << " Ymin " << Ymin;
    }
}

TEST_F(BoxTest, EachCallDrawsTheThumbnailAfreshUnderTheNewFrame)
{
    Image(16, 8, 8, 4);
    View(1, 4, 4, 2, 2);  // left half of the top: thumbnail columns 0..1, rows 0..1
    DisplayBox();
    const std::vector<std::string> left = {"FF......", "FF......", "........", "........"};
    EXPECT_EQ(Canvas(8, 4), left);
    DisplayBox();
    EXPECT_EQ(Canvas(8, 4), left) << "a second call changes nothing";
    EXPECT_EQ(Xcenter, 2);
    Xcenter = 100;
    Ycenter = 100;
    DisplayBox();
    EXPECT_EQ(Canvas(8, 4),
              (std::vector<std::string>{"........", "........", "......FF", "......FF"}))
        << "the old frame is gone";
}

TEST_F(BoxTest, NoImageChangesNothingAndNoThumbnailDrawsNoPicture)
{
    // No image: the bounds, the centre and the zoom stay as they are; the canvas shows the
    // thumbnail bitmap afresh, without a frame, not what it held before.
    Image(16, 8, 8, 4);
    for (uint32_t w : {0u, 16u}) {
        Width = w;
        Height = w ? 0 : 8;
        View(4, 100, 100, -7, 9);
        Xmin = Xmax = Ymin = Ymax = 77;
        CanvasClear(PnlCtrl, CTRL_THUMBNAIL, VAL_ENTIRE_OBJECT);
        DisplayBox();
        EXPECT_EQ(Zoom, 4);
        EXPECT_EQ(ViewWidth, 100u);
        EXPECT_EQ(Xcenter, -7);
        EXPECT_EQ(Ycenter, 9);
        EXPECT_EQ(Xmin + Xmax + Ymin + Ymax, 4 * 77);
        EXPECT_EQ(Canvas(8, 4), (std::vector<std::string>(4, "........")));
        EXPECT_EQ(ResizeCalls.count, 0);
    }

    // No bitmap yet: the frame goes over what the canvas holds.
    Image(16, 8, 8, 4);
    DiscardBitmap(ThumbBitmap);
    ThumbBitmap = 0;
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_PICT_BGCOLOR, Picture);
    CanvasClear(PnlCtrl, CTRL_THUMBNAIL, VAL_ENTIRE_OBJECT);
    View(1, 16, 8, 8, 4);
    DisplayBox();
    EXPECT_EQ(Canvas(8, 4),
              (std::vector<std::string>{"FFFFFFFF", "F......F", "F......F", "FFFFFFFF"}));

    // No thumbnail sized yet (ratios 0): the region is placed and shown, no frame drawn.
    Image(16, 8, 8, 4);
    ThumbRatioX = ThumbRatioY = 0;
    View(1, 4, 4, 0, 0);
    DisplayBox();
    EXPECT_EQ(Xmin, 0);
    EXPECT_EQ(Shown(CTRL_XMAX), 3);
    EXPECT_EQ(Canvas(8, 4), (std::vector<std::string>(4, "........")));
}

}  // namespace
