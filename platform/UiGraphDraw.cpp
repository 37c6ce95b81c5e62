// Drawing graphs: where an axis puts a value, its ticks and their numbers, the layout of
// the plot area, and painting the whole control with QPainter.

#include "platform/UiGraphInternal.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tvui::graph {

// ---------------------------------------------------------------------------------------
// Axes: values along them, ticks and the numbers at the ticks

namespace {

// Where a value falls along an axis of `length` pixels, 0 at the low end.
double Fraction(const Axis &a, double v)
{
    double f;
    // A value at or below zero has no place on a logarithmic axis, so it gives NaN; ColumnOf and
    // RowOf pass that on and the drawing code tests it with Finite to skip the point. Example: lo
    // 1, hi 100, v 10 gives (1 - 0) / (2 - 0) = 0.5.
    if (a.log) {
        if (v <= 0)
            return std::numeric_limits<double>::quiet_NaN();
        f = (std::log10(v) - std::log10(a.lo)) / (std::log10(a.hi) - std::log10(a.lo));
    } else {
        // Linear example: lo 0, hi 10, v 2.5 gives 0.25, and a reversed axis turns that into 0.75.
        // Values outside lo..hi give fractions outside 0..1.
        f = (v - a.lo) / (a.hi - a.lo);
    }
    return a.reverse ? 1 - f : f;
}

}  // namespace

// Undoes Fraction: the reversal is taken out first, then the fraction is mapped back along the
// linear or decade scale, so on a log axis from 1 to 100 a fraction of 0.5 gives 10.
double FromFraction(const Axis &a, double f)
{
    if (a.reverse)
        f = 1 - f;
    if (a.log)
        return std::pow(10.0, std::log10(a.lo) + f * (std::log10(a.hi) - std::log10(a.lo)));
    return a.lo + f * (a.hi - a.lo);
}

namespace {

QFont MakeFont(const Font &f)
{
    // Starts from the application's font, so only a point size above zero overrides its size; the
    // four style flags are always applied.
    QFont font = QApplication::font();
    if (f.pointSize > 0)
        font.setPointSize(f.pointSize);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

std::vector<double> Ticks(const Axis &a, int lengthPx, int spacingPx)
{
    std::vector<double> ticks;
    // No ticks when hi is not above lo, which also catches NaN bounds.
    if (!(a.hi > a.lo))
        return ticks;
    if (a.log) {
        if (!(a.lo > 0) || !Finite(a.hi))
            return ticks;
        // Decades of doubles lie within +-330.
        const int first =
            static_cast<int>(std::clamp(std::ceil(std::log10(a.lo) - 1e-9), -330.0, 330.0));
        const int last =
            static_cast<int>(std::clamp(std::floor(std::log10(a.hi) + 1e-9), -330.0, 330.0));
        // Ranges of fewer than two whole decades also get ticks at 2 and 5 times each power of
        // ten. Example: lo 1, hi 50 gives first 0, last 1, so the ticks are 1, 2, 5, 10, 20, 50.
        const bool fine = last - first < 2;
        // Starting a decade below first lets the 2 and 5 marks of that decade fall in range. For
        // example, lo 3 gives first 1, and the loop for e = 0 adds 5.
        for (int e = first - 1; e <= last; ++e) {
            for (double m : {1.0, 2.0, 5.0}) {
                if (m != 1.0 && !fine)
                    continue;
                const double v = m * std::pow(10.0, e);
                // The relative tolerance keeps decade ends that pow and log10 round slightly off.
                if (v >= a.lo * (1 - 1e-9) && v <= a.hi * (1 + 1e-9))
                    ticks.push_back(v);
            }
        }
        return ticks;
    }
    // Fixed divisions give divisions + 1 evenly spaced ticks, both ends included; 0..10 with 4
    // divisions gives 0, 2.5, 5, 7.5, 10.
    if (a.divisions > 0) {
        for (int i = 0; i <= a.divisions; ++i)
            ticks.push_back(a.lo + (a.hi - a.lo) * i / a.divisions);
        return ticks;
    }
    // Automatic ticks aim for one per spacingPx pixels, then round the step up to 1, 2, 5 or 10
    // times a power of ten. Example: 400 px at 80 px spacing wants 5; range 0..7 gives raw 1.4, p
    // 1, step 2, and ticks 0, 2, 4, 6.
    const int wanted = std::max(1, lengthPx / std::max(1, spacingPx));
    const double raw = (a.hi - a.lo) / wanted;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    double step = p;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * p;
        if (step >= raw)
            break;
    }
    if (!(step > 0) || !Finite(step))
        return ticks;
    // The first multiple of step at or above lo; the small bias keeps lo itself when the division
    // lands a hair above a whole number.
    const double start = std::ceil(a.lo / step - 1e-9) * step;
    // By count, so that a step below the values' resolution cannot stall the walk.
    for (int i = 0; i <= 2 * wanted + 2; ++i) {
        const double v = start + i * step;
        if (!(v <= a.hi + step * 1e-9))
            break;
        // A tick equal to the one before means the step vanished in rounding at this magnitude.
        if (!ticks.empty() && v == ticks.back())
            break;
        // A value within a billionth of the step from zero is snapped to exactly 0, so it cannot
        // print as a tiny residue or a negative zero.
        ticks.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
    }
    return ticks;
}

QString FormatTick(const Axis &a, double v, double step)
{
    // Numbers show the value through the axis gain and offset. Engineering units divide linear
    // axes only; with engUnits 3, a shown 2500 becomes 2.5.
    double shown = a.gain * v + a.offset;
    if (!a.log && a.engUnits)
        shown /= std::pow(10.0, a.engUnits);
    switch (a.format) {
    case VAL_HEX_FORMAT:
        // Values too large for a long long, or not finite, fall back to plain decimal.
        if (!Finite(shown) || std::fabs(shown) > 9e18)
            return QString::number(shown);
        {
            const long long n = std::llround(shown);
            // Negative values show their magnitude after a minus sign, e.g. -255 gives -0xFF.
            return QLatin1String(n < 0 ? "-0x" : "0x")
                   + QString::number(n < 0 ? -n : n, 16).toUpper();
        }
    case VAL_SCIENTIFIC_FORMAT:
        // VAL_AUTO precision (any negative) means one decimal here and in engineering format.
        return QString::number(shown, 'e', a.precision >= 0 ? a.precision : 1);
    case VAL_ENGINEERING_FORMAT: {
        if (shown == 0)
            return QStringLiteral("0");
        if (!Finite(shown))
            return QString::number(shown);
        // The exponent is the multiple of three at or below the magnitude: 12345 gives log10 4.09,
        // then e = 3 and 12.3e3; 0.005 gives e = -3 and 5.0e-3.
        int e = static_cast<int>(std::floor(std::log10(std::fabs(shown)) / 3)) * 3;
        return QStringLiteral("%1e%2")
            .arg(
                QString::number(shown / std::pow(10.0, e), 'f', a.precision >= 0 ? a.precision : 1))
            .arg(e);
    }
    default: {
        int digits = a.precision;
        // Automatic decimals give enough digits to resolve the tick step as shown, e.g. a step of
        // 0.05 gives ceil(1.3) = 2 digits, and a step of 1 or more gives none.
        if (digits < 0) {
            const double s = std::fabs(a.gain * step);
            digits = s > 0 && s < 1
                         ? static_cast<int>(std::clamp(std::ceil(-std::log10(s) - 1e-9), 0.0, 10.0))
                         : 0;
            // Log ticks differ by decades, so the digits follow each value instead, e.g. 0.02
            // needs 2 digits and 20 needs none; both cases are held within 0..10.
            if (a.log) {
                const double m = std::fabs(shown);
                digits =
                    m > 0 && m < 1
                        ? static_cast<int>(std::clamp(std::ceil(-std::log10(m) - 1e-9), 0.0, 10.0))
                        : 0;
            }
            digits = std::clamp(digits, 0, 10);
        }
        return QString::number(shown, 'f', digits);
    }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Layout

Title TitleOf(const Control &c)
{
    // The control's label becomes the graph's title, with the same font rule as MakeFont.
    Title t;
    t.text = c.labelText;
    t.font = QApplication::font();
    if (c.labelPointSize > 0)
        t.font.setPointSize(c.labelPointSize);
    t.font.setBold(c.labelBold);
    t.font.setItalic(c.labelItalic);
    t.font.setUnderline(c.labelUnderline);
    t.font.setStrikeOut(c.labelStrikeOut);
    t.color = c.labelColor;
    return t;
}

Frame Layout(GraphState &g, QSize size, const Title &title)
{
    // Finds the plot rectangle by measuring margins: Y numbers and names at the sides, X numbers
    // and name below, and the title above.
    Frame f;
    f.right = false;
    // A right axis margin is made only when some plot uses the right Y axis; otherwise a fixed 12
    // px is left.
    for (const Plot &p : g.plots)
        f.right |= p.yaxis == VAL_RIGHT_YAXIS;
    const QFontMetrics lm(MakeFont(g.labels)), nm(MakeFont(g.names));
    auto yWidth = [&](const Axis &a) {
        int w = 0;
        if (a.labelVisible) {
            // The tick spacing of 40 px matches DrawAxes, so the widest number measured here is
            // one that will be drawn.
            const auto ticks = Ticks(a, size.height(), 40);
            const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
            for (double t : ticks)
                w = std::max(w, lm.horizontalAdvance(FormatTick(a, t, step)));
            w += 7;  // the tick, the frame and a gap
            if (!a.name.isEmpty())
                w += nm.height() + 4;
        }
        // At least 8 px, so the frame and outer ticks fit even with the numbers hidden.
        return std::max(w, 8);
    };
    int left = yWidth(g.yl);
    int right = f.right ? yWidth(g.yr) : 12;
    int bottom = 8;
    if (g.x.labelVisible)
        bottom = lm.height() + 7 + (g.x.name.isEmpty() ? 0 : nm.height() + 2);
    // Half a number's height plus 4 px keeps the top Y number, centred on its tick, inside the
    // control; a title adds its own height.
    const int top =
        lm.height() / 2 + 4 + (title.text.isEmpty() ? 0 : QFontMetrics(title.font).height() + 2);
    auto plot = [&] {
        // Rebuilt from the current left and right, which the loop below can widen; at least 1 px
        // each way.
        return QRect(left, top, std::max(1, size.width() - left - right),
                     std::max(1, size.height() - top - bottom));
    };
    f.plot = plot();
    if (!g.x.labelVisible)
        return f;
    // The x axis's numbers are centred on their ticks: the sides widen until the first and the
    // last lie wholly inside the graph, a pixel off its edges (a wider side moves the ticks,
    // hence a few rounds).
    for (int round = 0; round < 4; ++round) {
        const auto ticks = Ticks(g.x, f.plot.width(), 80);
        const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
        double outLeft = 0, outRight = 0;
        for (double t : ticks) {
            const double w = lm.horizontalAdvance(FormatTick(g.x, t, step));
            const double from = ColumnOf(g.x, f.plot, t) - w / 2.0;
            // How far a number starts left of column 1. For example, a number starting at x = -5
            // gives 6, and the left margin grows by 6 px.
            outLeft = std::max(outLeft, 1 - from);
            outRight = std::max(outRight, from + w - (size.width() - 1));
        }
        if (outLeft <= 0 && outRight <= 0)
            break;
        left += static_cast<int>(std::ceil(outLeft));
        right += static_cast<int>(std::ceil(outRight));
        f.plot = plot();
    }
    return f;
}

QPointF ToPixel(const GraphState &g, const QRect &r, double x, double y, int yaxis)
{
    // Only VAL_RIGHT_YAXIS picks the right axis; any other value maps on the left.
    const Axis &ya = yaxis == VAL_RIGHT_YAXIS ? g.yr : g.yl;
    return QPointF(ColumnOf(g.x, r, x), RowOf(ya, r, y));
}

double ColumnOf(const Axis &a, const QRect &r, double v)
{
    // Scaled by width - 1 so that fraction 1 lands on r.right(), the last pixel column; e.g. left
    // 50 and width 101 put fraction 0.5 at column 100. NaN passes through.
    return r.left() + Fraction(a, v) * (r.width() - 1);
}

double RowOf(const Axis &a, const QRect &r, double v)
{
    // Measured up from the bottom row, since larger values are drawn higher.
    return r.bottom() - Fraction(a, v) * (r.height() - 1);
}

// ---------------------------------------------------------------------------------------
// Painting

namespace {

void DrawMark(QPainter &p, QPointF at, int style, const QColor &color)
{
    // Marks are about 7 px across and centred on the point. The painter's pen and brush are saved
    // and restored, so the caller's are kept.
    const double r = 3;
    p.save();
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    switch (style) {
    case VAL_NO_POINT:
        break;
    case VAL_SOLID_SQUARE:
        p.fillRect(QRectF(at.x() - r, at.y() - r, 2 * r + 1, 2 * r + 1), color);
        break;
    case VAL_SIMPLE_DOT:
        p.fillRect(QRectF(at.x() - 1, at.y() - 1, 2, 2), color);
        break;
    case VAL_EMPTY_CIRCLE:
        p.drawEllipse(at, r, r);
        break;
    case VAL_SOLID_CIRCLE:
        p.setBrush(color);
        p.drawEllipse(at, r, r);
        break;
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
        d << QPointF(at.x(), at.y() - r - 1) << QPointF(at.x() + r + 1, at.y())
          << QPointF(at.x(), at.y() + r + 1) << QPointF(at.x() - r - 1, at.y());
        p.setBrush(color);
        p.drawPolygon(d);
        break;
    }
    // Unlisted styles, VAL_EMPTY_SQUARE among them, draw an empty square.
    default:
        p.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r));
        break;
    }
    p.restore();
}

Qt::PenStyle LineStyle(int style)
{
    // Unknown values, VAL_SOLID among them, draw solid.
    switch (style) {
    case VAL_DASH:
        return Qt::DashLine;
    case VAL_DOT:
        return Qt::DotLine;
    case VAL_DASH_DOT:
        return Qt::DashDotLine;
    default:
        return Qt::SolidLine;
    }
}

void DrawAxes(QPainter &p, GraphState &g, const Frame &f)
{
    const QRect &r = f.plot;
    const QFont labelFont = MakeFont(g.labels), nameFont = MakeFont(g.names);
    const QFontMetrics lm(labelFont), nm(nameFont);
    const int tick = 4;
    // Outer ticks start beyond the frame, which lies one pixel outside the plot area.
    // X axis
    {
        // The 80 px X spacing and 40 px Y spacing match Layout, so the margins it measured fit
        // these numbers.
        const auto ticks = Ticks(g.x, r.width(), 80);
        const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
        for (double t : ticks) {
            const double px = ColumnOf(g.x, r, t);
            if (g.x.grid) {
                p.setPen(QPen(ToQColor(g.gridColor), 0, Qt::DotLine));
                p.drawLine(QPointF(px, r.top()), QPointF(px, r.bottom()));
            }
            p.setPen(QPen(Qt::black, 0));
            // Inner ticks rise into the plot area from its bottom edge; outer ones start 2 px
            // below, past the frame at bottom + 1.
            if (g.innerMarkers)
                p.drawLine(QPointF(px, r.bottom()), QPointF(px, r.bottom() - tick));
            else
                p.drawLine(QPointF(px, r.bottom() + 2), QPointF(px, r.bottom() + 1 + tick));
            if (g.x.labelVisible) {
                p.setFont(labelFont);
                p.setPen(ToQColor(g.labels.color));
                const QString s = FormatTick(g.x, t, step);
                const int w = lm.horizontalAdvance(s);
                p.drawText(QPointF(px - w / 2.0, r.bottom() + tick + 2 + lm.ascent()), s);
            }
        }
        if (g.x.labelVisible && !g.x.name.isEmpty()) {
            p.setFont(nameFont);
            p.setPen(ToQColor(g.names.color));
            p.drawText(QRect(r.left(), r.bottom() + tick + 3 + lm.height(), r.width(), nm.height()),
                       Qt::AlignCenter, g.x.name);
        }
    }
    // Y axes
    for (int side : {VAL_LEFT_YAXIS, VAL_RIGHT_YAXIS}) {
        if (side == VAL_RIGHT_YAXIS && !f.right)
            continue;
        Axis &a = YAxis(g, side);
        const auto ticks = Ticks(a, r.height(), 40);
        const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
        const bool left = side == VAL_LEFT_YAXIS;
        for (double t : ticks) {
            const double py = RowOf(a, r, t);
            if (a.grid) {
                p.setPen(QPen(ToQColor(g.gridColor), 0, Qt::DotLine));
                p.drawLine(QPointF(r.left(), py), QPointF(r.right(), py));
            }
            p.setPen(QPen(Qt::black, 0));
            // Points away from the plot for outer ticks and into it for inner ones: -1 on the left
            // outside, +1 on the left inside, and the reverse on the right.
            const double dir = (left ? -1 : 1) * (g.innerMarkers ? -1 : 1);
            if (g.innerMarkers) {
                const double edge = left ? r.left() : r.right();
                p.drawLine(QPointF(edge, py), QPointF(edge + dir * (tick - 1), py));
            } else {
                const double frame = left ? r.left() - 1 : r.right() + 1;
                p.drawLine(QPointF(frame + dir, py), QPointF(frame + dir * tick, py));
            }
            if (a.labelVisible) {
                p.setFont(labelFont);
                p.setPen(ToQColor(g.labels.color));
                const QString s = FormatTick(a, t, step);
                const int w = lm.horizontalAdvance(s);
                // Left numbers end just short of the ticks; right numbers start just past them.
                const double x = left ? r.left() - tick - 3 - w : r.right() + tick + 4;
                // Lowering the baseline by half the ascent centres the number on its tick.
                p.drawText(QPointF(x, py + lm.ascent() / 2.0 - 1), s);
            }
        }
        if (a.labelVisible && !a.name.isEmpty()) {
            p.save();
            p.setFont(nameFont);
            p.setPen(ToQColor(g.names.color));
            if (left) {
                // Names sit at the control's edges, centred on the plot area; the left one reads
                // upwards and the right one downwards.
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

}  // namespace

void Render(QPainter &p, GraphState &g, QSize size, const Title &title)
{
    // Ranges come first: autoscaled axes must be known before Layout can measure tick numbers and
    // before any value is placed.
    ComputeRanges(g);
    const Frame f = Layout(g, size, title);
    const QRect &r = f.plot;
    p.fillRect(QRect(QPoint(0, 0), size), ToQColor(g.graphBg));
    if (!title.text.isEmpty()) {
        p.setFont(title.font);
        p.setPen(ToQColor(title.color));
        p.drawText(QRect(0, 2, size.width(), QFontMetrics(title.font).height()),
                   Qt::AlignHCenter | Qt::AlignTop, title.text);
    }
    p.fillRect(r, ToQColor(g.plotBg));
    DrawAxes(p, g, f);
    p.save();
    // Plots, origin lines and cursors are clipped to the plot area; the axes above are drawn
    // outside it.
    p.setClipRect(r);
    p.setRenderHint(QPainter::Antialiasing, g.smooth);
    // Whole coordinates name pixels: drawn without smoothing they fill that pixel; smoothed,
    // they are the pixel's centre.
    if (g.smooth)
        p.translate(0.5, 0.5);
    if (g.x.markOrigin) {
        // On a log axis Fraction(0) is NaN, so no origin line is drawn there.
        const double px = ColumnOf(g.x, r, 0);
        p.setPen(QPen(Qt::gray, 0));
        if (Finite(px))
            p.drawLine(QPointF(px, r.top()), QPointF(px, r.bottom()));
    }
    for (int side : {VAL_LEFT_YAXIS, VAL_RIGHT_YAXIS}) {
        const Axis &a = YAxis(g, side);
        if (!a.markOrigin)
            continue;
        const double py = RowOf(a, r, 0);
        p.setPen(QPen(Qt::gray, 0));
        if (Finite(py))
            p.drawLine(QPointF(r.left(), py), QPointF(r.right(), py));
    }
    for (const Plot &pl : g.plots) {
        const QColor color = ToQColor(pl.spec.color);
        // Width 0 is Qt's cosmetic one-pixel pen, used for every style except thick and fat lines.
        const int width = pl.spec.plotStyle == VAL_THICK_LINE ? 2
                          : pl.spec.plotStyle == VAL_FAT_LINE ? 3
                                                              : 0;
        QPen pen(color, width, LineStyle(pl.spec.lineStyle));
        // A thin line's square cap is its last pixel, which a flat cap leaves out.
        pen.setCapStyle(width == 0 ? Qt::SquareCap : Qt::FlatCap);
        p.setPen(pen);
        QPolygonF line;
        line.reserve(static_cast<int>(pl.y.size()) * (pl.spec.plotStyle == VAL_THIN_STEP ? 2 : 1));
        const Axis &ya = YAxis(g, pl.yaxis);
        // Bars grow from y = 0, clamped into the plot area, or from the bottom on a log axis.
        // Range -5..5 puts the base in the middle; range 2..10 clamps it to the bottom.
        const double baseFraction = ya.log ? 0 : std::clamp(Fraction(ya, 0), 0.0, 1.0);
        const double base = r.bottom() - baseFraction * (r.height() - 1);
        // Draws the run gathered so far, a lone point as a dot. Calling it at a non-finite point
        // breaks the line there instead of joining across the gap.
        auto flush = [&] {
            if (line.size() > 1)
                p.drawPolyline(line);
            else if (line.size() == 1)
                p.drawPoint(line[0]);
            line.clear();
        };
        for (size_t i = 0; i < pl.y.size(); ++i) {
            const QPointF pt =
                ToPixel(g, r, pl.x0 + static_cast<double>(i) * pl.dx, pl.y[i], pl.yaxis);
            if (!Finite(pt.x()) || !Finite(pt.y())) {
                flush();
                continue;
            }
            switch (pl.spec.plotStyle) {
            case VAL_SCATTER:
                break;
            case VAL_VERTICAL_BAR:
                p.drawLine(QPointF(pt.x(), base), pt);
                break;
            case VAL_THIN_STEP:
                // A step goes across at the previous height to the new x, then up or down to the
                // point.
                if (!line.isEmpty())
                    line << QPointF(pt.x(), line.back().y());
                line << pt;
                break;
            default:
                line << pt;
                break;
            }
        }
        flush();
        // Marks come after all lines so they lie on top; every pointFrequency-th point is marked
        // from index 0, and a frequency of 0 or less counts as 1.
        if (pl.spec.plotStyle == VAL_SCATTER || pl.spec.plotStyle == VAL_CONNECTED_POINTS) {
            const int every = std::max(1, pl.spec.pointFrequency);
            for (size_t i = 0; i < pl.y.size(); i += every) {
                const QPointF pt =
                    ToPixel(g, r, pl.x0 + static_cast<double>(i) * pl.dx, pl.y[i], pl.yaxis);
                if (Finite(pt.x()) && Finite(pt.y()))
                    DrawMark(p, pt, pl.spec.pointStyle, color);
            }
        }
    }
    // Cursors are drawn unsmoothed and on whole pixels so their lines stay one pixel sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (g.smooth)
        p.translate(-0.5, -0.5);
    for (const Cursor &cu : g.cursors) {
        const QPointF pt = ToPixel(g, r, cu.x, cu.y, cu.yaxis);
        const QColor color = ToQColor(cu.color);
        p.setPen(QPen(color, 0));
        // A cursor with a finite x but not a finite y still gets its vertical line, and the other
        // way round; the short cross has 8 px arms and needs both.
        const bool vertical = cu.style == VAL_LONG_CROSS || cu.style == VAL_VERTICAL_LINE;
        const bool horizontal = cu.style == VAL_LONG_CROSS || cu.style == VAL_HORIZONTAL_LINE;
        if (vertical && Finite(pt.x()))
            p.drawLine(QPointF(pt.x(), r.top()), QPointF(pt.x(), r.bottom()));
        if (horizontal && Finite(pt.y()))
            p.drawLine(QPointF(r.left(), pt.y()), QPointF(r.right(), pt.y()));
        if (cu.style == VAL_SHORT_CROSS && Finite(pt.x()) && Finite(pt.y())) {
            p.drawLine(QPointF(pt.x() - 8, pt.y()), QPointF(pt.x() + 8, pt.y()));
            p.drawLine(QPointF(pt.x(), pt.y() - 8), QPointF(pt.x(), pt.y() + 8));
        }
        if (Finite(pt.x()) && Finite(pt.y()))
            DrawMark(p, pt, cu.pointStyle, color);
    }
    // Restoring lifts the clip, so the border can be drawn just outside the plot area.
    p.restore();
    if (g.border) {
        // Around the plot area, so that no point of it is drawn over.
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 0));
        p.setBrush(Qt::NoBrush);
        // QRect's right and bottom lie inside it and drawRect covers one more pixel each way, so
        // this outline runs one pixel outside the plot area on all four sides.
        p.drawRect(r.adjusted(-1, -1, 0, 0));
    }
}

}  // namespace tvui::graph
