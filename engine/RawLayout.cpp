// A raw file's layout and the sizes it implies.

#include "engine/RawLayout.h"

#include <limits>

bool DepthAllowed(const RawLayout &layout)
{
    const int depth = layout.pixDepth;
    return depth > 0 && depth % 8 == 0 && depth <= 64 && (layout.depths & DepthBit(depth)) != 0;
}

uint32_t TotalSize(RawLayout &layout)
{
    // Unsigned 32-bit throughout: the product wraps before the division, on purpose.
    uint32_t rowBytes = (layout.width * static_cast<uint32_t>(layout.pixDepth)) / 8u;
    if (layout.align32)
        rowBytes = (rowBytes + 3u) & ~3u;
    layout.rowBytes = rowBytes;
    return layout.skip + layout.rowBytes * layout.height;
}

uint64_t ExactTotalSize(RawLayout &layout)
{
    TotalSize(layout);
    // The row size itself without its wrap: a width whose row passes 4 GiB must not look
    // like an empty row to the check.
    uint64_t rowBytes =
        (static_cast<uint64_t>(layout.width) * static_cast<uint32_t>(layout.pixDepth)) / 8u;
    if (layout.align32)
        rowBytes = (rowBytes + 3u) & ~static_cast<uint64_t>(3u);
    // Row bytes (below 2^36) x height (below 2^32) + skip may pass 2^64: formed in 128 bits
    // and held at the largest 64-bit value, which no file size reaches.
    const unsigned __int128 total =
        static_cast<unsigned __int128>(rowBytes) * layout.height + layout.skip;
    return total > std::numeric_limits<uint64_t>::max() ? std::numeric_limits<uint64_t>::max()
                                                        : static_cast<uint64_t>(total);
}

int64_t FooterBytes(uint64_t fileSize, uint64_t total)
{
    if (total <= fileSize)
        return static_cast<int64_t>(fileSize - total);
    // Past the end of the file: held at the most negative value when the shortfall does not
    // fit 64 bits.
    const uint64_t shortfall = total - fileSize;
    if (shortfall > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::min();
    return -static_cast<int64_t>(shortfall);
}

int64_t FooterBytes(RawLayout &layout)
{
    return FooterBytes(layout.fileSize, ExactTotalSize(layout));
}

bool FitsFile(RawLayout &layout)
{
    return ExactTotalSize(layout) <= layout.fileSize;
}

uint32_t CountUnits(const RawLayout &layout, int64_t bytes)
{
    if (!DepthAllowed(layout))
        return 0;
    return CountUnits(bytes, layout.pixDepth, layout.align32);
}

uint32_t CountUnits(const RawLayout &layout)
{
    return CountUnits(layout, static_cast<int64_t>(layout.fileSize) - layout.skip);
}

PossibleSizeList PossibleSizes(const RawLayout &layout, uint32_t units)
{
    return ComputePossibleSizes(units, layout.pixDepth, layout.align32);
}
