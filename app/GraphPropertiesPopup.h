#pragma once
// The graph-properties dialog: a modal dialog of four tab sheets (General, X axis, Y axis,
// Cursors) that edits the display properties of any graph control. Opening it takes a
// snapshot of the graph's attributes into GraphState; each control of the dialog copies its
// value into the snapshot when the user commits it; Apply writes the whole snapshot to the
// graph, OK writes it and closes the dialog, Cancel closes it without writing. Nothing reaches
// the graph before Apply or OK. The dialog is loaded anew at every opening and discarded when
// it closes. The profile window's properties button opens it on the profile graph.

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/UserInterface.h"

// The resource file of the dialog and its sheets.
inline constexpr const char *GraphPopupFile = "GraphPropertiesPopupUIR.uir";

// One cursor of the edited graph: its colour (ATTR_CURSOR_COLOR), cross hair
// (ATTR_CROSS_HAIR_STYLE), mode (ATTR_CURSOR_MODE) and point style (ATTR_CURSOR_POINT_STYLE).
struct GraphCursor {
    int color = 0, crossHair = 0, mode = 0, pointStyle = 0;
};

// A text style of the graph, as the font dialog edits it.
struct GraphFontSet {
    int bold = 0, underline = 0, strikeOut = 0, italic = 0, color = 0, pointSize = 0;
};

// One axis as its sheet edits it. The Y axis's attributes are those of the graph's active Y
// axis; its scaling is the left Y axis's.
struct GraphAxisState {
    double gain = 1, offset = 0;
    int divisions = -1;  // -1 = automatic (the sheet's check box beside it)
    int reverse = 0, format = 0;
    int logarithmic = 0, engUnits = 0;
    std::string name;
    int precision = -1;  // -1 = automatic (the sheet's check box beside it)
    int markOrigin = 0;
    double minimum = 0, maximum = 10;  // the range of manual scaling
    int scalingMode = VAL_AUTOSCALE;   // 1 = automatic scaling
    int grid = 0, labelVisible = 1;
};

// The snapshot of the edited graph (which control shows each field: the tables below).
struct GraphStateRecord {
    int panel = 0, graph = 0;
    int height = 0, width = 0;
    int refresh = 0;  // ATTR_REFRESH_GRAPH
    int graphColor = 0, plotColor = 0;
    int smooth = 0, innerMarkers = 0;
    std::string label;  // the graph's label text
    int border = 0;
    GraphFontSet labelFont, namesFont, numbersFont;  // edited through the font buttons
    GraphAxisState x, y;
    std::vector<GraphCursor> cursors;  // in cursor order
};
extern GraphStateRecord GraphState;

// Handles of the open dialog, its tab control and its four sheets (0 while it is closed).
extern int GraphPopupPanel;
extern int GraphPopupTabs;
extern int GraphTabGeneral;
extern int GraphTabXAxis;
extern int GraphTabYAxis;
extern int GraphTabCursors;

// One field of the snapshot that a sheet edits: the graph attribute it is read from and written
// to, the sheet (its handle variable) and the control that show and take it, and its variable in
// GraphState. Reading, showing, taking and writing the snapshot all walk these rows.
struct GraphField {
    int attribute;
    const int *sheet;
    int control;
    std::variant<int *, double *, std::string *> variable;
    // A check box of the sheet that, ticked, stands for VAL_AUTO and dims the control; 0: none.
    int autoBox = 0;
};
// The fields of the General sheet, then those of the X and the Y axis sheet, in the order they
// are written. An axis's range (its scaling mode, minimum and maximum) is no attribute of its
// own: it is read and written with the axis's scaling, after the axis's fields.
std::span<const GraphField> GraphFields();

// The six graph attributes of one text style.
struct GraphFontAttributes {
    int bold, underline, strikeOut, italic, color, pointSize;
};
// A text style: its attributes, its variable in GraphState and the General sheet's button that
// opens the font dialog on it.
struct GraphFontStyle {
    GraphFontAttributes attributes;
    GraphFontSet *set;
    int button;
};
// The graph's label, the axis names and the axis numbers.
std::span<const GraphFontStyle> GraphFontStyles();

// One attribute of every cursor, the Cursors sheet's control that edits it for the cursor that
// the index control names, and its member.
struct GraphCursorField {
    int attribute;
    int control;
    int GraphCursor::*member;
};
std::span<const GraphCursorField> GraphCursorFields();

// Opens the dialog on graph `control` of `panel` and returns 0 at once; the dialog works
// through its callbacks. minCursors is the fewest cursors the user may leave on the graph. When
// the resource file cannot be loaded whole, "File GraphPropertiesPopupUIR.uir missing !" in a
// box titled "Error", and no dialog.
int GraphPropertiesPopup(int panel, int control, int minCursors);

// Fills GraphState from the graph and the sheets from GraphState, and chains the dialog's
// callbacks onto its controls.
void ReadGraphAttributes(int panel, int control);

// Writes GraphState to the graph.
void WriteGraphAttributes();

// The Cancel button (named by the resource file): closes the dialog, writing nothing.
int CancelGraph(int panel, int control, int event, void *callbackData, int eventData1,
                int eventData2);

extern const CallbackTable GraphPropertiesPopupCallbacks;
