// Wide integers held within int.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "platform/Saturation.h"

namespace {

// Each case pairs a 64-bit input with the int SaturatedInt must return: values inside int pass
// through unchanged, those below INT_MIN give INT_MIN, and those above INT_MAX give INT_MAX.
TEST(SaturationTest, ValuesPastEitherEndOfIntBecomeThatEnd)
{
    // The cases sit one step either side of each int limit, and at the 64-bit extremes.
    const struct {
        int64_t wide;
        int held;
    } cases[] = {
        {INT64_MIN, INT_MIN},
        {int64_t{INT_MIN} - 1, INT_MIN},
        {INT_MIN, INT_MIN},
        {int64_t{INT_MIN} + 1, INT_MIN + 1},
        {-1, -1},
        {0, 0},
        {INT_MAX - 1, INT_MAX - 1},
        {INT_MAX, INT_MAX},
        {int64_t{INT_MAX} + 1, INT_MAX},
        {int64_t{1} << 32, INT_MAX},  // would wrap to 0
        {INT64_MAX, INT_MAX},
    };
    // Streaming c.wide names the failing input.
    for (const auto &c : cases)
        EXPECT_EQ(SaturatedInt(c.wide), c.held) << c.wide;
}

}  // namespace
