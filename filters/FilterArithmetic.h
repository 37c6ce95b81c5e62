// The arithmetic shared by the filters: a sum of bytes times coefficients (at most
// 25 x 255 x 2^31 in magnitude, below 2^48), divided by a 32-bit divisor with the quotient
// truncated toward zero, plus a bias, limited to 0..255.
//
// The divisor is fixed for a whole pass, so the division is done by multiplying with a
// precomputed reciprocal: floor(n / d) = floor(n x m / 2^(48 + l)) with l = ceil(log2 d) and
// m = ceil(2^(48 + l) / d) holds exactly for every 0 <= n < 2^48.
#pragma once

#include <bit>
#include <cstdint>

namespace filter_arith {

constexpr int SumBits = 48;

struct Divisor {
    uint64_t Magic;  // m, below 2^49
    int Shift;       // 48 + l
    bool Negative;   // sign of the divisor
    bool IsOne;      // the divisor is 1: no division at all
};

inline Divisor MakeDivisor(int32_t d)
{
    // d is never 0 here: the filters replace a zero divisor by 1 first.
    const uint64_t ad = d < 0 ? uint64_t(-int64_t(d)) : uint64_t(d);
    const int l = ad <= 1 ? 0 : 64 - std::countl_zero(ad - 1);
    const int shift = SumBits + l;
    const unsigned __int128 num = (unsigned __int128)1 << shift;
    Divisor r;
    r.Magic = uint64_t((num + ad - 1) / ad);
    r.Shift = shift;
    r.Negative = d < 0;
    r.IsOne = d == 1;
    return r;
}

// n / d truncated toward zero, for |n| < 2^48.
inline int64_t Divide(int64_t n, const Divisor &d)
{
    const bool neg = n < 0;
    const uint64_t an = neg ? uint64_t(-n) : uint64_t(n);
    const int64_t q = int64_t(uint64_t(((unsigned __int128)an * d.Magic) >> d.Shift));
    return neg != d.Negative ? -q : q;
}

inline unsigned char Limit(int64_t v)
{
    return (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
}

// One output channel value from its sum of products.
inline unsigned char Value(int64_t sum, const Divisor &d, int32_t bias)
{
    return Limit((d.IsOne ? sum : Divide(sum, d)) + bias);
}

// The same for sums known to lie within 32 bits, |n| < 2^31: floor(n / d) =
// floor(n x m / 2^(31 + l)) with m = ceil(2^(31 + l) / d), which fits 32 bits, so that the
// whole division is one 32 x 32 -> 64-bit product and a shift.
struct NarrowDivisor {
    uint32_t Magic;
    int Shift;
    int32_t SignMask;  // -1 for a negative divisor, else 0
};

inline NarrowDivisor MakeNarrowDivisor(int32_t d)
{
    const uint64_t ad = d < 0 ? uint64_t(-int64_t(d)) : uint64_t(d);
    const int l = ad <= 1 ? 0 : 64 - std::countl_zero(ad - 1);
    const int shift = 31 + l;
    NarrowDivisor r;
    r.Magic = uint32_t(((uint64_t(1) << shift) + ad - 1) / ad);
    r.Shift = shift;
    r.SignMask = d < 0 ? -1 : 0;
    return r;
}

// n / d truncated toward zero, for |n| < 2^31.
inline int32_t Divide(int32_t n, const NarrowDivisor &d)
{
    const int32_t sign = n >> 31;  // -1 or 0
    const uint32_t an = uint32_t((n ^ sign) - sign);
    const int32_t q = int32_t((uint64_t(an) * d.Magic) >> d.Shift);
    const int32_t qs = sign ^ d.SignMask;
    return (q ^ qs) - qs;
}

// Adding a bias to a 32-bit quotient q within 32 bits: only q in [-bias, 255 - bias] matters
// to the limited result, so q is first held to [-bias - 1, 256 - bias] (itself held within
// +-(2^31 - 1)); q + bias then cannot overflow and limits to the same byte.
struct NarrowBias {
    int32_t Low, High, Bias;
};

inline NarrowBias MakeNarrowBias(int32_t bias)
{
    auto hold = [](int64_t v) {
        return int32_t(v < -INT32_MAX ? -INT32_MAX : v > INT32_MAX ? INT32_MAX : v);
    };
    return NarrowBias{hold(-int64_t(bias) - 1), hold(256 - int64_t(bias)), bias};
}

// Limited q + bias, for |q| <= 2^31 - 1.
inline unsigned char AddBias(int32_t q, const NarrowBias &b)
{
    const int32_t held = q < b.Low ? b.Low : q > b.High ? b.High : q;
    const int32_t v = held + b.Bias;
    return (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
}

// And for sums within 16 bits, |n| < 2^15: m = ceil(2^(15 + l) / d) fits 16 bits when
// d <= 2^15, so the product fits 32 bits; a larger divisor gives 0 for every such sum.
struct SmallDivisor {
    uint32_t Magic;
    int Shift;
    int32_t SignMask;
};

inline SmallDivisor MakeSmallDivisor(int32_t d)
{
    const uint64_t ad = d < 0 ? uint64_t(-int64_t(d)) : uint64_t(d);
    SmallDivisor r{0, 0, d < 0 ? -1 : 0};
    if (ad > (1u << 15))
        return r;
    const int l = ad <= 1 ? 0 : 64 - std::countl_zero(ad - 1);
    r.Shift = 15 + l;
    r.Magic = uint32_t(((uint64_t(1) << r.Shift) + ad - 1) / ad);
    return r;
}

// n / d truncated toward zero, for |n| < 2^15.
inline int32_t Divide(int32_t n, const SmallDivisor &d)
{
    const int32_t sign = n >> 31;
    const uint32_t an = uint32_t((n ^ sign) - sign);
    const int32_t q = int32_t((an * d.Magic) >> d.Shift);
    const int32_t qs = sign ^ d.SignMask;
    return (q ^ qs) - qs;
}

}  // namespace filter_arith
