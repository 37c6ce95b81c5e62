#pragma once
// A wide integer held within int: a value past either end of int's range becomes that end.

#include <climits>
#include <cstdint>

constexpr int SaturatedInt(int64_t v)
{
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}
