#pragma once
// How a raw file is laid out: its size, the header before the rows, the width and height, the
// bits per stored sample, the row padding, the byte order and the mirroring; and what that
// layout implies (the row bytes, the total it covers, the footer after it, the units it holds).
// The data file and the mapping file each have one (DataLayout in engine/Geometry.h, MapLayout
// in view3d/Mapping.h).

#include <cstdint>

#include "engine/Primes.h"

// The sample depths a layout may take, as bits 1 << (depth / 8).
constexpr uint32_t DepthBit(int depth)
{
    return uint32_t{1} << (depth / 8);
}
constexpr uint32_t AnyStoredDepth =
    DepthBit(8) | DepthBit(16) | DepthBit(24) | DepthBit(32) | DepthBit(64);
constexpr uint32_t ColourDepths = DepthBit(8) | DepthBit(24) | DepthBit(32);

struct RawLayout {
    uint32_t fileSize = 0;  // bytes, as taken from the file system (saturated to 32 bits)
    uint32_t skip = 0;      // header bytes before the first stored row
    uint32_t width = 0;     // samples per row; 0 means no image
    uint32_t height = 0;    // rows
    int pixDepth = 8;       // bits per stored sample
    int align32 = 0;        // each stored row is padded to a multiple of 4 bytes
    int swapped = 0;        // stored samples are byte-reversed
    int effect = 0;         // mirroring bits (EffectFlipVertical, EffectFlipHorizontal)
    uint32_t rowBytes = 0;  // bytes per stored row; written only by TotalSize
    uint32_t depths = AnyStoredDepth;  // the depths this file may be read at (DepthBit)
};

// True when the layout's depth is one its file may be read at.
bool DepthAllowed(const RawLayout &layout);

// Recomputes rowBytes and returns skip + rowBytes x height. Everything is unsigned 32-bit and
// wraps, width x pixDepth included, before the division by 8; kept so for its users.
uint32_t TotalSize(RawLayout &layout);

// The bytes the layout covers without any wrap: skip + row bytes x height, the row bytes from
// width x pixDepth / 8 unwrapped (rounded up to 4 when align32 is set); a total of 2^64 or more
// gives 2^64 - 1. rowBytes is recomputed first, as TotalSize does, and keeps its wrapped value.
// Every description is checked against its file through it, and the footer comes from it.
uint64_t ExactTotalSize(RawLayout &layout);

// A file's size minus a total: the footer after the described rows, negative when the
// description reaches past the end of the file (INT64_MIN when 2^63 bytes or more past it).
int64_t FooterBytes(uint64_t fileSize, uint64_t total);
// The layout's footer: its fileSize minus its exact total.
int64_t FooterBytes(RawLayout &layout);

// "The description fits the file": true when the exact total lies within fileSize, false when
// reading it would pass the end of the file.
bool FitsFile(RawLayout &layout);

// The units in `bytes` after the header (CountUnits by the layout's depth and alignment), or 0
// when the depth is not one of the layout's. The one-argument form counts fileSize - skip,
// taken in 64 bits (negative when the header lies beyond the end of the file).
uint32_t CountUnits(const RawLayout &layout, int64_t bytes);
uint32_t CountUnits(const RawLayout &layout);

// The possible width x height pairs of a count of units at the layout's depth and alignment.
PossibleSizeList PossibleSizes(const RawLayout &layout, uint32_t units);
