// The readout of the sample under the pointer: the stored sample is read at the engine's
// sample position, and a point outside the image reads nothing.

#include <cstring>
#include <string>
#include <vector>

#include "DisplayTestSupport.h"
#include "display/Readout.h"
#include "display/Units.h"
#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"

namespace {

class PointerReadout : public PictureTest {};

TEST_F(PointerReadout, TheSampleIsReadAtItsMirroredPositionAndNothingOutsideTheImage)
{
    // 16-bit 3 x 2 after a 2-byte header: the sample at column c, row r holds 100 x r + c.
    std::vector<uint16_t> values = {0xFFFF};  // the header
    for (uint16_t r = 0; r < 2; ++r)
        for (uint16_t c = 0; c < 3; ++c)
            values.push_back(static_cast<uint16_t>(100 * r + c));
    Describe(Words16(values), PixGrey16, 3, 2, "readout.raw");
    Skip = 2;
    GetTotSize();
    RawPositionedRead = CountReads;
    VertUnit = "m";
    struct Case {
        int effect, x, y;
        int reads;
        const char *text;
    } cases[] = {
        {0, 0, 0, 1, "0m"},
        {0, 2, 1, 1, "102m"},
        {EffectFlipHorizontal, 0, 0, 1, "2m"},
        {EffectFlipVertical, 2, 0, 1, "102m"},
        {EffectFlipVertical | EffectFlipHorizontal, 0, 0, 1, "102m"},
        {0, -1, 0, 0, "0m"},
        {0, 3, 0, 0, "0m"},  // one past the last column: not the next row's first sample
        {0, 0, 2, 0, "0m"},
        {EffectFlipHorizontal, 0, -1, 0, "0m"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("effect " + std::to_string(c.effect) + " at " + std::to_string(c.x) + ","
                     + std::to_string(c.y));
        Effect = c.effect;
        ReadsSeen = 0;
        const Readout readout = ReadoutAt({c.x, c.y});
        EXPECT_EQ(ReadsSeen, c.reads);
        EXPECT_EQ(readout.text, c.text);
        EXPECT_EQ(readout.color, ReadoutBackground);
    }
}

}  // namespace
