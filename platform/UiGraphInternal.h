#pragma once

// The graph control's model, shared by its two sources: UiGraph.cpp (the model, its
// attributes, the graph calls and the widget's mouse input) and UiGraphDraw.cpp (axis
// ticks, layout and painting).

#include "platform/UiControlModel.h"

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <cmath>
#include <vector>

class QPainter;

namespace tvui::graph {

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

inline Axis &YAxis(GraphState &g, int which)
{
    return which == VAL_RIGHT_YAXIS ? g.yr : g.yl;
}

inline bool Finite(double v)
{
    return std::isfinite(v);
}

// Brings each axis's range in use up to date: the manual or locked range, else the data's
// (UiGraph.cpp).
void ComputeRanges(GraphState &g);

// ---------------------------------------------------------------------------------------
// Drawing (UiGraphDraw.cpp)

struct Frame {
    QRect plot;          // the plot area
    bool right = false;  // the right Y axis is drawn
};

// The graph's own label (its label text and label font), drawn at the top of the control.
struct Title {
    QString text;
    QFont font;
    int color = VAL_BLACK;
};

Title TitleOf(const Control &c);
// Where the plot area lies in a graph of the given size, the axes' numbers and names and
// the title around it.
Frame Layout(GraphState &g, QSize size, const Title &title = Title());
// The pixel of a point in axis values, against the X axis and the given Y axis: the axis's low
// end on the plot area's first column (last row), its high end on the last column (first row).
QPointF ToPixel(const GraphState &g, const QRect &r, double x, double y, int yaxis);
// The column of a value of the X axis, the row of a value of a Y axis, as ToPixel gives them.
double ColumnOf(const Axis &a, const QRect &r, double v);
double RowOf(const Axis &a, const QRect &r, double v);
// The axis value at a fraction (0 at the low end, 1 at the high end) of its length.
double FromFraction(const Axis &a, double f);
// Paints the whole graph: background, title, axes, plots and cursors. Ranges are brought
// up to date first.
void Render(QPainter &p, GraphState &g, QSize size, const Title &title);

}  // namespace tvui::graph
