#pragma once
// Reading the viewed region of the file into view pixels, reduced 1:zoom: the three reading
// paths (one read per view row at 1:1, one sample per block, or the mean of every block), the
// value range of the samples taken and the raw samples handed to the 3D elevation grid. Pure:
// no windows; the view build wraps it.
//
// Reads keep the reading convention of engine/Geometry.h. The results are those of reading
// block by block: the mean path reads each file row of the region once and sums the blocks'
// columns from it, in spans of at most SpanLimit bytes; a span that cannot be positioned or
// does not arrive whole is read again block by block, so that a block row whose own read cannot
// be positioned is left out of its mean exactly as it would be on its own. Where the region
// takes a good part of each file row, the mean path reads the bytes where the page cache holds
// them, through windows of the file (engine/FileWindows.h), instead of copying them out; grey
// levels are summed down the columns of samples first and into the view columns once per view
// row.

#include <cstddef>
#include <cstdint>

#include "engine/Sampling.h"

// The viewed region: view pixel (x, y) stands for the block of zoom x zoom displayed pixels
// whose top-left is displayed column xmin + zoom x x, row ymin + zoom x y (mirrored into file
// columns and rows by Effect). The region must lie inside the image.
struct ViewRegion {
    uint32_t xmin = 0, ymin = 0;
    uint32_t width = 0, height = 0;  // view pixels
    uint32_t zoom = 1;               // 1..4096
    int resample = 0;                // 1: the block's mean, 0: its top-left sample
    int elevation = 0;               // the 3D view is on: raw samples go to the sink
};

enum class ReadingPath { Row, Skip, Resample };

// The row path at 1:1 without a mirror, scaling or the 3D view; otherwise the mean when
// resample is set and zoom is above 1; otherwise one sample per block.
ReadingPath ChooseReadingPath(const ViewRegion &region);

// The mean path's kernels (the range of integer grey samples, the sums of unscaled levels) take
// 32 bytes at a time on a processor with AVX2 (set at start from the processor), else 16; the
// results are the same bytes. Tests switch it off to check the narrower kernels as well.
extern bool ReductionUsesAvx2;

// Lowest and highest finite decoded value among the samples taken (1e30 and -1e30 when none).
struct ValueRange {
    double low = 1e30;
    double high = -1e30;
};

// Receives one raw sample (FilePixDepth / 8 bytes, as read) for element (x, y) of the 3D grid.
using ElevationSink = void (*)(const void *sample, int x, int y);

// Reads the region through the current reading description into pixels: region.height rows of
// (region.width x ImgPixDepth) >> 3 bytes, back to back. The range is gathered (into range,
// which the caller sets) only in the modes whose samples have a value (ScalingPossible or
// UseScaling), non-finite values left out. The sink (may be null) is called only when
// region.elevation is set: per view pixel on the skip path, for every sample of every block
// row in file order on the mean path, so element (x, y) ends with its block's last sample.
// progress (may be null) receives 100 x y / height before view row y.
//
// The working buffers follow the view, never the file, and are kept from call to call; a
// failed allocation throws std::bad_alloc.
void ReadViewRegion(const ViewRegion &region, unsigned char *pixels, ValueRange &range,
                    ElevationSink sink, EngineProgress progress, void *progressData);
