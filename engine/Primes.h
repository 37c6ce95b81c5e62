#pragma once
// Lists of the width x height pairs that the bytes after a file's header allow.

#include <cstdint>
#include <string>
#include <vector>

// The size-list control of the image-properties dialog and of the mapping dialog.
constexpr int PossibleSizeListControl = 5;

// Count of units in the data file's bytes after the header (by the pixel mode), and the count of
// the previous GenerateWH call; the same pair for the mapping file and GenerateWHmap.
extern uint32_t SQ;
extern uint32_t LastSQ;
extern uint32_t SQmap;
extern uint32_t LastSQmap;
// The side bound of the last rebuilt list of each builder.
extern uint32_t MinSide;
extern uint32_t MinSideMap;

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

// The units in n bytes after the header for a data file of depth FilePixDepth, or 0 when n is
// negative (the header lies beyond the end of the file) or not a whole number of units.
uint32_t CountUnits(int64_t n, int pixDepth, int align32);
// The same for the mapping file, whose depth is 8, 24 or 32.
uint32_t CountMapUnits(int64_t n, int mapPixDepth, int mapAlign32);

// The list for a count: "Manual" (value 0), then every divisor pair d x count/d with both sides
// above MinSide in ascending d, the pair(s) nearest to a square shown as "< %d x %d >".
PossibleSizeList ComputePossibleSizes(uint32_t count);

// The width in pixels that a picked item value stands for. With 32-bit row alignment the 8- and
// 24-bit counts are numbers of 4-byte words, so the value w is the row length in words: the width is
// the largest one whose aligned row is w words (4w at 8 bits, floor(4w/3) at 24 bits). Otherwise
// the value is the width. Height is then the count divided by the value, as before.
uint32_t PossibleWidthPixels(uint32_t value, int pixDepth, int align32);

// n: the data file's byte count after its header, FileSize - Skip taken in 64 bits (negative when
// the header lies beyond the end). Sets SQ from FilePixDepth and Align32 and, when the count has
// changed, rebuilds the size list of PnlProp.
void GenerateWH(int64_t n);
// The same for the mapping file: n = MapSize - MapSkip; reads MapPixDepth and MapAlign32, sets SQmap
// and rebuilds the size list of PnlMap.
void GenerateWHmap(int64_t n);

// Replaces the items of list control `control` of `panel` with `items`.
void FillPossibleSizeList(int panel, int control, const std::vector<PossibleSizeItem> &items);
