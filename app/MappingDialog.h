#pragma once
// The mapping dialog: the description of the mapping file and its possible sizes.

#include <cstdint>

// Count of units in the mapping file's bytes after its header, the count of the previous
// GenerateWHmap call, and the side bound of the last rebuilt list.
extern uint32_t SQmap;
extern uint32_t LastSQmap;
extern uint32_t MinSideMap;

// n = MapSize - MapSkip, taken in 64 bits; reads MapPixDepth and MapAlign32, sets SQmap and,
// when the count has changed, rebuilds the dialog's size list.
void GenerateWHmap(int64_t n);

// Not built yet: does nothing.
void UpdateMappingPanel();
