#pragma once
// The mapping file (a second raw file that colours the 3D surface): its description and its
// colour settings. NOT BUILT YET: only the state with its start values exists; the file, its
// transform and colours come with the mapping file support.

#include <cstdint>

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
