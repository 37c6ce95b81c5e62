// The palette file reader on bytes built in the test: the header's count, the entries' layout,
// line ends, long header lines, and the components' range.

#include <gtest/gtest.h>

#include <string>

#include "display/Palette.h"

namespace {

// Entry i is (i, 255 - i, i / 2), written `perLine` entries to a line (0: all on one line).
std::string Entries(int count = 256, int perLine = 1, const char *eol = "\n")
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        s += std::to_string(i) + " " + std::to_string(255 - i) + " " + std::to_string(i / 2);
        const bool end = perLine > 0 && (i + 1) % perLine == 0;
        s += end ? eol : " ";
    }
    return s;
}

std::string File(const std::string &third, const std::string &entries = Entries())
{
    return "JASC-PAL\n0100\n" + third + "\n" + entries;
}

void ExpectRamp(const std::optional<std::array<int, 256>> &table)
{
    ASSERT_TRUE(table.has_value());
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ((*table)[i], (i << 16) | ((255 - i) << 8) | (i / 2)) << i;
}

TEST(Palette, TheThirdLineMustCount256ColoursInBaseTen)
{
    struct Case {
        const char *third;
        bool valid;
    } cases[] = {
        {"256", true},
        {"256 colours", true},
        {"0256", true},
        {" +256", true},
        {"\t256\t", true},
        {"255", false},
        {"", false},
        {"0x100", false},
        {"-256", false},
        {"+ 256", false},
        {"99999999999999999999256", false},
        {"4294967552", false},  // 256 more than 2^32: not 256 once cut to 32 bits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.third);
        const auto table = ParsePalette(File(c.third));
        EXPECT_EQ(table.has_value(), c.valid);
        if (c.valid)
            ExpectRamp(table);
    }
}

TEST(Palette, EntriesMaySpreadOverLinesAsTheyLike)
{
    struct Case {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"one per line", File("256", Entries(256, 1))},
        {"three per line", File("256", Entries(256, 3))},
        {"all on one line", File("256", Entries(256, 0))},
        {"CR-LF", "JASC-PAL\r\n0100\r\n256\r\n" + Entries(256, 1, "\r\n")},
        {"no line end after the last",
         File("256", Entries(256, 0).substr(0, Entries(256, 0).size() - 1))},
        {"anything after the 256th", File("256", Entries(256) + "junk\n1 2\n")},
        {"one component to a line", File("256",
                                         [] {
                                             std::string s = Entries(256);
                                             for (char &c : s)
                                                 if (c == ' ')
                                                     c = '\n';
                                             return s;
                                         }())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRamp(ParsePalette(c.bytes));
    }
}

TEST(Palette, MissingOrUnreadableEntriesMakeTheFileInvalid)
{
    const std::string cases[] = {
        File("256", Entries(255)),            // 255 entries
        File("256", Entries(255) + "1 2\n"),  // the last entry short
        File("256", Entries(100) + "1 x 3\n" + Entries(156)),
        File("256", Entries(10) + "0x10 0 0\n" + Entries(245)),  // hex is not read
        File("256", Entries(10) + "1 2 99999999999\n" + Entries(245)),
        "",
        "one line\n",
        "two\nlines\n",
    };
    for (const std::string &bytes : cases)
        EXPECT_FALSE(ParsePalette(bytes).has_value()) << bytes.substr(0, 80);
}

// A header read takes at most 255 characters: a 300-character first line is read as two, so the
// third read falls on the file's second line, whose count then decides.
TEST(Palette, AHeaderLineLongerThan255CharactersCountsAsTwo)
{
    const std::string longLine(300, 'a');
    EXPECT_FALSE(ParsePalette(longLine + "\nJASC\n256\n" + Entries()).has_value())
        << "line 2 read as the count";
    ExpectRamp(ParsePalette(longLine + "\n256\n" + Entries()));
    const std::string exact(255, 'b');
    EXPECT_FALSE(ParsePalette(exact + "\nx\n256\n" + Entries()).has_value())
        << "255 characters and the line end are two reads";
    ExpectRamp(ParsePalette(std::string(254, 'c') + "\nx\n256\n" + Entries()));
}

TEST(Palette, ComponentsAreHeldWithin0To255)
{
    std::string entries = "-5 256 1000\n+7 0255 -0\n";
    entries += Entries(254);
    const auto table = ParsePalette(File("256", entries));
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ((*table)[0], 0x00FFFF);
    EXPECT_EQ((*table)[1], 0x07FF00) << "0255 is 255 in base ten";
    EXPECT_EQ((*table)[2], (0 << 16) | (255 << 8) | 0) << "then the ramp from its start";
}

}  // namespace
