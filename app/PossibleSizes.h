#pragma once
// Filling the possible-size list of a dialog (the image-properties dialog and the mapping
// dialog each keep one): the counts and labels come from the engine.

#include <cstdint>
#include <vector>

#include "engine/Primes.h"
#include "engine/RawLayout.h"

// Replaces the items of list control `control` of `panel` with `items`.
void FillPossibleSizeList(int panel, int control, const std::vector<PossibleSizeItem> &items);

// One dialog's possible-size list: the count it was last asked for, the count and the rule
// (PossibleListRule: which pairs its items offer) it was last built from, and the side
// bound of the last list that had one.
struct SizeListState {
    uint32_t units = 0;
    uint32_t lastUnits = 0;
    uint32_t minSide = 0;
    int lastRule = 0;
};

// Counts the units in `bytes` after the header of `layout` into state.units and rebuilds list
// control `control` of `panel` when the count or the rule differs from the last build.
void RebuildPossibleSizeList(const RawLayout &layout, int64_t bytes, SizeListState &state,
                             int panel, int control);
