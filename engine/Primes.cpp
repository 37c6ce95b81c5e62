// Prime factors and the width x height pairs that a count of units allows.

#include "engine/Primes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

void CountFactor(std::vector<PrimeFactor> &factors, uint32_t d)
{
    if (factors.empty() || factors.back().Prime != d)
        factors.push_back({d, 0});
    ++factors.back().Power;
}

// Largest integer not above the fourth root of count, plus one.
uint32_t SideBound(uint32_t count)
{
    const double r = std::sqrt(std::sqrt(static_cast<double>(count)));
    // count < 2^32, so r < 256: the conversion cannot leave the range.
    return static_cast<uint32_t>(r) + 1u;
}

}  // namespace

void PrimeFactors(uint32_t n, std::vector<PrimeFactor> &factors)
{
    factors.clear();
    if (n < 2)
        return;
    while (n % 2u == 0) {
        CountFactor(factors, 2);
        n /= 2u;
    }
    while (n % 3u == 0) {
        CountFactor(factors, 3);
        n /= 3u;
    }
    uint32_t d = 5, step = 2;
    while (n >= 2 && static_cast<uint64_t>(d) * d <= n) {
        if (n % d == 0) {
            CountFactor(factors, d);
            n /= d;
        } else {
            d += step;
            step = 6 - step;
        }
    }
    if (n >= 2)
        CountFactor(factors, n);  // what is left has no divisor up to its square root
}

uint32_t ipow(uint32_t base, int exp)
{
    uint32_t r = 1;
    for (int i = 0; i < exp; ++i)
        r *= base;
    return r;
}

uint32_t CountUnits(int64_t n, int pixDepth, int align32)
{
    if (n < 0 || n > 0xFFFFFFFFll)
        return 0;
    const uint32_t b = static_cast<uint32_t>(n);
    switch (pixDepth) {
    case 8:
        if (!align32)
            return b;
        return b % 4u == 0 ? b / 4u : 0;
    case 16:
        if (!align32)
            return b / 2u;
        return b % 4u == 0 ? b / 2u : 0;
    case 24:
        if (!align32)
            return b % 3u == 0 ? b / 3u : 0;
        return b % 4u == 0 ? b / 4u : 0;
    case 32:
        return b % 4u == 0 ? b / 4u : 0;
    case 64:
        return b % 8u == 0 ? b / 8u : 0;
    default:
        return 0;
    }
}

PossibleSizeList ComputePossibleSizes(uint32_t count, int pixDepth, int align32)
{
    PossibleSizeList list;
    list.Items.push_back({"Manual", 0});
    if (count == 0)
        return list;
    std::vector<PrimeFactor> factors;
    PrimeFactors(count, factors);
    if (factors.empty())
        return list;

    const uint32_t side = SideBound(count);
    list.MinSide = side;

    // Every divisor: one per combination of powers 0..Power of each prime, counted like an odometer.
    std::vector<int> powers(factors.size(), 0);
    std::vector<uint32_t> divisors;
    for (;;) {
        uint32_t d = 1;
        for (size_t i = 0; i < factors.size(); ++i)
            d *= ipow(factors[i].Prime, powers[i]);
        if (d > side && count / d > side)
            divisors.push_back(d);
        size_t i = 0;
        while (i < factors.size() && powers[i] == factors[i].Power)
            powers[i++] = 0;
        if (i == factors.size())
            break;
        ++powers[i];
    }
    std::sort(divisors.begin(), divisors.end());
    // With 32-bit row alignment an odd width of 16-bit samples pads each row by 2 bytes, and
    // those rows no longer fit the count: only even widths are offered.
    if (pixDepth == 16 && align32)
        std::erase_if(divisors, [](uint32_t d) { return d % 2u != 0; });

    // The sides as set. The pair(s) nearest to a square are those of the least sum of the sides
    // shown, unless that is the first or the last pair (a list of one pair, or of two mirrored
    // ones, marks none). The widths shown are not always the divisors (aligned 8- and 24-bit lists
    // count words, and the 24-bit widths are rounded down), so the least is looked for along the
    // whole list rather than between neighbours.
    auto width = [&](uint32_t d) { return PossibleWidthPixels(d, pixDepth, align32); };
    auto sum = [&](uint32_t d) { return static_cast<uint64_t>(width(d)) + count / d; };
    uint64_t least = UINT64_MAX;
    for (uint32_t d : divisors)
        least = std::min(least, sum(d));
    char text[64];
    for (size_t k = 0; k < divisors.size(); ++k) {
        const uint32_t d = divisors[k];
        const bool nearest = k > 0 && k + 1 < divisors.size() && sum(d) == least;
        std::snprintf(text, sizeof text, nearest ? "< %u x %u >" : "%u x %u", width(d), count / d);
        // d < count / MinSide < 2^31: it fits the item's value.
        list.Items.push_back({text, static_cast<int>(d)});
    }
    return list;
}

int PossibleWidthRule(int pixDepth, int align32)
{
    return align32 && (pixDepth == 8 || pixDepth == 24) ? pixDepth : 0;
}

int PossibleListRule(int pixDepth, int align32)
{
    return align32 && (pixDepth == 8 || pixDepth == 16 || pixDepth == 24) ? pixDepth : 0;
}

uint32_t PossibleWidthPixels(uint32_t value, int pixDepth, int align32)
{
    switch (PossibleWidthRule(pixDepth, align32)) {
    case 8:
        return value * 4u;
    case 24:
        return static_cast<uint32_t>((static_cast<uint64_t>(value) * 4u) / 3u);
    default:
        return value;
    }
}
