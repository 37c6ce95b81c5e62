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

inline Divisor MakeDivisor(int32_t d) {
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
inline int64_t Divide(int64_t n, const Divisor& d) {
    const bool neg = n < 0;
    const uint64_t an = neg ? uint64_t(-n) : uint64_t(n);
    const int64_t q = int64_t(uint64_t(((unsigned __int128)an * d.Magic) >> d.Shift));
    return neg != d.Negative ? -q : q;
}

inline unsigned char Limit(int64_t v) {
    return (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
}

// One output channel value from its sum of products.
inline unsigned char Value(int64_t sum, const Divisor& d, int32_t bias) {
    return Limit((d.IsOne ? sum : Divide(sum, d)) + bias);
}

}  // namespace filter_arith
