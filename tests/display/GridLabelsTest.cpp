// The grid labels: where and how they are drawn (compared with the same text drawn by hand on a
// clean canvas). (Their candidates and texts: tests/geo/GridLabelsTest.cpp.)

#include <cmath>

#include "OverlayTestSupport.h"
#include "display/Overlays.h"
#include "geo/GridLabels.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// The pixels of a box of the canvas around a point.
std::vector<int> Box(int panel, int control, int cx, int cy, int half)
{
    std::vector<int> pixels;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            int color = -1;
            CanvasGetPixel(panel, control, MakePoint(x, y), &color);
            pixels.push_back(color);
        }
    return pixels;
}

// The text drawn as a label is drawn, centred on (x, y) in the grid's pens, on the thumbnail
// canvas of the control window (cleared white first).
void DrawReference(const std::string &text, int x, int y)
{
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_WIDTH, 512);
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_HEIGHT, 256);
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_PICT_BGCOLOR, VAL_WHITE);
    CanvasClear(PnlCtrl, CTRL_THUMBNAIL, VAL_ENTIRE_OBJECT);
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_PEN_COLOR, GridColor);
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_PEN_FILL_COLOR, GridBcgColor);
    CanvasDrawTextAtPoint(PnlCtrl, CTRL_THUMBNAIL, text.c_str(), "NIAppMetaFont", MakePoint(x, y),
                          VAL_CENTER_CENTER);
}

}  // namespace

TEST_F(OverlayTest, EachLineGetsItsLabelAtTheFirstCandidateInsideTheMargins)
{
    // Lines far enough apart for their labels not to touch: parallels every 30 degrees (labelled
    // at longitude 30), meridians every 60 (labelled at latitude 15).
    LatInterval = 30;
    LonInterval = 60;
    DoGridLabel = 1;
    DrawGridOverlay(View());
    DrawReference("30\xC2\xB0N", Column(30), Row(30));
    EXPECT_EQ(Box(PnlView, VIEW_CANVAS, Column(30), Row(30), 6),
              Box(PnlCtrl, CTRL_THUMBNAIL, Column(30), Row(30), 6));
    EXPECT_EQ(Box(PnlView, VIEW_MAPPED_CANVAS, Column(30), Row(30), 6),
              Box(PnlCtrl, CTRL_THUMBNAIL, Column(30), Row(30), 6));
    DrawReference("180\xC2\xB0W", Column(-180), Row(15));
    EXPECT_EQ(Box(PnlView, VIEW_CANVAS, Column(-180), Row(15), 6),
              Box(PnlCtrl, CTRL_THUMBNAIL, Column(-180), Row(15), 6));

    // With longitude 30 four pixels from the view's left edge, the next candidate, 90, takes the
    // parallels' labels.
    ClearCanvases(VAL_WHITE);
    const int left = Column(30) - 4;
    DrawGridOverlay(View(left, 0, 1));
    DrawReference("30\xC2\xB0N", Column(90) - left, Row(30));
    EXPECT_EQ(Box(PnlView, VIEW_CANVAS, Column(90) - left, Row(30), 6),
              Box(PnlCtrl, CTRL_THUMBNAIL, Column(90) - left, Row(30), 6));

    // Inside the margin but with its text reaching one pixel past the left edge, the label goes
    // to the next candidate too; with its text just inside, it stays, whole.
    Rect text{};
    GetTextRectAtPoint("30\xC2\xB0N", "NIAppMetaFont", MakePoint(0, 0), VAL_CENTER_CENTER, &text);
    ASSERT_GT(-text.left, LabelMargin);
    for (int start : {-1, 0}) {
        SCOPED_TRACE(start);
        ClearCanvases(VAL_WHITE);
        const int at = start - text.left;  // the anchor's column in the view
        const int xmin = Column(30) - at;
        DrawGridOverlay(View(xmin, 0, 1));
        const int x = start < 0 ? Column(90) - xmin : at;
        DrawReference("30\xC2\xB0N", x, Row(30));
        EXPECT_EQ(Box(PnlView, VIEW_CANVAS, x, Row(30), 6),
                  Box(PnlCtrl, CTRL_THUMBNAIL, x, Row(30), 6));
        // Nothing of a label lies in the first columns but a whole one.
        bool cut = false;
        for (int y = Row(30) - 8; y <= Row(30) + 8; ++y)
            cut |= start < 0 && Pixel(VIEW_CANVAS, 0, y) == GridBcgColor;
        EXPECT_FALSE(cut);
    }
}

TEST_F(OverlayTest, LabelsPassOverRefusedAndOutOfLimitCandidatesAndEndTheirSearch)
{
    DoGridLabel = 1;
    LatMin = LatMax = 0;  // the equator only; the meridians' candidates all lie outside
    LatInterval = 10;
    Plain.refuse = [](double, double lon) { return lon == 50; };
    DrawGridOverlay(View());
    DrawReference("0\xC2\xB0N", Column(70), Row(0));
    EXPECT_EQ(Box(PnlView, VIEW_CANVAS, Column(70), Row(0), 6),
              Box(PnlCtrl, CTRL_THUMBNAIL, Column(70), Row(0), 6));
}

TEST_F(OverlayTest, OnlyCandidatesWithinTheLimitsCostAProjection)
{
    // The default grid: each of the 35 parallels and 18 meridians is labelled at its first
    // candidate.
    DoGridLabel = 1;
    DrawGridOverlay(View());
    EXPECT_EQ(Plain.forwardCalls, 35 + 18);
    // A preference of 300 with the longitudes limited to 180: 310, 330, 290, 350 and 270 lie
    // outside the limits and 370 ends the search, so no parallel projects anything.
    Plain.forwardCalls = 0;
    LonPref = 300;
    DrawGridOverlay(View());
    EXPECT_EQ(Plain.forwardCalls, 18);
}

// A fine grid whose limits lie far from the preference: the 2,150 candidates between them lie
// outside the limits and count against no bound, so the first one within is tried at once.
TEST_F(OverlayTest, CandidatesOutsideTheLimitsCostNothingHoweverManyTheyAre)
{
    DoGridLabel = 1;
    LatMin = LatMax = 0;  // the equator only; the meridians' candidates all lie outside
    LatInterval = 30;
    LonInterval = 0.1;
    LonMin = -180;
    LonMax = -170;
    DrawGridOverlay(View());
    EXPECT_EQ(Plain.forwardCalls, 1);
    DrawReference("0\xC2\xB0N", Column(-170.05), Row(0));
    EXPECT_EQ(Box(PnlView, VIEW_CANVAS, Column(-170.05), Row(0), 6),
              Box(PnlCtrl, CTRL_THUMBNAIL, Column(-170.05), Row(0), 6));
}

// A line whose label search has many candidates within its limits tries them all, far below the
// bound of the drawing, and a grid whose searches could pass that bound draws no label (nor line)
// and projects nothing; the drawing after an announcement says so, naming the intervals.
TEST_F(OverlayTest, LabelSearchesWithinTheBoundAreWholeAndAGridPastItDrawsNothing)
{
    DoGridLabel = 1;
    LatMin = LatMax = 0;
    LatInterval = 30;
    // 7,200 candidates within the limits, from 45.025 outwards: only -169.975, some 7,000
    // candidates on, projects.
    LonInterval = 0.05;
    Plain.refuse = [](double, double lon) { return !(lon > -170 && lon < -169.95); };
    AnnounceGridCuts();
    DrawGridOverlay(View());
    EXPECT_GT(Plain.forwardCalls, 6900);
    EXPECT_TRUE(ShownPopups().empty());
    DrawReference("0\xC2\xB0N", Column(-169.975), Row(0));
    EXPECT_EQ(Box(PnlView, VIEW_CANVAS, Column(-169.975), Row(0), 6),
              Box(PnlCtrl, CTRL_THUMBNAIL, Column(-169.975), Row(0), 6));

    // 8,900 parallels of 7,200 candidates: 64 million label positions at most.
    ClearCanvases(VAL_WHITE);
    const std::vector<int> white = CanvasPixels(VIEW_CANVAS);
    Plain.refuse = nullptr;
    Plain.forwardCalls = 0;
    LatMin = -89;
    LatMax = 89;
    LatInterval = 0.02;
    LonInterval = 0.05;
    QueueMessageOk();
    DrawGridOverlay(View());
    EXPECT_EQ(Plain.forwardCalls, 0);
    EXPECT_TRUE(CanvasPixels(VIEW_CANVAS) == white);
    ASSERT_EQ(ShownPopups().size(), 1u);
    EXPECT_EQ(ShownPopups()[0].message,
              "The grid is too fine to be drawn: neither its lines nor its labels are drawn.\n"
              "Raise the latitude or the longitude interval (now 0.02\xC2\xB0 and "
              "0.05\xC2\xB0) in the [File][Grid] menu.");
}

TEST_F(OverlayTest, ALineCrossingTheViewOnlyWithinTheMarginHasNoLabel)
{
    DoGridLabel = 1;
    LatMin = LatMax = 0;
    LatInterval = 10;  // no meridian label: its candidates lie beyond latitude 0
    LonInterval = 100;
    // The equator at view row 3: inside the canvas, but within 5 pixels of its top.
    DrawGridOverlay(View(0, Row(0) - 3, 1));
    std::size_t behind = 0;
    for (int p : CanvasPixels(VIEW_CANVAS))
        behind += p == GridBcgColor;
    EXPECT_EQ(behind, 0u);
    // At view row 5 its text would reach past the top; where the text lies wholly inside, it is
    // labelled.
    DrawGridOverlay(View(0, Row(0) - 5, 1));
    for (int p : CanvasPixels(VIEW_CANVAS))
        behind += p == GridBcgColor;
    EXPECT_EQ(behind, 0u);
    Rect box{};
    GetTextRectAtPoint(ParallelLabel(0).c_str(), "NIAppMetaFont", MakePoint(0, 0),
                       VAL_CENTER_CENTER, &box);
    DrawGridOverlay(View(0, Row(0) + box.top, 1));
    for (int p : CanvasPixels(VIEW_CANVAS))
        behind += p == GridBcgColor;
    EXPECT_GT(behind, 0u);
}
