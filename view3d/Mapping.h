#pragma once
// The mapping file (a second raw file that colours the 3D surface and gives the line profile
// its second curve): its description, its colour settings and the one rule that finds a
// mapping pixel for a point of the data file. NOT BUILT YET: opening the file, its dialog and
// the colours come with the mapping file support.

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int NoMapFile = -1;
extern int MapFile;            // the open mapping file, a read-only file descriptor, or NoMapFile
extern char MapPathName[260];  // full path of the mapping file chosen last ("" at start)
extern char MapFileName[260];  // its bare name ("" at start)
extern uint32_t MapSize;       // size in bytes (0 at start)
extern uint32_t MapRowBytes;   // bytes per row (0 at start)
extern int MapPixDepth;        // bits per pixel: 8, 24 or 32 (8 at start)
extern uint32_t MapWidth;      // pixels per row (0 at start)
extern uint32_t MapHeight;     // rows (0 at start)
extern uint32_t MapSkip;       // header bytes (0 at start)
extern int MapAlign32;         // rows padded to 4 bytes (0 at start)
extern int MapSwapped;         // pixel bytes reversed (0 at start)
extern int InterpolateColors;  // 0 at start
extern int MapEffect;          // mirroring bits as for Effect (0 at start)
extern int MissingColor;       // 0x404040 at start
extern double MapXXScale;      // 1.0 at start
extern double MapXYScale;      // 0.0 at start
extern double MapYXScale;      // 1.0 at start
extern double MapYYScale;      // 1.0 at start
extern double MapXOffset;      // 0.0 at start
extern double MapYOffset;      // 0.0 at start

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
//  5. The pixel is missing when MapPixDepth is not 8, 24 or 32, or when its bytes do not lie
//     wholly inside the file (offset + MapPixDepth / 8 > MapSize). An offset of 0 is a pixel.
//
// MappingPixelOffset applies the rule: true with *offset set, false for a missing pixel.
bool MappingPixelOffset(int64_t x, int64_t y, uint64_t *offset);

// The mapping pixel's bytes for the point: MapPixDepth / 8 bytes read at its offset from
// MapFile into pixel (in reversed order when MapSwapped is set). Returns the number of bytes
// (1, 3 or 4), or 0 for a missing pixel, also when no mapping file is open or the read does
// not deliver them all; pixel is then all zero.
size_t ReadMappingPixel(int64_t x, int64_t y, unsigned char pixel[4]);

// The mapping colours of the 3D surface: one 0x00RRGGBB per point of the elevation grid of
// width x height view pixels, row-major, point (i, j) standing for data-file pixel
// (xmin + zoom i, ymin + zoom j); the missing points take MissingColor. Empty while no
// mapping file is open. NOT BUILT YET: it answers empty until the mapping colours are
// written (the 3D surface then keeps its height colours).
std::vector<uint32_t> MappingColors(uint32_t width, uint32_t height, int xmin, int ymin, int zoom);
