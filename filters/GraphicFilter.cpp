// The four filters: point (1x1), inter-channel, 3x3 and 5x5 convolution.
#include "filters/GraphicFilter.h"

#include <cstdlib>
#include <cstring>

#include "filters/FilterArithmetic.h"

using filter_arith::Divisor;
using filter_arith::MakeDivisor;
using filter_arith::Value;

namespace {

int64_t PictureBytes(int32_t rowBytes, int32_t height) {
    if (rowBytes <= 0 || height <= 0) return 0;
    return int64_t(rowBytes) * height;
}

// ---------------------------------------------------------------------------------------
// Convolutions. Each kind keeps K row buffers that roll down the picture, holding the input
// rows of the current window as they were before the call, plus one row of sums. They only
// grow, with the widest row seen, and live until the process ends.

template <int K>
struct RowWindow {
    unsigned char* Rows[K] = {};
    int64_t* Sums = nullptr;  // one row of sums, used as 16-, 32- or 64-bit numbers
    int32_t Capacity = 0;     // bytes per row buffer
};

RowWindow<3> Window3x3;
RowWindow<5> Window5x5;

template <typename T>
bool GrowBuffer(T*& buffer, int32_t count) {
    void* p = std::realloc(buffer, size_t(count) * sizeof(T));
    if (!p) return false;
    buffer = static_cast<T*>(p);
    return true;
}

// False when the buffers could not be grown; the picture must then be left alone.
template <int K>
bool GrowWindow(RowWindow<K>& w, int32_t rowBytes) {
    if (rowBytes <= w.Capacity) return true;
    for (auto& row : w.Rows)
        if (!GrowBuffer(row, rowBytes)) return false;
    if (!GrowBuffer(w.Sums, rowBytes)) return false;
    w.Capacity = rowBytes;
    return true;
}

// Sums of one output row: out[i] = sum over the window of coefficient x byte, for the
// `count` bytes from the first filtered byte of the row. Acc is the narrowest type that
// holds every possible sum of the record, so that the loop runs on as many bytes at once as
// the processor allows.
template <int K, typename Acc>
void RowSums(unsigned char* const* rows, int p, int count, const int32_t* mat, Acc* __restrict out) {
    Acc coef[K * K];
    const unsigned char* src[K * K];
    for (int r = 0; r < K; ++r)
        for (int c = 0; c < K; ++c) {
            coef[r * K + c] = Acc(mat[r * K + c]);
            src[r * K + c] = rows[r] + c * p;  // column x - K/2 + c, for output column x
        }
    for (int i = 0; i < count; ++i) {
        Acc sum = 0;
#pragma GCC unroll 25
        for (int t = 0; t < K * K; ++t) sum = Acc(sum + coef[t] * Acc(src[t][i]));
        out[i] = sum;
    }
}

template <typename Acc>
void StoreRow(unsigned char* __restrict dst, const Acc* __restrict sums, int count, int32_t div, int32_t bias) {
    using namespace filter_arith;
    if constexpr (sizeof(Acc) == sizeof(int16_t)) {
        const int32_t b = SmallBias(bias);
        if (div == 1) {
            for (int i = 0; i < count; ++i) dst[i] = Limit32(int32_t(sums[i]) + b);
        } else {
            const SmallDivisor d = MakeSmallDivisor(div);
            for (int i = 0; i < count; ++i) dst[i] = Limit32(Divide(int32_t(sums[i]), d) + b);
        }
    } else if constexpr (sizeof(Acc) == sizeof(int32_t)) {
        const NarrowDivisor d = MakeNarrowDivisor(div);
        const NarrowBias b = MakeNarrowBias(bias);
        if (div == 1) {
            for (int i = 0; i < count; ++i) dst[i] = AddBias(sums[i], b);
        } else {
            for (int i = 0; i < count; ++i) dst[i] = AddBias(Divide(sums[i], d), b);
        }
    } else {
        const Divisor d = MakeDivisor(div);
        for (int i = 0; i < count; ++i) dst[i] = Value(sums[i], d, bias);
    }
}

template <int K, typename Acc>
void ConvolveRows(RowWindow<K>& w, unsigned char* pixels, int32_t rowBytes, int p, int32_t width,
                  int32_t height, const int32_t* mat, int32_t div, int32_t bias) {
    constexpr int h = K / 2;
    const int first = h * p;
    const int count = (width - 2 * h) * p;
    Acc* sums = reinterpret_cast<Acc*>(w.Sums);

    // The window's lower K - 1 places get the input rows 0 .. K - 2.
    for (int r = 0; r < K - 1; ++r)
        std::memcpy(w.Rows[r + 1], pixels + int64_t(r) * rowBytes, size_t(rowBytes));

    for (int32_t y = h; y < height - h; ++y) {
        // Roll: the upper buffer becomes the lower one and receives input row y + h, which
        // this call has not written yet.
        unsigned char* top = w.Rows[0];
        for (int r = 0; r < K - 1; ++r) w.Rows[r] = w.Rows[r + 1];
        w.Rows[K - 1] = top;
        std::memcpy(top, pixels + int64_t(y + h) * rowBytes, size_t(rowBytes));

        RowSums<K>(w.Rows, p, count, mat, sums);
        StoreRow(pixels + int64_t(y) * rowBytes + first, sums, count, div, bias);
    }
}

// Convolves every channel of every pixel that has a full K x K neighbourhood; the others
// keep their values. The caller has checked the record and the sizes.
template <int K>
void Convolve(RowWindow<K>& w, unsigned char* pixels, int32_t rowBytes, int p, int32_t width,
              int32_t height, const int32_t* mat, int32_t div, int32_t bias) {
    if (!GrowWindow(w, rowBytes)) return;

    // Largest possible |sum| picks the width of the sums; every width gives the same values.
    int64_t bound = 0;
    for (int i = 0; i < K * K; ++i) bound += mat[i] < 0 ? -int64_t(mat[i]) : int64_t(mat[i]);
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
int ConvolutionPixelBytes(int32_t rowBytes, int32_t bitsPerPixel, int32_t width, int32_t height, int k) {
    const int p = bitsPerPixel / 8;
    if (p <= 0 || width < k || height < k) return 0;
    if (int64_t(width) * p > rowBytes) return 0;
    return p;
}

// ---------------------------------------------------------------------------------------
// Inter-channel filter.

// 64-bit sums: one pixel at a time.
template <int P>
void MixPixelsWide(unsigned char* pixels, int64_t nbPixels, const Filter1CDef& f) {
    Divisor d[P];
    for (int i = 0; i < P; ++i) d[i] = MakeDivisor(f.Div[i]);
    for (int64_t n = 0; n < nbPixels; ++n, pixels += P) {
        int64_t old[P];
        for (int j = 0; j < P; ++j) old[j] = pixels[j];
        unsigned char out[P];  // every new channel comes from the old bytes
        for (int i = 0; i < P; ++i) {
            int64_t sum = 0;
            for (int j = 0; j < P; ++j) sum += int64_t(f.Mat[i][j]) * old[j];
            out[i] = Value(sum, d[i], f.Bias[i]);
        }
        for (int i = 0; i < P; ++i) pixels[i] = out[i];
    }
}

// 32-bit sums: the pixels are taken in runs, split into one plane per channel, and each new
// channel is computed over the whole run at once.
template <int P>
void MixPixelsNarrow(unsigned char* pixels, int64_t nbPixels, const Filter1CDef& f) {
    constexpr int Run = 256;
    int32_t old[P][Run];
    int32_t sum[Run];
    unsigned char out[P][Run];
    filter_arith::NarrowDivisor d[P];
    for (int i = 0; i < P; ++i) d[i] = filter_arith::MakeNarrowDivisor(f.Div[i]);

    for (int64_t start = 0; start < nbPixels; start += Run) {
        const int n = int(nbPixels - start < Run ? nbPixels - start : Run);
        unsigned char* px = pixels + start * P;
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < P; ++j) old[j][k] = px[k * P + j];
        for (int i = 0; i < P; ++i) {
            for (int k = 0; k < n; ++k) sum[k] = 0;
            for (int j = 0; j < P; ++j) {
                const int32_t m = f.Mat[i][j];
                if (m == 0) continue;
                for (int k = 0; k < n; ++k) sum[k] += m * old[j][k];
            }
            const filter_arith::NarrowBias bias = filter_arith::MakeNarrowBias(f.Bias[i]);
            if (f.Div[i] == 1) {
                for (int k = 0; k < n; ++k) out[i][k] = filter_arith::AddBias(sum[k], bias);
            } else {
                for (int k = 0; k < n; ++k) out[i][k] = filter_arith::AddBias(filter_arith::Divide(sum[k], d[i]), bias);
            }
        }
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < P; ++i) px[k * P + i] = out[i][k];
    }
}

// Inter-channel filter over whole pixels of P bytes, P channels in and out.
template <int P>
void MixChannels(unsigned char* pixels, int64_t nbPixels, const Filter1CDef& f) {
    int64_t bound = 0;  // largest possible |sum| of any new channel
    for (int i = 0; i < P; ++i) {
        int64_t row = 0;
        for (int j = 0; j < P; ++j) row += f.Mat[i][j] < 0 ? -int64_t(f.Mat[i][j]) : int64_t(f.Mat[i][j]);
        if (row > bound) bound = row;
    }
    if (bound * 255 <= INT32_MAX)
        MixPixelsNarrow<P>(pixels, nbPixels, f);
    else
        MixPixelsWide<P>(pixels, nbPixels, f);
}

}  // namespace

// ---------------------------------------------------------------------------------------

void Filter1x1(unsigned char* pixels, int32_t rowBytes, int32_t /*bitsPerPixel*/, int32_t /*width*/,
               int32_t height, Filter1x1Def* record) {
    if (!record || !pixels) return;
    if (record->Div == 0) record->Div = 1;
    if (record->Mult == 1 && record->Div == 1 && record->Bias == 0) return;

    const int64_t total = PictureBytes(rowBytes, height);
    if (total == 0) return;

    // Every byte is mapped alike, so the 256 results are worked out once.
    const Divisor d = MakeDivisor(record->Div);
    unsigned char map[256];
    for (int b = 0; b < 256; ++b) map[b] = Value(int64_t(b) * record->Mult, d, record->Bias);
    for (int64_t i = 0; i < total; ++i) pixels[i] = map[pixels[i]];
}

void Filter1C(unsigned char* pixels, int32_t rowBytes, int32_t bitsPerPixel, int32_t width, int32_t height,
              Filter1CDef* record) {
    if (!record || !pixels || bitsPerPixel < 24) return;
    for (int32_t& div : record->Div)
        if (div == 0) div = 1;

    // A diagonal matrix with equal ratios and equal biases is one point filter for every
    // channel. The ratios are compared as cross products, alpha included.
    bool offDiagonalZero = true;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (i != j && record->Mat[i][j] != 0) offDiagonalZero = false;
    if (offDiagonalZero) {
        bool sameRatio = true, sameBias = true;
        for (int i = 0; i < 4; ++i) {
            const int k = (i + 1) % 4;
            if (int64_t(record->Mat[i][i]) * record->Div[k] != int64_t(record->Div[i]) * record->Mat[k][k])
                sameRatio = false;
            if (record->Bias[i] != record->Bias[k]) sameBias = false;
        }
        if (sameRatio && sameBias) {
            Filter1x1Def point{nullptr, record->Mat[ChanRed][ChanRed], record->Div[ChanRed], record->Bias[ChanRed]};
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

void Filter3x3(unsigned char* pixels, int32_t rowBytes, int32_t bitsPerPixel, int32_t width, int32_t height,
               Filter3x3Def* record) {
    if (!record || !pixels) return;
    if (record->Div == 0) record->Div = 1;

    bool centreOnly = true;
    for (int i = 0; i < 9; ++i)
        if (i != 4 && record->Mat[i] != 0) centreOnly = false;
    if (centreOnly) {
        Filter1x1Def point{nullptr, record->Mat[4], record->Div, record->Bias};
        Filter1x1(pixels, rowBytes, bitsPerPixel, width, height, &point);
        return;
    }

    const int p = ConvolutionPixelBytes(rowBytes, bitsPerPixel, width, height, 3);
    if (p == 0) return;
    Convolve(Window3x3, pixels, rowBytes, p, width, height, record->Mat, record->Div, record->Bias);
}

void Filter5x5(unsigned char* pixels, int32_t rowBytes, int32_t bitsPerPixel, int32_t width, int32_t height,
               Filter5x5Def* record) {
    if (!record || !pixels) return;
    if (record->Div == 0) record->Div = 1;

    bool ringZero = true;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if ((r == 0 || r == 4 || c == 0 || c == 4) && record->Mat[5 * r + c] != 0) ringZero = false;
    if (ringZero) {
        Filter3x3Def inner{nullptr, {}, record->Div, record->Bias};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) inner.Mat[3 * r + c] = record->Mat[5 * (r + 1) + (c + 1)];
        Filter3x3(pixels, rowBytes, bitsPerPixel, width, height, &inner);
        return;
    }

    const int p = ConvolutionPixelBytes(rowBytes, bitsPerPixel, width, height, 5);
    if (p == 0) return;
    Convolve(Window5x5, pixels, rowBytes, p, width, height, record->Mat, record->Div, record->Bias);
}
