// The divisions by a precomputed reciprocal must equal plain division truncated toward zero
// over the whole range of sums the filters can produce.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "filters/FilterArithmetic.h"

namespace {

// Each divisor is turned into a Divisor once, then Divide is checked against plain 64-bit division
// for every sum and for its negation. ASSERT stops at the first mismatch and prints the dividend
// and the divisor.
TEST(FilterArithmetic, DivideMatchesTruncatingDivision)
{
    // This is 25 * 255 * 2^31 = 13,690,208,256,000, the largest magnitude a 25-coefficient sum
    // over byte values can reach. It needs 64 bits but stays far below 2^63.
    const int64_t maxSum = int64_t(25) * 255 * (int64_t(1) << 31);  // 25 coefficients of -2^31
    // The hand-picked divisors cover ±1, small values, powers of two and their neighbours,
    // 255/256/257, and the 32-bit extremes. INT32_MIN is among them, and its magnitude does not
    // fit in int32.
    std::vector<int32_t> divisors = {1,
                                     -1,
                                     2,
                                     -2,
                                     3,
                                     6,
                                     7,
                                     8,
                                     13,
                                     25,
                                     255,
                                     256,
                                     257,
                                     -13,
                                     1 << 30,
                                     (1 << 30) + 1,
                                     INT32_MAX,
                                     INT32_MIN,
                                     INT32_MIN + 1};
    // A fixed seed makes the sequence the same on every run, so a failure always repeats.
    uint64_t s = 99;
    auto next = [&s] {
        // This is a 64-bit linear congruential step. Unsigned wraparound is defined, so the
        // arithmetic is modulo 2^64.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return s;
    };
    // Forty more divisors come from the high 32 bits of each step. `| 1` makes them odd and
    // therefore never zero, and the signed cast lets them be negative.
    for (int i = 0; i < 40; ++i)
        divisors.push_back(int32_t(uint32_t(next() >> 32)) | 1);

    for (int32_t d : divisors) {
        const filter_arith::Divisor div = filter_arith::MakeDivisor(d);
        // The magnitude is taken in 64 bits because negating INT32_MIN overflows int32. For d =
        // INT32_MIN this gives ad = 2147483648.
        const int64_t ad = d < 0 ? -int64_t(d) : d;
        // Sums just below, at and above one and two multiples of |d| are where a reciprocal could
        // be off by one. The list also includes maxSum and its neighbour, and 2^31 - 1 and 2^31 on
        // either side of the 32-bit limit.
        std::vector<int64_t> sums = {0,
                                     1,
                                     7,
                                     255,
                                     ad - 1,
                                     ad,
                                     ad + 1,
                                     2 * ad - 1,
                                     2 * ad,
                                     maxSum,
                                     maxSum - 1,
                                     ad * 1000 - 1,
                                     int64_t(INT32_MAX),
                                     int64_t(INT32_MAX) + 1};
        // These random sums fall in [0, maxSum].
        for (int i = 0; i < 200; ++i)
            sums.push_back(int64_t(next() % uint64_t(maxSum + 1)));
        for (int64_t n : sums) {
            // Both signs are tried because truncation toward zero rounds negatives up: -7 / 2 is
            // -3, not -4.
            for (int64_t v : {n, -n}) {
                // d is promoted to int64 here, so even d = INT32_MIN or d = -1 gives an exact
                // reference.
                ASSERT_EQ(filter_arith::Divide(v, div), v / d) << v << " / " << d;
            }
        }
    }
}

// The 32- and 16-bit forms used when a record's sums are known to be small.
TEST(FilterArithmetic, NarrowAndSmallDivideMatchTruncatingDivision)
{
    std::vector<int32_t> divisors = {1,         -1,        2,
                                     3,         5,         6,
                                     7,         8,         13,
                                     25,        255,       256,
                                     257,       -25,       32767,
                                     32768,     32769,     -32768,
                                     65535,     1 << 30,   (1 << 30) + 1,
                                     INT32_MAX, INT32_MIN, INT32_MIN + 1};
    // next returns the top 31 bits, so every value is below 2^31.
    uint64_t s = 7;
    auto next = [&s] {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(s >> 33);
    };
    // Shifting by i % 24 spreads magnitudes from about 2^31 down to about 2^7. Since next() < 2^31
    // these divisors are positive, and `| 1` keeps them odd and nonzero.
    for (int i = 0; i < 40; ++i)
        divisors.push_back(int32_t(next() >> (i % 24)) | 1);

    for (int32_t d : divisors) {
        const auto narrow = filter_arith::MakeNarrowDivisor(d);
        const auto small = filter_arith::MakeSmallDivisor(d);
        const int64_t ad = d < 0 ? -int64_t(d) : d;
        // Every sum here is nonnegative and at most INT32_MAX, so -n never overflows and v / d
        // never sees INT32_MIN / -1.
        std::vector<int32_t> sums = {0, 1, 7, 255, 32767, INT32_MAX, INT32_MAX - 1};
        // Near-multiples of |d| are added only when they fit in int32. For d = INT32_MIN only ad -
        // 1 does.
        for (int64_t v : {ad - 1, ad, ad + 1, 3 * ad - 1})
            if (v <= INT32_MAX)
                sums.push_back(int32_t(v));
        // Shifting by i % 31 spreads the dividends from about 2^31 down to 0 or 1.
        for (int i = 0; i < 300; ++i)
            sums.push_back(int32_t(next() >> (i % 31)));
        for (int32_t n : sums)
            for (int32_t v : {n, -n}) {
                ASSERT_EQ(filter_arith::Divide(v, narrow), v / d) << v << " / " << d;
                // The 16-bit form is only compared for dividends within ±32767.
                if (v >= -32767 && v <= 32767) {
                    ASSERT_EQ(filter_arith::Divide(v, small), v / d) << v << " / " << d;
                }
            }
    }
}

TEST(FilterArithmetic, ValueAddsBiasAfterDivisionAndLimits)
{
    using filter_arith::MakeDivisor;
    using filter_arith::Value;
    // -7 / 2 truncates to -3, and with bias 0 that limits to 0.
    EXPECT_EQ(Value(-7, MakeDivisor(2), 0), 0);
    EXPECT_EQ(Value(-7, MakeDivisor(2), 100), 97);  // -3 + 100
    // 7 / 2 = 3, plus 100 gives 103.
    EXPECT_EQ(Value(7, MakeDivisor(2), 100), 103);
    EXPECT_EQ(Value(-1, MakeDivisor(2), 10), 10);  // -1 / 2 is 0
    // 800 is above the byte range and limits to 255.
    EXPECT_EQ(Value(800, MakeDivisor(1), 0), 255);
    // 7 / -2 = -3, plus 10 gives 7.
    EXPECT_EQ(Value(7, MakeDivisor(-2), 10), 7);
    // 2^40 + INT32_MIN is still positive, so the bias is added without wrapping and the result
    // limits to 255.
    EXPECT_EQ(Value(int64_t(1) << 40, MakeDivisor(1), INT32_MIN), 255);

    // The 32-bit bias addition limits exactly like the 64-bit one.
    const int32_t edges[] = {0,
                             1,
                             -1,
                             100,
                             255,
                             256,
                             -255,
                             -256,
                             40000,
                             -40000,
                             1 << 30,
                             -(1 << 30),
                             INT32_MAX,
                             -INT32_MAX,
                             INT32_MIN,
                             INT32_MAX - 255,
                             INT32_MIN + 256};
    // Every bias edge is paired with every quotient edge, each quotient nudged by 0, ±1 or 128.
    for (int32_t bias : edges) {
        const auto b = filter_arith::MakeNarrowBias(bias);
        for (int32_t q : edges) {
            if (q == INT32_MIN)
                continue;  // quotients stay within +-(2^31 - 1)
            for (int32_t dq : {0, 1, -1, 128}) {
                const int64_t q2 = int64_t(q) + dq;
                if (q2 > INT32_MAX || q2 < -INT32_MAX)
                    continue;
                // The reference adds in 64 bits before limiting. For example, q2 = bias =
                // INT32_MAX gives 2^32 - 2, which limits to 255, whereas a plain 32-bit sum would
                // overflow.
                ASSERT_EQ(filter_arith::AddBias(int32_t(q2), b), filter_arith::Limit(q2 + bias))
                    << q2 << " + " << bias;
            }
        }
    }
}

}  // namespace
