// The measuring units of the open data file.

#include "display/Units.h"

float UnitsPerPixel = 1.0f;
std::string Unit = "Pix";
std::string VertUnit;

bool HasPhysicalUnit()
{
    return UnitsPerPixel != 0.0f && !Unit.empty() && Unit != "pix" && Unit != "Pix";
}
