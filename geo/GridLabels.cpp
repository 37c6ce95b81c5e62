// The grid's labels: their candidate positions, their texts and their places.

#include "geo/GridLabels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

std::string LabelText(double value, char letter)
{
    // A value of any size gets its whole text: at most 309 digits.
    char text[400];
    std::snprintf(text, sizeof text, "%.0f\xC2\xB0%c", std::fabs(value), letter);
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

// One line's label: the line lies at `value` of its own family; its candidates run along it with
// the other family's interval and preferred value, within `min`..`max`, until their size reaches
// `end`. `parallel` tells which coordinate the line fixes. The candidates outside the limits are
// stepped over at once: the ones within form one run of steps k, tried in the search's order.
// The label found goes to `labels`. False when a bound ended the search before its end.
bool LabelLine(bool parallel, double value, double pref, double interval, double min, double max,
               double end, const ViewPlacement &view, long &projections,
               std::vector<GridLabel> &labels)
{
    auto at = [&](int64_t k) { return CandidateAt(pref, interval, static_cast<double>(k)); };
    auto ends = [&](int64_t k) { return !(std::fabs(at(k)) < end); };
    // The search ends at the first candidate in its order whose size reaches `end`: index 0 is
    // step 0, index 2k - 1 step k and index 2k step -k. The candidates grow with k: once step 0
    // lies within the end, each side reaches it once and stays there.
    int64_t endIndex = 0;
    if (!ends(0)) {
        const int64_t upEnd = FirstHolding(1, FarStep, ends);
        const int64_t downEnd = FirstHolding(1, FarStep, [&](int64_t m) { return ends(-m); });
        endIndex = std::min(2 * upEnd - 1, 2 * downEnd);
    }
    // The steps within the limits.
    const int64_t lowest = FirstHolding(-FarStep, FarStep, [&](int64_t k) { return at(k) >= min; });
    const int64_t highest =
        FirstHolding(-FarStep, FarStep, [&](int64_t k) { return at(k) > max; }) - 1;

    const double right = static_cast<double>(view.width) - LabelMargin;
    const double bottom = static_cast<double>(view.height) - LabelMargin;
    int64_t up = std::max<int64_t>(1, lowest), down = std::min<int64_t>(0, highest);
    for (int tried = 0;; ++tried) {
        const bool upNext = up <= highest && 2 * up - 1 < endIndex;
        const bool downNext = down >= lowest && -2 * down < endIndex;
        if (!upNext && !downNext)
            return true;
        if (tried >= MaxLabelCandidates || projections <= 0)
            return false;
        const int64_t k = upNext && (!downNext || 2 * up - 1 < -2 * down) ? up++ : down--;
        const double c = at(k);
        --projections;
        double vx = 0, vy = 0;
        if (!GridViewPosition(parallel ? value : c, parallel ? c : value, view, &vx, &vy))
            continue;
        if (!(vx >= LabelMargin && vx <= right && vy >= LabelMargin && vy <= bottom))
            continue;
        labels.push_back({parallel ? ParallelLabel(value) : MeridianLabel(value),
                          {static_cast<int>(vx), static_cast<int>(vy)}});
        return true;
    }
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

std::vector<GridLabel> GridLabelPlaces(const ViewPlacement &view, GridCuts &cuts)
{
    std::vector<GridLabel> labels;
    // Each family needs both intervals: its own to space its lines, the other's to place labels.
    if (!UsableInterval(LatInterval) || !UsableInterval(LonInterval))
        return labels;
    long projections = MaxLabelProjections;
    // A parallel's candidates lie every longitude interval, a meridian's every latitude one.
    auto cut = [&](bool lat, bool lon) {
        cuts.labels = true;
        cuts.latInterval |= lat;
        cuts.lonInterval |= lon;
    };
    bool linesCut = false;
    for (double lat : GridLines(LatMin, LatMax, LatInterval, true, &linesCut))
        if (!LabelLine(true, lat, LonPref, LonInterval, LonMin, LonMax, 360.0, view, projections,
                       labels))
            cut(false, true);
    if (linesCut)
        cut(true, false);
    for (double lon : GridLines(LonMin, LonMax, LonInterval, false, &linesCut))
        if (!LabelLine(false, lon, LatPref, LatInterval, LatMin, LatMax, 180.0, view, projections,
                       labels))
            cut(true, false);
    if (linesCut)
        cut(false, true);
    return labels;
}
