#pragma once
// The grid's labels: one per parallel and per meridian, its value in whole degrees with the
// hemisphere letter ("45°N", "180°W"), placed on the line midway between two lines of the other
// family, at the first of a series of candidates that starts near the preferred position and
// lies at least LabelMargin view pixels inside the view.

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

// The text of a line's label: its size in whole degrees, the degree sign and the letter
// ('N' or 'S' for a parallel, 'E' or 'W' for a meridian; zero counts as north and east).
std::string ParallelLabel(double lat);
std::string MeridianLabel(double lon);

// A label as the overlay draws it: its text centred on its anchor, in view pixels.
struct GridLabel {
    std::string text;
    Point anchor;
};

// The labels of every parallel, then of every meridian, in drawing order (the anchor is the
// candidate's view position, truncated). A parallel's search ends at a longitude of 360 degrees
// or more, a meridian's at a latitude of 180 or more; candidates outside the line's limits are
// passed over without a projection and without counting against the bounds. Lines whose search
// a bound cut are marked in `cuts`.
std::vector<GridLabel> GridLabelPlaces(const ViewPlacement &view, GridCuts &cuts);
