// The reading paths' kernels over bytes in memory: the value range of stored samples, the
// decoding of a row into display pixels, the display-level sums of the mean path's block runs
// (run by run, or down the sample columns; 16 or 32 bytes at a time), and the adding of the
// runs that arrived into the sums of their view row.

#include "engine/ReductionKernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"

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

namespace reduction {

namespace {

// Decoded values go through this many at a time.
constexpr size_t ValueChunk = 512;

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
// The pieces of the 32-byte range kernels, inlined into each of them.
#define TV_WIDE_PIECE __attribute__((target("avx2"), always_inline)) inline

// The 32 bytes at p.
TV_WIDE_PIECE __m256i Load32(const unsigned char *p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

// The shuffle that reverses the two bytes of each 16-bit lane.
TV_WIDE_PIECE __m256i PairReversal()
{
    return _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0, 3, 2, 5, 4,
                            7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
}

// What lanes of 8- or 16-bit samples of type T are xored with so that they order as the samples
// do: bytes are compared as unsigned numbers and 16-bit lanes as signed ones, so the top bit of
// signed bytes and of unsigned 16-bit samples is flipped.
template <typename T> TV_WIDE_PIECE __m256i RangeBias()
{
    const bool flip8 = sizeof(T) == 1 && std::is_signed_v<T>;
    const bool flip16 = sizeof(T) == 2 && !std::is_signed_v<T>;
    return sizeof(T) == 1 ? _mm256_set1_epi8(static_cast<char>(flip8 ? 0x80 : 0))
                          : _mm256_set1_epi16(static_cast<short>(flip16 ? 0x8000 : 0));
}

// Stored samples as they are compared: reversed first when Swap, then biased.
template <bool Swap> TV_WIDE_PIECE __m256i Ordered(__m256i v, __m256i reverse, __m256i bias)
{
    if constexpr (Swap)
        v = _mm256_shuffle_epi8(v, reverse);
    return _mm256_xor_si256(v, bias);
}

// The lanes' lowest and highest so far, with the ordered samples v taken in.
template <typename T> TV_WIDE_PIECE void TakeLanes(__m256i &lo, __m256i &hi, __m256i v)
{
    if constexpr (sizeof(T) == 1) {
        lo = _mm256_min_epu8(lo, v);
        hi = _mm256_max_epu8(hi, v);
    } else {
        lo = _mm256_min_epi16(lo, v);
        hi = _mm256_max_epi16(hi, v);
    }
}

// The lowest and highest of the lanes, their bias taken off, taken into low and high.
template <typename T>
TV_WIDE_PIECE void FoldLanes(__m256i lo, __m256i hi, __m256i bias, T &low, T &high)
{
    constexpr size_t lanes = 32 / sizeof(T);
    alignas(32) T los[lanes], his[lanes];
    _mm256_store_si256(reinterpret_cast<__m256i *>(los), _mm256_xor_si256(lo, bias));
    _mm256_store_si256(reinterpret_cast<__m256i *>(his), _mm256_xor_si256(hi, bias));
    for (size_t k = 0; k < lanes; ++k) {
        low = los[k] < low ? los[k] : low;
        high = his[k] > high ? his[k] : high;
    }
}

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
    const __m256i bias = RangeBias<T>();
    const __m256i reverse = PairReversal();
    __m256i lo = Ordered<Swap>(Load32(s), reverse, bias);
    __m256i hi = lo;
    size_t i = 0;
    for (; i + lanes <= n; i += lanes)
        TakeLanes<T>(lo, hi, Ordered<Swap>(Load32(s + i * sizeof(T)), reverse, bias));
    FoldLanes(lo, hi, bias, low, high);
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
    const size_t runBytes = static_cast<size_t>(zoom) * Stride;
    const __m256i bias = RangeBias<T>();
    const __m256i reverse = PairReversal();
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
            const __m256i v = Load32(at);
            TakeLanes<T>(lo, hi, Ordered<Swap>(v, reverse, bias));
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
    FoldLanes(lo, hi, bias, low, high);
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

LevelSteps Steps;
void FindColumnFormula(LevelSteps &t);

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
    const __m256i reverse = PairReversal();
    const unsigned char *level = t.level.data() + 32768;
    for (size_t k = 0; k < n; ++k) {
        const unsigned char *run = s + k * runBytes;
        __m256i lo = _mm256_set1_epi16(0x7FFF), hi = _mm256_set1_epi16(static_cast<short>(0x8000));
        for (size_t i = 0;; i += 32) {
            const bool tail = i + 32 > runBytes;
            const __m256i v =
                Ordered<Swap>(Load32(tail ? run + runBytes - 32 : run + i), reverse, bias);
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
                const __m256i v =
                    Ordered<Swap>(Load32(tail ? run + runBytes - 32 : run + i), reverse, bias);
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
        reverse = PairReversal();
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
                const __m256 a = _mm256_fmadd_ps(_mm256_cvtepi32_ps(_mm256_unpacklo_epi16(d, zero)),
                                                 slope, offset);
                const __m256 b = _mm256_fmadd_ps(_mm256_cvtepi32_ps(_mm256_unpackhi_epi16(d, zero)),
                                                 slope, offset);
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
            columns[k] = static_cast<uint16_t>(columns[k]
                                               + (Depth == 8 ? bits
                                                  : Scaled   ? level[rank]
                                                             : bits >> 8));
        }
    }
}

template <int Depth, bool Swap, bool Sign, bool Scaled>
__attribute__((target("avx2,fma"))) void
AddColumnsWide(const unsigned char *s, size_t stride, uint32_t rows, size_t count,
               uint16_t *columns, ColumnRanks &ranks, const LevelSteps &t)
{
    static_assert(Depth == 16 || !Swap);
    ColumnLanes<Depth, Swap, Sign, Scaled> lanes(t);
    const bool vectors = count >= 32 / (Depth / 8);
    for (uint32_t r = 0; r < rows;) {
        const unsigned char *row = s + static_cast<size_t>(r) * stride;
        switch (std::min<uint32_t>(rows - r, 4)) {
        case 4:
            AddColumnGroup<Depth, Swap, Sign, Scaled, 4>(lanes, row, stride, count, columns, ranks,
                                                         t);
            r += 4;
            break;
        case 3:
            AddColumnGroup<Depth, Swap, Sign, Scaled, 3>(lanes, row, stride, count, columns, ranks,
                                                         t);
            r += 3;
            break;
        case 2:
            AddColumnGroup<Depth, Swap, Sign, Scaled, 2>(lanes, row, stride, count, columns, ranks,
                                                         t);
            r += 2;
            break;
        default:
            AddColumnGroup<Depth, Swap, Sign, Scaled, 1>(lanes, row, stride, count, columns, ranks,
                                                         t);
            r += 1;
            break;
        }
    }
    if (vectors && rows > 0)
        lanes.TakeInto(ranks);
}

// Checks the formula's candidates for the current levels against every rank, through the kernel
// itself, and keeps the first that gives them all.
void FindColumnFormula(LevelSteps &t)
{
    t.formula = false;
    const double q = ScaleMax - ScaleMin;
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma") || !t.rising || !(q > 0))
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
    const float candidates[] = {offset, std::nextafter(offset, 1.0f),
                                std::nextafter(offset, -1.0f)};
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

// Block rows whose levels the 16-bit sums of the sample columns hold: 257 x 255 fits 16 bits.
constexpr uint32_t ColumnRows = 257;

// Runs are taken a group of at most this many bytes at a time (and at least one run), so that
// the range, the decoding and the sums of a group read it from the nearest cache, whether it
// was copied out of the file or is read where the file is mapped.
constexpr size_t GroupBytes = 16u << 10;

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

}  // namespace

#if defined(TV_X86_WIDE)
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

ColumnKernel ChooseColumnKernel(const LevelSteps *&levels)
{
    levels = &Steps;
    if (!ReductionUsesAvx2 || std::endian::native != std::endian::little || FromFloat != 0
        || ImgPixDepth != 8)
        return nullptr;
    const bool sign = Signed != 0, swap = Swapped != 0;
    if (FilePixDepth == 8 && !UseScaling)
        return sign ? AddColumnsWide<8, false, true, false>
                    : AddColumnsWide<8, false, false, false>;
    if (FilePixDepth != 16)
        return nullptr;
    if (!UseScaling) {
        if (swap)
            return sign ? AddColumnsWide<16, true, true, false>
                        : AddColumnsWide<16, true, false, false>;
        return sign ? AddColumnsWide<16, false, true, false>
                    : AddColumnsWide<16, false, false, false>;
    }
    if (!CurrentSteps().formula)
        return nullptr;
    if (swap)
        return sign ? AddColumnsWide<16, true, true, true> : AddColumnsWide<16, true, false, true>;
    return sign ? AddColumnsWide<16, false, true, true> : AddColumnsWide<16, false, false, true>;
}
#else
ColumnKernel ChooseColumnKernel(const LevelSteps *&levels)
{
    levels = nullptr;
    return nullptr;
}
#endif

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

void DecodeRow(std::vector<unsigned char> &decoded, const unsigned char *samples, size_t n,
               unsigned char *out)
{
    const size_t pixelBytes = static_cast<size_t>(ImgPixDepth >> 3);
    if (decoded.size() < n * sizeof(double))
        decoded.resize(n * sizeof(double));
    if (DecodeSamples(samples, n, decoded.data(), 0) != pixelBytes)
        return;
    std::memcpy(out, decoded.data(), n * pixelBytes);
}

size_t GroupRuns(size_t runBytes)
{
    return std::max<size_t>(1, GroupBytes / runBytes);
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
        m.columns(samples + done * stride, stride, k, n * zoom, m.w->columns.data() + sampleOffset,
                  *m.ranks, *m.steps);
        m.w->columnRows += k;
        done += k;
    }
    for (size_t k = 0; k < n; ++k)
        m.w->counts[descending ? firstColumn - k : firstColumn + k] += zoom * rows;
}

}  // namespace reduction
