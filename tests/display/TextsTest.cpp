// The texts the pictures and dialogs keep: the UTF-8-safe cut to 255 bytes and the Min/Max text.

#include <gtest/gtest.h>

#include <string>

#include "display/Texts.h"
#include "display/Units.h"
#include "engine/Decoder.h"
#include "engine/PixelMode.h"

namespace {

// Whether the text is whole UTF-8: every lead byte followed by all its continuation bytes.
bool WholeUtf8(const std::string &text)
{
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

TEST(CutText, KeepsWholeCharactersWithinTheLimit)
{
    const std::string e = "\xC3\xA9";            // 2 bytes
    const std::string euro = "\xE2\x82\xAC";     // 3 bytes
    const std::string clef = "\xF0\x9D\x84\x9E";  // 4 bytes
    struct Case {
        const char *what;
        std::string text;
        size_t limit;
        std::string cut;
    } cases[] = {
        {"short", "abc", 255, "abc"},
        {"exactly the limit", std::string(255, 'a'), 255, std::string(255, 'a')},
        {"plain text past the limit", std::string(300, 'a'), 255, std::string(255, 'a')},
        {"a 2-byte character across the limit", std::string(254, 'a') + e + "b", 255,
         std::string(254, 'a')},
        {"a 2-byte character ending at the limit", std::string(253, 'a') + e + "b", 255,
         std::string(253, 'a') + e},
        {"a 3-byte character across the limit", std::string(253, 'a') + euro, 255,
         std::string(253, 'a')},
        {"a 4-byte character across the limit", std::string(252, 'a') + clef + "x", 255,
         std::string(252, 'a')},
        {"a 4-byte character ending at the limit", std::string(251, 'a') + clef + "x", 255,
         std::string(251, 'a') + clef},
        {"another limit", e + e + e, 3, e},
        {"no room", e, 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string cut = CutText(c.text, c.limit);
        EXPECT_EQ(cut, c.cut);
        EXPECT_TRUE(WholeUtf8(cut));
    }
    EXPECT_EQ(CutText(std::string(400, 'z')).size(), TextLimit) << "255 bytes unless told";
}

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
