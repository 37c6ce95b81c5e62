// Canvas primitives pixel by pixel, bitmaps, on-screen pictures, printing and the PNG of a
// canvas's on-screen picture.

#include "PlatformTestSupport.h"

#include "platform/testing/TestResponder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <climits>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr int kSmall = 2;  // 20 x 12 canvas, white
constexpr int kBlack = 3;  // 20 x 12 canvas at the same place, black
constexpr int kWide = 6;   // 120 x 40 canvas

class PictureTest : public LoadedPanelTest {
protected:
    PictureTest() : LoadedPanelTest(5) {}
    void TearDown() override
    {
        SetPrintSinkForTesting(nullptr);
        LoadedPanelTest::TearDown();
    }
    int Pixel(int control, int x, int y)
    {
        int color = -1;
        EXPECT_EQ(CanvasGetPixel(panel, control, MakePoint(x, y), &color), 0) << x << "," << y;
        return color;
    }
    // The pixels of the canvas that are not the colour.
    std::set<std::pair<int, int>> Not(int control, int color)
    {
        int w = 0, h = 0;
        GetCtrlAttribute(panel, control, ATTR_WIDTH, &w);
        GetCtrlAttribute(panel, control, ATTR_HEIGHT, &h);
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (Pixel(control, x, y) != color)
                    out.insert({x, y});
        return out;
    }
    void Pen(int control, int color, int width, int fill = VAL_WHITE)
    {
        ASSERT_EQ(SetCtrlAttribute(panel, control, ATTR_PEN_WIDTH, width), 0);
        ASSERT_EQ(SetCtrlAttribute(panel, control, ATTR_PEN_COLOR, color), 0);
        ASSERT_EQ(SetCtrlAttribute(panel, control, ATTR_PEN_MODE, 1), 0);
        ASSERT_EQ(SetCtrlAttribute(panel, control, ATTR_PEN_STYLE, 0), 0);
        ASSERT_EQ(SetCtrlAttribute(panel, control, ATTR_PEN_FILL_COLOR, fill), 0);
    }
    // The 32-bit pixels of a bitmap as 0x00RRGGBB, row by row.
    static std::vector<int> Pixels(int bitmap, int *width = nullptr, int *height = nullptr)
    {
        int rowBytes = 0, depth = 0, w = 0, h = 0, bitsSize = 0;
        GetBitmapInfo(bitmap, nullptr, &bitsSize, nullptr);
        std::vector<unsigned char> bits(bitsSize);
        GetBitmapData(bitmap, &rowBytes, &depth, &w, &h, nullptr, bits.data(), nullptr);
        EXPECT_EQ(depth, 32);
        std::vector<int> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char *p = bits.data() + y * rowBytes + 4 * x;
                out.push_back(MakeColor(p[2], p[1], p[0]));
            }
        if (width)
            *width = w;
        if (height)
            *height = h;
        return out;
    }
};

TEST_F(PictureTest, ThinLinesCoverTheNearestPixelOfEachColumnWithBothEnds)
{
    Pen(kSmall, VAL_RED, 1);
    ASSERT_EQ(CanvasDrawLine(panel, kSmall, MakePoint(2, 3), MakePoint(9, 6)), 0);
    // Eight columns, one pixel each, y = 3 + 3 (x - 2) / 7 rounded half up.
    std::set<std::pair<int, int>> expected;
    for (int x = 2; x <= 9; ++x)
        expected.insert({x, 3 + (6 * (x - 2) + 7) / 14});
    EXPECT_EQ(Not(kSmall, VAL_WHITE), expected);
    // Drawn backwards, the same pixels.
    CanvasClear(panel, kSmall, VAL_ENTIRE_OBJECT);
    CanvasDrawLine(panel, kSmall, MakePoint(9, 6), MakePoint(2, 3));
    EXPECT_EQ(Not(kSmall, VAL_WHITE), expected);
    // A line of one point is that point.
    CanvasClear(panel, kSmall, VAL_ENTIRE_OBJECT);
    CanvasDrawLine(panel, kSmall, MakePoint(4, 4), MakePoint(4, 4));
    EXPECT_EQ(Not(kSmall, VAL_WHITE), (std::set<std::pair<int, int>>{{4, 4}}));
}

TEST_F(PictureTest, WideLinesAreDotsOfThePenWidthAlongTheLine)
{
    Pen(kSmall, VAL_BLUE, 3);
    CanvasDrawLine(panel, kSmall, MakePoint(3, 5), MakePoint(12, 5));
    std::set<std::pair<int, int>> expected;
    for (int x = 3; x <= 12; ++x)
        for (int y = 4; y <= 6; ++y)
            expected.insert({x, y});
    // A dot of width 3 is a 3 x 3 square's worth of a round dot: the ends reach one pixel out.
    for (int y = 4; y <= 6; ++y) {
        expected.insert({2, y});
        expected.insert({13, y});
    }
    std::set<std::pair<int, int>> got = Not(kSmall, VAL_WHITE);
    // The round dot leaves out the outer corners.
    for (auto corner :
         {std::make_pair(2, 4), std::make_pair(2, 6), std::make_pair(13, 4), std::make_pair(13, 6)})
        if (!got.count(corner))
            expected.erase(corner);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(Pixel(kSmall, 3, 3), VAL_WHITE);
    EXPECT_EQ(Pixel(kSmall, 12, 7), VAL_WHITE);
}

TEST_F(PictureTest, LinesFarOutsideAreClippedAndQuick)
{
    Pen(kSmall, VAL_RED, 1);
    // Ends two billion pixels away: only the part on the canvas is walked and drawn.
    ASSERT_EQ(CanvasDrawLine(panel, kSmall, MakePoint(-2000000000, 5), MakePoint(2000000000, 5)),
              0);
    std::set<std::pair<int, int>> row;
    for (int x = 0; x < 20; ++x)
        row.insert({x, 5});
    EXPECT_EQ(Not(kSmall, VAL_WHITE), row);
    CanvasClear(panel, kSmall, VAL_ENTIRE_OBJECT);
    ASSERT_EQ(CanvasDrawLine(panel, kSmall, MakePoint(-50, -50), MakePoint(-10, -1)), 0);
    // Points and texts at the ends of the int range fall off the picture.
    Pen(kSmall, VAL_RED, 5);
    ASSERT_EQ(CanvasDrawPoint(panel, kSmall, MakePoint(INT_MIN, INT_MAX)), 0);
    ASSERT_EQ(CanvasDrawTextAtPoint(panel, kSmall, "far", "NIAppMetaFont",
                                    MakePoint(INT_MIN, INT_MIN), VAL_LOWER_RIGHT),
              0);
    ASSERT_EQ(CanvasDrawTextAtPoint(panel, kSmall, "far", "NIAppMetaFont", MakePoint(INT_MAX, 0),
                                    VAL_UPPER_LEFT),
              0);
    EXPECT_TRUE(Not(kSmall, VAL_WHITE).empty());
}

TEST_F(PictureTest, PointsAreRoundDotsOfThePenWidth)
{
    struct Case {
        int width;
        int lo, hi;    // the dot's extent about the point along a row or column
        bool corners;  // whether the square's corners are part of it
    };
    for (const Case &k : {Case{1, 0, 0, true}, Case{2, -1, 0, true}, Case{4, -2, 1, false},
                          Case{5, -2, 2, false}}) {
        CanvasClear(panel, kSmall, VAL_ENTIRE_OBJECT);
        Pen(kSmall, VAL_GREEN, k.width);
        CanvasDrawPoint(panel, kSmall, MakePoint(10, 6));
        SCOPED_TRACE(k.width);
        for (int d = k.lo; d <= k.hi; ++d) {
            EXPECT_EQ(Pixel(kSmall, 10 + d, 6), VAL_GREEN);
            EXPECT_EQ(Pixel(kSmall, 10, 6 + d), VAL_GREEN);
        }
        EXPECT_EQ(Pixel(kSmall, 10 + k.lo - 1, 6), VAL_WHITE);
        EXPECT_EQ(Pixel(kSmall, 10 + k.hi + 1, 6), VAL_WHITE);
        EXPECT_EQ(Pixel(kSmall, 10, 6 + k.hi + 1), VAL_WHITE);
        EXPECT_EQ(Pixel(kSmall, 10 + k.lo, 6 + k.lo) == VAL_GREEN, k.corners);
    }
}

TEST_F(PictureTest, AWaypointMarkerLeavesARimOfTheFirstDot)
{
    // The marker of a waypoint: a dot of 5 in the outline colour, one of 4 in the label colour.
    Pen(kSmall, VAL_BLACK, 5);
    CanvasDrawPoint(panel, kSmall, MakePoint(10, 6));
    Pen(kSmall, VAL_YELLOW, 4);
    CanvasDrawPoint(panel, kSmall, MakePoint(10, 6));
    EXPECT_EQ(Pixel(kSmall, 10, 6), VAL_YELLOW);
    EXPECT_EQ(Pixel(kSmall, 8, 6), VAL_YELLOW);
    EXPECT_EQ(Pixel(kSmall, 12, 6), VAL_BLACK);  // the rim on the right and at the bottom
    EXPECT_EQ(Pixel(kSmall, 10, 8), VAL_BLACK);
}

TEST_F(PictureTest, TextSitsOnItsFillBoxByTheAlignmentCode)
{
    int h = 0, w = 0;
    ASSERT_EQ(GetTextDisplaySize("Way1", "NIAppMetaFont", &h, &w), 0);
    ASSERT_GT(h, 4);
    ASSERT_GT(w, 4);
    struct Case {
        int code;
        int left, top;  // the box's corner for the anchor (50, 20)
    };
    for (const Case &k :
         {Case{VAL_CENTER_LEFT, 50, 20 - h / 2}, Case{VAL_CENTER_CENTER, 50 - w / 2, 20 - h / 2},
          Case{VAL_UPPER_LEFT, 50, 20}, Case{VAL_LOWER_RIGHT, 50 - w, 20 - h}}) {
        SCOPED_TRACE(k.code);
        CanvasClear(panel, kWide, VAL_ENTIRE_OBJECT);
        Pen(kWide, VAL_RED, 1, VAL_BLUE);
        ASSERT_EQ(
            CanvasDrawTextAtPoint(panel, kWide, "Way1", "NIAppMetaFont", MakePoint(50, 20), k.code),
            0);
        // Every pixel of the box is the fill or the ink, and nothing outside it changed.
        std::set<std::pair<int, int>> box;
        int ink = 0;
        for (int y = k.top; y < k.top + h; ++y)
            for (int x = k.left; x < k.left + w; ++x) {
                if (x < 0 || y < 0 || x >= 120 || y >= 40)
                    continue;
                box.insert({x, y});
                const int p = Pixel(kWide, x, y);
                EXPECT_TRUE(p == VAL_BLUE || p == VAL_RED || ((p >> 16) & 0xFF) > 0)
                    << x << "," << y;
                ink += p != VAL_BLUE;
            }
        EXPECT_GT(ink, 0);
        EXPECT_EQ(Not(kWide, VAL_WHITE), box);
    }
}

TEST_F(PictureTest, BitmapsDrawAtTheirNaturalSizeThroughTheirColourTables)
{
    // 8-bit indices through a 256-entry table, 24-bit red first, 32-bit blue first.
    std::vector<int> table(256, 0x010101);
    table[0] = 0x102030;
    table[1] = 0xA0B0C0;
    table[255] = 0xFF00FF;
    const unsigned char idx[8] = {0, 1, 255, 0xEE, 1, 0, 0, 0xEE};  // 3 x 2, rows of 4 bytes
    int b8 = 0;
    ASSERT_EQ(NewBitmap(4, 8, 3, 2, table.data(), idx, nullptr, &b8), 0);
    ASSERT_EQ(CanvasDrawBitmap(panel, kSmall, b8, VAL_ENTIRE_OBJECT, MakeRect(4, 5, -1, -1)), 0);
    std::set<std::pair<int, int>> covered;
    for (int y = 4; y < 6; ++y)
        for (int x = 5; x < 8; ++x)
            covered.insert({x, y});
    EXPECT_EQ(Not(kSmall, VAL_WHITE), covered);
    EXPECT_EQ(Pixel(kSmall, 5, 4), 0x102030);
    EXPECT_EQ(Pixel(kSmall, 6, 4), 0xA0B0C0);
    EXPECT_EQ(Pixel(kSmall, 7, 4), 0xFF00FF);
    EXPECT_EQ(Pixel(kSmall, 5, 5), 0xA0B0C0);
    // A 32-bit pixel with alpha 0 shows opaque, and the data keep the alpha byte.
    const unsigned char bgra[4] = {0x30, 0x20, 0x10, 0x00};
    int b32 = 0;
    ASSERT_EQ(NewBitmap(4, 32, 1, 1, nullptr, bgra, nullptr, &b32), 0);
    CanvasDrawBitmap(panel, kSmall, b32, VAL_ENTIRE_OBJECT, MakeRect(0, 0, -1, -1));
    EXPECT_EQ(Pixel(kSmall, 0, 0), 0x102030);
    unsigned char back[4] = {1, 1, 1, 1};
    GetBitmapData(b32, nullptr, nullptr, nullptr, nullptr, nullptr, back, nullptr);
    EXPECT_EQ(back[3], 0x00);
    // Empty bitmaps are tolerated and draw nothing.
    int empty = 0;
    ASSERT_EQ(NewBitmap(0, 24, 0, 0, nullptr, nullptr, nullptr, &empty), 0);
    EXPECT_EQ(CanvasDrawBitmap(panel, kSmall, empty, VAL_ENTIRE_OBJECT, MakeRect(0, 0, -1, -1)), 0);
    EXPECT_EQ(Pixel(kSmall, 0, 0), 0x102030);
    for (int b : {b8, b32, empty})
        DiscardBitmap(b);
}

TEST_F(PictureTest, ThePictureStaysWhileHiddenAndAcrossResizes)
{
    Pen(kSmall, VAL_RED, 1);
    CanvasDrawPoint(panel, kSmall, MakePoint(19, 11));
    DisplayPanel(panel);
    SetCtrlAttribute(panel, kSmall, ATTR_VISIBLE, 0);
    HidePanel(panel);
    SetCtrlAttribute(panel, kSmall, ATTR_WIDTH, 5);
    SetCtrlAttribute(panel, kSmall, ATTR_WIDTH, 20);
    SetCtrlAttribute(panel, kSmall, ATTR_VISIBLE, 1);
    // Shrinking cuts the picture; growing adds background. The point was cut off at width 5.
    EXPECT_EQ(Pixel(kSmall, 19, 11), VAL_WHITE);
    CanvasDrawPoint(panel, kSmall, MakePoint(3, 11));
    SetCtrlAttribute(panel, kSmall, ATTR_WIDTH, 40);
    SetCtrlAttribute(panel, kSmall, ATTR_HEIGHT, 30);
    EXPECT_EQ(Pixel(kSmall, 3, 11), VAL_RED);
    EXPECT_EQ(Pixel(kSmall, 39, 29), VAL_WHITE);
}

TEST_F(PictureTest, TheOnScreenPictureIsWhatWasDrawn)
{
    DisplayPanel(panel);
    Pen(kWide, MakeColor(12, 34, 56), 2, VAL_YELLOW);
    CanvasDrawLine(panel, kWide, MakePoint(0, 0), MakePoint(119, 39));
    CanvasDrawRect(panel, kWide, MakeRect(5, 60, 20, 30), VAL_DRAW_FRAME_AND_INTERIOR);
    CanvasDrawTextAtPoint(panel, kWide, "Tv", "NIAppMetaFont", MakePoint(10, 30), VAL_CENTER_LEFT);
    int shown = 0, w = 0, h = 0;
    ASSERT_EQ(GetCtrlDisplayBitmap(panel, kWide, 0, &shown), 0);
    const std::vector<int> px = Pixels(shown, &w, &h);
    ASSERT_EQ(w, 120);
    ASSERT_EQ(h, 40);
    int mismatches = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mismatches += px[y * w + x] != Pixel(kWide, x, y);
    EXPECT_EQ(mismatches, 0);
    DiscardBitmap(shown);
    // The panel's picture holds the canvas at its place.
    int whole = 0, pw = 0;
    ASSERT_EQ(GetPanelDisplayBitmap(panel, VAL_VISIBLE_AREA, MakeRect(0, 0, -1, -1), &whole), 0);
    const std::vector<int> all = Pixels(whole, &pw);
    for (int y = 0; y < 40; y += 7)
        for (int x = 0; x < 120; x += 5)
            ASSERT_EQ(all[(40 + y) * pw + 10 + x], Pixel(kWide, x, y)) << x << "," << y;
    DiscardBitmap(whole);
}

TEST_F(PictureTest, OfTwoStackedCanvasesTheOneInFrontIsShown)
{
    DisplayPanel(panel);
    auto shownAt = [&](int x, int y) {
        int b = 0, w = 0;
        EXPECT_EQ(GetPanelDisplayBitmap(panel, VAL_VISIBLE_AREA, VAL_ENTIRE_OBJECT, &b), 0);
        const int color = Pixels(b, &w)[y * w + x];
        DiscardBitmap(b);
        return color;
    };
    // Canvas 3 (black) comes later in the file: it starts in front.
    EXPECT_EQ(shownAt(15, 15), VAL_BLACK);
    ASSERT_EQ(SetCtrlAttribute(panel, kSmall, ATTR_ZPLANE_POSITION, 0), 0);
    EXPECT_EQ(shownAt(15, 15), VAL_WHITE);
    int z = -1;
    GetCtrlAttribute(panel, kBlack, ATTR_ZPLANE_POSITION, &z);
    EXPECT_GT(z, 0);
    SetCtrlAttribute(panel, kBlack, ATTR_ZPLANE_POSITION, 0);
    EXPECT_EQ(shownAt(15, 15), VAL_BLACK);
}

TEST_F(PictureTest, ClicksOnACanvasCarryPanelCoordinates)
{
    DisplayPanel(panel);
    SetActivePanel(panel);
    auto *canvas = static_cast<QWidget *>(CtrlWidgetForTesting(panel, kBlack));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas->window()));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
    QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
    QTest::mouseClick(canvas, Qt::RightButton, Qt::NoModifier, QPoint(7, 2));
    std::vector<int> events;
    for (const Recorded &e : Rec().events)
        if (e.kind == 'c' && e.control == kBlack)
            events.push_back(e.event);
    // A double click: its first click, then the double click.
    EXPECT_EQ(events,
              (std::vector<int>{EVENT_LEFT_CLICK, EVENT_LEFT_DOUBLE_CLICK, EVENT_RIGHT_CLICK}));
    const auto right = Rec().Of('c', EVENT_RIGHT_CLICK);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].data1, 10 + 2);  // y first
    EXPECT_EQ(right[0].data2, 10 + 7);
}

TEST_F(PictureTest, PrintingHandsTheControlsPictureToTheSink)
{
    Pen(kWide, VAL_RED, 1);
    CanvasDrawLine(panel, kWide, MakePoint(0, 0), MakePoint(119, 0));
    std::vector<PrintJob> jobs;
    SetPrintSinkForTesting([&](const PrintJob &job) {
        jobs.push_back(job);
        return 0;
    });
    ASSERT_EQ(PrintCtrl(panel, kWide, "", 1, 1), 0);
    ASSERT_EQ(jobs.size(), 1u);
    const PrintJob &job = jobs[0];
    EXPECT_EQ(job.panel, panel);
    EXPECT_EQ(job.control, kWide);
    EXPECT_EQ(job.scaling, 1);
    EXPECT_EQ(job.confirmDialog, 1);
    ASSERT_EQ(job.width, 120);
    ASSERT_EQ(job.height, 40);
    int mismatches = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const unsigned char *p = job.bits.data() + 4 * (y * 120 + x);
            mismatches += MakeColor(p[2], p[1], p[0]) != Pixel(kWide, x, y);
        }
    EXPECT_EQ(mismatches, 0);
    // The sink's verdict is the call's.
    SetPrintSinkForTesting([](const PrintJob &) { return UIEUserCancelled; });
    EXPECT_EQ(PrintCtrl(panel, kWide, "", 1, 1), UIEUserCancelled);
    EXPECT_EQ(PrintCtrl(panel, 99, "", 1, 1), UIEBadControlId);
    // The page as a PDF file.
    QTemporaryDir dir;
    const std::string pdf = dir.filePath(QStringLiteral("page.pdf")).toStdString();
    ASSERT_EQ(WritePrintJobToPdf(job, pdf), 0);
    std::FILE *f = std::fopen(pdf.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char head[5] = {};
    ASSERT_EQ(std::fread(head, 1, 4, f), 4u);
    std::fseek(f, 0, SEEK_END);
    EXPECT_GT(std::ftell(f), 500);
    std::fclose(f);
    EXPECT_STREQ(head, "%PDF");
}

TEST_F(PictureTest, WithoutASinkAFileIsWrittenAndNoPrinterIsPretended)
{
    QTemporaryDir dir;
    const std::string pdf = dir.filePath(QStringLiteral("thumb.pdf")).toStdString();
    ASSERT_EQ(PrintCtrl(panel, kWide, pdf.c_str(), 0, 0), 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));
    // Offscreen there is no printer: a failure, not a silent success.
    EXPECT_EQ(PrintCtrl(panel, kWide, "", 1, 1), UIEOperationFailed);
}

TEST_F(PictureTest, TheClipboardTakesTheCanvasPicture)
{
    Pen(kSmall, VAL_MAGENTA, 2);
    CanvasDrawPoint(panel, kSmall, MakePoint(5, 5));
    int picture = 0, back = 0, available = 0;
    ASSERT_EQ(GetCtrlBitmap(panel, kSmall, 0, &picture), 0);
    ASSERT_EQ(ClipboardPutBitmap(picture), 0);
    ASSERT_EQ(ClipboardGetBitmap(&back, &available), 0);
    ASSERT_EQ(available, 1);
    EXPECT_EQ(Pixels(back), Pixels(picture));
    DiscardBitmap(picture);
    DiscardBitmap(back);
    EXPECT_EQ(ClipboardPutBitmap(picture), UIEBadBitmapHandle);
}

}  // namespace
