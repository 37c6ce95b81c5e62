// Graphs: our own widget, drawn by UiGraphDraw.cpp. Plots are copies of the series given,
// drawn against the X axis and the left or the right Y axis; cursors are markers the user can
// drag, and a drag let go raises EVENT_COMMIT. Here: the model, its attributes, the graph
// calls and the widget's mouse input.

#include "platform/UiGraphInternal.h"
#include "platform/UiInternal.h"
#include "platform/UiTesting.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tvui {

// ---------------------------------------------------------------------------------------
// The ranges in use

namespace graph {

namespace {

// Autoscaled ranges follow the data; a degenerate range is widened so that it can be drawn.
void ScaleAxis(Axis &a, double lo, double hi, bool any)
{
    // Manual and locked axes ignore the data: the range in use is the stored min and max.
    if (a.scaling == VAL_MANUAL || a.scaling == VAL_LOCK) {
        a.lo = a.min;
        a.hi = a.max;
        return;
    }
    // With no drawable point the range defaults to 0..10, or 1..10 on a logarithmic axis, where 0
    // cannot be shown.
    if (!any) {
        lo = a.log ? 1 : 0;
        hi = 10;
    }
    // Examples: linear 5..5 becomes 4.5..5.5 (a tenth of the value each way), linear 0..0 becomes
    // -1..1, logarithmic 100..100 becomes 10..1000.
    if (lo == hi) {
        // Widened, but never beyond the largest double.
        if (a.log) {
            // The lower end is only divided while the result stays above 0, so the smallest
            // positive values are not lowered to 0.
            lo = lo / 10 > 0 ? lo / 10 : lo;
            hi = Finite(hi * 10) ? hi * 10 : hi;
        } else {
            const double d = lo == 0 ? 1 : std::fabs(lo) * 0.1;
            lo = Finite(lo - d) ? lo - d : lo;
            hi = Finite(hi + d) ? hi + d : hi;
        }
        // Either end that would overflow, or that a step too small to represent leaves unchanged,
        // stays put; if both ends still meet, each moves one representable double outward.
        if (lo == hi) {  // nothing left to widen into: one unit around it
            lo = std::nextafter(lo, -std::numeric_limits<double>::infinity());
            hi = std::nextafter(hi, std::numeric_limits<double>::infinity());
        }
    }
    a.lo = lo;
    a.hi = hi;
}

}  // namespace

// Finds the extent of every plot's points on the X axis and on each Y axis, then sets each axis's
// range in use (lo, hi) through ScaleAxis; called before anything needs pixel positions or the
// ranges in use.
void ComputeRanges(GraphState &g)
{
    // Slots 1 and 2 hold the left and right Y axis; slot 0 is not used.
    double xlo = 0, xhi = 0, ylo[3] = {0, 0, 0}, yhi[3] = {0, 0, 0};
    bool xany = false, yany[3] = {false, false, false};
    for (const Plot &p : g.plots) {
        Axis &ya = YAxis(g, p.yaxis);
        // Any plot not on the right Y axis counts towards the left one.
        const int k = p.yaxis == VAL_RIGHT_YAXIS ? 2 : 1;
        for (size_t i = 0; i < p.y.size(); ++i) {
            // Plots store only y values; the point at index i lies at x0 + i·dx, e.g. x0 2, dx
            // 0.5, i 4 gives x 4.
            const double x = p.x0 + static_cast<double>(i) * p.dx, y = p.y[i];
            // A point with a non-finite coordinate counts towards neither axis.
            if (!Finite(x) || !Finite(y))
                continue;
            // On a logarithmic axis non-positive values are left out of that axis only, so a point
            // can still widen the other axis.
            if (!(g.x.log && x <= 0)) {
                // The first accepted value seeds both ends, whatever the zero initial values were.
                if (!xany || x < xlo)
                    xlo = x;
                if (!xany || x > xhi)
                    xhi = x;
                xany = true;
            }
            if (!(ya.log && y <= 0)) {
                if (!yany[k] || y < ylo[k])
                    ylo[k] = y;
                if (!yany[k] || y > yhi[k])
                    yhi[k] = y;
                yany[k] = true;
            }
        }
    }
    ScaleAxis(g.x, xlo, xhi, xany);
    ScaleAxis(g.yl, ylo[1], yhi[1], yany[1]);
    ScaleAxis(g.yr, ylo[2], yhi[2], yany[2]);
}

}  // namespace graph

// ---------------------------------------------------------------------------------------
// The control type

namespace {

using namespace graph;

// The most cursors ATTR_NUM_CURSORS accepts.
constexpr int kMaxCursors = 10;

GraphState &Graph(Control &c)
{
    return TypeState<GraphState>(c);
}

// The widget keeps the panel and control numbers, not the control, and looks the control up on
// every event, so events that come after the control is gone do nothing.
class GraphWidget : public QWidget {
public:
    GraphWidget(QWidget *parent, int panel, int id) : QWidget(parent), panel(panel), id(id)
    {
        // The widget promises to paint every pixel itself, so Qt does not clear its background
        // before painting.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // With tracking off, move events arrive only while a button is held, which is all the drag
        // code needs.
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        Control *c = FindCtrl(panel, id);
        if (!c)
            return;
        QPainter painter(this);
        Render(painter, Graph(*c), size(), TitleOf(*c));
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        Control *c = FindCtrl(panel, id);
        if (!c || event->button() != Qt::LeftButton)
            return;
        GraphState &g = Graph(*c);
        // The ranges are recomputed so that cursor positions map to pixels as the graph was last
        // drawn from the same data.
        ComputeRanges(g);
        const QRect r = Layout(g, size(), TitleOf(*c)).plot;
        const QPointF at = event->position();
        // The nearest enabled cursor within a few pixels of the press.
        double best = 5;
        // dragging holds the cursor's number counted from 1; 0 means none is grabbed.
        g.dragging = 0;
        for (size_t i = 0; i < g.cursors.size(); ++i) {
            const Cursor &cu = g.cursors[i];
            if (!cu.enabled)
                continue;
            const QPointF pt = ToPixel(g, r, cu.x, cu.y, cu.yaxis);
            double d;
            // Line cursors count only the distance across their line; for example a press at x 100
            // grabs a vertical cursor at x 103 (distance 3) at any height. A long cross takes the
            // nearer of its two lines, other styles the straight distance to the point.
            if (cu.style == VAL_VERTICAL_LINE)
                d = std::fabs(at.x() - pt.x());
            else if (cu.style == VAL_HORIZONTAL_LINE)
                d = std::fabs(at.y() - pt.y());
            else if (cu.style == VAL_LONG_CROSS)
                d = std::min(std::fabs(at.x() - pt.x()), std::fabs(at.y() - pt.y()));
            else
                d = std::hypot(at.x() - pt.x(), at.y() - pt.y());
            // A non-finite distance cannot grab the cursor.
            if (Finite(d) && d < best) {
                best = d;
                g.dragging = static_cast<int>(i) + 1;
            }
        }
        // Cleared here so that a press without a move that changes the position commits nothing on
        // release.
        g.moved = false;
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        Control *c = FindCtrl(panel, id);
        if (!c)
            return;
        GraphState &g = Graph(*c);
        // Only a left-button drag of a grabbed cursor moves it; a number past the current cursor
        // count is ignored.
        if (!g.dragging || !(event->buttons() & Qt::LeftButton)
            || g.dragging > static_cast<int>(g.cursors.size()))
            return;
        ComputeRanges(g);
        const QRect r = Layout(g, size(), TitleOf(*c)).plot;
        Cursor &cu = g.cursors[g.dragging - 1];
        // The pointer's fraction across the plot area, clamped so a drag outside sticks to the
        // edge; with left 10 and width 201, x 110 gives (110-10)/200 = 0.5. The divisor of at
        // least 1 keeps an area 1 pixel wide or less from dividing by zero.
        const double fx =
            std::clamp((event->position().x() - r.left()) / std::max(1, r.width() - 1), 0.0, 1.0);
        // Measured up from the area's bottom row, so that row is 0 and the top row is 1.
        const double fy = std::clamp(
            (r.bottom() - event->position().y()) / std::max(1, r.height() - 1), 0.0, 1.0);
        // The free-form position: the values at those fractions of the X axis and of the cursor's
        // own Y axis.
        double x = FromFraction(g.x, fx), y = FromFraction(YAxis(g, cu.yaxis), fy);
        // Snapping takes the plotted point nearest the pointer in pixels, at any distance, among
        // the plots on the cursor's Y axis; with no such point the free-form position stays.
        if (cu.mode == VAL_SNAP_TO_POINT) {
            double best = std::numeric_limits<double>::infinity();
            for (const Plot &pl : g.plots) {
                if (pl.yaxis != cu.yaxis)
                    continue;
                for (size_t i = 0; i < pl.y.size(); ++i) {
                    const double px = pl.x0 + static_cast<double>(i) * pl.dx;
                    const QPointF pt = ToPixel(g, r, px, pl.y[i], pl.yaxis);
                    const double d =
                        std::hypot(pt.x() - event->position().x(), pt.y() - event->position().y());
                    if (Finite(d) && d < best) {
                        best = d;
                        x = px;
                        y = pl.y[i];
                    }
                }
            }
        }
        // Only a real change marks the drag as moved and repaints, and that repaint ignores the
        // refresh flag.
        if (x != cu.x || y != cu.y) {
            cu.x = x;
            cu.y = y;
            g.moved = true;
            update();
        }
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        Control *c = FindCtrl(panel, id);
        if (!c || event->button() != Qt::LeftButton)
            return;
        GraphState &g = Graph(*c);
        // The drag state is cleared before the callback runs, so a callback sees no drag in
        // progress.
        const int cursor = g.dragging;
        const bool moved = g.moved;
        g.dragging = 0;
        g.moved = false;
        // EVENT_COMMIT carries the dragged cursor's number, counted from 1.
        if (cursor && moved && LoopEventsAllowed(panel))
            CallCtrl(panel, id, EVENT_COMMIT, cursor, 0);
    }

private:
    int panel, id;
};

// Redraws only while the refresh flag is set; otherwise changes show at the next paint,
// RefreshGraph or a change of ATTR_REFRESH_GRAPH.
void Changed(Control &c)
{
    if (c.widget && Graph(c).refresh)
        c.widget->update();
}

// Reads the axis names and grids from the control's resource entry; a missing name reads as empty
// text, a missing grid flag as off.
void ReadGraph(Control &c, const QJsonObject &json)
{
    GraphState &g = Graph(c);
    g.x.name = json.value(QLatin1String("xname")).toString();
    g.yl.name = json.value(QLatin1String("yname")).toString();
    g.yr.name = json.value(QLatin1String("yrname")).toString();
    g.x.grid = JsonBool(json.value(QLatin1String("xgrid")), false);
    // One ygrid flag sets the grid of both Y axes.
    g.yl.grid = g.yr.grid = JsonBool(json.value(QLatin1String("ygrid")), false);
}

QWidget *CreateGraph(Control &c, QWidget *parent)
{
    return new GraphWidget(parent, c.panel, c.id);
}

int Int(const UiValue &v)
{
    return static_cast<int>(tv_ui_detail::WholeOf(v.number));
}

// Whether an axis may take a mapping and a manual range: a logarithmic axis needs a
// positive lower bound when its range is fixed.
bool Valid(const Axis &a)
{
    // A fixed logarithmic range needs a positive min, so min 0, max 10 is refused; an autoscaled
    // axis always passes, its range following the data.
    return a.scaling == VAL_AUTOSCALE || (a.min < a.max && (!a.log || a.min > 0));
}

// ---------------------------------------------------------------------------------------
// The graph's attributes: one table read by SetGraphAttribute and GetGraphAttribute.

// Where a graph attribute's field lies: in the graph, in the font of the axis names or of the
// axis numbers, on the X axis, or on the active Y axis.
enum class In { Graph, Names, Labels, X, Y };

// Chosen at compile time: the graph itself, one of its two fonts, the X axis, or the Y axis passed
// in.
template <In W> auto &Object(GraphState &g, Axis &y)
{
    if constexpr (W == In::Graph)
        return g;
    else if constexpr (W == In::Names)
        return g.names;
    else if constexpr (W == In::Labels)
        return g.labels;
    else if constexpr (W == In::X)
        return g.x;
    else
        return y;
}

// The field of a graph attribute, found in the graph and its active Y axis.
template <typename T> using FieldOf = T &(*)(GraphState &g, Axis &y);
// Each instantiation is a plain function of the FieldOf shape, so a table row can hold a pointer
// to it.
template <In W, auto Member> auto &Field(GraphState &g, Axis &y)
{
    return Object<W>(g, y).*Member;
}
// Gives a whole axis, for the Mapping rows, which check a change against the axis's range.
template <In W> Axis &AxisField(GraphState &g, Axis &y)
{
    return Object<W>(g, y);
}

// How a graph attribute's value is taken and given back.
enum class Takes {
    Name,       // a text
    Flag,       // a number, 0 or not
    Whole,      // a whole number from low to high (or VAL_AUTO, where auto is set)
    PointSize,  // as Whole; 0 reads as the application font's size
    Mapping,    // VAL_LINEAR or VAL_LOG, where the axis's range allows it
    Real,       // a finite number
    Gain,       // a finite number other than 0
    Refresh,    // a flag: when set, the graph is redrawn at once
    ActiveY,    // VAL_LEFT_YAXIS or VAL_RIGHT_YAXIS; nothing is redrawn
    Cursors,    // 0 .. kMaxCursors cursors: new ones in the middle of the ranges in use
};

// One table row: only the field pointer its kind uses is set; the ATTR_NUM_CURSORS row sets none.
struct GraphAttribute {
    int attribute;
    Takes takes;
    FieldOf<QString> text = nullptr;  // Name
    FieldOf<bool> flag = nullptr;     // Flag, Refresh
    FieldOf<int> whole = nullptr;     // Whole, PointSize, ActiveY
    FieldOf<double> real = nullptr;   // Real, Gain
    FieldOf<Axis> axis = nullptr;     // Mapping
    // An inclusive range.
    int low = 0, high = 0;            // Whole, PointSize
    bool orAuto = false;              // Whole
};

constexpr GraphAttribute Name(int attribute, FieldOf<QString> f)
{
    return {.attribute = attribute, .takes = Takes::Name, .text = f};
}
constexpr GraphAttribute Flag(int attribute, FieldOf<bool> f, Takes takes = Takes::Flag)
{
    return {.attribute = attribute, .takes = takes, .flag = f};
}
constexpr GraphAttribute Whole(int attribute, FieldOf<int> f, int low, int high,
                               bool orAuto = false, Takes takes = Takes::Whole)
{
    return {.attribute = attribute,
            .takes = takes,
            .whole = f,
            .low = low,
            .high = high,
            .orAuto = orAuto};
}
// Colours take any value from 0 to 0xFFFFFF.
constexpr GraphAttribute Colour(int attribute, FieldOf<int> f)
{
    return Whole(attribute, f, 0, 0xFFFFFF);
}
// Point sizes from 1 to 200; VAL_AUTO is not taken.
constexpr GraphAttribute PointSize(int attribute, FieldOf<int> f)
{
    return Whole(attribute, f, 1, 200, false, Takes::PointSize);
}
// Divisions and precision also take VAL_AUTO.
constexpr GraphAttribute Divisions(int attribute, FieldOf<int> f)
{
    return Whole(attribute, f, 1, 100, true);
}
constexpr GraphAttribute Precision(int attribute, FieldOf<int> f)
{
    return Whole(attribute, f, 0, 15, true);
}
constexpr GraphAttribute Format(int attribute, FieldOf<int> f)
{
    return Whole(attribute, f, VAL_DECIMAL_FORMAT, VAL_ENGINEERING_FORMAT);
}
// Engineering units from -30 to 30.
constexpr GraphAttribute EngUnits(int attribute, FieldOf<int> f)
{
    return Whole(attribute, f, -30, 30);
}
constexpr GraphAttribute Mapping(int attribute, FieldOf<Axis> f)
{
    return {.attribute = attribute, .takes = Takes::Mapping, .axis = f};
}
constexpr GraphAttribute Real(int attribute, FieldOf<double> f, Takes takes = Takes::Real)
{
    return {.attribute = attribute, .takes = takes, .real = f};
}

// Every attribute of the graph. The Y rows act on the active Y axis.
constexpr GraphAttribute GraphAttributes[] = {
    Name(ATTR_XNAME, Field<In::X, &Axis::name>),
    Name(ATTR_YNAME, Field<In::Y, &Axis::name>),
    Colour(ATTR_GRAPH_BGCOLOR, Field<In::Graph, &GraphState::graphBg>),
    Colour(ATTR_PLOT_BGCOLOR, Field<In::Graph, &GraphState::plotBg>),
    Colour(ATTR_GRID_COLOR, Field<In::Graph, &GraphState::gridColor>),
    Colour(ATTR_XYNAME_COLOR, Field<In::Names, &Font::color>),
    Colour(ATTR_XYLABEL_COLOR, Field<In::Labels, &Font::color>),
    Flag(ATTR_XGRID_VISIBLE, Field<In::X, &Axis::grid>),
    Flag(ATTR_XLABEL_VISIBLE, Field<In::X, &Axis::labelVisible>),
    Format(ATTR_XFORMAT, Field<In::X, &Axis::format>),
    Divisions(ATTR_XDIVISIONS, Field<In::X, &Axis::divisions>),
    Precision(ATTR_XPRECISION, Field<In::X, &Axis::precision>),
    Flag(ATTR_XREVERSE, Field<In::X, &Axis::reverse>),
    Flag(ATTR_YGRID_VISIBLE, Field<In::Y, &Axis::grid>),
    Flag(ATTR_YLABEL_VISIBLE, Field<In::Y, &Axis::labelVisible>),
    Mapping(ATTR_YMAP_MODE, AxisField<In::Y>),
    Format(ATTR_YFORMAT, Field<In::Y, &Axis::format>),
    Divisions(ATTR_YDIVISIONS, Field<In::Y, &Axis::divisions>),
    Precision(ATTR_YPRECISION, Field<In::Y, &Axis::precision>),
    Flag(ATTR_YREVERSE, Field<In::Y, &Axis::reverse>),
    Flag(ATTR_BORDER_VISIBLE, Field<In::Graph, &GraphState::border>),
    Flag(ATTR_INNER_MARKERS_VISIBLE, Field<In::Graph, &GraphState::innerMarkers>),
    Flag(ATTR_XYNAME_BOLD, Field<In::Names, &Font::bold>),
    Flag(ATTR_XYNAME_ITALIC, Field<In::Names, &Font::italic>),
    Flag(ATTR_XYNAME_UNDERLINE, Field<In::Names, &Font::underline>),
    Flag(ATTR_XYNAME_STRIKEOUT, Field<In::Names, &Font::strikeOut>),
    PointSize(ATTR_XYNAME_POINT_SIZE, Field<In::Names, &Font::pointSize>),
    Flag(ATTR_XYLABEL_BOLD, Field<In::Labels, &Font::bold>),
    Flag(ATTR_XYLABEL_ITALIC, Field<In::Labels, &Font::italic>),
    Flag(ATTR_XYLABEL_UNDERLINE, Field<In::Labels, &Font::underline>),
    Flag(ATTR_XYLABEL_STRIKEOUT, Field<In::Labels, &Font::strikeOut>),
    PointSize(ATTR_XYLABEL_POINT_SIZE, Field<In::Labels, &Font::pointSize>),
    Flag(ATTR_REFRESH_GRAPH, Field<In::Graph, &GraphState::refresh>, Takes::Refresh),
    Whole(ATTR_ACTIVE_YAXIS, Field<In::Graph, &GraphState::activeY>, VAL_LEFT_YAXIS,
          VAL_RIGHT_YAXIS, false, Takes::ActiveY),
    Flag(ATTR_SMOOTH_LINES, Field<In::Graph, &GraphState::smooth>),
    Flag(ATTR_YMARK_ORIGIN, Field<In::Y, &Axis::markOrigin>),
    Flag(ATTR_XMARK_ORIGIN, Field<In::X, &Axis::markOrigin>),
    Real(ATTR_XAXIS_GAIN, Field<In::X, &Axis::gain>, Takes::Gain),
    Real(ATTR_YAXIS_GAIN, Field<In::Y, &Axis::gain>, Takes::Gain),
    Real(ATTR_XAXIS_OFFSET, Field<In::X, &Axis::offset>),
    Real(ATTR_YAXIS_OFFSET, Field<In::Y, &Axis::offset>),
    Mapping(ATTR_XMAP_MODE, AxisField<In::X>),
    EngUnits(ATTR_XENG_UNITS, Field<In::X, &Axis::engUnits>),
    EngUnits(ATTR_YENG_UNITS, Field<In::Y, &Axis::engUnits>),
    {.attribute = ATTR_NUM_CURSORS, .takes = Takes::Cursors},
};

// A linear scan of the table; an unknown attribute gives null.
const GraphAttribute *FindGraphAttribute(int attribute)
{
    for (const GraphAttribute &a : GraphAttributes)
        if (a.attribute == attribute)
            return &a;
    return nullptr;
}

// Stores a value of the attribute's kind (a number, or the text of a Name) into its field;
// 0, or the value refused with nothing changed.
int Store(const GraphAttribute &a, GraphState &g, Axis &y, const UiValue &v, Control &c)
{
    // Both readings are taken up front; each case uses the one its kind needs.
    const int n = Int(v);
    const double d = v.number;
    switch (a.takes) {
    case Takes::Name:
        a.text(g, y) = FromLocal(v.text);
        return 0;
    case Takes::Flag:
        a.flag(g, y) = n != 0;
        return 0;
    case Takes::Refresh:
        a.flag(g, y) = n != 0;
        if (g.refresh && c.widget)
            c.widget->update();
        return 0;
    case Takes::Whole:
    case Takes::PointSize:
    case Takes::ActiveY:
        // With Divisions, VAL_AUTO and 50 are stored while 0 and 101 are refused.
        if (!(a.orAuto && n == VAL_AUTO) && (n < a.low || n > a.high))
            return UIEBadAttributeValue;
        a.whole(g, y) = n;
        return 0;
    case Takes::Mapping: {
        if (n != VAL_LINEAR && n != VAL_LOG)
            return UIEBadAttributeValue;
        Axis &axis = a.axis(g, y);
        // The new mapping is tried on a copy, so a refusal leaves the axis as it was; a manual
        // axis from -1 to 10 refuses VAL_LOG.
        Axis test = axis;
        test.log = n == VAL_LOG;
        if (!Valid(test))
            return UIEBadAttributeValue;
        axis.log = test.log;
        return 0;
    }
    case Takes::Gain:
    case Takes::Real:
        if ((a.takes == Takes::Gain && d == 0) || !Finite(d))
            return UIEBadAttributeValue;
        a.real(g, y) = d;
        return 0;
    // Growing, e.g. from 2 to 4, adds cursors at the middle of the X range and of the left Y range
    // in use; shrinking drops the highest numbers. A drag in progress is dropped, since its cursor
    // may be gone.
    case Takes::Cursors:
        if (n < 0 || n > kMaxCursors)
            return UIEBadAttributeValue;
        ComputeRanges(g);
        while (static_cast<int>(g.cursors.size()) < n) {
            Cursor cu;
            cu.x = (g.x.lo + g.x.hi) / 2;
            cu.y = (g.yl.lo + g.yl.hi) / 2;
            g.cursors.push_back(cu);
        }
        g.cursors.resize(static_cast<size_t>(n));
        g.dragging = 0;
        return 0;
    }
    // Reached only for a kind outside the enumeration.
    return UIEInvalidAttribute;
}

int SetGraphAttribute(Control &c, int attribute, const UiValue &v)
{
    const GraphAttribute *a = FindGraphAttribute(attribute);
    // A number is asked of every attribute but the names, known or not.
    if (v.kind != (a && a->takes == Takes::Name ? UiValue::Text : UiValue::Number))
        return UIEWrongType;
    if (!a)
        return UIEInvalidAttribute;
    GraphState &g = Graph(c);
    // The Y rows act on whichever Y axis ATTR_ACTIVE_YAXIS currently names.
    const int rc = Store(*a, g, YAxis(g, g.activeY), v, c);
    // A change of the active Y axis only picks the axis later calls act on, so it redraws nothing.
    if (rc == 0 && a->takes != Takes::ActiveY)
        Changed(c);
    return rc;
}

int GetGraphAttribute(Control &c, int attribute, UiValue &v)
{
    const GraphAttribute *a = FindGraphAttribute(attribute);
    if (!a)
        return UIEInvalidAttribute;
    GraphState &g = Graph(c);
    Axis &y = YAxis(g, g.activeY);
    switch (a->takes) {
    case Takes::Name:
        v = UiValue::Of(ToLocal(a->text(g, y)));
        break;
    case Takes::Flag:
    case Takes::Refresh:
        v = UiValue::Of(a->flag(g, y) ? 1 : 0);
        break;
    case Takes::Whole:
    case Takes::ActiveY:
        v = UiValue::Of(a->whole(g, y));
        break;
    case Takes::PointSize: {
        const int size = a->whole(g, y);
        // A stored 0 means the application font, whose size is reported.
        v = UiValue::Of(size > 0 ? size : QApplication::font().pointSize());
        break;
    }
    case Takes::Mapping:
        v = UiValue::Of(a->axis(g, y).log ? VAL_LOG : VAL_LINEAR);
        break;
    case Takes::Real:
    case Takes::Gain:
        v = UiValue::Of(a->real(g, y));
        break;
    case Takes::Cursors:
        // The number of cursors, as set through ATTR_NUM_CURSORS.
        v = UiValue::Of(static_cast<double>(g.cursors.size()));
        break;
    }
    return 0;
}

}  // namespace

void RegisterGraphControlType()
{
    RegisterControlType({.name = QStringLiteral("graph"),
                         .style = CTRL_GRAPH,
                         .showsLabel = false,  // drawn inside, above the plot area
                         .read = ReadGraph,
                         .create = CreateGraph,
                         .setAttribute = SetGraphAttribute,
                         .getAttribute = GetGraphAttribute});
}

}  // namespace tvui

using namespace tvui;
using namespace tvui::graph;

namespace {
// Each check takes the constants from the first to the last inclusive, plus VAL_NO_POINT for point
// styles.
bool KnownPlotStyle(int s)
{
    return s >= VAL_THIN_LINE && s <= VAL_CONNECTED_POINTS;
}
bool KnownPointStyle(int s)
{
    return (s >= VAL_EMPTY_SQUARE && s <= VAL_SOLID_DIAMOND) || s == VAL_NO_POINT;
}
bool KnownLineStyle(int s)
{
    return s >= VAL_SOLID && s <= VAL_DASH_DOT;
}

// Any other axis value gives null, which FindAxis reports as UIEBadAttributeValue.
Axis *AxisOf(GraphState &g, int axis)
{
    switch (axis) {
    case VAL_XAXIS:
        return &g.x;
    case VAL_LEFT_YAXIS:
        return &g.yl;
    case VAL_RIGHT_YAXIS:
        return &g.yr;
    default:
        return nullptr;
    }
}

// The graph and one of its axes (VAL_XAXIS, ...) for a call that names them: 0 with *c and *a
// set, or the error the call reports.
int FindAxis(int panel, int control, int axis, Control **c, Axis **a)
{
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_GRAPH, c); rc < 0)
        return rc;
    *a = AxisOf(Graph(**c), axis);
    return *a ? 0 : UIEBadAttributeValue;
}

// The graph and one of its cursors (numbered from 1) for a call that names them: 0 with *c
// and *cu set, or the error the call reports.
int FindCursor(int panel, int control, int cursor, Control **c, Cursor **cu)
{
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_GRAPH, c); rc < 0)
        return rc;
    GraphState &g = Graph(**c);
    // Cursors are numbered from 1; 0 or a number past the count reports UIEIndexOutOfRange.
    if (cursor < 1 || cursor > static_cast<int>(g.cursors.size()))
        return UIEIndexOutOfRange;
    *cu = &g.cursors[static_cast<size_t>(cursor) - 1];
    return 0;
}
}  // namespace

// The graph keeps its own copy of y (moved in); returns the new plot's handle, which later calls
// use to delete it.
int PlotSeries(int panel, int control, std::vector<double> y, double x0, double dx,
               const PlotSpec &spec)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_GRAPH, &c); rc < 0)
        return rc;
    // The y values are not checked: non-finite ones are simply left out of the ranges.
    if (!KnownPlotStyle(spec.plotStyle) || !KnownPointStyle(spec.pointStyle)
        || !KnownLineStyle(spec.lineStyle) || spec.pointFrequency < 1 || !Finite(x0) || !Finite(dx))
        return UIEBadAttributeValue;
    GraphState &g = Graph(*c);
    Plot p;
    // Handles count up per graph and are not reused after a deletion.
    p.handle = g.nextPlot++;
    p.y = std::move(y);
    p.x0 = x0;
    p.dx = dx;
    p.spec = spec;
    // Only the low 24 bits of the colour are kept, e.g. 0x1FF0000 is stored as 0xFF0000.
    p.spec.color &= 0xFFFFFF;
    // The plot stays on the Y axis active now; a later change of the active axis does not move it.
    p.yaxis = g.activeY;
    g.plots.push_back(std::move(p));
    Changed(*c);
    return g.plots.back().handle;
}

std::vector<PlottedSeries> GraphPlotsForTesting(int panel, int control)
{
    Control *c;
    std::vector<PlottedSeries> plots;
    if (FindCtrlOfStyle(panel, control, CTRL_GRAPH, &c) < 0)
        return plots;
    for (const Plot &p : Graph(*c).plots)
        plots.push_back({p.y, p.spec, p.x0, p.dx, p.yaxis});
    return plots;
}

// An empty area when the control is not found or has no widget yet.
GraphArea GraphPlotAreaForTesting(int panel, int control)
{
    Control *c;
    if (FindCtrlOfStyle(panel, control, CTRL_GRAPH, &c) < 0 || !c->widget)
        return {};
    GraphState &g = Graph(*c);
    ComputeRanges(g);
    const QRect r = Layout(g, c->widget->size(), TitleOf(*c)).plot;
    return {r.left(), r.top(), r.width(), r.height()};
}

int DeleteGraphPlot(int panel, int control, int plotHandle, int refresh)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_GRAPH, &c); rc < 0)
        return rc;
    GraphState &g = Graph(*c);
    if (plotHandle == VAL_ALL_PLOTS) {
        g.plots.clear();
    } else {
        auto it = std::find_if(g.plots.begin(), g.plots.end(),
                               [&](const Plot &p) { return p.handle == plotHandle; });
        // An unknown handle removes nothing.
        if (it == g.plots.end())
            return UIEBadAttributeValue;
        g.plots.erase(it);
    }
    // VAL_NO_DRAW skips the redraw; other values redraw as the refresh flag allows.
    if (refresh != VAL_NO_DRAW)
        Changed(*c);
    // An immediate draw paints at once, even with the refresh flag off, but only while the widget
    // is visible.
    if (refresh == VAL_IMMEDIATE_DRAW && c->widget && c->widget->isVisible())
        c->widget->repaint();
    return 0;
}

int GetNumGraphPlots(int panel, int control, int *count)
{
    return ReadCtrlOfStyle(panel, control, {CTRL_GRAPH}, count,
                           [](Control &c) { return static_cast<int>(Graph(c).plots.size()); });
}

// Schedules a repaint whatever the refresh flag says.
int RefreshGraph(int panel, int control)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_GRAPH, &c); rc < 0)
        return rc;
    if (c->widget)
        c->widget->update();
    return 0;
}

int SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max)
{
    Control *c;
    Axis *a;
    if (int rc = FindAxis(panel, control, axis, &c, &a); rc < 0)
        return rc;
    GraphState &g = Graph(*c);
    // The change is built on a copy and stored only when Valid accepts it, so a refused call
    // leaves the axis as it was.
    Axis test = *a;
    switch (mode) {
    case VAL_MANUAL:
        // Min and max need not be in order here; Valid refuses min ≥ max.
        if (!Finite(min) || !Finite(max))
            return UIEBadAttributeValue;
        test.scaling = VAL_MANUAL;
        test.min = min;
        test.max = max;
        break;
    case VAL_AUTOSCALE:
        test.scaling = VAL_AUTOSCALE;
        break;
    // The copy is taken again after ComputeRanges, which updated the axis's range in use; an
    // autoscaled axis whose data span 2..8 locks at min 2, max 8.
    case VAL_LOCK:
        // Freezes the range in use now.
        ComputeRanges(g);
        test = *a;
        test.scaling = VAL_LOCK;
        test.min = a->lo;
        test.max = a->hi;
        break;
    default:
        return UIEBadAttributeValue;
    }
    if (!Valid(test))
        return UIEBadAttributeValue;
    *a = test;
    Changed(*c);
    return 0;
}

// Reports the range in use, recomputed from the data now, not the stored min and max; a null
// pointer skips that output.
int GetAxisScalingMode(int panel, int control, int axis, int *mode, double *min, double *max)
{
    Control *c;
    Axis *a;
    if (int rc = FindAxis(panel, control, axis, &c, &a); rc < 0)
        return rc;
    GraphState &g = Graph(*c);
    ComputeRanges(g);
    if (mode)
        *mode = a->scaling;
    if (min)
        *min = a->lo;
    if (max)
        *max = a->hi;
    return 0;
}

int SetGraphCursor(int panel, int control, int cursor, double x, double y)
{
    Control *c;
    Cursor *cu;
    if (int rc = FindCursor(panel, control, cursor, &c, &cu); rc < 0)
        return rc;
    // The position is not limited to the ranges in use; only non-finite values are refused.
    if (!Finite(x) || !Finite(y))
        return UIEBadAttributeValue;
    cu->x = x;
    cu->y = y;
    Changed(*c);
    return 0;
}

int GetGraphCursor(int panel, int control, int cursor, double *x, double *y)
{
    Control *c;
    Cursor *cu;
    if (int rc = FindCursor(panel, control, cursor, &c, &cu); rc < 0)
        return rc;
    if (x)
        *x = cu->x;
    if (y)
        *y = cu->y;
    return 0;
}

int SetCursorAttribute(int panel, int control, int cursor, int attribute, int value)
{
    Control *c;
    Cursor *cu;
    if (int rc = FindCursor(panel, control, cursor, &c, &cu); rc < 0)
        return rc;
    // Each value is checked against its attribute before it is stored; a refused value changes
    // nothing and redraws nothing.
    switch (attribute) {
    case ATTR_CROSS_HAIR_STYLE:
        if (value < VAL_LONG_CROSS || value > VAL_SHORT_CROSS)
            return UIEBadAttributeValue;
        cu->style = value;
        break;
    case ATTR_CURSOR_POINT_STYLE:
        if (!KnownPointStyle(value))
            return UIEBadAttributeValue;
        cu->pointStyle = value;
        break;
    case ATTR_CURSOR_MODE:
        if (value != VAL_SNAP_TO_POINT && value != VAL_FREE_FORM)
            return UIEBadAttributeValue;
        cu->mode = value;
        break;
    case ATTR_CURSOR_COLOR:
        if (value < 0 || value > 0xFFFFFF)
            return UIEBadAttributeValue;
        cu->color = value;
        break;
    case ATTR_CURSOR_YAXIS:
        if (value != VAL_LEFT_YAXIS && value != VAL_RIGHT_YAXIS)
            return UIEBadAttributeValue;
        cu->yaxis = value;
        break;
    case ATTR_CURSOR_ENABLED:
        // Any non-zero value enables the cursor.
        cu->enabled = value != 0;
        break;
    default:
        return UIEInvalidAttribute;
    }
    Changed(*c);
    return 0;
}

int GetCursorAttribute(int panel, int control, int cursor, int attribute, int *value)
{
    Control *c;
    Cursor *cu;
    if (int rc = FindCursor(panel, control, cursor, &c, &cu); rc < 0)
        return rc;
    int v;
    switch (attribute) {
    case ATTR_CROSS_HAIR_STYLE:
        v = cu->style;
        break;
    case ATTR_CURSOR_POINT_STYLE:
        v = cu->pointStyle;
        break;
    case ATTR_CURSOR_MODE:
        v = cu->mode;
        break;
    case ATTR_CURSOR_COLOR:
        v = cu->color;
        break;
    case ATTR_CURSOR_YAXIS:
        v = cu->yaxis;
        break;
    case ATTR_CURSOR_ENABLED:
        v = cu->enabled ? 1 : 0;
        break;
    default:
        return UIEInvalidAttribute;
    }
    // A null pointer skips the output, though the cursor and attribute are still checked.
    if (value)
        *value = v;
    return 0;
}
