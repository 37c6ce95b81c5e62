// Reading the viewed region: the row, skip and mean paths.

#include "engine/Reduction.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <bit>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/uio.h>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/Decoder.h"
#include "engine/FileWindows.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "engine/ReadAhead.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
// Kernels of 32 bytes at a time, compiled for AVX2 and chosen at run time.
#define TV_X86_WIDE 1
#include <immintrin.h>
#endif

#if defined(TV_X86_WIDE)
bool ReductionUsesAvx2 = __builtin_cpu_supports("avx2");
#else
bool ReductionUsesAvx2 = false;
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
    std::vector<unsigned char> rows;  // several block rows read in one
    std::vector<uint16_t> columns;    // level sums down the block rows, one per sample column
    uint32_t columnRows = 0;          // block rows in them since they were last folded
    SamplingGrid skip;                // the samples the skip path takes, and their reader
    std::optional<SampledRowReader> skipReader;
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

// The stored value of an integer sample of type T, reversed first when swap is set.
template <typename T, bool Swap> T Stored(const unsigned char *s)
{
    T v;
    std::memcpy(&v, s, sizeof(T));
    if constexpr (Swap && sizeof(T) == 2)
        v = static_cast<T>(__builtin_bswap16(static_cast<uint16_t>(v)));
    else if constexpr (Swap && sizeof(T) == 4)
        v = static_cast<T>(__builtin_bswap32(static_cast<uint32_t>(v)));
    return v;
}

#if defined(TV_X86_WIDE)
// The lowest and highest of the first n - n % lanes 8- or 16-bit samples, 32 bytes at a time
// (reversed with one shuffle when Swap); returns how many samples it took.
template <typename T, bool Swap>
__attribute__((target("avx2"))) size_t IntegerRangeWide(const unsigned char *s, size_t n, T &low,
                                                        T &high)
{
    static_assert(sizeof(T) <= 2);
    constexpr size_t lanes = 32 / sizeof(T);
    if (n < lanes)
        return 0;
    const bool flip8 = sizeof(T) == 1 && std::is_signed_v<T>;
    const bool flip16 = sizeof(T) == 2 && !std::is_signed_v<T>;
    const __m256i bias = sizeof(T) == 1
                             ? _mm256_set1_epi8(static_cast<char>(flip8 ? 0x80 : 0))
                             : _mm256_set1_epi16(static_cast<short>(flip16 ? 0x8000 : 0));
    const __m256i reverse = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14,
                                             1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
    __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s));
    if constexpr (Swap)
        lo = _mm256_shuffle_epi8(lo, reverse);
    lo = _mm256_xor_si256(lo, bias);
    __m256i hi = lo;
    size_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + i * sizeof(T)));
        if constexpr (Swap)
            v = _mm256_shuffle_epi8(v, reverse);
        v = _mm256_xor_si256(v, bias);
        if constexpr (sizeof(T) == 1) {
            lo = _mm256_min_epu8(lo, v);
            hi = _mm256_max_epu8(hi, v);
        } else {
            lo = _mm256_min_epi16(lo, v);
            hi = _mm256_max_epi16(hi, v);
        }
    }
    alignas(32) T los[lanes], his[lanes];
    _mm256_store_si256(reinterpret_cast<__m256i *>(los), _mm256_xor_si256(lo, bias));
    _mm256_store_si256(reinterpret_cast<__m256i *>(his), _mm256_xor_si256(hi, bias));
    for (size_t k = 0; k < lanes; ++k) {
        low = los[k] < low ? los[k] : low;
        high = his[k] > high ? his[k] : high;
    }
    return i;
}
#endif

// The lowest and highest of n integer grey samples of type T (in the machine's order, or
// reversed when Swap), taken into the range.
template <typename T, bool Swap>
void IntegerRange(const unsigned char *s, size_t n, ValueRange &range)
{
    if (n == 0)
        return;
    T low = std::numeric_limits<T>::max();
    T high = std::numeric_limits<T>::lowest();
    size_t i = 0;
#if defined(TV_X86_WIDE)
    if constexpr (sizeof(T) <= 2) {
        if (ReductionUsesAvx2)
            i = IntegerRangeWide<T, Swap>(s, n, low, high);
    }
#endif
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
            const auto load = [&](size_t at) {
                __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + at * sizeof(T)));
                if constexpr (Swap && sizeof(T) == 2)
                    v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
                return _mm_xor_si128(v, bias);
            };
            __m128i lo = load(0);
            __m128i hi = lo;
            for (; i + lanes <= n; i += lanes) {
                const __m128i v = load(i);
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
        const T v = Stored<T, Swap>(s + i * sizeof(T));
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    Take(range, static_cast<double>(low));
    Take(range, static_cast<double>(high));
}

template <typename T>
void IntegerRange(const unsigned char *s, size_t n, bool swap, ValueRange &range)
{
    swap ? IntegerRange<T, true>(s, n, range) : IntegerRange<T, false>(s, n, range);
}

// The sum of byte Offset of each of n samples of Stride (1 or 2) bytes, 16 bytes at a time.
template <size_t Stride, size_t Offset> uint32_t SumBytes(const unsigned char *s, size_t n)
{
    uint64_t total = 0;
    size_t i = 0;
#if defined(__SSE2__)
    constexpr size_t lanes = 16 / Stride;
    const __m128i zero = _mm_setzero_si128();
    __m128i acc = zero;
    for (; i + lanes <= n; i += lanes) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + Stride * i));
        if constexpr (Stride == 2)
            v = Offset ? _mm_srli_epi16(v, 8) : _mm_and_si128(v, _mm_set1_epi16(0x00FF));
        acc = _mm_add_epi64(acc, _mm_sad_epu8(v, zero));
    }
    alignas(16) uint64_t halves[2];
    _mm_store_si128(reinterpret_cast<__m128i *>(halves), acc);
    total = halves[0] + halves[1];
#endif
    for (; i < n; ++i)
        total += s[i * Stride + Offset];
    return static_cast<uint32_t>(total);
}

// The display levels of n runs of zoom samples summed into the sums of their view columns:
// run k into sums[k x step] and counts[k x step / 4] (step 4, or -4 for the left-right mirror).
template <size_t Stride, size_t Offset>
void SumRuns(const unsigned char *s, size_t n, uint32_t zoom, uint32_t *sums, uint32_t *counts,
             ptrdiff_t step)
{
    const size_t runBytes = static_cast<size_t>(zoom) * Stride;
    for (size_t k = 0; k < n; ++k) {
        sums[static_cast<ptrdiff_t>(k) * step] += SumBytes<Stride, Offset>(s + k * runBytes, zoom);
        counts[static_cast<ptrdiff_t>(k) * step / 4] += zoom;
    }
}

#if defined(TV_X86_WIDE)
// The same, 32 bytes at a time, for processors with AVX2.
template <size_t Stride, size_t Offset>
__attribute__((target("avx2"))) void SumRunsWide(const unsigned char *s, size_t n, uint32_t zoom,
                                                 uint32_t *sums, uint32_t *counts, ptrdiff_t step)
{
    const size_t runBytes = static_cast<size_t>(zoom) * Stride;
    constexpr size_t lanes = 32 / Stride;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    for (size_t k = 0; k < n; ++k) {
        const unsigned char *run = s + k * runBytes;
        __m256i acc = zero;
        size_t i = 0;
        for (; i + lanes <= zoom; i += lanes) {
            __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(run + Stride * i));
            if constexpr (Stride == 2)
                v = Offset ? _mm256_srli_epi16(v, 8) : _mm256_and_si256(v, lowBytes);
            acc = _mm256_add_epi64(acc, _mm256_sad_epu8(v, zero));
        }
        __m128i half = _mm_add_epi64(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
        if (i + lanes / 2 <= zoom) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(run + Stride * i));
            if constexpr (Stride == 2)
                v = Offset ? _mm_srli_epi16(v, 8) : _mm_and_si128(v, _mm_set1_epi16(0x00FF));
            half = _mm_add_epi64(half, _mm_sad_epu8(v, _mm_setzero_si128()));
            i += lanes / 2;
        }
        uint64_t total = static_cast<uint64_t>(_mm_cvtsi128_si64(half))
                         + static_cast<uint64_t>(_mm_extract_epi64(half, 1));
        for (; i < zoom; ++i)
            total += run[i * Stride + Offset];
        sums[static_cast<ptrdiff_t>(k) * step] += static_cast<uint32_t>(total);
        counts[static_cast<ptrdiff_t>(k) * step / 4] += zoom;
    }
}
#endif

#if defined(TV_X86_WIDE)
// Keeps the last t (0..32) bytes of a 32-byte vector: 32 zero bytes, then 32 one bytes.
alignas(64) constexpr unsigned char TailMask[64] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Unscaled 8- and 16-bit grey in one pass over runs of at least 32 bytes: the range of the
// samples (type T, reversed when Swap) and the sums of their display levels (byte Offset of each
// sample after the reversal of its storage), each 32 bytes loaded once. A run's last bytes are
// taken with one load that ends at the run's end: its bytes already summed are masked off, and
// taking them into the range a second time changes nothing.
template <typename T, bool Swap, size_t Offset>
__attribute__((target("avx2"))) void
RangeAndSumRunsWide(const unsigned char *s, size_t n, uint32_t zoom, uint32_t *sums,
                    uint32_t *counts, ptrdiff_t step, T &low, T &high)
{
    constexpr size_t Stride = sizeof(T);
    constexpr size_t lanes = 32 / sizeof(T);
    const size_t runBytes = static_cast<size_t>(zoom) * Stride;
    const bool flip8 = sizeof(T) == 1 && std::is_signed_v<T>;
    const bool flip16 = sizeof(T) == 2 && !std::is_signed_v<T>;
    const __m256i bias = sizeof(T) == 1
                             ? _mm256_set1_epi8(static_cast<char>(flip8 ? 0x80 : 0))
                             : _mm256_set1_epi16(static_cast<short>(flip16 ? 0x8000 : 0));
    const __m256i reverse = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14,
                                             1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    // The accumulators start at the top and the bottom of the order compared.
    __m256i lo, hi;
    if constexpr (sizeof(T) == 1) {
        lo = _mm256_set1_epi8(static_cast<char>(0xFF));
        hi = zero;
    } else {
        lo = _mm256_set1_epi16(0x7FFF);
        hi = _mm256_set1_epi16(static_cast<short>(0x8000));
    }
    for (size_t k = 0; k < n; ++k) {
        const unsigned char *run = s + k * runBytes;
        __m256i acc = zero;
        size_t i = 0;
        for (;; i += 32) {
            const bool tail = i + 32 > runBytes;
            const unsigned char *at = tail ? run + runBytes - 32 : run + i;
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
            __m256i r = v;
            if constexpr (Swap)
                r = _mm256_shuffle_epi8(r, reverse);
            r = _mm256_xor_si256(r, bias);
            if constexpr (sizeof(T) == 1) {
                lo = _mm256_min_epu8(lo, r);
                hi = _mm256_max_epu8(hi, r);
            } else {
                lo = _mm256_min_epi16(lo, r);
                hi = _mm256_max_epi16(hi, r);
            }
            __m256i level = v;
            if constexpr (Stride == 2)
                level = Offset ? _mm256_srli_epi16(v, 8) : _mm256_and_si256(v, lowBytes);
            if (tail) {
                const __m256i keep = _mm256_loadu_si256(
                    reinterpret_cast<const __m256i *>(TailMask + (runBytes - i)));
                acc = _mm256_add_epi64(acc, _mm256_sad_epu8(_mm256_and_si256(level, keep), zero));
                break;
            }
            acc = _mm256_add_epi64(acc, _mm256_sad_epu8(level, zero));
            if (i + 32 == runBytes)
                break;
        }
        const __m128i half =
            _mm_add_epi64(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
        const uint64_t total = static_cast<uint64_t>(_mm_cvtsi128_si64(half))
                               + static_cast<uint64_t>(_mm_extract_epi64(half, 1));
        sums[static_cast<ptrdiff_t>(k) * step] += static_cast<uint32_t>(total);
        counts[static_cast<ptrdiff_t>(k) * step / 4] += zoom;
    }
    alignas(32) T los[lanes], his[lanes];
    _mm256_store_si256(reinterpret_cast<__m256i *>(los), _mm256_xor_si256(lo, bias));
    _mm256_store_si256(reinterpret_cast<__m256i *>(his), _mm256_xor_si256(hi, bias));
    for (size_t k = 0; k < lanes; ++k) {
        low = los[k] < low ? los[k] : low;
        high = his[k] > high ? his[k] : high;
    }
}

template <typename T, bool Swap, size_t Offset>
void RangeAndSumRuns(const unsigned char *s, size_t n, uint32_t zoom, uint32_t *sums,
                     uint32_t *counts, ptrdiff_t step, ValueRange &range)
{
    if (n == 0)
        return;
    T low = std::numeric_limits<T>::max();
    T high = std::numeric_limits<T>::lowest();
    RangeAndSumRunsWide<T, Swap, Offset>(s, n, zoom, sums, counts, step, low, high);
    Take(range, static_cast<double>(low));
    Take(range, static_cast<double>(high));
}

// Scaled 16-bit grey by steps. The level of a scaled sample never falls as its value rises, so
// the sum of a run's levels is zoom x (the level of its lowest value) plus, for every level L
// above that up to the level of its highest value, the number of samples at or above the lowest
// value of level L. A run whose values span few levels is summed with a few comparisons per 32
// bytes in place of one table look-up per sample; a run that spans more is looked up. The levels
// come from the decoder itself, one per 16-bit value, and are used only when they do not fall.
struct LevelSteps {
    bool made = false;
    double scaleMin = 0, scaleMax = 0;
    int sign = -1, swapped = -1;
    bool rising = false;               // the levels never fall as the value rises
    std::vector<unsigned char> level;  // by the value's rank: value + 32768 signed, else value
    std::array<int32_t, 257> first{};  // lowest rank - 32768 of level L or above (32768: none)
    // The levels as arithmetic (see ScaledColumnFormula): used only where it gives every rank's
    // level exactly.
    bool formula = false;
    uint16_t base = 0;  // ranks below it have level 0
    float slope = 0, offset = 0;
};
LevelSteps Steps;
void FindColumnFormula(LevelSteps &t);

// The levels for the current scaling range, signedness and byte order.
const LevelSteps &CurrentSteps()
{
    LevelSteps &t = Steps;
    if (t.made && t.scaleMin == ScaleMin && t.scaleMax == ScaleMax && t.sign == Signed
        && t.swapped == Swapped)
        return t;
    t.level.resize(65536);
    std::vector<unsigned char> stored(2 * 65536);
    for (uint32_t rank = 0; rank < 65536; ++rank) {
        const uint16_t bits = static_cast<uint16_t>(Signed ? rank - 32768u : rank);
        stored[2 * rank] = static_cast<unsigned char>(Swapped ? bits >> 8 : bits & 0xFF);
        stored[2 * rank + 1] = static_cast<unsigned char>(Swapped ? bits & 0xFF : bits >> 8);
    }
    t.rising = DecodeSamples(stored.data(), 65536, t.level.data(), 0) == 1;
    for (uint32_t rank = 1; rank < 65536 && t.rising; ++rank)
        t.rising = t.level[rank] >= t.level[rank - 1];
    t.first.fill(32768);
    for (uint32_t rank = 65536; rank-- > 0;)
        for (uint32_t l = 0; l <= t.level[rank]; ++l)
            t.first[l] = static_cast<int32_t>(rank) - 32768;
    FindColumnFormula(t);
    t.made = true;
    t.scaleMin = ScaleMin;
    t.scaleMax = ScaleMax;
    t.sign = Signed;
    t.swapped = Swapped;
    return t;
}

// Runs whose values span at most this many levels above their lowest are summed by steps.
constexpr int MaxSteps = 16;

// The lowest and the highest of the 16 lanes (signed 16-bit).
__attribute__((target("avx2"))) inline void LowHigh16(__m256i lo, __m256i hi, int &low, int &high)
{
    const __m128i sign = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i l = _mm_min_epi16(_mm256_castsi256_si128(lo), _mm256_extracti128_si256(lo, 1));
    const __m128i h = _mm_max_epi16(_mm256_castsi256_si128(hi), _mm256_extracti128_si256(hi, 1));
    // minpos orders unsigned lanes: the sign bit flipped orders signed ones; the highest is the
    // lowest of the complements.
    low = static_cast<int16_t>(_mm_extract_epi16(_mm_minpos_epu16(_mm_xor_si128(l, sign)), 0)
                               ^ 0x8000);
    high = static_cast<int16_t>(
        ~_mm_extract_epi16(_mm_minpos_epu16(_mm_xor_si128(h, _mm_set1_epi16(0x7FFF))), 0) ^ 0x8000);
}

// The rank - 32768 of n scaled 16-bit samples of runs of at least 32 bytes (reversed when
// Swap, unsigned when Flip), the range and the level sums by steps.
template <bool Swap, bool Flip>
__attribute__((target("avx2"))) void
ScaledRunsWide(const unsigned char *s, size_t n, uint32_t zoom, uint32_t *sums, uint32_t *counts,
               ptrdiff_t step, const LevelSteps &t, int &low, int &high)
{
    const size_t runBytes = static_cast<size_t>(zoom) * 2;
    const __m256i bias = _mm256_set1_epi16(static_cast<short>(Flip ? 0x8000 : 0));
    const __m256i reverse = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14,
                                             1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
    const unsigned char *level = t.level.data() + 32768;
    for (size_t k = 0; k < n; ++k) {
        const unsigned char *run = s + k * runBytes;
        __m256i lo = _mm256_set1_epi16(0x7FFF), hi = _mm256_set1_epi16(static_cast<short>(0x8000));
        for (size_t i = 0;; i += 32) {
            const bool tail = i + 32 > runBytes;
            __m256i v = _mm256_loadu_si256(
                reinterpret_cast<const __m256i *>(tail ? run + runBytes - 32 : run + i));
            if constexpr (Swap)
                v = _mm256_shuffle_epi8(v, reverse);
            v = _mm256_xor_si256(v, bias);
            lo = _mm256_min_epi16(lo, v);
            hi = _mm256_max_epi16(hi, v);
            if (tail || i + 32 == runBytes)
                break;
        }
        int runLow = 0, runHigh = 0;
        LowHigh16(lo, hi, runLow, runHigh);
        low = std::min(low, runLow);
        high = std::max(high, runHigh);
        const int l0 = level[runLow], l1 = level[runHigh];
        uint64_t total = static_cast<uint64_t>(zoom) * static_cast<uint64_t>(l0);
        if (l1 - l0 > MaxSteps) {
            total = 0;
            for (uint32_t i = 0; i < zoom; ++i) {
                uint16_t bits;
                std::memcpy(&bits, run + 2 * i, 2);
                if constexpr (Swap)
                    bits = __builtin_bswap16(bits);
                total += level[static_cast<int16_t>(bits ^ (Flip ? 0x8000 : 0))];
            }
        } else if (l1 > l0) {
            // Per lane, the count of samples at or above each step: at most 16 x 257 per lane.
            __m256i acc = _mm256_setzero_si256();
            for (size_t i = 0;; i += 32) {
                const bool tail = i + 32 > runBytes;
                __m256i v = _mm256_loadu_si256(
                    reinterpret_cast<const __m256i *>(tail ? run + runBytes - 32 : run + i));
                if constexpr (Swap)
                    v = _mm256_shuffle_epi8(v, reverse);
                v = _mm256_xor_si256(v, bias);
                const __m256i keep = tail ? _mm256_loadu_si256(reinterpret_cast<const __m256i *>(
                                         TailMask + (runBytes - i)))
                                          : _mm256_set1_epi8(static_cast<char>(0xFF));
                for (int l = l0 + 1; l <= l1; ++l) {
                    // first[l] > runLow >= -32768: first[l] - 1 is a 16-bit value.
                    const __m256i below = _mm256_set1_epi16(static_cast<short>(t.first[l] - 1));
                    acc =
                        _mm256_sub_epi16(acc, _mm256_and_si256(_mm256_cmpgt_epi16(v, below), keep));
                }
                if (tail || i + 32 == runBytes)
                    break;
            }
            const __m256i wide = _mm256_madd_epi16(acc, _mm256_set1_epi16(1));
            __m128i w =
                _mm_add_epi32(_mm256_castsi256_si128(wide), _mm256_extracti128_si256(wide, 1));
            w = _mm_add_epi32(w, _mm_shuffle_epi32(w, 0x4E));
            w = _mm_add_epi32(w, _mm_shuffle_epi32(w, 0xB1));
            total += static_cast<uint32_t>(_mm_cvtsi128_si32(w));
        }
        sums[static_cast<ptrdiff_t>(k) * step] += static_cast<uint32_t>(total);
        counts[static_cast<ptrdiff_t>(k) * step / 4] += zoom;
    }
}

// Scaled 16-bit grey runs of at least 32 bytes by steps, with their range, on a processor with
// AVX2; false when that does not apply (the caller then decodes the samples).
bool ScaledLevelRuns(const unsigned char *s, size_t n, uint32_t zoom, uint32_t *sums,
                     uint32_t *counts, ptrdiff_t step, ValueRange &range)
{
    if (!ReductionUsesAvx2 || std::endian::native != std::endian::little || FilePixDepth != 16
        || FromFloat != 0 || ImgPixDepth != 8 || !UseScaling || zoom < 16 || n == 0)
        return false;
    const LevelSteps &t = CurrentSteps();
    if (!t.rising)
        return false;
    int low = 32767, high = -32768;
    const bool sign = Signed != 0, swap = Swapped != 0;
    if (swap)
        sign ? ScaledRunsWide<true, false>(s, n, zoom, sums, counts, step, t, low, high)
             : ScaledRunsWide<true, true>(s, n, zoom, sums, counts, step, t, low, high);
    else
        sign ? ScaledRunsWide<false, false>(s, n, zoom, sums, counts, step, t, low, high)
             : ScaledRunsWide<false, true>(s, n, zoom, sums, counts, step, t, low, high);
    const int offset = sign ? 0 : 32768;  // from the rank - 32768 back to the value
    Take(range, static_cast<double>(low + offset));
    Take(range, static_cast<double>(high + offset));
    return true;
}

// The one-pass kernel for unscaled 8- and 16-bit grey runs of at least 32 bytes on a processor
// with AVX2; false when it does not apply (the caller then takes the range and the sums apart).
bool RangeAndSumLevelRuns(const unsigned char *s, size_t n, uint32_t zoom, uint32_t *sums,
                          uint32_t *counts, ptrdiff_t step, ValueRange &range)
{
    if (!ReductionUsesAvx2 || std::endian::native != std::endian::little
        || !(ScalingPossible || UseScaling)
        || static_cast<size_t>(zoom) * static_cast<size_t>(FilePixDepth / 8) < 32)
        return false;
    const bool sign = Signed != 0;
    if (FilePixDepth == 8) {
        sign ? RangeAndSumRuns<int8_t, false, 0>(s, n, zoom, sums, counts, step, range)
             : RangeAndSumRuns<uint8_t, false, 0>(s, n, zoom, sums, counts, step, range);
        return true;
    }
    if (Swapped)  // stored most significant byte first: the level is the first byte
        sign ? RangeAndSumRuns<int16_t, true, 0>(s, n, zoom, sums, counts, step, range)
             : RangeAndSumRuns<uint16_t, true, 0>(s, n, zoom, sums, counts, step, range);
    else
        sign ? RangeAndSumRuns<int16_t, false, 1>(s, n, zoom, sums, counts, step, range)
             : RangeAndSumRuns<uint16_t, false, 1>(s, n, zoom, sums, counts, step, range);
    return true;
}

// Level sums down the block rows. Where a stretch of a block row arrives whole, the display
// levels of its samples are added sample column by sample column into 16-bit sums (at most
// ColumnRows block rows between two folds), which are folded into the view columns' sums once
// per view row: no sum is formed per block run, and each 32 bytes are loaded once for the
// levels and the range. The range is kept by rank: the stored value + 32768 for signed 16-bit
// samples, + 128 for signed 8-bit ones, else the value, so that it orders as unsigned numbers.

// Scaled 16-bit grey: the level of rank r is, in single precision, fma(max(r - base, 0), slope,
// offset) truncated and held to 0..255: one rounding, far below the distance of the levels'
// edges from the nearest ranks for scaling ranges up to thousands of values wide. The formula is
// taken only when it gives the decoder's level for every one of the 65536 ranks.
struct ColumnRanks {
    uint32_t low = 0xFFFF, high = 0;
};

// Bytes ahead of the kernel that are fetched into the cache.
constexpr size_t PrefetchAhead = 2048;

// The rank, the display level (in 16-bit lanes) and the range of 32 stored bytes, for the
// column kernels. Signed samples are compared as signed numbers (their ranks' order).
template <int Depth, bool Swap, bool Sign, bool Scaled> struct ColumnLanes {
    __m256i reverse, lowBytes, base;
    __m256 slope, offset;
    __m256i lo, hi;

    __attribute__((target("avx2,fma"))) explicit ColumnLanes(const LevelSteps &t)
    {
        reverse = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0, 3, 2,
                                   5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
        lowBytes = _mm256_set1_epi16(0x00FF);
        base = _mm256_set1_epi16(static_cast<short>(t.base));
        slope = _mm256_set1_ps(t.slope);
        offset = _mm256_set1_ps(t.offset);
        if constexpr (Depth == 8) {
            lo = _mm256_set1_epi8(static_cast<char>(Sign ? 0x7F : 0xFF));
            hi = _mm256_set1_epi8(static_cast<char>(Sign ? 0x80 : 0));
        } else {
            lo = _mm256_set1_epi16(static_cast<short>(Sign ? 0x7FFF : 0xFFFF));
            hi = _mm256_set1_epi16(static_cast<short>(Sign ? 0x8000 : 0));
        }
    }

    // The levels of 16 samples (the first or second 16 bytes of 8-bit samples: half 0 or 1 of
    // v), taking them into the range once per v (half 0).
    template <int Half> __attribute__((target("avx2,fma"))) __m256i Levels(__m256i v)
    {
        if constexpr (Depth == 8) {
            if constexpr (Half == 0) {
                lo = Sign ? _mm256_min_epi8(lo, v) : _mm256_min_epu8(lo, v);
                hi = Sign ? _mm256_max_epi8(hi, v) : _mm256_max_epu8(hi, v);
                return _mm256_cvtepu8_epi16(_mm256_castsi256_si128(v));
            } else {
                return _mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1));
            }
        } else {
            const __m256i value = Swap ? _mm256_shuffle_epi8(v, reverse) : v;
            lo = Sign ? _mm256_min_epi16(lo, value) : _mm256_min_epu16(lo, value);
            hi = Sign ? _mm256_max_epi16(hi, value) : _mm256_max_epu16(hi, value);
            if constexpr (Scaled) {
                // The rank, unpacked to 32 bits and packed back: the lanes come out in order.
                const __m256i rank =
                    Sign ? _mm256_xor_si256(value, _mm256_set1_epi16(static_cast<short>(0x8000)))
                         : value;
                const __m256i d = _mm256_subs_epu16(rank, base);
                const __m256i zero = _mm256_setzero_si256();
                const __m256 a = _mm256_fmadd_ps(
                    _mm256_cvtepi32_ps(_mm256_unpacklo_epi16(d, zero)), slope, offset);
                const __m256 b = _mm256_fmadd_ps(
                    _mm256_cvtepi32_ps(_mm256_unpackhi_epi16(d, zero)), slope, offset);
                return _mm256_min_epu16(
                    _mm256_packus_epi32(_mm256_cvttps_epi32(a), _mm256_cvttps_epi32(b)), lowBytes);
            } else {
                // The most significant stored byte: the first one when swapped.
                return Swap ? _mm256_and_si256(v, lowBytes) : _mm256_srli_epi16(v, 8);
            }
        }
    }

    // The range gathered, as ranks.
    __attribute__((target("avx2,fma"))) void TakeInto(ColumnRanks &ranks) const
    {
        alignas(32) unsigned char los[32], his[32];
        _mm256_store_si256(reinterpret_cast<__m256i *>(los), lo);
        _mm256_store_si256(reinterpret_cast<__m256i *>(his), hi);
        constexpr uint32_t flip = Sign ? (Depth == 8 ? 0x80u : 0x8000u) : 0u;
        for (size_t k = 0; k < 32; k += Depth / 8) {
            uint32_t l = los[k], h = his[k];
            if constexpr (Depth == 16) {
                l |= static_cast<uint32_t>(los[k + 1]) << 8;
                h |= static_cast<uint32_t>(his[k + 1]) << 8;
            }
            ranks.low = std::min(ranks.low, l ^ flip);
            ranks.high = std::max(ranks.high, h ^ flip);
        }
    }
};

// Rows block rows of count samples each, stride bytes apart, added into the sample columns:
// Rows (1 to 4) of them at a time, so that the columns are loaded and stored once per group.
template <int Depth, bool Swap, bool Sign, bool Scaled, int Rows>
__attribute__((target("avx2,fma"))) void
AddColumnGroup(ColumnLanes<Depth, Swap, Sign, Scaled> &lanes, const unsigned char *s, size_t stride,
               size_t count, uint16_t *columns, ColumnRanks &ranks, const LevelSteps &t)
{
    constexpr size_t lanesPerLoad = 32 / (Depth / 8);
    size_t i = 0;
    for (; i + lanesPerLoad <= count; i += lanesPerLoad) {
        const size_t at = i * Depth / 8;
        __m256i sum0 = _mm256_setzero_si256(), sum1 = _mm256_setzero_si256();
        for (int r = 0; r < Rows; ++r) {
            const unsigned char *row = s + static_cast<size_t>(r) * stride;
            // The file's pages lie apart in memory, where the processor's own fetching ahead
            // stops at each page's end: the bytes some way ahead are asked for once per line.
            if (at % 64 == 0)
                _mm_prefetch(reinterpret_cast<const char *>(row + at + PrefetchAhead), _MM_HINT_T0);
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row + at));
            sum0 = _mm256_add_epi16(sum0, lanes.template Levels<0>(v));
            if constexpr (Depth == 8)
                sum1 = _mm256_add_epi16(sum1, lanes.template Levels<1>(v));
        }
        auto *c = reinterpret_cast<__m256i *>(columns + i);
        _mm256_storeu_si256(c, _mm256_add_epi16(_mm256_loadu_si256(c), sum0));
        if constexpr (Depth == 8)
            _mm256_storeu_si256(c + 1, _mm256_add_epi16(_mm256_loadu_si256(c + 1), sum1));
    }
    const unsigned char *level = t.level.data();
    for (int r = 0; r < Rows; ++r) {
        const unsigned char *row = s + static_cast<size_t>(r) * stride;
        for (size_t k = i; k < count; ++k) {
            uint32_t bits = row[k * Depth / 8], rank;
            if constexpr (Depth == 8) {
                rank = bits ^ (Sign ? 0x80u : 0u);
            } else {
                const uint32_t next = row[2 * k + 1];
                bits = Swap ? (bits << 8) | next : bits | (next << 8);
                rank = bits ^ (Sign ? 0x8000u : 0u);
            }
            ranks.low = std::min(ranks.low, rank);
            ranks.high = std::max(ranks.high, rank);
            columns[k] = static_cast<uint16_t>(
                columns[k] + (Depth == 8 ? bits : Scaled ? level[rank] : bits >> 8));
        }
    }
}

template <int Depth, bool Swap, bool Sign, bool Scaled>
__attribute__((target("avx2,fma"))) void AddColumnsWide(const unsigned char *s, size_t stride,
                                                         uint32_t rows, size_t count,
                                                         uint16_t *columns, ColumnRanks &ranks,
                                                         const LevelSteps &t)
{
    static_assert(Depth == 16 || !Swap);
    ColumnLanes<Depth, Swap, Sign, Scaled> lanes(t);
    const bool vectors = count >= 32 / (Depth / 8);
    for (uint32_t r = 0; r < rows;) {
        const unsigned char *row = s + static_cast<size_t>(r) * stride;
        switch (std::min<uint32_t>(rows - r, 4)) {
        case 4:
            AddColumnGroup<Depth, Swap, Sign, Scaled, 4>(lanes, row, stride, count, columns, ranks, t);
            r += 4;
            break;
        case 3:
            AddColumnGroup<Depth, Swap, Sign, Scaled, 3>(lanes, row, stride, count, columns, ranks, t);
            r += 3;
            break;
        case 2:
            AddColumnGroup<Depth, Swap, Sign, Scaled, 2>(lanes, row, stride, count, columns, ranks, t);
            r += 2;
            break;
        default:
            AddColumnGroup<Depth, Swap, Sign, Scaled, 1>(lanes, row, stride, count, columns, ranks, t);
            r += 1;
            break;
        }
    }
    if (vectors && rows > 0)
        lanes.TakeInto(ranks);
}

// The column kernel: rows block rows of count samples, stride bytes apart.
using ColumnKernel = void (*)(const unsigned char *s, size_t stride, uint32_t rows, size_t count,
                              uint16_t *columns, ColumnRanks &ranks, const LevelSteps &t);

// Checks the formula's candidates for the current levels against every rank, through the kernel
// itself, and keeps the first that gives them all.
void FindColumnFormula(LevelSteps &t)
{
    t.formula = false;
    const double q = ScaleMax - ScaleMin;
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma") || !t.rising
        || !(q > 0))
        return;
    // The rank of ScaleMin, and the ranks' levels as a straight line from it.
    const double rankMin = ScaleMin + (Signed ? 32768.0 : 0.0);
    const double from = std::floor(rankMin);
    if (!(from >= 0 && from < 65536))
        return;
    t.base = static_cast<uint16_t>(from);
    t.slope = static_cast<float>(256.0 / q);
    // The line through the nearest ranks on either side of each level's edge: the offset is set
    // halfway between the worst of them, the widest room for the rounding.
    const double slope = t.slope;
    const double line = (from - rankMin) * 256.0 / q;
    double above = 1e9, below = 1e9;  // least distance of a rank inside, outside each edge
    for (int l = 1; l <= 255; ++l) {
        const int32_t first = t.first[static_cast<size_t>(l)] + 32768;
        if (first >= 65536 || first <= t.base)
            continue;
        const double d = first - t.base;
        above = std::min(above, line + d * slope - l);
        below = std::min(below, l - (line + (d - 1) * slope));
    }
    const double centre = line + (below - above) / 2;
    std::vector<unsigned char> ranks(2 * 65536);
    for (uint32_t r = 0; r < 65536; ++r) {
        ranks[2 * r] = static_cast<unsigned char>(r);
        ranks[2 * r + 1] = static_cast<unsigned char>(r >> 8);
    }
    std::vector<uint16_t> levels(65536);
    float offset = static_cast<float>(centre);
    const float candidates[] = {offset, std::nextafter(offset, 1.0f), std::nextafter(offset, -1.0f)};
    for (const float c : candidates) {
        t.offset = c;
        std::fill(levels.begin(), levels.end(), 0);
        ColumnRanks seen;
        AddColumnsWide<16, false, false, true>(ranks.data(), 0, 1, 65536, levels.data(), seen, t);
        if (std::equal(levels.begin(), levels.end(), t.level.begin())) {
            t.formula = true;
            return;
        }
    }
}

// The column kernel for the current mode, or null where block runs are summed one by one
// (scaled 8-bit grey, colour, floating point, a scaling whose levels the formula misses).
ColumnKernel ChooseColumnKernel()
{
    if (!ReductionUsesAvx2 || std::endian::native != std::endian::little || FromFloat != 0
        || ImgPixDepth != 8)
        return nullptr;
    const bool sign = Signed != 0, swap = Swapped != 0;
    if (FilePixDepth == 8 && !UseScaling)
        return sign ? AddColumnsWide<8, false, true, false> : AddColumnsWide<8, false, false, false>;
    if (FilePixDepth != 16)
        return nullptr;
    if (!UseScaling) {
        if (swap)
            return sign ? AddColumnsWide<16, true, true, false>
                        : AddColumnsWide<16, true, false, false>;
        return sign ? AddColumnsWide<16, false, true, false> : AddColumnsWide<16, false, false, false>;
    }
    if (!CurrentSteps().formula)
        return nullptr;
    if (swap)
        return sign ? AddColumnsWide<16, true, true, true> : AddColumnsWide<16, true, false, true>;
    return sign ? AddColumnsWide<16, false, true, true> : AddColumnsWide<16, false, false, true>;
}
#endif

// Unscaled 8- and 16-bit grey: the display level is one stored byte (the most significant after
// any reversal), summed straight from the samples.
void SumLevelRuns(const unsigned char *s, size_t n, uint32_t zoom, uint32_t *sums, uint32_t *counts,
                  ptrdiff_t step)
{
    const bool low = FilePixDepth == 8 || Swapped;  // the level is the sample's first byte
#if defined(TV_X86_WIDE)
    if (ReductionUsesAvx2) {
        if (FilePixDepth == 8)
            return SumRunsWide<1, 0>(s, n, zoom, sums, counts, step);
        return low ? SumRunsWide<2, 0>(s, n, zoom, sums, counts, step)
                   : SumRunsWide<2, 1>(s, n, zoom, sums, counts, step);
    }
#endif
    if (FilePixDepth == 8)
        return SumRuns<1, 0>(s, n, zoom, sums, counts, step);
    return low ? SumRuns<2, 0>(s, n, zoom, sums, counts, step)
               : SumRuns<2, 1>(s, n, zoom, sums, counts, step);
}

// The value range over n stored samples, as FromTo(sample, value, 1) gives their values.
void GatherRange(const unsigned char *samples, size_t n, ValueRange &range)
{
    if (!(ScalingPossible || UseScaling) || n == 0)
        return;
    // Integer grey samples: their values are the integers themselves (reversed first when
    // swapped), every one finite; their lowest and highest are found without decoding.
    if (std::endian::native == std::endian::little && FromFloat == 0 && ImgPixDepth == 8) {
        const bool sign = Signed != 0;
        const bool swap = Swapped != 0;  // an 8-bit sample is never reversed
        switch (FilePixDepth) {
        case 8:
            return sign ? IntegerRange<int8_t, false>(samples, n, range)
                        : IntegerRange<uint8_t, false>(samples, n, range);
        case 16:
            return sign ? IntegerRange<int16_t>(samples, n, swap, range)
                        : IntegerRange<uint16_t>(samples, n, swap, range);
        case 32:
            return sign ? IntegerRange<int32_t>(samples, n, swap, range)
                        : IntegerRange<uint32_t>(samples, n, swap, range);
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

// Block rows whose levels the 16-bit sums of the sample columns hold: 257 x 255 fits 16 bits.
constexpr uint32_t ColumnRows = 257;

#if !defined(TV_X86_WIDE)
struct LevelSteps;
struct ColumnRanks {
    uint32_t low = 0xFFFF, high = 0;
};
using ColumnKernel = void (*)(const unsigned char *s, size_t stride, uint32_t rows, size_t count,
                              uint16_t *columns, ColumnRanks &ranks, const LevelSteps &t);
#endif

struct MeanRow {
    Buffers *w;
    const ViewRegion *region;
    size_t sampleBytes, pixelBytes, runBytes;
    uint32_t y;
    ValueRange *range;
    ElevationSink sink;
    ColumnKernel columns;        // null: the block runs are summed one by one
    const LevelSteps *steps;     // the scaled levels, for the column kernel
    ColumnRanks *ranks;
};

// Runs are taken a group of at most this many bytes at a time (and at least one run), so that
// the range, the decoding and the sums of a group read it from the nearest cache, whether it
// was copied out of the file or is read where the file is mapped.
constexpr size_t GroupBytes = 16u << 10;

// Block rows that follow one another in the file are read together up to this many bytes: few
// system calls, and few enough bytes to stay in the processor's cache until they are summed.
constexpr uint64_t RowsLimit = 1u << 20;

size_t GroupRuns(size_t runBytes)
{
    return std::max<size_t>(1, GroupBytes / runBytes);
}

// Adds the decoded pixels of n consecutive block runs of samples to the sums; run k belongs to
// view column column(k) (ascending, or descending when the file is mirrored left to right).
void AddRunGroup(const MeanRow &m, const unsigned char *samples, size_t n, uint32_t firstColumn,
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
    const bool levels = m.pixelBytes == 1 && !UseScaling && FromFloat == 0
                        && (FilePixDepth == 8 || FilePixDepth == 16);
    const ptrdiff_t step = descending ? -4 : 4;
    uint32_t *sums = &m.w->sums[static_cast<size_t>(firstColumn) * 4];
    uint32_t *counts = &m.w->counts[firstColumn];
#if defined(TV_X86_WIDE)
    if (levels && RangeAndSumLevelRuns(samples, n, zoom, sums, counts, step, *m.range))
        return;
    if (ScaledLevelRuns(samples, n, zoom, sums, counts, step, *m.range))
        return;
#endif
    GatherRange(samples, count, *m.range);
    if (levels) {
        SumLevelRuns(samples, n, zoom, sums, counts, step);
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

void AddRuns(const MeanRow &m, const unsigned char *samples, size_t n, uint32_t firstColumn,
             bool descending)
{
    const size_t group = GroupRuns(m.runBytes);
    for (size_t k = 0; k < n; k += group) {
        const size_t runs = std::min(group, n - k);
        const uint32_t column = descending ? firstColumn - static_cast<uint32_t>(k)
                                           : firstColumn + static_cast<uint32_t>(k);
        AddRunGroup(m, samples + k * m.runBytes, runs, column, descending);
    }
}

// Adds the sums of the sample columns to the sums of their view columns, and starts them anew.
void FoldColumns(const MeanRow &m)
{
    const ViewRegion &r = *m.region;
    const bool mirrored = (Effect & EffectFlipHorizontal) != 0;
    const uint16_t *c = m.w->columns.data();
    for (uint32_t k = 0; k < r.width; ++k) {
        uint32_t total = 0;
        for (uint32_t i = 0; i < r.zoom; ++i)
            total += c[static_cast<size_t>(k) * r.zoom + i];
        const uint32_t x = mirrored ? r.width - 1 - k : k;
        m.w->sums[static_cast<size_t>(x) * 4] += total;
    }
    std::fill(m.w->columns.begin(), m.w->columns.end(), uint16_t{0});
    m.w->columnRows = 0;
}

// rows block rows, stride bytes apart, of n block runs each that arrived whole, their first
// sample sampleOffset samples from the start of the block row's runs; run k belongs to view
// column firstColumn + k (or - k when descending). The sample columns are folded whenever they
// hold ColumnRows rows (a row is counted per call, whatever part of a block row it adds).
void AddArrivedRows(const MeanRow &m, const unsigned char *samples, size_t stride, uint32_t rows,
                    size_t n, uint32_t firstColumn, bool descending, uint64_t sampleOffset)
{
    if (!m.columns) {
        for (uint32_t r = 0; r < rows; ++r)
            AddRuns(m, samples + r * stride, n, firstColumn, descending);
        return;
    }
    const uint32_t zoom = m.region->zoom;
    for (uint32_t done = 0; done < rows;) {
        if (m.w->columnRows == ColumnRows)
            FoldColumns(m);
        const uint32_t k = std::min(rows - done, ColumnRows - m.w->columnRows);
        m.columns(samples + done * stride, stride, k, n * zoom,
                  m.w->columns.data() + sampleOffset, *m.ranks, *m.steps);
        m.w->columnRows += k;
        done += k;
    }
    for (size_t k = 0; k < n; ++k)
        m.w->counts[descending ? firstColumn - k : firstColumn + k] += zoom * rows;
}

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
void AddBlockRow(const MeanRow &m, uint32_t fileRow)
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
        const unsigned char *bytes = FetchBytes(position, wanted, m.w->span.data(), got);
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
                if (ReadAt64(position + k * m.runBytes, m.w->block.data(), m.sampleBytes, r.zoom)
                    < 0)
                    continue;
                AddRuns(m, m.w->block.data(), 1, x, false);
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
uint32_t AddBlockRows(const MeanRow &m, uint32_t j)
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
        AddBlockRow(m, BlockFileRow(m, j));
        return 1;
    }
    const size_t wanted = static_cast<size_t>((rows - 1) * FileRowBytes + spanBytes);
    long long got = 0;
    const unsigned char *bytes = FetchBytes(start, wanted, m.w->rows.data(), got);
    const bool mirrored = (Effect & EffectFlipHorizontal) != 0;
    if (got >= 0 && static_cast<size_t>(got) == wanted)
        AddArrivedRows(m, bytes, static_cast<size_t>(FileRowBytes), rows, r.width,
                       mirrored ? r.width - 1 : 0, mirrored, 0);
    else
        for (uint32_t k = 0; k < rows; ++k)
            AddBlockRow(m, BlockFileRow(m, j + k));
    return rows;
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
    ColumnRanks ranks;
#if defined(TV_X86_WIDE)
    if (!(r.elevation && sink)) {
        m.columns = ChooseColumnKernel();
        m.steps = &Steps;
        m.ranks = &ranks;
    }
#endif
    if (m.columns) {
        w.columns.assign(static_cast<size_t>(r.width) * r.zoom, 0);
        w.columnRows = 0;
    }
    for (uint32_t j = 0; j < r.zoom;)
        j += AddBlockRows(m, j);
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

// Has the file rows of view row y of the region (a Resample read) read ahead, where they are
// not in the page cache, so that they are there by the time their turn comes.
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

// View rows whose file rows are asked for ahead of their reading.
constexpr uint32_t RowsAhead = 2;

// The working buffers, kept from read to read.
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
        // The samples of the view row in spans, each as its own read would give it.
        w.skipReader->ReadRow(y, w.row.data());
        if (region.elevation && sink)
            for (uint32_t x = 0; x < region.width; ++x)
                sink(w.row.data() + static_cast<size_t>(x) * sampleBytes, static_cast<int>(x),
                     static_cast<int>(y));
        GatherRange(w.row.data(), region.width, range);
        DecodeRow(w, w.row.data(), region.width, out);
        break;
    case ReadingPath::Resample:
        MeanViewRow(w, region, y, out, range, sink);
        break;
    }
}

// The mean path reads from windows of the file where its block rows take a good part of each
// file row (a window is then mostly summed), never with the 3D view (whose sink is not
// cut short).
bool WorthMapping(const ViewRegion &r)
{
    const uint64_t spanBytes =
        static_cast<uint64_t>(r.width) * r.zoom * static_cast<uint64_t>(FilePixDepth / 8);
    return !r.elevation && (spanBytes >= (64u << 10) || 4 * spanBytes >= FileRowBytes);
}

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

// Whether the bytes of every block row of view row y look to be in the page cache.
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

struct RowStep {
    const ViewRegion *region;
    ReadingPath path;
    uint32_t y;
    unsigned char *out;
    ValueRange *range;
    ElevationSink sink;
};

void ReadStep(void *data)
{
    const auto &s = *static_cast<const RowStep *>(data);
    ReadViewRow(CallerBuffers, *s.region, s.path, s.y, s.out, *s.range, s.sink);
}

// One view row read from the windows while they are on, else (or when a page left the file
// under them: the row starts anew) with positioned reads.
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

// The processor time of the calling thread, in seconds: what a way of reading costs it, whatever
// else the machine runs meanwhile (the bytes come from the page cache: no wait for the disk).
double ThreadSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The first view rows of a reading that times both ways: the first half read with positioned
// reads, the second from the windows, each row once, so that no row is timed on bytes that an
// earlier pass left in the processor's cache.
constexpr uint32_t TrialRows = 6;

// View rows over which the windows, once kept, are timed again: when they take longer on the
// whole than the positioned reads' best by more than an eighth (the bytes further on sit in
// the page cache in smaller pieces, which cost more to map), the rest is read with positioned
// reads.
constexpr uint32_t CheckRows = 4;

// The time of the way chosen, kept as the reading goes on.
struct ReadTiming {
    double best[2] = {1e30, 1e30};  // the trial's best row: positioned reads, windows
    double recent = 0;              // windows rows since the last check
    uint32_t rows = 0;
};

// Reads view row step.y of the trial the way its turn gives, timed into t; after the last
// trial row keeps the windows on only when their best time beats that of the positioned reads.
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

// A view row past the trial read from the windows kept, timed: every CheckRows rows the
// windows are given up when they have cost more than the positioned reads would.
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
        RowStep step{s.region, ReadingPath::Resample, y, s.Out(y), &range, nullptr};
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
    if (ReadAt64(position, ProbeBuffer.data(), 1, probe.bytes) != static_cast<long long>(probe.bytes))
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

// Reads the view rows of a mean reading without the 3D view on threads threads, the caller's
// among them, its rows from the windows while they are on and pay; the ranges of all are taken
// into range. A thread that cannot be started leaves its rows to the others; a failed
// allocation stops the reading and is thrown on the caller's thread. Returns the threads used.
uint32_t ReadRowsShared(const ViewRegion &region, uint32_t threads, unsigned char *pixels,
                        size_t rowBytes, ValueRange &range, WindowsInUse &windows,
                        ReadAhead &ahead, EngineProgress progress, void *progressData)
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
    const uint64_t readingBytes = static_cast<uint64_t>(region.height) * region.zoom
                                  * region.width * region.zoom * sampleBytes;
    const bool mappable = path == ReadingPath::Resample && WorthMapping(region)
                          && MeanReadSource != ReadSource::Positioned;
    const bool measure = mappable && MeanReadSource == ReadSource::Measure && region.height >= 2
                         && readingBytes >= MeasuredReadingBytes && ViewRowLooksCached(region, 0);
    // A large mean reading without the 3D view shares its rows out among threads, unless the
    // windows are forced; a replaced positioned read (tests) sees every read on one thread.
    const uint32_t threads =
        path == ReadingPath::Resample && !(region.elevation && sink) && ReadingThreads > 1
                && readingBytes >= SharedReadingBytes && RawPositionedRead == SystemPositionedRead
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
        if (path == ReadingPath::Resample)
            AdviseViewRow(region, y + RowsAhead, ahead);
        RowStep step{&region, path, y, pixels + static_cast<size_t>(y) * rowBytes, &range, sink};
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
