// The four filters: point (1x1), inter-channel, 3x3 and 5x5 convolution.
#include "filters/GraphicFilter.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "filters/FilterArithmetic.h"

using filter_arith::Divisor;
using filter_arith::MakeDivisor;
using filter_arith::Value;

namespace {

int64_t PictureBytes(int32_t rowBytes, int32_t height)
{
    if (rowBytes <= 0 || height <= 0)
        return 0;
    return int64_t(rowBytes) * height;
}

// a[i] = upper 16 bits of a[i] x m. Kept out of line so that m reaches the loop as a 16-bit
// number, which lets the compiler use its 16-bit high-half multiply.
[[gnu::noinline]] void MulHigh16(uint16_t *__restrict a, int n, uint16_t m)
{
    for (int i = 0; i < n; ++i)
        a[i] = uint16_t((uint32_t(a[i]) * m) >> 16);
}

// ---------------------------------------------------------------------------------------
// Convolutions. Each kind keeps K row buffers that roll down the picture, holding the input
// rows of the current window as they were before the call, plus one row of sums. They only
// grow, with the widest row seen, and live until the process ends.

template <int K> struct RowWindow {
    unsigned char *Rows[K] = {};
    int64_t *Sums = nullptr;      // one row of sums, used as 16-, 32- or 64-bit numbers
    uint32_t *Columns = nullptr;  // up to MaxColumnSums rows of column sums, 16 or 32 bits each
    int32_t Capacity = 0;         // bytes per row buffer
};

// Kernels with at most this many distinct nonzero columns are summed column by column.
constexpr int MaxColumnSums = 3;

RowWindow<3> Window3x3;
RowWindow<5> Window5x5;

template <typename T> bool GrowBuffer(T *&buffer, int32_t count)
{
    void *p = std::realloc(buffer, size_t(count) * sizeof(T));
    if (!p)
        return false;
    buffer = static_cast<T *>(p);
    return true;
}

// False when the buffers could not be grown; the picture must then be left alone.
template <int K> bool GrowWindow(RowWindow<K> &w, int32_t rowBytes)
{
    if (rowBytes <= w.Capacity)
        return true;
    for (auto &row : w.Rows)
        if (!GrowBuffer(row, rowBytes))
            return false;
    if (!GrowBuffer(w.Sums, rowBytes))
        return false;
    void *columns = std::realloc(w.Columns, size_t(rowBytes) * sizeof(uint32_t) * MaxColumnSums);
    if (!columns)
        return false;
    w.Columns = static_cast<uint32_t *>(columns);
    w.Capacity = rowBytes;
    return true;
}

// Sums of one output row: out[i] = sum over the window of coefficient x byte, for the
// `count` bytes from the first filtered byte of the row. Acc is the narrowest type that
// holds every possible sum of the record, so that the loop runs on as many bytes at once as
// the processor allows.
template <int K, typename Acc>
void RowSums(unsigned char *const *rows, int p, int count, const int32_t *mat, Acc *__restrict out)
{
    Acc coef[K * K];
    const unsigned char *src[K * K];
    for (int r = 0; r < K; ++r)
        for (int c = 0; c < K; ++c) {
            coef[r * K + c] = Acc(mat[r * K + c]);
            src[r * K + c] = rows[r] + c * p;  // column x - K/2 + c, for output column x
        }
    for (int i = 0; i < count; ++i) {
        Acc sum = 0;
#pragma GCC unroll 25
        for (int t = 0; t < K * K; ++t)
            sum = Acc(sum + coef[t] * Acc(src[t][i]));
        out[i] = sum;
    }
}

// The same sums for a kernel whose nonzero columns take at most MaxColumnSums distinct
// values: one vertical sum per distinct column over the whole row, then out[i] = sum over
// the kernel columns c of the vertical sum of c's value at i + c x p. U is the unsigned type
// of Acc's width; its arithmetic is exact modulo 2^bits, and every complete sum lies within
// Acc, so the result is the same as the direct sum whatever the intermediate values.
template <int K> struct ColumnGroups {
    int Count = 0;                   // distinct nonzero columns
    int Of[K];                       // distinct column of each kernel column, -1 for a zero column
    int32_t Coef[MaxColumnSums][K];  // [distinct column][kernel row]
};

template <int K> bool GroupColumns(const int32_t *mat, ColumnGroups<K> &g)
{
    for (int c = 0; c < K; ++c) {
        bool zero = true;
        for (int r = 0; r < K; ++r)
            if (mat[r * K + c] != 0)
                zero = false;
        g.Of[c] = -1;
        if (zero)
            continue;
        for (int k = 0; k < g.Count && g.Of[c] < 0; ++k) {
            bool same = true;
            for (int r = 0; r < K; ++r)
                if (g.Coef[k][r] != mat[r * K + c])
                    same = false;
            if (same)
                g.Of[c] = k;
        }
        if (g.Of[c] >= 0)
            continue;
        if (g.Count == MaxColumnSums)
            return false;
        for (int r = 0; r < K; ++r)
            g.Coef[g.Count][r] = mat[r * K + c];
        g.Of[c] = g.Count++;
    }
    // Worth it only with fewer operations per byte than the direct sum.
    int used = 0;
    for (int c = 0; c < K; ++c)
        used += g.Of[c] >= 0;
    return g.Count * K + used < K * K;
}

template <int K, typename U>
void ColumnRowSums(unsigned char *const *rows, int p, int count, const ColumnGroups<K> &g,
                   U *__restrict columns, U *__restrict out)
{
    const int span = count + (K - 1) * p;  // every byte of the row that some output reads
    for (int k = 0; k < g.Count; ++k) {
        U coef[K];
        for (int r = 0; r < K; ++r)
            coef[r] = U(uint32_t(g.Coef[k][r]));
        U *__restrict v = columns + size_t(k) * size_t(span);
        for (int x = 0; x < span; ++x) {
            U s = 0;
#pragma GCC unroll 5
            for (int r = 0; r < K; ++r)
                s = U(s + U(coef[r] * U(rows[r][x])));
            v[x] = s;
        }
    }
    bool first = true;
    for (int c = 0; c < K; ++c) {
        if (g.Of[c] < 0)
            continue;
        const U *__restrict v = columns + size_t(g.Of[c]) * size_t(span) + c * p;
        if (first) {
            for (int i = 0; i < count; ++i)
                out[i] = v[i];
            first = false;
        } else {
            for (int i = 0; i < count; ++i)
                out[i] = U(out[i] + v[i]);
        }
    }
}

// `scratch` holds at least `count` 16-bit numbers.
template <typename Acc>
void StoreRow(unsigned char *__restrict dst, Acc *__restrict sums, uint16_t *__restrict scratch,
              int count, int32_t div, int32_t bias)
{
    using namespace filter_arith;
    if constexpr (sizeof(Acc) == sizeof(int16_t)) {
        // |sum| <= 2^15 - 1, so is every quotient q. Only q in [-bias - 1, 256 - bias] matters
        // to the limited result; outside the 16-bit range the result is one constant.
        const int64_t lo = -int64_t(bias) - 1, hi = 256 - int64_t(bias);
        if (lo > INT16_MAX || hi < -INT16_MAX) {
            std::memset(dst, lo > INT16_MAX ? 0 : 255, size_t(count));
            return;
        }
        const int16_t low = int16_t(lo < -INT16_MAX ? -INT16_MAX : lo);
        const int16_t high = int16_t(hi > INT16_MAX ? INT16_MAX : hi);
        const uint16_t b =
            uint16_t(uint32_t(bias));     // held + bias lies in [-1, 256]: exact modulo 2^16
        int16_t *const quotients = sums;  // each quotient replaces its sum
        auto store = [&](int i, int16_t q) {
            const int16_t held = q < low ? low : q > high ? high : q;
            const int16_t v = int16_t(uint16_t(uint16_t(held) + b));
            dst[i] = (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
        };
        if (div == 1) {
            for (int i = 0; i < count; ++i)
                store(i, sums[i]);
        } else if (div == -1) {
            // No division, only the sign changes; -sum lies within 16 bits as well.
            for (int i = 0; i < count; ++i)
                store(i, int16_t(-sums[i]));
        } else {
            const SmallDivisor d = MakeSmallDivisor(div);
            if (d.Magic == 0) {  // |div| > 2^15: every quotient is 0
                for (int i = 0; i < count; ++i)
                    store(i, 0);
            } else {
                // |div| >= 2, so d.Shift >= 16: the product's upper 16 bits, then the rest of
                // the shift.
                const uint16_t m = uint16_t(d.Magic);
                const int rest = d.Shift - 16;
                const uint16_t ds = uint16_t(d.SignMask);
                // Separate loops, so that the upper halves are taken 16 bits at a time.
                for (int i = 0; i < count; ++i) {
                    const uint16_t n = uint16_t(sums[i]);
                    const uint16_t sign = uint16_t(-(n >> 15));
                    scratch[i] = uint16_t((n ^ sign) - sign);
                }
                MulHigh16(scratch, count, m);
                for (int i = 0; i < count; ++i) {
                    const uint16_t sign = uint16_t(-(uint16_t(sums[i]) >> 15));
                    const uint16_t q = uint16_t(scratch[i] >> rest);
                    const uint16_t qs = uint16_t(sign ^ ds);
                    quotients[i] = int16_t(uint16_t((q ^ qs) - qs));
                }
                for (int i = 0; i < count; ++i)
                    store(i, quotients[i]);
            }
        }
    } else if constexpr (sizeof(Acc) == sizeof(int32_t)) {
        const NarrowDivisor d = MakeNarrowDivisor(div);
        const NarrowBias b = MakeNarrowBias(bias);
        if (div == 1) {
            for (int i = 0; i < count; ++i)
                dst[i] = AddBias(sums[i], b);
        } else {
            for (int i = 0; i < count; ++i)
                dst[i] = AddBias(Divide(sums[i], d), b);
        }
    } else {
        const Divisor d = MakeDivisor(div);
        for (int i = 0; i < count; ++i)
            dst[i] = Value(sums[i], d, bias);
    }
}

template <int K, typename Acc>
void ConvolveRows(RowWindow<K> &w, unsigned char *pixels, int32_t rowBytes, int p, int32_t width,
                  int32_t height, const int32_t *mat, int32_t div, int32_t bias)
{
    constexpr int h = K / 2;
    const int first = h * p;
    const int count = (width - 2 * h) * p;
    Acc *sums = reinterpret_cast<Acc *>(w.Sums);
    using U = std::make_unsigned_t<Acc>;
    ColumnGroups<K> groups;
    const bool byColumns = sizeof(Acc) <= sizeof(int32_t) && GroupColumns(mat, groups);

    // The window's lower K - 1 places get the input rows 0 .. K - 2.
    for (int r = 0; r < K - 1; ++r)
        std::memcpy(w.Rows[r + 1], pixels + int64_t(r) * rowBytes, size_t(rowBytes));

    for (int32_t y = h; y < height - h; ++y) {
        // Roll: the upper buffer becomes the lower one and receives input row y + h, which
        // this call has not written yet.
        unsigned char *top = w.Rows[0];
        for (int r = 0; r < K - 1; ++r)
            w.Rows[r] = w.Rows[r + 1];
        w.Rows[K - 1] = top;
        std::memcpy(top, pixels + int64_t(y + h) * rowBytes, size_t(rowBytes));

        if (byColumns)
            ColumnRowSums<K, U>(w.Rows, p, count, groups, reinterpret_cast<U *>(w.Columns),
                                reinterpret_cast<U *>(sums));
        else
            RowSums<K>(w.Rows, p, count, mat, sums);
        StoreRow(pixels + int64_t(y) * rowBytes + first, sums,
                 reinterpret_cast<uint16_t *>(w.Columns), count, div, bias);
    }
}

// Convolves every channel of every pixel that has a full K x K neighbourhood; the others
// keep their values. The caller has checked the record and the sizes.
template <int K>
void Convolve(RowWindow<K> &w, unsigned char *pixels, int32_t rowBytes, int p, int32_t width,
              int32_t height, const int32_t *mat, int32_t div, int32_t bias)
{
    if (!GrowWindow(w, rowBytes))
        return;

    // Largest possible |sum| picks the width of the sums; every width gives the same values.
    int64_t bound = 0;
    for (int i = 0; i < K * K; ++i)
        bound += mat[i] < 0 ? -int64_t(mat[i]) : int64_t(mat[i]);
    bound *= 255;
    if (bound <= INT16_MAX)
        ConvolveRows<K, int16_t>(w, pixels, rowBytes, p, width, height, mat, div, bias);
    else if (bound <= INT32_MAX)
        ConvolveRows<K, int32_t>(w, pixels, rowBytes, p, width, height, mat, div, bias);
    else
        ConvolveRows<K, int64_t>(w, pixels, rowBytes, p, width, height, mat, div, bias);
}

// Pixel size of a convolution, or 0 when the picture cannot be convolved with a K x K
// window (too small, or rows shorter than width x pixel size).
int ConvolutionPixelBytes(int32_t rowBytes, int32_t bitsPerPixel, int32_t width, int32_t height,
                          int k)
{
    const int p = bitsPerPixel / 8;
    if (p <= 0 || width < k || height < k)
        return 0;
    if (int64_t(width) * p > rowBytes)
        return 0;
    return p;
}

// ---------------------------------------------------------------------------------------
// Inter-channel filter.

// 64-bit sums: one pixel at a time.
template <int P> void MixPixelsWide(unsigned char *pixels, int64_t nbPixels, const Filter1CDef &f)
{
    Divisor d[P];
    for (int i = 0; i < P; ++i)
        d[i] = MakeDivisor(f.Div[i]);
    for (int64_t n = 0; n < nbPixels; ++n, pixels += P) {
        int64_t old[P];
        for (int j = 0; j < P; ++j)
            old[j] = pixels[j];
        unsigned char out[P];  // every new channel comes from the old bytes
        for (int i = 0; i < P; ++i) {
            int64_t sum = 0;
            for (int j = 0; j < P; ++j)
                sum += int64_t(f.Mat[i][j]) * old[j];
            out[i] = Value(sum, d[i], f.Bias[i]);
        }
        for (int i = 0; i < P; ++i)
            pixels[i] = out[i];
    }
}

// 32-bit sums: the pixels are taken in runs, split into one plane per channel, and each new
// channel is computed over the whole run at once.
template <int P> void MixPixelsNarrow(unsigned char *pixels, int64_t nbPixels, const Filter1CDef &f)
{
    constexpr int Run = 256;
    int32_t old[P][Run];
    int32_t sum[Run];
    unsigned char out[P][Run];
    filter_arith::NarrowDivisor d[P];
    for (int i = 0; i < P; ++i)
        d[i] = filter_arith::MakeNarrowDivisor(f.Div[i]);

    for (int64_t start = 0; start < nbPixels; start += Run) {
        const int n = int(nbPixels - start < Run ? nbPixels - start : Run);
        unsigned char *px = pixels + start * P;
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < P; ++j)
                old[j][k] = px[k * P + j];
        for (int i = 0; i < P; ++i) {
            for (int k = 0; k < n; ++k)
                sum[k] = 0;
            for (int j = 0; j < P; ++j) {
                const int32_t m = f.Mat[i][j];
                if (m == 0)
                    continue;
                for (int k = 0; k < n; ++k)
                    sum[k] += m * old[j][k];
            }
            const filter_arith::NarrowBias bias = filter_arith::MakeNarrowBias(f.Bias[i]);
            if (f.Div[i] == 1) {
                for (int k = 0; k < n; ++k)
                    out[i][k] = filter_arith::AddBias(sum[k], bias);
            } else {
                for (int k = 0; k < n; ++k)
                    out[i][k] = filter_arith::AddBias(filter_arith::Divide(sum[k], d[i]), bias);
            }
        }
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < P; ++i)
                px[k * P + i] = out[i][k];
    }
}

// 16-bit sums, for records whose every sum lies within -(2^15 - 1) .. 2^15 - 1 (Signed) or,
// with no negative coefficient, within 0 .. 2^16 - 1: the same planes in 16-bit numbers,
// summed modulo 2^16, which is exact for sums known to lie in such a range. The steps: each new
// channel planned once (Plan16), the pixels summed a run at a time (MixInterleaved16 or
// MixPlanes16), and each run's sums divided, biased and limited into bytes (Finish16).

// Runs of pixels the 16-bit mixes take at a time.
constexpr int Run16 = 256;

// One new channel of a 16-bit mix. A quotient q (within 0 .. 2^16 - 1, or its negative for a
// negative divisor when not Signed; within +-(2^15 - 1) when Signed) matters only within
// [Low, High], where Bias + q lies in [-1, 256]; Bias + q is then exact modulo 2^16.
template <int P> struct Channel16 {
    uint16_t Coef[P];
    int Kind;  // 0: quotients all give Fill; 1: no division (divisor 1 or -1); 2: division
    unsigned char Fill;
    uint16_t Magic;  // division
    int Rest;        // shift after the upper 16 bits (Signed), or l - 1 (unsigned)
    bool Negative;   // the divisor is negative
    int32_t Low, High;
    uint16_t Bias;
};

// New channel i of the record: its coefficients as 16-bit numbers, how its sums are divided
// (the magic number of the divisor), and the range of quotients that matter, or the one byte
// every pixel takes.
template <int P, bool Signed> Channel16<P> Plan16(const Filter1CDef &f, int i)
{
    Channel16<P> c;
    for (int j = 0; j < P; ++j)
        c.Coef[j] = uint16_t(uint32_t(f.Mat[i][j]));
    const int32_t div = f.Div[i];
    c.Negative = div < 0;
    const uint64_t ad = div < 0 ? uint64_t(-int64_t(div)) : uint64_t(div);
    c.Kind = ad == 1 ? 1 : 2;
    c.Fill = 0;
    c.Magic = 0;
    c.Rest = 0;
    if (Signed && ad != 1) {
        const filter_arith::SmallDivisor d = filter_arith::MakeSmallDivisor(div);
        if (d.Magic == 0)
            c.Kind = 0;
        c.Magic = uint16_t(d.Magic);
        c.Rest = d.Shift - 16;
    } else if (ad != 1) {
        if (ad > 0xFFFF) {
            c.Kind = 0;
        } else {
            const int l = 64 - std::countl_zero(ad - 1);
            c.Magic = uint16_t((((uint64_t(1) << l) - ad) << 16) / ad + 1);
            c.Rest = l - 1;
        }
    }
    // Range of the signed quotient that matters, within what the quotients can be.
    const int64_t qmin = Signed ? -INT16_MAX : c.Negative ? -0xFFFF : 0;
    const int64_t qmax = Signed ? INT16_MAX : c.Negative ? 0 : 0xFFFF;
    int64_t lo = -int64_t(f.Bias[i]) - 1, hi = 256 - int64_t(f.Bias[i]);
    if (c.Kind == 0) {  // every quotient is 0
        c.Fill = filter_arith::Limit(f.Bias[i]);
    } else if (lo > qmax) {
        c.Kind = 0, c.Fill = 0;
    } else if (hi < qmin) {
        c.Kind = 0, c.Fill = 255;
    }
    if (lo < qmin)
        lo = qmin;
    if (hi > qmax)
        hi = qmax;
    c.Low = int32_t(lo);
    c.High = int32_t(hi);
    c.Bias = uint16_t(uint32_t(f.Bias[i]));
    return c;
}

// The quotients of `count` sums of one new channel, in place of the sums: as signed 16-bit
// numbers when Signed, else their magnitudes (the sign being the divisor's). high is room for
// `count` numbers.
template <int P, bool Signed>
void Divide16(const Channel16<P> &c, uint16_t *__restrict sum, uint16_t *__restrict high, int count)
{
    if (c.Kind == 2) {
        // The quotient's magnitude in place of the sum; the upper 16 bits of the product
        // first, in a loop of their own.
        if (Signed) {
            for (int k = 0; k < count; ++k) {
                const uint16_t sign = uint16_t(-(sum[k] >> 15));
                high[k] = uint16_t((sum[k] ^ sign) - sign);
            }
            MulHigh16(high, count, c.Magic);
            const uint16_t ds = c.Negative ? 0xFFFF : 0;
            for (int k = 0; k < count; ++k) {
                const uint16_t sign = uint16_t(-(sum[k] >> 15));
                const uint16_t q = uint16_t(high[k] >> c.Rest);
                const uint16_t qs = uint16_t(sign ^ ds);
                sum[k] = uint16_t((q ^ qs) - qs);
            }
        } else {
            for (int k = 0; k < count; ++k)
                high[k] = sum[k];
            MulHigh16(high, count, c.Magic);
            for (int k = 0; k < count; ++k) {
                const uint16_t half = uint16_t(uint16_t(sum[k] - high[k]) >> 1);  // high <= sum
                sum[k] = uint16_t(uint16_t(high[k] + half) >> c.Rest);
            }
        }
    } else if (Signed && c.Negative) {
        // A divisor of -1: the quotient is the sum with its sign changed, which stays within
        // +-(2^15 - 1). (Unsigned sums are magnitudes with the divisor's sign already, so they
        // need nothing here.)
        for (int k = 0; k < count; ++k)
            sum[k] = uint16_t(-sum[k]);
    }
}

// The bytes of `count` quotients of one new channel (as Divide16 leaves them): each held to
// [Low, High], the bias added, the result limited to 0 .. 255.
template <int P, bool Signed>
void BiasAndLimit16(const Channel16<P> &c, const uint16_t *__restrict sum,
                    unsigned char *__restrict dst, int count)
{
    if (Signed) {
        const int16_t low = int16_t(c.Low), high16 = int16_t(c.High);
        for (int k = 0; k < count; ++k) {
            const int16_t q = int16_t(sum[k]);
            const int16_t held = q < low ? low : q > high16 ? high16 : q;
            const int16_t v = int16_t(uint16_t(uint16_t(held) + c.Bias));
            dst[k] = (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    } else if (!c.Negative) {
        const uint16_t low = uint16_t(c.Low), high16 = uint16_t(c.High);
        for (int k = 0; k < count; ++k) {
            const uint16_t q = sum[k];
            const uint16_t held = q < low ? low : q > high16 ? high16 : q;
            const int16_t v = int16_t(uint16_t(held + c.Bias));
            dst[k] = (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    } else {
        const uint16_t low = uint16_t(-c.High), high16 = uint16_t(-c.Low);  // magnitudes
        for (int k = 0; k < count; ++k) {
            const uint16_t q = sum[k];
            const uint16_t held = q < low ? low : q > high16 ? high16 : q;
            const int16_t v = int16_t(uint16_t(c.Bias - held));
            dst[k] = (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    }
}

// Quotient, bias and limit of `count` sums of one new channel, into dst; `sum` is overwritten
// and high is room for `count` numbers.
template <int P, bool Signed>
void Finish16(const Channel16<P> &c, uint16_t *__restrict sum, uint16_t *__restrict high,
              unsigned char *__restrict dst, int count)
{
    Divide16<P, Signed>(c, sum, high, count);
    BiasAndLimit16<P, Signed>(c, sum, dst, count);
}

// Whether the three new channels share one divisor and one bias (MixInterleaved16 applies).
bool OneDivisorAndBias3(const Filter1CDef &f)
{
    return f.Div[0] == f.Div[1] && f.Div[1] == f.Div[2] && f.Bias[0] == f.Bias[1]
           && f.Bias[1] == f.Bias[2];
}

// Three channels with one divisor and one bias: the bytes are taken as they lie, each new byte
// being the sum over the offsets o = -2 .. 2 of a coefficient (one per place in the pixel)
// times the byte o places away; no splitting into planes is needed.
template <bool Signed>
void MixInterleaved16(unsigned char *pixels, int64_t nbPixels, const Channel16<3> (&ch)[3])
{
    constexpr int Bytes = 3 * Run16;
    uint16_t coef[5][Bytes];
    int taps[5], nbTaps = 0;
    for (int o = -2; o <= 2; ++o) {
        bool any = false;
        for (int k = 0; k < Bytes; ++k) {
            const int i = k % 3, j = i + o;
            coef[o + 2][k] = j >= 0 && j < 3 ? ch[i].Coef[j] : 0;
            if (coef[o + 2][k] != 0)
                any = true;
        }
        if (any)
            taps[nbTaps++] = o + 2;
    }
    uint16_t sums[Bytes];
    uint16_t high[Bytes];
    unsigned char bytes[Bytes + 4];  // two zero bytes on each side
    for (int64_t start = 0; start < nbPixels; start += Run16) {
        const int n = 3 * int(nbPixels - start < Run16 ? nbPixels - start : Run16);
        unsigned char *px = pixels + start * 3;
        if (ch[0].Kind == 0) {
            std::memset(px, ch[0].Fill, size_t(n));
            continue;
        }
        bytes[0] = bytes[1] = 0;
        std::memcpy(bytes + 2, px, size_t(n));
        bytes[n + 2] = bytes[n + 3] = 0;
        for (int k = 0; k < n; ++k)
            sums[k] = 0;
        for (int t = 0; t < nbTaps; ++t) {
            const uint16_t *__restrict cf = coef[taps[t]];
            const unsigned char *__restrict src = bytes + taps[t];  // byte k + o
            // Each product is below 2^24 (a byte times a coefficient): no overflow in int.
            for (int k = 0; k < n; ++k)
                sums[k] = uint16_t(sums[k] + cf[k] * src[k]);
        }
        Finish16<3, Signed>(ch[0], sums, high, px, n);
    }
}

// Any P channels: a run of pixels split into one plane per old channel, each new channel
// summed over the whole run at once, the planes of the new channels put back into pixels.
template <int P, bool Signed>
void MixPlanes16(unsigned char *pixels, int64_t nbPixels, const Channel16<P> (&ch)[P])
{
    uint16_t old[P][Run16];
    uint16_t sum[Run16];
    uint16_t high[Run16];
    unsigned char out[P][Run16];
    for (int64_t start = 0; start < nbPixels; start += Run16) {
        const int n = int(nbPixels - start < Run16 ? nbPixels - start : Run16);
        unsigned char *px = pixels + start * P;
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < P; ++j)
                old[j][k] = px[k * P + j];
        for (int i = 0; i < P; ++i) {
            const Channel16<P> &c = ch[i];
            if (c.Kind == 0) {
                std::memset(out[i], c.Fill, size_t(n));
                continue;
            }
            for (int k = 0; k < n; ++k)
                sum[k] = 0;
            for (int j = 0; j < P; ++j) {
                const uint16_t m = c.Coef[j];
                if (m == 0)
                    continue;
                // Each product is below 2^24 (a byte times m): no overflow in int.
                for (int k = 0; k < n; ++k)
                    sum[k] = uint16_t(sum[k] + uint16_t(m * old[j][k]));
            }
            Finish16<P, Signed>(c, sum, high, out[i], n);
        }
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < P; ++i)
                px[k * P + i] = out[i][k];
    }
}

template <int P, bool Signed>
void MixPixels16(unsigned char *pixels, int64_t nbPixels, const Filter1CDef &f)
{
    Channel16<P> ch[P];
    for (int i = 0; i < P; ++i)
        ch[i] = Plan16<P, Signed>(f, i);
    if constexpr (P == 3) {
        if (OneDivisorAndBias3(f)) {
            MixInterleaved16<Signed>(pixels, nbPixels, ch);
            return;
        }
    }
    MixPlanes16<P, Signed>(pixels, nbPixels, ch);
}

// Inter-channel filter over whole pixels of P bytes, P channels in and out.
template <int P> void MixChannels(unsigned char *pixels, int64_t nbPixels, const Filter1CDef &f)
{
    int64_t bound = 0;  // largest possible |sum| of any new channel
    bool negative = false;
    for (int i = 0; i < P; ++i) {
        int64_t row = 0;
        for (int j = 0; j < P; ++j) {
            row += f.Mat[i][j] < 0 ? -int64_t(f.Mat[i][j]) : int64_t(f.Mat[i][j]);
            if (f.Mat[i][j] < 0)
                negative = true;
        }
        if (row > bound)
            bound = row;
    }
    if (bound * 255 <= INT16_MAX)
        MixPixels16<P, true>(pixels, nbPixels, f);
    else if (!negative && bound * 255 <= UINT16_MAX)
        MixPixels16<P, false>(pixels, nbPixels, f);
    else if (bound * 255 <= INT32_MAX)
        MixPixelsNarrow<P>(pixels, nbPixels, f);
    else
        MixPixelsWide<P>(pixels, nbPixels, f);
}

}  // namespace

// ---------------------------------------------------------------------------------------

void Filter1x1(unsigned char *pixels, int32_t rowBytes, int32_t /*bitsPerPixel*/, int32_t /*width*/,
               int32_t height, Filter1x1Def *record)
{
    if (!record || !pixels)
        return;
    if (record->Div == 0)
        record->Div = 1;
    if (record->Mult == 1 && record->Div == 1 && record->Bias == 0)
        return;

    const int64_t total = PictureBytes(rowBytes, height);
    if (total == 0)
        return;

    // Every byte is mapped alike, so the 256 results are worked out once.
    const Divisor d = MakeDivisor(record->Div);
    unsigned char map[256];
    for (int b = 0; b < 256; ++b)
        map[b] = Value(int64_t(b) * record->Mult, d, record->Bias);
    for (int64_t i = 0; i < total; ++i)
        pixels[i] = map[pixels[i]];
}

void Filter1C(unsigned char *pixels, int32_t rowBytes, int32_t bitsPerPixel, int32_t width,
              int32_t height, Filter1CDef *record)
{
    if (!record || !pixels || bitsPerPixel < 24)
        return;
    for (int32_t &div : record->Div)
        if (div == 0)
            div = 1;

    // A diagonal matrix with equal ratios and equal biases is one point filter for every
    // channel. The ratios are compared as cross products, alpha included.
    bool offDiagonalZero = true;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (i != j && record->Mat[i][j] != 0)
                offDiagonalZero = false;
    if (offDiagonalZero) {
        bool sameRatio = true, sameBias = true;
        for (int i = 0; i < 4; ++i) {
            const int k = (i + 1) % 4;
            if (int64_t(record->Mat[i][i]) * record->Div[k]
                != int64_t(record->Div[i]) * record->Mat[k][k])
                sameRatio = false;
            if (record->Bias[i] != record->Bias[k])
                sameBias = false;
        }
        if (sameRatio && sameBias) {
            Filter1x1Def point{nullptr, record->Mat[ChanRed][ChanRed], record->Div[ChanRed],
                               record->Bias[ChanRed]};
            Filter1x1(pixels, rowBytes, bitsPerPixel, width, height, &point);
            return;
        }
    }

    const int64_t total = PictureBytes(rowBytes, height);
    if (bitsPerPixel == 32)
        MixChannels<4>(pixels, total / 4, *record);
    else
        MixChannels<3>(pixels, total / 3, *record);  // alpha row, column, divisor and bias unused
}

void Filter3x3(unsigned char *pixels, int32_t rowBytes, int32_t bitsPerPixel, int32_t width,
               int32_t height, Filter3x3Def *record)
{
    if (!record || !pixels)
        return;
    if (record->Div == 0)
        record->Div = 1;

    bool centreOnly = true;
    for (int i = 0; i < 9; ++i)
        if (i != 4 && record->Mat[i] != 0)
            centreOnly = false;
    if (centreOnly) {
        Filter1x1Def point{nullptr, record->Mat[4], record->Div, record->Bias};
        Filter1x1(pixels, rowBytes, bitsPerPixel, width, height, &point);
        return;
    }

    const int p = ConvolutionPixelBytes(rowBytes, bitsPerPixel, width, height, 3);
    if (p == 0)
        return;
    Convolve(Window3x3, pixels, rowBytes, p, width, height, record->Mat, record->Div, record->Bias);
}

void Filter5x5(unsigned char *pixels, int32_t rowBytes, int32_t bitsPerPixel, int32_t width,
               int32_t height, Filter5x5Def *record)
{
    if (!record || !pixels)
        return;
    if (record->Div == 0)
        record->Div = 1;

    bool ringZero = true;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if ((r == 0 || r == 4 || c == 0 || c == 4) && record->Mat[5 * r + c] != 0)
                ringZero = false;
    if (ringZero) {
        Filter3x3Def inner{nullptr, {}, record->Div, record->Bias};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                inner.Mat[3 * r + c] = record->Mat[5 * (r + 1) + (c + 1)];
        Filter3x3(pixels, rowBytes, bitsPerPixel, width, height, &inner);
        return;
    }

    const int p = ConvolutionPixelBytes(rowBytes, bitsPerPixel, width, height, 5);
    if (p == 0)
        return;
    Convolve(Window5x5, pixels, rowBytes, p, width, height, record->Mat, record->Div, record->Bias);
}
