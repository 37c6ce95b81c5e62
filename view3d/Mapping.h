#pragma once
// The mapping file (a second raw file that colours the 3D surface and gives the line profile
// its second curve): its description, its colour settings, the one rule that finds a mapping
// pixel for a point of the data file, and the colours of the 3D surface's grid points, which are
// also the pixels of the mapped view picture (drawn by display/MappedPicture). The mapping dialog
// (app/MappingDialog) opens the file and edits the description.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/RawLayout.h"

// The mapping's state lives in one place in view3d/Mapping.cpp, where each start value is
// written once; ResetMapping puts every one of them back. The names below are its parts.
constexpr int NoMapFile = -1;
// The open mapping file, a read-only file descriptor, or NoMapFile (at start).
extern int &MapFile;
extern std::string &MapPathName;  // full path of the mapping file chosen last ("" at start)
extern std::string &MapFileName;  // its bare name ("" at start); names the pair's settings
// The mapping file's layout (engine/RawLayout.h), read at 8, 24 or 32 bits only.
extern RawLayout &MapLayout;
extern uint32_t &MapSize;       // size in bytes (0 at start)
extern uint32_t &MapRowBytes;   // bytes per row (0 at start); written only by GetMapTotSize
extern int &MapPixDepth;        // bits per pixel: 8, 24 or 32 (8 at start)
extern uint32_t &MapWidth;      // pixels per row (0 at start)
extern uint32_t &MapHeight;     // rows (0 at start)
extern uint32_t &MapSkip;       // header bytes (0 at start)
extern int &MapAlign32;         // rows padded to 4 bytes (0 at start)
extern int &MapSwapped;         // pixel bytes reversed (0 at start)
extern int &InterpolateColors;  // 0 at start
extern int &MapEffect;          // mirroring bits as for Effect (0 at start)
extern int &MissingColor;       // 0x404040 at start
extern double &MapXXScale;      // 1.0 at start
extern double &MapXYScale;      // 0.0 at start
extern double &MapYXScale;      // 1.0 at start
extern double &MapYYScale;      // 1.0 at start
extern double &MapXOffset;      // 0.0 at start
extern double &MapYOffset;      // 0.0 at start

// Closes the mapping file (if open) and puts the description and the colour settings back at
// their start values.
void ResetMapping();

// The mapping pixel of data-file point (x, y), column x and row y as the image shows them
// (the data file's own mirroring does not enter). Every reader of the mapping file (the 3D
// colours, the line profile) goes through these two calls, so they always agree.
//
//  1. Through the affine transform: column = trunc(x Sxx + y Sxy + Xoffset), row =
//     trunc(x Syx + y Syy + Yoffset), each in double precision truncated toward zero.
//  2. The point is missing when a sum is not finite or its truncation leaves the int range,
//     or when the column or the row lies outside 0 .. MapWidth - 1 or 0 .. MapHeight - 1.
//  3. Mirroring by MapEffect: bit EffectFlipVertical (1) reads row MapHeight - 1 - row, bit
//     EffectFlipHorizontal (2) column MapWidth - 1 - column.
//  4. offset = MapSkip + MapRowBytes x row + column x MapPixDepth / 8, in 64 bits.
//  5. The pixel is missing when MapPixDepth is not 8, 24 or 32, when its bytes do not lie
//     wholly inside the file (offset + MapPixDepth / 8 > MapSize), or when the offset is
//     MapReachLimit (2^31) or more: the mapping file is read only as far as a signed 32-bit
//     position reaches. An offset of 0 is a pixel.
//
// MappingPixelOffset applies the rule: true with *offset set, false for a missing pixel.
constexpr uint64_t MapReachLimit = uint64_t{1} << 31;
bool MappingPixelOffset(int64_t x, int64_t y, uint64_t *offset);

// The mapping pixel's bytes for the point: MapPixDepth / 8 bytes read at its offset from
// MapFile into pixel (in reversed order when MapSwapped is set). Returns the number of bytes
// (1, 3 or 4), or 0 for a missing pixel, also when no mapping file is open or the read does
// not deliver them all; pixel is then all zero.
size_t ReadMappingPixel(int64_t x, int64_t y, unsigned char pixel[4]);

// ---------------------------------------------------------------------------------------
// The description's sizes

// TotalSize of MapLayout: recomputes MapRowBytes (32-bit, as the data file's row) and returns
// MapSkip + MapRowBytes x MapHeight, modulo 2^32.
uint32_t GetMapTotSize();
// ExactTotalSize of MapLayout: what OK holds against MapSize, and what the footer comes from.
uint64_t GetExactMapTotSize();
// FooterBytes of MapLayout: MapSize minus the exact total, negative past the end.
int64_t MapFooterBytes();

// ---------------------------------------------------------------------------------------
// The file

// Opens path read-only as the mapping file (closing an open one first); false on failure, when
// no mapping file is open. MapSize is the command's to set.
bool OpenMapFile(const std::string &path);
// Closes the mapping file (if open); MapFile becomes NoMapFile. The description stays.
void CloseMapFile();

// ---------------------------------------------------------------------------------------
// The colours of the 3D surface

// The colour of a mapping pixel of MapPixDepth bits, from its bytes b0, b1, ... (after the
// reversal of MapSwapped): 8 bits grey b0 in red, green and blue; 24 bits blue b0, green b1,
// red b2; 32 bits the same with b3 in the top byte. As the word 0xAARRGGBB, byte 0 blue in
// memory: the layout of a 32-bit bitmap, and the 3D control's per-point colours (which ignore
// the top byte, as the bitmap does).
uint32_t MappingPixelColor(const unsigned char pixel[4], int mapPixDepth);

// The grid of the 3D surface: one point per view pixel, width x height points; point (i, j)
// (i the view column, j the view row) stands for data-file pixel (xmin + zoom i, ymin + zoom j),
// the upper-left pixel of the block the view pixel covers. The data file's own mirroring does
// not enter. The caller gives the view's ViewWidth, ViewHeight, Xmin, Ymin and Zoom.
struct MappingGrid {
    uint32_t width = 0, height = 0;
    int64_t xmin = 0, ymin = 0;
    int zoom = 1;
};

// The colour of every grid point, row-major (point (i, j) at i + j x width): the colour of its
// mapping pixel (MappingPixelColor of ReadMappingPixel), or MissingColor where the point has no
// pixel. One positioned read per point. progress, when given, is called at the start of each
// row with 100 j / height (0 for the first row; 100 is never given).
void ComputeMappingColors(const MappingGrid &grid, std::vector<uint32_t> &colors,
                          void (*progress)(int percent, void *data) = nullptr,
                          void *data = nullptr);

// The colours of one mapping pass and the grid they cover, width x height points row-major:
// also the pixels of the mapped view picture. No colours when no pass ran.
struct MappingPass {
    std::vector<uint32_t> colors;
    uint32_t width = 0, height = 0;
};

// The mapping pass of a re-plot of the 3D surface; the 3D view's DrawOgl calls it while a
// mapping file is open, before it deletes the previous surface, with the view of the grid it
// plots. Under a progress dialog ("Preparing 3D mapping", "Percent Complete") it computes the
// colour of every grid point of width x height (ComputeMappingColors). Returns the colours, one
// 0x00RRGGBB per point, row-major (the surface's scheme 5; for 32-bit pixels the top byte holds
// the pixel's fourth byte, which the surface and the mapped picture ignore). Empty, doing
// nothing, while no mapping file is open (the surface then falls back from scheme 5 to 2), and
// for an empty grid.
std::vector<uint32_t> MappingColors(uint32_t width, uint32_t height, int xmin, int ymin, int zoom);
