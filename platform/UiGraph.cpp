// Graphs: our own widget drawn with QPainter. Plots are copies of the series given, drawn
// against the X axis and the left or the right Y axis; cursors are markers the user can
// drag, and a drag let go raises EVENT_COMMIT.

#include "platform/UiInternal.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>

#include <cmath>
#include <limits>

namespace tvui {

namespace {

constexpr int kMaxCursors = 10;

struct Axis {
    QString name;
    bool labelVisible = true;
    int scaling = VAL_AUTOSCALE;
    double min = 0, max = 10;  // the manual (or locked) range
    bool log = false;
    int divisions = VAL_AUTO;
    int precision = VAL_AUTO;
    int format = VAL_DECIMAL_FORMAT;
    bool grid = false;
    double gain = 1, offset = 0;
    bool reverse = false;
    int engUnits = 0;
    bool markOrigin = false;
    // The range in use, as last computed.
    double lo = 0, hi = 10;
};

struct Plot {
    int handle = 0;
    std::vector<double> y;
    double x0 = 0, dx = 1;
    PlotSpec spec;
    int yaxis = VAL_LEFT_YAXIS;
};

struct Cursor {
    double x = 0, y = 0;
    int style = VAL_VERTICAL_LINE;
    int pointStyle = VAL_EMPTY_SQUARE;
    int mode = VAL_FREE_FORM;
    int color = 0x0000C0;
    int yaxis = VAL_LEFT_YAXIS;
    bool enabled = true;
};

struct Font {
    bool bold = false, italic = false, underline = false, strikeOut = false;
    int pointSize = 0;  // 0: the application font's size
    int color = VAL_BLACK;
};

struct GraphState {
    Axis x, yl, yr;
    int activeY = VAL_LEFT_YAXIS;
    std::vector<Plot> plots;
    std::vector<Cursor> cursors;
    int nextPlot = 1;
    int graphBg = 0xF0F0F0, plotBg = VAL_WHITE, gridColor = 0xD8D8D8;
    Font names, labels;
    bool refresh = true, smooth = false, border = true, innerMarkers = false;
    // A cursor being dragged (its index + 1) and whether it has moved.
    int dragging = 0;
    bool moved = false;
};

GraphState &Graph(Control &c)
{
    if (!c.data.has_value()) c.data = GraphState{};
    return *std::any_cast<GraphState>(&c.data);
}

Axis &YAxis(GraphState &g, int which) { return which == VAL_RIGHT_YAXIS ? g.yr : g.yl; }

bool Finite(double v) { return std::isfinite(v); }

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

void ComputeRanges(GraphState &g)
{
    double xlo = 0, xhi = 0, ylo[3] = {0, 0, 0}, yhi[3] = {0, 0, 0};
    bool xany = false, yany[3] = {false, false, false};
    for (const Plot &p : g.plots) {
        Axis &ya = YAxis(g, p.yaxis);
        const int k = p.yaxis == VAL_RIGHT_YAXIS ? 2 : 1;
        for (size_t i = 0; i < p.y.size(); ++i) {
            const double x = p.x0 + static_cast<double>(i) * p.dx, y = p.y[i];
            if (!Finite(x) || !Finite(y)) continue;
            if (!(g.x.log && x <= 0)) {
                if (!xany || x < xlo) xlo = x;
                if (!xany || x > xhi) xhi = x;
                xany = true;
            }
            if (!(ya.log && y <= 0)) {
                if (!yany[k] || y < ylo[k]) ylo[k] = y;
                if (!yany[k] || y > yhi[k]) yhi[k] = y;
                yany[k] = true;
            }
        }
    }
    ScaleAxis(g.x, xlo, xhi, xany);
    ScaleAxis(g.yl, ylo[1], yhi[1], yany[1]);
    ScaleAxis(g.yr, ylo[2], yhi[2], yany[2]);
}

// Where a value falls along an axis of `length` pixels, 0 at the low end.
double Fraction(const Axis &a, double v)
{
    double f;
    if (a.log) {
        if (v <= 0) return std::numeric_limits<double>::quiet_NaN();
        f = (std::log10(v) - std::log10(a.lo)) / (std::log10(a.hi) - std::log10(a.lo));
    } else {
        f = (v - a.lo) / (a.hi - a.lo);
    }
    return a.reverse ? 1 - f : f;
}

double FromFraction(const Axis &a, double f)
{
    if (a.reverse) f = 1 - f;
    if (a.log) return std::pow(10.0, std::log10(a.lo) + f * (std::log10(a.hi) - std::log10(a.lo)));
    return a.lo + f * (a.hi - a.lo);
}

struct Frame {
    QRect plot;  // the plot area
    bool right = false;  // the right Y axis is drawn
};

QFont MakeFont(const Font &f)
{
    QFont font = QApplication::font();
    if (f.pointSize > 0) font.setPointSize(f.pointSize);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

std::vector<double> Ticks(const Axis &a, int lengthPx, int spacingPx)
{
    std::vector<double> ticks;
    if (!(a.hi > a.lo)) return ticks;
    if (a.log) {
        if (!(a.lo > 0) || !Finite(a.hi)) return ticks;
        // Decades of doubles lie within +-330.
        const int first = static_cast<int>(std::clamp(std::ceil(std::log10(a.lo) - 1e-9), -330.0, 330.0));
        const int last = static_cast<int>(std::clamp(std::floor(std::log10(a.hi) + 1e-9), -330.0, 330.0));
        const bool fine = last - first < 2;
        for (int e = first - 1; e <= last; ++e) {
            for (double m : {1.0, 2.0, 5.0}) {
                if (m != 1.0 && !fine) continue;
                const double v = m * std::pow(10.0, e);
                if (v >= a.lo * (1 - 1e-9) && v <= a.hi * (1 + 1e-9)) ticks.push_back(v);
            }
        }
        return ticks;
    }
    if (a.divisions > 0) {
        for (int i = 0; i <= a.divisions; ++i) ticks.push_back(a.lo + (a.hi - a.lo) * i / a.divisions);
        return ticks;
    }
    const int wanted = std::max(1, lengthPx / std::max(1, spacingPx));
    const double raw = (a.hi - a.lo) / wanted;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    double step = p;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * p;
        if (step >= raw) break;
    }
    if (!(step > 0) || !Finite(step)) return ticks;
    const double start = std::ceil(a.lo / step - 1e-9) * step;
    // By count, so that a step below the values' resolution cannot stall the walk.
    for (int i = 0; i <= 2 * wanted + 2; ++i) {
        const double v = start + i * step;
        if (!(v <= a.hi + step * 1e-9)) break;
        if (!ticks.empty() && v == ticks.back()) break;
        ticks.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
    }
    return ticks;
}

QString FormatTick(const Axis &a, double v, double step)
{
    double shown = a.gain * v + a.offset;
    if (!a.log && a.engUnits) shown /= std::pow(10.0, a.engUnits);
    switch (a.format) {
    case VAL_HEX_FORMAT:
        if (!Finite(shown) || std::fabs(shown) > 9e18) return QString::number(shown);
    {
        const long long n = std::llround(shown);
        return QLatin1String(n < 0 ? "-0x" : "0x") + QString::number(n < 0 ? -n : n, 16).toUpper();
    }
    case VAL_SCIENTIFIC_FORMAT:
        return QString::number(shown, 'e', a.precision >= 0 ? a.precision : 1);
    case VAL_ENGINEERING_FORMAT: {
        if (shown == 0) return QStringLiteral("0");
        if (!Finite(shown)) return QString::number(shown);
        int e = static_cast<int>(std::floor(std::log10(std::fabs(shown)) / 3)) * 3;
        return QStringLiteral("%1e%2").arg(QString::number(shown / std::pow(10.0, e), 'f', a.precision >= 0 ? a.precision : 1)).arg(e);
    }
    default: {
        int digits = a.precision;
        if (digits < 0) {
            const double s = std::fabs(a.gain * step);
            digits = s > 0 && s < 1 ? static_cast<int>(std::clamp(std::ceil(-std::log10(s) - 1e-9), 0.0, 10.0)) : 0;
            if (a.log) {
                const double m = std::fabs(shown);
                digits = m > 0 && m < 1 ? static_cast<int>(std::clamp(std::ceil(-std::log10(m) - 1e-9), 0.0, 10.0)) : 0;
            }
            digits = std::clamp(digits, 0, 10);
        }
        return QString::number(shown, 'f', digits);
    }
    }
}

// The graph's own label (its label text and label font), drawn at the top of the control.
struct Title {
    QString text;
    QFont font;
    int color = VAL_BLACK;
};

Title TitleOf(const Control &c)
{
    Title t;
    t.text = c.labelText;
    t.font = QApplication::font();
    if (c.labelPointSize > 0) t.font.setPointSize(c.labelPointSize);
    t.font.setBold(c.labelBold);
    t.font.setItalic(c.labelItalic);
    t.font.setUnderline(c.labelUnderline);
    t.font.setStrikeOut(c.labelStrikeOut);
    t.color = c.labelColor;
    return t;
}

Frame Layout(GraphState &g, QSize size, const Title &title = Title())
{
    Frame f;
    f.right = false;
    for (const Plot &p : g.plots) f.right |= p.yaxis == VAL_RIGHT_YAXIS;
    const QFontMetrics lm(MakeFont(g.labels)), nm(MakeFont(g.names));
    auto yWidth = [&](const Axis &a) {
        int w = 0;
        if (a.labelVisible) {
            const auto ticks = Ticks(a, size.height(), 40);
            const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
            for (double t : ticks) w = std::max(w, lm.horizontalAdvance(FormatTick(a, t, step)));
            w += 6;
            if (!a.name.isEmpty()) w += nm.height() + 4;
        }
        return std::max(w, 8);
    };
    const int left = yWidth(g.yl);
    const int right = f.right ? yWidth(g.yr) : 12;
    int bottom = 8;
    if (g.x.labelVisible) bottom = lm.height() + 6 + (g.x.name.isEmpty() ? 0 : nm.height() + 2);
    const int top = lm.height() / 2 + 4 + (title.text.isEmpty() ? 0 : QFontMetrics(title.font).height() + 2);
    f.plot = QRect(left, top, std::max(1, size.width() - left - right), std::max(1, size.height() - top - bottom));
    return f;
}

QPointF ToPixel(const GraphState &g, const QRect &r, double x, double y, int yaxis)
{
    const Axis &ya = yaxis == VAL_RIGHT_YAXIS ? g.yr : g.yl;
    return QPointF(r.left() + Fraction(g.x, x) * (r.width() - 1), r.bottom() - Fraction(ya, y) * (r.height() - 1));
}

void DrawMark(QPainter &p, QPointF at, int style, const QColor &color)
{
    const double r = 3;
    p.save();
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    switch (style) {
    case VAL_NO_POINT: break;
    case VAL_SOLID_SQUARE: p.fillRect(QRectF(at.x() - r, at.y() - r, 2 * r + 1, 2 * r + 1), color); break;
    case VAL_SIMPLE_DOT: p.fillRect(QRectF(at.x() - 1, at.y() - 1, 2, 2), color); break;
    case VAL_EMPTY_CIRCLE: p.drawEllipse(at, r, r); break;
    case VAL_SOLID_CIRCLE: p.setBrush(color); p.drawEllipse(at, r, r); break;
    case VAL_CROSS:
        p.drawLine(QPointF(at.x() - r, at.y()), QPointF(at.x() + r, at.y()));
        p.drawLine(QPointF(at.x(), at.y() - r), QPointF(at.x(), at.y() + r));
        break;
    case VAL_X:
        p.drawLine(QPointF(at.x() - r, at.y() - r), QPointF(at.x() + r, at.y() + r));
        p.drawLine(QPointF(at.x() - r, at.y() + r), QPointF(at.x() + r, at.y() - r));
        break;
    case VAL_SOLID_DIAMOND: {
        QPolygonF d;
        d << QPointF(at.x(), at.y() - r - 1) << QPointF(at.x() + r + 1, at.y()) << QPointF(at.x(), at.y() + r + 1)
          << QPointF(at.x() - r - 1, at.y());
        p.setBrush(color);
        p.drawPolygon(d);
        break;
    }
    default: p.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r)); break;
    }
    p.restore();
}

Qt::PenStyle LineStyle(int style)
{
    switch (style) {
    case VAL_DASH: return Qt::DashLine;
    case VAL_DOT: return Qt::DotLine;
    case VAL_DASH_DOT: return Qt::DashDotLine;
    default: return Qt::SolidLine;
    }
}

void DrawAxes(QPainter &p, GraphState &g, const Frame &f)
{
    const QRect &r = f.plot;
    const QFont labelFont = MakeFont(g.labels), nameFont = MakeFont(g.names);
    const QFontMetrics lm(labelFont), nm(nameFont);
    const int tick = 4;
    // X axis
    {
        const auto ticks = Ticks(g.x, r.width(), 80);
        const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
        for (double t : ticks) {
            const double px = r.left() + Fraction(g.x, t) * (r.width() - 1);
            if (g.x.grid) {
                p.setPen(QPen(ToQColor(g.gridColor), 0, Qt::DotLine));
                p.drawLine(QPointF(px, r.top()), QPointF(px, r.bottom()));
            }
            p.setPen(QPen(Qt::black, 0));
            if (g.innerMarkers) p.drawLine(QPointF(px, r.bottom()), QPointF(px, r.bottom() - tick));
            else p.drawLine(QPointF(px, r.bottom() + 1), QPointF(px, r.bottom() + tick));
            if (g.x.labelVisible) {
                p.setFont(labelFont);
                p.setPen(ToQColor(g.labels.color));
                const QString s = FormatTick(g.x, t, step);
                const int w = lm.horizontalAdvance(s);
                p.drawText(QPointF(px - w / 2.0, r.bottom() + tick + 1 + lm.ascent()), s);
            }
        }
        if (g.x.labelVisible && !g.x.name.isEmpty()) {
            p.setFont(nameFont);
            p.setPen(ToQColor(g.names.color));
            p.drawText(QRect(r.left(), r.bottom() + tick + 2 + lm.height(), r.width(), nm.height()), Qt::AlignCenter, g.x.name);
        }
    }
    // Y axes
    for (int side : {VAL_LEFT_YAXIS, VAL_RIGHT_YAXIS}) {
        if (side == VAL_RIGHT_YAXIS && !f.right) continue;
        Axis &a = YAxis(g, side);
        const auto ticks = Ticks(a, r.height(), 40);
        const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
        const bool left = side == VAL_LEFT_YAXIS;
        for (double t : ticks) {
            const double py = r.bottom() - Fraction(a, t) * (r.height() - 1);
            if (a.grid) {
                p.setPen(QPen(ToQColor(g.gridColor), 0, Qt::DotLine));
                p.drawLine(QPointF(r.left(), py), QPointF(r.right(), py));
            }
            p.setPen(QPen(Qt::black, 0));
            const double edge = left ? r.left() : r.right();
            const double dir = (left ? -1 : 1) * (g.innerMarkers ? -1 : 1);
            p.drawLine(QPointF(edge + (g.innerMarkers ? 0 : dir), py), QPointF(edge + dir * tick, py));
            if (a.labelVisible) {
                p.setFont(labelFont);
                p.setPen(ToQColor(g.labels.color));
                const QString s = FormatTick(a, t, step);
                const int w = lm.horizontalAdvance(s);
                const double x = left ? r.left() - tick - 2 - w : r.right() + tick + 3;
                p.drawText(QPointF(x, py + lm.ascent() / 2.0 - 1), s);
            }
        }
        if (a.labelVisible && !a.name.isEmpty()) {
            p.save();
            p.setFont(nameFont);
            p.setPen(ToQColor(g.names.color));
            if (left) {
                p.translate(2 + nm.ascent(), r.center().y());
                p.rotate(-90);
            } else {
                p.translate(p.device()->width() - 2 - nm.ascent(), r.center().y());
                p.rotate(90);
            }
            const int w = nm.horizontalAdvance(a.name);
            p.drawText(QPointF(-w / 2.0, 0), a.name);
            p.restore();
        }
    }
}

void Render(QPainter &p, GraphState &g, QSize size, const Title &title)
{
    ComputeRanges(g);
    const Frame f = Layout(g, size, title);
    const QRect &r = f.plot;
    p.fillRect(QRect(QPoint(0, 0), size), ToQColor(g.graphBg));
    if (!title.text.isEmpty()) {
        p.setFont(title.font);
        p.setPen(ToQColor(title.color));
        p.drawText(QRect(0, 2, size.width(), QFontMetrics(title.font).height()), Qt::AlignHCenter | Qt::AlignTop, title.text);
    }
    p.fillRect(r, ToQColor(g.plotBg));
    DrawAxes(p, g, f);
    p.save();
    p.setClipRect(r);
    p.setRenderHint(QPainter::Antialiasing, g.smooth);
    if (g.x.markOrigin) {
        const double px = r.left() + Fraction(g.x, 0) * (r.width() - 1);
        p.setPen(QPen(Qt::gray, 0));
        if (Finite(px)) p.drawLine(QPointF(px, r.top()), QPointF(px, r.bottom()));
    }
    for (int side : {VAL_LEFT_YAXIS, VAL_RIGHT_YAXIS}) {
        const Axis &a = YAxis(g, side);
        if (!a.markOrigin) continue;
        const double py = r.bottom() - Fraction(a, 0) * (r.height() - 1);
        p.setPen(QPen(Qt::gray, 0));
        if (Finite(py)) p.drawLine(QPointF(r.left(), py), QPointF(r.right(), py));
    }
    for (const Plot &pl : g.plots) {
        const QColor color = ToQColor(pl.spec.color);
        const int width = pl.spec.plotStyle == VAL_THICK_LINE ? 2 : pl.spec.plotStyle == VAL_FAT_LINE ? 3 : 0;
        QPen pen(color, width, LineStyle(pl.spec.lineStyle));
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        QPolygonF line;
        line.reserve(static_cast<int>(pl.y.size()) * (pl.spec.plotStyle == VAL_THIN_STEP ? 2 : 1));
        const Axis &ya = YAxis(g, pl.yaxis);
        const double baseFraction = ya.log ? 0 : std::clamp(Fraction(ya, 0), 0.0, 1.0);
        const double base = r.bottom() - baseFraction * (r.height() - 1);
        auto flush = [&] {
            if (line.size() > 1) p.drawPolyline(line);
            else if (line.size() == 1) p.drawPoint(line[0]);
            line.clear();
        };
        for (size_t i = 0; i < pl.y.size(); ++i) {
            const QPointF pt = ToPixel(g, r, pl.x0 + static_cast<double>(i) * pl.dx, pl.y[i], pl.yaxis);
            if (!Finite(pt.x()) || !Finite(pt.y())) {
                flush();
                continue;
            }
            switch (pl.spec.plotStyle) {
            case VAL_SCATTER: break;
            case VAL_VERTICAL_BAR: p.drawLine(QPointF(pt.x(), base), pt); break;
            case VAL_THIN_STEP:
                if (!line.isEmpty()) line << QPointF(pt.x(), line.back().y());
                line << pt;
                break;
            default: line << pt; break;
            }
        }
        flush();
        if (pl.spec.plotStyle == VAL_SCATTER || pl.spec.plotStyle == VAL_CONNECTED_POINTS) {
            const int every = std::max(1, pl.spec.pointFrequency);
            for (size_t i = 0; i < pl.y.size(); i += every) {
                const QPointF pt = ToPixel(g, r, pl.x0 + static_cast<double>(i) * pl.dx, pl.y[i], pl.yaxis);
                if (Finite(pt.x()) && Finite(pt.y())) DrawMark(p, pt, pl.spec.pointStyle, color);
            }
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const Cursor &cu : g.cursors) {
        const QPointF pt = ToPixel(g, r, cu.x, cu.y, cu.yaxis);
        const QColor color = ToQColor(cu.color);
        p.setPen(QPen(color, 0));
        const bool vertical = cu.style == VAL_LONG_CROSS || cu.style == VAL_VERTICAL_LINE;
        const bool horizontal = cu.style == VAL_LONG_CROSS || cu.style == VAL_HORIZONTAL_LINE;
        if (vertical && Finite(pt.x())) p.drawLine(QPointF(pt.x(), r.top()), QPointF(pt.x(), r.bottom()));
        if (horizontal && Finite(pt.y())) p.drawLine(QPointF(r.left(), pt.y()), QPointF(r.right(), pt.y()));
        if (cu.style == VAL_SHORT_CROSS && Finite(pt.x()) && Finite(pt.y())) {
            p.drawLine(QPointF(pt.x() - 8, pt.y()), QPointF(pt.x() + 8, pt.y()));
            p.drawLine(QPointF(pt.x(), pt.y() - 8), QPointF(pt.x(), pt.y() + 8));
        }
        if (Finite(pt.x()) && Finite(pt.y())) DrawMark(p, pt, cu.pointStyle, color);
    }
    p.restore();
    if (g.border) {
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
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
        if (!c) return;
        QPainter painter(this);
        Render(painter, Graph(*c), size(), TitleOf(*c));
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        Control *c = FindCtrl(panel, id);
        if (!c || event->button() != Qt::LeftButton) return;
        GraphState &g = Graph(*c);
        ComputeRanges(g);
        const QRect r = Layout(g, size(), TitleOf(*c)).plot;
        const QPointF at = event->position();
        // The nearest enabled cursor within a few pixels of the press.
        double best = 5;
        g.dragging = 0;
        for (size_t i = 0; i < g.cursors.size(); ++i) {
            const Cursor &cu = g.cursors[i];
            if (!cu.enabled) continue;
            const QPointF pt = ToPixel(g, r, cu.x, cu.y, cu.yaxis);
            double d;
            if (cu.style == VAL_VERTICAL_LINE) d = std::fabs(at.x() - pt.x());
            else if (cu.style == VAL_HORIZONTAL_LINE) d = std::fabs(at.y() - pt.y());
            else if (cu.style == VAL_LONG_CROSS) d = std::min(std::fabs(at.x() - pt.x()), std::fabs(at.y() - pt.y()));
            else d = std::hypot(at.x() - pt.x(), at.y() - pt.y());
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
        if (!c) return;
        GraphState &g = Graph(*c);
        if (!g.dragging || !(event->buttons() & Qt::LeftButton) || g.dragging > static_cast<int>(g.cursors.size())) return;
        ComputeRanges(g);
        const QRect r = Layout(g, size(), TitleOf(*c)).plot;
        Cursor &cu = g.cursors[g.dragging - 1];
        const double fx = std::clamp((event->position().x() - r.left()) / std::max(1, r.width() - 1), 0.0, 1.0);
        const double fy = std::clamp((r.bottom() - event->position().y()) / std::max(1, r.height() - 1), 0.0, 1.0);
        double x = FromFraction(g.x, fx), y = FromFraction(YAxis(g, cu.yaxis), fy);
        if (cu.mode == VAL_SNAP_TO_POINT) {
            double best = std::numeric_limits<double>::infinity();
            for (const Plot &pl : g.plots) {
                if (pl.yaxis != cu.yaxis) continue;
                for (size_t i = 0; i < pl.y.size(); ++i) {
                    const double px = pl.x0 + static_cast<double>(i) * pl.dx;
                    const QPointF pt = ToPixel(g, r, px, pl.y[i], pl.yaxis);
                    const double d = std::hypot(pt.x() - event->position().x(), pt.y() - event->position().y());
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
        if (!c || event->button() != Qt::LeftButton) return;
        GraphState &g = Graph(*c);
        const int cursor = g.dragging;
        const bool moved = g.moved;
        g.dragging = 0;
        g.moved = false;
        if (cursor && moved && LoopEventsAllowed(panel)) CallCtrl(panel, id, EVENT_COMMIT, cursor, 0);
    }

private:
    int panel, id;
};

void Changed(Control &c)
{
    if (c.widget && Graph(c).refresh) c.widget->update();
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

QWidget *CreateGraph(Control &c, QWidget *parent) { return new GraphWidget(parent, c.panel, c.id); }

int Int(const UiValue &v) { return static_cast<int>(tv_ui_detail::WholeOf(v.number)); }

// Whether an axis may take a mapping and a manual range: a logarithmic axis needs a
// positive lower bound when its range is fixed.
bool Valid(const Axis &a) { return a.scaling == VAL_AUTOSCALE || (a.min < a.max && (!a.log || a.min > 0)); }

int SetGraphAttribute(Control &c, int attribute, const UiValue &v)
{
    GraphState &g = Graph(c);
    Axis &y = YAxis(g, g.activeY);
    if (attribute == ATTR_XNAME || attribute == ATTR_YNAME) {
        if (v.kind != UiValue::Text) return UIEWrongType;
        (attribute == ATTR_XNAME ? g.x : y).name = FromLocal(v.text);
        Changed(c);
        return 0;
    }
    if (v.kind != UiValue::Number) return UIEWrongType;
    const int n = Int(v);
    const double d = v.number;
    auto flag = [&](bool &field) { field = n != 0; return 0; };
    auto colour = [&](int &field) {
        if (n < 0 || n > 0xFFFFFF) return UIEBadAttributeValue;
        field = n;
        return 0;
    };
    auto size = [&](int &field) {
        if (n < 1 || n > 200) return UIEBadAttributeValue;
        field = n;
        return 0;
    };
    auto divisions = [&](int &field) {
        if (n != VAL_AUTO && (n < 1 || n > 100)) return UIEBadAttributeValue;
        field = n;
        return 0;
    };
    auto precision = [&](int &field) {
        if (n != VAL_AUTO && (n < 0 || n > 15)) return UIEBadAttributeValue;
        field = n;
        return 0;
    };
    auto format = [&](int &field) {
        if (n < VAL_DECIMAL_FORMAT || n > VAL_ENGINEERING_FORMAT) return UIEBadAttributeValue;
        field = n;
        return 0;
    };
    auto mapping = [&](Axis &a) {
        if (n != VAL_LINEAR && n != VAL_LOG) return UIEBadAttributeValue;
        Axis test = a;
        test.log = n == VAL_LOG;
        if (!Valid(test)) return UIEBadAttributeValue;
        a.log = test.log;
        return 0;
    };
    auto real = [&](double &field) {
        if (!Finite(d)) return UIEBadAttributeValue;
        field = d;
        return 0;
    };
    auto engUnits = [&](int &field) {
        if (n < -30 || n > 30) return UIEBadAttributeValue;
        field = n;
        return 0;
    };
    int rc = UIEInvalidAttribute;
    switch (attribute) {
    case ATTR_GRAPH_BGCOLOR: rc = colour(g.graphBg); break;
    case ATTR_PLOT_BGCOLOR: rc = colour(g.plotBg); break;
    case ATTR_GRID_COLOR: rc = colour(g.gridColor); break;
    case ATTR_XYNAME_COLOR: rc = colour(g.names.color); break;
    case ATTR_XYLABEL_COLOR: rc = colour(g.labels.color); break;
    case ATTR_XGRID_VISIBLE: rc = flag(g.x.grid); break;
    case ATTR_XLABEL_VISIBLE: rc = flag(g.x.labelVisible); break;
    case ATTR_XFORMAT: rc = format(g.x.format); break;
    case ATTR_XDIVISIONS: rc = divisions(g.x.divisions); break;
    case ATTR_XPRECISION: rc = precision(g.x.precision); break;
    case ATTR_XREVERSE: rc = flag(g.x.reverse); break;
    case ATTR_YGRID_VISIBLE: rc = flag(y.grid); break;
    case ATTR_YLABEL_VISIBLE: rc = flag(y.labelVisible); break;
    case ATTR_YMAP_MODE: rc = mapping(y); break;
    case ATTR_YFORMAT: rc = format(y.format); break;
    case ATTR_YDIVISIONS: rc = divisions(y.divisions); break;
    case ATTR_YPRECISION: rc = precision(y.precision); break;
    case ATTR_YREVERSE: rc = flag(y.reverse); break;
    case ATTR_BORDER_VISIBLE: rc = flag(g.border); break;
    case ATTR_INNER_MARKERS_VISIBLE: rc = flag(g.innerMarkers); break;
    case ATTR_XYNAME_BOLD: rc = flag(g.names.bold); break;
    case ATTR_XYNAME_ITALIC: rc = flag(g.names.italic); break;
    case ATTR_XYNAME_UNDERLINE: rc = flag(g.names.underline); break;
    case ATTR_XYNAME_STRIKEOUT: rc = flag(g.names.strikeOut); break;
    case ATTR_XYNAME_POINT_SIZE: rc = size(g.names.pointSize); break;
    case ATTR_XYLABEL_BOLD: rc = flag(g.labels.bold); break;
    case ATTR_XYLABEL_ITALIC: rc = flag(g.labels.italic); break;
    case ATTR_XYLABEL_UNDERLINE: rc = flag(g.labels.underline); break;
    case ATTR_XYLABEL_STRIKEOUT: rc = flag(g.labels.strikeOut); break;
    case ATTR_XYLABEL_POINT_SIZE: rc = size(g.labels.pointSize); break;
    case ATTR_REFRESH_GRAPH:
        rc = flag(g.refresh);
        if (g.refresh && c.widget) c.widget->update();
        break;
    case ATTR_ACTIVE_YAXIS:
        if (n != VAL_LEFT_YAXIS && n != VAL_RIGHT_YAXIS) return UIEBadAttributeValue;
        g.activeY = n;
        return 0;
    case ATTR_SMOOTH_LINES: rc = flag(g.smooth); break;
    case ATTR_YMARK_ORIGIN: rc = flag(y.markOrigin); break;
    case ATTR_XMARK_ORIGIN: rc = flag(g.x.markOrigin); break;
    case ATTR_XAXIS_GAIN: rc = d == 0 ? UIEBadAttributeValue : real(g.x.gain); break;
    case ATTR_YAXIS_GAIN: rc = d == 0 ? UIEBadAttributeValue : real(y.gain); break;
    case ATTR_XAXIS_OFFSET: rc = real(g.x.offset); break;
    case ATTR_YAXIS_OFFSET: rc = real(y.offset); break;
    case ATTR_XMAP_MODE: rc = mapping(g.x); break;
    case ATTR_XENG_UNITS: rc = engUnits(g.x.engUnits); break;
    case ATTR_YENG_UNITS: rc = engUnits(y.engUnits); break;
    case ATTR_NUM_CURSORS: {
        if (n < 0 || n > kMaxCursors) return UIEBadAttributeValue;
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
    default: return UIEInvalidAttribute;
    }
    if (rc == 0) Changed(c);
    return rc;
}

int GetGraphAttribute(Control &c, int attribute, UiValue &v)
{
    GraphState &g = Graph(c);
    const Axis &y = YAxis(g, g.activeY);
    auto num = [&](double n) { v = UiValue::Of(n); return 0; };
    auto flag = [&](bool b) { return num(b ? 1 : 0); };
    switch (attribute) {
    case ATTR_XNAME: v = UiValue::Of(ToLocal(g.x.name)); return 0;
    case ATTR_YNAME: v = UiValue::Of(ToLocal(y.name)); return 0;
    case ATTR_GRAPH_BGCOLOR: return num(g.graphBg);
    case ATTR_PLOT_BGCOLOR: return num(g.plotBg);
    case ATTR_GRID_COLOR: return num(g.gridColor);
    case ATTR_XYNAME_COLOR: return num(g.names.color);
    case ATTR_XYLABEL_COLOR: return num(g.labels.color);
    case ATTR_XGRID_VISIBLE: return flag(g.x.grid);
    case ATTR_XLABEL_VISIBLE: return flag(g.x.labelVisible);
    case ATTR_XFORMAT: return num(g.x.format);
    case ATTR_XDIVISIONS: return num(g.x.divisions);
    case ATTR_XPRECISION: return num(g.x.precision);
    case ATTR_XREVERSE: return flag(g.x.reverse);
    case ATTR_YGRID_VISIBLE: return flag(y.grid);
    case ATTR_YLABEL_VISIBLE: return flag(y.labelVisible);
    case ATTR_YMAP_MODE: return num(y.log ? VAL_LOG : VAL_LINEAR);
    case ATTR_YFORMAT: return num(y.format);
    case ATTR_YDIVISIONS: return num(y.divisions);
    case ATTR_YPRECISION: return num(y.precision);
    case ATTR_YREVERSE: return flag(y.reverse);
    case ATTR_BORDER_VISIBLE: return flag(g.border);
    case ATTR_INNER_MARKERS_VISIBLE: return flag(g.innerMarkers);
    case ATTR_XYNAME_BOLD: return flag(g.names.bold);
    case ATTR_XYNAME_ITALIC: return flag(g.names.italic);
    case ATTR_XYNAME_UNDERLINE: return flag(g.names.underline);
    case ATTR_XYNAME_STRIKEOUT: return flag(g.names.strikeOut);
    case ATTR_XYNAME_POINT_SIZE: return num(g.names.pointSize > 0 ? g.names.pointSize : QApplication::font().pointSize());
    case ATTR_XYLABEL_BOLD: return flag(g.labels.bold);
    case ATTR_XYLABEL_ITALIC: return flag(g.labels.italic);
    case ATTR_XYLABEL_UNDERLINE: return flag(g.labels.underline);
    case ATTR_XYLABEL_STRIKEOUT: return flag(g.labels.strikeOut);
    case ATTR_XYLABEL_POINT_SIZE: return num(g.labels.pointSize > 0 ? g.labels.pointSize : QApplication::font().pointSize());
    case ATTR_REFRESH_GRAPH: return flag(g.refresh);
    case ATTR_ACTIVE_YAXIS: return num(g.activeY);
    case ATTR_SMOOTH_LINES: return flag(g.smooth);
    case ATTR_YMARK_ORIGIN: return flag(y.markOrigin);
    case ATTR_XMARK_ORIGIN: return flag(g.x.markOrigin);
    case ATTR_XAXIS_GAIN: return num(g.x.gain);
    case ATTR_YAXIS_GAIN: return num(y.gain);
    case ATTR_XAXIS_OFFSET: return num(g.x.offset);
    case ATTR_YAXIS_OFFSET: return num(y.offset);
    case ATTR_XMAP_MODE: return num(g.x.log ? VAL_LOG : VAL_LINEAR);
    case ATTR_XENG_UNITS: return num(g.x.engUnits);
    case ATTR_YENG_UNITS: return num(y.engUnits);
    case ATTR_NUM_CURSORS: return num(static_cast<double>(g.cursors.size()));
    default: return UIEInvalidAttribute;
    }
}

} // namespace

void RegisterGraphControlType()
{
    ControlType t;
    t.name = QStringLiteral("graph");
    t.style = CTRL_GRAPH;
    t.showsLabel = false;  // drawn inside, above the plot area
    t.read = ReadGraph;
    t.create = CreateGraph;
    t.setAttribute = SetGraphAttribute;
    t.getAttribute = GetGraphAttribute;
    RegisterControlType(t);
}

} // namespace tvui

using namespace tvui;

namespace {
int GraphOf(int panel, int control, Control **out)
{
    if (!FindPanel(panel)) return UIEBadPanelHandle;
    Control *c = FindCtrl(panel, control);
    if (!c) return UIEBadControlId;
    if (c->style != CTRL_GRAPH) return UIEWrongType;
    *out = c;
    return 0;
}

bool KnownPlotStyle(int s) { return s >= VAL_THIN_LINE && s <= VAL_CONNECTED_POINTS; }
bool KnownPointStyle(int s) { return (s >= VAL_EMPTY_SQUARE && s <= VAL_SOLID_DIAMOND) || s == VAL_NO_POINT; }
bool KnownLineStyle(int s) { return s >= VAL_SOLID && s <= VAL_DASH_DOT; }

Axis *AxisOf(GraphState &g, int axis)
{
    switch (axis) {
    case VAL_XAXIS: return &g.x;
    case VAL_LEFT_YAXIS: return &g.yl;
    case VAL_RIGHT_YAXIS: return &g.yr;
    default: return nullptr;
    }
}

Cursor *CursorOf(Control &c, int cursor)
{
    GraphState &g = Graph(c);
    if (cursor < 1 || cursor > static_cast<int>(g.cursors.size())) return nullptr;
    return &g.cursors[static_cast<size_t>(cursor) - 1];
}
} // namespace

int PlotSeries(int panel, int control, std::vector<double> y, double x0, double dx, const PlotSpec &spec)
{
    Control *c;
    if (int rc = GraphOf(panel, control, &c); rc < 0) return rc;
    if (!KnownPlotStyle(spec.plotStyle) || !KnownPointStyle(spec.pointStyle) || !KnownLineStyle(spec.lineStyle) ||
        spec.pointFrequency < 1 || !Finite(x0) || !Finite(dx))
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

int DeleteGraphPlot(int panel, int control, int plotHandle, int refresh)
{
    Control *c;
    if (int rc = GraphOf(panel, control, &c); rc < 0) return rc;
    GraphState &g = Graph(*c);
    if (plotHandle == VAL_ALL_PLOTS) {
        g.plots.clear();
    } else {
        auto it = std::find_if(g.plots.begin(), g.plots.end(), [&](const Plot &p) { return p.handle == plotHandle; });
        if (it == g.plots.end()) return UIEBadAttributeValue;
        g.plots.erase(it);
    }
    if (refresh != VAL_NO_DRAW) Changed(*c);
    if (refresh == VAL_IMMEDIATE_DRAW && c->widget && c->widget->isVisible()) c->widget->repaint();
    return 0;
}

int GetNumGraphPlots(int panel, int control, int *count)
{
    Control *c;
    if (int rc = GraphOf(panel, control, &c); rc < 0) return rc;
    if (count) *count = static_cast<int>(Graph(*c).plots.size());
    return 0;
}

int RefreshGraph(int panel, int control)
{
    Control *c;
    if (int rc = GraphOf(panel, control, &c); rc < 0) return rc;
    if (c->widget) c->widget->update();
    return 0;
}

int SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max)
{
    Control *c;
    if (int rc = GraphOf(panel, control, &c); rc < 0) return rc;
    GraphState &g = Graph(*c);
    Axis *a = AxisOf(g, axis);
    if (!a) return UIEBadAttributeValue;
    Axis test = *a;
    switch (mode) {
    case VAL_MANUAL:
        if (!Finite(min) || !Finite(max)) return UIEBadAttributeValue;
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
    default: return UIEBadAttributeValue;
    }
    if (!Valid(test)) return UIEBadAttributeValue;
    *a = test;
    Changed(*c);
    return 0;
}

int GetAxisScalingMode(int panel, int control, int axis, int *mode, double *min, double *max)
{
    Control *c;
    if (int rc = GraphOf(panel, control, &c); rc < 0) return rc;
    GraphState &g = Graph(*c);
    Axis *a = AxisOf(g, axis);
    if (!a) return UIEBadAttributeValue;
    ComputeRanges(g);
    if (mode) *mode = a->scaling;
    if (min) *min = a->lo;
    if (max) *max = a->hi;
    return 0;
}

int SetGraphCursor(int panel, int control, int cursor, double x, double y)
{
    Control *c;
    if (int rc = GraphOf(panel, control, &c); rc < 0) return rc;
    Cursor *cu = CursorOf(*c, cursor);
    if (!cu) return UIEIndexOutOfRange;
    if (!Finite(x) || !Finite(y)) return UIEBadAttributeValue;
    cu->x = x;
    cu->y = y;
    Changed(*c);
    return 0;
}

int GetGraphCursor(int panel, int control, int cursor, double *x, double *y)
{
    Control *c;
    if (int rc = GraphOf(panel, control, &c); rc < 0) return rc;
    Cursor *cu = CursorOf(*c, cursor);
    if (!cu) return UIEIndexOutOfRange;
    if (x) *x = cu->x;
    if (y) *y = cu->y;
    return 0;
}

int SetCursorAttribute(int panel, int control, int cursor, int attribute, int value)
{
    Control *c;
    if (int rc = GraphOf(panel, control, &c); rc < 0) return rc;
    Cursor *cu = CursorOf(*c, cursor);
    if (!cu) return UIEIndexOutOfRange;
    switch (attribute) {
    case ATTR_CROSS_HAIR_STYLE:
        if (value < VAL_LONG_CROSS || value > VAL_SHORT_CROSS) return UIEBadAttributeValue;
        cu->style = value;
        break;
    case ATTR_CURSOR_POINT_STYLE:
        if (!KnownPointStyle(value)) return UIEBadAttributeValue;
        cu->pointStyle = value;
        break;
    case ATTR_CURSOR_MODE:
        if (value != VAL_SNAP_TO_POINT && value != VAL_FREE_FORM) return UIEBadAttributeValue;
        cu->mode = value;
        break;
    case ATTR_CURSOR_COLOR:
        if (value < 0 || value > 0xFFFFFF) return UIEBadAttributeValue;
        cu->color = value;
        break;
    case ATTR_CURSOR_YAXIS:
        if (value != VAL_LEFT_YAXIS && value != VAL_RIGHT_YAXIS) return UIEBadAttributeValue;
        cu->yaxis = value;
        break;
    case ATTR_CURSOR_ENABLED:
        cu->enabled = value != 0;
        break;
    default: return UIEInvalidAttribute;
    }
    Changed(*c);
    return 0;
}

int GetCursorAttribute(int panel, int control, int cursor, int attribute, int *value)
{
    Control *c;
    if (int rc = GraphOf(panel, control, &c); rc < 0) return rc;
    Cursor *cu = CursorOf(*c, cursor);
    if (!cu) return UIEIndexOutOfRange;
    int v;
    switch (attribute) {
    case ATTR_CROSS_HAIR_STYLE: v = cu->style; break;
    case ATTR_CURSOR_POINT_STYLE: v = cu->pointStyle; break;
    case ATTR_CURSOR_MODE: v = cu->mode; break;
    case ATTR_CURSOR_COLOR: v = cu->color; break;
    case ATTR_CURSOR_YAXIS: v = cu->yaxis; break;
    case ATTR_CURSOR_ENABLED: v = cu->enabled ? 1 : 0; break;
    default: return UIEInvalidAttribute;
    }
    if (value) *value = v;
    return 0;
}
