#pragma once
// The line profile's kernel: the sample points of a straight segment between two file pixels
// and the file value at each of them. Pure: no windows; the profile window plots what it
// gives.
//
// The segment from (x0, y0) to (x1, y1) has length L = sqrt(dx^2 + dy^2) file pixels and
// trunc(L + 1) points; point i lies at (trunc(x0 + dx i / L), trunc(y0 + dy i / L)), so a
// segment of whole length ends on its end point and any other may stop short of it. A
// segment of length 0 has the one point at its start.

#include "engine/Sampling.h"

#include <cstddef>
#include <cstdint>

struct ProfileSegment {
    int64_t x0 = 0, y0 = 0;  // the start point
    int64_t dx = 0, dy = 0;  // end minus start
    double length = 0;       // L, in file pixels
    size_t points = 0;       // trunc(L + 1), at least 1
};

// The segment between two file pixels (any int coordinates; differences are taken in 64 bits).
ProfileSegment PlanProfile(int x0, int y0, int x1, int y1);

// Point i (0 <= i < s.points) of the segment.
void ProfilePointAt(const ProfileSegment &s, size_t i, int64_t *x, int64_t *y);

// The file value at image column x, row y of the current reading description (mirroring by
// Effect included): one positioned read of one sample, decoded as a value (DecodeSamples with
// toDouble: the stored number, without scaling onto 0..255). In the RGB and RGBA modes the
// value is the integer mean of the display pixel's channels, alpha included, as the grey
// histogram counts colour pixels. A point outside the image, a file that cannot be positioned
// there or a mode that decodes nothing gives 0.0; bytes past the end of the file read as zeros.
double ProfileValue(int64_t x, int64_t y);

// Called for every point after its value has been read: its index and image position.
using ProfilePointSink = void (*)(size_t i, int64_t x, int64_t y, void *data);

// Reads the value of every point of the segment into values[0 .. s.points - 1], first point
// first, one read per point. progress (may be null) receives trunc(100 i / L) before point i
// (0 throughout for a segment of length 0; 100 before the last point of a whole length); sink
// (may be null) then receives the point.
void SampleProfile(const ProfileSegment &s, double *values, ProfilePointSink sink, void *sinkData,
                   EngineProgress progress, void *progressData);
