// The texts the pictures and dialogs keep.

#include "display/Texts.h"

#include "display/Units.h"
#include "engine/PixelMode.h"

std::string CutText(std::string text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    // The byte at the limit is the first one left out: while it continues a character, that
    // character began inside the limit and goes too.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        end--;
    text.resize(end);
    return text;
}

std::string MinMaxText(const char *what, double low, double high)
{
    return CutText(std::string(what) + " Min/Max: " + FormatSampleValue(low) + VertUnit + "/"
                   + FormatSampleValue(high) + VertUnit);
}
