// The tool that gives the bundled sample its description: it stores one through the program's
// own per-file routine, and never replaces a description the user has stored.

#include <cstdlib>
#include <string>

#include "AppTestSupport.h"
#include "app/FileSettings.h"

namespace {

class SeedSettingsTest : public AppTest {
protected:
    static int Seed(const std::string &arguments)
    {
        const std::string command = std::string(TV_SEED_SETTINGS_EXE) + " " + arguments;
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::uint32_t Dword(const char *name)
    {
        std::uint32_t value = 0xDEADBEEF;
        RegReadDword(HKEY_CURRENT_USER, FileSettingsKey("terrain.raw"), name, value, 1);
        return value;
    }
};

TEST_F(SeedSettingsTest, StoresTheDescriptionOnceAndKeepsTheUsersOwn)
{
    const std::string sample = "terrain.raw --mode 16 --width 4000 --height 3000 --skip 512 "
                               "--swapped 1 --signed 1 --scaling 1 --vert-unit m";
    ASSERT_EQ(Seed(sample), 0);
    const std::pair<const char *, std::uint32_t> expected[] = {
        {"PixDepth", 16},
        {"Width", 4000},
        {"Height", 3000},
        {"Skip", 512},
        {"Swapped", 1},
        {"Signed", 1},
        {"UseScaling", 1},
        {"Align32", 0},
        {"Effect", 0},
        {"PossibleWH", 0},
        {"UnitsPerPixel", 0x3F800000},
    };
    for (const auto &[name, value] : expected)
        EXPECT_EQ(Dword(name), value) << name;
    std::string unit;
    WT_RegReadString(HKEY_CURRENT_USER, FileSettingsKey("terrain.raw"), "VertUnit", unit, 256);
    EXPECT_EQ(unit, "m");

    // The user's own description stays.
    RegWriteDword(HKEY_CURRENT_USER, FileSettingsKey("terrain.raw"), "Width", 1234, 1);
    ASSERT_EQ(Seed(sample), 0);
    EXPECT_EQ(Dword("Width"), 1234u);
}

TEST_F(SeedSettingsTest, RefusesAnIncompleteOrUnknownDescription)
{
    for (const char *arguments :
         {"terrain.raw --mode 17 --width 4 --height 4", "terrain.raw --mode 16 --width 4",
          "--mode 16", "terrain.raw --mode 16 --width x --height 4",
          "terrain.raw --mode 16 --width 4 --height 4 --colour red"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(Seed(std::string(arguments) + " 2>/dev/null"), 2);
        EXPECT_EQ(Dword("PixDepth"), 0xDEADBEEFu) << "nothing stored";
    }
}

}  // namespace
