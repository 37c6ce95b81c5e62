// The texts the pictures and dialogs keep.

#include "display/Texts.h"

#include "display/Units.h"
#include "engine/PixelMode.h"

std::string MinMaxText(const char *what, double low, double high)
{
    return CutText(std::string(what) + " Min/Max: " + FormatSampleValue(low) + VertUnit + "/"
                   + FormatSampleValue(high) + VertUnit);
}
