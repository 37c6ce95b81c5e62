#pragma once
// Filling the possible-size list of a dialog (the image-properties dialog and the mapping
// dialog each keep one): the counts and labels come from the engine.

#include <cstdint>
#include <vector>

#include "engine/Primes.h"

// Replaces the items of list control `control` of `panel` with `items`.
void FillPossibleSizeList(int panel, int control, const std::vector<PossibleSizeItem> &items);

// Rebuilds one dialog's list when `count` differs from `lastCount` (then kept in it); `minSide`
// receives the side bound of a list that has one.
void RebuildPossibleSizeList(uint32_t count, uint32_t &lastCount, uint32_t &minSide, int panel,
                             int control);
