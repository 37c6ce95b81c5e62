// The annotations of the view: scale bar, direction arrow, profile line.

#include "display/Annotations.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <utility>

#include "display/OverlayPainter.h"
#include "display/Units.h"
#include "display/ViewState.h"
#include "platform/Saturation.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

int ScaleWidth = 40;
int ArrowColor = 0xFF0000;
int ArrowTextColor = 0xFFFF00;
int ArrowTextBackground = 0x000000;

std::string ArrowText;
int ArrowX = 0;
int ArrowY = 0;

int ProfileX[2] = {-1, -1};
int ProfileY[2] = {-1, -1};
const int ProfileColor = 0xFF0000;

namespace {

constexpr int ArrowLength = 25;
constexpr int ArrowBox = 55;
constexpr int ArrowTip = ArrowBox / 2;       // the tip's view column and row: 27
constexpr int HeadLength = ArrowLength / 5;  // 5
constexpr double HeadAngle = 30.0 * std::numbers::pi / 180.0;

// A canvas coordinate from a wider one, held within the int range (the canvas clips it).
int Coord(long long v)
{
    return SaturatedInt(v);
}
int Coord(double v)
{
    // A NaN fails this test too, so it becomes INT_MIN.
    if (!(v >= static_cast<double>(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(v));
}

struct Segment {
    Point from, to;
};

// The lines twice: a halo 3 pixels wide in the text background, then the lines 1 pixel wide in
// the arrow colour; each line on both canvases before the next.
void DrawWithHalo(OverlayPainter &painter, std::initializer_list<Segment> lines)
{
    // The halo pass runs first, so the 1-pixel lines are drawn over it and keep a dark border.
    for (const auto &[width, color] :
         {std::pair{3, ArrowTextBackground}, std::pair{1, ArrowColor}}) {
        painter.SolidPen(width, color);
        for (const Segment &s : lines)
            painter.Line(s.from, s.to);
    }
}

void DrawLabel(OverlayPainter &painter, const std::string &text, Point anchor, int alignment)
{
    painter.Pen(ATTR_PEN_COLOR, ArrowTextColor);
    painter.Pen(ATTR_PEN_FILL_COLOR, ArrowTextBackground);
    painter.Text(text, anchor, alignment);
}

// The value rounded to a whole number ("%.0f"), as text: every digit of it, however large.
std::string RoundedText(double value)
{
    // DBL_MAX has 309 integer digits, so any finite value fits here in "%.0f".
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

}  // namespace

void DrawScale()
{
    int height = 0;
    // The canvas height is read before the unit check; without a physical unit nothing is drawn.
    GetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_HEIGHT, &height);
    if (!HasPhysicalUnit())
        return;
    // With height 300, b is 285, the bar lies on row 295 and the ticks rise to row 290. With
    // ScaleWidth 40 the bar spans columns 2 to 41, and the label starts at column 43.
    const long long b = static_cast<long long>(height) - 15;
    const int left = 2;
    const int right = Coord(static_cast<long long>(ScaleWidth) + 1);
    const int bar = Coord(b + 10), tickTop = Coord(b + 5);
    OverlayPainter painter;
    DrawWithHalo(painter, {
                              {{left, bar}, {right, bar}},
                              {{left, bar}, {left, tickTop}},
                              {{right, bar}, {right, tickTop}},
                          });
    DrawLabel(painter, ScaleLabel(), {Coord(static_cast<long long>(ScaleWidth) + 3), tickTop},
              VAL_CENTER_LEFT);
}

std::string ScaleLabel()
{
    const double value = static_cast<double>(UnitsPerPixel)
                         * (static_cast<double>(Zoom) * static_cast<double>(ScaleWidth));
    return RoundedText(value) + Unit;
}

void DrawArrow()
{
    if (ArrowText.empty())
        return;
    const long long zoom = Zoom;
    // This is the file point under the tip: the region's corner plus 27 view pixels, each Zoom
    // file pixels wide.
    const long long xc = static_cast<long long>(Xmin) + ArrowTip * zoom;
    const long long yc = static_cast<long long>(Ymin) + ArrowTip * zoom;
    // atan2(0, 0) is 0, so a target under the tip gives an arrow pointing right.
    const double theta =
        std::atan2(static_cast<double>(ArrowY - yc), static_cast<double>(ArrowX - xc));
    // For theta 0, dx is 25 and dy is 0, so the shaft runs from (2, 27) to the tip at (27, 27).
    const int dx = static_cast<int>(std::trunc(ArrowLength * std::cos(theta)));
    const int dy = static_cast<int>(std::trunc(ArrowLength * std::sin(theta)));
    const Point tip{ArrowTip, ArrowTip};
    // Head ends point back from the tip, 30 degrees to each side. For theta 0 one end is at (22,
    // 24).
    auto head = [&](double angle) {
        return Point{Coord(ArrowTip + HeadLength * std::cos(angle)),
                     Coord(ArrowTip + HeadLength * std::sin(angle))};
    };
    OverlayPainter painter;
    DrawWithHalo(painter, {
                              {{ArrowTip - dx, ArrowTip - dy}, tip},
                              {tip, head(theta + std::numbers::pi + HeadAngle)},
                              {tip, head(theta + std::numbers::pi - HeadAngle)},
                          });

    int h = 0, w = 0;
    GetTextDisplaySize(ArrowText.c_str(), OverlayFont, &h, &w);
    // Offsetting by half the larger text dimension along the arrow's direction moves the label's
    // centre past the tip, away from the shaft.
    const int half = (h > w ? h : w) / 2;
    const int ox = static_cast<int>(std::trunc(std::cos(theta) * half));
    const int oy = static_cast<int>(std::trunc(std::sin(theta) * half));
    DrawLabel(painter, ArrowText, {ArrowTip + ox, ArrowTip + oy}, VAL_CENTER_CENTER);
}

void DrawProfileLine()
{
    if (ProfileX[0] == -1 || ProfileX[1] == -1 || ProfileY[0] == -1 || ProfileY[1] == -1)
        return;
    OverlayPainter painter;
    painter.SolidPen(1, ProfileColor);
    // A zoom of 0 is treated as 1 so the division cannot fault.
    const long long zoom = Zoom != 0 ? Zoom : 1;
    auto at = [&](int i) {
        return Point{Coord((static_cast<long long>(ProfileX[i]) - Xmin) / zoom),
                     Coord((static_cast<long long>(ProfileY[i]) - Ymin) / zoom)};
    };
    painter.Line(at(0), at(1));
}
