// Reading the viewed region: the choice of path, the row and skip paths, and the mean path's
// view rows read one after another (timed both ways where the mapped windows may pay) or
// shared out among threads. engine/ReductionReading.h brings the mean path's bytes from the
// file and engine/ReductionKernels.h sums them.

#include "engine/Reduction.h"

#include <algorithm>
#include <thread>

#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "engine/ReadAhead.h"
#include "engine/ReductionKernels.h"
#include "engine/ReductionReading.h"

using namespace reduction;

ReadingPath ChooseReadingPath(const ViewRegion &region)
{
    if (region.zoom == 1 && Effect == 0 && !UseScaling && !region.elevation)
        return ReadingPath::Row;
    if (region.resample && region.zoom > 1)
        return ReadingPath::Resample;
    return ReadingPath::Skip;
}

namespace {

// View row y of the row path (one read) or of the skip path (one sample per block) into out,
// with the caller's buffers.
void ReadSampledRow(const ViewRegion &region, ReadingPath path, uint32_t y, unsigned char *out,
                    ValueRange &range, ElevationSink sink)
{
    Buffers &w = CallerBuffers;
    const size_t sampleBytes = static_cast<size_t>(FilePixDepth / 8);
    const uint64_t top = region.ymin + static_cast<uint64_t>(region.zoom) * y;
    if (path == ReadingPath::Row) {
        ReadAt64(SamplePosition(static_cast<uint32_t>(top), region.xmin), w.row.data(), sampleBytes,
                 region.width);
        DecodeRow(w.decoded, w.row.data(), region.width, out);
        GatherRange(w.row.data(), region.width, range);
        return;
    }
    // The samples of the view row in spans, each as its own read would give it.
    w.skipReader->ReadRow(y, w.row.data());
    if (region.elevation && sink)
        for (uint32_t x = 0; x < region.width; ++x)
            sink(w.row.data() + static_cast<size_t>(x) * sampleBytes, static_cast<int>(x),
                 static_cast<int>(y));
    GatherRange(w.row.data(), region.width, range);
    DecodeRow(w.decoded, w.row.data(), region.width, out);
}

uint32_t DefaultReadingThreads()
{
    return std::clamp(std::thread::hardware_concurrency(), 1u, MostReadingThreads);
}

}  // namespace

ReadSource MeanReadSource = ReadSource::Measure;
uint64_t MeasuredReadingBytes = uint64_t{64} << 20;
uint32_t ReadingThreads = DefaultReadingThreads();
uint64_t SharedReadingBytes = uint64_t{16} << 20;
ReadSourceChoice LastReadSource;
void (*ReadSourceTrialHook)(bool windows, uint32_t y) = nullptr;

void ReadViewRegion(const ViewRegion &region, unsigned char *pixels, ValueRange &range,
                    ElevationSink sink, EngineProgress progress, void *progressData)
{
    const size_t sampleBytes = static_cast<size_t>(FilePixDepth > 0 ? FilePixDepth / 8 : 0);
    const size_t rowBytes =
        (static_cast<size_t>(region.width) * static_cast<size_t>(ImgPixDepth > 0 ? ImgPixDepth : 0))
        >> 3;
    const ReadingPath path = ChooseReadingPath(region);
    CallerBuffers.row.resize(static_cast<size_t>(region.width) * sampleBytes);
    if (region.width == 0 || region.height == 0 || sampleBytes == 0 || region.zoom == 0)
        return;
    PrepareBuffers(CallerBuffers, region, path, sampleBytes);

    ReadAhead ahead(FileHandle);
    if (path == ReadingPath::Resample)
        for (uint32_t y = 0; y < RowsAhead; ++y)
            AdviseViewRow(region, y, ahead);
    // The windows where they may pay: forced, or to be timed against the positioned reads on a
    // reading large enough to matter whose bytes are in the page cache (from the disk, the
    // positioned reads go at its speed).
    const uint64_t readingBytes = static_cast<uint64_t>(region.height) * region.zoom * region.width
                                  * region.zoom * sampleBytes;
    const bool mappable = path == ReadingPath::Resample && WorthMapping(region)
                          && MeanReadSource != ReadSource::Positioned;
    const bool measure = mappable && MeanReadSource == ReadSource::Measure && region.height >= 2
                         && readingBytes >= MeasuredReadingBytes && ViewRowLooksCached(region, 0);
    // A large mean reading without the 3D view shares its rows out among threads, unless the
    // windows are forced; a replaced positioned read (tests) sees every read on one thread.
    const uint32_t threads = path == ReadingPath::Resample && !(region.elevation && sink)
                                     && ReadingThreads > 1 && readingBytes >= SharedReadingBytes
                                     && RawPositionedRead == SystemPositionedRead
                                     && MeanReadSource != ReadSource::Windows && region.height > 1
                                 ? std::min(ReadingThreads, region.height)
                                 : 1;
    LastReadSource = {};
    WindowsInUse windows(mappable && (MeanReadSource == ReadSource::Windows || measure));
    if (threads > 1) {
        LastReadSource.threads = ReadRowsShared(region, threads, pixels, rowBytes, range, windows,
                                                ahead, progress, progressData);
        LastReadSource.windows = windows.on;
        return;
    }
    ReadTiming timing;
    const uint32_t trialLast = std::min(region.height, TrialRows) - 1;
    for (uint32_t y = 0; y < region.height; ++y) {
        if (progress)
            progress(static_cast<int>(100ull * y / region.height), progressData);
        unsigned char *out = pixels + static_cast<size_t>(y) * rowBytes;
        if (path != ReadingPath::Resample) {
            ReadSampledRow(region, path, y, out, range, sink);
            continue;
        }
        AdviseViewRow(region, y + RowsAhead, ahead);
        RowStep step{&region, y, out, &range, sink};
        // A row cut short by a page that left the file is read again with positioned reads: its
        // sums start anew, and what it added to the range came from the file as it was.
        if (measure && windows.on && y <= trialLast)
            TrialRowStep(windows, step, timing, trialLast);
        else if (measure && windows.on)
            CheckedRowStep(windows, step, timing);
        else
            ReadRowStep(windows, step);
    }
    LastReadSource.windows = windows.on;
}
