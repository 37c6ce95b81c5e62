// Graphs: plots, axes and their refusals, cursors placed in code and dragged by the mouse.

#include "PlatformTestSupport.h"

#include "platform/testing/TestResponder.h"

#include <QTest>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kGraph = 4;

// Fixture for every graph test: each test works on control kGraph of the loaded `panel`.
// LineAndCursor builds a scene whose pixel positions can be predicted, Picture and Where turn a
// rendering into colour bounding boxes, and Commits counts the commit events recorded for the
// graph.
class GraphTest : public LoadedPanelTest {
protected:
    GraphTest() : LoadedPanelTest(5) {}
    // Casts the handle from CtrlWidgetForTesting to a QWidget so that QTest can send real mouse
    // events to the graph; only the mouse-driven tests use it.
    QWidget *Widget() { return static_cast<QWidget *>(CtrlWidgetForTesting(panel, kGraph)); }
    // The graph's picture as 0x00RRGGBB pixels.
    std::vector<int> Picture(int *width, int *height)
    {
        // b receives the bitmap handle, rowBytes the stride of one row, and size the byte count
        // needed for the pixel buffer.
        int b = 0, rowBytes = 0, size = 0;
        // EXPECT rather than ASSERT, because gtest's fatal ASSERT macros can only be used in
        // functions returning void, and this one returns the pixels.
        EXPECT_EQ(GetCtrlDisplayBitmap(panel, kGraph, 0, &b), 0);
        // The size is queried first so the buffer exists before GetBitmapData fills it.
        GetBitmapInfo(b, nullptr, &size, nullptr);
        std::vector<unsigned char> bits(size);
        // The width and height go straight to the caller's pointers; the loops below read them
        // back, so both must stay valid for the whole call.
        GetBitmapData(b, &rowBytes, nullptr, width, height, nullptr, bits.data(), nullptr);
        std::vector<int> out;
        for (int y = 0; y < *height; ++y)
            for (int x = 0; x < *width; ++x) {
                // Rows are stepped by rowBytes rather than 4 * width, so padding at the end of a
                // row is skipped. Each pixel takes four bytes.
                const unsigned char *p = bits.data() + y * rowBytes + 4 * x;
                // The first three bytes go in reverse order, index 2 first, and the fourth byte is
                // ignored. Output is row-major with index y * width + x, which Where relies on.
                out.push_back(MakeColor(p[2], p[1], p[0]));
            }
        // The pixels have already been copied into out, so the handle can be freed before
        // returning.
        DiscardBitmap(b);
        return out;
    }
    // A line at y = 5 over x = 0..10 on fixed axes of 0..10, and one free cursor at x = 5.
    void LineAndCursor()
    {
        // Both axes are fixed to 0..10 so the mapping from value to pixel is known: y = 5 lands at
        // mid-height and x = 5 at mid-width.
        ASSERT_EQ(SetAxisScalingMode(panel, kGraph, VAL_XAXIS, VAL_MANUAL, 0, 10), 0);
        ASSERT_EQ(SetAxisScalingMode(panel, kGraph, VAL_LEFT_YAXIS, VAL_MANUAL, 0, 10), 0);
        // Eleven points take indices 0..10. With PlotY's default start of 0 and step of 1, the
        // line spans the whole x axis from edge to edge.
        const std::vector<double> y(11, 5.0);
        ASSERT_GT(PlotY(panel, kGraph, y.data(), 11, VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT,
                        VAL_SOLID, 1, VAL_RED),
                  0);
        // Cursors are numbered from 1, so this single cursor is cursor 1 in every call below.
        ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_NUM_CURSORS, 1), 0);
        // No point marker and a colour no other element uses, so the cursor's pixels can be found
        // by colour alone.
        ASSERT_EQ(SetCursorAttribute(panel, kGraph, 1, ATTR_CURSOR_POINT_STYLE, VAL_NO_POINT), 0);
        ASSERT_EQ(SetCursorAttribute(panel, kGraph, 1, ATTR_CURSOR_COLOR, VAL_MAGENTA), 0);
        // Free-form mode lets a drag leave the cursor anywhere. The snapping test switches this
        // mode afterwards.
        ASSERT_EQ(SetCursorAttribute(panel, kGraph, 1, ATTR_CURSOR_MODE, VAL_FREE_FORM), 0);
        ASSERT_EQ(SetGraphCursor(panel, kGraph, 1, 5.0, 0.0), 0);
    }
    // Bounding box and pixel count of one colour. The starting values are sentinels that the first
    // match overwrites; if count stays 0, left exceeds right and the box means nothing.
    struct Found {
        int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1, count = 0;
    };
    static Found Where(const std::vector<int> &px, int w, int color)
    {
        Found f;
        for (size_t i = 0; i < px.size(); ++i) {
            if (px[i] != color)
                continue;
            // The flat index is split with the picture's width. For example, w = 290 and i = 600
            // give x = 20 and y = 2.
            const int x = static_cast<int>(i) % w, y = static_cast<int>(i) / w;
            f.left = std::min(f.left, x);
            f.right = std::max(f.right, x);
            f.top = std::min(f.top, y);
            f.bottom = std::max(f.bottom, y);
            ++f.count;
        }
        return f;
    }
    // Shows the graph of LineAndCursor; returns where its plot area is drawn, and in *on a
    // point on the cursor's line, below the plotted line.
    Found ShowLineAndCursor(QPoint *on)
    {
        // Unlike the picture test, the panel is shown here, and the picture is taken after Show,
        // so the boxes found match the widget that the mouse events target.
        LineAndCursor();
        Show();
        int w = 0, h = 0;
        const std::vector<int> px = Picture(&w, &h);
        const Found plot = Where(px, w, VAL_WHITE);
        const Found bar = Where(px, w, VAL_MAGENTA);
        *on = QPoint(bar.left, (plot.top + plot.bottom) / 2 + 20);
        return plot;
    }
    int Commits()
    {
        int n = 0;
        for (const Recorded &e : Rec().events)
            n += e.control == kGraph && e.event == EVENT_COMMIT;
        return n;
    }
};

TEST_F(GraphTest, PlotsAndCursorsLandWhereTheirValuesSayInThePicture)
{
    LineAndCursor();
    int w = 0, h = 0;
    const std::vector<int> px = Picture(&w, &h);
    // The graph's size in the loaded panel. The later tests rely on these same 290 by 200 pixels.
    ASSERT_EQ(w, 290);
    ASSERT_EQ(h, 200);
    // White is taken to be the plot area's background, so its box is the plot area.
    const Found plot = Where(px, w, VAL_WHITE);  // the plot area
    const Found line = Where(px, w, VAL_RED);
    const Found cursor = Where(px, w, VAL_MAGENTA);
    // More than 100 by 100 white pixels ensures the box is the plot area and not stray white
    // pixels.
    ASSERT_GT(plot.count, 100 * 100);
    ASSERT_GT(line.count, 0);
    ASSERT_GT(cursor.count, 0);
    // The line spans the plot area at half its height; the cursor is a bar across it at half its width.
    EXPECT_EQ(line.top, line.bottom);
    // A tolerance of one pixel allows for rounding when values are mapped to pixels.
    EXPECT_LE(std::abs(line.left - plot.left), 1);
    EXPECT_LE(std::abs(line.right - plot.right), 1);
    EXPECT_LE(std::abs(line.top - (plot.top + plot.bottom) / 2), 1);
    EXPECT_EQ(cursor.left, cursor.right);
    EXPECT_LE(std::abs(cursor.left - (plot.left + plot.right) / 2), 1);
    // The cursor's bar must run from the top of the plot area to its bottom, within a pixel.
    EXPECT_LE(cursor.top, plot.top + 1);
    EXPECT_GE(cursor.bottom, plot.bottom - 1);
    // Deleting every plot leaves the cursor.
    ASSERT_EQ(DeleteGraphPlot(panel, kGraph, VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW), 0);
    const std::vector<int> after = Picture(&w, &h);
    EXPECT_EQ(Where(after, w, VAL_RED).count, 0);
    // The magenta count must match exactly. If the line had been drawn over the cursor where they
    // cross, deleting the line would uncover more magenta pixels.
    EXPECT_EQ(Where(after, w, VAL_MAGENTA).count, cursor.count);
}

TEST_F(GraphTest, TheTestSeamListsThePlotsInDrawingOrder)
{
    const double first[] = {1, 2, 3};
    const uint32_t second[] = {7, 8};
    ASSERT_GT(PlotY(panel, kGraph, first, 3, VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1,
                    0x123456),
              0);
    // The active Y axis decides which axis the next plot goes on. The left axis is restored right
    // after, so the Y checks that follow see the left axis.
    SetCtrlAttribute(panel, kGraph, ATTR_ACTIVE_YAXIS, VAL_RIGHT_YAXIS);
    // Gain 2, offset 1, start -0.5 and step 0.25. The seam must report the scaled values together
    // with this start and step.
    const int last = PlotWaveform(panel, kGraph, second, 2, VAL_UNSIGNED_INTEGER, 2.0, 1.0, -0.5,
                                  0.25, VAL_CONNECTED_POINTS, VAL_NO_POINT, VAL_DASH, 1, 0xABCDEF);
    SetCtrlAttribute(panel, kGraph, ATTR_ACTIVE_YAXIS, VAL_LEFT_YAXIS);
    ASSERT_GT(last, 0);
    std::vector<PlottedSeries> plots = GraphPlotsForTesting(panel, kGraph);
    ASSERT_EQ(plots.size(), 2u);
    EXPECT_EQ(plots[0].y, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(plots[0].spec.color, 0x123456);
    // A PlotY plot gets a start of 0 and a step of 1.
    EXPECT_EQ(plots[0].x0, 0.0);
    EXPECT_EQ(plots[0].dx, 1.0);
    EXPECT_EQ(plots[0].yaxis, VAL_LEFT_YAXIS);
    // Each value times the gain plus the offset: 7 * 2 + 1 = 15 and 8 * 2 + 1 = 17.
    EXPECT_EQ(plots[1].y, (std::vector<double>{15, 17}));  // gain 2, offset 1
    EXPECT_EQ(plots[1].x0, -0.5);
    EXPECT_EQ(plots[1].dx, 0.25);
    EXPECT_EQ(plots[1].yaxis, VAL_RIGHT_YAXIS);
    EXPECT_EQ(plots[1].spec.color, 0xABCDEF);
    EXPECT_EQ(plots[1].spec.plotStyle, VAL_CONNECTED_POINTS);
    EXPECT_EQ(plots[1].spec.lineStyle, VAL_DASH);
    // Deleting by the handle PlotWaveform returned removes only that plot.
    DeleteGraphPlot(panel, kGraph, last, VAL_IMMEDIATE_DRAW);
    EXPECT_EQ(GraphPlotsForTesting(panel, kGraph).size(), 1u);
    // An unknown control yields an empty list, not an error.
    EXPECT_TRUE(GraphPlotsForTesting(panel, 999).empty()) << "no such control";
}

TEST_F(GraphTest, HistogramsOfCountersAutoscaleToTheirBins)
{
    std::vector<uint32_t> grey(256), red(256);
    for (int i = 0; i < 256; ++i) {
        grey[i] = static_cast<uint32_t>(i * 10);
        // 4000000000 is above the largest signed 32-bit value, 2147483647. Read as signed, it
        // would turn negative and pull the Y range below zero.
        red[i] = 4000000000u;  // counters beyond the signed range keep their value
    }
    ASSERT_GT(PlotY(panel, kGraph, red.data(), 256, VAL_UNSIGNED_INTEGER, VAL_CONNECTED_POINTS,
                    VAL_NO_POINT, VAL_SOLID, 1, VAL_RED),
              0);
    const int last = PlotY(panel, kGraph, grey.data(), 256, VAL_UNSIGNED_INTEGER,
                           VAL_CONNECTED_POINTS, VAL_NO_POINT, VAL_SOLID, 1, VAL_BLACK);
    ASSERT_GT(last, 0);
    int mode = -1, count = 0;
    double lo = -1, hi = -1;
    ASSERT_EQ(GetAxisScalingMode(panel, kGraph, VAL_XAXIS, &mode, &lo, &hi), 0);
    // With no manual range set, the X axis autoscales to the index range of the 256 points: 0 to
    // 255.
    EXPECT_EQ(mode, VAL_AUTOSCALE);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 255.0);
    GetAxisScalingMode(panel, kGraph, VAL_LEFT_YAXIS, &mode, &lo, &hi);
    EXPECT_EQ(lo, 0.0);
    // The Y range covers both plots: 0 from the first grey value and 4000000000 from red.
    EXPECT_EQ(hi, 4000000000.0);
    GetNumGraphPlots(panel, kGraph, &count);
    EXPECT_EQ(count, 2);
    // The data type code must name the data.
    EXPECT_EQ(PlotY(panel, kGraph, grey.data(), 256, VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT,
                    VAL_SOLID, 1, 0),
              UIEWrongType);
    // Plot style 99 is not accepted.
    EXPECT_EQ(PlotY(panel, kGraph, grey.data(), 256, VAL_UNSIGNED_INTEGER, 99, VAL_NO_POINT,
                    VAL_SOLID, 1, 0),
              UIEBadAttributeValue);
    EXPECT_EQ(DeleteGraphPlot(panel, kGraph, last, VAL_DELAYED_DRAW), 0);
    // A handle that has already been deleted is refused on the second delete.
    EXPECT_EQ(DeleteGraphPlot(panel, kGraph, last, VAL_DELAYED_DRAW), UIEBadAttributeValue);
    EXPECT_EQ(DeleteGraphPlot(panel, kGraph, VAL_ALL_PLOTS, VAL_DELAYED_DRAW), 0);
    GetNumGraphPlots(panel, kGraph, &count);
    EXPECT_EQ(count, 0);
    // The same data sent to control 7 instead of kGraph is refused with UIEWrongType.
    EXPECT_EQ(
        PlotY(panel, 7, grey.data(), 256, VAL_UNSIGNED_INTEGER, 0, VAL_NO_POINT, VAL_SOLID, 1, 0),
        UIEWrongType);
}

TEST_F(GraphTest, WaveformsOnTheRightAxisLeaveTheLeftOneAlone)
{
    const std::vector<double> left = {1.0, 3.0};
    PlotY(panel, kGraph, left.data(), 2, VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1,
          VAL_BLUE);
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_ACTIVE_YAXIS, VAL_RIGHT_YAXIS), 0);
    // With gain 2 and offset 1, these bytes map to 1 and 511 at the ends. With start 10 and step
    // 0.5, their x values run from 10 to 11.5.
    const unsigned char bytes[4] = {0, 50, 200, 255};
    ASSERT_GT(PlotWaveform(panel, kGraph, bytes, 4, VAL_UNSIGNED_CHAR, 2.0, 1.0, 10.0, 0.5,
                           VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, VAL_YELLOW),
              0);
    double lo, hi;
    int mode;
    GetAxisScalingMode(panel, kGraph, VAL_RIGHT_YAXIS, &mode, &lo, &hi);
    // The right axis autoscales to its waveform alone: 0 * 2 + 1 = 1 and 255 * 2 + 1 = 511.
    EXPECT_EQ(lo, 1.0);
    EXPECT_EQ(hi, 511.0);
    GetAxisScalingMode(panel, kGraph, VAL_LEFT_YAXIS, &mode, &lo, &hi);
    EXPECT_EQ(lo, 1.0);
    EXPECT_EQ(hi, 3.0);
    GetAxisScalingMode(panel, kGraph, VAL_XAXIS, &mode, &lo, &hi);
    EXPECT_EQ(lo, 0.0);  // the left plot starts at index 0
    // X is shared by both plots: 0 from the left plot's first index, and 10 + 3 * 0.5 = 11.5 from
    // the waveform's last point.
    EXPECT_EQ(hi, 11.5);
    // The Y attributes act on the active Y axis.
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_YLABEL_VISIBLE, 0), 0);
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_YNAME, "Mapping"), 0);
    SetCtrlAttribute(panel, kGraph, ATTR_ACTIVE_YAXIS, VAL_LEFT_YAXIS);
    int visible = -1;
    std::string name;
    GetCtrlAttribute(panel, kGraph, ATTR_YLABEL_VISIBLE, &visible);
    GetCtrlAttribute(panel, kGraph, ATTR_YNAME, &name);
    // The left axis keeps its own label visibility and the name the loaded panel gave it.
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(name, "Count");
    // Only the two Y axes can be active.
    EXPECT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_ACTIVE_YAXIS, VAL_XAXIS), UIEBadAttributeValue);
}

TEST_F(GraphTest, InvalidAxisSettingsAreRefusedWithoutEffect)
{
    // A known valid range on the X axis. Each refused case below must leave it exactly like this.
    ASSERT_EQ(SetAxisScalingMode(panel, kGraph, VAL_XAXIS, VAL_MANUAL, 2, 8), 0);
    struct Case {
        const char *what;
        int axis, mode;
        double min, max;
    };
    for (const Case &k :
         {Case{"min = max", VAL_XAXIS, VAL_MANUAL, 5, 5},
          Case{"min > max", VAL_XAXIS, VAL_MANUAL, 9, 1},
          Case{"not a number", VAL_XAXIS, VAL_MANUAL, NAN, 1},
          Case{"no such mode", VAL_XAXIS, 7, 0, 1}, Case{"no such axis", 5, VAL_MANUAL, 0, 1}}) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(SetAxisScalingMode(panel, kGraph, k.axis, k.mode, k.min, k.max),
                  UIEBadAttributeValue);
        int mode = -1;
        double lo, hi;
        // The X axis is read back for every case, including the one aimed at an unknown axis, to
        // show that a refusal changes nothing.
        GetAxisScalingMode(panel, kGraph, VAL_XAXIS, &mode, &lo, &hi);
        EXPECT_EQ(mode, VAL_MANUAL);
        EXPECT_EQ(lo, 2.0);
        EXPECT_EQ(hi, 8.0);
    }
    // A logarithmic axis needs a positive minimum, whichever comes first.
    ASSERT_EQ(SetAxisScalingMode(panel, kGraph, VAL_LEFT_YAXIS, VAL_MANUAL, 0, 100), 0);
    // A manual minimum of 0 cannot be mapped logarithmically, so log mode is refused and the axis
    // stays linear.
    EXPECT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_YMAP_MODE, VAL_LOG), UIEBadAttributeValue);
    int log = -1;
    GetCtrlAttribute(panel, kGraph, ATTR_YMAP_MODE, &log);
    EXPECT_EQ(log, VAL_LINEAR);
    ASSERT_EQ(SetAxisScalingMode(panel, kGraph, VAL_LEFT_YAXIS, VAL_MANUAL, 1, 100), 0);
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_YMAP_MODE, VAL_LOG), 0);
    // In the other order, once the axis is logarithmic, a non-positive minimum is refused in turn.
    EXPECT_EQ(SetAxisScalingMode(panel, kGraph, VAL_LEFT_YAXIS, VAL_MANUAL, -1, 100),
              UIEBadAttributeValue);
    // Autoscale with 0 and 0 is accepted even on the log axis. The min = max and positive-minimum
    // checks do not block it.
    EXPECT_EQ(SetAxisScalingMode(panel, kGraph, VAL_LEFT_YAXIS, VAL_AUTOSCALE, 0, 0), 0);
    // Divisions and precision: automatic (-1) or in range.
    EXPECT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_XDIVISIONS, 0), UIEBadAttributeValue);
    EXPECT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_XDIVISIONS, VAL_AUTO), 0);
    // The largest accepted precision is 15, as the attribute table further down also shows.
    EXPECT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_YPRECISION, 16), UIEBadAttributeValue);
    EXPECT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_YPRECISION, 3), 0);
    EXPECT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_XAXIS_GAIN, 0.0), UIEBadAttributeValue);
    // Eleven cursors is one more than the maximum of 10 that the attribute table accepts.
    EXPECT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_NUM_CURSORS, 11), UIEBadAttributeValue);
    // Number 1084 is not an attribute of a graph, which is a different error from a bad value.
    EXPECT_EQ(SetCtrlAttribute(panel, kGraph, 1084, 0), UIEInvalidAttribute);
    // Numbers that are no whole numbers are refused or held in range, never undefined.
    EXPECT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_XDIVISIONS, NAN), UIEBadAttributeValue);
    // 1e300 cannot be held in an int width, so it is refused rather than converted. The width
    // stays 290.
    EXPECT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_WIDTH, 1e300), UIEBadAttributeValue);
    EXPECT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_LEFT, NAN), UIEBadAttributeValue);
    int width = 0;
    GetCtrlAttribute(panel, kGraph, ATTR_WIDTH, &width);
    EXPECT_EQ(width, 290);
    // Values set take hold and read back.
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_XAXIS_OFFSET, 2.5), 0);
    double offset = 0;
    GetCtrlAttribute(panel, kGraph, ATTR_XAXIS_OFFSET, &offset);
    EXPECT_EQ(offset, 2.5);
}

TEST_F(GraphTest, CursorAttributesAreKeptPerCursor)
{
    // The histogram-stretch bounds: two magenta bars at the bounds.
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_NUM_CURSORS, 2), 0);
    for (int cursor : {1, 2})
        ASSERT_EQ(SetCursorAttribute(panel, kGraph, cursor, 1201, 24), 0);
    for (int cursor : {1, 2})
        ASSERT_EQ(SetCursorAttribute(panel, kGraph, cursor, 1203, 0xFF00FF), 0);
    for (int cursor : {1, 2})
        ASSERT_EQ(SetCursorAttribute(panel, kGraph, cursor, 1202, 1), 0);
    for (int cursor : {1, 2})
        ASSERT_EQ(SetCursorAttribute(panel, kGraph, cursor, 1205, 0), 0);
    // The two cursors are placed at different x values so that each position can be checked on its
    // own.
    ASSERT_EQ(SetGraphCursor(panel, kGraph, 1, 10, 0.0), 0);
    ASSERT_EQ(SetGraphCursor(panel, kGraph, 2, 200, 0.0), 0);
    // Only cursor 2 gets the long cross. Cursor 1 must keep VAL_VERTICAL_LINE, showing that the
    // style is stored per cursor.
    ASSERT_EQ(SetCursorAttribute(panel, kGraph, 2, ATTR_CROSS_HAIR_STYLE, VAL_LONG_CROSS), 0);
    int v = -1;
    GetCursorAttribute(panel, kGraph, 1, ATTR_CROSS_HAIR_STYLE, &v);
    EXPECT_EQ(v, VAL_VERTICAL_LINE);
    GetCursorAttribute(panel, kGraph, 2, ATTR_CROSS_HAIR_STYLE, &v);
    EXPECT_EQ(v, VAL_LONG_CROSS);
    GetCursorAttribute(panel, kGraph, 2, ATTR_CURSOR_COLOR, &v);
    EXPECT_EQ(v, 0xFF00FF);
    double x = 0, y = -1;
    GetGraphCursor(panel, kGraph, 2, &x, &y);
    EXPECT_EQ(x, 200.0);
    EXPECT_EQ(y, 0.0);
    // Only two cursors exist, so cursor 3 is out of range. Cursor 0 is refused too, because
    // numbering starts at 1.
    EXPECT_EQ(SetCursorAttribute(panel, kGraph, 3, 1203, 0), UIEIndexOutOfRange);
    EXPECT_EQ(SetGraphCursor(panel, kGraph, 0, 1, 1), UIEIndexOutOfRange);
    // 23 and 2 are refused next to the accepted 24 and 1 above, so each pair tests one edge of an
    // accepted value.
    EXPECT_EQ(SetCursorAttribute(panel, kGraph, 1, 1201, 23), UIEBadAttributeValue);
    EXPECT_EQ(SetCursorAttribute(panel, kGraph, 1, 1202, 2), UIEBadAttributeValue);
    // Fewer cursors drop the last ones; more add fresh ones.
    SetCtrlAttribute(panel, kGraph, ATTR_NUM_CURSORS, 1);
    SetCtrlAttribute(panel, kGraph, ATTR_NUM_CURSORS, 2);
    GetCursorAttribute(panel, kGraph, 2, ATTR_CURSOR_COLOR, &v);
    EXPECT_NE(v, 0xFF00FF);
    GetCursorAttribute(panel, kGraph, 1, ATTR_CURSOR_COLOR, &v);
    EXPECT_EQ(v, 0xFF00FF);
}

TEST_F(GraphTest, DraggingACursorCommitsAndAClickDoesNot)
{
    QPoint on;
    const Found plot = ShowLineAndCursor(&on);
    // Events from showing and setting up the graph are cleared, so the counts below cover only the
    // mouse actions.
    Rec().Clear();
    // A click on the cursor: the click event, no commit, no move.
    QTest::mouseClick(Widget(), Qt::LeftButton, Qt::NoModifier, on);
    EXPECT_EQ(Rec().Of('c', EVENT_LEFT_CLICK).size(), 1u);
    EXPECT_EQ(Commits(), 0);
    double x = 0, y = 0;
    GetGraphCursor(panel, kGraph, 1, &x, &y);
    // A press and release at the same spot is a click, not a drag, so the cursor stays at 5.
    EXPECT_EQ(x, 5.0);
    // A drag of 40 pixels to the right.
    const QPoint to = on + QPoint(40, 0);
    QTest::mousePress(Widget(), Qt::LeftButton, Qt::NoModifier, on);
    QTest::mouseMove(Widget(), on + QPoint(20, 0));
    QTest::mouseMove(Widget(), to);
    // Commits are held back until release, even after two moves.
    EXPECT_EQ(Commits(), 0);  // not while the button is held
    QTest::mouseRelease(Widget(), Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_EQ(Commits(), 1);
    // data1 of the commit carries the number of the dragged cursor, 1 here.
    EXPECT_EQ(Rec().Of('c', EVENT_COMMIT)[0].data1, 1);  // the cursor's number
    GetGraphCursor(panel, kGraph, 1, &x, &y);
    // X units per pixel: the range of 10 over the plot area's width. With a plot 250 pixels wide,
    // this is 0.04, so 40 pixels is 1.6 and x should be about 6.6, give or take 0.08.
    const double perPixel = 10.0 / (plot.right - plot.left + 1);
    EXPECT_NEAR(x, 5.0 + 40 * perPixel, 2 * perPixel);
    // A drag that starts away from every cursor moves none.
    Rec().Clear();
    // Five pixels inside the plot area's top-left corner, far from the cursor's middle column.
    const QPoint away(plot.left + 5, plot.top + 5);
    QTest::mousePress(Widget(), Qt::LeftButton, Qt::NoModifier, away);
    QTest::mouseMove(Widget(), away + QPoint(30, 30));
    QTest::mouseRelease(Widget(), Qt::LeftButton, Qt::NoModifier, away + QPoint(30, 30));
    EXPECT_EQ(Commits(), 0);
    double after = 0;
    GetGraphCursor(panel, kGraph, 1, &after, &y);
    // The cursor stays exactly where the previous drag left it.
    EXPECT_EQ(after, x);
}

TEST_F(GraphTest, FixedCursorsStayAndSnappingCursorsJumpToPoints)
{
    QPoint on;
    ShowLineAndCursor(&on);
    auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(Widget(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(Widget(), to);
        QTest::mouseRelease(Widget(), Qt::LeftButton, Qt::NoModifier, to);
    };
    // Attribute 1205 = 0: the user cannot move it.
    SetCursorAttribute(panel, kGraph, 1, ATTR_CURSOR_ENABLED, 0);
    Rec().Clear();
    drag(on, on + QPoint(40, 0));
    EXPECT_EQ(Commits(), 0);
    double x = 0, y = 0;
    GetGraphCursor(panel, kGraph, 1, &x, &y);
    EXPECT_EQ(x, 5.0);
    // Snapping: the cursor lands on a point of the line (whole x, y = 5).
    SetCursorAttribute(panel, kGraph, 1, ATTR_CURSOR_ENABLED, 1);
    SetCursorAttribute(panel, kGraph, 1, ATTR_CURSOR_MODE, VAL_SNAP_TO_POINT);
    // Moving 20 pixels up returns to the red line's height, since `on` lies 20 pixels below it.
    // Moving 35 pixels right goes past x = 5.
    drag(on, on + QPoint(35, -20));
    EXPECT_EQ(Commits(), 1);
    GetGraphCursor(panel, kGraph, 1, &x, &y);
    // Points of the line sit at whole indices 0..10, so a snapped x is whole. It must be greater
    // than 5 because the drag went right.
    EXPECT_EQ(x, std::round(x));
    EXPECT_GT(x, 5.0);
    // Every point of the line has y = 5, so a snap to any of them reports 5.
    EXPECT_EQ(y, 5.0);
}

TEST_F(GraphTest, EveryAttributeThePropertiesDialogCopiesWritesBackAsRead)
{
    // The graph-properties dialog reads these into its snapshot and writes them back.
    const int numbers[] = {540,  533,  1101, 1117, 1080, 1120, 1081, 1102, 647,  640,
                           643,  646,  645,  644,  1103, 1083, 1104, 1107, 1106, 1105,
                           1111, 1085, 1112, 1115, 1114, 1113, 1124, 1126, 1090, 1092,
                           1089, 1141, 1144, 1091, 1150, 1088, 1087, 1125, 1127, 1098,
                           1100, 1097, 1096, 1145, 1099, 1121, 1095, 1094, 1140};
    // Two cursors give the per-cursor loop below both cursor 1 and cursor 2 to read.
    SetCtrlAttribute(panel, kGraph, ATTR_NUM_CURSORS, 2);
    for (int attribute : numbers) {
        SCOPED_TRACE(attribute);
        // The sentinel ensures that a successful Get really wrote a value, since the write-back
        // and the read-back compare against it.
        double value = -12345;
        ASSERT_EQ(GetCtrlAttribute(panel, kGraph, attribute, &value), 0);
        // Each value read is written back unchanged. This must be accepted and read back the same,
        // so that a dialog copying these attributes does not change the graph.
        EXPECT_EQ(SetCtrlAttribute(panel, kGraph, attribute, value), 0);
        double again = -1;
        GetCtrlAttribute(panel, kGraph, attribute, &again);
        EXPECT_EQ(again, value);
    }
    for (int attribute : {ATTR_XNAME, ATTR_YNAME, ATTR_LABEL_TEXT}) {
        std::string text;
        ASSERT_EQ(GetCtrlAttribute(panel, kGraph, attribute, &text), 0);
        EXPECT_EQ(SetCtrlAttribute(panel, kGraph, attribute, text), 0);
    }
    for (int cursor : {1, 2})
        for (int attribute : {1203, 1202, 1200, 1201}) {
            int value = -1;
            ASSERT_EQ(GetCursorAttribute(panel, kGraph, cursor, attribute, &value), 0);
            EXPECT_EQ(SetCursorAttribute(panel, kGraph, cursor, attribute, value), 0);
        }
    // The picture of a graph is what it shows.
    int copy = 0, w = 0, h = 0;
    // GetCtrlBitmap must yield the same 290 by 200 size as the picture shown by the display
    // bitmap.
    ASSERT_EQ(GetCtrlBitmap(panel, kGraph, 0, &copy), 0);
    GetBitmapData(copy, nullptr, nullptr, &w, &h, nullptr, nullptr, nullptr);
    EXPECT_EQ(w, 290);
    EXPECT_EQ(h, 200);
    DiscardBitmap(copy);
}

// Every attribute of the graph, each set on its own to a value it takes (at an edge of its
// range where it has one) and to one it refuses: each keeps its own value and no other changes
// with it, so that an attribute that is not stored or that lands on another's field fails. The Y
// attributes act on the active Y axis, each of the two on its own.
TEST_F(GraphTest, EveryAttributeKeepsItsOwnValue)
{
    // One row per numeric attribute. value is what the test sets, or -1 for a flag that is flipped
    // from its current value. refused is a value that must be rejected, or empty when every number
    // is accepted.
    struct Attribute {
        int attribute;
        double value;                   // taken, other than what a new graph holds (-1: a flag)
        std::optional<double> refused;  // refused (none: a flag takes every number)
        bool onY;                       // acts on the active Y axis
    };
    // The empty optional used for flags, which have no refused value.
    const std::optional<double> any;
    const Attribute numbers[] = {
        {ATTR_GRAPH_BGCOLOR, 0x123456, 0x1000000, false},
        {ATTR_PLOT_BGCOLOR, 0, -1, false},
        {ATTR_GRID_COLOR, 0xFFFFFF, 0x1000000, false},
        {ATTR_XYNAME_COLOR, 0x00A0B0, -1, false},
        {ATTR_XYLABEL_COLOR, 0x405060, 0x1000000, false},
        {ATTR_XGRID_VISIBLE, -1, any, false},  // filled in from what the graph holds
        {ATTR_XLABEL_VISIBLE, -1, any, false},
        {ATTR_XFORMAT, VAL_ENGINEERING_FORMAT, VAL_ENGINEERING_FORMAT + 1, false},
        {ATTR_XDIVISIONS, 100, 101, false},
        {ATTR_XPRECISION, 15, 16, false},
        {ATTR_XREVERSE, -1, any, false},
        {ATTR_YGRID_VISIBLE, -1, any, true},
        {ATTR_YLABEL_VISIBLE, -1, any, true},
        {ATTR_YMAP_MODE, VAL_LOG, 2, true},
        {ATTR_YFORMAT, VAL_SCIENTIFIC_FORMAT, VAL_DECIMAL_FORMAT - 1, true},
        {ATTR_YDIVISIONS, 1, 0, true},
        {ATTR_YPRECISION, 0, -2, true},
        {ATTR_YREVERSE, -1, any, true},
        {ATTR_BORDER_VISIBLE, -1, any, false},
        {ATTR_INNER_MARKERS_VISIBLE, -1, any, false},
        {ATTR_XYNAME_BOLD, -1, any, false},
        {ATTR_XYNAME_ITALIC, -1, any, false},
        {ATTR_XYNAME_UNDERLINE, -1, any, false},
        {ATTR_XYNAME_STRIKEOUT, -1, any, false},
        {ATTR_XYNAME_POINT_SIZE, 200, 201, false},
        {ATTR_XYLABEL_BOLD, -1, any, false},
        {ATTR_XYLABEL_ITALIC, -1, any, false},
        {ATTR_XYLABEL_UNDERLINE, -1, any, false},
        {ATTR_XYLABEL_STRIKEOUT, -1, any, false},
        {ATTR_XYLABEL_POINT_SIZE, 1, 0, false},
        {ATTR_REFRESH_GRAPH, -1, any, false},
        {ATTR_SMOOTH_LINES, -1, any, false},
        {ATTR_YMARK_ORIGIN, -1, any, true},
        {ATTR_XMARK_ORIGIN, -1, any, false},
        {ATTR_XAXIS_GAIN, 2.5, 0, false},
        {ATTR_YAXIS_GAIN, -0.75, 0, true},
        {ATTR_XAXIS_OFFSET, 4.25, INFINITY, false},
        {ATTR_YAXIS_OFFSET, -3.5, NAN, true},
        {ATTR_XMAP_MODE, VAL_LOG, VAL_LINEAR - 1, false},
        {ATTR_XENG_UNITS, 30, 31, false},
        {ATTR_YENG_UNITS, -30, -31, true},
        {ATTR_NUM_CURSORS, 10, 11, false},
    };
    const int names[] = {ATTR_XNAME, ATTR_YNAME};

    // The values every attribute should currently read. readAll compares all of them after each
    // change, so a set that lands on another attribute's field shows up as a mismatch there.
    std::map<int, double> expected;
    std::map<int, std::string> expectedNames;
    const auto readAll = [&](const char *when) {
        SCOPED_TRACE(when);
        for (const Attribute &a : numbers) {
            // The sentinel catches a Get that succeeds without writing its output.
            double v = -12345;
            EXPECT_EQ(GetCtrlAttribute(panel, kGraph, a.attribute, &v), 0) << a.attribute;
            EXPECT_EQ(v, expected[a.attribute]) << a.attribute;
        }
        for (int attribute : names) {
            std::string text = "?";
            EXPECT_EQ(GetCtrlAttribute(panel, kGraph, attribute, &text), 0) << attribute;
            EXPECT_EQ(text, expectedNames[attribute]) << attribute;
        }
    };
    // Fills expected and expectedNames from the graph as it is now. ASSERT is usable here because
    // the lambda returns void.
    const auto readNow = [&] {
        for (const Attribute &a : numbers)
            ASSERT_EQ(GetCtrlAttribute(panel, kGraph, a.attribute, &expected[a.attribute]), 0)
                << a.attribute;
        for (int attribute : names)
            ASSERT_EQ(GetCtrlAttribute(panel, kGraph, attribute, &expectedNames[attribute]), 0)
                << attribute;
    };
    // What the right Y axis of a new graph holds.
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_ACTIVE_YAXIS, VAL_RIGHT_YAXIS), 0);
    readNow();
    const std::map<int, double> right = expected;
    const std::map<int, std::string> rightNames = expectedNames;
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_ACTIVE_YAXIS, VAL_LEFT_YAXIS), 0);
    // The left axis is active from here to the end of the loop, so every Y attribute below acts on
    // the left axis.
    readNow();

    for (const Attribute &a : numbers) {
        SCOPED_TRACE(a.attribute);
        // A flag is turned to what it is not.
        const double value = a.value == -1 ? double(expected[a.attribute] == 0) : a.value;
        // The new value must differ from the current one, or a set that stored nothing would still
        // pass.
        ASSERT_NE(value, expected[a.attribute]);
        // A string sent to a numeric attribute is refused before any value is stored.
        EXPECT_EQ(SetCtrlAttribute(panel, kGraph, a.attribute, "text"), UIEWrongType);
        ASSERT_EQ(SetCtrlAttribute(panel, kGraph, a.attribute, value), 0);
        // expected is updated before the refused value is tried, so readAll also proves that the
        // refusal left the new value in place.
        expected[a.attribute] = value;
        if (a.refused) {
            EXPECT_EQ(SetCtrlAttribute(panel, kGraph, a.attribute, *a.refused),
                      UIEBadAttributeValue);
        }
        // Every attribute is re-read after each set, so the checks build up: a later set may not
        // disturb any earlier one.
        readAll("after the set");
    }
    for (int attribute : names) {
        SCOPED_TRACE(attribute);
        // A number sent to a name attribute is refused, just as text is for the numeric
        // attributes.
        EXPECT_EQ(SetCtrlAttribute(panel, kGraph, attribute, 5), UIEWrongType);
        const std::string text = attribute == ATTR_XNAME ? "Distance (km)" : "Height \xC3\xA9";
        ASSERT_EQ(SetCtrlAttribute(panel, kGraph, attribute, text), 0);
        expectedNames[attribute] = text;
        readAll("after the name");
    }
    EXPECT_EQ(SetCtrlAttribute(panel, kGraph, 1084, 0), UIEInvalidAttribute);
    EXPECT_EQ(SetCtrlAttribute(panel, kGraph, 1084, "text"), UIEWrongType);
    double none = 0;
    // Reading 1084 is refused in the same way as setting it.
    EXPECT_EQ(GetCtrlAttribute(panel, kGraph, 1084, &none), UIEInvalidAttribute);

    // The right Y axis still holds what it held; what is set on it stays on it.
    for (double refused : {0.0, 3.0})
        EXPECT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_ACTIVE_YAXIS, refused),
                  UIEBadAttributeValue);
    int active = 0;
    ASSERT_EQ(GetCtrlAttribute(panel, kGraph, ATTR_ACTIVE_YAXIS, &active), 0);
    EXPECT_EQ(active, VAL_LEFT_YAXIS);
    // A snapshot of everything set on the left axis, restored at the end.
    const std::map<int, double> left = expected;
    const std::string leftName = expectedNames[ATTR_YNAME];
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_ACTIVE_YAXIS, VAL_RIGHT_YAXIS), 0);
    // After the switch, the Y attributes read the right axis's starting values, while the other
    // attributes keep what was set on the left, since those attributes are not per axis.
    for (const Attribute &a : numbers)
        if (a.onY)
            expected[a.attribute] = right.at(a.attribute);
    expectedNames[ATTR_YNAME] = rightNames.at(ATTR_YNAME);
    readAll("on the right axis");
    // Each Y attribute was moved away from its left starting value. If both axes start alike, the
    // right axis now differs from the left, which shows the two are stored apart.
    for (const Attribute &a : numbers) {
        if (a.onY) {
            EXPECT_NE(expected[a.attribute], left.at(a.attribute)) << a.attribute;
        }
    }
    EXPECT_NE(expectedNames[ATTR_YNAME], leftName);
    // A change on the right axis. Switching back must not carry it to the left.
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_YDIVISIONS, 7), 0);
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_YNAME, "Right"), 0);
    expected[ATTR_YDIVISIONS] = 7;
    expectedNames[ATTR_YNAME] = "Right";
    readAll("set on the right axis");
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_ACTIVE_YAXIS, VAL_LEFT_YAXIS), 0);
    // Back on the left, the snapshot from before the switch must read back unchanged, including
    // ATTR_YDIVISIONS, which was set to 7 only on the right.
    expected = left;
    expectedNames[ATTR_YNAME] = leftName;
    readAll("back on the left axis");
}

TEST_F(GraphTest, TheGraphsLabelIsDrawnAboveItsPlotArea)
{
    int w = 0, h = 0;
    const std::vector<int> before = Picture(&w, &h);
    // The plot area before any label is set, to measure how far the label pushes it down.
    const Found bare = Where(before, w, VAL_WHITE);
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_LABEL_TEXT, "Thumbnail Histogram"), 0);
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_LABEL_COLOR, VAL_BLUE), 0);
    const std::vector<int> px = Picture(&w, &h);
    const Found plot = Where(px, w, VAL_WHITE);
    const Found ink = Where(px, w, VAL_BLUE);
    ASSERT_GT(ink.count, 0);
    // The label takes room at the top, so the plot area starts lower than before.
    EXPECT_GT(plot.top, bare.top);
    EXPECT_LT(ink.bottom, plot.top);
}

// With the numbers and the name shown, every number of the x axis is drawn whole, the first and
// the last too, also where a range ends on a tick at the plot area's edge: no ink of a number
// reaches the graph's outer columns, and the plot area gives way as much as they need.
TEST_F(GraphTest, TheAxisNumbersAtBothEndsAreDrawnWhole)
{
    const struct {
        double min, max;
    } ranges[] = {{0, 1000},    {0, 99999},    {0, 500000},         {0, 1000000},
                  {0, 2000000}, {-1000000, 0}, {-2000000, 2000000}, {0, 10}};
    // A yellow background, so that any non-yellow pixel in the band below the plot area counts as
    // ink from the numbers or the name.
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_GRAPH_BGCOLOR, VAL_YELLOW), 0);
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_XLABEL_VISIBLE, 1), 0);
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_YLABEL_VISIBLE, 1), 0);
    ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_XNAME, "m"), 0);
    // Y is fixed, so only the X range varies from case to case.
    ASSERT_EQ(SetAxisScalingMode(panel, kGraph, VAL_LEFT_YAXIS, VAL_MANUAL, 0, 10), 0);
    for (const auto &r : ranges) {
        SCOPED_TRACE(testing::Message() << r.min << " .. " << r.max);
        ASSERT_EQ(SetAxisScalingMode(panel, kGraph, VAL_XAXIS, VAL_MANUAL, r.min, r.max), 0);
        int w = 0, h = 0;
        const std::vector<int> px = Picture(&w, &h);
        const Found plot = Where(px, w, VAL_WHITE);
        ASSERT_GT(plot.count, 0);
        // The band of the x axis's numbers, below the plot area's frame and ticks.
        int inkLeft = w, inkRight = -1;
        // Six rows below the plot area's bottom skips its frame and ticks, so only the numbers and
        // the name are scanned.
        for (int y = plot.bottom + 6; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (px[y * w + x] != VAL_YELLOW) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
        ASSERT_GE(inkRight, 0) << "numbers are drawn";
        // No ink may touch column 0 or the last column; a number cut off at either edge would
        // reach them.
        EXPECT_GT(inkLeft, 0);
        EXPECT_LT(inkRight, w - 1);
        // The plot area still spans most of the graph.
        EXPECT_GT(plot.right - plot.left, w / 2);
    }
}

TEST_F(GraphTest, ExtremeDataStillDraws)
{
    // Ranges below the values' resolution, denormal ranges, ranges wider than a double holds,
    // and points that are no numbers at all: each is drawn (and the drawing ends).
    const std::vector<std::vector<double>> cases = {{1e17, 1e17 + 16},
                                                    {1e-310, 2e-310},
                                                    {-1e308, 1e308},
                                                    {NAN, 1.0, INFINITY, -INFINITY, 2.0},
                                                    {}};
    for (const auto &y : cases) {
        DeleteGraphPlot(panel, kGraph, VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
        // The empty case passes a size of 0, and an empty vector's data() may be null. The plot
        // must still be accepted.
        ASSERT_GT(PlotY(panel, kGraph, y.data(), static_cast<int>(y.size()), VAL_DOUBLE,
                        VAL_CONNECTED_POINTS, VAL_SOLID_CIRCLE, VAL_SOLID, 1, VAL_RED),
                  0);
        for (int log : {VAL_LINEAR, VAL_LOG})
            for (int format : {VAL_DECIMAL_FORMAT, VAL_HEX_FORMAT, VAL_SCIENTIFIC_FORMAT,
                               VAL_ENGINEERING_FORMAT}) {
                // The return value is not checked, because log mode may be refused when the data's
                // range is not positive. The format must be accepted either way.
                SetCtrlAttribute(panel, kGraph, ATTR_YMAP_MODE, log);
                ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_YFORMAT, format), 0);
                SetCtrlAttribute(panel, kGraph, ATTR_YAXIS_OFFSET,
                                 log == VAL_LOG ? -1.0 : 0.0);  // a zero label on a log axis
                int w = 0, h = 0;
                // Every combination must render the full 290 by 200 picture, so reaching this line
                // means the drawing finished.
                EXPECT_EQ(Picture(&w, &h).size(), 290u * 200u);
            }
        // Linear mode is restored before the next case, so a log setting cannot make a later
        // case's plotting or mode changes fail.
        SetCtrlAttribute(panel, kGraph, ATTR_YMAP_MODE, VAL_LINEAR);
    }
}

TEST_F(GraphTest, GraphsAreClickedLikeOtherControls)
{
    Show();
    // A right click and then a left double click, both at (30, 40) in the graph widget.
    QTest::mouseClick(Widget(), Qt::RightButton, Qt::NoModifier, QPoint(30, 40));
    QTest::mouseDClick(Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    const auto right = Rec().Of('c', EVENT_RIGHT_CLICK);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].control, kGraph);
    // The expected values add fixed offsets to the click's y and x, so data1 carries the y
    // coordinate and data2 the x.
    EXPECT_EQ(right[0].data1, 10 + 40);
    EXPECT_EQ(right[0].data2, 140 + 30);
    EXPECT_EQ(Rec().Of('c', EVENT_LEFT_DOUBLE_CLICK).size(), 1u);
    // Clicks on a graph raise click events but never a commit.
    EXPECT_EQ(Commits(), 0);
}

}  // namespace
