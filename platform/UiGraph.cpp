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
    if (a.scaling == VAL_MANUAL || a.scaling == VAL_LOCK) {
        a.lo = a.min;
        a.hi = a.max;
        return;
    }
    if (!any) {
        lo = a.log ? 1 : 0;
        hi = 10;
    }
    if (lo == hi) {
        // Widened, but never beyond the largest double.
        if (a.log) {
            lo = lo / 10 > 0 ? lo / 10 : lo;
            hi = Finite(hi * 10) ? hi * 10 : hi;
        } else {
            const double d = lo == 0 ? 1 : std::fabs(lo) * 0.1;
            lo = Finite(lo - d) ? lo - d : lo;
            hi = Finite(hi + d) ? hi + d : hi;
        }
        if (lo == hi) {  // nothing left to widen into: one unit around it
            lo = std::nextafter(lo, -std::numeric_limits<double>::infinity());
            hi = std::nextafter(hi, std::numeric_limits<double>::infinity());
        }
    }
    a.lo = lo;
    a.hi = hi;
}

}  // namespace

void ComputeRanges(GraphState &g)
{
    double xlo = 0, xhi = 0, ylo[3] = {0, 0, 0}, yhi[3] = {0, 0, 0};
    bool xany = false, yany[3] = {false, false, false};
    for (const Plot &p : g.plots) {
        Axis &ya = YAxis(g, p.yaxis);
        const int k = p.yaxis == VAL_RIGHT_YAXIS ? 2 : 1;
        for (size_t i = 0; i < p.y.size(); ++i) {
            const double x = p.x0 + static_cast<double>(i) * p.dx, y = p.y[i];
            if (!Finite(x) || !Finite(y))
                continue;
            if (!(g.x.log && x <= 0)) {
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

constexpr int kMaxCursors = 10;

GraphState &Graph(Control &c)
{
    return TypeState<GraphState>(c);
}

class GraphWidget : public QWidget {
public:
    GraphWidget(QWidget *parent, int panel, int id) : QWidget(parent), panel(panel), id(id)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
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
        ComputeRanges(g);
        const QRect r = Layout(g, size(), TitleOf(*c)).plot;
        const QPointF at = event->position();
        // The nearest enabled cursor within a few pixels of the press.
        double best = 5;
        g.dragging = 0;
        for (size_t i = 0; i < g.cursors.size(); ++i) {
            const Cursor &cu = g.cursors[i];
            if (!cu.enabled)
                continue;
            const QPointF pt = ToPixel(g, r, cu.x, cu.y, cu.yaxis);
            double d;
            if (cu.style == VAL_VERTICAL_LINE)
                d = std::fabs(at.x() - pt.x());
            else if (cu.style == VAL_HORIZONTAL_LINE)
                d = std::fabs(at.y() - pt.y());
            else if (cu.style == VAL_LONG_CROSS)
                d = std::min(std::fabs(at.x() - pt.x()), std::fabs(at.y() - pt.y()));
            else
                d = std::hypot(at.x() - pt.x(), at.y() - pt.y());
            if (Finite(d) && d < best) {
                best = d;
                g.dragging = static_cast<int>(i) + 1;
            }
        }
        g.moved = false;
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        Control *c = FindCtrl(panel, id);
        if (!c)
            return;
        GraphState &g = Graph(*c);
        if (!g.dragging || !(event->buttons() & Qt::LeftButton)
            || g.dragging > static_cast<int>(g.cursors.size()))
            return;
        ComputeRanges(g);
        const QRect r = Layout(g, size(), TitleOf(*c)).plot;
        Cursor &cu = g.cursors[g.dragging - 1];
        const double fx =
            std::clamp((event->position().x() - r.left()) / std::max(1, r.width() - 1), 0.0, 1.0);
        const double fy = std::clamp(
            (r.bottom() - event->position().y()) / std::max(1, r.height() - 1), 0.0, 1.0);
        double x = FromFraction(g.x, fx), y = FromFraction(YAxis(g, cu.yaxis), fy);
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
        const int cursor = g.dragging;
        const bool moved = g.moved;
        g.dragging = 0;
        g.moved = false;
        if (cursor && moved && LoopEventsAllowed(panel))
            CallCtrl(panel, id, EVENT_COMMIT, cursor, 0);
    }

private:
    int panel, id;
};

void Changed(Control &c)
{
    if (c.widget && Graph(c).refresh)
        c.widget->update();
}

void ReadGraph(Control &c, const QJsonObject &json)
{
    GraphState &g = Graph(c);
    g.x.name = json.value(QLatin1String("xname")).toString();
    g.yl.name = json.value(QLatin1String("yname")).toString();
    g.yr.name = json.value(QLatin1String("yrname")).toString();
    g.x.grid = JsonBool(json.value(QLatin1String("xgrid")), false);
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
    return a.scaling == VAL_AUTOSCALE || (a.min < a.max && (!a.log || a.min > 0));
}

int SetGraphAttribute(Control &c, int attribute, const UiValue &v)
{
    GraphState &g = Graph(c);
    Axis &y = YAxis(g, g.activeY);
    if (attribute == ATTR_XNAME || attribute == ATTR_YNAME) {
        if (v.kind != UiValue::Text)
            return UIEWrongType;
        (attribute == ATTR_XNAME ? g.x : y).name = FromLocal(v.text);
        Changed(c);
        return 0;
    }
    if (v.kind != UiValue::Number)
        return UIEWrongType;
    const int n = Int(v);
    const double d = v.number;
    auto flag = [&](bool &field) {
        field = n != 0;
        return 0;
    };
    // A whole number from lo to hi, or VAL_AUTO where the field takes it.
    auto ranged = [&](int &field, int lo, int hi, bool orAuto = false) {
        if (!(orAuto && n == VAL_AUTO) && (n < lo || n > hi))
            return UIEBadAttributeValue;
        field = n;
        return 0;
    };
    auto colour = [&](int &field) { return ranged(field, 0, 0xFFFFFF); };
    auto size = [&](int &field) { return ranged(field, 1, 200); };
    auto divisions = [&](int &field) { return ranged(field, 1, 100, true); };
    auto precision = [&](int &field) { return ranged(field, 0, 15, true); };
    auto format = [&](int &field) {
        return ranged(field, VAL_DECIMAL_FORMAT, VAL_ENGINEERING_FORMAT);
    };
    auto mapping = [&](Axis &a) {
        if (n != VAL_LINEAR && n != VAL_LOG)
            return UIEBadAttributeValue;
        Axis test = a;
        test.log = n == VAL_LOG;
        if (!Valid(test))
            return UIEBadAttributeValue;
        a.log = test.log;
        return 0;
    };
    auto real = [&](double &field) {
        if (!Finite(d))
            return UIEBadAttributeValue;
        field = d;
        return 0;
    };
    auto engUnits = [&](int &field) { return ranged(field, -30, 30); };
    int rc = UIEInvalidAttribute;
    switch (attribute) {
    case ATTR_GRAPH_BGCOLOR:
        rc = colour(g.graphBg);
        break;
    case ATTR_PLOT_BGCOLOR:
        rc = colour(g.plotBg);
        break;
    case ATTR_GRID_COLOR:
        rc = colour(g.gridColor);
        break;
    case ATTR_XYNAME_COLOR:
        rc = colour(g.names.color);
        break;
    case ATTR_XYLABEL_COLOR:
        rc = colour(g.labels.color);
        break;
    case ATTR_XGRID_VISIBLE:
        rc = flag(g.x.grid);
        break;
    case ATTR_XLABEL_VISIBLE:
        rc = flag(g.x.labelVisible);
        break;
    case ATTR_XFORMAT:
        rc = format(g.x.format);
        break;
    case ATTR_XDIVISIONS:
        rc = divisions(g.x.divisions);
        break;
    case ATTR_XPRECISION:
        rc = precision(g.x.precision);
        break;
    case ATTR_XREVERSE:
        rc = flag(g.x.reverse);
        break;
    case ATTR_YGRID_VISIBLE:
        rc = flag(y.grid);
        break;
    case ATTR_YLABEL_VISIBLE:
        rc = flag(y.labelVisible);
        break;
    case ATTR_YMAP_MODE:
        rc = mapping(y);
        break;
    case ATTR_YFORMAT:
        rc = format(y.format);
        break;
    case ATTR_YDIVISIONS:
        rc = divisions(y.divisions);
        break;
    case ATTR_YPRECISION:
        rc = precision(y.precision);
        break;
    case ATTR_YREVERSE:
        rc = flag(y.reverse);
        break;
    case ATTR_BORDER_VISIBLE:
        rc = flag(g.border);
        break;
    case ATTR_INNER_MARKERS_VISIBLE:
        rc = flag(g.innerMarkers);
        break;
    case ATTR_XYNAME_BOLD:
        rc = flag(g.names.bold);
        break;
    case ATTR_XYNAME_ITALIC:
        rc = flag(g.names.italic);
        break;
    case ATTR_XYNAME_UNDERLINE:
        rc = flag(g.names.underline);
        break;
    case ATTR_XYNAME_STRIKEOUT:
        rc = flag(g.names.strikeOut);
        break;
    case ATTR_XYNAME_POINT_SIZE:
        rc = size(g.names.pointSize);
        break;
    case ATTR_XYLABEL_BOLD:
        rc = flag(g.labels.bold);
        break;
    case ATTR_XYLABEL_ITALIC:
        rc = flag(g.labels.italic);
        break;
    case ATTR_XYLABEL_UNDERLINE:
        rc = flag(g.labels.underline);
        break;
    case ATTR_XYLABEL_STRIKEOUT:
        rc = flag(g.labels.strikeOut);
        break;
    case ATTR_XYLABEL_POINT_SIZE:
        rc = size(g.labels.pointSize);
        break;
    case ATTR_REFRESH_GRAPH:
        rc = flag(g.refresh);
        if (g.refresh && c.widget)
            c.widget->update();
        break;
    case ATTR_ACTIVE_YAXIS:
        if (n != VAL_LEFT_YAXIS && n != VAL_RIGHT_YAXIS)
            return UIEBadAttributeValue;
        g.activeY = n;
        return 0;
    case ATTR_SMOOTH_LINES:
        rc = flag(g.smooth);
        break;
    case ATTR_YMARK_ORIGIN:
        rc = flag(y.markOrigin);
        break;
    case ATTR_XMARK_ORIGIN:
        rc = flag(g.x.markOrigin);
        break;
    case ATTR_XAXIS_GAIN:
        rc = d == 0 ? UIEBadAttributeValue : real(g.x.gain);
        break;
    case ATTR_YAXIS_GAIN:
        rc = d == 0 ? UIEBadAttributeValue : real(y.gain);
        break;
    case ATTR_XAXIS_OFFSET:
        rc = real(g.x.offset);
        break;
    case ATTR_YAXIS_OFFSET:
        rc = real(y.offset);
        break;
    case ATTR_XMAP_MODE:
        rc = mapping(g.x);
        break;
    case ATTR_XENG_UNITS:
        rc = engUnits(g.x.engUnits);
        break;
    case ATTR_YENG_UNITS:
        rc = engUnits(y.engUnits);
        break;
    case ATTR_NUM_CURSORS: {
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
        rc = 0;
        break;
    }
    default:
        return UIEInvalidAttribute;
    }
    if (rc == 0)
        Changed(c);
    return rc;
}

int GetGraphAttribute(Control &c, int attribute, UiValue &v)
{
    GraphState &g = Graph(c);
    const Axis &y = YAxis(g, g.activeY);
    auto num = [&](double n) {
        v = UiValue::Of(n);
        return 0;
    };
    auto flag = [&](bool b) { return num(b ? 1 : 0); };
    switch (attribute) {
    case ATTR_XNAME:
        v = UiValue::Of(ToLocal(g.x.name));
        return 0;
    case ATTR_YNAME:
        v = UiValue::Of(ToLocal(y.name));
        return 0;
    case ATTR_GRAPH_BGCOLOR:
        return num(g.graphBg);
    case ATTR_PLOT_BGCOLOR:
        return num(g.plotBg);
    case ATTR_GRID_COLOR:
        return num(g.gridColor);
    case ATTR_XYNAME_COLOR:
        return num(g.names.color);
    case ATTR_XYLABEL_COLOR:
        return num(g.labels.color);
    case ATTR_XGRID_VISIBLE:
        return flag(g.x.grid);
    case ATTR_XLABEL_VISIBLE:
        return flag(g.x.labelVisible);
    case ATTR_XFORMAT:
        return num(g.x.format);
    case ATTR_XDIVISIONS:
        return num(g.x.divisions);
    case ATTR_XPRECISION:
        return num(g.x.precision);
    case ATTR_XREVERSE:
        return flag(g.x.reverse);
    case ATTR_YGRID_VISIBLE:
        return flag(y.grid);
    case ATTR_YLABEL_VISIBLE:
        return flag(y.labelVisible);
    case ATTR_YMAP_MODE:
        return num(y.log ? VAL_LOG : VAL_LINEAR);
    case ATTR_YFORMAT:
        return num(y.format);
    case ATTR_YDIVISIONS:
        return num(y.divisions);
    case ATTR_YPRECISION:
        return num(y.precision);
    case ATTR_YREVERSE:
        return flag(y.reverse);
    case ATTR_BORDER_VISIBLE:
        return flag(g.border);
    case ATTR_INNER_MARKERS_VISIBLE:
        return flag(g.innerMarkers);
    case ATTR_XYNAME_BOLD:
        return flag(g.names.bold);
    case ATTR_XYNAME_ITALIC:
        return flag(g.names.italic);
    case ATTR_XYNAME_UNDERLINE:
        return flag(g.names.underline);
    case ATTR_XYNAME_STRIKEOUT:
        return flag(g.names.strikeOut);
    case ATTR_XYNAME_POINT_SIZE:
        return num(g.names.pointSize > 0 ? g.names.pointSize : QApplication::font().pointSize());
    case ATTR_XYLABEL_BOLD:
        return flag(g.labels.bold);
    case ATTR_XYLABEL_ITALIC:
        return flag(g.labels.italic);
    case ATTR_XYLABEL_UNDERLINE:
        return flag(g.labels.underline);
    case ATTR_XYLABEL_STRIKEOUT:
        return flag(g.labels.strikeOut);
    case ATTR_XYLABEL_POINT_SIZE:
        return num(g.labels.pointSize > 0 ? g.labels.pointSize : QApplication::font().pointSize());
    case ATTR_REFRESH_GRAPH:
        return flag(g.refresh);
    case ATTR_ACTIVE_YAXIS:
        return num(g.activeY);
    case ATTR_SMOOTH_LINES:
        return flag(g.smooth);
    case ATTR_YMARK_ORIGIN:
        return flag(y.markOrigin);
    case ATTR_XMARK_ORIGIN:
        return flag(g.x.markOrigin);
    case ATTR_XAXIS_GAIN:
        return num(g.x.gain);
    case ATTR_YAXIS_GAIN:
        return num(y.gain);
    case ATTR_XAXIS_OFFSET:
        return num(g.x.offset);
    case ATTR_YAXIS_OFFSET:
        return num(y.offset);
    case ATTR_XMAP_MODE:
        return num(g.x.log ? VAL_LOG : VAL_LINEAR);
    case ATTR_XENG_UNITS:
        return num(g.x.engUnits);
    case ATTR_YENG_UNITS:
        return num(y.engUnits);
    case ATTR_NUM_CURSORS:
        return num(static_cast<double>(g.cursors.size()));
    default:
        return UIEInvalidAttribute;
    }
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
    if (cursor < 1 || cursor > static_cast<int>(g.cursors.size()))
        return UIEIndexOutOfRange;
    *cu = &g.cursors[static_cast<size_t>(cursor) - 1];
    return 0;
}
}  // namespace

int PlotSeries(int panel, int control, std::vector<double> y, double x0, double dx,
               const PlotSpec &spec)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_GRAPH, &c); rc < 0)
        return rc;
    if (!KnownPlotStyle(spec.plotStyle) || !KnownPointStyle(spec.pointStyle)
        || !KnownLineStyle(spec.lineStyle) || spec.pointFrequency < 1 || !Finite(x0) || !Finite(dx))
        return UIEBadAttributeValue;
    GraphState &g = Graph(*c);
    Plot p;
    p.handle = g.nextPlot++;
    p.y = std::move(y);
    p.x0 = x0;
    p.dx = dx;
    p.spec = spec;
    p.spec.color &= 0xFFFFFF;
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
        if (it == g.plots.end())
            return UIEBadAttributeValue;
        g.plots.erase(it);
    }
    if (refresh != VAL_NO_DRAW)
        Changed(*c);
    if (refresh == VAL_IMMEDIATE_DRAW && c->widget && c->widget->isVisible())
        c->widget->repaint();
    return 0;
}

int GetNumGraphPlots(int panel, int control, int *count)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_GRAPH, &c); rc < 0)
        return rc;
    if (count)
        *count = static_cast<int>(Graph(*c).plots.size());
    return 0;
}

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
    Axis test = *a;
    switch (mode) {
    case VAL_MANUAL:
        if (!Finite(min) || !Finite(max))
            return UIEBadAttributeValue;
        test.scaling = VAL_MANUAL;
        test.min = min;
        test.max = max;
        break;
    case VAL_AUTOSCALE:
        test.scaling = VAL_AUTOSCALE;
        break;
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
    if (value)
        *value = v;
    return 0;
}
