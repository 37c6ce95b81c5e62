#pragma once
// The thumbnail: the whole open file, one sample per thumbnail pixel, on the control window's
// thumbnail canvas, with the file's value range and the thumbnail histograms.

#include <cstddef>
#include <cstdint>

#include "display/Buffers.h"  // the thumbnail's sizes and ratios

// (Re)makes ThumbBits, zero-filled, for ThumbWidth x ThumbHeight pixels of ImgPixDepth / 8
// bytes and sets ThumbRowBytes. The buffer is made anew only when the size or ImgPixDepth
// changed since it was made (or ThumbBits was freed elsewhere); otherwise it is kept as it is.
// Returns 1 when ThumbBits holds a buffer, 0 when the thumbnail has no pixels (then ThumbBits
// is none; this is no failure). A size that cannot be held, or a failed allocation, ends the
// program with "Out of memory, sorry.\nApplication Exit." (exit code 1).
int AllocateThumbnail();

// Builds the thumbnail of the open file into ThumbBits, gathers ScaleMin/ScaleMax first in the
// modes that scale or may scale (showing them in the Min/Max text), counts and plots the
// thumbnail histograms while HistVisible, makes ThumbBitmap and ends with DisplayBox. Returns at
// once, changing nothing, when no file is open, ThumbBits is none, ThumbWidth is 0 or the
// pictures are withheld (PicturesWithheld).
// The value range is taken from the finite samples only (a NaN or an infinity still decodes to
// its pixel); when no sampled value is finite, ScaleMin and ScaleMax both become 0. Pixels
// that no sample reaches are zero bytes: an image of no pixels (Width or Height 0) gives a
// thumbnail of zero bytes, never what the buffer held before.
void CreateThumbnail();

// Empties the thumbnail: its bitmap discarded, its canvas cleared (so no frame either) and its
// Min/Max text empty. The label, which names the open file, stays.
void BlankThumbnail();

// The allocator of the thumbnail's buffers (ThumbBits, the colour table, the bitmap copy):
// calloc, replaceable by tests to make an allocation fail.
using ThumbnailAllocator = void *(*)(std::size_t count, std::size_t size);
extern ThumbnailAllocator ThumbnailCalloc;
