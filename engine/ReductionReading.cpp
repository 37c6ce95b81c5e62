// Reading the mean path's view rows from the file: the working buffers, block rows fetched in
// spans or several at once (from a window of the file where one holds them), the file rows of
// the view rows to come read ahead, the mapped windows tried and timed against positioned
// reads, and the view rows shared out among threads.

#include "engine/ReductionReading.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <sys/uio.h>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/Decoder.h"
#include "engine/FileWindows.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"

namespace reduction {

namespace {

uint64_t RowStart(uint32_t fileRow)
{
    return static_cast<uint64_t>(Skip) + static_cast<uint64_t>(fileRow) * FileRowBytes;
}

// Block rows that follow one another in the file are read together up to this many bytes: few
// system calls, and few enough bytes to stay in the processor's cache until they are summed.
constexpr uint64_t RowsLimit = 1u << 20;

// Set while a view row is read from the windows of the file: else its bytes are read with
// positioned reads, windows or not. Only the caller's thread ever reads from the windows.
thread_local bool FromWindows = false;

// The most block rows of the region read in one (1: each on its own): rows that follow one
// another down the file, whose runs take at least seven eighths of the bytes between the
// first and the last, as many as RowsLimit holds.
uint32_t RowsReadTogether(const ViewRegion &r, size_t runBytes)
{
    const uint64_t spanBytes = static_cast<uint64_t>(r.width) * runBytes;
    if ((Effect & EffectFlipVertical) || r.xmin + static_cast<uint64_t>(r.zoom) * r.width > Width
        || FileRowBytes < spanBytes || (FileRowBytes - spanBytes) * 8 > spanBytes
        || FileRowBytes + spanBytes > RowsLimit)
        return 1;
    return static_cast<uint32_t>(
        std::min<uint64_t>(r.zoom, (RowsLimit - spanBytes) / FileRowBytes + 1));
}

// The count bytes at position: where a window of the file holds them, else read into buffer by
// ReadAt64, whose result got receives (a window gives them all). A read that stops short at the
// end of the file counts as whole: its buffer holds zeros past the end, as the read of each of
// its parts would give them; one more read tells the end from a read that failed part way.
const unsigned char *FetchBytes(uint64_t position, size_t count, unsigned char *buffer,
                                long long &got)
{
    if (const unsigned char *mapped = FromWindows ? FindInFileWindow(position, count) : nullptr) {
        got = static_cast<long long>(count);
        return mapped;
    }
    got = ReadAt64(position, buffer, 1, count);
    if (got >= 0 && static_cast<size_t>(got) < count) {
        unsigned char next;
        if (ReadAt64(position + static_cast<uint64_t>(got), &next, 1, 1) == 0)
            got = static_cast<long long>(count);
    }
    return buffer;
}

// One block row (file row fileRow) of view row m.y, in spans of at most SpanLimit bytes.
void AddBlockRow(const MeanRow &m, Buffers &w, uint32_t fileRow)
{
    const ViewRegion &r = *m.region;
    const bool mirrored = (Effect & EffectFlipHorizontal) != 0;
    const size_t maxRuns = std::max<size_t>(1, SpanLimit / m.runBytes);
    // The lowest file column of the block row's runs, where the sample columns start.
    const uint64_t lowest =
        mirrored ? Width - (r.xmin + static_cast<uint64_t>(r.zoom) * r.width) : r.xmin;
    for (uint32_t x0 = 0; x0 < r.width;) {
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(maxRuns, r.width - x0));
        // The lowest file column the runs of view columns x0 .. x0+n-1 cover. Mirrored, the run
        // of displayed columns X .. X+zoom-1 starts at file column Width - X - zoom.
        const uint64_t firstDisplayed = r.xmin + static_cast<uint64_t>(r.zoom) * x0;
        const uint64_t column = mirrored
                                    ? Width - (firstDisplayed + static_cast<uint64_t>(r.zoom) * n)
                                    : firstDisplayed;
        const uint64_t position = RowStart(fileRow) + column * m.sampleBytes;
        const uint32_t firstColumn = mirrored ? x0 + n - 1 : x0;
        const size_t wanted = n * m.runBytes;
        long long got = 0;
        const unsigned char *bytes = FetchBytes(position, wanted, w.span.data(), got);
        if (got >= 0 && static_cast<size_t>(got) == wanted) {
            AddArrivedRows(m, bytes, 0, 1, n, firstColumn, mirrored, column - lowest);
        } else {
            // Not positioned, or not whole: the runs that did not arrive whole are read on their
            // own, and a run whose own read cannot be positioned adds nothing.
            const size_t whole = got > 0 ? static_cast<size_t>(got) / m.runBytes : 0;
            if (whole > 0)
                AddArrivedRows(m, bytes, 0, 1, whole, firstColumn, mirrored, column - lowest);
            for (size_t k = whole; k < n; ++k) {
                const uint32_t x = mirrored ? firstColumn - static_cast<uint32_t>(k)
                                            : firstColumn + static_cast<uint32_t>(k);
                if (ReadAt64(position + k * m.runBytes, w.block.data(), m.sampleBytes, r.zoom) < 0)
                    continue;
                AddRuns(m, w.block.data(), 1, x, false);
            }
        }
        x0 += n;
    }
}

uint32_t BlockFileRow(const MeanRow &m, uint32_t j)
{
    uint64_t row = m.region->ymin + static_cast<uint64_t>(m.region->zoom) * m.y + j;
    if (Effect & EffectFlipVertical)
        row = static_cast<uint64_t>(Height) - 1 - row;
    return static_cast<uint32_t>(row);
}

// The first byte of block row fileRow's runs: view column 0's run, or with the left-right
// mirror the run of the last view column, which lies lowest in the file.
uint64_t BlockRowStart(const MeanRow &m, uint32_t fileRow)
{
    const ViewRegion &r = *m.region;
    const uint64_t displayed = r.xmin + static_cast<uint64_t>(r.zoom) * r.width;
    const uint64_t column = (Effect & EffectFlipHorizontal) ? Width - displayed : r.xmin;
    return RowStart(fileRow) + column * m.sampleBytes;
}

// Block rows j, j+1, ... of view row m.y that lie one file row apart with little between their
// runs (a region as wide as the image, or nearly) are read in one read of at most RowsLimit
// bytes, the bytes between them included, then summed row by row in their order; a read that
// does not arrive whole is made again row by row, so that the result is that of reading them
// one by one. Returns the block rows done.
uint32_t AddBlockRows(const MeanRow &m, Buffers &w, uint32_t j)
{
    const ViewRegion &r = *m.region;
    const uint64_t spanBytes = static_cast<uint64_t>(r.width) * m.runBytes;
    const uint32_t most = RowsReadTogether(r, m.runBytes);
    uint32_t rows = 1;
    const uint64_t start = BlockRowStart(m, BlockFileRow(m, j));
    while (rows < most && j + rows < r.zoom
           && BlockRowStart(m, BlockFileRow(m, j + rows)) == start + rows * FileRowBytes)
        ++rows;
    if (rows == 1) {
        AddBlockRow(m, w, BlockFileRow(m, j));
        return 1;
    }
    const size_t wanted = static_cast<size_t>((rows - 1) * FileRowBytes + spanBytes);
    long long got = 0;
    const unsigned char *bytes = FetchBytes(start, wanted, w.rows.data(), got);
    const bool mirrored = (Effect & EffectFlipHorizontal) != 0;
    if (got >= 0 && static_cast<size_t>(got) == wanted)
        AddArrivedRows(m, bytes, static_cast<size_t>(FileRowBytes), rows, r.width,
                       mirrored ? r.width - 1 : 0, mirrored, 0);
    else
        for (uint32_t k = 0; k < rows; ++k)
            AddBlockRow(m, w, BlockFileRow(m, j + k));
    return rows;
}

}  // namespace

void MeanViewRow(Buffers &w, const ViewRegion &r, uint32_t y, unsigned char *out, ValueRange &range,
                 ElevationSink sink)
{
    MeanRow m{};
    m.w = &w;
    m.region = &r;
    m.sampleBytes = static_cast<size_t>(FilePixDepth / 8);
    m.pixelBytes = static_cast<size_t>(ImgPixDepth >> 3);
    m.runBytes = (static_cast<size_t>(r.zoom) * static_cast<size_t>(FilePixDepth)) / 8;
    m.y = y;
    m.range = &range;
    m.sink = sink;
    std::fill(m.w->sums.begin(), m.w->sums.end(), 0u);
    std::fill(m.w->counts.begin(), m.w->counts.end(), 0u);
    ColumnRanks ranks;
    if (!(r.elevation && sink)) {
        m.columns = ChooseColumnKernel(m.steps);
        m.ranks = &ranks;
    }
    if (m.columns) {
        w.columns.assign(static_cast<size_t>(r.width) * r.zoom, 0);
        w.columnRows = 0;
    }
    for (uint32_t j = 0; j < r.zoom;)
        j += AddBlockRows(m, w, j);
    if (m.columns) {
        FoldColumns(m);
        // Back from ranks to values, the samples' own order.
        if ((ScalingPossible || UseScaling) && ranks.low <= ranks.high) {
            const double bias = Signed ? (FilePixDepth == 8 ? 128.0 : 32768.0) : 0.0;
            Take(range, ranks.low - bias);
            Take(range, ranks.high - bias);
        }
    }
    for (uint32_t x = 0; x < r.width; ++x) {
        const uint32_t c = m.w->counts[x];
        const uint32_t *sum = &m.w->sums[static_cast<size_t>(x) * 4];
        unsigned char *p = out + static_cast<size_t>(x) * m.pixelBytes;
        for (size_t ch = 0; ch < m.pixelBytes && ch < 4; ++ch)
            p[ch] = c ? static_cast<unsigned char>(sum[ch] / c) : 0;
    }
}

namespace {

// Two block rows closer than this in the file are asked for as one range.
constexpr uint64_t AdviseGap = 4096;

// Bytes between two probes of LooksCached.
constexpr uint64_t ProbeGap = 1u << 20;

// Whether the bytes from .. to of the open file look to be in the page cache already: a byte at
// each end and every ProbeGap bytes between them can be read without waiting for the disk. A
// hint only, so that a range read from the page cache costs no walk of its pages in the system.
bool LooksCached(uint64_t from, uint64_t to)
{
    unsigned char byte;
    iovec v{&byte, 1};
    for (uint64_t at = from;; at = std::min(at + ProbeGap, to - 1)) {
        if (::preadv2(FileHandle, &v, 1, static_cast<off_t>(at), RWF_NOWAIT) != 1)
            return false;
        if (at == to - 1)
            return true;
    }
}

}  // namespace

void AdviseViewRow(const ViewRegion &r, uint32_t y, ReadAhead &ahead)
{
    if (y >= r.height || Width == 0)
        return;
    const size_t sampleBytes = static_cast<size_t>(FilePixDepth / 8);
    const uint64_t top = r.ymin + static_cast<uint64_t>(r.zoom) * y;
    const uint64_t last = std::min<uint64_t>(r.xmin + static_cast<uint64_t>(r.zoom) * r.width - 1,
                                             static_cast<uint64_t>(Width) - 1);
    // Block rows whose bytes follow one another closely (a region as wide as the image) are
    // asked for in one call.
    uint64_t low = 0, high = 0;
    const auto advise = [&ahead](uint64_t from, uint64_t to) {
        if (to > from && !LooksCached(from, to))
            ahead.Post(from, to);
    };
    for (uint32_t j = 0; j < r.zoom; ++j) {
        uint64_t row = top + j;
        if (row >= Height)
            break;
        if (Effect & EffectFlipVertical)
            row = static_cast<uint64_t>(Height) - 1 - row;
        const uint64_t a = SamplePosition(static_cast<uint32_t>(row), r.xmin);
        const uint64_t b = SamplePosition(static_cast<uint32_t>(row), static_cast<uint32_t>(last));
        const uint64_t from = std::min(a, b), to = std::max(a, b) + sampleBytes;
        if (high > low && from <= high + AdviseGap && to + AdviseGap >= low) {
            low = std::min(low, from);
            high = std::max(high, to);
            continue;
        }
        advise(low, high);
        low = from;
        high = to;
    }
    advise(low, high);
}

Buffers CallerBuffers;

void PrepareBuffers(Buffers &w, const ViewRegion &region, ReadingPath path, size_t sampleBytes)
{
    w.row.resize(static_cast<size_t>(region.width) * sampleBytes);
    if (path == ReadingPath::Skip) {
        w.skipReader.reset();
        w.skip = PlanRegionGrid(region.xmin, region.ymin, region.width, region.height, region.zoom);
        w.skipReader.emplace(w.skip);
    }
    if (path != ReadingPath::Resample)
        return;
    const size_t runBytes = static_cast<size_t>(region.zoom) * sampleBytes;
    w.block.resize(runBytes);
    const size_t maxRuns = std::max<size_t>(1, SpanLimit / runBytes);
    w.span.resize(std::min<size_t>(maxRuns, region.width) * runBytes);
    w.sums.resize(static_cast<size_t>(region.width) * 4);
    w.counts.resize(region.width);
    w.decoded.resize(GroupRuns(runBytes) * region.zoom * sizeof(double));
    const uint64_t spanBytes = static_cast<uint64_t>(region.width) * runBytes;
    const uint32_t together = RowsReadTogether(region, runBytes);
    w.rows.resize(together > 1 ? static_cast<size_t>((together - 1) * FileRowBytes + spanBytes)
                               : 0);
}

bool WorthMapping(const ViewRegion &r)
{
    const uint64_t spanBytes =
        static_cast<uint64_t>(r.width) * r.zoom * static_cast<uint64_t>(FilePixDepth / 8);
    return !r.elevation && (spanBytes >= (64u << 10) || 4 * spanBytes >= FileRowBytes);
}

bool ViewRowLooksCached(const ViewRegion &r, uint32_t y)
{
    const uint64_t spanBytes =
        static_cast<uint64_t>(r.width) * r.zoom * static_cast<uint64_t>(FilePixDepth / 8);
    const uint64_t displayed = r.xmin + static_cast<uint64_t>(r.zoom) * r.width;
    const uint64_t column = (Effect & EffectFlipHorizontal) ? Width - displayed : r.xmin;
    for (uint32_t j = 0; j < r.zoom; ++j) {
        uint64_t row = r.ymin + static_cast<uint64_t>(r.zoom) * y + j;
        if (Effect & EffectFlipVertical)
            row = static_cast<uint64_t>(Height) - 1 - row;
        const uint64_t from = RowStart(static_cast<uint32_t>(row)) + column * (FilePixDepth / 8);
        if (!LooksCached(from, from + spanBytes))
            return false;
    }
    return true;
}

namespace {

// The mean path's view row of a RowStep, with the caller's buffers (as RunMappedStep runs it).
void ReadStep(void *data)
{
    const auto &s = *static_cast<const RowStep *>(data);
    MeanViewRow(CallerBuffers, *s.region, s.y, s.out, *s.range, s.sink);
}

// The processor time of the calling thread, in seconds: what a way of reading costs it, whatever
// else the machine runs meanwhile (the bytes come from the page cache: no wait for the disk).
double ThreadSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// View rows over which the windows, once kept, are timed again: when they take longer on the
// whole than the positioned reads' best by more than an eighth (the bytes further on sit in
// the page cache in smaller pieces, which cost more to map), the rest is read with positioned
// reads.
constexpr uint32_t CheckRows = 4;

}  // namespace

void ReadRowStep(WindowsInUse &windows, RowStep &step)
{
    FromWindows = windows.on;
    const bool read = windows.on && RunMappedStep(ReadStep, &step);
    FromWindows = false;
    if (!read) {
        windows.Stop();
        ReadStep(&step);
    }
}

void TrialRowStep(WindowsInUse &windows, RowStep &step, ReadTiming &t, uint32_t last)
{
    const bool mapped = 2 * step.y > last;
    const double start = ThreadSeconds();
    if (mapped)
        ReadRowStep(windows, step);
    else
        ReadStep(&step);
    if (ReadSourceTrialHook)
        ReadSourceTrialHook(mapped, step.y);
    t.best[mapped] = std::min(t.best[mapped], ThreadSeconds() - start);
    if (step.y < last && windows.on)
        return;
    LastReadSource.measured = windows.on;
    LastReadSource.positionedSeconds = t.best[0];
    LastReadSource.windowsSeconds = windows.on ? t.best[1] : 0;
    if (!(t.best[1] < t.best[0]))
        windows.Stop();
}

void CheckedRowStep(WindowsInUse &windows, RowStep &step, ReadTiming &t)
{
    const double start = ThreadSeconds();
    ReadRowStep(windows, step);
    if (ReadSourceTrialHook)
        ReadSourceTrialHook(true, step.y);
    t.recent += ThreadSeconds() - start;
    if (++t.rows < CheckRows)
        return;
    if (t.recent > 1.125 * CheckRows * t.best[0]) {
        windows.Stop();
        LastReadSource.givenUpAt = step.y + 1;
    }
    t.recent = 0;
    t.rows = 0;
}

namespace {

// The view rows of a mean reading shared out among threads: each takes the next row not yet
// taken, with buffers and a value range of its own, and asks for the file rows of the row that
// many threads further on to be read ahead (the rows before it are already asked for). The
// other threads read with positioned reads; while the reading is timed they keep the best
// processor time of a row, against which the caller's thread weighs the windows for its own
// rows.
struct SharedRows {
    const ViewRegion *region;
    unsigned char *pixels;
    size_t rowBytes;
    uint32_t threads;
    ReadAhead *ahead;
    bool timed;
    std::atomic<uint32_t> next{0};
    std::atomic<uint32_t> done{0};
    std::atomic<bool> failed{false};
    std::mutex lock;
    double bestPositioned = 1e30;

    // The next row to read, none (false) once every row is taken or the reading failed.
    bool Take(uint32_t &y)
    {
        y = next.fetch_add(1, std::memory_order_relaxed);
        if (y >= region->height || failed.load(std::memory_order_relaxed))
            return false;
        AdviseViewRow(*region, y + threads + RowsAhead - 1, *ahead);
        return true;
    }
    unsigned char *Out(uint32_t y) const { return pixels + static_cast<size_t>(y) * rowBytes; }
    double BestPositioned()
    {
        const std::lock_guard<std::mutex> hold(lock);
        return bestPositioned;
    }
};

// A thread other than the caller's: its rows with positioned reads, timed while the reading is.
void ReadSharedRows(SharedRows &s, Buffers &w, ValueRange &range)
{
    uint32_t y;
    while (s.Take(y)) {
        const double start = s.timed ? ThreadSeconds() : 0;
        MeanViewRow(w, *s.region, y, s.Out(y), range, nullptr);
        if (s.timed) {
            if (ReadSourceTrialHook)
                ReadSourceTrialHook(false, y);
            const double spent = ThreadSeconds() - start;
            const std::lock_guard<std::mutex> hold(s.lock);
            s.bestPositioned = std::min(s.bestPositioned, spent);
        }
        s.done.fetch_add(1, std::memory_order_relaxed);
    }
}

// The caller's thread: progress before each of its rows, read from the windows while they are
// on and beat the other threads' positioned rows (their first TrialRows / 2 rows timed against
// its best windows row, then every CheckRows rows as on one thread), else with positioned reads.
void ReadCallerRows(SharedRows &s, WindowsInUse &windows, ValueRange &range,
                    EngineProgress progress, void *progressData)
{
    double best = 1e30, recent = 0;
    uint32_t mapped = 0, y;
    for (;;) {
        if (progress)
            progress(static_cast<int>(100ull * s.done.load(std::memory_order_relaxed)
                                      / s.region->height),
                     progressData);
        if (!s.Take(y))
            break;
        RowStep step{s.region, y, s.Out(y), &range, nullptr};
        if (!windows.on) {
            ReadStep(&step);
            s.done.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        const double start = ThreadSeconds();
        ReadRowStep(windows, step);
        if (ReadSourceTrialHook)
            ReadSourceTrialHook(true, y);
        const double spent = ThreadSeconds() - start;
        s.done.fetch_add(1, std::memory_order_relaxed);
        ++mapped;
        const double positioned = s.BestPositioned();
        if (mapped <= TrialRows / 2) {
            best = std::min(best, spent);
            LastReadSource.windowsSeconds = best;
            // Given up as soon as they are clearly slower, else kept after the trial's rows
            // only when faster (the other threads' rows timed by then).
            if (best > 2 * positioned || (mapped == TrialRows / 2 && !(best < positioned)))
                windows.Stop();
            continue;
        }
        recent += spent;
        if ((mapped - TrialRows / 2) % CheckRows == 0) {
            if (recent > 1.125 * CheckRows * positioned) {
                windows.Stop();
                LastReadSource.givenUpAt = y + 1;
            }
            recent = 0;
        }
    }
}

// Bytes at most of the probe that decides whether the windows are worth timing for a shared
// reading.
constexpr size_t ProbeBytes = size_t{1} << 20;

struct WindowsProbe {
    uint64_t position;
    size_t bytes;
    unsigned sum;
};

// Maps the probe's bytes and touches each page of them once: what the windows cost beyond the
// reading itself.
void TouchProbePages(void *data)
{
    auto &p = *static_cast<WindowsProbe *>(data);
    const unsigned char *bytes = FindInFileWindow(p.position, p.bytes);
    if (!bytes) {
        p.bytes = 0;
        return;
    }
    unsigned sum = 0;
    for (size_t k = 0; k < p.bytes; k += 4096)
        sum += bytes[k];
    p.sum = sum;
}

// A buffer for the probe's positioned read, kept from read to read.
std::vector<unsigned char> ProbeBuffer;

// Before a shared reading times the windows on the caller's rows: the bytes at the start of the
// region (up to ProbeBytes of its first view row, or its first block row when mirrored top to
// bottom) are copied out with a positioned read (once untimed, so the buffer is in memory) and
// their pages touched through a window, each timed; the windows are timed on whole rows only
// when touching the pages costs less than copying them (a row from the windows, alone among
// threads that read, costs more than that: timed on a whole row they would cost the reading
// more than they can bring).
bool WindowsWorthTiming(const ViewRegion &r, WindowsInUse &windows)
{
    const size_t sampleBytes = static_cast<size_t>(FilePixDepth / 8);
    const uint64_t spanBytes = static_cast<uint64_t>(r.width) * r.zoom * sampleBytes;
    const uint64_t displayed = r.xmin + static_cast<uint64_t>(r.zoom) * r.width;
    const uint64_t column = (Effect & EffectFlipHorizontal) ? Width - displayed : r.xmin;
    const bool down = !(Effect & EffectFlipVertical);
    const uint32_t row = down ? r.ymin : Height - 1 - r.ymin;
    const uint64_t position = RowStart(row) + column * sampleBytes;
    const uint64_t stretch = down ? (r.zoom - 1) * FileRowBytes + spanBytes : spanBytes;
    WindowsProbe probe{position, static_cast<size_t>(std::min<uint64_t>(ProbeBytes, stretch)), 0};
    ProbeBuffer.resize(ProbeBytes);
    if (ReadAt64(position, ProbeBuffer.data(), 1, probe.bytes)
        != static_cast<long long>(probe.bytes))
        return false;
    double start = ThreadSeconds();
    ReadAt64(position, ProbeBuffer.data(), 1, probe.bytes);
    if (ReadSourceTrialHook)
        ReadSourceTrialHook(false, ReadSourceProbeRow);
    LastReadSource.probePositionedSeconds = ThreadSeconds() - start;
    start = ThreadSeconds();
    FromWindows = true;
    const bool touched = RunMappedStep(TouchProbePages, &probe) && probe.bytes > 0;
    FromWindows = false;
    if (ReadSourceTrialHook)
        ReadSourceTrialHook(true, ReadSourceProbeRow);
    LastReadSource.probeWindowsSeconds = ThreadSeconds() - start;
    return touched && windows.on
           && LastReadSource.probeWindowsSeconds < LastReadSource.probePositionedSeconds;
}

// The working buffers of the threads besides the caller's, kept from read to read.
std::vector<Buffers> ThreadBuffers;

}  // namespace

uint32_t ReadRowsShared(const ViewRegion &region, uint32_t threads, unsigned char *pixels,
                        size_t rowBytes, ValueRange &range, WindowsInUse &windows, ReadAhead &ahead,
                        EngineProgress progress, void *progressData)
{
    const size_t sampleBytes = static_cast<size_t>(FilePixDepth / 8);
    SharedRows s;
    s.region = &region;
    s.pixels = pixels;
    s.rowBytes = rowBytes;
    s.threads = threads;
    s.ahead = &ahead;
    s.timed = windows.on;
    for (uint32_t k = RowsAhead; k < threads + RowsAhead - 1; ++k)
        AdviseViewRow(region, k, ahead);
    // What the decoding looks up it makes at its first use: made here, the threads only read it.
    alignas(8) unsigned char sample[8] = {}, decoded[8];
    DecodeSamples(sample, 1, decoded, 0);
    DecodeSamples(sample, 1, decoded, 1);
    if (FilePixDepth == 16 && UseScaling)
        (void)CurrentSteps();

    if (progress)
        progress(0, progressData);
    ThreadBuffers.resize(threads - 1);
    std::vector<ValueRange> ranges(threads - 1);
    std::vector<std::exception_ptr> errors(threads - 1);
    std::vector<std::thread> started;
    started.reserve(threads - 1);
    for (uint32_t t = 0; t + 1 < threads; ++t) {
        try {
            started.emplace_back([&s, &region, sampleBytes, t, &ranges, &errors] {
                try {
                    PrepareBuffers(ThreadBuffers[t], region, ReadingPath::Resample, sampleBytes);
                    ReadSharedRows(s, ThreadBuffers[t], ranges[t]);
                } catch (...) {
                    errors[t] = std::current_exception();
                    s.failed = true;
                }
            });
        } catch (const std::system_error &) {
            break;  // no more threads: those started and the caller share the rows
        }
    }
    std::exception_ptr own;
    try {
        // The probe, while the other threads read their first rows.
        if (windows.on && !WindowsWorthTiming(region, windows))
            windows.Stop();
        ReadCallerRows(s, windows, range, progress, progressData);
    } catch (...) {
        own = std::current_exception();
        s.failed = true;
    }
    for (std::thread &t : started)
        t.join();
    if (own)
        std::rethrow_exception(own);
    for (size_t t = 0; t < started.size(); ++t) {
        if (errors[t])
            std::rethrow_exception(errors[t]);
        range.low = std::min(range.low, ranges[t].low);
        range.high = std::max(range.high, ranges[t].high);
    }
    if (s.timed) {
        LastReadSource.measured = true;
        LastReadSource.positionedSeconds = s.BestPositioned();
    }
    return static_cast<uint32_t>(started.size()) + 1;
}

}  // namespace reduction
