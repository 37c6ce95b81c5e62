#pragma once
// The image-properties dialog: the description of the open raw file and its possible sizes.

#include <cstdint>

// Count of units in the data file's bytes after the header (by the pixel mode), and the count
// of the previous GenerateWH call.
extern uint32_t SQ;
extern uint32_t LastSQ;
// The side bound of the last rebuilt list.
extern uint32_t MinSide;

// n: the data file's byte count after its header, FileSize - Skip taken in 64 bits (negative
// when the header lies beyond the end). Sets SQ from FilePixDepth and Align32 and, when the
// count has changed, rebuilds the dialog's size list.
void GenerateWH(int64_t n);
