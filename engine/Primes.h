#pragma once
// Lists of the width x height pairs that the bytes after a file's header allow.

#include <cstdint>
#include <string>
#include <vector>

struct PrimeFactor {
    uint32_t Prime;
    int Power;
};

// One list item: its text and its value (the width in units, 0 for "Manual").
struct PossibleSizeItem {
    std::string Label;
    int Value;
};

struct PossibleSizeList {
    uint32_t MinSide = 0;  // 0 when the list is "Manual" alone because the count is 0 or 1
    std::vector<PossibleSizeItem> Items;
};

// Prime factorisation of n (n >= 1) in ascending order of prime, one entry per distinct prime;
// empty for n = 1 (and for 0). Trial division stops once d x d exceeds what is left.
void PrimeFactors(uint32_t n, std::vector<PrimeFactor> &factors);

// base raised to exp in wrapping 32-bit arithmetic; exp 0 gives 1 (negative exponents give 1 too).
uint32_t ipow(uint32_t base, int exp);

// The units in n bytes after the header for a file of depth pixDepth, or 0 when n is
// negative (the header lies beyond the end of the file) or not a whole number of units.
uint32_t CountUnits(int64_t n, int pixDepth, int align32);

// The list for a count: "Manual" (value 0), then every divisor pair d x count/d with both sides
// above MinSide in ascending d, the value d; with 32-bit row alignment at 16 bits only the even d,
// whose rows need no padding. Each item shows the width and height that picking it sets
// (PossibleWidthPixels(d) x count/d: with 32-bit row alignment at 8 and 24 bits, d counts 4-byte
// words), and each fits the bytes counted. The pair(s) nearest to a square among those shown (the
// least sum of width and height, when that is neither the first pair nor the last) read
// "< %d x %d >".
PossibleSizeList ComputePossibleSizes(uint32_t count, int pixDepth, int align32);

// Which widths a list's values stand for: lists of the same count but a different rule show other
// widths. The rule is the depth whose aligned lists count 4-byte words (8 or 24), or 0 when the
// values are the widths themselves.
int PossibleWidthRule(int pixDepth, int align32);

// Which pairs a list of a count offers, and how they read: lists of the same count but a different
// rule differ. The rule is the depth whose aligned lists differ from its plain ones (8 and 24,
// whose values count words; 16, which keeps the even widths alone), or 0.
int PossibleListRule(int pixDepth, int align32);

// The width in pixels that a picked item value stands for. With 32-bit row alignment the 8- and
// 24-bit counts are numbers of 4-byte words, so the value w is the row length in words: the width is
// the largest one whose aligned row is w words (4w at 8 bits, floor(4w/3) at 24 bits). Otherwise
// the value is the width. Height is then the count divided by the value, as before.
uint32_t PossibleWidthPixels(uint32_t value, int pixDepth, int align32);
