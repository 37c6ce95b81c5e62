#pragma once
// Filling the possible-size list of a dialog (the image-properties dialog and the mapping
// dialog each keep one): the counts and labels come from the engine.

#include <cstdint>
#include <vector>

#include "engine/Primes.h"

// Replaces the items of list control `control` of `panel` with `items`.
void FillPossibleSizeList(int panel, int control, const std::vector<PossibleSizeItem> &items);

// Rebuilds one dialog's list when `count` differs from `lastCount`, or the widths its items stand
// for (PossibleWidthRule of the depth and alignment) from `lastRule` (both then kept in them);
// `minSide` receives the side bound of a list that has one.
void RebuildPossibleSizeList(uint32_t count, int pixDepth, int align32, uint32_t &lastCount,
                             int &lastRule, uint32_t &minSide, int panel, int control);
