#pragma once
// The grid's labels: one per parallel and per meridian, its value with the hemisphere letter
// ("45°N", "180°W", "47°30'N"), placed on the line midway between two lines of the other family,
// at the first of a series of candidates that starts near the preferred position, lies at least
// LabelMargin view pixels inside the view and leaves the whole text inside it; a label that would
// lie over or against one placed before it is left out.

#include <functional>

#include <string>
#include <vector>

#include "geo/Grid.h"

// The least distance in view pixels between a label's anchor and each edge of the view.
inline constexpr int LabelMargin = 5;

// Candidate `index` (0, 1, 2, ...) of a label's search along a line: with the other family's
// interval I and preferred value P, floor(P / I) x I + k x I + I / 2 for k = 0, +1, -1, +2, -2 ...
// (the midpoint of the interval holding P, then outwards one interval at a time, the larger
// value first).
double LabelCandidate(double pref, double interval, int index);

// The text of a line's label: its size, the degree sign and the letter ('N' or 'S' for a
// parallel, 'E' or 'W' for a meridian; zero counts as north and east). A line on a whole degree
// reads "%.0f°%c"; another one adds its two-digit minutes ("47°30'N") and, when it needs them,
// its two-digit seconds with as many of three decimals as they need ("47°30'07.5\"N"): the value
// is told to a thousandth of an arcsecond.
std::string ParallelLabel(double lat);
std::string MeridianLabel(double lon);

// A label as the overlay draws it: its text centred on its anchor, in view pixels.
struct GridLabel {
    std::string text;
    Point anchor;
};

// The box a label's text takes when centred on the anchor (0, 0), in view pixels; the width of
// the box of a blank (" ") is the least room between two labels.
using LabelMeasure = std::function<Rect(const std::string &text)>;

// Marks `cuts` when the labels would pass a bound: more lines than MaxGridLines in a family, or
// more candidates within the lines' limits than MaxLabelProjections, as many as the searches
// could try. Decided from the intervals and limits alone: nothing is projected.
void GridLabelCuts(GridCuts &cuts);

// The labels of every parallel, then of every meridian, in drawing order (the anchor is the
// candidate's view position, truncated); none when GridLabelCuts marks a cut. A parallel's search
// ends at a longitude of 360 degrees or more, a meridian's at a latitude of 180 or more;
// candidates outside the line's limits are passed over without a projection. A label whose box
// would come nearer to the box of one placed before it than a blank's width (one pixel at the
// least), or cover it, is left out (its line has none), so that every label shown can be read
// as a word of its own; labels that keep that room keep their places.
std::vector<GridLabel> GridLabelPlaces(const ViewPlacement &view, const LabelMeasure &measure);
