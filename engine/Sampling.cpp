// Sampling the file on a coarse grid: planned positions, span reads of the sampled rows, and
// fetching the rows ahead.
#include "engine/Sampling.h"

#include "engine/Geometry.h"

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>

namespace {

// How far ahead of the row being read the system is asked to fetch: at most this many rows
// and this many bytes of spans.
constexpr uint32_t AheadRows = 64;
constexpr uint64_t AheadBytes = 16u << 20;

// The file position of displayed row r's start and the offset of displayed column c in its
// row, mirrored by Effect.
uint64_t RowStartOf(uint32_t r)
{
    if (Effect & EffectFlipVertical)
        r = Height - 1u - r;
    return static_cast<uint64_t>(Skip) + static_cast<uint64_t>(r) * FileRowBytes;
}

uint64_t ColumnOffsetOf(uint32_t c)
{
    if (Effect & EffectFlipHorizontal)
        c = Width - 1u - c;
    return (static_cast<uint64_t>(c) * static_cast<uint32_t>(FilePixDepth)) / 8u;
}

void GroupSpans(SamplingGrid &g);

}  // namespace

uint32_t SampledIndex(uint32_t i, double ratio, uint32_t limit)
{
    if (limit == 0)
        return 0;
    const double v = static_cast<double>(i) * ratio;
    if (!(v >= 0.0))
        return 0;  // negative or not a number
    if (!(v < static_cast<double>(limit)))
        return limit - 1u;
    return static_cast<uint32_t>(v);
}

namespace {

// The grid of `columns` x `rows` samples whose image row and column are rowOf(y) and columnOf(x).
template <class RowOf, class ColumnOf>
SamplingGrid PlanGrid(uint32_t columns, uint32_t rows, RowOf rowOf, ColumnOf columnOf)
{
    SamplingGrid g;
    const size_t sampleBytes = FilePixDepth > 0 ? static_cast<size_t>(FilePixDepth / 8) : 0u;
    if (columns == 0 || rows == 0 || Width == 0 || Height == 0 || sampleBytes == 0)
        return g;
    g.columns = columns;
    g.rows = rows;
    g.sampleBytes = sampleBytes;
    g.rowStart.resize(rows);
    g.columnOffset.resize(columns);
    for (uint32_t y = 0; y < rows; ++y)
        g.rowStart[y] = RowStartOf(rowOf(y));
    for (uint32_t x = 0; x < columns; ++x)
        g.columnOffset[x] = ColumnOffsetOf(columnOf(x));
    GroupSpans(g);
    return g;
}

}  // namespace

SamplingGrid PlanSamplingGrid(uint32_t columns, uint32_t rows, double ratioX, double ratioY)
{
    return PlanGrid(
        columns, rows, [&](uint32_t y) { return SampledIndex(y, ratioY, Height); },
        [&](uint32_t x) { return SampledIndex(x, ratioX, Width); });
}

SamplingGrid PlanRegionGrid(uint32_t xmin, uint32_t ymin, uint32_t columns, uint32_t rows,
                            uint32_t step)
{
    return PlanGrid(
        columns, rows,
        [&](uint32_t y) { return static_cast<uint32_t>(ymin + static_cast<uint64_t>(step) * y); },
        [&](uint32_t x) { return static_cast<uint32_t>(xmin + static_cast<uint64_t>(step) * x); });
}

namespace {

void GroupSpans(SamplingGrid &g)
{
    const uint32_t columns = g.columns;
    const size_t sampleBytes = g.sampleBytes;
    // Group neighbouring columns into spans. Offsets run one way along a row (down when
    // mirrored); a span covers the lowest to the highest byte of its samples.
    uint32_t first = 0;
    uint64_t low = g.columnOffset[0], high = low + sampleBytes;
    for (uint32_t x = 1; x <= columns; ++x) {
        bool extend = false;
        uint64_t nlow = low, nhigh = high;
        if (x < columns) {
            const uint64_t o = g.columnOffset[x];
            nlow = o < low ? o : low;
            nhigh = o + sampleBytes > high ? o + sampleBytes : high;
            const uint64_t prev = g.columnOffset[x - 1];
            const uint64_t gap = o > prev ? o - prev : prev - o;
            extend = gap <= SpanGapLimit + sampleBytes && nhigh - nlow <= SpanLimit;
        }
        if (extend) {
            low = nlow;
            high = nhigh;
            continue;
        }
        g.spans.push_back({first, x - 1u, low, high});
        if (high - low > g.largestSpan)
            g.largestSpan = high - low;
        if (x < columns) {
            first = x;
            low = g.columnOffset[x];
            high = low + sampleBytes;
        }
    }
}

}  // namespace

SampledRowReader::SampledRowReader(const SamplingGrid &grid)
    : grid_(grid), span_(static_cast<size_t>(grid.largestSpan))
{}

void SampledRowReader::ReadRow(uint32_t y, unsigned char *samples)
{
    const size_t n = grid_.sampleBytes;
    const uint64_t start = grid_.rowStart[y];
    for (const SamplingGrid::Span &s : grid_.spans) {
        const size_t length = static_cast<size_t>(s.high - s.low);
        long long got;
        if (s.first == s.last) {
            // A lone sample goes straight to its place.
            ReadAt64(start + s.low, samples + static_cast<size_t>(s.first) * n, n, 1);
            continue;
        }
        got = ReadAt64(start + s.low, span_.data(), 1, length);
        const uint64_t delivered = got > 0 ? static_cast<uint64_t>(got) : 0u;
        for (uint32_t x = s.first; x <= s.last; ++x) {
            unsigned char *out = samples + static_cast<size_t>(x) * n;
            const uint64_t at = grid_.columnOffset[x] - s.low;
            if (got == static_cast<long long>(length) || at + n <= delivered)
                std::memcpy(out, span_.data() + at, n);
            else
                ReadAt64(start + grid_.columnOffset[x], out, n, 1);  // as its own read would
        }
    }
}

void SampledRowReader::AdviseRow(uint32_t y) const
{
    if (FileHandle < 0)
        return;
    const uint64_t start = grid_.rowStart[y];
    constexpr uint64_t most = static_cast<uint64_t>(std::numeric_limits<off_t>::max());
    for (const SamplingGrid::Span &s : grid_.spans) {
        if (start + s.low > most)
            continue;
        ::posix_fadvise(FileHandle, static_cast<off_t>(start + s.low),
                        static_cast<off_t>(s.high - s.low), POSIX_FADV_WILLNEED);
    }
}

void SampleGridPass(const SamplingGrid &grid, SampledRowSink rowDone, void *rowData,
                    EngineProgress progress, void *progressData, bool fetchAhead)
{
    if (grid.rows == 0 || grid.columns == 0)
        return;
    SampledRowReader reader(grid);
    std::vector<unsigned char> samples(static_cast<size_t>(grid.columns) * grid.sampleBytes);

    uint64_t rowBytes = 0;
    for (const SamplingGrid::Span &s : grid.spans)
        rowBytes += s.high - s.low;
    uint32_t ahead = rowBytes ? static_cast<uint32_t>(AheadBytes / rowBytes) : AheadRows;
    if (ahead > AheadRows)
        ahead = AheadRows;
    if (ahead < 1)
        ahead = 1;

    uint32_t advised = 0;  // rows below this one have been advised
    for (uint32_t y = 0; y < grid.rows; ++y) {
        if (progress)
            progress(static_cast<int>(static_cast<uint64_t>(100u) * y / grid.rows), progressData);
        if (fetchAhead) {
            const uint64_t until = static_cast<uint64_t>(y) + 1u + ahead;
            const uint32_t end = until < grid.rows ? static_cast<uint32_t>(until) : grid.rows;
            for (; advised < end; ++advised) {
                if (advised > y)  // the current row is read at once: no hint for it
                    reader.AdviseRow(advised);
            }
        }
        reader.ReadRow(y, samples.data());
        rowDone(y, samples.data(), rowData);
    }
}
