// The loaded projection, the image corners, the click's position and the grid lines.

#include "geo/Grid.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/Geometry.h"

namespace {

// The grid's state at its start values: ResetGrid puts this back whole.
struct GridState {
    double upLeftX = 0.0, upLeftY = 0.0, lowRightX = 0.0, lowRightY = 0.0;
    double latInterval = StartLatInterval, lonInterval = StartLonInterval;
    double latMin = StartLatMin, lonMin = StartLonMin;
    double latMax = StartLatMax, lonMax = StartLonMax;
    double latPref = StartLatPref, lonPref = StartLonPref;
    int doGrid = 0, doGridLabel = 0;
    int gridColor = 0x00FF00, gridBcgColor = 0x808080;
    std::string gridFileName, gridPathName;
    // A drawing that a bound cuts is still to say so (AnnounceGridCuts).
    bool cutsToAnnounce = false;
};
GridState State;

// The loaded projection, or none. Kept until it is replaced.
mapx_handle GridMap = nullptr;

}  // namespace

double &UpLeftX = State.upLeftX, &UpLeftY = State.upLeftY;
double &LowRightX = State.lowRightX, &LowRightY = State.lowRightY;
double &LatInterval = State.latInterval;
double &LonInterval = State.lonInterval;
double &LatMin = State.latMin;
double &LonMin = State.lonMin;
double &LatMax = State.latMax;
double &LonMax = State.lonMax;
double &LatPref = State.latPref;
double &LonPref = State.lonPref;
int &DoGrid = State.doGrid;
int &DoGridLabel = State.doGridLabel;
int &GridColor = State.gridColor;
int &GridBcgColor = State.gridBcgColor;
std::string &GridFileName = State.gridFileName;
std::string &GridPathName = State.gridPathName;

void ResetGrid()
{
    UnloadGridMap();
    State = GridState{};
}

namespace {

// The corner pairs differ (a comparison with a NaN counts as equal).
bool CornersDiffer()
{
    return (UpLeftX < LowRightX || UpLeftX > LowRightX)
           && (UpLeftY < LowRightY || UpLeftY > LowRightY);
}

// Whole degrees, minutes and seconds of an angle's size, each truncated toward zero.
struct Dms {
    int degrees, minutes, seconds;
};

int WholeOf(double v)
{
    if (!(v >= 0))
        return 0;
    return v >= INT_MAX ? INT_MAX : static_cast<int>(v);
}

Dms Split(double angle)
{
    const double size = std::fabs(angle);
    const double d = std::trunc(size);
    const double minutes = (size - d) * 60.0;
    const double m = std::trunc(minutes);
    const double s = std::trunc((minutes - m) * 60.0);
    return {WholeOf(d), WholeOf(m), WholeOf(s)};
}

// One sample of a line: false when the projection refuses it; else *point is its view point, or
// NoPoint when it lies beyond twice the view's size from the view's top-left corner.
bool SamplePoint(double lat, double lon, const ViewPlacement &view, Point *point)
{
    double vx = 0, vy = 0;
    if (!GridViewPosition(lat, lon, view, &vx, &vy))
        return false;
    const double xBound = 2.0 * view.width, yBound = 2.0 * view.height;
    constexpr double IntBound = 2147483647.0;
    if (!(std::fabs(vx) <= xBound && std::fabs(vy) <= yBound && std::fabs(vx) < IntBound
          && std::fabs(vy) < IntBound)) {
        *point = NoPoint;
        return true;
    }
    *point = {static_cast<int>(vx), static_cast<int>(vy)};
    return true;
}

using SegmentSink = std::function<void(Point from, Point to)>;

// One parallel (fixed latitude, longitude running) or meridian (fixed longitude, latitude
// running) from `from` to `to`, both included, sampled every `step`, its segments handed to
// `segment`. A refused sample is passed over (the segment then bridges it); a sample out of range
// breaks the line. False when the budget of samples ran out before the line's end.
bool LineSegments(bool parallel, double fixed, double from, double to, double step,
                  const ViewPlacement &view, long &budget, const SegmentSink &segment)
{
    auto sample = [&](double running, Point *point) {
        return parallel ? SamplePoint(fixed, running, view, point)
                        : SamplePoint(running, fixed, view, point);
    };
    if (budget <= 0)
        return false;
    --budget;
    Point previous = NoPoint;
    if (!sample(from, &previous))
        previous = NoPoint;
    if (!UsableInterval(step))
        return true;
    for (double v = from;;) {
        const double next = v + step;
        if (next == v)  // the step no longer moves along the line
            return !(v < to);
        v = next;
        if (!(v <= to))
            return true;
        if (budget <= 0)
            return false;
        --budget;
        Point current;
        if (!sample(v, &current))
            continue;
        if (!IsNoPoint(previous) && !IsNoPoint(current))
            segment(previous, current);
        previous = current;
    }
}

// The samples of a line from `from` to `to` every `step`, as LineSegments takes them (a step that
// no longer moves along the line counts every sample it would need).
double LineSamples(double from, double to, double step)
{
    if (!UsableInterval(step) || !(from < to))
        return 1;
    return std::floor((to - from) / step) + 1;
}

std::string Degrees(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g\xC2\xB0", v);
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The projection

int GridLoaded()
{
    return GridMap != nullptr;
}

void UnloadGridMap()
{
    close_mapx(GridMap);
    GridMap = nullptr;
}

void LoadGridMap(const std::string &path)
{
    UnloadGridMap();
    GridMap = init_mapx(path.c_str());
}

void SetGridMap(mapx_handle map)
{
    if (map == GridMap)
        return;
    UnloadGridMap();
    GridMap = map;
}

// ---------------------------------------------------------------------------------------
// Positions

int UsingGrid()
{
    return GridMap && CornersDiffer() ? 1 : 0;
}

void ImageToMap(int c, int r, double *x, double *y)
{
    const double width = static_cast<double>(Width), height = static_cast<double>(Height);
    // -r in 64 bits: the negation of the lowest int stays a number.
    const double negatedRow = static_cast<double>(-static_cast<int64_t>(r));
    *x = (static_cast<double>(c) * (LowRightX - UpLeftX)) / width + UpLeftX;
    *y = (negatedRow * (LowRightY - UpLeftY)) / height - UpLeftY;
}

void MapToImage(double x, double y, double *c, double *r)
{
    *c = ((x - UpLeftX) / (LowRightX - UpLeftX)) * static_cast<double>(Width);
    *r = ((-y - UpLeftY) / (LowRightY - UpLeftY)) * static_cast<double>(Height);
}

std::string LatLonReadout(double lat, double lon)
{
    const Dms a = Split(lat), o = Split(lon);
    char text[96];
    std::snprintf(text, sizeof text, "Click: %d\xC2\xB0%02d'%02d\"%c %d\xC2\xB0%02d'%02d\"%c",
                  a.degrees, a.minutes, a.seconds, lat > 0 ? 'N' : 'S', o.degrees, o.minutes,
                  o.seconds, lon > 0 ? 'E' : 'W');
    return text;
}

GridClick GridClickAt(int px, int py)
{
    GridClick click;
    click.active = UsingGrid();
    if (!click.active)
        return click;
    double x = 0, y = 0, la = 0, lo = 0;
    ImageToMap(px, py, &x, &y);
    click.valid =
        inverse_xy_mapx(GridMap, x, y, &la, &lo) == 0 && std::isfinite(la) && std::isfinite(lo);
    if (click.valid) {
        click.lat = la;
        click.lon = lo;
    }
    return click;
}

std::string GridClickReadout(const GridClick &click)
{
    return click.valid ? LatLonReadout(click.lat, click.lon) : "Click: Invalid lat/lon";
}

void GetGridPos(double lat, double lon, int *px, int *py)
{
    *px = NoPoint.x;
    *py = NoPoint.y;
    if (!UsingGrid())
        return;
    double x = 0, y = 0;
    if (forward_xy_mapx(GridMap, lat, lon, &x, &y) != 0 || !std::isfinite(x) || !std::isfinite(y))
        return;
    double c = 0, r = 0;
    MapToImage(x, y, &c, &r);
    c = std::trunc(c);
    r = std::trunc(r);
    // Not finite, or beyond the int range: no position (NaN fails both comparisons).
    if (!(c >= INT_MIN && c <= INT_MAX && r >= INT_MIN && r <= INT_MAX))
        return;
    *px = static_cast<int>(c);
    *py = static_cast<int>(r);
}

// ---------------------------------------------------------------------------------------
// The overlay

bool UsableInterval(double interval)
{
    return std::isfinite(interval) && interval > 0;
}

std::vector<double> GridLines(double min, double max, double interval, bool lastIncluded, bool *cut)
{
    std::vector<double> lines;
    if (cut)
        *cut = false;
    if (!UsableInterval(interval))
        return lines;
    const double first = std::ceil(min / interval) * interval;
    const double last = std::floor(max / interval) * interval;
    for (double v = first; lastIncluded ? v <= last : v < last;) {
        // Another line is due: past the bound, or when the interval no longer moves to it, the
        // rest is left out.
        if (lines.size() >= static_cast<size_t>(MaxGridLines)) {
            if (cut)
                *cut = true;
            break;
        }
        lines.push_back(v);
        const double next = v + interval;
        if (next == v) {
            if (cut)
                *cut = v < last;
            break;
        }
        v = next;
    }
    return lines;
}

bool GridViewPosition(double lat, double lon, const ViewPlacement &view, double *vx, double *vy)
{
    double x = 0, y = 0;
    if (!GridMap || forward_xy_mapx(GridMap, lat, lon, &x, &y) != 0 || !std::isfinite(x)
        || !std::isfinite(y))
        return false;
    double c = 0, r = 0;
    MapToImage(x, y, &c, &r);
    *vx = (c - view.xmin) / view.zoom;
    *vy = (r - view.ymin) / view.zoom;
    return true;
}

bool GridFamiliesCut(double perParallel, double perMeridian, double bound, GridCuts &cuts)
{
    bool parallelsCut = false, meridiansCut = false;
    const double parallels =
        static_cast<double>(GridLines(LatMin, LatMax, LatInterval, true, &parallelsCut).size());
    const double meridians =
        static_cast<double>(GridLines(LonMin, LonMax, LonInterval, false, &meridiansCut).size());
    if (!parallelsCut && !meridiansCut
        && parallels * perParallel + meridians * perMeridian <= bound)
        return false;
    cuts.latInterval |= parallelsCut || !meridiansCut;
    cuts.lonInterval |= meridiansCut || !parallelsCut;
    return true;
}

void GridLineCuts(GridCuts &cuts)
{
    // A line may take one sample more than its count by the rounding of the repeated additions.
    if (GridFamiliesCut(LineSamples(LonMin, LonMax, LonInterval / 10) + 1,
                        LineSamples(LatMin, LatMax, LatInterval / 10) + 1,
                        static_cast<double>(MaxGridSamples), cuts))
        cuts.lines = true;
}

void GridLineSegments(const ViewPlacement &view, const SegmentSink &segment)
{
    GridCuts cuts;
    GridLineCuts(cuts);
    if (cuts.lines)
        return;
    long budget = MaxGridSamples;
    for (double lat : GridLines(LatMin, LatMax, LatInterval, true))
        LineSegments(true, lat, LonMin, LonMax, LonInterval / 10, view, budget, segment);
    for (double lon : GridLines(LonMin, LonMax, LonInterval, false))
        LineSegments(false, lon, LatMin, LatMax, LatInterval / 10, view, budget, segment);
}

std::string GridCutsText(const GridCuts &cuts)
{
    std::string text = "The grid is too fine to be drawn: neither its lines nor its labels are "
                       "drawn.\nRaise the ";
    if (cuts.latInterval && cuts.lonInterval)
        text += "latitude or the longitude interval (now " + Degrees(LatInterval) + " and "
                + Degrees(LonInterval) + ")";
    else if (cuts.latInterval)
        text += "latitude interval (now " + Degrees(LatInterval) + ")";
    else
        text += "longitude interval (now " + Degrees(LonInterval) + ")";
    text += " in the [File][Grid] menu.";
    return text;
}

void AnnounceGridCuts(bool due)
{
    State.cutsToAnnounce = due;
}

bool TakeGridCutsAnnouncement()
{
    const bool due = State.cutsToAnnounce;
    State.cutsToAnnounce = false;
    return due;
}
