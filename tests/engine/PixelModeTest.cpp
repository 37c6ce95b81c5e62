// The pixel-mode table as it is applied, and sample values printed in each mode's format.

#include <gtest/gtest.h>

#include <string>

#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"

namespace {

// Each case applies its mode and formats a double in that mode's format: -3.6 in 8-bit grey is
// expected as -4, -1.0 in RGBA32 as 64-bit all-ones hex, and 1e30 in RGB24 in full decimal.
TEST(PixelMode, ValuesPrintInTheModesFormatAndNeverHandADoubleToHex)
{
    struct Case {
        int mode;
        double value;
        const char *text;
    } cases[] = {
        {PixGrey16, 987.0, "987"},
        {PixGrey8, -3.6, "-4"},
        {PixFloat32, 1234.5, "1.234e+03"},
        {PixDouble64, -1e-300, "-1.000e-300"},
        {PixRGB24, 658974.0, "A0E1E"},
        {PixRGBA32, -1.0, "FFFFFFFFFFFFFFFF"},
        {PixRGB24, 1e30, "1000000000000000019884624838656"},
    };
    for (const Case &c : cases) {
        ASSERT_NE(ApplyPixelMode(c.mode), nullptr);
        EXPECT_EQ(FormatSampleValue(c.value), c.text) << c.mode << " " << c.value;
    }
    // Emptying VFrmt is expected to make 2.5 print as 2; applying 8-bit grey afterwards leaves a
    // known global state.
    VFrmt = "";
    EXPECT_EQ(FormatSampleValue(2.5), "2") << "before any mode: a whole number";
    ApplyPixelMode(PixGrey8);
}

TEST(PixelMode, AValueThatIsNoModeChangesNothing)
{
    ApplyPixelMode(PixRGBA32);
    Swapped = 1;
    // Mode 0 is expected to return nullptr and keep the RGBA32 depths and the Swapped flag set
    // above.
    EXPECT_EQ(ApplyPixelMode(0), nullptr);
    EXPECT_EQ(FilePixDepth, 32);
    EXPECT_EQ(ImgPixDepth, 32);
    EnforcePixelMode(0);
    EXPECT_EQ(Swapped, 1);
    // Both globals are reset because they outlive this test.
    ApplyPixelMode(PixGrey8);
    Swapped = 0;
}

}  // namespace
