#pragma once
// The measuring units of the open data file (kept per file): the horizontal size of a file pixel
// and the unit of the file's values.

#include <string>

extern float UnitsPerPixel;   // horizontal units per file pixel (1.0 at start)
extern std::string Unit;      // the horizontal unit's name, at most 255 bytes ("Pix" at start)
extern std::string VertUnit;  // the unit of the file values, at most 255 bytes ("" at start)

// Sizes are given in physical units when UnitsPerPixel is not 0 and Unit is none of "", "pix"
// and "Pix" (compared exactly: "PIX" is a unit); otherwise in file pixels.
bool HasPhysicalUnit();
