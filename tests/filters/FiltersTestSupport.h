// Pictures built byte by byte, and a direct, unoptimised computation of each filter kind to
// compare the filters with.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/GraphicFilter.h"

namespace filter_test {

struct Picture {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Bpp = 8;
    std::vector<unsigned char> Bytes;

    int32_t PixelBytes() const { return Bpp / 8; }
    int32_t RowBytes() const { return Width * PixelBytes(); }
    unsigned char &At(int x, int y, int ch = 0)
    {
        return Bytes[size_t((y * Width + x) * PixelBytes() + ch)];
    }
    unsigned char At(int x, int y, int ch = 0) const
    {
        return Bytes[size_t((y * Width + x) * PixelBytes() + ch)];
    }
};

inline Picture Uniform(int w, int h, int bpp, unsigned char v)
{
    Picture p{w, h, bpp, {}};
    p.Bytes.assign(size_t(w * h * (bpp / 8)), v);
    return p;
}

// A deterministic pattern that uses the whole byte range and differs per channel.
inline Picture Pattern(int w, int h, int bpp, uint32_t seed = 12345)
{
    Picture p = Uniform(w, h, bpp, 0);
    uint32_t s = seed;
    for (auto &b : p.Bytes) {
        s = s * 1664525u + 1013904223u;
        b = (unsigned char)(s >> 24);
    }
    return p;
}

// Divisors that the narrow sums must divide by exactly like the 64-bit division: -1 and other
// negatives, powers of two of both signs (the divisions that reduce to a shift), and the ends
// of the 16-bit range.
inline const std::vector<int32_t> &SignedAndPowerOfTwoDivisors()
{
    static const std::vector<int32_t> divisors = {
        -1,    -2,     -3,     -4,     -7,     -8,         -64,       -255,    -256,
        -4096, -32767, -32768, -32769, -65536, -(1 << 20), INT32_MIN, 1,       2,
        4,     8,      64,     256,    4096,   32768,      65536,     1 << 20, 1 << 30};
    return divisors;
}

inline unsigned char Limit(int64_t v)
{
    return (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Direct computation: plain 64-bit division (truncating toward zero), bias, limit.
inline unsigned char Channel(int64_t sum, int32_t div, int32_t bias)
{
    return Limit(sum / (div == 0 ? 1 : div) + bias);
}

inline Picture RefPoint(const Picture &in, int32_t mult, int32_t div, int32_t bias)
{
    Picture out = in;
    for (auto &b : out.Bytes)
        b = Channel(int64_t(b) * mult, div, bias);
    return out;
}

// K x K convolution of every channel from the picture as given; border of K / 2 unchanged.
inline Picture RefConvolve(const Picture &in, int k, const int32_t *mat, int32_t div, int32_t bias)
{
    Picture out = in;
    const int h = k / 2;
    for (int y = h; y < in.Height - h; ++y)
        for (int x = h; x < in.Width - h; ++x)
            for (int ch = 0; ch < in.PixelBytes(); ++ch) {
                int64_t sum = 0;
                for (int r = 0; r < k; ++r)
                    for (int c = 0; c < k; ++c)
                        sum += int64_t(mat[r * k + c]) * in.At(x - h + c, y - h + r, ch);
                out.At(x, y, ch) = Channel(sum, div, bias);
            }
    return out;
}

inline Picture RefMix(const Picture &in, const Filter1CDef &f)
{
    Picture out = in;
    const int p = in.PixelBytes();
    if (p < 3)
        return out;
    for (size_t n = 0; n + size_t(p) <= in.Bytes.size(); n += size_t(p))
        for (int i = 0; i < p; ++i) {
            int64_t sum = 0;
            for (int j = 0; j < p; ++j)
                sum += int64_t(f.Mat[i][j]) * in.Bytes[n + size_t(j)];
            out.Bytes[n + size_t(i)] = Channel(sum, f.Div[i], f.Bias[i]);
        }
    return out;
}

inline void Run1x1(Picture &p, Filter1x1Def *f)
{
    Filter1x1(p.Bytes.data(), p.RowBytes(), p.Bpp, p.Width, p.Height, f);
}
inline void Run1C(Picture &p, Filter1CDef *f)
{
    Filter1C(p.Bytes.data(), p.RowBytes(), p.Bpp, p.Width, p.Height, f);
}
inline void Run3x3(Picture &p, Filter3x3Def *f)
{
    Filter3x3(p.Bytes.data(), p.RowBytes(), p.Bpp, p.Width, p.Height, f);
}
inline void Run5x5(Picture &p, Filter5x5Def *f)
{
    Filter5x5(p.Bytes.data(), p.RowBytes(), p.Bpp, p.Width, p.Height, f);
}

}  // namespace filter_test
