// The line profile's segment, its points and the file value at each point.

#include "engine/Profile.h"

#include "engine/Decoder.h"
#include "engine/Geometry.h"

#include <cmath>

ProfileSegment PlanProfile(int x0, int y0, int x1, int y1)
{
    ProfileSegment s;
    s.x0 = x0;
    s.y0 = y0;
    // Differences are taken in 64 bits because from INT_MIN to INT_MAX the difference is 2^32 - 1,
    // which would overflow an int.
    s.dx = static_cast<int64_t>(x1) - x0;
    s.dy = static_cast<int64_t>(y1) - y0;
    const double dx = static_cast<double>(s.dx), dy = static_cast<double>(s.dy);
    // For example, (0,0) to (3,4) gives length 5 and trunc(6.0) = 6 points, i = 0..5.
    s.length = std::sqrt(dx * dx + dy * dy);
    // Differences stay below 2^33, so L + 1 is far inside size_t.
    s.points = static_cast<size_t>(std::trunc(s.length + 1.0));
    return s;
}

void ProfilePointAt(const ProfileSegment &s, size_t i, int64_t *x, int64_t *y)
{
    // This guards the division by L below.
    if (s.length == 0.0) {
        *x = s.x0;
        *y = s.y0;
        return;
    }
    // In extended precision: dx x i is exact below 2^64, so a segment of whole length ends
    // exactly on its end point.
    const long double L = s.length;
    // For (0,0) to (3,4), i = 2 gives 6/5 = 1.2 and 8/5 = 1.6, both truncated to 1, so the point
    // is (1,1). Truncation goes toward zero, so negative fractions move up.
    const long double fx = static_cast<long double>(s.x0)
                           + static_cast<long double>(s.dx) * static_cast<long double>(i) / L;
    const long double fy = static_cast<long double>(s.y0)
                           + static_cast<long double>(s.dy) * static_cast<long double>(i) / L;
    *x = static_cast<int64_t>(std::trunc(fx));
    *y = static_cast<int64_t>(std::trunc(fy));
}

double ProfileValue(int64_t x, int64_t y)
{
    unsigned char sample[SampleBufferSize];
    if (ReadImageSample(x, y, sample) < 0)
        return 0.0;
    if (ImgPixDepth == 24 || ImgPixDepth == 32) {
        unsigned char pixel[4] = {0, 0, 0, 0};
        // In byte mode the return is the number of channels written into pixel, and any count
        // other than ImgPixDepth/8 gives 0.0.
        const size_t channels = DecodeSamples(sample, 1, pixel, 0);
        if (channels != static_cast<size_t>(ImgPixDepth / 8))
            return 0.0;
        unsigned sum = 0;
        for (size_t k = 0; k < channels; ++k)
            sum += pixel[k];
        // This is integer division, so channels 10, 20 and 31 sum to 61 and give 20.
        return static_cast<double>(sum / channels);
    }
    double value = 0.0;
    // In double mode the return is the bytes written, so anything short of one whole double gives
    // 0.0.
    if (DecodeSamples(sample, 1, &value, 1) != sizeof value)
        return 0.0;
    return value;
}

void SampleProfile(const ProfileSegment &s, double *values, ProfilePointSink sink, void *sinkData,
                   EngineProgress progress, void *progressData)
{
    for (size_t i = 0; i < s.points; ++i) {
        if (progress) {
            // For L = 5, point 2 reports trunc(40.0) = 40.
            const double percent =
                s.length > 0.0 ? std::trunc(100.0 * static_cast<double>(i) / s.length) : 0.0;
            progress(static_cast<int>(percent > 100.0 ? 100.0 : percent), progressData);
        }
        int64_t x = 0, y = 0;
        ProfilePointAt(s, i, &x, &y);
        values[i] = ProfileValue(x, y);
        if (sink)
            sink(i, x, y, sinkData);
    }
}
