// The graph-properties dialog on the profile graph, driven through its own controls: what it
// shows of the graph, what Apply, OK and Cancel write, the axis rules, the cursor list, the
// font buttons, and a fresh dialog at every opening.

#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "AppTestSupport.h"
#include "app/GraphPropertiesPopup.h"
#include "platform/testing/UserInput.h"
#include "resources/GraphPropertiesPopupUIRIds.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// Reads an integer attribute of the profile graph, the control that every helper in this file
// reads or writes.
int GraphAttr(int attribute)
{
    return CtrlAttr(PnlPrf, PRF_GRAPH, attribute);
}

double GraphDouble(int attribute)
{
    return CtrlAttr<double>(PnlPrf, PRF_GRAPH, attribute);
}

std::string GraphText(int attribute)
{
    return CtrlAttr<std::string>(PnlPrf, PRF_GRAPH, attribute);
}

// Asserts that the graph accepted the write. On a refused attribute, the message names that
// attribute's number, and the calling helper returns early.
void SetGraph(int attribute, double value)
{
    ASSERT_EQ(SetCtrlAttribute(PnlPrf, PRF_GRAPH, attribute, value), 0) << attribute;
}

void SetGraphText(int attribute, const char *text)
{
    ASSERT_EQ(SetCtrlAttribute(PnlPrf, PRF_GRAPH, attribute, text), 0) << attribute;
}

// Everything of the graph that the dialog reads or writes, both Y axes included, one line per
// attribute, so that a comparison names what changed.
std::vector<std::string> Snapshot()
{
    // Each entry has the form "<what> <attribute number> = <value>". A failed vector comparison
    // therefore points at the exact attribute and axis that differ.
    std::vector<std::string> out;
    // Every number goes through the double reader and std::to_string. An integer attribute such as
    // a width of 510 shows as "510.000000", so integer and floating attributes compare alike.
    auto num = [&](const char *what, int attribute) {
        out.push_back(std::string(what) + " " + std::to_string(attribute) + " = "
                      + std::to_string(GraphDouble(attribute)));
    };
    for (int a : {ATTR_HEIGHT,
                  ATTR_WIDTH,
                  ATTR_REFRESH_GRAPH,
                  ATTR_GRAPH_BGCOLOR,
                  ATTR_PLOT_BGCOLOR,
                  ATTR_SMOOTH_LINES,
                  ATTR_INNER_MARKERS_VISIBLE,
                  ATTR_BORDER_VISIBLE,
                  ATTR_LABEL_BOLD,
                  ATTR_LABEL_UNDERLINE,
                  ATTR_LABEL_STRIKEOUT,
                  ATTR_LABEL_ITALIC,
                  ATTR_LABEL_COLOR,
                  ATTR_LABEL_POINT_SIZE,
                  ATTR_XYNAME_BOLD,
                  ATTR_XYNAME_UNDERLINE,
                  ATTR_XYNAME_STRIKEOUT,
                  ATTR_XYNAME_ITALIC,
                  ATTR_XYNAME_COLOR,
                  ATTR_XYNAME_POINT_SIZE,
                  ATTR_XYLABEL_BOLD,
                  ATTR_XYLABEL_UNDERLINE,
                  ATTR_XYLABEL_STRIKEOUT,
                  ATTR_XYLABEL_ITALIC,
                  ATTR_XYLABEL_COLOR,
                  ATTR_XYLABEL_POINT_SIZE,
                  ATTR_XAXIS_GAIN,
                  ATTR_XAXIS_OFFSET,
                  ATTR_XDIVISIONS,
                  ATTR_XREVERSE,
                  ATTR_XFORMAT,
                  ATTR_XMAP_MODE,
                  ATTR_XENG_UNITS,
                  ATTR_XPRECISION,
                  ATTR_XMARK_ORIGIN,
                  ATTR_XGRID_VISIBLE,
                  ATTR_XLABEL_VISIBLE,
                  ATTR_ACTIVE_YAXIS,
                  ATTR_NUM_CURSORS})
        num("graph", a);
    out.push_back("label = " + GraphText(ATTR_LABEL_TEXT));
    out.push_back("x name = " + GraphText(ATTR_XNAME));
    // The Y-axis attributes apply only to the graph's active Y axis. The active one is saved here
    // so that reading both axes leaves it as it was.
    const int active = GraphAttr(ATTR_ACTIVE_YAXIS);
    for (int axis : {VAL_LEFT_YAXIS, VAL_RIGHT_YAXIS}) {
        // Switching the active axis is what lets the same ATTR_Y* attributes read the left axis
        // first and then the right one.
        SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_ACTIVE_YAXIS, axis);
        const char *which = axis == VAL_LEFT_YAXIS ? "left" : "right";
        for (int a : {ATTR_YAXIS_GAIN, ATTR_YAXIS_OFFSET, ATTR_YDIVISIONS, ATTR_YREVERSE,
                      ATTR_YFORMAT, ATTR_YMAP_MODE, ATTR_YENG_UNITS, ATTR_YPRECISION,
                      ATTR_YMARK_ORIGIN, ATTR_YGRID_VISIBLE, ATTR_YLABEL_VISIBLE})
            num(which, a);
        out.push_back(std::string(which) + " name = " + GraphText(ATTR_YNAME));
    }
    // Restores the active axis saved above. Without this, taking a snapshot would itself change
    // ATTR_ACTIVE_YAXIS, and a later snapshot would differ.
    SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_ACTIVE_YAXIS, active);
    // The scaling mode and range are read per axis through the axis argument, not through the
    // active axis. So all three axes are covered without switching anything.
    for (int axis : {VAL_XAXIS, VAL_LEFT_YAXIS, VAL_RIGHT_YAXIS}) {
        int mode = -1;
        double min = 0, max = 0;
        GetAxisScalingMode(PnlPrf, PRF_GRAPH, axis, &mode, &min, &max);
        out.push_back("scaling " + std::to_string(axis) + " = " + std::to_string(mode) + " "
                      + std::to_string(min) + " " + std::to_string(max));
    }
    // Cursors are numbered from 1 up to the count. With no cursors the loop adds no line, so a
    // change in the count also shows as added or missing cursor lines.
    const int cursors = GraphAttr(ATTR_NUM_CURSORS);
    for (int c = 1; c <= cursors; ++c) {
        std::string line = "cursor " + std::to_string(c);
        for (int a : {ATTR_CURSOR_COLOR, ATTR_CROSS_HAIR_STYLE, ATTR_CURSOR_MODE,
                      ATTR_CURSOR_POINT_STYLE}) {
            int v = -1;
            GetCursorAttribute(PnlPrf, PRF_GRAPH, c, a, &v);
            line += " " + std::to_string(v);
        }
        double x = 0, y = 0;
        GetGraphCursor(PnlPrf, PRF_GRAPH, c, &x, &y);
        line += " at " + std::to_string(x) + "," + std::to_string(y);
        out.push_back(line);
    }
    return out;
}

// Sets the four cursor attributes that the dialog's cursor sheet edits, asserting that each write
// succeeds.
void SetCursor(int cursor, int color, int crossHair, int mode, int pointStyle)
{
    ASSERT_EQ(SetCursorAttribute(PnlPrf, PRF_GRAPH, cursor, ATTR_CURSOR_COLOR, color), 0);
    ASSERT_EQ(SetCursorAttribute(PnlPrf, PRF_GRAPH, cursor, ATTR_CROSS_HAIR_STYLE, crossHair), 0);
    ASSERT_EQ(SetCursorAttribute(PnlPrf, PRF_GRAPH, cursor, ATTR_CURSOR_MODE, mode), 0);
    ASSERT_EQ(SetCursorAttribute(PnlPrf, PRF_GRAPH, cursor, ATTR_CURSOR_POINT_STYLE, pointStyle),
              0);
}

// The graph's scaling mode of the axis and, for a manual one, its range.
void ExpectScaling(int axis, int mode, double min = 0, double max = 0)
{
    // Starts at -1 so that a call that fills nothing fails the mode check. The range is compared
    // only for VAL_MANUAL, because an automatic range depends on the plotted data.
    int shown = -1;
    double low = 0, high = 0;
    GetAxisScalingMode(PnlPrf, PRF_GRAPH, axis, &shown, &low, &high);
    EXPECT_EQ(shown, mode) << "axis " << axis;
    if (mode == VAL_MANUAL) {
        EXPECT_EQ(low, min) << "axis " << axis;
        EXPECT_EQ(high, max) << "axis " << axis;
    }
}

// True when the control's ATTR_DIMMED is exactly 1. Tests use it to tell which controls the dialog
// has locked against editing.
bool Dimmed(int panel, int control)
{
    return CtrlAttr(panel, control, ATTR_DIMMED) == 1;
}

// Fixture for the tests below. It opens the dialog on the profile panel's graph and drives it
// through tabs, controls and buttons, as a user would.
class GraphPopup : public ProgramPanelsTest {
protected:
    // A test that stops on a failed assertion can leave the dialog open. The Cancel callback is
    // called directly here so the next test starts with no dialog.
    void TearDown() override
    {
        // GraphPopupPanel is positive only while the dialog is up. Every close path checked below
        // sets it back to 0.
        if (GraphPopupPanel > 0)
            CancelGraph(GraphPopupPanel, GRAPH_CANCEL, EVENT_COMMIT, nullptr, 0, 0);
        ProgramPanelsTest::TearDown();
    }

    // A graph with a value of its own in every field the dialog edits, so that a field read
    // or written in the place of another shows.
    static void MakeDistinctGraph()
    {
        SetGraph(ATTR_HEIGHT, 290);
        SetGraph(ATTR_WIDTH, 510);
        SetGraph(ATTR_GRAPH_BGCOLOR, 0x112233);
        SetGraph(ATTR_PLOT_BGCOLOR, 0x445566);
        SetGraph(ATTR_SMOOTH_LINES, 1);
        SetGraph(ATTR_INNER_MARKERS_VISIBLE, 1);
        SetGraph(ATTR_BORDER_VISIBLE, 0);
        SetGraphText(ATTR_LABEL_TEXT, "Profile");
        SetGraph(ATTR_LABEL_COLOR, 0x010203);
        SetGraph(ATTR_LABEL_POINT_SIZE, 13);
        SetGraph(ATTR_LABEL_UNDERLINE, 1);
        SetGraph(ATTR_XYNAME_BOLD, 1);
        SetGraph(ATTR_XYNAME_POINT_SIZE, 11);
        SetGraph(ATTR_XYNAME_COLOR, 0x0A0B0C);
        SetGraph(ATTR_XYLABEL_ITALIC, 1);
        SetGraph(ATTR_XYLABEL_STRIKEOUT, 1);
        SetGraph(ATTR_XYLABEL_POINT_SIZE, 9);
        SetGraph(ATTR_XYLABEL_COLOR, 0x0D0E0F);
        SetGraph(ATTR_XAXIS_GAIN, 2.0);
        SetGraph(ATTR_XAXIS_OFFSET, 0.5);
        SetGraph(ATTR_XDIVISIONS, 7);
        SetGraph(ATTR_XREVERSE, 1);
        SetGraph(ATTR_XFORMAT, VAL_SCIENTIFIC_FORMAT);
        SetGraph(ATTR_XENG_UNITS, 3);
        SetGraphText(ATTR_XNAME, "Distance");
        SetGraph(ATTR_XPRECISION, 4);
        SetGraph(ATTR_XMARK_ORIGIN, 1);
        SetGraph(ATTR_XGRID_VISIBLE, 1);
        SetGraph(ATTR_XLABEL_VISIBLE, 0);
        // The X axis gets a manual range of 1 to 20, so the X sheet opens with autoscale cleared
        // and the range boxes free.
        ASSERT_EQ(SetAxisScalingMode(PnlPrf, PRF_GRAPH, VAL_XAXIS, VAL_MANUAL, 1.0, 20.0), 0);
        // The left Y axis: logarithmic, scaled manually.
        SetGraph(ATTR_ACTIVE_YAXIS, VAL_LEFT_YAXIS);
        // Left axis range 2 to 400, above zero, set manually before the logarithmic map mode on
        // the next line.
        ASSERT_EQ(SetAxisScalingMode(PnlPrf, PRF_GRAPH, VAL_LEFT_YAXIS, VAL_MANUAL, 2.0, 400.0), 0);
        // ATTR_YMAP_MODE, gain, divisions and name here land on the left axis, made active just
        // above.
        SetGraph(ATTR_YMAP_MODE, VAL_LOG);
        SetGraph(ATTR_YAXIS_GAIN, 1.5);
        SetGraph(ATTR_YDIVISIONS, 5);
        SetGraphText(ATTR_YNAME, "Height");
        // The right one active, as after a profile, with other values again.
        SetGraph(ATTR_ACTIVE_YAXIS, VAL_RIGHT_YAXIS);
        // From here every Y attribute lands on the right axis. It stays active, so the dialog's Y
        // sheet opens on it.
        SetGraph(ATTR_YAXIS_OFFSET, -2.0);
        SetGraph(ATTR_YDIVISIONS, 3);
        SetGraph(ATTR_YPRECISION, 2);
        SetGraph(ATTR_YREVERSE, 1);
        SetGraph(ATTR_YFORMAT, VAL_ENGINEERING_FORMAT);
        SetGraph(ATTR_YENG_UNITS, -2);
        SetGraph(ATTR_YMARK_ORIGIN, 1);
        SetGraph(ATTR_YGRID_VISIBLE, 1);
        SetGraph(ATTR_YLABEL_VISIBLE, 0);
        SetGraphText(ATTR_YNAME, "Mapping");
        // Two cursors with unlike attributes. The second is placed at 3,4 so that a snapshot also
        // notices a moved cursor.
        SetGraph(ATTR_NUM_CURSORS, 2);
        SetCursor(1, 0xFF00FF, VAL_HORIZONTAL_LINE, VAL_SNAP_TO_POINT, VAL_SOLID_CIRCLE);
        SetCursor(2, 0x00FF00, VAL_SHORT_CROSS, VAL_FREE_FORM, VAL_NO_POINT);
        ASSERT_EQ(SetGraphCursor(PnlPrf, PRF_GRAPH, 2, 3.0, 4.0), 0);
    }

    // minCursors is passed through as the dialog's lower bound for the cursor count.
    // TheFewestCursorsTheCallerAllows shows when it is used.
    static void Open(int minCursors = 0)
    {
        // Returns 0 on success. GraphPopupPanel then holds the dialog's panel handle, which the
        // helpers below rely on.
        ASSERT_EQ(GraphPropertiesPopup(PnlPrf, PRF_GRAPH, minCursors), 0);
        ASSERT_GT(GraphPopupPanel, 0);
    }
    // Brings the sheet to the front by its tab, then enters the value into its control.
    template <typename T> static void Enter(int sheet, int control, T value)
    {
        // Only the sheet in front takes input. Without this tab click, operating a control on a
        // hidden sheet would fail.
        ASSERT_EQ(ClickTabSheet(GraphPopupPanel, GraphPopupTabs, sheet), 0);
        ASSERT_EQ(OperateCtrl(sheet, control, value), 0) << "control " << control;
    }
    static void Click(int panel, int control)
    {
        // The OK, Apply and Cancel buttons sit on the dialog panel itself, not on a sheet, so no
        // tab is clicked for them.
        if (panel != GraphPopupPanel) {
            ASSERT_EQ(ClickTabSheet(GraphPopupPanel, GraphPopupTabs, panel), 0);
        }
        ASSERT_EQ(ClickCtrl(panel, control), 0) << "control " << control;
    }
    // Each button helper is a plain click, so each runs the same callback a user's click would.
    static void Ok() { Click(GraphPopupPanel, GRAPH_OK); }
    static void Apply() { Click(GraphPopupPanel, GRAPH_APPLY); }
    static void Cancel() { Click(GraphPopupPanel, GRAPH_CANCEL); }
};

TEST_F(GraphPopup, OpensFilledFromTheGraphAndOkOrApplyWithoutAnEditChangeNothing)
{
    // Gives every edited field its own value, so a field loaded into or written from the wrong
    // control fails one of the checks below.
    MakeDistinctGraph();
    // Taken before the dialog opens. OK or Apply with no edit must leave every line equal to it.
    const std::vector<std::string> before = Snapshot();
    Open();
    EXPECT_EQ(PanelAttr(GraphPopupPanel, ATTR_VISIBLE), 1);
    int front = 0;
    // EasyTab reports the front sheet by its panel handle. That handle is compared with
    // GraphTabGeneral's.
    EasyTab_GetAttribute(GraphPopupPanel, GraphPopupTabs, ATTR_EASY_TAB_ACTIVE_PANEL, &front);
    EXPECT_EQ(front, GraphTabGeneral) << "the General sheet comes first";

    EXPECT_EQ(GetCtrlString(GraphTabGeneral, GRAPH_GENERAL_LABEL), "Profile");
    EXPECT_EQ(CtrlVal(GraphTabGeneral, GRAPH_GENERAL_HEIGHT), 290);
    EXPECT_EQ(CtrlVal(GraphTabGeneral, GRAPH_GENERAL_WIDTH), 510);
    EXPECT_EQ(CtrlVal(GraphTabGeneral, GRAPH_GENERAL_GRAPH_COLOR), 0x112233);
    EXPECT_EQ(CtrlVal(GraphTabGeneral, GRAPH_GENERAL_PLOT_COLOR), 0x445566);
    EXPECT_EQ(CtrlVal(GraphTabGeneral, GRAPH_GENERAL_BORDER), 0);
    // The X sheet: a manual range, set divisions and precision.
    EXPECT_EQ(GetCtrlString(GraphTabXAxis, GRAPH_XAXIS_NAME), "Distance");
    EXPECT_EQ(CtrlVal(GraphTabXAxis, GRAPH_XAXIS_AUTOSCALE), 0);
    EXPECT_FALSE(Dimmed(GraphTabXAxis, GRAPH_XAXIS_MIN));
    EXPECT_EQ(DoubleVal(GraphTabXAxis, GRAPH_XAXIS_MIN), 1.0);
    EXPECT_EQ(DoubleVal(GraphTabXAxis, GRAPH_XAXIS_MAX), 20.0);
    EXPECT_EQ(CtrlVal(GraphTabXAxis, GRAPH_XAXIS_AUTO_DIVISIONS), 0);
    EXPECT_EQ(CtrlVal(GraphTabXAxis, GRAPH_XAXIS_DIVISIONS), 7);
    EXPECT_EQ(CtrlVal(GraphTabXAxis, GRAPH_XAXIS_PRECISION), 4);
    EXPECT_EQ(CtrlVal(GraphTabXAxis, GRAPH_XAXIS_FORMAT), VAL_SCIENTIFIC_FORMAT);
    EXPECT_EQ(CtrlVal(GraphTabXAxis, GRAPH_XAXIS_ENG_UNITS), 3);
    EXPECT_EQ(CtrlVal(GraphTabXAxis, GRAPH_XAXIS_LABELS), 0);
    // The Y sheet shows the active (right) axis, its scaling the left axis's.
    EXPECT_EQ(GetCtrlString(GraphTabYAxis, GRAPH_YAXIS_NAME), "Mapping");
    EXPECT_EQ(CtrlVal(GraphTabYAxis, GRAPH_YAXIS_DIVISIONS), 3);
    EXPECT_EQ(CtrlVal(GraphTabYAxis, GRAPH_YAXIS_FORMAT), VAL_ENGINEERING_FORMAT);
    // These are the left axis's 2 and 400, although the name and divisions above are the right
    // axis's "Mapping" and 3. The Y sheet mixes the two axes in this way.
    EXPECT_EQ(DoubleVal(GraphTabYAxis, GRAPH_YAXIS_MIN), 2.0);
    EXPECT_EQ(DoubleVal(GraphTabYAxis, GRAPH_YAXIS_MAX), 400.0);
    // The cursors: the first one shown.
    EXPECT_EQ(CtrlVal(GraphTabCursors, GRAPH_CURSORS_COUNT), 2);
    // With cursors present, the index starts at 1 and ranges up to the count, here 2.
    EXPECT_EQ(CtrlVal(GraphTabCursors, GRAPH_CURSORS_INDEX), 1);
    EXPECT_EQ(CtrlAttr(GraphTabCursors, GRAPH_CURSORS_INDEX, ATTR_MAX_VALUE), 2);
    EXPECT_FALSE(Dimmed(GraphTabCursors, GRAPH_CURSORS_COLOR));
    EXPECT_EQ(CtrlVal(GraphTabCursors, GRAPH_CURSORS_COLOR), 0xFF00FF);
    EXPECT_EQ(CtrlVal(GraphTabCursors, GRAPH_CURSORS_CROSS_HAIR), VAL_HORIZONTAL_LINE);
    EXPECT_EQ(CtrlVal(GraphTabCursors, GRAPH_CURSORS_MODE), VAL_SNAP_TO_POINT);
    EXPECT_EQ(CtrlVal(GraphTabCursors, GRAPH_CURSORS_POINT_STYLE), VAL_SOLID_CIRCLE);

    // The handle is copied before OK resets GraphPopupPanel to 0, so the widget lookup can still
    // check that panel afterwards.
    const int dialog = GraphPopupPanel;
    Ok();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(GraphPopupPanel, 0);
    // A null widget for the old handle means OK unloaded the panel rather than only hiding it.
    EXPECT_EQ(PanelWidgetForTesting(dialog), nullptr) << "OK discards the dialog";

    // A second opening covers Apply with no edit, then Cancel. Neither may change the snapshot.
    Open();
    Apply();
    EXPECT_EQ(Snapshot(), before);
    Cancel();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(GraphPopupPanel, 0);
}

TEST_F(GraphPopup, EditsReachTheGraphAtApplyOrOkAndCancelKeepsWhatApplyWrote)
{
    MakeDistinctGraph();
    Open();
    Enter(GraphTabGeneral, GRAPH_GENERAL_LABEL, "Heights");
    Enter(GraphTabGeneral, GRAPH_GENERAL_HEIGHT, 250);
    // Answers the colour box the next click opens: 1 accepts, with 0x00AA55 as the chosen colour.
    QueueColorChoice(1, 0x00AA55);
    Click(GraphTabGeneral, GRAPH_GENERAL_PLOT_COLOR);
    Enter(GraphTabGeneral, GRAPH_GENERAL_SMOOTH, 0);
    Enter(GraphTabXAxis, GRAPH_XAXIS_NAME, "Metres");
    Enter(GraphTabXAxis, GRAPH_XAXIS_GRID, 0);
    Enter(GraphTabYAxis, GRAPH_YAXIS_NAME, "Grey");
    // Edits stay in the dialog's controls until Apply or OK. The graph still shows
    // MakeDistinctGraph's values here.
    EXPECT_EQ(GraphText(ATTR_LABEL_TEXT), "Profile") << "nothing reaches the graph before Apply";
    EXPECT_EQ(GraphAttr(ATTR_HEIGHT), 290);
    EXPECT_EQ(GraphText(ATTR_XNAME), "Distance");

    Apply();
    // Apply writes the edits but keeps GraphPopupPanel positive, so the edits that follow go to
    // the same dialog.
    EXPECT_GT(GraphPopupPanel, 0) << "Apply leaves the dialog open";
    EXPECT_EQ(GraphText(ATTR_LABEL_TEXT), "Heights");
    EXPECT_EQ(GraphAttr(ATTR_HEIGHT), 250);
    EXPECT_EQ(GraphAttr(ATTR_PLOT_BGCOLOR), 0x00AA55);
    EXPECT_EQ(GraphAttr(ATTR_SMOOTH_LINES), 0);
    EXPECT_EQ(GraphText(ATTR_XNAME), "Metres");
    EXPECT_EQ(GraphAttr(ATTR_XGRID_VISIBLE), 0);
    EXPECT_EQ(GraphText(ATTR_YNAME), "Grey") << "the active (right) axis";
    // ATTR_YNAME reads the active axis. Switching to the left axis checks that the Y sheet's name
    // went only to the right one.
    SetGraph(ATTR_ACTIVE_YAXIS, VAL_LEFT_YAXIS);
    EXPECT_EQ(GraphText(ATTR_YNAME), "Height") << "the left axis keeps its name";
    // Restores the right axis as active, as the dialog found it, before the edits that follow.
    SetGraph(ATTR_ACTIVE_YAXIS, VAL_RIGHT_YAXIS);

    // Edited after Apply, then cancelled: the edit is lost, what Apply wrote stays.
    Enter(GraphTabGeneral, GRAPH_GENERAL_WIDTH, 400);
    Enter(GraphTabXAxis, GRAPH_XAXIS_NAME, "Feet");
    Cancel();
    EXPECT_EQ(GraphPopupPanel, 0);
    // 510 is the width from before the dialog opened. The Cancel after the width edit of 400 wrote
    // nothing.
    EXPECT_EQ(GraphAttr(ATTR_WIDTH), 510);
    EXPECT_EQ(GraphText(ATTR_XNAME), "Metres");
    EXPECT_EQ(GraphText(ATTR_LABEL_TEXT), "Heights");

    // Esc, typed in a box of any sheet, cancels as the button does.
    Open();
    Enter(GraphTabXAxis, GRAPH_XAXIS_NAME, "Yards");
    // Esc is pressed in the X gain box, a control other than the one edited, and closes the dialog
    // with nothing written.
    ASSERT_EQ(PressKey(GraphTabXAxis, GRAPH_XAXIS_GAIN, VAL_ESC_VKEY), 0);
    EXPECT_EQ(GraphPopupPanel, 0);
    // "Metres" is the last applied value. The typed "Yards" never reached the graph.
    EXPECT_EQ(GraphText(ATTR_XNAME), "Metres");

    // Reopened, the dialog shows the applied values, not the cancelled edits.
    Open();
    EXPECT_EQ(GetCtrlString(GraphTabGeneral, GRAPH_GENERAL_LABEL), "Heights");
    // The dialog loads its controls from the graph at each opening. It shows the width left by the
    // cancel, not the 400 typed before it.
    EXPECT_EQ(CtrlVal(GraphTabGeneral, GRAPH_GENERAL_WIDTH), 510);
    EXPECT_EQ(GetCtrlString(GraphTabXAxis, GRAPH_XAXIS_NAME), "Metres");
    Enter(GraphTabGeneral, GRAPH_GENERAL_WIDTH, 420);
    Ok();
    EXPECT_EQ(GraphAttr(ATTR_WIDTH), 420);
}

TEST_F(GraphPopup, AxisRulesOnTheSheets)
{
    // A fresh graph: automatic scaling, divisions and precision on both axes.
    Open();
    // On a fresh graph the scaling, divisions and precision are all automatic, so their boxes
    // start dimmed.
    const int x = GraphTabXAxis, y = GraphTabYAxis;
    EXPECT_EQ(CtrlVal(x, GRAPH_XAXIS_AUTOSCALE), 1);
    EXPECT_TRUE(Dimmed(x, GRAPH_XAXIS_MIN));
    EXPECT_TRUE(Dimmed(x, GRAPH_XAXIS_MAX));
    EXPECT_EQ(CtrlVal(x, GRAPH_XAXIS_AUTO_DIVISIONS), 1);
    EXPECT_TRUE(Dimmed(x, GRAPH_XAXIS_DIVISIONS));
    EXPECT_TRUE(Dimmed(y, GRAPH_YAXIS_PRECISION));

    // Manual scaling: a minimum of 10 over a maximum of 5 moves the maximum to 11, whichever
    // of the two is committed.
    Enter(x, GRAPH_XAXIS_AUTOSCALE, 0);
    EXPECT_FALSE(Dimmed(x, GRAPH_XAXIS_MIN));
    // A maximum of 5 is entered first, so the minimum entered next lies above it.
    Enter(x, GRAPH_XAXIS_MAX, 5.0);
    Enter(x, GRAPH_XAXIS_MIN, 10.0);
    // Min 10 with max 5 has the dialog set max to min + 1, which is 11.
    EXPECT_EQ(DoubleVal(x, GRAPH_XAXIS_MAX), 11.0);
    // Committing the maximum instead applies the same rule: 5 is below the minimum of 10, so the
    // maximum again becomes 11.
    Enter(x, GRAPH_XAXIS_MAX, 5.0);
    EXPECT_EQ(DoubleVal(x, GRAPH_XAXIS_MAX), 11.0);
    // Set divisions; the Y axis's precision set too.
    Enter(x, GRAPH_XAXIS_AUTO_DIVISIONS, 0);
    EXPECT_FALSE(Dimmed(x, GRAPH_XAXIS_DIVISIONS));
    Enter(x, GRAPH_XAXIS_DIVISIONS, 4);
    Enter(y, GRAPH_YAXIS_AUTO_PRECISION, 0);
    Enter(y, GRAPH_YAXIS_PRECISION, 3);
    Ok();
    // OK writes the corrected range, 10 to 11, as the manual X scaling.
    ExpectScaling(VAL_XAXIS, VAL_MANUAL, 10.0, 11.0);
    EXPECT_EQ(GraphAttr(ATTR_XDIVISIONS), 4);
    EXPECT_EQ(GraphAttr(ATTR_YPRECISION), 3);

    // The automatic check boxes write -1.
    Open();
    // The reopened dialog shows the 4 divisions written by the previous OK.
    EXPECT_EQ(CtrlVal(GraphTabXAxis, GRAPH_XAXIS_DIVISIONS), 4);
    Enter(GraphTabXAxis, GRAPH_XAXIS_AUTO_DIVISIONS, 1);
    EXPECT_TRUE(Dimmed(GraphTabXAxis, GRAPH_XAXIS_DIVISIONS));
    Enter(GraphTabYAxis, GRAPH_YAXIS_AUTO_PRECISION, 1);
    Ok();
    // Ticking the automatic box writes VAL_AUTO, not the last value shown in the dimmed box.
    EXPECT_EQ(GraphAttr(ATTR_XDIVISIONS), VAL_AUTO);
    EXPECT_EQ(GraphAttr(ATTR_YPRECISION), VAL_AUTO);

    // A manual range that reaches 0 dims the logarithmic box; above 0 it can be ticked, and a
    // logarithmic axis dims its engineering units.
    Open();
    const int xs = GraphTabXAxis;
    // The range from the previous opening is 10 to 11. A minimum of 0 makes it reach 0, which dims
    // the logarithmic box.
    Enter(xs, GRAPH_XAXIS_MIN, 0.0);
    EXPECT_TRUE(Dimmed(xs, GRAPH_XAXIS_LOG));
    // A minimum of 1 makes the range 1 to 11, all above 0, so the box is freed.
    Enter(xs, GRAPH_XAXIS_MIN, 1.0);
    EXPECT_FALSE(Dimmed(xs, GRAPH_XAXIS_LOG));
    // Ticking logarithmic dims the engineering units, so a logarithmic axis cannot be given units
    // in the dialog.
    Enter(xs, GRAPH_XAXIS_LOG, 1);
    EXPECT_TRUE(Dimmed(xs, GRAPH_XAXIS_ENG_UNITS));
    Ok();
    EXPECT_EQ(GraphAttr(ATTR_XMAP_MODE), VAL_LOG);

    // Opened on a manual range from 0: the logarithmic box is cleared and dimmed.
    SetGraph(ATTR_XMAP_MODE, VAL_LINEAR);
    // A range starting at 0, set on the graph directly, checks the rule at load time rather than
    // on an edit.
    ASSERT_EQ(SetAxisScalingMode(PnlPrf, PRF_GRAPH, VAL_XAXIS, VAL_MANUAL, 0.0, 5.0), 0);
    Open();
    // The box is shown cleared even though the map mode was just set to linear, and it is dimmed
    // because the minimum is 0.
    EXPECT_EQ(CtrlVal(GraphTabXAxis, GRAPH_XAXIS_LOG), 0);
    EXPECT_TRUE(Dimmed(GraphTabXAxis, GRAPH_XAXIS_LOG));
    Cancel();
}

TEST_F(GraphPopup, TheCursorList)
{
    // No cursors: the cursor controls dimmed, the index at 0 in the range 0 to 0.
    Open();
    // On a fresh graph the cursor count is 0.
    int c = GraphTabCursors;
    for (int control : {GRAPH_CURSORS_INDEX, GRAPH_CURSORS_POINT_STYLE, GRAPH_CURSORS_MODE,
                        GRAPH_CURSORS_CROSS_HAIR, GRAPH_CURSORS_COLOR})
        EXPECT_TRUE(Dimmed(c, control)) << control;
    EXPECT_EQ(CtrlVal(c, GRAPH_CURSORS_INDEX), 0);
    EXPECT_EQ(CtrlAttr(c, GRAPH_CURSORS_INDEX, ATTR_MIN_VALUE), 0);
    EXPECT_EQ(CtrlAttr(c, GRAPH_CURSORS_INDEX, ATTR_MAX_VALUE), 0);
    // Two cursors, equal, made from what the controls show.
    Enter(c, GRAPH_CURSORS_COUNT, 2);
    for (int control : {GRAPH_CURSORS_INDEX, GRAPH_CURSORS_POINT_STYLE, GRAPH_CURSORS_MODE,
                        GRAPH_CURSORS_CROSS_HAIR, GRAPH_CURSORS_COLOR})
        EXPECT_FALSE(Dimmed(c, control)) << control;
    // Raising the count from 0 to 2 moves the index to 1 and its range to 1 to 2.
    EXPECT_EQ(CtrlVal(c, GRAPH_CURSORS_INDEX), 1);
    EXPECT_EQ(CtrlAttr(c, GRAPH_CURSORS_INDEX, ATTR_MIN_VALUE), 1);
    EXPECT_EQ(CtrlAttr(c, GRAPH_CURSORS_INDEX, ATTR_MAX_VALUE), 2);
    // The dialog's own start values, which are not those of a graph's new cursor.
    const int shownColor = CtrlVal(c, GRAPH_CURSORS_COLOR);
    const int shownStyle = CtrlVal(c, GRAPH_CURSORS_POINT_STYLE);
    // New cursors take these values from the dialog's controls, not the graph's own defaults for a
    // new cursor.
    EXPECT_EQ(shownColor, 0xC00000);
    EXPECT_EQ(shownStyle, VAL_NO_POINT);
    Ok();
    // OK adds two cursors. Each is checked to carry the colour and point style shown in the
    // dialog.
    ASSERT_EQ(GraphAttr(ATTR_NUM_CURSORS), 2);
    for (int cursor : {1, 2}) {
        int color = -1, style = -1;
        GetCursorAttribute(PnlPrf, PRF_GRAPH, cursor, ATTR_CURSOR_COLOR, &color);
        GetCursorAttribute(PnlPrf, PRF_GRAPH, cursor, ATTR_CURSOR_POINT_STYLE, &style);
        EXPECT_EQ(color, shownColor) << cursor;
        EXPECT_EQ(style, shownStyle) << cursor;
    }

    // Three cursors: the second one chosen and edited, the count lowered to 1 and back.
    SetGraph(ATTR_NUM_CURSORS, 3);
    SetCursor(1, 0x110000, VAL_LONG_CROSS, VAL_FREE_FORM, VAL_CROSS);
    SetCursor(2, 0x220000, VAL_NO_CROSS, VAL_SNAP_TO_POINT, VAL_X);
    SetCursor(3, 0x330000, VAL_SHORT_CROSS, VAL_FREE_FORM, VAL_SIMPLE_DOT);
    Open();
    c = GraphTabCursors;
    // Choosing index 2 loads cursor 2's attributes into the controls, so the colour and cross-hair
    // read back as cursor 2's.
    Enter(c, GRAPH_CURSORS_INDEX, 2);
    EXPECT_EQ(CtrlVal(c, GRAPH_CURSORS_COLOR), 0x220000);
    EXPECT_EQ(CtrlVal(c, GRAPH_CURSORS_CROSS_HAIR), VAL_NO_CROSS);
    Enter(c, GRAPH_CURSORS_MODE, VAL_FREE_FORM);
    Apply();
    int mode = -1;
    GetCursorAttribute(PnlPrf, PRF_GRAPH, 2, ATTR_CURSOR_MODE, &mode);
    EXPECT_EQ(mode, VAL_FREE_FORM);
    // Cursor 3 was already free-form, so this mode check alone proves nothing. The colour check
    // after it is what shows cursor 3 was left alone.
    GetCursorAttribute(PnlPrf, PRF_GRAPH, 3, ATTR_CURSOR_MODE, &mode);
    EXPECT_EQ(mode, VAL_FREE_FORM);
    int color = -1;
    GetCursorAttribute(PnlPrf, PRF_GRAPH, 3, ATTR_CURSOR_COLOR, &color);
    EXPECT_EQ(color, 0x330000) << "only the chosen cursor is edited";

    // Lowering the count to 1 brings the index's maximum down to 1 and the chosen index back to 1.
    Enter(c, GRAPH_CURSORS_COUNT, 1);
    EXPECT_EQ(CtrlAttr(c, GRAPH_CURSORS_INDEX, ATTR_MAX_VALUE), 1);
    EXPECT_EQ(CtrlVal(c, GRAPH_CURSORS_INDEX), 1);
    Ok();
    ASSERT_EQ(GraphAttr(ATTR_NUM_CURSORS), 1);
    // The remaining cursor has cursor 1's colour: lowering the count drops cursors from the end.
    GetCursorAttribute(PnlPrf, PRF_GRAPH, 1, ATTR_CURSOR_COLOR, &color);
    EXPECT_EQ(color, 0x110000) << "the last cursors go, the first stays";

    // Back to none: the controls dim again.
    Open();
    Enter(GraphTabCursors, GRAPH_CURSORS_COUNT, 0);
    EXPECT_TRUE(Dimmed(GraphTabCursors, GRAPH_CURSORS_COLOR));
    EXPECT_EQ(CtrlVal(GraphTabCursors, GRAPH_CURSORS_INDEX), 0);
    EXPECT_EQ(CtrlAttr(GraphTabCursors, GRAPH_CURSORS_INDEX, ATTR_MAX_VALUE), 0);
    Ok();
    EXPECT_EQ(GraphAttr(ATTR_NUM_CURSORS), 0);
}

TEST_F(GraphPopup, TheFewestCursorsTheCallerAllows)
{
    // The graph has 2 cursors, at least the 1 the caller allows, so the count's minimum becomes 1.
    SetGraph(ATTR_NUM_CURSORS, 2);
    Open(1);
    EXPECT_EQ(CtrlAttr(GraphTabCursors, GRAPH_CURSORS_COUNT, ATTR_MIN_VALUE), 1);
    Cancel();
    // A graph with fewer cursors than the caller asks keeps the dialog's own minimum.
    Open(3);
    // With 3 asked and only 2 present, the minimum stays the dialog's own 0.
    EXPECT_EQ(CtrlAttr(GraphTabCursors, GRAPH_CURSORS_COUNT, ATTR_MIN_VALUE), 0);
    Cancel();
}

TEST_F(GraphPopup, FontButtonsEditTheirTextStyle)
{
    MakeDistinctGraph();
    Open();
    // Fields left unset keep FontChoice's defaults. Only the set ones are checked below.
    FontChoice label;
    label.bold = 1;
    label.underline = 0;
    label.color = 0x804020;
    label.pointSize = 20;
    // Queued answers are used in order, one per font box shown. 1 accepts the given font.
    QueueFontChoice(1, label);
    Click(GraphTabGeneral, GRAPH_GENERAL_LABEL_FONT);
    FontChoice names;
    names.italic = 1;
    names.strikeOut = 1;
    names.color = 0x203040;
    names.pointSize = 7;
    QueueFontChoice(1, names);
    Click(GraphTabGeneral, GRAPH_GENERAL_NAMES_FONT);
    // 0 cancels the third box, so the numbers style must keep MakeDistinctGraph's values.
    QueueFontChoice(0);  // the third style's box cancelled
    Click(GraphTabGeneral, GRAPH_GENERAL_NUMBERS_FONT);
    // One recorded request per button click, in click order. Index 0 is the label's box.
    ASSERT_EQ(ShownPopups().size(), 3u);
    const PopupRequest &asked = ShownPopups()[0];
    EXPECT_EQ(asked.kind, PopupRequest::Font);
    EXPECT_EQ(asked.title, "Select Tab Font");
    EXPECT_EQ(asked.message, "Sample Text");
    EXPECT_EQ(asked.minPointSize, 2);
    EXPECT_EQ(asked.maxPointSize, 48);
    EXPECT_TRUE(asked.defaultFontButton);
    EXPECT_TRUE(asked.anyFont);
    EXPECT_FALSE(asked.monospacedOnly);
    EXPECT_FALSE(asked.editTypeface);
    // The names box opens on the graph's own names style, size 11 and colour 0x0A0B0C.
    EXPECT_EQ(ShownPopups()[1].pointSize, 11) << "the box shows the graph's own style";
    EXPECT_EQ(ShownPopups()[1].color, 0x0A0B0C);
    // Font choices wait in the dialog, like every other edit, until OK.
    EXPECT_EQ(GraphAttr(ATTR_LABEL_BOLD), 0) << "nothing reaches the graph before OK";
    Ok();
    EXPECT_EQ(GraphAttr(ATTR_LABEL_BOLD), 1);
    EXPECT_EQ(GraphAttr(ATTR_LABEL_UNDERLINE), 0);
    EXPECT_EQ(GraphAttr(ATTR_LABEL_COLOR), 0x804020);
    EXPECT_EQ(GraphAttr(ATTR_LABEL_POINT_SIZE), 20);
    EXPECT_EQ(GraphAttr(ATTR_XYNAME_ITALIC), 1);
    EXPECT_EQ(GraphAttr(ATTR_XYNAME_STRIKEOUT), 1);
    EXPECT_EQ(GraphAttr(ATTR_XYNAME_BOLD), 0);
    EXPECT_EQ(GraphAttr(ATTR_XYNAME_COLOR), 0x203040);
    EXPECT_EQ(GraphAttr(ATTR_XYNAME_POINT_SIZE), 7);
    EXPECT_EQ(GraphAttr(ATTR_XYLABEL_ITALIC), 1) << "the cancelled style is kept";
    EXPECT_EQ(GraphAttr(ATTR_XYLABEL_POINT_SIZE), 9);
    EXPECT_EQ(GraphAttr(ATTR_XYLABEL_COLOR), 0x0D0E0F);
    // 0 means each queued answer was used by a box. A click that opened no box would leave one
    // over.
    EXPECT_EQ(UnusedPopupAnswers(), 0);
}

// A field's value, in the graph or in its control: a number, or a text.
using FieldValue = std::variant<double, std::string>;

// Quotes texts so that an empty or space-padded value stays visible in a failure message.
std::string Text(const FieldValue &v)
{
    if (const std::string *s = std::get_if<std::string>(&v))
        return "\"" + *s + "\"";
    return std::to_string(std::get<double>(v));
}

// The field table's variable type decides the kind: a std::string pointer means a text attribute,
// anything else is read as a double.
FieldValue GraphValue(const GraphField &f)
{
    // Text fields become a std::string alternative, so comparisons between text and number values
    // fail rather than convert.
    if (std::holds_alternative<std::string *>(f.variable))
        return GraphText(f.attribute);
    return GraphDouble(f.attribute);
}

// The caller chooses text or number from the field's kind, so ShownValue and GraphValue give like
// alternatives.
FieldValue ShownValue(int panel, int control, bool text)
{
    if (text)
        return GetCtrlString(panel, control);
    return DoubleVal(panel, control);
}

// A value for the control other than the graph's `old` and other than what it shows: a text
// longer by a word, the other state of a check box, the next item of a ring, another colour,
// or a number a step away within the control's range (for a whole number, the nearest such).
FieldValue OtherValue(int panel, int control, const FieldValue &old, bool whole)
{
    // The kind of `old` picks how the control is read. A text control gets " edited" appended,
    // which always differs from what it showed.
    const FieldValue shown = ShownValue(panel, control, std::holds_alternative<std::string>(old));
    if (const std::string *s = std::get_if<std::string>(&shown))
        return *s + " edited";
    const double now = std::get<double>(shown), before = std::get<double>(old);
    // The control's style decides how a new value is made. Only toggles, colours and rings have
    // special cases.
    switch (CtrlAttr(panel, control, ATTR_CTRL_STYLE)) {
    case CTRL_TOGGLE:
        // A toggle flips what it shows. For example, a border shown as 0 becomes 1.
        return now != 0 ? 0.0 : 1.0;
    case CTRL_COLOR:
        // The colour is derived from the graph's old value, XORed with a nonzero constant, so the
        // result always differs from `before`.
        return static_cast<double>(static_cast<int>(before) ^ 0x5A5A5A);
    // Walks the ring's items from the one after the shown item, wrapping around. For example, with
    // 3 items and index 2 shown, it tries indexes 0 and then 1, returning the first whose value is
    // not `before`.
    case CTRL_RING: {
        int count = 0, index = -1;
        GetNumListItems(panel, control, &count);
        GetIndexFromValue(panel, control, &index, static_cast<int>(now));
        for (int step = 1; step < count; ++step) {
            int value = -1;
            GetValueFromIndex(panel, control, (index + step) % count, &value);
            if (value != before)
                return static_cast<double>(value);
        }
        // Every other item equals `before`, or the ring has one item. The shown value is returned,
        // and the caller's ASSERT_NE then fails.
        return now;
    }
    default: {
        double low = 0, high = 0;
        GetCtrlAttribute(panel, control, ATTR_MIN_VALUE, &low);
        GetCtrlAttribute(panel, control, ATTR_MAX_VALUE, &high);
        // Integer fields step by 1, others by 1.25. For example, a minimum shown as 2.0 with
        // `before` 2.0 becomes 3.25.
        const double step = whole ? 1.0 : 1.25;
        // Steps up first while within the maximum, skipping `before`. For example, shown 5 and
        // before 6 with whole steps gives 7.
        for (double v = now + step; v <= high; v += step)
            if (v != before)
                return v;
        // At the top of the range it steps down instead. For example, shown at a maximum of 10
        // gives 9 for whole steps.
        for (double v = now - step; v >= low; v -= step)
            if (v != before)
                return v;
        // No value fits the range, so the shown one is returned and the caller's check reports the
        // control.
        return now;
    }
    }
}

// Gives the control the value as a person does: a colour through the colour box, anything
// else typed, clicked or picked.
void EditControl(int sheet, int control, const FieldValue &value)
{
    // The sheet must be in front before its control can be clicked or operated.
    ASSERT_EQ(ClickTabSheet(GraphPopupPanel, GraphPopupTabs, sheet), 0);
    // A colour control takes its value only through the colour box its click opens, so the answer
    // is queued before the click.
    if (CtrlAttr(sheet, control, ATTR_CTRL_STYLE) == CTRL_COLOR) {
        QueueColorChoice(1, static_cast<int>(std::get<double>(value)));
        ASSERT_EQ(ClickCtrl(sheet, control), 0);
    } else if (const std::string *s = std::get_if<std::string>(&value)) {
        ASSERT_EQ(OperateCtrl(sheet, control, *s), 0);
    } else {
        ASSERT_EQ(OperateCtrl(sheet, control, std::get<double>(value)), 0);
    }
}

// Every field of every sheet, every text style and every attribute of every cursor edited
// through the dialog, then OK: each reaches the graph, so that a field that OK does not write
// shows.
TEST_F(GraphPopup, EveryFieldEditedInTheDialogReachesTheGraphAtOk)
{
    // Every field starts from a value of its own, so an edit written to the wrong attribute is
    // seen at the end.
    MakeDistinctGraph();
    // Both shown axes logarithmic: their engineering units start dimmed, and come free when
    // the logarithmic box is cleared.
    SetGraph(ATTR_XMAP_MODE, VAL_LOG);
    // The active axis is still the right one after MakeDistinctGraph, so this makes the right axis
    // logarithmic.
    SetGraph(ATTR_YMAP_MODE, VAL_LOG);  // the right axis, the active one
    // The table of fields that OK writes. Each entry names its attribute, its sheet, its control,
    // its variable and an optional automatic box.
    const std::span<const GraphField> fields = GraphFields();
    std::vector<FieldValue> before;
    // Read from the graph before opening, as the values every edit must move away from.
    for (const GraphField &f : fields)
        before.push_back(GraphValue(f));
    Open();

    // The fields in the table's order; one whose control is dimmed waits for a later round,
    // after the control that frees it.
    std::vector<FieldValue> edited(fields.size());
    // Rounds repeat while any field was edited in the previous round, so a field freed by a later
    // entry is reached in the next round.
    std::vector<bool> done(fields.size(), false);
    for (bool progress = true; progress;) {
        progress = false;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const GraphField &f = fields[i];
            const int sheet = *f.sheet;
            // Fields done or still dimmed are skipped. The engineering units, for example, wait
            // until the logarithmic box has been cleared.
            if (done[i] || Dimmed(sheet, f.control))
                continue;
            SCOPED_TRACE("attribute " + std::to_string(f.attribute));
            // An automatic box that is ticked keeps its control dimmed. Clearing it first frees
            // the control for the edit.
            if (f.autoBox && CtrlVal(sheet, f.autoBox) != 0) {
                EditControl(sheet, f.autoBox, 0.0);
                ASSERT_FALSE(Dimmed(sheet, f.control));
            }
            // Fields whose variable is not a double pointer are treated as whole numbers and
            // stepped by 1.
            edited[i] = OtherValue(sheet, f.control, before[i],
                                   !std::holds_alternative<double *>(f.variable));
            // A value equal to the graph's own would let a field that OK never writes pass the
            // final check.
            ASSERT_NE(edited[i], before[i]) << "no other value for control " << f.control;
            EditControl(sheet, f.control, edited[i]);
            // Reading the control back catches a value it clamped or refused. Otherwise the
            // failure would appear only after OK, far from its cause.
            ASSERT_EQ(ShownValue(sheet, f.control, std::holds_alternative<std::string>(edited[i])),
                      edited[i])
                << "control " << f.control << " refused " << Text(edited[i]);
            done[i] = progress = true;
        }
    }
    // Any field never done had a control that no other edit freed.
    for (std::size_t i = 0; i < fields.size(); ++i)
        EXPECT_TRUE(done[i]) << "control " << fields[i].control << " of sheet " << *fields[i].sheet
                             << " stayed dimmed";

    // The ranges: the X axis's moved, the left Y axis's made automatic.
    Enter(GraphTabXAxis, GRAPH_XAXIS_MIN, 2.5);
    Enter(GraphTabXAxis, GRAPH_XAXIS_MAX, 30.0);
    // Ticking autoscale on the Y sheet makes the left axis automatic. Its scaling is read from the
    // left axis, as the first test shows.
    Enter(GraphTabYAxis, GRAPH_YAXIS_AUTOSCALE, 1);

    // Every attribute of every text style.
    const std::span<const GraphFontStyle> styles = GraphFontStyles();
    std::vector<FontChoice> fonts;
    // Each style gets the opposite of every flag, an XORed colour and a size 3 larger, so every
    // attribute differs from the graph's.
    for (const GraphFontStyle &style : styles) {
        const GraphFontAttributes &at = style.attributes;
        FontChoice font;
        font.bold = !GraphAttr(at.bold);
        font.underline = !GraphAttr(at.underline);
        font.strikeOut = !GraphAttr(at.strikeOut);
        font.italic = !GraphAttr(at.italic);
        // The same XOR as OtherValue's colour case, so the colour always changes.
        font.color = GraphAttr(at.color) ^ 0x5A5A5A;
        // The size becomes 3 points larger. For example, names at 11 become 14.
        font.pointSize = GraphAttr(at.pointSize) + 3;
        fonts.push_back(font);
        // One accepted answer per button click, used by the box that click opens.
        QueueFontChoice(1, font);
        Click(GraphTabGeneral, style.button);
    }

    // A third cursor, and every attribute of each of the three.
    const std::span<const GraphCursorField> cursorFields = GraphCursorFields();
    // The graph has 2 cursors, so a count of 3 adds one that exists only in the dialog until OK.
    Enter(GraphTabCursors, GRAPH_CURSORS_COUNT, 3);
    std::vector<std::vector<int>> cursors;
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE("cursor " + std::to_string(c));
        Enter(GraphTabCursors, GRAPH_CURSORS_INDEX, c);
        std::vector<int> values;
        for (const GraphCursorField &f : cursorFields) {
            // For the new third cursor, the only old value is what the control shows.
            int old = CtrlVal(GraphTabCursors, f.control);
            // Cursors 1 and 2 exist on the graph. Their old values come from there, so each new
            // value differs from the graph's.
            if (c <= 2)
                GetCursorAttribute(PnlPrf, PRF_GRAPH, c, f.attribute, &old);
            // Cursor attributes are whole numbers, so step 1 is used for numeric controls.
            const FieldValue v = OtherValue(GraphTabCursors, f.control, double(old), true);
            ASSERT_NE(v, FieldValue(double(old))) << "control " << f.control;
            EditControl(GraphTabCursors, f.control, v);
            // Saved in the order of cursorFields, which the final loop indexes by k.
            values.push_back(static_cast<int>(std::get<double>(v)));
        }
        cursors.push_back(values);
    }
    // All colour and font answers queued so far have been used by a box.
    EXPECT_EQ(UnusedPopupAnswers(), 0);

    Ok();
    ASSERT_EQ(GraphPopupPanel, 0);
    // Each field must now hold its edited value, and the failure message shows the value it had
    // before.
    for (std::size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(GraphValue(fields[i]), edited[i])
            << "attribute " << fields[i].attribute << " was " << Text(before[i]);
    ExpectScaling(VAL_XAXIS, VAL_MANUAL, 2.5, 30.0);
    // Automatic scaling carries no range, so only the mode is compared.
    ExpectScaling(VAL_LEFT_YAXIS, VAL_AUTOSCALE);
    for (std::size_t s = 0; s < styles.size(); ++s) {
        const GraphFontAttributes &at = styles[s].attributes;
        SCOPED_TRACE("the style of button " + std::to_string(styles[s].button));
        EXPECT_EQ(GraphAttr(at.bold), fonts[s].bold);
        EXPECT_EQ(GraphAttr(at.underline), fonts[s].underline);
        EXPECT_EQ(GraphAttr(at.strikeOut), fonts[s].strikeOut);
        EXPECT_EQ(GraphAttr(at.italic), fonts[s].italic);
        EXPECT_EQ(GraphAttr(at.color), fonts[s].color);
        EXPECT_EQ(GraphAttr(at.pointSize), fonts[s].pointSize);
    }
    ASSERT_EQ(GraphAttr(ATTR_NUM_CURSORS), 3);
    // Cursor c's values are at index c - 1, because the edit loop pushed cursors 1 to 3 in order.
    for (int c = 1; c <= 3; ++c)
        for (std::size_t k = 0; k < cursorFields.size(); ++k) {
            int v = -1;
            GetCursorAttribute(PnlPrf, PRF_GRAPH, c, cursorFields[k].attribute, &v);
            EXPECT_EQ(v, cursors[c - 1][k])
                << "cursor " << c << " attribute " << cursorFields[k].attribute;
        }
}

TEST_F(GraphPopup, EveryOpeningLoadsAFreshDialogAndClosingDiscardsIt)
{
    MakeDistinctGraph();
    const std::vector<std::string> before = Snapshot();
    // Ten openings, alternating OK (even k) with an edit followed by Cancel (odd k). Each opening
    // must start from the graph, and each closing must unload everything it loaded.
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        Open();
        // Handles are copied while the dialog is up, because closing resets the globals.
        const int handles[] = {GraphPopupPanel, GraphTabGeneral, GraphTabXAxis, GraphTabYAxis,
                               GraphTabCursors};
        // The dialog's cursor list is filled from the graph's two cursors at each opening.
        EXPECT_EQ(GraphState.cursors.size(), 2u);
        // The edits of a cancelled opening never reach the next one.
        EXPECT_EQ(GetCtrlString(GraphTabGeneral, GRAPH_GENERAL_LABEL), "Profile");
        // An odd k types a label, then cancels. The next opening's "Profile" check shows the edit
        // did not carry over.
        if (k % 2) {
            Enter(GraphTabGeneral, GRAPH_GENERAL_LABEL, "edited");
            Cancel();
        } else {
            Ok();
        }
        EXPECT_EQ(GraphPopupPanel, 0);
        // GraphState's cursor list is emptied at close, not kept for the next opening.
        EXPECT_TRUE(GraphState.cursors.empty()) << "the cursor list goes with the dialog";
        for (int h : handles)
            EXPECT_EQ(PanelWidgetForTesting(h), nullptr) << "panel " << h << " left behind";
    }
    EXPECT_EQ(Snapshot(), before);
}

// The profile's Properties... with GraphPropertiesPopupUIR.uir damaged, or lacking a sheet: a
// message box names the file, no dialog is up and nothing of it is left loaded, and the graph is
// as it was.
TEST_F(GraphPopup, AResourceFileThatCannotBeLoadedIsNamedAndLeavesTheGraphAsItWas)
{
    // Reads the whole resource file as text, to build the two broken versions from.
    std::ifstream in(GraphPopupFile);
    std::stringstream whole;
    whole << in.rdbuf();
    std::string noCursorSheet = whole.str();
    // The match ends with a comma, so an id such as 11 cannot match. The first match is taken.
    const std::size_t at = noCursorSheet.find("\"id\": 1,");  // the Cursors sheet's panel
    ASSERT_NE(at, std::string::npos);
    // Replaces the 8 characters of "\"id\": 1," with a 9-character text, so no sheet panel has id
    // 1 any longer.
    noCursorSheet.replace(at, 8, "\"id\": 91,");
    const struct {
        const char *what;
        std::string text;
    } cases[] = {{"damaged", "{\"panels\": [{\"id\": 3,"}, {"a sheet lacking", noCursorSheet}};
    MakeDistinctGraph();
    const auto before = Snapshot();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The count of recorded popups is taken first, so exactly one new message box can be
        // checked per case.
        const std::size_t shown = ShownPopups().size();
        // Answers the error message box with OK, so the click can return.
        QueueMessageOk();
        {
            // The block ends right after the click, so the file reads as the case's text only for
            // that one opening.
            ResourceFileStandIn standIn(GraphPopupFile, c.text);
            ASSERT_EQ(ClickCtrl(PnlPrf, PRF_PROPERTIES), 0);
        }
        // Exactly one box is shown, the error message. No font or colour box appears.
        ASSERT_EQ(ShownPopups().size(), shown + 1);
        EXPECT_EQ(ShownPopups().back().title, "Error");
        EXPECT_EQ(ShownPopups().back().message, "File GraphPropertiesPopupUIR.uir missing !");
        EXPECT_EQ(GraphPopupPanel, 0);
        // The sheets load before the file fails partway through. A 0 handle means they were
        // unloaded, not left over.
        EXPECT_EQ(GraphTabGeneral, 0) << "the sheets loaded before the failure are gone";
        EXPECT_EQ(Snapshot(), before);
    }
    // The sound file opens the dialog again.
    ASSERT_EQ(ClickCtrl(PnlPrf, PRF_PROPERTIES), 0);
    // Once the block has ended, the file reads as before, and the same button opens the dialog
    // normally.
    EXPECT_GT(GraphPopupPanel, 0);
}

}  // namespace
