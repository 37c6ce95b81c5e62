#pragma once
// The types and settings that the rooms of the view reading share (engine/Reduction.h, its
// kernels and its reading from the file): the viewed region and its reading paths, the value
// range, the sink of raw samples, and the switches and records of how the mean path takes its
// bytes. Declarations only: the switch of the wide kernels is set in engine/ReductionKernels.cpp,
// the other settings and records in engine/Reduction.cpp.

#include <cstdint>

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

// The mean path's kernels (the range of integer grey samples, the sums of unscaled levels) take
// 32 bytes at a time on a processor with AVX2 (set at start from the processor), else 16; the
// results are the same bytes. Tests switch it off to check the narrower kernels as well.
extern bool ReductionUsesAvx2;

// How the mean path takes the bytes of a reading that takes a good part of each file row:
// Measure (at start) times its first view rows both ways, where their bytes are in the page
// cache, and keeps the faster for the rest of the reading, the windows only as long as they
// stay faster (timed again every few rows); a reading of fewer than MeasuredReadingBytes
// bytes, or whose first view row has to come from the disk, takes positioned reads. Positioned
// and Windows force a way (tests and benchmarks); windows are never taken with the 3D view or
// where a replaced positioned read must see every read (engine/FileWindows.h).
enum class ReadSource { Measure, Positioned, Windows };
extern ReadSource MeanReadSource;
extern uint64_t MeasuredReadingBytes;

// A mean reading of at least SharedReadingBytes bytes without the 3D view (and without the
// windows forced) shares its view rows out among ReadingThreads threads (at start the
// processor's threads, at most MostReadingThreads); each thread reads whole view rows with
// buffers of its own, so the pixels and the range are those of one thread. The other threads
// read with positioned reads; when the reading is timed (Measure, above), the caller's thread
// reads its own rows from the windows as long as they beat the other threads' positioned rows,
// timed as they go, so that the choice costs the reading nothing; it does so only when a probe
// first finds touching the pages of a stretch of the region through a window cheaper than
// copying them out (else the windows are not tried at all).
constexpr uint32_t MostReadingThreads = 8;
extern uint32_t ReadingThreads;
extern uint64_t SharedReadingBytes;

// What the last reading of the mean path did: whether both ways were timed, the best time of
// each over the first view rows (seconds, 0 when not timed), whether windows were kept to the
// end, the view row from which the windows, once kept, were given up (0: never), and the
// threads that shared its rows (0: one, the caller's, throughout).
struct ReadSourceChoice {
    bool measured = false;
    bool windows = false;
    double positionedSeconds = 0, windowsSeconds = 0;
    uint32_t givenUpAt = 0;
    uint32_t threads = 0;
    double probePositionedSeconds = 0, probeWindowsSeconds = 0;  // the probe's (0: none)
};
extern ReadSourceChoice LastReadSource;

// Called at the end of each timed view row (y) of that choice, inside its time, with the way it
// took; null at start. The time is the reading thread's processor time (what else the machine
// runs does not count): tests slow one way down with work done here.
extern void (*ReadSourceTrialHook)(bool windows, uint32_t y);
// The y the hook is given for the probe of a shared reading.
constexpr uint32_t ReadSourceProbeRow = 0xFFFFFFFFu;

// Lowest and highest finite decoded value among the samples taken (1e30 and -1e30 when none).
struct ValueRange {
    double low = 1e30;
    double high = -1e30;
};

// Receives one raw sample (FilePixDepth / 8 bytes, as read) for element (x, y) of the 3D grid.
using ElevationSink = void (*)(const void *sample, int x, int y);
