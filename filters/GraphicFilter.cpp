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
    int32_t* Sum32 = nullptr;
    int64_t* Sum64 = nullptr;
    int32_t Capacity = 0;  // bytes per row buffer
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
    if (!GrowBuffer(w.Sum32, rowBytes) || !GrowBuffer(w.Sum64, rowBytes)) return false;
    w.Capacity = rowBytes;
    return true;
}

// Sums of one output row: out[i] = sum over the window of coefficient x byte, where i runs
// over the `count` bytes from the first filtered byte of the row. One pass per non-zero
// coefficient keeps every pass a plain multiply-add over contiguous bytes.
template <int K, typename Acc>
void RowSums(unsigned char* const* rows, int p, int first, int count, const int32_t* mat, Acc* out) {
    constexpr int h = K / 2;
    for (int i = 0; i < count; ++i) out[i] = 0;
    for (int r = 0; r < K; ++r) {
        for (int c = 0; c < K; ++c) {
            const Acc coef = Acc(mat[r * K + c]);
            if (coef == 0) continue;
            const unsigned char* src = rows[r] + first + (c - h) * p;
            for (int i = 0; i < count; ++i) out[i] += coef * Acc(src[i]);
        }
    }
}

template <typename Acc>
void StoreRow(unsigned char* dst, const Acc* sums, int count, const Divisor& d, int32_t bias) {
    if (d.IsOne) {
        for (int i = 0; i < count; ++i) dst[i] = filter_arith::Limit(int64_t(sums[i]) + bias);
    } else {
        for (int i = 0; i < count; ++i) dst[i] = Value(sums[i], d, bias);
    }
}

// Convolves every channel of every pixel that has a full K x K neighbourhood; the others
// keep their values. The caller has checked the record and the sizes.
template <int K>
void Convolve(RowWindow<K>& w, unsigned char* pixels, int32_t rowBytes, int p, int32_t width,
              int32_t height, const int32_t* mat, int32_t div, int32_t bias) {
    constexpr int h = K / 2;
    if (!GrowWindow(w, rowBytes)) return;

    // Largest possible |sum|: when it fits 32 bits the sums are accumulated in 32 bits,
    // which gives the same values faster.
    int64_t bound = 0;
    for (int i = 0; i < K * K; ++i) bound += mat[i] < 0 ? -int64_t(mat[i]) : int64_t(mat[i]);
    bound *= 255;
    const bool narrowSums = bound <= INT32_MAX;

    const Divisor d = MakeDivisor(div);
    const int first = h * p;
    const int count = (width - 2 * h) * p;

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

        unsigned char* dst = pixels + int64_t(y) * rowBytes + first;
        if (narrowSums) {
            RowSums<K>(w.Rows, p, first, count, mat, w.Sum32);
            StoreRow(dst, w.Sum32, count, d, bias);
        } else {
            RowSums<K>(w.Rows, p, first, count, mat, w.Sum64);
            StoreRow(dst, w.Sum64, count, d, bias);
        }
    }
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
// Inter-channel filter over whole pixels of P bytes, P channels in and out.

template <int P>
void MixChannels(unsigned char* pixels, int64_t nbPixels, const Filter1CDef& f) {
    Divisor d[P];
    int64_t m[P][P];
    for (int i = 0; i < P; ++i) {
        d[i] = MakeDivisor(f.Div[i]);
        for (int j = 0; j < P; ++j) m[i][j] = f.Mat[i][j];
    }
    for (int64_t n = 0; n < nbPixels; ++n, pixels += P) {
        int64_t old[P];
        for (int j = 0; j < P; ++j) old[j] = pixels[j];
        unsigned char out[P];
        for (int i = 0; i < P; ++i) {
            int64_t sum = 0;
            for (int j = 0; j < P; ++j) sum += m[i][j] * old[j];
            out[i] = Value(sum, d[i], f.Bias[i]);
        }
        for (int i = 0; i < P; ++i) pixels[i] = out[i];
    }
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
