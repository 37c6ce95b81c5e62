#pragma once
// Reading the mean path's view rows from the file, for engine/Reduction*.cpp only: the working
// buffers of a reading; a view row's block rows fetched (in spans, or several block rows in one
// read where they follow one another closely; from a window of the file where one holds them)
// and summed by engine/ReductionKernels.h; the file rows of the view rows to come read ahead;
// the mapped windows, tried and timed against positioned reads; and the view rows shared out
// among threads.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/FileWindows.h"
#include "engine/ReadAhead.h"
#include "engine/ReductionTypes.h"
#include "engine/ReductionKernels.h"
#include "engine/Sampling.h"

namespace reduction {

// The working buffers, kept from read to read: the sums of one view row with its decoded
// pixels, one view row of stored samples, one block run, the span of a file row, several block
// rows read in one, and the skip path's samples.
struct Buffers : RowSums {
    std::vector<unsigned char> row;
    std::vector<unsigned char> block;
    std::vector<unsigned char> span;
    std::vector<unsigned char> rows;  // several block rows read in one
    SamplingGrid skip;                // the samples the skip path takes, and their reader
    std::optional<SampledRowReader> skipReader;
};

// The caller's thread's working buffers.
extern Buffers CallerBuffers;

// Sizes the working buffers w for reading region by path.
void PrepareBuffers(Buffers &w, const ViewRegion &region, ReadingPath path, size_t sampleBytes);

// View row y of the mean path into out: the means of its blocks, their range taken into range;
// the sink (may be null) receives every sample when the 3D view is on.
void MeanViewRow(Buffers &w, const ViewRegion &r, uint32_t y, unsigned char *out, ValueRange &range,
                 ElevationSink sink);

// View rows whose file rows are asked for ahead of their reading.
constexpr uint32_t RowsAhead = 2;

// Has the file rows of view row y of the region (a Resample read) read ahead, where they are
// not in the page cache, so that they are there by the time their turn comes.
void AdviseViewRow(const ViewRegion &r, uint32_t y, ReadAhead &ahead);

// The mean path reads from windows of the file where its block rows take a good part of each
// file row (a window is then mostly summed), never with the 3D view (whose sink is not
// cut short).
bool WorthMapping(const ViewRegion &r);

// Whether the bytes of every block row of view row y look to be in the page cache.
bool ViewRowLooksCached(const ViewRegion &r, uint32_t y);

// The windows for the length of one reading, or until stopped.
struct WindowsInUse {
    bool on;
    explicit WindowsInUse(bool wanted) : on(wanted && BeginFileWindows()) {}
    ~WindowsInUse() { Stop(); }
    void Stop()
    {
        if (on)
            EndFileWindows();
        on = false;
    }
    WindowsInUse(const WindowsInUse &) = delete;
    WindowsInUse &operator=(const WindowsInUse &) = delete;
};

// One view row of the mean path, read with the caller's buffers.
struct RowStep {
    const ViewRegion *region;
    uint32_t y;
    unsigned char *out;
    ValueRange *range;
    ElevationSink sink;
};

// One view row read from the windows while they are on, else (or when a page left the file
// under them: the row starts anew) with positioned reads.
void ReadRowStep(WindowsInUse &windows, RowStep &step);

// The first view rows of a reading that times both ways: the first half read with positioned
// reads, the second from the windows, each row once, so that no row is timed on bytes that an
// earlier pass left in the processor's cache.
constexpr uint32_t TrialRows = 6;

// The time of the way chosen, kept as the reading goes on.
struct ReadTiming {
    double best[2] = {1e30, 1e30};  // the trial's best row: positioned reads, windows
    double recent = 0;              // windows rows since the last check
    uint32_t rows = 0;
};

// Reads view row step.y of the trial the way its turn gives, timed into t; after the last
// trial row keeps the windows on only when their best time beats that of the positioned reads.
void TrialRowStep(WindowsInUse &windows, RowStep &step, ReadTiming &t, uint32_t last);

// A view row past the trial read from the windows kept, timed: every few rows the windows are
// given up when they have cost more than the positioned reads would.
void CheckedRowStep(WindowsInUse &windows, RowStep &step, ReadTiming &t);

// Reads the view rows of a mean reading without the 3D view on threads threads, the caller's
// among them, its rows from the windows while they are on and pay; the ranges of all are taken
// into range. A thread that cannot be started leaves its rows to the others; a failed
// allocation stops the reading and is thrown on the caller's thread. Returns the threads used.
uint32_t ReadRowsShared(const ViewRegion &region, uint32_t threads, unsigned char *pixels,
                        size_t rowBytes, ValueRange &range, WindowsInUse &windows, ReadAhead &ahead,
                        EngineProgress progress, void *progressData);

}  // namespace reduction
