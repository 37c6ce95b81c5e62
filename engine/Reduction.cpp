// Reading the viewed region: the row, skip and mean paths.

#include "engine/Reduction.h"

#include <algorithm>
#include <functional>
#include <bit>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The working buffers, kept from read to read: one view row of stored samples, one block run,
// the span of a file row, its decoded pixels, and the block sums of one view row.
struct Buffers {
    std::vector<unsigned char> row;
    std::vector<unsigned char> block;
    std::vector<unsigned char> span;
    std::vector<unsigned char> decoded;
    std::vector<uint32_t> sums;  // four per view column: red (or grey), green, blue, alpha
    std::vector<uint32_t> counts;
};

// Decoded values go through this many at a time.
constexpr size_t ValueChunk = 512;

void Take(ValueRange &range, double v)
{
    if (!std::isfinite(v))
        return;
    if (range.low > v)
        range.low = v;
    if (!(range.high >= v))
        range.high = v;
}

template <typename T> void IntegerRange(const unsigned char *s, size_t n, ValueRange &range)
{
    if (n == 0)
        return;
    T low = std::numeric_limits<T>::max();
    T high = std::numeric_limits<T>::lowest();
    size_t i = 0;
#if defined(__SSE2__)
    // 8- and 16-bit samples 16 bytes at a time; unsigned lanes are compared with their top bit
    // flipped, so that the signed comparisons of SSE2 order them as unsigned numbers.
    if constexpr (sizeof(T) <= 2) {
        constexpr size_t lanes = 16 / sizeof(T);
        if (n >= lanes) {
            const bool flip8 = sizeof(T) == 1 && std::is_signed_v<T>;
            const bool flip16 = sizeof(T) == 2 && !std::is_signed_v<T>;
            const __m128i bias = sizeof(T) == 1
                                     ? _mm_set1_epi8(static_cast<char>(flip8 ? 0x80 : 0))
                                     : _mm_set1_epi16(static_cast<short>(flip16 ? 0x8000 : 0));
            __m128i lo = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s)), bias);
            __m128i hi = lo;
            for (; i + lanes <= n; i += lanes) {
                const __m128i v = _mm_xor_si128(
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i * sizeof(T))), bias);
                if constexpr (sizeof(T) == 1) {
                    lo = _mm_min_epu8(lo, v);
                    hi = _mm_max_epu8(hi, v);
                } else {
                    lo = _mm_min_epi16(lo, v);
                    hi = _mm_max_epi16(hi, v);
                }
            }
            alignas(16) T los[lanes], his[lanes];
            _mm_store_si128(reinterpret_cast<__m128i *>(los), _mm_xor_si128(lo, bias));
            _mm_store_si128(reinterpret_cast<__m128i *>(his), _mm_xor_si128(hi, bias));
            for (size_t k = 0; k < lanes; ++k) {
                low = los[k] < low ? los[k] : low;
                high = his[k] > high ? his[k] : high;
            }
        }
    }
#endif
    for (; i < n; ++i) {
        T v;
        std::memcpy(&v, s + i * sizeof(T), sizeof(T));
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    Take(range, static_cast<double>(low));
    Take(range, static_cast<double>(high));
}

// The sum of byte `offset` of n samples of `stride` (1 or 2) bytes.
uint32_t SumBytes(const unsigned char *s, size_t n, size_t stride, size_t offset)
{
    uint64_t total = 0;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i acc = zero;
    if (stride == 1) {
        for (; i + 16 <= n; i += 16)
            acc = _mm_add_epi64(
                acc, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i)), zero));
    } else {
        const __m128i lowBytes = _mm_set1_epi16(0x00FF);
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 2 * i));
            const __m128i b = offset ? _mm_srli_epi16(v, 8) : _mm_and_si128(v, lowBytes);
            acc = _mm_add_epi64(acc, _mm_sad_epu8(b, zero));
        }
    }
    alignas(16) uint64_t halves[2];
    _mm_store_si128(reinterpret_cast<__m128i *>(halves), acc);
    total = halves[0] + halves[1];
#endif
    for (; i < n; ++i)
        total += s[i * stride + offset];
    return static_cast<uint32_t>(total);
}

// The value range over n stored samples, as FromTo(sample, value, 1) gives their values.
void GatherRange(const unsigned char *samples, size_t n, ValueRange &range)
{
    if (!(ScalingPossible || UseScaling) || n == 0)
        return;
    // Integer grey samples in the machine's own order: their values are the integers
    // themselves, every one finite; their lowest and highest are found without decoding.
    if (std::endian::native == std::endian::little && FromFloat == 0 && ImgPixDepth == 8
        && (Swapped == 0 || FilePixDepth == 8)) {
        const bool sign = Signed != 0;
        switch (FilePixDepth) {
        case 8:
            return sign ? IntegerRange<int8_t>(samples, n, range)
                        : IntegerRange<uint8_t>(samples, n, range);
        case 16:
            return sign ? IntegerRange<int16_t>(samples, n, range)
                        : IntegerRange<uint16_t>(samples, n, range);
        case 32:
            return sign ? IntegerRange<int32_t>(samples, n, range)
                        : IntegerRange<uint32_t>(samples, n, range);
        default:
            break;
        }
    }
    const size_t sampleBytes = static_cast<size_t>(FilePixDepth / 8);
    double values[ValueChunk];
    for (size_t done = 0; done < n; done += ValueChunk) {
        const size_t k = std::min(ValueChunk, n - done);
        if (DecodeSamples(samples + done * sampleBytes, k, values, 1) != sizeof(double))
            return;  // colour samples have no value
        for (size_t i = 0; i < k; ++i)
            Take(range, values[i]);
    }
}

// Decodes n samples into n display pixels of out (ImgPixDepth / 8 bytes each); a mode whose
// pixels are of another size writes nothing.
void DecodeRow(Buffers &w, const unsigned char *samples, size_t n, unsigned char *out)
{
    const size_t pixelBytes = static_cast<size_t>(ImgPixDepth >> 3);
    if (w.decoded.size() < n * sizeof(double))
        w.decoded.resize(n * sizeof(double));
    if (DecodeSamples(samples, n, w.decoded.data(), 0) != pixelBytes)
        return;
    std::memcpy(out, w.decoded.data(), n * pixelBytes);
}

uint64_t RowStart(uint32_t fileRow)
{
    return static_cast<uint64_t>(Skip) + static_cast<uint64_t>(fileRow) * FileRowBytes;
}

struct MeanRow {
    Buffers *w;
    const ViewRegion *region;
    size_t sampleBytes, pixelBytes, runBytes;
    uint32_t y;
    ValueRange *range;
    ElevationSink sink;
};

// Adds the decoded pixels of n consecutive block runs of samples to the sums; run k belongs to
// view column column(k) (ascending, or descending when the file is mirrored left to right).
void AddRuns(const MeanRow &m, const unsigned char *samples, size_t n, uint32_t firstColumn,
             bool descending)
{
    const uint32_t zoom = m.region->zoom;
    const size_t count = n * zoom;
    if (m.region->elevation && m.sink) {
        for (size_t k = 0; k < n; ++k) {
            const uint32_t x = descending ? firstColumn - static_cast<uint32_t>(k)
                                          : firstColumn + static_cast<uint32_t>(k);
            const unsigned char *run = samples + k * m.runBytes;
            for (uint32_t i = 0; i < zoom; ++i)
                m.sink(run + i * m.sampleBytes, static_cast<int>(x), static_cast<int>(m.y));
        }
    }
    GatherRange(samples, count, *m.range);
    // Unscaled 8- and 16-bit grey: the display level is one stored byte (the most significant
    // after any reversal), summed straight from the samples.
    if (m.pixelBytes == 1 && !UseScaling && FromFloat == 0
        && (FilePixDepth == 8 || FilePixDepth == 16)) {
        const size_t level = FilePixDepth == 16 && !Swapped ? 1 : 0;
        for (size_t k = 0; k < n; ++k) {
            const uint32_t x = descending ? firstColumn - static_cast<uint32_t>(k)
                                          : firstColumn + static_cast<uint32_t>(k);
            m.w->sums[static_cast<size_t>(x) * 4] +=
                SumBytes(samples + k * m.runBytes, zoom, m.sampleBytes, level);
            m.w->counts[x] += zoom;
        }
        return;
    }
    if (m.w->decoded.size() < count * sizeof(double))
        m.w->decoded.resize(count * sizeof(double));
    const unsigned char *p = m.w->decoded.data();
    if (DecodeSamples(samples, count, m.w->decoded.data(), 0) != m.pixelBytes)
        return;  // a mode whose pixels are not of the picture's size adds nothing
    for (size_t k = 0; k < n; ++k) {
        const uint32_t x = descending ? firstColumn - static_cast<uint32_t>(k)
                                      : firstColumn + static_cast<uint32_t>(k);
        uint32_t *sum = &m.w->sums[static_cast<size_t>(x) * 4];
        const unsigned char *b = p + k * zoom * m.pixelBytes;
        switch (m.pixelBytes) {
        case 1: {
            uint32_t s = 0;
            for (uint32_t i = 0; i < zoom; ++i)
                s += b[i];
            sum[0] += s;
            break;
        }
        case 3:
            for (uint32_t i = 0; i < zoom; ++i) {
                sum[0] += b[3 * i];
                sum[1] += b[3 * i + 1];
                sum[2] += b[3 * i + 2];
            }
            break;
        case 4:
            for (uint32_t i = 0; i < zoom; ++i) {
                sum[0] += b[4 * i];
                sum[1] += b[4 * i + 1];
                sum[2] += b[4 * i + 2];
                sum[3] += b[4 * i + 3];
            }
            break;
        default:
            break;
        }
        m.w->counts[x] += zoom;
    }
}

// One block row (file row fileRow) of view row m.y, in spans of at most SpanLimit bytes.
void AddBlockRow(const MeanRow &m, uint32_t fileRow)
{
    const ViewRegion &r = *m.region;
    const bool mirrored = (Effect & EffectFlipHorizontal) != 0;
    const size_t maxRuns = std::max<size_t>(1, SpanLimit / m.runBytes);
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
        const long long got = ReadAt64(position, m.w->span.data(), m.runBytes, n);
        if (got >= 0 && static_cast<size_t>(got) == wanted) {
            AddRuns(m, m.w->span.data(), n, firstColumn, mirrored);
        } else {
            // Not positioned, or not whole: the runs that did not arrive whole are read on their
            // own, and a run whose own read cannot be positioned adds nothing.
            const size_t whole = got > 0 ? static_cast<size_t>(got) / m.runBytes : 0;
            if (whole > 0)
                AddRuns(m, m.w->span.data(), whole, firstColumn, mirrored);
            for (size_t k = whole; k < n; ++k) {
                const uint32_t x = mirrored ? firstColumn - static_cast<uint32_t>(k)
                                            : firstColumn + static_cast<uint32_t>(k);
                if (ReadAt64(position + k * m.runBytes, m.w->block.data(), m.sampleBytes, r.zoom)
                    < 0)
                    continue;
                AddRuns(m, m.w->block.data(), 1, x, false);
            }
        }
        x0 += n;
    }
}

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
    const uint64_t top = r.ymin + static_cast<uint64_t>(r.zoom) * y;
    for (uint32_t j = 0; j < r.zoom; ++j) {
        uint64_t row = top + j;
        if (Effect & EffectFlipVertical)
            row = static_cast<uint64_t>(Height) - 1 - row;
        AddBlockRow(m, static_cast<uint32_t>(row));
    }
    for (uint32_t x = 0; x < r.width; ++x) {
        const uint32_t c = m.w->counts[x];
        const uint32_t *sum = &m.w->sums[static_cast<size_t>(x) * 4];
        unsigned char *p = out + static_cast<size_t>(x) * m.pixelBytes;
        for (size_t ch = 0; ch < m.pixelBytes && ch < 4; ++ch)
            p[ch] = c ? static_cast<unsigned char>(sum[ch] / c) : 0;
    }
}

}  // namespace

ReadingPath ChooseReadingPath(const ViewRegion &region)
{
    if (region.zoom == 1 && Effect == 0 && !UseScaling && !region.elevation)
        return ReadingPath::Row;
    if (region.resample && region.zoom > 1)
        return ReadingPath::Resample;
    return ReadingPath::Skip;
}

namespace {

// Asks the system to start reading the file rows of view row y of the region (a Resample
// read), so that they are in the page cache by the time their turn comes.
void AdviseViewRow(const ViewRegion &r, uint32_t y)
{
    if (y >= r.height || Width == 0)
        return;
    const size_t sampleBytes = static_cast<size_t>(FilePixDepth / 8);
    const uint64_t top = r.ymin + static_cast<uint64_t>(r.zoom) * y;
    const uint64_t last = std::min<uint64_t>(r.xmin + static_cast<uint64_t>(r.zoom) * r.width - 1,
                                             static_cast<uint64_t>(Width) - 1);
    for (uint32_t j = 0; j < r.zoom; ++j) {
        uint64_t row = top + j;
        if (row >= Height)
            break;
        if (Effect & EffectFlipVertical)
            row = static_cast<uint64_t>(Height) - 1 - row;
        const uint64_t a = SamplePosition(static_cast<uint32_t>(row), r.xmin);
        const uint64_t b = SamplePosition(static_cast<uint32_t>(row), static_cast<uint32_t>(last));
        const uint64_t low = std::min(a, b), high = std::max(a, b) + sampleBytes;
        ::posix_fadvise(FileHandle, static_cast<off_t>(low), static_cast<off_t>(high - low),
                        POSIX_FADV_WILLNEED);
    }
}

// View rows whose file rows are asked for ahead of their reading.
constexpr uint32_t RowsAhead = 2;

// The working buffers, kept from read to read.
Buffers CallerBuffers;

void PrepareBuffers(Buffers &w, const ViewRegion &region, ReadingPath path, size_t sampleBytes)
{
    w.row.resize(static_cast<size_t>(region.width) * sampleBytes);
    if (path != ReadingPath::Resample)
        return;
    const size_t runBytes = static_cast<size_t>(region.zoom) * sampleBytes;
    w.block.resize(runBytes);
    const size_t maxRuns = std::max<size_t>(1, SpanLimit / runBytes);
    w.span.resize(std::min<size_t>(maxRuns, region.width) * runBytes);
    w.sums.resize(static_cast<size_t>(region.width) * 4);
    w.counts.resize(region.width);
}

void ReadViewRow(Buffers &w, const ViewRegion &region, ReadingPath path, uint32_t y,
                 unsigned char *out, ValueRange &range, ElevationSink sink)
{
    const size_t sampleBytes = static_cast<size_t>(FilePixDepth / 8);
    const uint64_t top = region.ymin + static_cast<uint64_t>(region.zoom) * y;
    switch (path) {
    case ReadingPath::Row:
        ReadAt64(SamplePosition(static_cast<uint32_t>(top), region.xmin), w.row.data(), sampleBytes,
                 region.width);
        DecodeRow(w, w.row.data(), region.width, out);
        GatherRange(w.row.data(), region.width, range);
        break;
    case ReadingPath::Skip:
        for (uint32_t x = 0; x < region.width; ++x) {
            const uint64_t column = region.xmin + static_cast<uint64_t>(region.zoom) * x;
            unsigned char *sample = w.row.data() + static_cast<size_t>(x) * sampleBytes;
            ReadAt64(SamplePosition(static_cast<uint32_t>(top), static_cast<uint32_t>(column)),
                     sample, sampleBytes, 1);
            if (region.elevation && sink)
                sink(sample, static_cast<int>(x), static_cast<int>(y));
        }
        GatherRange(w.row.data(), region.width, range);
        DecodeRow(w, w.row.data(), region.width, out);
        break;
    case ReadingPath::Resample:
        MeanViewRow(w, region, y, out, range, sink);
        break;
    }
}

}  // namespace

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

    if (path == ReadingPath::Resample)
        for (uint32_t y = 0; y < RowsAhead; ++y)
            AdviseViewRow(region, y);
    for (uint32_t y = 0; y < region.height; ++y) {
        if (progress)
            progress(static_cast<int>(100ull * y / region.height), progressData);
        if (path == ReadingPath::Resample)
            AdviseViewRow(region, y + RowsAhead);
        ReadViewRow(CallerBuffers, region, path, y, pixels + static_cast<size_t>(y) * rowBytes,
                    range, sink);
    }
}
