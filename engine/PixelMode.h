#pragma once

#include <string>
// The pixel modes: what choosing a mode sets in the reading description, and which of the
// description's switches the mode leaves to the user.
//
//  mode  FilePixDepth ImgPixDepth FromFloat VFrmt   UseScaling  scaling signed swapped 3D  forced
//   8         8           8          0      "%.0f"     0           1       1      0     1   Swapped 0
//  16        16           8          0      "%.0f"     0           1       1      1     1
//  30        32           8          0      "%.0f"     0           1       1      1     1
//  24        24          24          0      "%X"       0           0       0      1     0   Signed 0
//  32        32          32          0      "%X"       0           0       0      1     0   Signed 0
//   9        32           8          1      "%.3e"     1           0       0      1     1   Signed 1
//  11        64           8          0      "%.3e"     1           0       0      1     1   Signed 1

// The value format of the mode ("" until a mode was applied): how sample values are printed.
extern const char *VFrmt;
// A sample value as the mode prints it: "%.3e" for float and double, "%.0f" for integer grey,
// and for "%X" (RGB, RGBA) the value as a whole number in hexadecimal. Only these formats of the
// mode table are ever used; a value beyond the 64-bit range prints with "%.0f".
std::string FormatSampleValue(double value);

// Which switches of the description the mode lets the user change (0, 1 and 0 at start).
extern int ScalingPossible;
extern int SignedPossible;
extern int SwappedPossible;

struct PixelModeTraits {
    int mode;          // the value of the mode ring and of the stored "PixDepth"
    int filePixDepth;  // bits per stored sample
    int imgPixDepth;   // bits per display pixel
    int fromFloat;
    const char *vfrmt;
    int useScaling;  // what the mode sets UseScaling to
    int scalingPossible;
    int signedPossible;
    int swappedPossible;
    int oglPossible;   // the 3D view can show the mode's samples
    int forceSwapped;  // -1: Swapped keeps its value, else Swapped becomes this
    int forceSigned;   // -1: Signed keeps its value, else Signed becomes this
};

// The traits of a mode value, or null for a value that is no mode.
const PixelModeTraits *FindPixelMode(int mode);

// Applies the mode's row of the table to FilePixDepth, ImgPixDepth, FromFloat, VFrmt,
// UseScaling, the three possibility switches and the forced flags. Returns the traits, or null
// (and changes nothing) for a value that is no mode.
const PixelModeTraits *ApplyPixelMode(int mode);

// Forces back each switch that the mode does not let the user change to the mode's value:
// Swapped for a mode without swapping (8-bit), Signed and UseScaling for the modes without
// signedness or scaling (RGB, RGBA, float, double). Stored per-file flags are read after the mode
// and could otherwise contradict it. Nothing happens for a value that is no mode.
void EnforcePixelMode(int mode);
