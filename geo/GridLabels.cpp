// The grid's labels: their candidate positions, their texts and their places.

#include "geo/GridLabels.h"

#include "geo/Cover.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

std::string LabelText(double value, char letter)
{
    // A value of any size gets its whole text: at most 309 digits.
    char text[400];
    const double size = std::fabs(value);
    // The finest a label tells is a thousandth of an arcsecond; a line on a whole degree (to that
    // precision) reads in whole degrees alone.
    constexpr double PerDegree = 3600000.0, PerMinute = 60000.0, PerSecond = 1000.0;
    const double thousandths = std::round(size * PerDegree);
    if (!(thousandths < 0x1p53) || std::fmod(thousandths, PerDegree) == 0) {
        std::snprintf(text, sizeof text, "%.0f\xC2\xB0%c", size, letter);
        return text;
    }
    // Below 2^53 every part is a whole number held exactly.
    const double degrees = std::floor(thousandths / PerDegree);
    const double rest = thousandths - degrees * PerDegree;
    const int minutes = static_cast<int>(rest / PerMinute);
    const int inMinute = static_cast<int>(rest - minutes * PerMinute);
    if (inMinute == 0) {
        std::snprintf(text, sizeof text, "%.0f\xC2\xB0%02d'%c", degrees, minutes, letter);
        return text;
    }
    const int whole = inMinute / static_cast<int>(PerSecond);
    int fraction = inMinute % static_cast<int>(PerSecond);
    if (fraction == 0) {
        std::snprintf(text, sizeof text, "%.0f\xC2\xB0%02d'%02d\"%c", degrees, minutes, whole,
                      letter);
        return text;
    }
    int digits = 3;
    for (; fraction % 10 == 0; fraction /= 10)
        --digits;
    std::snprintf(text, sizeof text, "%.0f\xC2\xB0%02d'%02d.%0*d\"%c", degrees, minutes, whole,
                  digits, fraction, letter);
    return text;
}

// Candidate k (0, +1, -1, +2, ...) of a search about `pref` every `interval`.
double CandidateAt(double pref, double interval, double k)
{
    return std::floor(pref / interval) * interval + k * interval + interval / 2;
}

// The farthest candidate step looked at: beyond it, steps no longer fit a double exactly.
constexpr int64_t FarStep = int64_t{1} << 52;

// The first k of lo..hi at which `holds` is true, given that it is false before some k and true
// from there on; hi + 1 when it holds nowhere.
template <class Test> int64_t FirstHolding(int64_t lo, int64_t hi, Test holds)
{
    int64_t a = lo, b = hi + 1;
    while (a < b) {
        const int64_t m = a + (b - a) / 2;
        if (holds(m))
            b = m;
        else
            a = m + 1;
    }
    return a;
}

// The search of one family's labels along each of its lines: candidates every `interval` of the
// other family about its preferred value `pref`, within `min`..`max`, until their size reaches
// `end`. The candidates outside the limits are stepped over at once: the ones within form one run
// of steps lowest..highest, tried in the search's order up to its end.
struct LabelSearch {
    double pref, interval;
    int64_t lowest, highest;  // the steps k within the limits
    int64_t endIndex;         // the search's index that ends it (step 0 is index 0, step k > 0
                              // index 2k - 1, step -k index 2k)

    double At(int64_t k) const { return CandidateAt(pref, interval, static_cast<double>(k)); }
    bool UpTried(int64_t k) const { return k <= highest && 2 * k - 1 < endIndex; }
    bool DownTried(int64_t k) const { return k >= lowest && -2 * k < endIndex; }
};

LabelSearch SearchOf(double pref, double interval, double min, double max, double end)
{
    LabelSearch s{pref, interval, 0, 0, 0};
    auto ends = [&](int64_t k) { return !(std::fabs(s.At(k)) < end); };
    // The search ends at the first candidate in its order whose size reaches `end`. The
    // candidates grow with k: once step 0 lies within the end, each side reaches it once and
    // stays there.
    if (!ends(0)) {
        const int64_t upEnd = FirstHolding(1, FarStep, ends);
        const int64_t downEnd = FirstHolding(1, FarStep, [&](int64_t m) { return ends(-m); });
        s.endIndex = std::min(2 * upEnd - 1, 2 * downEnd);
    }
    s.lowest = FirstHolding(-FarStep, FarStep, [&](int64_t k) { return s.At(k) >= min; });
    s.highest = FirstHolding(-FarStep, FarStep, [&](int64_t k) { return s.At(k) > max; }) - 1;
    return s;
}

// How many candidates a line's search tries at most: those within the limits before its end.
double Candidates(const LabelSearch &s)
{
    // Up: steps k >= 1 with 2k - 1 < endIndex, that is k <= endIndex / 2.
    const int64_t firstUp = std::max<int64_t>(1, s.lowest);
    const int64_t lastUp = std::min(s.highest, s.endIndex / 2);
    // Down: steps k <= 0 with -2k < endIndex, that is -k <= (endIndex - 1) / 2.
    const int64_t firstDown = std::min<int64_t>(0, s.highest);
    const int64_t lastDown = std::max(s.lowest, -((s.endIndex - 1) / 2));
    const int64_t up = lastUp >= firstUp ? lastUp - firstUp + 1 : 0;
    const int64_t down = s.endIndex > 0 && firstDown >= lastDown ? firstDown - lastDown + 1 : 0;
    return static_cast<double>(up) + static_cast<double>(down);
}

// One line's label: the line lies at `value` of its own family (`parallel` tells which
// coordinate it fixes), its candidates are those of `search`. The label goes to `labels` at the
// first candidate whose anchor lies LabelMargin inside the view and whose text lies wholly in it,
// unless its box there would come nearer than `gap` pixels to a label already placed (`drawn`):
// then the line has no label, and the one placed first stays readable.
void LabelLine(bool parallel, double value, const LabelSearch &search, const ViewPlacement &view,
               const LabelMeasure &measure, int gap, CoverMask &drawn,
               std::vector<GridLabel> &labels)
{
    const std::string text = parallel ? ParallelLabel(value) : MeridianLabel(value);
    const Rect box = measure(text);
    const double right = static_cast<double>(view.width) - LabelMargin;
    const double bottom = static_cast<double>(view.height) - LabelMargin;
    auto inside = [&](int at, int offset, int size, uint32_t extent) {
        const int64_t from = int64_t{at} + offset;
        return from >= 0 && from + size <= int64_t{extent};
    };
    int64_t up = std::max<int64_t>(1, search.lowest), down = std::min<int64_t>(0, search.highest);
    for (;;) {
        const bool upNext = search.UpTried(up);
        const bool downNext = search.DownTried(down);
        if (!upNext && !downNext)
            return;
        const int64_t k = upNext && (!downNext || 2 * up - 1 < -2 * down) ? up++ : down--;
        const double c = search.At(k);
        double vx = 0, vy = 0;
        if (!GridViewPosition(parallel ? value : c, parallel ? c : value, view, &vx, &vy))
            continue;
        if (!(vx >= LabelMargin && vx <= right && vy >= LabelMargin && vy <= bottom))
            continue;
        const Point anchor{static_cast<int>(vx), static_cast<int>(vy)};
        if (!inside(anchor.x, box.left, box.width, view.width)
            || !inside(anchor.y, box.top, box.height, view.height))
            continue;
        const long long left = int64_t{anchor.x} + box.left, top = int64_t{anchor.y} + box.top;
        if (drawn.PartlyCovered(left - gap, top - gap, int64_t{box.width} + 2 * int64_t{gap},
                                int64_t{box.height} + 2 * int64_t{gap}))
            return;
        drawn.Cover(left, top, box.width, box.height);
        labels.push_back({text, anchor});
        return;
    }
}

LabelSearch ParallelSearch()
{
    // A parallel's candidates lie every longitude interval, a meridian's every latitude one.
    return SearchOf(LonPref, LonInterval, LonMin, LonMax, 360.0);
}

LabelSearch MeridianSearch()
{
    return SearchOf(LatPref, LatInterval, LatMin, LatMax, 180.0);
}

}  // namespace

double LabelCandidate(double pref, double interval, int index)
{
    const int steps = (index + 1) / 2;
    return CandidateAt(pref, interval, index % 2 == 1 ? steps : -steps);
}

std::string ParallelLabel(double lat)
{
    return LabelText(lat, lat >= 0 ? 'N' : 'S');
}

std::string MeridianLabel(double lon)
{
    return LabelText(lon, lon >= 0 ? 'E' : 'W');
}

void GridLabelCuts(GridCuts &cuts)
{
    if (!UsableInterval(LatInterval) || !UsableInterval(LonInterval))
        return;
    if (GridFamiliesCut(Candidates(ParallelSearch()), Candidates(MeridianSearch()),
                        static_cast<double>(MaxLabelProjections), cuts))
        cuts.labels = true;
}

std::vector<GridLabel> GridLabelPlaces(const ViewPlacement &view, const LabelMeasure &measure)
{
    std::vector<GridLabel> labels;
    // Each family needs both intervals: its own to space its lines, the other's to place labels.
    if (!UsableInterval(LatInterval) || !UsableInterval(LonInterval))
        return labels;
    GridCuts cuts;
    GridLabelCuts(cuts);
    if (cuts.labels)
        return labels;
    const LabelSearch parallels = ParallelSearch(), meridians = MeridianSearch();
    // Every label lies wholly inside the view: a mask of the view's pixels holds their boxes.
    CoverMask drawn(static_cast<int>(std::min<uint32_t>(view.width, INT_MAX)),
                    static_cast<int>(std::min<uint32_t>(view.height, INT_MAX)));
    // Boxes that touch, or nearly, read as one text: labels keep a blank apart, as words do.
    const int gap = std::clamp(measure(" ").width, 1, 1 << 20);
    for (double lat : GridLines(LatMin, LatMax, LatInterval, true))
        LabelLine(true, lat, parallels, view, measure, gap, drawn, labels);
    for (double lon : GridLines(LonMin, LonMax, LonInterval, false))
        LabelLine(false, lon, meridians, view, measure, gap, drawn, labels);
    return labels;
}
