// The texts the pictures and dialogs keep: the Min/Max text, cut at a character.

#include <gtest/gtest.h>

#include <string>

#include "display/Texts.h"
#include "display/Units.h"
#include "engine/Decoder.h"
#include "engine/PixelMode.h"
#include "support/WholeUtf8.h"

namespace {

TEST(MinMaxText, GivesTheRangeInTheVerticalUnitCutAtACharacter)
{
    const std::string saved = VertUnit;
    ApplyPixelMode(PixGrey16);
    // Moved in whole: a literal assigned to the string sets off a false overlap warning in
    // GCC 12's optimiser.
    VertUnit = std::string("m");
    EXPECT_EQ(MinMaxText("View", -3, 987), "View Min/Max: -3m/987m");
    EXPECT_EQ(MinMaxText("Thumbnail", 0, 1), "Thumbnail Min/Max: 0m/1m");
    ApplyPixelMode(PixFloat32);
    EXPECT_EQ(MinMaxText("View", 0.5, 1500), "View Min/Max: 5.000e-01m/1.500e+03m");

    // 150 two-byte characters: the text is cut inside the first unit, between two of them.
    std::string unit;
    for (int i = 0; i < 150; ++i)
        unit += "\xC3\xA9";
    VertUnit = unit;
    ApplyPixelMode(PixGrey8);
    const std::string text = MinMaxText("View", 10, 20);
    const std::string head = "View Min/Max: 10";  // 16 bytes, then the unit
    EXPECT_EQ(text.size(), 255u - 1) << "an odd number of unit bytes would split a character";
    EXPECT_EQ(text, head + unit.substr(0, 254 - head.size()));
    EXPECT_TRUE(WholeUtf8(text));
    VertUnit = saved;
    ApplyPixelMode(PixGrey8);
}

}  // namespace
