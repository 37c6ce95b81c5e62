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

// A line whose candidates within its limits pass the bound without one being placed has its
// label left out, and the drawing after an announcement says so, naming the interval that
// spaces those candidates.
TEST_F(OverlayTest, ALabelSearchCutByItsBoundIsAnnounced)
{
    DoGridLabel = 1;
    LatMin = LatMax = 0;
    LatInterval = 30;
    LonInterval = 0.01;  // 36,000 candidates within the limits
    Plain.refuse = [](double, double lon) { return lon != 0; };
    AnnounceGridCuts();
    QueueMessageOk();
    DrawGridOverlay(View());
    EXPECT_EQ(Plain.forwardCalls, MaxLabelCandidates);
    ASSERT_EQ(ShownPopups().size(), 1u);
    EXPECT_EQ(ShownPopups()[0].message,
              "The grid is too fine to be drawn whole: labels were left out.\nRaise the "
              "longitude interval (now 0.01\xC2\xB0) in the [File][Grid] menu.");
    // A search that ends before the bound is whole: nothing to say.
    Plain.forwardCalls = 0;
    LonInterval = 1;
    AnnounceGridCuts();
    DrawGridOverlay(View());
    EXPECT_EQ(Plain.forwardCalls, 360);
    EXPECT_EQ(ShownPopups().size(), 1u);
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
    // At view row 5 it is labelled.
    DrawGridOverlay(View(0, Row(0) - 5, 1));
    for (int p : CanvasPixels(VIEW_CANVAS))
        behind += p == GridBcgColor;
    EXPECT_GT(behind, 0u);
}
