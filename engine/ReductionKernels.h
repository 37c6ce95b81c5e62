#pragma once
// The reading paths' kernels, for engine/Reduction*.cpp only: the value range of stored
// samples, the decoding of a row into display pixels, and the sums of one view row of the mean
// path, into which the block runs that arrived are added, run by run or down the sample columns
// with a kernel chosen for the mode. They work on bytes in memory, however these were read
// (engine/ReductionReading.h brings them from the file). Kernels of 32 bytes at a time are
// taken when ReductionUsesAvx2 is set.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ReductionTypes.h"

namespace reduction {

inline void Take(ValueRange &range, double v)
{
    if (!std::isfinite(v))
        return;
    if (range.low > v)
        range.low = v;
    if (!(range.high >= v))
        range.high = v;
}

// The value range over n stored samples, as FromTo(sample, value, 1) gives their values.
void GatherRange(const unsigned char *samples, size_t n, ValueRange &range);

// Decodes n samples into n display pixels of out (ImgPixDepth / 8 bytes each), through decoded
// (grown as needed); a mode whose pixels are of another size writes nothing.
void DecodeRow(std::vector<unsigned char> &decoded, const unsigned char *samples, size_t n,
               unsigned char *out);

// Scaled 16-bit grey by steps. The level of a scaled sample never falls as its value rises, so
// the sum of a run's levels is zoom x (the level of its lowest value) plus, for every level L
// above that up to the level of its highest value, the number of samples at or above the lowest
// value of level L. A run whose values span few levels is summed with a few comparisons per 32
// bytes in place of one table look-up per sample; a run that spans more is looked up. The levels
// come from the decoder itself, one per 16-bit value, and are used only when they do not fall.
//
// For the column kernel, the level of rank r is, in single precision, fma(max(r - base, 0),
// slope, offset) truncated and held to 0..255: one rounding, far below the distance of the
// levels' edges from the nearest ranks for scaling ranges up to thousands of values wide. The
// formula is taken only when it gives the decoder's level for every one of the 65536 ranks.
struct LevelSteps {
    bool made = false;
    double scaleMin = 0, scaleMax = 0;
    int sign = -1, swapped = -1;
    bool rising = false;               // the levels never fall as the value rises
    std::vector<unsigned char> level;  // by the value's rank: value + 32768 signed, else value
    std::array<int32_t, 257> first{};  // lowest rank - 32768 of level L or above (32768: none)
    // The levels as arithmetic (above): used only where it gives every rank's level exactly.
    bool formula = false;
    uint16_t base = 0;  // ranks below it have level 0
    float slope = 0, offset = 0;
};

// The levels for the current scaling range, signedness and byte order, made at the first call
// after one of them changed (threads that share a reading only read them: make them first).
const LevelSteps &CurrentSteps();

// The range gathered by the column kernels, as ranks.
struct ColumnRanks {
    uint32_t low = 0xFFFF, high = 0;
};

// The column kernel: rows block rows of count samples, stride bytes apart, their display levels
// added sample column by sample column into columns and their range into ranks.
using ColumnKernel = void (*)(const unsigned char *s, size_t stride, uint32_t rows, size_t count,
                              uint16_t *columns, ColumnRanks &ranks, const LevelSteps &t);

// The column kernel for the current mode, or null where block runs are summed one by one
// (scaled 8-bit grey, colour, floating point, a scaling whose levels the formula misses, a
// processor without AVX2); levels receives the levels the kernel reads.
ColumnKernel ChooseColumnKernel(const LevelSteps *&levels);

// The sums of one view row of the mean path, kept from row to row: the decoded pixels of a
// group of runs (also the row and skip paths' decoded row), and the block sums.
struct RowSums {
    std::vector<unsigned char> decoded;
    std::vector<uint32_t> sums;  // four per view column: red (or grey), green, blue, alpha
    std::vector<uint32_t> counts;
    std::vector<uint16_t> columns;  // level sums down the block rows, one per sample column
    uint32_t columnRows = 0;        // block rows in them since they were last folded
};

// The view row being summed.
struct MeanRow {
    RowSums *w;
    const ViewRegion *region;
    size_t sampleBytes, pixelBytes, runBytes;
    uint32_t y;
    ValueRange *range;
    ElevationSink sink;
    ColumnKernel columns;     // null: the block runs are summed one by one
    const LevelSteps *steps;  // the scaled levels, for the column kernel
    ColumnRanks *ranks;
};

// The block runs of runBytes bytes that are decoded and summed together (at least one): the
// decoded buffer holds those of one group.
size_t GroupRuns(size_t runBytes);

// Adds n consecutive block runs of samples to the sums, a group at a time; run k belongs to view
// column firstColumn + k (or - k when descending, the file mirrored left to right). The sink
// receives their samples when the 3D view is on.
void AddRuns(const MeanRow &m, const unsigned char *samples, size_t n, uint32_t firstColumn,
             bool descending);

// Adds the sums of the sample columns to the sums of their view columns, and starts them anew.
void FoldColumns(const MeanRow &m);

// rows block rows, stride bytes apart, of n block runs each that arrived whole, their first
// sample sampleOffset samples from the start of the block row's runs; run k belongs to view
// column firstColumn + k (or - k when descending). The sample columns are folded whenever they
// hold ColumnRows rows (a row is counted per call, whatever part of a block row it adds).
void AddArrivedRows(const MeanRow &m, const unsigned char *samples, size_t stride, uint32_t rows,
                    size_t n, uint32_t firstColumn, bool descending, uint64_t sampleOffset);

}  // namespace reduction
