// The mapping file's description and colour settings, and the position rule of its pixels.

#include "view3d/Mapping.h"

#include "engine/Decoder.h"
#include "engine/Geometry.h"

#include <climits>
#include <cmath>
#include <cstring>

int MapFile = NoMapFile;
char MapPathName[260] = "";
char MapFileName[260] = "";
uint32_t MapSize = 0;
uint32_t MapRowBytes = 0;
int MapPixDepth = 8;
uint32_t MapWidth = 0;
uint32_t MapHeight = 0;
uint32_t MapSkip = 0;
int MapAlign32 = 0;
int MapSwapped = 0;
int InterpolateColors = 0;
int MapEffect = 0;
int MissingColor = 0x404040;
double MapXXScale = 1.0;
double MapXYScale = 0.0;
double MapYXScale = 1.0;
double MapYYScale = 1.0;
double MapXOffset = 0.0;
double MapYOffset = 0.0;

namespace {

// One transformed coordinate, truncated toward zero; false when it is not finite or leaves
// the int range.
bool Transformed(double sum, int64_t *out)
{
    if (!std::isfinite(sum))
        return false;
    const double t = std::trunc(sum);
    if (t < static_cast<double>(INT_MIN) || t > static_cast<double>(INT_MAX))
        return false;
    *out = static_cast<int64_t>(t);
    return true;
}

}  // namespace

bool MappingPixelOffset(int64_t x, int64_t y, uint64_t *offset)
{
    const double fx = static_cast<double>(x), fy = static_cast<double>(y);
    int64_t column = 0, row = 0;
    if (!Transformed(fx * MapXXScale + fy * MapXYScale + MapXOffset, &column)
        || !Transformed(fx * MapYXScale + fy * MapYYScale + MapYOffset, &row))
        return false;
    if (column < 0 || row < 0 || column >= static_cast<int64_t>(MapWidth)
        || row >= static_cast<int64_t>(MapHeight))
        return false;
    if (MapEffect & EffectFlipVertical)
        row = static_cast<int64_t>(MapHeight) - 1 - row;
    if (MapEffect & EffectFlipHorizontal)
        column = static_cast<int64_t>(MapWidth) - 1 - column;
    if (MapPixDepth != 8 && MapPixDepth != 24 && MapPixDepth != 32)
        return false;
    const uint64_t bytes = static_cast<uint64_t>(MapPixDepth / 8);
    // Up to 2^64 + 2^35: formed in 128 bits, then held against the file's 32-bit size.
    const unsigned __int128 at =
        static_cast<unsigned __int128>(MapSkip)
        + static_cast<unsigned __int128>(MapRowBytes) * static_cast<uint64_t>(row)
        + static_cast<unsigned __int128>(column) * bytes;
    if (at + bytes > MapSize)
        return false;
    *offset = static_cast<uint64_t>(at);
    return true;
}

size_t ReadMappingPixel(int64_t x, int64_t y, unsigned char pixel[4])
{
    std::memset(pixel, 0, 4);
    uint64_t offset = 0;
    if (!MappingPixelOffset(x, y, &offset))
        return 0;
    const size_t bytes = static_cast<size_t>(MapPixDepth / 8);
    if (ReadAt64(MapFile, offset, pixel, bytes, 1) != static_cast<long long>(bytes)) {
        std::memset(pixel, 0, 4);
        return 0;
    }
    if (MapSwapped && bytes > 1)
        std::memcpy(pixel, SwapEndian(pixel, static_cast<int>(bytes)), bytes);
    return bytes;
}

std::vector<uint32_t> MappingColors(uint32_t, uint32_t, int, int, int)
{
    return {};
}
