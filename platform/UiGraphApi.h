#pragma once

// Graphs (platform/UserInterface.h): plots, axes and cursors.

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>
#include "platform/UiBasics.h"

// ---------------------------------------------------------------------------------------
// Graphs: plots of series against the index or a uniform x, on the X axis and a left or a
// right Y axis, with cursors the user can drag. Drawn by the platform; plots are copies.

// axes
inline constexpr int VAL_XAXIS = 0;
inline constexpr int VAL_LEFT_YAXIS = 1;
inline constexpr int VAL_RIGHT_YAXIS = 2;
// scaling modes (SetAxisScalingMode)
inline constexpr int VAL_MANUAL = 0;
inline constexpr int VAL_AUTOSCALE = 1;
inline constexpr int VAL_LOCK = 2;  // keeps the range autoscaling last gave
// axis mapping (ATTR_XMAP_MODE, ATTR_YMAP_MODE)
inline constexpr int VAL_LINEAR = 0;
inline constexpr int VAL_LOG = 1;
// automatic divisions and precision
inline constexpr int VAL_AUTO = -1;
// axis label formats (ATTR_XFORMAT, ATTR_YFORMAT; VAL_DECIMAL_FORMAT and VAL_HEX_FORMAT too)
inline constexpr int VAL_SCIENTIFIC_FORMAT = 2;
inline constexpr int VAL_ENGINEERING_FORMAT = 3;
// plot styles
inline constexpr int VAL_THIN_LINE = 0;
inline constexpr int VAL_SCATTER = 1;
inline constexpr int VAL_VERTICAL_BAR = 2;
inline constexpr int VAL_THICK_LINE = 3;
inline constexpr int VAL_FAT_LINE = 4;
inline constexpr int VAL_THIN_STEP = 5;
inline constexpr int VAL_CONNECTED_POINTS = 6;  // a thin line with the point style's marks
// point styles (plots and cursors)
inline constexpr int VAL_EMPTY_SQUARE = 0;
inline constexpr int VAL_SOLID_SQUARE = 1;
inline constexpr int VAL_SIMPLE_DOT = 2;
inline constexpr int VAL_EMPTY_CIRCLE = 3;
inline constexpr int VAL_SOLID_CIRCLE = 4;
inline constexpr int VAL_CROSS = 5;
inline constexpr int VAL_X = 6;
inline constexpr int VAL_SOLID_DIAMOND = 7;
inline constexpr int VAL_NO_POINT = 24;
// line styles (VAL_SOLID = 0 above)
inline constexpr int VAL_DASH = 1;
inline constexpr int VAL_DOT = 2;
inline constexpr int VAL_DASH_DOT = 3;
// DeleteGraphPlot
inline constexpr int VAL_ALL_PLOTS = -1;
inline constexpr int VAL_DELAYED_DRAW = 0;
inline constexpr int VAL_IMMEDIATE_DRAW = 1;
inline constexpr int VAL_NO_DRAW = 2;
// cross-hair styles (ATTR_CROSS_HAIR_STYLE)
inline constexpr int VAL_LONG_CROSS = 0;
inline constexpr int VAL_VERTICAL_LINE = 1;  // a new cursor's style
inline constexpr int VAL_HORIZONTAL_LINE = 2;
inline constexpr int VAL_NO_CROSS = 3;
inline constexpr int VAL_SHORT_CROSS = 4;
// cursor modes (ATTR_CURSOR_MODE)
inline constexpr int VAL_SNAP_TO_POINT = 0;  // a dragged cursor jumps to the nearest plot point
inline constexpr int VAL_FREE_FORM = 1;      // it stays where it is put

// Graph attributes (SetCtrlAttribute / GetCtrlAttribute). The Y attributes act on the
// active Y axis (ATTR_ACTIVE_YAXIS).
inline constexpr int ATTR_GRAPH_BGCOLOR = 1080;  // int colour: around the plot area
inline constexpr int ATTR_PLOT_BGCOLOR = 1081;   // int colour: the plot area
inline constexpr int ATTR_GRID_COLOR = 1082;
inline constexpr int ATTR_XYNAME_COLOR = 1083;   // the axis names' font (set 2) ...
inline constexpr int ATTR_XYLABEL_COLOR = 1085;  // ... and the axis numbers' font (set 3)
inline constexpr int ATTR_XNAME = 1086;          // string
inline constexpr int ATTR_XGRID_VISIBLE = 1087;
inline constexpr int ATTR_XLABEL_VISIBLE = 1088;  // the axis's numbers and its name
inline constexpr int ATTR_XFORMAT = 1089;
inline constexpr int ATTR_XDIVISIONS = 1090;  // VAL_AUTO or 1..100
inline constexpr int ATTR_XPRECISION = 1091;  // VAL_AUTO or 0..15 digits
inline constexpr int ATTR_XREVERSE = 1092;    // values grow to the left
inline constexpr int ATTR_YNAME = 1093;
inline constexpr int ATTR_YGRID_VISIBLE = 1094;
inline constexpr int ATTR_YLABEL_VISIBLE = 1095;
inline constexpr int ATTR_YMAP_MODE = 1096;  // VAL_LINEAR / VAL_LOG
inline constexpr int ATTR_YFORMAT = 1097;
inline constexpr int ATTR_YDIVISIONS = 1098;
inline constexpr int ATTR_YPRECISION = 1099;
inline constexpr int ATTR_YREVERSE = 1100;               // values grow downwards
inline constexpr int ATTR_BORDER_VISIBLE = 1101;         // a frame around the plot area
inline constexpr int ATTR_INNER_MARKERS_VISIBLE = 1102;  // tick marks inside the plot area
inline constexpr int ATTR_XYNAME_BOLD = 1103;
inline constexpr int ATTR_XYNAME_ITALIC = 1104;
inline constexpr int ATTR_XYNAME_UNDERLINE = 1105;
inline constexpr int ATTR_XYNAME_STRIKEOUT = 1106;
inline constexpr int ATTR_XYNAME_POINT_SIZE = 1107;
inline constexpr int ATTR_XYLABEL_BOLD = 1111;
inline constexpr int ATTR_XYLABEL_ITALIC = 1112;
inline constexpr int ATTR_XYLABEL_UNDERLINE = 1113;
inline constexpr int ATTR_XYLABEL_STRIKEOUT = 1114;
inline constexpr int ATTR_XYLABEL_POINT_SIZE = 1115;
inline constexpr int ATTR_REFRESH_GRAPH = 1117;  // 1: redraw after every change, 0: at RefreshGraph
inline constexpr int ATTR_ACTIVE_YAXIS = 1118;   // VAL_LEFT_YAXIS / VAL_RIGHT_YAXIS
inline constexpr int ATTR_SMOOTH_LINES = 1120;   // anti-aliased plot lines
inline constexpr int ATTR_YMARK_ORIGIN = 1121;   // a line at y = 0
inline constexpr int ATTR_XAXIS_GAIN = 1124;     // double: shown value = gain x value + offset
inline constexpr int ATTR_YAXIS_GAIN = 1125;
inline constexpr int ATTR_XAXIS_OFFSET = 1126;
inline constexpr int ATTR_YAXIS_OFFSET = 1127;
inline constexpr int ATTR_NUM_CURSORS = 1140;  // 0..10
inline constexpr int ATTR_XMAP_MODE = 1141;
inline constexpr int ATTR_XENG_UNITS = 1144;  // numbers shown divided by 10^n (linear axes)
inline constexpr int ATTR_YENG_UNITS = 1145;
inline constexpr int ATTR_XMARK_ORIGIN = 1150;  // a line at x = 0
// cursor attributes (SetCursorAttribute / GetCursorAttribute)
inline constexpr int ATTR_CROSS_HAIR_STYLE = 1200;
inline constexpr int ATTR_CURSOR_POINT_STYLE = 1201;
inline constexpr int ATTR_CURSOR_MODE = 1202;
inline constexpr int ATTR_CURSOR_COLOR = 1203;
inline constexpr int ATTR_CURSOR_YAXIS = 1204;
inline constexpr int ATTR_CURSOR_ENABLED = 1205;  // 0: shown, but the user cannot move it

// Graph events: the clicks as on other controls; a cursor the user dragged raises
// EVENT_COMMIT when it is let go (eventData1 = the cursor's number). A click that moves no
// cursor raises no commit.

namespace tv_ui_detail {
template <typename T> constexpr int PlotTypeCode()
{
    if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char>)
        return VAL_CHAR;
    else if constexpr (std::is_same_v<T, unsigned char>)
        return VAL_UNSIGNED_CHAR;
    else if constexpr (std::is_same_v<T, short>)
        return VAL_SHORT_INTEGER;
    else if constexpr (std::is_same_v<T, unsigned short>)
        return VAL_UNSIGNED_SHORT_INTEGER;
    else if constexpr (std::is_same_v<T, int>)
        return VAL_INTEGER;
    else if constexpr (std::is_same_v<T, unsigned int>)
        return VAL_UNSIGNED_INTEGER;
    else if constexpr (std::is_same_v<T, float>)
        return VAL_FLOAT;
    else if constexpr (std::is_same_v<T, double>)
        return VAL_DOUBLE;
    else
        static_assert(sizeof(T) == 0, "unsupported plot data type");
}
}  // namespace tv_ui_detail

struct PlotSpec {
    int plotStyle = VAL_THIN_LINE, pointStyle = VAL_NO_POINT, lineStyle = VAL_SOLID;
    int pointFrequency = 1, color = VAL_BLACK;
};
// The untyped forms behind PlotY and PlotWaveform: the points as doubles.
int PlotSeries(int panel, int control, std::vector<double> y, double x0, double dx,
               const PlotSpec &spec);

// y against its index 0 .. n-1; yDataType must name T (VAL_UNSIGNED_INTEGER for uint32_t,
// VAL_DOUBLE for double, ...), else UIEWrongType. Returns the plot's handle (> 0).
template <typename T>
inline int PlotY(int panel, int control, const T *y, int numPoints, int yDataType, int plotStyle,
                 int pointStyle, int lineStyle, int pointFrequency, int color)
{
    if (yDataType != tv_ui_detail::PlotTypeCode<T>())
        return UIEWrongType;
    if (numPoints < 0 || (numPoints > 0 && !y))
        return UIEBadAttributeValue;
    std::vector<double> v(y, y + numPoints);
    return PlotSeries(panel, control, std::move(v), 0.0, 1.0,
                      PlotSpec{plotStyle, pointStyle, lineStyle, pointFrequency, color});
}
// Point i at x = x0 + i dx, y = gain x y[i] + offset.
template <typename T>
inline int PlotWaveform(int panel, int control, const T *y, int numPoints, int yDataType,
                        double gain, double offset, double x0, double dx, int plotStyle,
                        int pointStyle, int lineStyle, int pointFrequency, int color)
{
    if (yDataType != tv_ui_detail::PlotTypeCode<T>())
        return UIEWrongType;
    if (numPoints < 0 || (numPoints > 0 && !y))
        return UIEBadAttributeValue;
    std::vector<double> v(static_cast<size_t>(numPoints));
    for (int i = 0; i < numPoints; ++i)
        v[i] = gain * static_cast<double>(y[i]) + offset;
    return PlotSeries(panel, control, std::move(v), x0, dx,
                      PlotSpec{plotStyle, pointStyle, lineStyle, pointFrequency, color});
}
// plotHandle VAL_ALL_PLOTS removes every plot.
int DeleteGraphPlot(int panel, int control, int plotHandle, int refresh);
int GetNumGraphPlots(int panel, int control, int *count);
int RefreshGraph(int panel, int control);
// Manual scaling needs min < max, and min > 0 on a logarithmic axis; refused settings
// change nothing. With VAL_AUTOSCALE or VAL_LOCK min and max are not used.
int SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max);
// The mode and the range in use (autoscaled ranges as last drawn or computed).
int GetAxisScalingMode(int panel, int control, int axis, int *mode, double *min, double *max);
// Cursors are numbered from 1 to ATTR_NUM_CURSORS; positions in axis values.
int SetGraphCursor(int panel, int control, int cursor, double x, double y);
int GetGraphCursor(int panel, int control, int cursor, double *x, double *y);
int SetCursorAttribute(int panel, int control, int cursor, int attribute, int value);
int GetCursorAttribute(int panel, int control, int cursor, int attribute, int *value);
