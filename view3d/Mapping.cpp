// The mapping file's description and colour settings, the position rule of its pixels, and the
// colours of the 3D surface.

#include "view3d/Mapping.h"

#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "platform/ProcessExit.h"
#include "platform/ProgressSink.h"
#include "platform/UserInterface.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <unistd.h>

namespace {

// The mapping's state at its start values: ResetMapping puts this back whole (the file closed
// first).
struct MappingState {
    // Starts at NoMapFile, so CloseMapFile closes nothing until OpenMapFile has stored a real
    // descriptor.
    int file = NoMapFile;
    std::string pathName, fileName;
    RawLayout layout{.depths = ColourDepths};
    int interpolateColors = 0;
    int missingColor = 0x404040;
    double xxScale = 1.0, xyScale = 0.0, yxScale = 1.0, yyScale = 1.0;
    double xOffset = 0.0, yOffset = 0.0;
};
MappingState State;

}  // namespace

// Each name binds once to a member of State; ResetMapping assigns State in place rather than
// replacing it, so these references stay valid across resets.
int &MapFile = State.file;
std::string &MapPathName = State.pathName;
std::string &MapFileName = State.fileName;
RawLayout &MapLayout = State.layout;
uint32_t &MapSize = State.layout.fileSize;
uint32_t &MapRowBytes = State.layout.rowBytes;
int &MapPixDepth = State.layout.pixDepth;
uint32_t &MapWidth = State.layout.width;
uint32_t &MapHeight = State.layout.height;
uint32_t &MapSkip = State.layout.skip;
int &MapAlign32 = State.layout.align32;
int &MapSwapped = State.layout.swapped;
int &InterpolateColors = State.interpolateColors;
int &MapEffect = State.layout.effect;
int &MissingColor = State.missingColor;
double &MapXXScale = State.xxScale;
double &MapXYScale = State.xyScale;
double &MapYXScale = State.yxScale;
double &MapYYScale = State.yyScale;
double &MapXOffset = State.xOffset;
double &MapYOffset = State.yOffset;

void ResetMapping()
{
    // Must come before the assignment: the assignment sets file back to NoMapFile without closing
    // it, so the reverse order would lose an open descriptor.
    CloseMapFile();
    State = MappingState{};
}

namespace {

// One transformed coordinate, truncated toward zero; false when it is not finite or leaves
// the int range.
bool Transformed(double sum, int64_t *out)
{
    if (!std::isfinite(sum))
        return false;
    // Truncation toward zero sends every sum in (-1, 1) to 0. For example, -0.7 still reads column
    // 0, while -1.2 becomes -1 and is rejected below.
    const double t = std::trunc(sum);
    // The int range check keeps every later product and sum small enough for the 128-bit offset
    // bound below.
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
    // Bounds are checked before mirroring, so the mirrored value stays in range. For example, with
    // MapWidth 10, column 3 becomes 6.
    if (column < 0 || row < 0 || column >= static_cast<int64_t>(MapWidth)
        || row >= static_cast<int64_t>(MapHeight))
        return false;
    if (MapEffect & EffectFlipVertical)
        row = static_cast<int64_t>(MapHeight) - 1 - row;
    if (MapEffect & EffectFlipHorizontal)
        column = static_cast<int64_t>(MapWidth) - 1 - column;
    if (!DepthAllowed(MapLayout))
        return false;
    const uint64_t bytes = static_cast<uint64_t>(MapPixDepth / 8);
    // Up to 2^64 + 2^35: formed in 128 bits, then held against the file's 32-bit size.
    const unsigned __int128 at =
        static_cast<unsigned __int128>(MapSkip)
        + static_cast<unsigned __int128>(MapRowBytes) * static_cast<uint64_t>(row)
        + static_cast<unsigned __int128>(column) * bytes;
    // With MapSize 100, MapSkip 0, MapRowBytes 30, row 3 and 3-byte pixels, column 2 gives at 96
    // and passes (96 + 3 ≤ 100). Column 3 gives 99 + 3 = 102 and is missing.
    if (at + bytes > MapSize || at >= MapReachLimit)
        return false;
    *offset = static_cast<uint64_t>(at);
    return true;
}

size_t ReadMappingPixel(int64_t x, int64_t y, unsigned char pixel[4])
{
    // Zeroing first guarantees the all-zero result on every missing path, including those rejected
    // before any read.
    std::memset(pixel, 0, 4);
    uint64_t offset = 0;
    if (!MappingPixelOffset(x, y, &offset))
        return 0;
    const size_t bytes = static_cast<size_t>(MapPixDepth / 8);
    // A short or failed read may have filled part of pixel, so it is zeroed again before reporting
    // the pixel missing.
    if (ReadAt64(MapFile, offset, pixel, bytes, 1) != static_cast<long long>(bytes)) {
        std::memset(pixel, 0, 4);
        return 0;
    }
    // The reversed bytes are copied back so that callers always see pixel in the order
    // MappingPixelColor expects. A single byte needs no reversal.
    if (MapSwapped && bytes > 1)
        std::memcpy(pixel, SwapEndian(pixel, static_cast<int>(bytes)), bytes);
    return bytes;
}

uint32_t GetMapTotSize()
{
    return TotalSize(MapLayout);
}

uint64_t GetExactMapTotSize()
{
    return ExactTotalSize(MapLayout);
}

int64_t MapFooterBytes()
{
    return FooterBytes(MapLayout);
}

bool OpenMapFile(const std::string &path)
{
    // Closing first means a failed open leaves no mapping file open, rather than the previous one.
    CloseMapFile();
    const int fd = OpenReadOnly(path.c_str(), nullptr);
    if (fd < 0)
        return false;
    MapFile = fd;
    return true;
}

void CloseMapFile()
{
    // NoMapFile is negative, so this test also skips the closed state.
    if (MapFile >= 0)
        ::close(MapFile);
    MapFile = NoMapFile;
}

uint32_t MappingPixelColor(const unsigned char pixel[4], int mapPixDepth)
{
    const uint32_t b0 = pixel[0], b1 = pixel[1], b2 = pixel[2], b3 = pixel[3];
    switch (mapPixDepth) {
    case 8:
        // Grey repeats b0 in all three colour bytes. For example, 0x80 gives 0x808080.
        return b0 | b0 << 8 | b0 << 16;
    case 24:
        return b0 | b1 << 8 | b2 << 16;
    case 32:
        return b0 | b1 << 8 | b2 << 16 | b3 << 24;
    default:
        return 0;
    }
}

void ComputeMappingColors(const MappingGrid &grid, std::vector<uint32_t> &colors,
                          void (*progress)(int percent, void *data), void *data)
{
    // The product is taken in size_t so that the full count is formed before assign.
    const size_t count = static_cast<size_t>(grid.width) * grid.height;
    try {
        colors.assign(count, 0u);
    } catch (const std::bad_alloc &) {
        OutOfMemoryExit();
    } catch (const std::length_error &) {  // more than an array can hold: no memory for it
        OutOfMemoryExit();
    }
    unsigned char pixel[4];
    for (uint32_t j = 0; j < grid.height; ++j) {
        // 100 × j is formed in 64 bits so that tall grids cannot overflow. For example, with
        // height 4 the rows report 0, 25, 50 and 75.
        if (progress)
            progress(static_cast<int>(uint64_t{100} * j / grid.height), data);
        // With ymin 10 and zoom 2, row j = 3 samples data row 16, the top of its block.
        const int64_t y = grid.ymin + static_cast<int64_t>(grid.zoom) * j;
        uint32_t *row = colors.data() + static_cast<size_t>(j) * grid.width;
        for (uint32_t i = 0; i < grid.width; ++i) {
            const int64_t x = grid.xmin + static_cast<int64_t>(grid.zoom) * i;
            // A return of 0 marks the point as missing, which also covers an unreadable file.
            row[i] = ReadMappingPixel(x, y, pixel) != 0 ? MappingPixelColor(pixel, MapPixDepth)
                                                        : static_cast<uint32_t>(MissingColor);
        }
    }
}

std::vector<uint32_t> MappingColors(uint32_t width, uint32_t height, int xmin, int ymin, int zoom)
{
    std::vector<uint32_t> colors;
    // Returning before the dialog is created means an empty result never shows progress.
    if (MapFile == NoMapFile || width == 0 || height == 0)
        return colors;
    ProgressSink progress;
    progress.dialog = CreateProgressDialog("Preparing 3D mapping", "Percent Complete", 1, 1, "");
    MappingGrid grid;
    grid.width = width;
    grid.height = height;
    grid.xmin = xmin;
    grid.ymin = ymin;
    grid.zoom = zoom;
    ComputeMappingColors(grid, colors, ShowProgress, &progress);
    // The dialog is discarded only after every row is done. ShowProgress receives &progress to
    // update it.
    DiscardProgressDialog(progress.dialog);
    return colors;
}
