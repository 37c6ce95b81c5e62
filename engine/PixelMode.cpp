// The pixel-mode table and its application to the reading description.

#include "engine/PixelMode.h"

#include <cstdio>
#include <cstring>

#include "engine/Decoder.h"
#include "engine/Geometry.h"

// The readout format of the applied mode; FormatSampleValue treats "" like "%.0f".
const char *VFrmt = "";
// These flags tell EnforcePixelMode which of Swapped, Signed and UseScaling the current mode
// leaves free.
int ScalingPossible = 0;
int SignedPossible = 1;
int SwappedPossible = 0;

namespace {

// Each mode value appears once (grey 32 is 30, apart from RGBA's 32), so FindPixelMode's first
// match is the only one.
constexpr PixelModeTraits Modes[] = {
    {PixGrey8, 8, 8, 0, "%.0f", 0, 1, 1, 0, 1, 0, -1},
    {PixGrey16, 16, 8, 0, "%.0f", 0, 1, 1, 1, 1, -1, -1},
    {PixGrey32, 32, 8, 0, "%.0f", 0, 1, 1, 1, 1, -1, -1},
    {PixRGB24, 24, 24, 0, "%X", 0, 0, 0, 1, 0, -1, 0},
    {PixRGBA32, 32, 32, 0, "%X", 0, 0, 0, 1, 0, -1, 0},
    {PixFloat32, 32, 8, 1, "%.3e", 1, 0, 0, 1, 1, -1, 1},
    {PixDouble64, 64, 8, 0, "%.3e", 1, 0, 0, 1, 1, -1, 1},
};

}  // namespace

const PixelModeTraits *FindPixelMode(int mode)
{
    // This is a linear search; an unknown mode gives nullptr, which both ApplyPixelMode and
    // EnforcePixelMode treat as doing nothing.
    for (const PixelModeTraits &m : Modes)
        if (m.mode == mode)
            return &m;
    return nullptr;
}

const PixelModeTraits *ApplyPixelMode(int mode)
{
    const PixelModeTraits *m = FindPixelMode(mode);
    if (!m)
        return nullptr;
    FilePixDepth = m->filePixDepth;
    ImgPixDepth = m->imgPixDepth;
    FromFloat = m->fromFloat;
    VFrmt = m->vfrmt;
    UseScaling = m->useScaling;
    ScalingPossible = m->scalingPossible;
    SignedPossible = m->signedPossible;
    SwappedPossible = m->swappedPossible;
    // A negative forced value leaves the current Swapped or Signed as it was.
    if (m->forceSwapped >= 0)
        Swapped = m->forceSwapped;
    if (m->forceSigned >= 0)
        Signed = m->forceSigned;
    return m;
}

void EnforcePixelMode(int mode)
{
    const PixelModeTraits *m = FindPixelMode(mode);
    if (!m)
        return;
    // Only options the mode does not leave free are reset: Swapped to its forced value or 0,
    // Signed only when a forced value exists, UseScaling to the mode's own.
    if (!m->swappedPossible)
        Swapped = m->forceSwapped >= 0 ? m->forceSwapped : 0;
    if (!m->signedPossible && m->forceSigned >= 0)
        Signed = m->forceSigned;
    if (!m->scalingPossible)
        UseScaling = m->useScaling;
}

std::string FormatSampleValue(double value)
{
    // 512 bytes hold "%.0f" of the largest double, which has 309 digits.
    char text[512];
    if (VFrmt && std::strcmp(VFrmt, "%.3e") == 0) {
        std::snprintf(text, sizeof text, "%.3e", value);
    } else if (VFrmt && std::strcmp(VFrmt, "%X") == 0) {
        // The range is checked before the cast, since converting an out-of-range double is
        // undefined. Negatives go through long long and wrap, so -1 prints FFFFFFFFFFFFFFFF, and
        // 255.7 prints FF. NaN fails both tests and takes "%.0f".
        if (value >= 0.0 && value < 18446744073709551616.0)
            std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
        else if (value < 0.0 && value >= -9223372036854775808.0)
            std::snprintf(text, sizeof text, "%llX",
                          static_cast<unsigned long long>(static_cast<long long>(value)));
        else
            std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%.0f", value);
    }
    return text;
}
