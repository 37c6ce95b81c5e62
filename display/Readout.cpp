// The readout of the sample under the pointer.

#include "display/Readout.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "display/Units.h"
#include "display/ViewState.h"
#include "engine/Decoder.h"
#include "platform/IntValues.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// A signed 32-bit sum of a bound and an offset times the zoom, wrapping as such.
int Wrapped(long long bound, long long offset, long long zoom)
{
    // The sum is taken in 64 bits, cut to its low 32 bits, then read as signed 32 bits, so
    // 0x80000000 becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(bound + offset * zoom));
}

}  // namespace

FilePoint ViewPointToFile(int x, int y)
{
    // The pointer is taken relative to the canvas's corner, and each canvas pixel is Zoom file
    // pixels. Example: left 10, x 30, Zoom 2, Xmin 100 gives 100 + 20 x 2 = 140.
    const long long left = CtrlInt(PnlView, VIEW_CANVAS, ATTR_LEFT);
    const long long top = CtrlInt(PnlView, VIEW_CANVAS, ATTR_TOP);
    return {Wrapped(Xmin, x - left, Zoom), Wrapped(Ymin, y - top, Zoom)};
}

void ReadStoredSample(FilePoint point, unsigned char sample[SampleBufferSize])
{
    const long long bytes = ReadImageSample(point.x, point.y, sample);
    // A read that returns any count other than one sample's bytes zeroes the whole buffer, so no
    // stale bytes are shown.
    if (bytes != FilePixDepth / 8) {
        std::memset(sample, 0, SampleBufferSize);
        return;
    }
    // A single byte has no order to swap. For wider samples, the swapped copy replaces the bytes
    // that were read.
    if (Swapped && bytes > 1)
        std::memcpy(sample, SwapEndian(sample, FilePixDepth / 8), static_cast<std::size_t>(bytes));
}

Readout FormatReadout(const unsigned char sample[SampleBufferSize])
{
    const char *unit = VertUnit.c_str();
    const unsigned b0 = sample[0], b1 = sample[1], b2 = sample[2], b3 = sample[3];
    // The word is assembled little-endian: after any swap, sample[0] is the low byte.
    const uint32_t word = b0 | (b1 << 8) | (b2 << 16) | (static_cast<uint32_t>(b3) << 24);
    char text[320] = "";
    // Depths that set no colour of their own keep ReadoutBackground for the swatch.
    int color = ReadoutBackground;
    switch (FilePixDepth) {
    case 8:
        if (Signed)
            std::snprintf(text, sizeof text, "%d%s", static_cast<int>(static_cast<int8_t>(b0)),
                          unit);
        else
            std::snprintf(text, sizeof text, "%u%s", b0, unit);
        // An 8-bit sample shows as a grey of its own byte value.
        color = MakeColor(static_cast<int>(b0), static_cast<int>(b0), static_cast<int>(b0));
        break;
    case 16: {
        // Little-endian again; when Signed, 0xFFFF reads as -1.
        const uint16_t value = static_cast<uint16_t>(b0 | (b1 << 8));
        if (Signed)
            std::snprintf(text, sizeof text, "%d%s", static_cast<int>(static_cast<int16_t>(value)),
                          unit);
        else
            std::snprintf(text, sizeof text, "%u%s", static_cast<unsigned>(value), unit);
        break;
    }
    case 24:
        color = MakeColor(static_cast<int>(b0), static_cast<int>(b1), static_cast<int>(b2));
        // The text is the colour made from the bytes, not the stored bytes in their order.
        std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(color));
        break;
    case 32:
        // A 32-bit picture shows the raw word; otherwise the word is read as a float, a signed or
        // an unsigned integer, in that order of precedence.
        if (ImgPixDepth == 32) {
            // The stored word as text; the swatch shows the colour the picture shows.
            std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(word));
            color = MakeColor(static_cast<int>(b0), static_cast<int>(b1), static_cast<int>(b2));
        } else if (FromFloat) {
            float value;
            // memcpy reinterprets the word's bits as a float without any conversion.
            std::memcpy(&value, &word, sizeof value);
            std::snprintf(text, sizeof text, "%.3e%s", static_cast<double>(value), unit);
        } else if (Signed) {
            std::snprintf(text, sizeof text, "%d%s", static_cast<int>(static_cast<int32_t>(word)),
                          unit);
        } else {
            std::snprintf(text, sizeof text, "%u%s", static_cast<unsigned>(word), unit);
        }
        break;
    case 64: {
        uint64_t bits = 0;
        // Built from sample[7] down, so sample[0] ends as the low byte, as in word.
        for (int i = 7; i >= 0; i--)
            bits = (bits << 8) | sample[i];
        double value;
        std::memcpy(&value, &bits, sizeof value);
        std::snprintf(text, sizeof text, "%.3e%s", value, unit);
        break;
    }
    default:
        break;
    }
    // A depth with no case returns an empty text with the background colour.
    return {text, color};
}

Readout ReadoutAt(FilePoint point)
{
    unsigned char sample[SampleBufferSize];
    // The sample is either read and swapped or zeroed before it is formatted.
    ReadStoredSample(point, sample);
    return FormatReadout(sample);
}
