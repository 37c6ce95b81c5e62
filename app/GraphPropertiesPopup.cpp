// The graph-properties dialog: its snapshot of the graph, the sheets' callbacks chained in
// code, and writing the snapshot back.

#include "app/GraphPropertiesPopup.h"

#include "resources/GraphPropertiesPopupUIRIds.h"

GraphStateRecord GraphState;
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
static_assert(GRAPH_XAXIS_NAME == 2 && GRAPH_XAXIS_ENG_UNITS == 18);

// The graph attributes of one axis, and the axis its scaling calls name.
struct AxisAttributes {
    int gain, offset, divisions, reverse, format, log, engUnits, name, precision, origin, labels,
        grid;
    int scalingAxis;
};
constexpr AxisAttributes XAttributes{
    ATTR_XAXIS_GAIN,     ATTR_XAXIS_OFFSET,  ATTR_XDIVISIONS, ATTR_XREVERSE,   ATTR_XFORMAT,
    ATTR_XMAP_MODE,      ATTR_XENG_UNITS,    ATTR_XNAME,      ATTR_XPRECISION, ATTR_XMARK_ORIGIN,
    ATTR_XLABEL_VISIBLE, ATTR_XGRID_VISIBLE, VAL_XAXIS};
constexpr AxisAttributes YAttributes{
    ATTR_YAXIS_GAIN,     ATTR_YAXIS_OFFSET,  ATTR_YDIVISIONS, ATTR_YREVERSE,   ATTR_YFORMAT,
    ATTR_YMAP_MODE,      ATTR_YENG_UNITS,    ATTR_YNAME,      ATTR_YPRECISION, ATTR_YMARK_ORIGIN,
    ATTR_YLABEL_VISIBLE, ATTR_YGRID_VISIBLE, VAL_LEFT_YAXIS};

int IntVal(int panel, int control)
{
    int v = 0;
    GetCtrlVal(panel, control, &v);
    return v;
}

double DoubleVal(int panel, int control)
{
    double v = 0;
    GetCtrlVal(panel, control, &v);
    return v;
}

int GraphInt(int attribute)
{
    int v = 0;
    GetCtrlAttribute(GraphState.panel, GraphState.graph, attribute, &v);
    return v;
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
// Reading the graph

void ReadFontSet(GraphFontSet &f, int bold, int underline, int strikeOut, int italic, int color,
                 int pointSize)
{
    f.bold = GraphInt(bold);
    f.underline = GraphInt(underline);
    f.strikeOut = GraphInt(strikeOut);
    f.italic = GraphInt(italic);
    f.color = GraphInt(color);
    f.pointSize = GraphInt(pointSize);
}

void ReadAxis(GraphAxisState &a, const AxisAttributes &at)
{
    a.gain = GraphDouble(at.gain);
    a.offset = GraphDouble(at.offset);
    a.divisions = GraphInt(at.divisions);
    a.reverse = GraphInt(at.reverse);
    a.format = GraphInt(at.format);
    a.logarithmic = GraphInt(at.log);
    a.engUnits = GraphInt(at.engUnits);
    a.name.clear();
    GetCtrlAttribute(GraphState.panel, GraphState.graph, at.name, &a.name);
    a.precision = GraphInt(at.precision);
    a.markOrigin = GraphInt(at.origin);
    GetAxisScalingMode(GraphState.panel, GraphState.graph, at.scalingAxis, &a.scalingMode,
                       &a.minimum, &a.maximum);
    a.grid = GraphInt(at.grid);
    a.labelVisible = GraphInt(at.labels);
}

GraphCursor CursorOfGraph(int cursor)
{
    GraphCursor c;
    const int p = GraphState.panel, g = GraphState.graph;
    GetCursorAttribute(p, g, cursor, ATTR_CURSOR_COLOR, &c.color);
    GetCursorAttribute(p, g, cursor, ATTR_CROSS_HAIR_STYLE, &c.crossHair);
    GetCursorAttribute(p, g, cursor, ATTR_CURSOR_MODE, &c.mode);
    GetCursorAttribute(p, g, cursor, ATTR_CURSOR_POINT_STYLE, &c.pointStyle);
    return c;
}

// ---------------------------------------------------------------------------------------
// The sheets

const int CursorControls[] = {GRAPH_CURSORS_COLOR, GRAPH_CURSORS_INDEX, GRAPH_CURSORS_CROSS_HAIR,
                              GRAPH_CURSORS_MODE, GRAPH_CURSORS_POINT_STYLE};

void DimCursorControls(bool dimmed)
{
    for (int control : CursorControls)
        Dim(GraphTabCursors, control, dimmed);
}

// The cursor index control's range and value.
void SetCursorIndex(int low, int high, int value)
{
    SetCtrlAttribute(GraphTabCursors, GRAPH_CURSORS_INDEX, ATTR_MIN_VALUE, low);
    SetCtrlAttribute(GraphTabCursors, GRAPH_CURSORS_INDEX, ATTR_MAX_VALUE, high);
    SetCtrlVal(GraphTabCursors, GRAPH_CURSORS_INDEX, value);
}

void ShowCursor(const GraphCursor &c)
{
    SetCtrlVal(GraphTabCursors, GRAPH_CURSORS_COLOR, c.color);
    SetCtrlVal(GraphTabCursors, GRAPH_CURSORS_CROSS_HAIR, c.crossHair);
    SetCtrlVal(GraphTabCursors, GRAPH_CURSORS_MODE, c.mode);
    SetCtrlVal(GraphTabCursors, GRAPH_CURSORS_POINT_STYLE, c.pointStyle);
}

GraphCursor ShownCursor()
{
    GraphCursor c;
    c.color = IntVal(GraphTabCursors, GRAPH_CURSORS_COLOR);
    c.crossHair = IntVal(GraphTabCursors, GRAPH_CURSORS_CROSS_HAIR);
    c.mode = IntVal(GraphTabCursors, GRAPH_CURSORS_MODE);
    c.pointStyle = IntVal(GraphTabCursors, GRAPH_CURSORS_POINT_STYLE);
    return c;
}

// The cursor whose number the index control holds, or null when it names none.
GraphCursor *IndexedCursor()
{
    const int index = IntVal(GraphTabCursors, GRAPH_CURSORS_INDEX);
    if (index < 1 || static_cast<size_t>(index) > GraphState.cursors.size())
        return nullptr;
    return &GraphState.cursors[static_cast<size_t>(index) - 1];
}

void ShowGeneral()
{
    const GraphStateRecord &s = GraphState;
    const int p = GraphTabGeneral;
    SetCtrlVal(p, GRAPH_GENERAL_REFRESH, s.refresh);
    SetCtrlVal(p, GRAPH_GENERAL_GRAPH_COLOR, s.graphColor);
    SetCtrlVal(p, GRAPH_GENERAL_PLOT_COLOR, s.plotColor);
    SetCtrlVal(p, GRAPH_GENERAL_SMOOTH, s.smooth);
    SetCtrlVal(p, GRAPH_GENERAL_INNER_MARKERS, s.innerMarkers);
    SetCtrlVal(p, GRAPH_GENERAL_BORDER, s.border);
    SetCtrlVal(p, GRAPH_GENERAL_HEIGHT, s.height);
    SetCtrlVal(p, GRAPH_GENERAL_WIDTH, s.width);
    SetCtrlVal(p, GRAPH_GENERAL_LABEL, s.label);
}

void ShowAxis(int sheet, const GraphAxisState &a)
{
    SetCtrlVal(sheet, GRAPH_XAXIS_OFFSET, a.offset);
    SetCtrlVal(sheet, GRAPH_XAXIS_GAIN, a.gain);
    SetCtrlVal(sheet, GRAPH_XAXIS_FORMAT, a.format);
    SetCtrlVal(sheet, GRAPH_XAXIS_NAME, a.name);
    SetCtrlVal(sheet, GRAPH_XAXIS_REVERSE, a.reverse);
    SetCtrlVal(sheet, GRAPH_XAXIS_LOG, a.logarithmic);
    SetCtrlVal(sheet, GRAPH_XAXIS_ENG_UNITS, a.engUnits);
    SetCtrlVal(sheet, GRAPH_XAXIS_ORIGIN, a.markOrigin);
    SetCtrlVal(sheet, GRAPH_XAXIS_LABELS, a.labelVisible);
    SetCtrlVal(sheet, GRAPH_XAXIS_GRID, a.grid);
    // Engineering units mean nothing on a logarithmic axis.
    if (a.logarithmic) {
        SetCtrlVal(sheet, GRAPH_XAXIS_ENG_UNITS, 0);
        Dim(sheet, GRAPH_XAXIS_ENG_UNITS, true);
    } else {
        Dim(sheet, GRAPH_XAXIS_ENG_UNITS, false);
    }
    const bool autoDivisions = a.divisions == VAL_AUTO;
    SetCtrlVal(sheet, GRAPH_XAXIS_AUTO_DIVISIONS, autoDivisions ? 1 : 0);
    Dim(sheet, GRAPH_XAXIS_DIVISIONS, autoDivisions);
    if (!autoDivisions)
        SetCtrlVal(sheet, GRAPH_XAXIS_DIVISIONS, a.divisions);
    const bool autoPrecision = a.precision == VAL_AUTO;
    SetCtrlVal(sheet, GRAPH_XAXIS_AUTO_PRECISION, autoPrecision ? 1 : 0);
    Dim(sheet, GRAPH_XAXIS_PRECISION, autoPrecision);
    if (!autoPrecision)
        SetCtrlVal(sheet, GRAPH_XAXIS_PRECISION, a.precision);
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

// The axis rules, on a commit of any control of an axis sheet.
void ChangeAxis(int sheet, GraphAxisState &a)
{
    a.offset = DoubleVal(sheet, GRAPH_XAXIS_OFFSET);
    a.gain = DoubleVal(sheet, GRAPH_XAXIS_GAIN);
    a.format = IntVal(sheet, GRAPH_XAXIS_FORMAT);
    a.name = GetCtrlString(sheet, GRAPH_XAXIS_NAME);
    a.reverse = IntVal(sheet, GRAPH_XAXIS_REVERSE);
    a.logarithmic = IntVal(sheet, GRAPH_XAXIS_LOG);
    a.engUnits = IntVal(sheet, GRAPH_XAXIS_ENG_UNITS);
    a.markOrigin = IntVal(sheet, GRAPH_XAXIS_ORIGIN);
    a.labelVisible = IntVal(sheet, GRAPH_XAXIS_LABELS);
    a.grid = IntVal(sheet, GRAPH_XAXIS_GRID);
    a.divisions = IntVal(sheet, GRAPH_XAXIS_DIVISIONS);
    a.precision = IntVal(sheet, GRAPH_XAXIS_PRECISION);
    a.minimum = DoubleVal(sheet, GRAPH_XAXIS_MIN);
    a.maximum = DoubleVal(sheet, GRAPH_XAXIS_MAX);
    a.scalingMode = IntVal(sheet, GRAPH_XAXIS_AUTOSCALE) ? VAL_AUTOSCALE : VAL_MANUAL;
    if (IntVal(sheet, GRAPH_XAXIS_AUTO_DIVISIONS))
        a.divisions = VAL_AUTO;
    if (IntVal(sheet, GRAPH_XAXIS_AUTO_PRECISION))
        a.precision = VAL_AUTO;

    const bool autoScale = a.scalingMode == VAL_AUTOSCALE;
    Dim(sheet, GRAPH_XAXIS_ENG_UNITS, a.logarithmic != 0);
    Dim(sheet, GRAPH_XAXIS_DIVISIONS, a.divisions == VAL_AUTO);
    Dim(sheet, GRAPH_XAXIS_PRECISION, a.precision == VAL_AUTO);
    Dim(sheet, GRAPH_XAXIS_MIN, autoScale);
    Dim(sheet, GRAPH_XAXIS_MAX, autoScale);
    Dim(sheet, GRAPH_XAXIS_LOG, !autoScale && a.minimum <= 0.0);

    if (!(a.minimum < a.maximum)) {
        a.maximum = a.minimum + 1.0;
        SetCtrlVal(sheet, GRAPH_XAXIS_MAX, a.maximum);
    }
}

// ---------------------------------------------------------------------------------------
// Writing the graph

void WriteFontSet(const GraphFontSet &f, int bold, int color, int italic, int pointSize,
                  int strikeOut, int underline)
{
    const int p = GraphState.panel, g = GraphState.graph;
    SetCtrlAttribute(p, g, bold, f.bold);
    SetCtrlAttribute(p, g, color, f.color);
    SetCtrlAttribute(p, g, italic, f.italic);
    SetCtrlAttribute(p, g, pointSize, f.pointSize);
    SetCtrlAttribute(p, g, strikeOut, f.strikeOut);
    SetCtrlAttribute(p, g, underline, f.underline);
}

void WriteAxis(const GraphAxisState &a, const AxisAttributes &at)
{
    const int p = GraphState.panel, g = GraphState.graph;
    SetCtrlAttribute(p, g, at.gain, a.gain);
    SetCtrlAttribute(p, g, at.offset, a.offset);
    SetCtrlAttribute(p, g, at.divisions, a.divisions);
    SetCtrlAttribute(p, g, at.reverse, a.reverse);
    SetCtrlAttribute(p, g, at.format, a.format);
    SetCtrlAttribute(p, g, at.log, a.logarithmic);
    SetCtrlAttribute(p, g, at.engUnits, a.engUnits);
    SetCtrlAttribute(p, g, at.name, a.name);
    SetCtrlAttribute(p, g, at.precision, a.precision);
    SetCtrlAttribute(p, g, at.origin, a.markOrigin);
    SetCtrlAttribute(p, g, at.labels, a.labelVisible);
    SetCtrlAttribute(p, g, at.grid, a.grid);
}

// Discards the dialog and forgets its handles and its cursor list.
void CloseGraphPopup()
{
    if (GraphPopupPanel > 0)
        DiscardPanel(GraphPopupPanel);
    GraphPopupPanel = GraphPopupTabs = 0;
    GraphTabGeneral = GraphTabXAxis = GraphTabYAxis = GraphTabCursors = 0;
    std::vector<GraphCursor>().swap(GraphState.cursors);
}

// ---------------------------------------------------------------------------------------
// The chained callbacks: each acts on the commit only and lets the control's own callback run.

int CopyValueGraph(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    GraphStateRecord &s = GraphState;
    switch (control) {
    case GRAPH_GENERAL_LABEL:
        s.label = GetCtrlString(panel, control);
        break;
    case GRAPH_GENERAL_HEIGHT:
        s.height = IntVal(panel, control);
        break;
    case GRAPH_GENERAL_WIDTH:
        s.width = IntVal(panel, control);
        break;
    case GRAPH_GENERAL_REFRESH:
        s.refresh = IntVal(panel, control);
        break;
    case GRAPH_GENERAL_PLOT_COLOR:
        s.plotColor = IntVal(panel, control);
        break;
    case GRAPH_GENERAL_GRAPH_COLOR:
        s.graphColor = IntVal(panel, control);
        break;
    case GRAPH_GENERAL_BORDER:
        s.border = IntVal(panel, control);
        break;
    case GRAPH_GENERAL_INNER_MARKERS:
        s.innerMarkers = IntVal(panel, control);
        break;
    case GRAPH_GENERAL_SMOOTH:
        s.smooth = IntVal(panel, control);
        break;
    default:
        break;
    }
    return 0;
}

// The font dialog on one text style of the graph.
void EditFontSet(GraphFontSet &f)
{
    FontSelectPopup("Select Tab Font", "Sample Text", 0, nullptr, &f.bold, &f.underline,
                    &f.strikeOut, &f.italic, nullptr, &f.color, &f.pointSize, 2, 48, 1, 1);
}

int FontLabelGraph(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        EditFontSet(GraphState.labelFont);
    return 0;
}

int FontSet2Graph(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        EditFontSet(GraphState.namesFont);
    return 0;
}

int FontSet3Graph(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        EditFontSet(GraphState.numbersFont);
    return 0;
}

int ChangeXAxisGraph(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        ChangeAxis(GraphTabXAxis, GraphState.x);
    return 0;
}

int ChangeYAxisGraph(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        ChangeAxis(GraphTabYAxis, GraphState.y);
    return 0;
}

int CountCursorsGraph(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    std::vector<GraphCursor> &list = GraphState.cursors;
    const size_t old = list.size();
    const int count = IntVal(GraphTabCursors, GRAPH_CURSORS_COUNT);
    const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0u;
    if (old == 0 && wanted > 0)
        DimCursorControls(false);
    else if (old > 0 && wanted == 0)
        DimCursorControls(true);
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
    if (GraphCursor *c = IndexedCursor())
        *c = ShownCursor();
    return 0;
}

int ApplyGraph(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        WriteGraphAttributes();
    return 0;
}

int OkGraph(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        WriteGraphAttributes();
        CloseGraphPopup();
    }
    return 0;
}

void Chain(int panel, int control, CtrlCallbackPtr fn)
{
    ChainCtrlCallback(panel, control, fn, &GraphState, ChainName);
}

void ChainCallbacks()
{
    for (int control : {GRAPH_GENERAL_LABEL, GRAPH_GENERAL_HEIGHT, GRAPH_GENERAL_WIDTH,
                        GRAPH_GENERAL_REFRESH, GRAPH_GENERAL_PLOT_COLOR, GRAPH_GENERAL_GRAPH_COLOR,
                        GRAPH_GENERAL_BORDER, GRAPH_GENERAL_INNER_MARKERS, GRAPH_GENERAL_SMOOTH})
        Chain(GraphTabGeneral, control, CopyValueGraph);
    Chain(GraphTabGeneral, GRAPH_GENERAL_LABEL_FONT, FontLabelGraph);
    Chain(GraphTabGeneral, GRAPH_GENERAL_NAMES_FONT, FontSet2Graph);
    Chain(GraphTabGeneral, GRAPH_GENERAL_NUMBERS_FONT, FontSet3Graph);
    for (int control = GRAPH_XAXIS_NAME; control <= GRAPH_XAXIS_ENG_UNITS; ++control) {
        Chain(GraphTabXAxis, control, ChangeXAxisGraph);
        Chain(GraphTabYAxis, control, ChangeYAxisGraph);
    }
    Chain(GraphTabCursors, GRAPH_CURSORS_COUNT, CountCursorsGraph);
    Chain(GraphTabCursors, GRAPH_CURSORS_INDEX, SelectCursorGraph);
    for (int control : {GRAPH_CURSORS_POINT_STYLE, GRAPH_CURSORS_MODE, GRAPH_CURSORS_CROSS_HAIR,
                        GRAPH_CURSORS_COLOR})
        Chain(GraphTabCursors, control, EditCursorGraph);
    Chain(GraphPopupPanel, GRAPH_APPLY, ApplyGraph);
    Chain(GraphPopupPanel, GRAPH_OK, OkGraph);
}

}  // namespace

void ReadGraphAttributes(int panel, int control)
{
    GraphStateRecord &s = GraphState;
    s.panel = panel;
    s.graph = control;
    s.height = GraphInt(ATTR_HEIGHT);
    s.width = GraphInt(ATTR_WIDTH);
    s.refresh = GraphInt(ATTR_REFRESH_GRAPH);
    s.graphColor = GraphInt(ATTR_GRAPH_BGCOLOR);
    s.plotColor = GraphInt(ATTR_PLOT_BGCOLOR);
    s.smooth = GraphInt(ATTR_SMOOTH_LINES);
    s.innerMarkers = GraphInt(ATTR_INNER_MARKERS_VISIBLE);
    s.label.clear();
    GetCtrlAttribute(panel, control, ATTR_LABEL_TEXT, &s.label);
    s.border = GraphInt(ATTR_BORDER_VISIBLE);
    ReadFontSet(s.labelFont, ATTR_LABEL_BOLD, ATTR_LABEL_UNDERLINE, ATTR_LABEL_STRIKEOUT,
                ATTR_LABEL_ITALIC, ATTR_LABEL_COLOR, ATTR_LABEL_POINT_SIZE);
    ReadFontSet(s.namesFont, ATTR_XYNAME_BOLD, ATTR_XYNAME_UNDERLINE, ATTR_XYNAME_STRIKEOUT,
                ATTR_XYNAME_ITALIC, ATTR_XYNAME_COLOR, ATTR_XYNAME_POINT_SIZE);
    ReadFontSet(s.numbersFont, ATTR_XYLABEL_BOLD, ATTR_XYLABEL_UNDERLINE, ATTR_XYLABEL_STRIKEOUT,
                ATTR_XYLABEL_ITALIC, ATTR_XYLABEL_COLOR, ATTR_XYLABEL_POINT_SIZE);
    ReadAxis(s.x, XAttributes);
    ReadAxis(s.y, YAttributes);

    s.cursors.clear();
    const int cursors = GraphInt(ATTR_NUM_CURSORS);
    for (int i = 1; i <= cursors; ++i)
        s.cursors.push_back(CursorOfGraph(i));

    ChainCallbacks();

    ShowGeneral();
    if (s.cursors.empty()) {
        SetCursorIndex(0, 0, 0);
    } else {
        DimCursorControls(false);
        SetCtrlVal(GraphTabCursors, GRAPH_CURSORS_COUNT, static_cast<int>(s.cursors.size()));
        SetCursorIndex(1, static_cast<int>(s.cursors.size()), 1);
        ShowCursor(s.cursors.front());
    }
    ShowAxis(GraphTabXAxis, s.x);
    ShowAxis(GraphTabYAxis, s.y);
}

void WriteGraphAttributes()
{
    const GraphStateRecord &s = GraphState;
    const int p = s.panel, g = s.graph;
    SetCtrlAttribute(p, g, ATTR_HEIGHT, s.height);
    SetCtrlAttribute(p, g, ATTR_WIDTH, s.width);
    SetCtrlAttribute(p, g, ATTR_BORDER_VISIBLE, s.border);
    SetCtrlAttribute(p, g, ATTR_REFRESH_GRAPH, s.refresh);
    SetCtrlAttribute(p, g, ATTR_GRAPH_BGCOLOR, s.graphColor);
    SetCtrlAttribute(p, g, ATTR_SMOOTH_LINES, s.smooth);
    SetCtrlAttribute(p, g, ATTR_PLOT_BGCOLOR, s.plotColor);
    SetCtrlAttribute(p, g, ATTR_INNER_MARKERS_VISIBLE, s.innerMarkers);
    SetCtrlAttribute(p, g, ATTR_LABEL_TEXT, s.label);
    WriteFontSet(s.labelFont, ATTR_LABEL_BOLD, ATTR_LABEL_COLOR, ATTR_LABEL_ITALIC,
                 ATTR_LABEL_POINT_SIZE, ATTR_LABEL_STRIKEOUT, ATTR_LABEL_UNDERLINE);
    WriteFontSet(s.namesFont, ATTR_XYNAME_BOLD, ATTR_XYNAME_COLOR, ATTR_XYNAME_ITALIC,
                 ATTR_XYNAME_POINT_SIZE, ATTR_XYNAME_STRIKEOUT, ATTR_XYNAME_UNDERLINE);
    WriteFontSet(s.numbersFont, ATTR_XYLABEL_BOLD, ATTR_XYLABEL_COLOR, ATTR_XYLABEL_ITALIC,
                 ATTR_XYLABEL_POINT_SIZE, ATTR_XYLABEL_STRIKEOUT, ATTR_XYLABEL_UNDERLINE);
    WriteAxis(s.x, XAttributes);
    WriteAxis(s.y, YAttributes);
    SetAxisScalingMode(p, g, VAL_XAXIS, s.x.scalingMode, s.x.minimum, s.x.maximum);
    SetAxisScalingMode(p, g, VAL_LEFT_YAXIS, s.y.scalingMode, s.y.minimum, s.y.maximum);
    SetCtrlAttribute(p, g, ATTR_NUM_CURSORS, static_cast<int>(s.cursors.size()));
    for (size_t i = 0; i < s.cursors.size(); ++i) {
        const int cursor = static_cast<int>(i) + 1;
        const GraphCursor &c = s.cursors[i];
        SetCursorAttribute(p, g, cursor, ATTR_CURSOR_COLOR, c.color);
        SetCursorAttribute(p, g, cursor, ATTR_CURSOR_MODE, c.mode);
        SetCursorAttribute(p, g, cursor, ATTR_CROSS_HAIR_STYLE, c.crossHair);
        SetCursorAttribute(p, g, cursor, ATTR_CURSOR_POINT_STYLE, c.pointStyle);
    }
}

int GraphPropertiesPopup(int panel, int control, int minCursors)
{
    // One dialog at a time: one left open (it is modal, so only a caller in code can leave
    // one) is discarded first.
    CloseGraphPopup();
    const int dialog = LoadPanel(0, GraphPopupFile, RES_PNL_GRAPH);
    if (dialog < 0)
        return 0;
    GraphPopupPanel = dialog;
    GraphPopupTabs = EasyTab_ConvertFromCanvas(dialog, GRAPH_TABS);
    EasyTab_LoadPanels(dialog, GraphPopupTabs, 1, GraphPopupFile,
                       {{RES_PNL_GRAPH_GENERAL, &GraphTabGeneral},
                        {RES_PNL_GRAPH_XAXIS, &GraphTabXAxis},
                        {RES_PNL_GRAPH_YAXIS, &GraphTabYAxis},
                        {RES_PNL_GRAPH_CURSORS, &GraphTabCursors}});
    int cursors = 0;
    GetCtrlAttribute(panel, control, ATTR_NUM_CURSORS, &cursors);
    if (cursors >= minCursors)
        SetCtrlAttribute(GraphTabCursors, GRAPH_CURSORS_COUNT, ATTR_MIN_VALUE, minCursors);
    ReadGraphAttributes(panel, control);
    InstallPopup(dialog);
    return 0;
}

int CancelGraph(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        CloseGraphPopup();
    return 0;
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "CancelGraph", .ctrl = CancelGraph},
};
}  // namespace
const CallbackTable GraphPropertiesPopupCallbacks = MakeCallbackTable(Rows);
