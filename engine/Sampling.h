#pragma once
// Sampling the whole file on a coarse grid (the thumbnail): which file rows and columns the
// grid takes, and reading one sampled row into its samples with as few positioned reads as
// the spacing of its samples allows. Pure: no windows, no decoding; the builders wrap it.
//
// Reads keep the reading convention of engine/Geometry.h exactly: every sample comes out bit
// for bit as its own ReadAt64 would give it, zeros past the end of the file and zeros for a
// read that fails included. Close samples of a row are fetched in one span read; a span that
// does not arrive whole (the end of the file, a failing read) has its missing samples read one
// by one, so a failure touches exactly the samples whose own reads would have failed.

#include <cstddef>
#include <cstdint>
#include <vector>

// Progress of an engine kernel: percent done (0..100) and the caller's data.
using EngineProgress = void (*)(int percent, void *data);

// The file index of grid index i at ratio file pixels per grid pixel: i x ratio truncated,
// held inside 0..limit-1 (a ratio that is negative, not a number or too large for the image
// gives the first or the last index instead of an undefined conversion). limit 0 gives 0.
uint32_t SampledIndex(uint32_t i, double ratio, uint32_t limit);

// Two close samples of a row are read in one span when no more than this many bytes lie
// between them; a span is never longer than SpanLimit bytes.
constexpr uint64_t SpanGapLimit = 4096;
constexpr uint64_t SpanLimit = 1u << 20;

// The grid over the current reading description (Width, Height, Skip, FileRowBytes,
// FilePixDepth, Effect): grid pixel (x, y) is file row SampledIndex(y, ratioY, Height) and
// column SampledIndex(x, ratioX, Width), mirrored by Effect, at position
// rowStart[y] + columnOffset[x] (the sample position of engine/Geometry.h, in 64 bits).
struct SamplingGrid {
    uint32_t columns = 0;
    uint32_t rows = 0;
    size_t sampleBytes = 0;              // FilePixDepth / 8
    std::vector<uint64_t> rowStart;      // per grid row
    std::vector<uint64_t> columnOffset;  // per grid column, from the start of its row

    // The spans of a row: grid columns first..last read in one read of the bytes
    // low..high (offsets from the row start).
    struct Span {
        uint32_t first, last;
        uint64_t low, high;
    };
    std::vector<Span> spans;
    uint64_t largestSpan = 0;  // bytes
};

// Plans the grid of columns x rows grid pixels. Empty (0 x 0) when the image or the grid has
// no pixels or the sample size is 0.
SamplingGrid PlanSamplingGrid(uint32_t columns, uint32_t rows, double ratioX, double ratioY);

// The same for a region taken one sample in step: grid pixel (x, y) is displayed column
// xmin + step x x, row ymin + step x y (mirrored by Effect); the region must lie inside the image.
SamplingGrid PlanRegionGrid(uint32_t xmin, uint32_t ymin, uint32_t columns, uint32_t rows,
                            uint32_t step);

// Reads the samples of one grid row: grid.columns samples of grid.sampleBytes bytes, back to
// back into samples. Reads through ReadAt64 (one positioned read per span).
class SampledRowReader {
public:
    explicit SampledRowReader(const SamplingGrid &grid);
    void ReadRow(uint32_t y, unsigned char *samples);
    // Asks the system to start fetching the spans of grid row y (posix_fadvise WILLNEED); a
    // hint only, nothing is read.
    void AdviseRow(uint32_t y) const;

private:
    const SamplingGrid &grid_;
    std::vector<unsigned char> span_;
};

// One pass over the grid, top row first: for every grid row its samples are read and handed
// to rowDone(y, samples, rowData) while the next rows are being fetched ahead. progress (may be
// null) receives 100 x y / rows before row y.
using SampledRowSink = void (*)(uint32_t y, const unsigned char *samples, void *rowData);
void SampleGridPass(const SamplingGrid &grid, SampledRowSink rowDone, void *rowData,
                    EngineProgress progress, void *progressData, bool fetchAhead = true);
