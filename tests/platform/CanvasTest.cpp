// Canvases, bitmaps and the clipboard.

#include "PlatformTestSupport.h"

#include <QString>
#include <QtGlobal>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Control 19 is the panel's 100 x 60 canvas, as the first test checks, and 26 is a second canvas.
// Controls 11 and 2 are of other types, and the canvas calls refuse them with UIEWrongType.
class CanvasTest : public PanelTest {
protected:
    // The read must succeed. If it fails, the EXPECT records that, and -1 comes back whenever the
    // call leaves the colour unset.
    int Pixel(int x, int y, int control = 19)
    {
        int color = -1;
        EXPECT_EQ(CanvasGetPixel(panel, control, MakePoint(x, y), &color), 0);
        return color;
    }
};

TEST_F(CanvasTest, ACanvasStartsWhiteAtItsSize)
{
    EXPECT_EQ(Pixel(0, 0), VAL_WHITE);
    EXPECT_EQ(Pixel(99, 59), VAL_WHITE);
    int color;
    // Column 100 is one past the last, so the read is refused rather than clamped.
    EXPECT_EQ(CanvasGetPixel(panel, 19, MakePoint(100, 0), &color), UIEOutOfRange);
    // Widening the canvas makes the new columns white as well.
    SetCtrlAttribute(panel, 19, ATTR_WIDTH, 120);
    EXPECT_EQ(Pixel(119, 0), VAL_WHITE);
}

TEST_F(CanvasTest, LinesIncludeBothEnds)
{
    SetCtrlAttribute(panel, 19, ATTR_PEN_COLOR, VAL_RED);
    SetCtrlAttribute(panel, 19, ATTR_PEN_WIDTH, 1);
    // From column 2 to column 12 inclusive is 11 pixels: column 13 and the row below stay white.
    EXPECT_EQ(CanvasDrawLine(panel, 19, MakePoint(2, 3), MakePoint(12, 3)), 0);
    EXPECT_EQ(Pixel(2, 3), VAL_RED);
    EXPECT_EQ(Pixel(12, 3), VAL_RED);
    EXPECT_EQ(Pixel(13, 3), VAL_WHITE);
    EXPECT_EQ(Pixel(2, 4), VAL_WHITE);
}

TEST_F(CanvasTest, RectangleFramesAndInteriors)
{
    SetCtrlAttribute(panel, 19, ATTR_PEN_COLOR, VAL_BLUE);
    SetCtrlAttribute(panel, 19, ATTR_PEN_FILL_COLOR, VAL_GREEN);
    // MakeRect takes top, left, height, width. This frame covers rows 10 to 14 and columns 20 to
    // 27, so (27, 14) is its last pixel and column 28 lies outside it.
    CanvasDrawRect(panel, 19, MakeRect(10, 20, 5, 8), VAL_DRAW_FRAME);
    EXPECT_EQ(Pixel(20, 10), VAL_BLUE);
    EXPECT_EQ(Pixel(27, 14), VAL_BLUE);
    EXPECT_EQ(Pixel(28, 14), VAL_WHITE);
    EXPECT_EQ(Pixel(22, 12), VAL_WHITE);  // frame only
    CanvasDrawRect(panel, 19, MakeRect(30, 30, 4, 4), VAL_DRAW_FRAME_AND_INTERIOR);
    EXPECT_EQ(Pixel(31, 31), VAL_GREEN);
    EXPECT_EQ(Pixel(30, 30), VAL_BLUE);
    // Clearing uses the picture background colour, not the pen's fill colour.
    SetCtrlAttribute(panel, 19, ATTR_PICT_BGCOLOR, VAL_BLACK);
    CanvasClear(panel, 19, VAL_ENTIRE_OBJECT);
    EXPECT_EQ(Pixel(31, 31), VAL_BLACK);
}

TEST_F(CanvasTest, RectanglesReachingPastTheIntRangeKeepTheirPartOnTheCanvas)
{
    SetCtrlAttribute(panel, 19, ATTR_PEN_COLOR, VAL_BLUE);
    SetCtrlAttribute(panel, 19, ATTR_PEN_FILL_COLOR, VAL_GREEN);
    // Its right edge lies past INT_MAX: the part from column 5 on is on the canvas.
    ASSERT_EQ(CanvasDrawRect(panel, 19, MakeRect(10, 5, 10, INT_MAX), VAL_DRAW_FRAME_AND_INTERIOR),
              0);
    EXPECT_EQ(Pixel(5, 15), VAL_BLUE);
    EXPECT_EQ(Pixel(50, 15), VAL_GREEN);
    EXPECT_EQ(Pixel(99, 15), VAL_GREEN);  // its right edge is far off the canvas
    EXPECT_EQ(Pixel(4, 15), VAL_WHITE);
    // One that starts near INT_MAX is wholly off the canvas.
    CanvasClear(panel, 19, VAL_ENTIRE_OBJECT);
    // Both its start and its end lie beyond the canvas, and its end also overflows int. The call
    // must succeed while drawing nothing.
    ASSERT_EQ(CanvasDrawRect(panel, 19, MakeRect(INT_MAX - 10, INT_MAX - 10, 20, 20),
                             VAL_DRAW_FRAME_AND_INTERIOR),
              0);
    for (int x : {0, 50, 99})
        EXPECT_EQ(Pixel(x, 59), VAL_WHITE);
}

TEST_F(CanvasTest, OvalsFillTheBoxTheyAreGiven)
{
    SetCtrlAttribute(panel, 19, ATTR_PEN_COLOR, VAL_BLUE);
    SetCtrlAttribute(panel, 19, ATTR_PEN_FILL_COLOR, VAL_GREEN);
    // The box from (20, 10) to (49, 29): the frame touches its sides, its corners stay out.
    ASSERT_EQ(CanvasDrawOval(panel, 19, MakeRect(10, 20, 20, 30), VAL_DRAW_FRAME), 0);
    EXPECT_EQ(Pixel(20, 20), VAL_BLUE);
    EXPECT_EQ(Pixel(49, 20), VAL_BLUE);
    EXPECT_EQ(Pixel(35, 10), VAL_BLUE);
    EXPECT_EQ(Pixel(35, 20), VAL_WHITE);  // frame only
    EXPECT_EQ(Pixel(20, 10), VAL_WHITE);
    EXPECT_EQ(Pixel(19, 20), VAL_WHITE);
    // The interior alone is drawn in the fill colour, and the box's corner is still left
    // untouched.
    ASSERT_EQ(CanvasDrawOval(panel, 19, MakeRect(10, 20, 20, 30), VAL_DRAW_INTERIOR), 0);
    EXPECT_EQ(Pixel(35, 20), VAL_GREEN);
    EXPECT_EQ(Pixel(20, 10), VAL_WHITE);
    // An empty box draws nothing; a control that is no canvas is refused.
    ASSERT_EQ(CanvasDrawOval(panel, 19, MakeRect(40, 60, 0, 10), VAL_DRAW_FRAME_AND_INTERIOR), 0);
    ASSERT_EQ(CanvasDrawRect(panel, 19, MakeRect(40, 60, 10, 0), VAL_DRAW_FRAME_AND_INTERIOR), 0);
    for (int x = 58; x <= 72; ++x)
        EXPECT_EQ(Pixel(x, 40), VAL_WHITE) << x;
    EXPECT_EQ(CanvasDrawOval(panel, 11, MakeRect(0, 0, 5, 5), VAL_DRAW_FRAME), UIEWrongType);
    EXPECT_EQ(CanvasDrawRect(panel, 11, MakeRect(0, 0, 5, 5), VAL_DRAW_FRAME), UIEWrongType);
}

TEST_F(CanvasTest, PointsHaveThePensWidth)
{
    SetCtrlAttribute(panel, 19, ATTR_PEN_COLOR, VAL_RED);
    SetCtrlAttribute(panel, 19, ATTR_PEN_WIDTH, 5);
    // A width of 5 centred on (50, 30) covers 48 to 52 on each axis, so 2 pixels off is red and 5
    // off is white.
    CanvasDrawPoint(panel, 19, MakePoint(50, 30));
    EXPECT_EQ(Pixel(50, 30), VAL_RED);
    EXPECT_EQ(Pixel(52, 30), VAL_RED);
    EXPECT_EQ(Pixel(50, 28), VAL_RED);
    EXPECT_EQ(Pixel(55, 30), VAL_WHITE);
    // A pen width of 0 is refused.
    EXPECT_EQ(SetCtrlAttribute(panel, 19, ATTR_PEN_WIDTH, 0), UIEBadAttributeValue);
}

TEST_F(CanvasTest, TextSitsAboutItsAnchorOnTheFillColour)
{
    SetCtrlAttribute(panel, 19, ATTR_PEN_COLOR, VAL_BLACK);
    SetCtrlAttribute(panel, 19, ATTR_PEN_FILL_COLOR, VAL_YELLOW);
    // Upper left: the text's box starts at the anchor.
    CanvasDrawTextAtPoint(panel, 19, "W", "NIAppMetaFont", MakePoint(10, 10), VAL_UPPER_LEFT);
    EXPECT_EQ(Pixel(9, 9), VAL_WHITE);
    bool inked = false;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            inked |= Pixel(x, y) == VAL_BLACK;
    EXPECT_TRUE(inked);
    EXPECT_EQ(Pixel(10, 10), VAL_YELLOW);
    // Lower centre: the box ends at the anchor's row, centred on its column.
    CanvasClear(panel, 19, VAL_ENTIRE_OBJECT);
    CanvasDrawTextAtPoint(panel, 19, "WWW", "NIAppMetaFont", MakePoint(50, 40), VAL_LOWER_CENTER);
    EXPECT_EQ(Pixel(50, 41), VAL_WHITE);
    // The pixel just above the anchor row lies inside the box, as either ink or fill, while the
    // row below it stays white.
    EXPECT_EQ(Pixel(50, 39), Pixel(50, 39) == VAL_BLACK ? VAL_BLACK : VAL_YELLOW);
    // "WWW" is wide enough to reach 5 columns to each side of the centred anchor.
    EXPECT_NE(Pixel(45, 38), VAL_WHITE);
    EXPECT_NE(Pixel(55, 38), VAL_WHITE);
    // Alignments 0 and 10 are refused.
    EXPECT_EQ(CanvasDrawTextAtPoint(panel, 19, "x", "", MakePoint(0, 0), 0), UIEBadAttributeValue);
    EXPECT_EQ(CanvasDrawTextAtPoint(panel, 19, "x", "", MakePoint(0, 0), 10), UIEBadAttributeValue);
}

// For each alignment the rectangle the text is said to take is exactly the one its opaque box
// fills: every pixel inside off the background, every pixel of the ring around it untouched.
TEST_F(CanvasTest, TheRectOfATextIsTheBoxItFills)
{
    SetCtrlAttribute(panel, 19, ATTR_PEN_COLOR, VAL_BLACK);
    SetCtrlAttribute(panel, 19, ATTR_PEN_FILL_COLOR, VAL_YELLOW);
    // Every alignment from upper left to lower right is drawn at the same anchor and compared with
    // the rectangle GetTextRectAtPoint reports.
    for (int alignment = VAL_UPPER_LEFT; alignment <= VAL_LOWER_RIGHT; ++alignment) {
        SCOPED_TRACE(testing::Message() << "alignment " << alignment);
        CanvasClear(panel, 19, VAL_ENTIRE_OBJECT);
        ASSERT_EQ(
            CanvasDrawTextAtPoint(panel, 19, "Wg", "NIAppMetaFont", MakePoint(50, 30), alignment),
            0);
        Rect r{};
        ASSERT_EQ(GetTextRectAtPoint("Wg", "NIAppMetaFont", MakePoint(50, 30), alignment, &r), 0);
        int height = 0, width = 0;
        GetTextDisplaySize("Wg", "NIAppMetaFont", &height, &width);
        EXPECT_EQ(r.width, width);
        EXPECT_EQ(r.height, height);
        ASSERT_GT(r.width, 0);
        // The box must lie at least one pixel inside the canvas, so that the ring scanned around
        // it is on the canvas too.
        ASSERT_GE(r.left, 1);
        ASSERT_GE(r.top, 1);
        ASSERT_LE(r.left + r.width, 99);
        ASSERT_LE(r.top + r.height, 59);
        for (int y = r.top - 1; y <= r.top + r.height; ++y)
            for (int x = r.left - 1; x <= r.left + r.width; ++x) {
                const bool inside =
                    x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height;
                if (inside)
                    ASSERT_NE(Pixel(x, y), VAL_WHITE) << x << ", " << y;
                else
                    ASSERT_EQ(Pixel(x, y), VAL_WHITE) << x << ", " << y;
            }
    }
    Rect r{};
    EXPECT_EQ(GetTextRectAtPoint("x", "", MakePoint(0, 0), 0, &r), UIEBadAttributeValue);
}

TEST_F(CanvasTest, BitmapsOfEachDepthDrawTheirColours)
{
    // 8-bit through a colour table, 24-bit as red, green, blue, 32-bit as blue, green, red, alpha.
    std::vector<int> table(256);
    // Index i maps to red i and blue 255 - i, so 0 gives 0x0000FF and 255 gives 0xFF0000.
    for (int i = 0; i < 256; ++i)
        table[i] = MakeColor(i, 0, 255 - i);
    const unsigned char grey[2] = {0, 255};
    const unsigned char rgb[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    const unsigned char bgra[8] = {0x33, 0x22, 0x11, 0x00, 0x66, 0x55, 0x44, 0x7F};
    int b8 = 0, b24 = 0, b32 = 0;
    // The arguments are row bytes, depth, width, height, colour table, pixel bytes, mask and the
    // handle out. Row bytes are 2, 6 and 8 for two pixels of 8, 24 and 32 bits.
    ASSERT_EQ(NewBitmap(2, 8, 2, 1, table.data(), grey, nullptr, &b8), 0);
    ASSERT_EQ(NewBitmap(6, 24, 2, 1, nullptr, rgb, nullptr, &b24), 0);
    ASSERT_EQ(NewBitmap(8, 32, 2, 1, nullptr, bgra, nullptr, &b32), 0);
    // A -1 size keeps the bitmap's own size. The three bitmaps land on rows 0, 1 and 2.
    CanvasDrawBitmap(panel, 19, b8, VAL_ENTIRE_OBJECT, MakeRect(0, 0, -1, -1));
    CanvasDrawBitmap(panel, 19, b24, VAL_ENTIRE_OBJECT, MakeRect(1, 0, -1, -1));
    CanvasDrawBitmap(panel, 19, b32, VAL_ENTIRE_OBJECT, MakeRect(2, 0, -1, -1));
    EXPECT_EQ(Pixel(0, 0), 0x0000FF);
    EXPECT_EQ(Pixel(1, 0), 0xFF0000);
    EXPECT_EQ(Pixel(0, 1), 0x112233);
    EXPECT_EQ(Pixel(1, 1), 0x445566);
    EXPECT_EQ(Pixel(0, 2), 0x112233);
    EXPECT_EQ(Pixel(1, 2), 0x445566);
    // Each bitmap is 2 pixels wide, so column 2 is untouched.
    EXPECT_EQ(Pixel(2, 0), VAL_WHITE);
    for (int b : {b8, b24, b32})
        EXPECT_EQ(DiscardBitmap(b), 0);
    // A discarded handle is no longer valid.
    EXPECT_EQ(DiscardBitmap(b8), UIEBadBitmapHandle);
}

TEST_F(CanvasTest, BitmapRowsMayBePadded)
{
    const unsigned char rows[8] = {1, 2, 3, 0xEE, 4, 5, 6, 0xEE};
    int b = 0;
    // Rows of 4 bytes hold 3 bytes of pixel each, so the 0xEE padding byte at the end of each row
    // is skipped.
    ASSERT_EQ(NewBitmap(4, 24, 1, 2, nullptr, rows, nullptr, &b), 0);
    CanvasDrawBitmap(panel, 19, b, VAL_ENTIRE_OBJECT, MakeRect(5, 5, -1, -1));
    EXPECT_EQ(Pixel(5, 5), 0x010203);
    EXPECT_EQ(Pixel(5, 6), 0x040506);
    // 2 row bytes cannot hold one 24-bit pixel, and depth 16 is refused.
    EXPECT_EQ(NewBitmap(2, 24, 1, 2, nullptr, rows, nullptr, &b), UIEBadAttributeValue);
    EXPECT_EQ(NewBitmap(4, 16, 1, 2, nullptr, rows, nullptr, &b), UIEBadAttributeValue);
}

TEST_F(CanvasTest, BitmapsGiveBackTheirData)
{
    std::vector<int> table(256, 0);
    const unsigned char pixels[4] = {1, 2, 3, 4};
    int b = 0;
    ASSERT_EQ(NewBitmap(2, 8, 2, 2, table.data(), pixels, nullptr, &b), 0);
    int *colors = nullptr;
    // mask starts non-null so the test can see AllocBitmapData set it to null for a bitmap made
    // without a mask.
    unsigned char *bits = nullptr, *mask = reinterpret_cast<unsigned char *>(1);
    ASSERT_EQ(AllocBitmapData(b, &colors, &bits, &mask), 0);
    EXPECT_NE(colors, nullptr);
    EXPECT_NE(bits, nullptr);
    EXPECT_EQ(mask, nullptr);
    int rowBytes = 0, depth = 0, width = 0, height = 0;
    ASSERT_EQ(GetBitmapData(b, &rowBytes, &depth, &width, &height, colors, bits, mask), 0);
    EXPECT_EQ(rowBytes, 2);
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(std::memcmp(bits, pixels, 4), 0);
    // The buffers are released with std::free, as AllocBitmapData's memory must be.
    std::free(colors);
    std::free(bits);
    DiscardBitmap(b);
}

TEST_F(CanvasTest, TheCanvasPictureAsABitmap)
{
    SetCtrlAttribute(panel, 19, ATTR_PEN_COLOR, MakeColor(10, 20, 30));
    CanvasDrawPoint(panel, 19, MakePoint(0, 0));
    int b = 0;
    // The canvas comes back as a 32-bit, 100 x 60 picture with no colour table and no mask. Its
    // 400 row bytes are 100 pixels of 4 bytes each.
    ASSERT_EQ(GetCtrlBitmap(panel, 19, 0, &b), 0);
    int rowBytes = 0, depth = 0, width = 0, height = 0, colorSize = -1, bitsSize = 0, maskSize = -1;
    GetBitmapInfo(b, &colorSize, &bitsSize, &maskSize);
    EXPECT_EQ(colorSize, 0);
    EXPECT_EQ(maskSize, 0);
    std::vector<unsigned char> bits(bitsSize);
    GetBitmapData(b, &rowBytes, &depth, &width, &height, nullptr, bits.data(), nullptr);
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 60);
    EXPECT_EQ(rowBytes, 400);
    EXPECT_EQ(bits[0], 30);  // blue first
    EXPECT_EQ(bits[1], 20);
    EXPECT_EQ(bits[2], 10);
    // Into the other canvas, then the display picture of it.
    ASSERT_EQ(SetCtrlBitmap(panel, 26, 0, b), 0);
    EXPECT_EQ(Pixel(0, 0, 26), MakeColor(10, 20, 30));
    int shown = 0;
    ASSERT_EQ(GetCtrlDisplayBitmap(panel, 26, 0, &shown), 0);
    GetBitmapData(shown, nullptr, nullptr, &width, &height, nullptr, nullptr, nullptr);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 60);
    DiscardBitmap(shown);
    DiscardBitmap(b);
    EXPECT_EQ(GetCtrlBitmap(panel, 2, 0, &b), UIEWrongType);
}

TEST_F(CanvasTest, ScaledAndPartialBitmaps)
{
    // A 2 x 2 picture: red and green on top, blue and yellow below.
    const unsigned char rgb[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    int b = 0;
    ASSERT_EQ(NewBitmap(6, 24, 2, 2, nullptr, rgb, nullptr, &b), 0);
    // The bottom-right pixel alone, at the canvas's origin.
    CanvasDrawBitmap(panel, 19, b, MakeRect(1, 1, 1, 1), MakeRect(0, 0, -1, -1));
    EXPECT_EQ(Pixel(0, 0), 0xFFFF00);
    EXPECT_EQ(Pixel(1, 0), VAL_WHITE);
    // Stretched to 4 x 4.
    CanvasDrawBitmap(panel, 19, b, VAL_ENTIRE_OBJECT, MakeRect(10, 10, 4, 4));
    EXPECT_EQ(Pixel(10, 10), 0xFF0000);
    EXPECT_EQ(Pixel(13, 13), 0xFFFF00);
    DiscardBitmap(b);
}

TEST_F(CanvasTest, PanelPictures)
{
    DisplayPanel(panel);
    int b = 0;
    // The visible area of the shown panel comes back as a 400 x 300 picture of 32 bits.
    ASSERT_EQ(GetPanelDisplayBitmap(panel, VAL_VISIBLE_AREA, VAL_ENTIRE_OBJECT, &b), 0);
    int width = 0, height = 0, depth = 0;
    GetBitmapData(b, nullptr, &depth, &width, &height, nullptr, nullptr, nullptr);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    EXPECT_EQ(depth, 32);
    DiscardBitmap(b);
}

TEST_F(CanvasTest, Clipboard)
{
    const unsigned char rgb[3] = {9, 8, 7};
    int b = 0, back = 0, available = 0;
    ASSERT_EQ(NewBitmap(3, 24, 1, 1, nullptr, rgb, nullptr, &b), 0);
    ASSERT_EQ(ClipboardPutBitmap(b), 0);
    ASSERT_EQ(ClipboardGetBitmap(&back, &available), 0);
    ASSERT_EQ(available, 1);
    unsigned char bits[4] = {};
    int width = 0;
    // The 24-bit bitmap read back from the clipboard is laid out blue first, so bits[2] holds the
    // red byte 9.
    GetBitmapData(back, nullptr, nullptr, &width, nullptr, nullptr, bits, nullptr);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(bits[2], 9);
    EXPECT_EQ(bits[1], 8);
    EXPECT_EQ(bits[0], 7);
    DiscardBitmap(b);
    DiscardBitmap(back);
}

}  // namespace

namespace {
// The messages Qt logs while it is installed.
class QtMessages {
public:
    // The constructor puts Keep in place and remembers the handler it replaced. The destructor
    // puts that handler back, so the capture lasts exactly the object's lifetime.
    QtMessages() { previous = qInstallMessageHandler(Keep); }
    ~QtMessages() { qInstallMessageHandler(previous); }
    // One list is shared by every instance and outlives them, so callers must clear it before a
    // capture.
    static std::vector<std::string> &Kept()
    {
        static std::vector<std::string> kept;
        return kept;
    }

private:
    // Only the message text is kept; its type and context are dropped.
    static void Keep(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        Kept().push_back(message.toStdString());
    }
    QtMessageHandler previous;
};
}  // namespace

// A canvas of no pixels, as a window of a 0 x 0 picture has: every drawing call is done at
// once, painting nothing, and Qt has nothing to complain of.
TEST_F(CanvasTest, ACanvasOfNoPixelsIsNotPainted)
{
    const unsigned char rgb[3] = {0x11, 0x22, 0x33};
    int bitmap = 0;
    ASSERT_EQ(NewBitmap(3, 24, 1, 1, nullptr, rgb, nullptr, &bitmap), 0);
    // Each case makes one drawing call on the canvas once it has no pixels. The first case makes
    // none, so the resize alone is what is checked.
    struct Case {
        const char *what;
        std::function<int()> draw;
    } cases[] = {
        {"made smaller to no pixels", [] { return 0; }},
        {"given a bitmap", [&] { return SetCtrlBitmap(panel, 19, 0, bitmap); }},
        {"given no bitmap", [&] { return SetCtrlBitmap(panel, 19, 0, 0); }},
        {"drawn a bitmap on",
         [&] {
             return CanvasDrawBitmap(panel, 19, bitmap, VAL_ENTIRE_OBJECT, MakeRect(0, 0, -1, -1));
         }},
        {"cleared", [&] { return CanvasClear(panel, 19, VAL_ENTIRE_OBJECT); }},
        {"drawn a rectangle on",
         [&] { return CanvasDrawRect(panel, 19, VAL_ENTIRE_OBJECT, VAL_DRAW_FRAME_AND_INTERIOR); }},
        {"drawn a text on",
         [&] {
             return CanvasDrawTextAtPoint(panel, 19, "text", "", MakePoint(0, 0), VAL_UPPER_LEFT);
         }},
        {"updated", [&] { return CanvasUpdate(panel, 19, VAL_ENTIRE_OBJECT); }},
    };
    for (const Case &c : cases) {
        // The pairs are height then width: both zero, zero height only, and zero width only.
        for (const auto &[height, width] : {std::pair{0, 0}, std::pair{0, 50}, std::pair{30, 0}}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(width) + " x "
                         + std::to_string(height));
            // Each round starts again from 100 x 60, so that every shrink begins on a canvas that
            // has pixels.
            ASSERT_EQ(SetCtrlAttribute(panel, 19, ATTR_WIDTH, 100), 0);
            ASSERT_EQ(SetCtrlAttribute(panel, 19, ATTR_HEIGHT, 60), 0);
            // The handler is installed before the resize, so messages logged by the shrink itself
            // are caught too.
            QtMessages messages;
            QtMessages::Kept().clear();
            ASSERT_EQ(SetCtrlAttribute(panel, 19, ATTR_HEIGHT, height), 0);
            ASSERT_EQ(SetCtrlAttribute(panel, 19, ATTR_WIDTH, width), 0);
            EXPECT_EQ(c.draw(), 0);
            EXPECT_EQ(QtMessages::Kept(), std::vector<std::string>());
        }
    }
    // Back to a size of pixels, it is drawn on again.
    ASSERT_EQ(SetCtrlAttribute(panel, 19, ATTR_WIDTH, 100), 0);
    ASSERT_EQ(SetCtrlAttribute(panel, 19, ATTR_HEIGHT, 60), 0);
    // After the size is restored the bitmap is drawn again, which shows that the empty state left
    // nothing behind.
    ASSERT_EQ(SetCtrlBitmap(panel, 19, 0, bitmap), 0);
    EXPECT_EQ(Pixel(0, 0), 0x112233);
    EXPECT_EQ(DiscardBitmap(bitmap), 0);
}
