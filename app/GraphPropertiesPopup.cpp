// The graph-properties dialog: the tables of its fields, text styles and cursor attributes, its
// snapshot of the graph read and written through them, and the sheets' callbacks chained in code.

#include "app/GraphPropertiesPopup.h"

#include <string>

#include "platform/IntValues.h"
#include "resources/GraphPropertiesPopupUIRIds.h"

// The snapshot that every table below points into. ReadGraphAttributes fills it from the graph,
// the chained callbacks update it from the sheets, and WriteGraphAttributes sends it back. Its
// panel and graph members name the graph being edited, so all the helpers that read or write the
// graph depend on them being set first.
GraphStateRecord GraphState;
// These handles are 0 while no dialog is loaded, and CloseGraphPopup resets all of them. The
// tables store the address of a sheet handle rather than its value, so rows built once at startup
// still name the sheets of whichever dialog is loaded now.
int GraphPopupPanel = 0;
int GraphPopupTabs = 0;
int GraphTabGeneral = 0;
int GraphTabXAxis = 0;
int GraphTabYAxis = 0;
int GraphTabCursors = 0;

namespace {

// The type name of every link the dialog chains onto its controls.
constexpr const char *ChainName = "Modifying the Graph";

// The two axis sheets are laid out alike: the X sheet's ids serve for both.
static_assert(
    GRAPH_XAXIS_NAME == GRAPH_YAXIS_NAME && GRAPH_XAXIS_OFFSET == GRAPH_YAXIS_OFFSET
    && GRAPH_XAXIS_GAIN == GRAPH_YAXIS_GAIN && GRAPH_XAXIS_MIN == GRAPH_YAXIS_MIN
    && GRAPH_XAXIS_MAX == GRAPH_YAXIS_MAX && GRAPH_XAXIS_DIVISIONS == GRAPH_YAXIS_DIVISIONS
    && GRAPH_XAXIS_PRECISION == GRAPH_YAXIS_PRECISION && GRAPH_XAXIS_FORMAT == GRAPH_YAXIS_FORMAT
    && GRAPH_XAXIS_REVERSE == GRAPH_YAXIS_REVERSE && GRAPH_XAXIS_GRID == GRAPH_YAXIS_GRID
    && GRAPH_XAXIS_LABELS == GRAPH_YAXIS_LABELS && GRAPH_XAXIS_ORIGIN == GRAPH_YAXIS_ORIGIN
    && GRAPH_XAXIS_AUTOSCALE == GRAPH_YAXIS_AUTOSCALE
    && GRAPH_XAXIS_AUTO_DIVISIONS == GRAPH_YAXIS_AUTO_DIVISIONS
    && GRAPH_XAXIS_AUTO_PRECISION == GRAPH_YAXIS_AUTO_PRECISION
    && GRAPH_XAXIS_LOG == GRAPH_YAXIS_LOG && GRAPH_XAXIS_ENG_UNITS == GRAPH_YAXIS_ENG_UNITS);
// ChainCallbacks chains ChangeAxisGraph onto every id from GRAPH_XAXIS_NAME to
// GRAPH_XAXIS_ENG_UNITS on both axis sheets, so these two ids bound the range that loop walks (2
// through 18, 17 controls).
static_assert(GRAPH_XAXIS_NAME == 2 && GRAPH_XAXIS_ENG_UNITS == 18);

double DoubleVal(int panel, int control)
{
    double v = 0;
    GetCtrlVal(panel, control, &v);
    return v;
}

// Reads an int attribute of the graph named by GraphState.panel and GraphState.graph. It is
// meaningful only after ReadGraphAttributes has set them.
int GraphInt(int attribute)
{
    return CtrlInt(GraphState.panel, GraphState.graph, attribute);
}

double GraphDouble(int attribute)
{
    double v = 0;
    GetCtrlAttribute(GraphState.panel, GraphState.graph, attribute, &v);
    return v;
}

void Dim(int panel, int control, bool dimmed)
{
    SetCtrlAttribute(panel, control, ATTR_DIMMED, dimmed ? 1 : 0);
}

// ---------------------------------------------------------------------------------------
// The tables

// The graph attributes of one axis's fields.
struct AxisAttributes {
    // Each member holds the graph attribute behind one axis field. The log member holds the
    // map-mode attribute, so the snapshot's logarithmic flag carries that attribute's value.
    int gain, offset, divisions, reverse, format, log, engUnits, name, precision, origin, labels,
        grid;
};
constexpr AxisAttributes XAttributes{ATTR_XAXIS_GAIN,   ATTR_XAXIS_OFFSET,   ATTR_XDIVISIONS,
                                     ATTR_XREVERSE,     ATTR_XFORMAT,        ATTR_XMAP_MODE,
                                     ATTR_XENG_UNITS,   ATTR_XNAME,          ATTR_XPRECISION,
                                     ATTR_XMARK_ORIGIN, ATTR_XLABEL_VISIBLE, ATTR_XGRID_VISIBLE};
constexpr AxisAttributes YAttributes{ATTR_YAXIS_GAIN,   ATTR_YAXIS_OFFSET,   ATTR_YDIVISIONS,
                                     ATTR_YREVERSE,     ATTR_YFORMAT,        ATTR_YMAP_MODE,
                                     ATTR_YENG_UNITS,   ATTR_YNAME,          ATTR_YPRECISION,
                                     ATTR_YMARK_ORIGIN, ATTR_YLABEL_VISIBLE, ATTR_YGRID_VISIBLE};

// The fields of one axis sheet, as its axis's attributes name them.
std::vector<GraphField> AxisFields(const AxisAttributes &at, const int *sheet, GraphAxisState &a)
{
    // Builds twelve rows, all using the X sheet's control ids, which the static_assert allows for
    // the Y sheet too. Divisions and precision carry an automatic box. Each row points into a, so
    // a must outlive the rows; here it is always a member of GraphState.
    return {
        {at.gain, sheet, GRAPH_XAXIS_GAIN, &a.gain},
        {at.offset, sheet, GRAPH_XAXIS_OFFSET, &a.offset},
        {at.divisions, sheet, GRAPH_XAXIS_DIVISIONS, &a.divisions, GRAPH_XAXIS_AUTO_DIVISIONS},
        {at.reverse, sheet, GRAPH_XAXIS_REVERSE, &a.reverse},
        {at.format, sheet, GRAPH_XAXIS_FORMAT, &a.format},
        {at.log, sheet, GRAPH_XAXIS_LOG, &a.logarithmic},
        {at.engUnits, sheet, GRAPH_XAXIS_ENG_UNITS, &a.engUnits},
        {at.name, sheet, GRAPH_XAXIS_NAME, &a.name},
        {at.precision, sheet, GRAPH_XAXIS_PRECISION, &a.precision, GRAPH_XAXIS_AUTO_PRECISION},
        {at.origin, sheet, GRAPH_XAXIS_ORIGIN, &a.markOrigin},
        {at.labels, sheet, GRAPH_XAXIS_LABELS, &a.labelVisible},
        {at.grid, sheet, GRAPH_XAXIS_GRID, &a.grid},
    };
}

// Built once at static initialisation: 9 General rows, then 12 X rows, then 12 Y rows, 33 in all.
// GraphState is defined earlier in this file, so its address is ready when this runs.
const std::vector<GraphField> Fields = [] {
    GraphStateRecord &s = GraphState;
    const int *general = &GraphTabGeneral;
    std::vector<GraphField> rows = {
        {ATTR_HEIGHT, general, GRAPH_GENERAL_HEIGHT, &s.height},
        {ATTR_WIDTH, general, GRAPH_GENERAL_WIDTH, &s.width},
        {ATTR_BORDER_VISIBLE, general, GRAPH_GENERAL_BORDER, &s.border},
        {ATTR_REFRESH_GRAPH, general, GRAPH_GENERAL_REFRESH, &s.refresh},
        {ATTR_GRAPH_BGCOLOR, general, GRAPH_GENERAL_GRAPH_COLOR, &s.graphColor},
        {ATTR_SMOOTH_LINES, general, GRAPH_GENERAL_SMOOTH, &s.smooth},
        {ATTR_PLOT_BGCOLOR, general, GRAPH_GENERAL_PLOT_COLOR, &s.plotColor},
        {ATTR_INNER_MARKERS_VISIBLE, general, GRAPH_GENERAL_INNER_MARKERS, &s.innerMarkers},
        {ATTR_LABEL_TEXT, general, GRAPH_GENERAL_LABEL, &s.label},
    };
    for (const GraphField &f : AxisFields(XAttributes, &GraphTabXAxis, s.x))
        rows.push_back(f);
    for (const GraphField &f : AxisFields(YAttributes, &GraphTabYAxis, s.y))
        rows.push_back(f);
    return rows;
}();

// An axis sheet, its axis in the snapshot and the axis its scaling calls name (the Y sheet's
// fields are those of the active Y axis, its range the left Y axis's).
struct AxisSheet {
    // The address of the sheet handle, compared by pointer in ChangeAxis and dereferenced for the
    // live handle.
    const int *sheet;
    GraphAxisState *axis;
    // The axis passed to the scaling calls, which read and set the range and the autoscale mode.
    int scalingAxis;
};
const AxisSheet AxisSheets[] = {
    {&GraphTabXAxis, &GraphState.x, VAL_XAXIS},
    {&GraphTabYAxis, &GraphState.y, VAL_LEFT_YAXIS},
};

constexpr GraphFontAttributes LabelFont{ATTR_LABEL_BOLD,      ATTR_LABEL_UNDERLINE,
                                        ATTR_LABEL_STRIKEOUT, ATTR_LABEL_ITALIC,
                                        ATTR_LABEL_COLOR,     ATTR_LABEL_POINT_SIZE};
constexpr GraphFontAttributes NamesFont{ATTR_XYNAME_BOLD,      ATTR_XYNAME_UNDERLINE,
                                        ATTR_XYNAME_STRIKEOUT, ATTR_XYNAME_ITALIC,
                                        ATTR_XYNAME_COLOR,     ATTR_XYNAME_POINT_SIZE};
constexpr GraphFontAttributes NumbersFont{ATTR_XYLABEL_BOLD,      ATTR_XYLABEL_UNDERLINE,
                                          ATTR_XYLABEL_STRIKEOUT, ATTR_XYLABEL_ITALIC,
                                          ATTR_XYLABEL_COLOR,     ATTR_XYLABEL_POINT_SIZE};
// Each style pairs its six graph attributes with its set in the snapshot and the General sheet
// button that opens the font dialog on it.
const GraphFontStyle FontStyles[] = {
    {LabelFont, &GraphState.labelFont, GRAPH_GENERAL_LABEL_FONT},
    {NamesFont, &GraphState.namesFont, GRAPH_GENERAL_NAMES_FONT},
    {NumbersFont, &GraphState.numbersFont, GRAPH_GENERAL_NUMBERS_FONT},
};

// Pointer-to-member rows. The same table serves reading a cursor from the graph, showing it,
// taking it from the controls and writing it back. The index control is not listed because it
// selects a cursor rather than describing one.
const GraphCursorField CursorFields[] = {
    {ATTR_CURSOR_COLOR, GRAPH_CURSORS_COLOR, &GraphCursor::color},
    {ATTR_CURSOR_MODE, GRAPH_CURSORS_MODE, &GraphCursor::mode},
    {ATTR_CROSS_HAIR_STYLE, GRAPH_CURSORS_CROSS_HAIR, &GraphCursor::crossHair},
    {ATTR_CURSOR_POINT_STYLE, GRAPH_CURSORS_POINT_STYLE, &GraphCursor::pointStyle},
};

// ---------------------------------------------------------------------------------------
// The rows walked

template <class... F> struct Overload : F... {
    using F::operator()...;
};

void ReadField(const GraphField &f)
{
    // The overload is chosen by the type the row's variable points to. A string is cleared before
    // the read.
    std::visit(Overload{
                   [&](int *v) { *v = GraphInt(f.attribute); },
                   [&](double *v) { *v = GraphDouble(f.attribute); },
                   [&](std::string *v) {
                       v->clear();
                       GetCtrlAttribute(GraphState.panel, GraphState.graph, f.attribute, v);
                   },
               },
               f.variable);
}

void WriteField(const GraphField &f)
{
    // Sends whatever the variable holds under the row's attribute. A VAL_AUTO stored in divisions
    // or precision therefore reaches the graph unchanged.
    std::visit(
        [&](auto *v) { SetCtrlAttribute(GraphState.panel, GraphState.graph, f.attribute, *v); },
        f.variable);
}

// The field in its control; one with an automatic box ticks the box for VAL_AUTO, dims the
// control then and leaves it showing what it showed.
void ShowField(const GraphField &f)
{
    const int sheet = *f.sheet;
    if (f.autoBox) {
        // A row with an automatic box must hold an int, otherwise std::get throws. For example,
        // divisions equal to VAL_AUTO ticks the box and dims the control, leaving its number as it
        // was; divisions equal to 10 clears the box, undims the control and shows 10.
        const int v = *std::get<int *>(f.variable);
        const bool automatic = v == VAL_AUTO;
        SetCtrlVal(sheet, f.autoBox, automatic ? 1 : 0);
        Dim(sheet, f.control, automatic);
        if (!automatic)
            SetCtrlVal(sheet, f.control, v);
        return;
    }
    std::visit([&](auto *v) { SetCtrlVal(sheet, f.control, *v); }, f.variable);
}

void TakeField(const GraphField &f)
{
    const int sheet = *f.sheet;
    std::visit(Overload{
                   [&](int *v) { *v = CtrlValInt(sheet, f.control); },
                   [&](double *v) { *v = DoubleVal(sheet, f.control); },
                   [&](std::string *v) { *v = GetCtrlString(sheet, f.control); },
               },
               f.variable);
    // The ticked box wins over the control: the variable becomes VAL_AUTO whatever number is
    // shown. Unticking it later stores the shown number again.
    if (f.autoBox && CtrlValInt(sheet, f.autoBox))
        *std::get<int *>(f.variable) = VAL_AUTO;
}

void ReadFontSet(const GraphFontStyle &style)
{
    const GraphFontAttributes &at = style.attributes;
    GraphFontSet &f = *style.set;
    f.bold = GraphInt(at.bold);
    f.underline = GraphInt(at.underline);
    f.strikeOut = GraphInt(at.strikeOut);
    f.italic = GraphInt(at.italic);
    f.color = GraphInt(at.color);
    f.pointSize = GraphInt(at.pointSize);
}

void WriteFontSet(const GraphFontStyle &style)
{
    const GraphFontAttributes &at = style.attributes;
    const GraphFontSet &f = *style.set;
    const int p = GraphState.panel, g = GraphState.graph;
    SetCtrlAttribute(p, g, at.bold, f.bold);
    SetCtrlAttribute(p, g, at.underline, f.underline);
    SetCtrlAttribute(p, g, at.strikeOut, f.strikeOut);
    SetCtrlAttribute(p, g, at.italic, f.italic);
    SetCtrlAttribute(p, g, at.color, f.color);
    SetCtrlAttribute(p, g, at.pointSize, f.pointSize);
}

// Cursors are numbered from 1. Each of the four attributes is read straight into its member.
GraphCursor CursorOfGraph(int cursor)
{
    GraphCursor c;
    for (const GraphCursorField &f : CursorFields)
        GetCursorAttribute(GraphState.panel, GraphState.graph, cursor, f.attribute, &(c.*f.member));
    return c;
}

// ---------------------------------------------------------------------------------------
// The sheets

const int CursorControls[] = {GRAPH_CURSORS_COLOR, GRAPH_CURSORS_INDEX, GRAPH_CURSORS_CROSS_HAIR,
                              GRAPH_CURSORS_MODE, GRAPH_CURSORS_POINT_STYLE};

// The count control is not in the list, so it stays usable for adding cursors when none exist.
void DimCursorControls(bool dimmed)
{
    for (int control : CursorControls)
        Dim(GraphTabCursors, control, dimmed);
}

// The cursor index control's range and value.
void SetCursorIndex(int low, int high, int value)
{
    // The range is set before the value, and both callers pass a value inside the range: 1 within
    // 1..n, or 0 within 0..0.
    SetCtrlAttribute(GraphTabCursors, GRAPH_CURSORS_INDEX, ATTR_MIN_VALUE, low);
    SetCtrlAttribute(GraphTabCursors, GRAPH_CURSORS_INDEX, ATTR_MAX_VALUE, high);
    SetCtrlVal(GraphTabCursors, GRAPH_CURSORS_INDEX, value);
}

void ShowCursor(const GraphCursor &c)
{
    for (const GraphCursorField &f : CursorFields)
        SetCtrlVal(GraphTabCursors, f.control, c.*f.member);
}

// These are the values the controls show now. CountCursorsGraph copies them into each cursor it
// adds.
GraphCursor ShownCursor()
{
    GraphCursor c;
    for (const GraphCursorField &f : CursorFields)
        c.*f.member = CtrlValInt(GraphTabCursors, f.control);
    return c;
}

// The cursor whose number the index control holds, or null when it names none.
GraphCursor *IndexedCursor()
{
    // The index is 1-based. An index of 0, which is shown when there are no cursors, or one beyond
    // the list gives null. For example, with 3 cursors, index 3 yields cursors[2].
    const int index = CtrlValInt(GraphTabCursors, GRAPH_CURSORS_INDEX);
    if (index < 1 || static_cast<size_t>(index) > GraphState.cursors.size())
        return nullptr;
    return &GraphState.cursors[static_cast<size_t>(index) - 1];
}

// What an axis sheet shows beyond its fields: its range, and the rules between its controls.
void ShowAxis(int sheet, const GraphAxisState &a)
{
    // Engineering units mean nothing on a logarithmic axis.
    if (a.logarithmic) {
        SetCtrlVal(sheet, GRAPH_XAXIS_ENG_UNITS, 0);
        Dim(sheet, GRAPH_XAXIS_ENG_UNITS, true);
    } else {
        Dim(sheet, GRAPH_XAXIS_ENG_UNITS, false);
    }
    // Under autoscale, min and max are dimmed and keep whatever they showed. A manual range shows
    // the snapshot's bounds.
    const bool autoScale = a.scalingMode == VAL_AUTOSCALE;
    SetCtrlVal(sheet, GRAPH_XAXIS_AUTOSCALE, autoScale ? 1 : 0);
    Dim(sheet, GRAPH_XAXIS_MIN, autoScale);
    Dim(sheet, GRAPH_XAXIS_MAX, autoScale);
    if (!autoScale) {
        SetCtrlVal(sheet, GRAPH_XAXIS_MIN, a.minimum);
        SetCtrlVal(sheet, GRAPH_XAXIS_MAX, a.maximum);
    }
    // A manual range that reaches 0 cannot be logarithmic.
    if (!autoScale && a.minimum <= 0.0) {
        SetCtrlVal(sheet, GRAPH_XAXIS_LOG, 0);
        Dim(sheet, GRAPH_XAXIS_LOG, true);
    } else {
        Dim(sheet, GRAPH_XAXIS_LOG, false);
    }
}

// The axis rules, on a commit of any control of an axis sheet: the whole sheet taken.
void ChangeAxis(const AxisSheet &axis)
{
    const int sheet = *axis.sheet;
    GraphAxisState &a = *axis.axis;
    // Rows are matched by the address of the sheet handle, so only this sheet's twelve fields are
    // taken.
    for (const GraphField &f : Fields)
        if (f.sheet == axis.sheet)
            TakeField(f);
    // The range and the autoscale box are not in Fields, so they are read separately.
    a.minimum = DoubleVal(sheet, GRAPH_XAXIS_MIN);
    a.maximum = DoubleVal(sheet, GRAPH_XAXIS_MAX);
    a.scalingMode = CtrlValInt(sheet, GRAPH_XAXIS_AUTOSCALE) ? VAL_AUTOSCALE : VAL_MANUAL;

    const bool autoScale = a.scalingMode == VAL_AUTOSCALE;
    // Every dim is recomputed because any control on the sheet can change these rules.
    Dim(sheet, GRAPH_XAXIS_ENG_UNITS, a.logarithmic != 0);
    Dim(sheet, GRAPH_XAXIS_DIVISIONS, a.divisions == VAL_AUTO);
    Dim(sheet, GRAPH_XAXIS_PRECISION, a.precision == VAL_AUTO);
    Dim(sheet, GRAPH_XAXIS_MIN, autoScale);
    Dim(sheet, GRAPH_XAXIS_MAX, autoScale);
    Dim(sheet, GRAPH_XAXIS_LOG, !autoScale && a.minimum <= 0.0);

    // An empty or inverted range is repaired by moving only the maximum, which is also shown back
    // in its control. For example, min 5 and max 5 give max 6, and min 10 and max 2 give max 11.
    if (!(a.minimum < a.maximum)) {
        a.maximum = a.minimum + 1.0;
        SetCtrlVal(sheet, GRAPH_XAXIS_MAX, a.maximum);
    }
}

// Discards the dialog and forgets its handles and its cursor list.
void CloseGraphPopup()
{
    // The guard makes a call with nothing loaded discard nothing.
    if (GraphPopupPanel > 0)
        DiscardPanel(GraphPopupPanel);
    GraphPopupPanel = GraphPopupTabs = 0;
    GraphTabGeneral = GraphTabXAxis = GraphTabYAxis = GraphTabCursors = 0;
    // Swapping with an empty vector releases the list's storage as well as emptying it.
    std::vector<GraphCursor>().swap(GraphState.cursors);
}

// ---------------------------------------------------------------------------------------
// The chained callbacks: each acts on the commit only and lets the control's own callback run.

// A General sheet control's value into its field.
int CopyValueGraph(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    // The panel passed in is a sheet's handle. It is compared with each row's current handle,
    // found through the row's pointer.
    for (const GraphField &f : Fields)
        if (*f.sheet == panel && f.control == control)
            TakeField(f);
    return 0;
}

// The font dialog on the text style whose button was pressed.
int FontGraph(int, int control, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    for (const GraphFontStyle &style : FontStyles) {
        if (style.button != control)
            continue;
        GraphFontSet &f = *style.set;
        // The dialog writes straight into the snapshot's set. The graph sees the change only at
        // Apply or OK.
        FontSelectPopup("Select Tab Font", "Sample Text", 0, nullptr, &f.bold, &f.underline,
                        &f.strikeOut, &f.italic, nullptr, &f.color, &f.pointSize, 2, 48, 1, 1);
    }
    return 0;
}

int ChangeAxisGraph(int panel, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    // The panel decides which axis sheet, and which axis in the snapshot, the commit changes.
    for (const AxisSheet &axis : AxisSheets)
        if (*axis.sheet == panel)
            ChangeAxis(axis);
    return 0;
}

int CountCursorsGraph(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    std::vector<GraphCursor> &list = GraphState.cursors;
    const size_t old = list.size();
    const int count = CtrlValInt(GraphTabCursors, GRAPH_CURSORS_COUNT);
    // A negative count is treated as 0.
    const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0u;
    // The cursor controls are dimmed or undimmed only when the count crosses zero.
    if (old == 0 && wanted > 0)
        DimCursorControls(false);
    else if (old > 0 && wanted == 0)
        DimCursorControls(true);
    // Shrinking drops cursors from the end. Growing appends copies of the cursor shown now; for
    // example, going from 2 to 4 adds two copies, and the index then runs 1..4 and shows 1.
    if (wanted < old)
        list.resize(wanted);
    else if (wanted > old)
        list.insert(list.end(), wanted - old, ShownCursor());
    if (wanted > 0)
        SetCursorIndex(1, static_cast<int>(wanted), 1);
    else
        SetCursorIndex(0, 0, 0);
    return 0;
}

int SelectCursorGraph(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    if (const GraphCursor *c = IndexedCursor())
        ShowCursor(*c);
    return 0;
}

int EditCursorGraph(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    // A commit on any of the four cursor controls takes all four into the indexed cursor. With no
    // valid index, nothing is stored.
    if (GraphCursor *c = IndexedCursor())
        *c = ShownCursor();
    return 0;
}

int ApplyGraph(int, int, int event, void *, int, int)
{
    // Writes the whole snapshot to the graph and leaves the dialog open.
    if (event == EVENT_COMMIT)
        WriteGraphAttributes();
    return 0;
}

int OkGraph(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        // The write comes first because closing empties the snapshot's cursor list.
        WriteGraphAttributes();
        CloseGraphPopup();
    }
    return 0;
}

void Chain(int panel, int control, CtrlCallbackPtr fn)
{
    // Every link carries GraphState as callback data and the one chain name. The callbacks here
    // ignore the data.
    ChainCtrlCallback(panel, control, fn, &GraphState, ChainName);
}

void ChainCallbacks()
{
    // Handles are read at chaining time, so this must run after the sheets are loaded. Each
    // opening chains onto freshly loaded panels.
    for (const GraphField &f : Fields)
        if (f.sheet == &GraphTabGeneral)
            Chain(GraphTabGeneral, f.control, CopyValueGraph);
    for (const GraphFontStyle &style : FontStyles)
        Chain(GraphTabGeneral, style.button, FontGraph);
    // This covers all 17 axis ids on each sheet, including min, max and autoscale, which are not
    // in Fields.
    for (int control = GRAPH_XAXIS_NAME; control <= GRAPH_XAXIS_ENG_UNITS; ++control)
        for (const AxisSheet &axis : AxisSheets)
            Chain(*axis.sheet, control, ChangeAxisGraph);
    Chain(GraphTabCursors, GRAPH_CURSORS_COUNT, CountCursorsGraph);
    Chain(GraphTabCursors, GRAPH_CURSORS_INDEX, SelectCursorGraph);
    for (const GraphCursorField &f : CursorFields)
        Chain(GraphTabCursors, f.control, EditCursorGraph);
    Chain(GraphPopupPanel, GRAPH_APPLY, ApplyGraph);
    Chain(GraphPopupPanel, GRAPH_OK, OkGraph);
}

}  // namespace

std::span<const GraphField> GraphFields()
{
    // These views refer to the static tables and stay valid for the whole run.
    return Fields;
}

std::span<const GraphFontStyle> GraphFontStyles()
{
    return FontStyles;
}

std::span<const GraphCursorField> GraphCursorFields()
{
    return CursorFields;
}

void ReadGraphAttributes(int panel, int control)
{
    // The order matters: the snapshot is read, the sheets are chained, then everything is shown.
    // The sheet handles must already be loaded.
    GraphStateRecord &s = GraphState;
    s.panel = panel;
    s.graph = control;
    for (const GraphField &f : Fields)
        ReadField(f);
    for (const GraphFontStyle &style : FontStyles)
        ReadFontSet(style);
    for (const AxisSheet &axis : AxisSheets) {
        GraphAxisState &a = *axis.axis;
        GetAxisScalingMode(panel, control, axis.scalingAxis, &a.scalingMode, &a.minimum,
                           &a.maximum);
    }

    // The list is cleared first, so reading the graph again replaces the cursors instead of
    // appending to them.
    s.cursors.clear();
    const int cursors = GraphInt(ATTR_NUM_CURSORS);
    for (int i = 1; i <= cursors; ++i)
        s.cursors.push_back(CursorOfGraph(i));

    ChainCallbacks();

    for (const GraphField &f : Fields)
        ShowField(f);
    // With no cursors, the index is confined to 0..0 and the cursor controls keep their loaded
    // dimming.
    if (s.cursors.empty()) {
        SetCursorIndex(0, 0, 0);
    } else {
        DimCursorControls(false);
        SetCtrlVal(GraphTabCursors, GRAPH_CURSORS_COUNT, static_cast<int>(s.cursors.size()));
        SetCursorIndex(1, static_cast<int>(s.cursors.size()), 1);
        ShowCursor(s.cursors.front());
    }
    // This runs after ShowField because it may clear and dim the engineering-units and logarithmic
    // boxes that ShowField has just set.
    for (const AxisSheet &axis : AxisSheets)
        ShowAxis(*axis.sheet, *axis.axis);
}

// The ranges go last: the graph takes or refuses a logarithmic mapping against the range it
// holds until then.
void WriteGraphAttributes()
{
    const GraphStateRecord &s = GraphState;
    const int p = s.panel, g = s.graph;
    for (const GraphFontStyle &style : FontStyles)
        WriteFontSet(style);
    for (const GraphField &f : Fields)
        WriteField(f);
    for (const AxisSheet &axis : AxisSheets) {
        const GraphAxisState &a = *axis.axis;
        SetAxisScalingMode(p, g, axis.scalingAxis, a.scalingMode, a.minimum, a.maximum);
    }
    // The count is set before the attributes, so cursors 1 through n exist when they are written.
    SetCtrlAttribute(p, g, ATTR_NUM_CURSORS, static_cast<int>(s.cursors.size()));
    for (size_t i = 0; i < s.cursors.size(); ++i) {
        const int cursor = static_cast<int>(i) + 1;
        for (const GraphCursorField &f : CursorFields)
            SetCursorAttribute(p, g, cursor, f.attribute, s.cursors[i].*f.member);
    }
}

int GraphPropertiesPopup(int panel, int control, int minCursors)
{
    // One dialog at a time: one left open (it is modal, so only a caller in code can leave
    // one) is discarded first.
    CloseGraphPopup();
    // A file that cannot be loaded whole (missing, damaged, a sheet lacking) is named in a message
    // box, and what was loaded of it goes again: the graph and its window stay as they were.
    const auto failed = [] {
        CloseGraphPopup();
        MessagePopup("Error", (std::string("File ") + GraphPopupFile + " missing !").c_str());
        return 0;
    };
    // The callers' error paths all return 0, as does success, so the return value does not tell a
    // failure apart.
    const int dialog = LoadPanel(0, GraphPopupFile, RES_PNL_GRAPH);
    if (dialog < 0)
        return failed();
    GraphPopupPanel = dialog;
    // The canvas control is converted into the tab control that holds the four sheets.
    GraphPopupTabs = EasyTab_ConvertFromCanvas(dialog, GRAPH_TABS);
    if (GraphPopupTabs < 0
        || EasyTab_LoadPanels(dialog, GraphPopupTabs, 1, GraphPopupFile,
                              {{RES_PNL_GRAPH_GENERAL, &GraphTabGeneral},
                               {RES_PNL_GRAPH_XAXIS, &GraphTabXAxis},
                               {RES_PNL_GRAPH_YAXIS, &GraphTabYAxis},
                               {RES_PNL_GRAPH_CURSORS, &GraphTabCursors}})
               < 0)
        return failed();
    int cursors = 0;
    GetCtrlAttribute(panel, control, ATTR_NUM_CURSORS, &cursors);
    // The count's minimum becomes minCursors only when the graph already has that many cursors.
    // For example, minCursors 1 on a graph with no cursors leaves the loaded minimum in place.
    if (cursors >= minCursors)
        SetCtrlAttribute(GraphTabCursors, GRAPH_CURSORS_COUNT, ATTR_MIN_VALUE, minCursors);
    // This runs after the load because it chains onto the sheets and shows values in them.
    ReadGraphAttributes(panel, control);
    // Returns as soon as the dialog is installed. Cancel, OK or CloseGraphPopup ends it later
    // through callbacks.
    InstallPopup(dialog);
    return 0;
}

int CancelGraph(int, int, int event, void *, int, int)
{
    // Closes without writing. Anything already sent by Apply stays on the graph.
    if (event == EVENT_COMMIT)
        CloseGraphPopup();
    return 0;
}

namespace {
// Only Cancel is listed by name. The dialog's other actions are attached by chaining in code.
const CallbackEntry Rows[] = {
    {.name = "CancelGraph", .ctrl = CancelGraph},
};
}  // namespace
const CallbackTable GraphPropertiesPopupCallbacks = MakeCallbackTable(Rows);
