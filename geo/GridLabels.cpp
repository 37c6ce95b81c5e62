// The grid's labels: their candidate positions, their texts and their drawing.

#include "geo/GridLabels.h"

#include <cmath>
#include <cstdio>

#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

std::string LabelText(double value, char letter)
{
    // A value of any size gets its whole text: at most 309 digits.
    char text[400];
    std::snprintf(text, sizeof text, "%.0f\xC2\xB0%c", std::fabs(value), letter);
    return text;
}

void DrawLabel(const std::string &text, double vx, double vy)
{
    const Point anchor{static_cast<int>(vx), static_cast<int>(vy)};
    CanvasDrawTextAtPoint(PnlView, VIEW_CANVAS, text.c_str(), "NIAppMetaFont", anchor,
                          VAL_CENTER_CENTER);
    CanvasDrawTextAtPoint(PnlView, VIEW_MAPPED_CANVAS, text.c_str(), "NIAppMetaFont", anchor,
                          VAL_CENTER_CENTER);
}

// One line's label: the line lies at `value` of its own family; its candidates run along it with
// the other family's interval and preferred value, within `min`..`max`, until their size reaches
// `end`. `parallel` tells which coordinate the line fixes.
void LabelLine(bool parallel, double value, double pref, double interval, double min,
               double max, double end, const ViewPlacement &view, long &projections)
{
    const double right = static_cast<double>(view.width) - LabelMargin;
    const double bottom = static_cast<double>(view.height) - LabelMargin;
    for (int i = 0; i < MaxLabelCandidates; ++i) {
        const double c = LabelCandidate(pref, interval, i);
        if (!std::isfinite(c) || std::fabs(c) >= end)
            return;
        if (c < min || c > max)
            continue;
        if (projections <= 0)
            return;
        --projections;
        double vx = 0, vy = 0;
        if (!GridViewPosition(parallel ? value : c, parallel ? c : value, view, &vx, &vy))
            continue;
        if (!(vx >= LabelMargin && vx <= right && vy >= LabelMargin && vy <= bottom))
            continue;
        DrawLabel(parallel ? ParallelLabel(value) : MeridianLabel(value), vx, vy);
        return;
    }
}

}  // namespace

double LabelCandidate(double pref, double interval, int index)
{
    const int steps = (index + 1) / 2;
    const double k = index % 2 == 1 ? steps : -steps;
    return std::floor(pref / interval) * interval + k * interval + interval / 2;
}

std::string ParallelLabel(double lat)
{
    return LabelText(lat, lat >= 0 ? 'N' : 'S');
}

std::string MeridianLabel(double lon)
{
    return LabelText(lon, lon >= 0 ? 'E' : 'W');
}

void DrawGridLabels(const ViewPlacement &view)
{
    // Each family needs both intervals: its own to space its lines, the other's to place labels.
    if (!UsableInterval(LatInterval) || !UsableInterval(LonInterval))
        return;
    long projections = MaxLabelProjections;
    for (double lat : GridLines(LatMin, LatMax, LatInterval, true))
        LabelLine(true, lat, LonPref, LonInterval, LonMin, LonMax, 360.0, view, projections);
    for (double lon : GridLines(LonMin, LonMax, LonInterval, false))
        LabelLine(false, lon, LatPref, LatInterval, LatMin, LatMax, 180.0, view, projections);
}
