#pragma once
// The readout of the sample under the pointer on the view: the file position of a point of the
// view canvas, the stored sample there, and the text and colour the control window shows it in.
// The view window's clicks use it; the line profile and the waypoints take their points the
// same way.

#include <string>

#include "engine/Geometry.h"

// The colour the readout's value text starts on, and keeps for values that carry no colour of
// their own.
constexpr int ReadoutBackground = 0xD4D0C8;

// A file column and row in image coordinates (after the mirroring that Effect applies).
struct FilePoint {
    int x, y;
};

// The file position under the pointer at panel position (x, y) of the view window:
// Xmin + (x - left of the picture canvas) x Zoom and Ymin + (y - its top) x Zoom, in signed
// 32-bit arithmetic that wraps as such.
FilePoint ViewPointToFile(int x, int y);

// The stored sample at an image position, read at the engine's sample position (SamplePosition,
// mirroring included) with one positioned read of FilePixDepth / 8 bytes; when Swapped its bytes
// are reversed, so that multi-byte values read little-endian. All zero when the point lies
// outside the image or the sample cannot be read whole.
void ReadStoredSample(FilePoint point, unsigned char sample[SampleBufferSize]);

// What the control window shows of a stored sample: its value as text (followed by VertUnit,
// but for RGB and RGBA) and the text's background colour.
//   8-bit grey     "%d" when Signed, else "%u"; on the grey of the unsigned byte
//   16-bit grey    "%d" / "%u"
//   RGB            "0x%06X" of the colour 0x00RRGGBB, on that colour (no unit)
//   32-bit grey    "%d" / "%u"; float "%.3e"
//   RGBA           "%08X" of the stored word (no unit), on the colour the picture shows
//   double         "%.3e"
// Samples that carry no colour are shown on ReadoutBackground.
struct Readout {
    std::string text;
    int color;
};
Readout FormatReadout(const unsigned char sample[SampleBufferSize]);

// The readout of the sample at an image position: ReadStoredSample, then FormatReadout.
Readout ReadoutAt(FilePoint point);
