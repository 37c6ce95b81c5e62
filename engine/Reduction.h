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
// be positioned is left out of its mean exactly as it would be on its own, and a read that ends
// at the end of the file takes zeros past it at once. Block rows that lie close together in the
// file are read together, about a MiB at a time into one buffer kept from read to read. Where
// the region takes a good part of each file row, the mean path may read the bytes where the
// page cache holds them instead, through windows of the file (engine/FileWindows.h), when that
// is faster on the running machine (see MeanReadSource); grey levels are summed down the
// columns of samples first and into the view columns once per view row.

#include <cstddef>
#include <cstdint>

#include "engine/ReductionTypes.h"
#include "engine/Sampling.h"

// The row path at 1:1 without a mirror, scaling or the 3D view; otherwise the mean when
// resample is set and zoom is above 1; otherwise one sample per block.
ReadingPath ChooseReadingPath(const ViewRegion &region);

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
