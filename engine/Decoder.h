#pragma once
// Turning stored samples into display pixels or values, and the byte-order routine.

#include <cstddef>
#include <cstdint>

// Pixel modes, as kept per data file ("PixDepth").
constexpr int PixGrey8 = 8;
constexpr int PixGrey16 = 16;
constexpr int PixGrey32 = 30;  // 32-bit integer grey: 30, not 32
constexpr int PixRGB24 = 24;
constexpr int PixRGBA32 = 32;
constexpr int PixFloat32 = 9;
constexpr int PixDouble64 = 11;

// The scaling range: lowest and highest decoded thumbnail values (gathered by the thumbnail build).
extern double ScaleMin;
extern double ScaleMax;

// One display level from a grey value: v = 256 x (x - ScaleMin) / (ScaleMax - ScaleMin) in double
// arithmetic; 0 when v is negative or not a number, 255 above 255, else v truncated.
unsigned char Scale(double x);

// Decodes one stored sample (FilePixDepth/8 bytes, left unchanged) into one display pixel at
// destination, or, when toDouble is non-zero, into a double there (8 bytes).
//  - Swapped samples are reversed first (an 8-bit sample never is).
//  - Integer grey: the value is signed when Signed; a pixel is Scale(value) with UseScaling,
//    else the most significant stored byte after any reversal, whatever Signed says.
//  - IEEE single and double grey: a pixel is always Scale(value).
//  - RGB and RGBA: the 3 or 4 bytes are copied, also when a double is asked for (the other bytes
//    of the destination keep what they held).
//  - Combinations that no pixel mode produces write nothing.
void FromTo(const void *sample, void *destination, int toDouble);

// Decodes count stored samples lying back to back into count results, exactly as count calls of
// FromTo would (bit for bit), with one loop specialised for the current mode. Results lie back to
// back too: 8 bytes each with toDouble, else 1 byte per grey pixel, 3 per RGB and 4 per RGBA pixel.
// Returns the number of bytes written per result, or 0 when the mode writes nothing.
// Scaled 8- and 16-bit samples go through a lookup table rebuilt whenever the scaling range or the
// signedness has changed since the last call.
size_t DecodeSamples(const void *samples, size_t count, void *destination, int toDouble);

// Copies size bytes (2, 3, 4, 8 or 16) in reversed order into a 16-byte buffer of its own and
// returns that buffer; any other size writes nothing and returns the buffer as the previous call
// left it. The next call overwrites the buffer: copy the value out if it must outlive it.
unsigned char *SwapEndian(const void *source, int size);
