// The tool that gives the bundled sample its description: it stores one through the program's
// own per-file routine, and never replaces a description the user has stored.

#include <cstdlib>
#include <fstream>
#include <string>

#include "AppTestSupport.h"
#include "app/ControlWindow.h"
#include "app/FileSettings.h"
#include "app/GridDialog.h"
#include "app/MappingDialog.h"
#include "engine/Geometry.h"
#include "geo/Grid.h"
#include "geo/Waypoints.h"

namespace {

class SeedSettingsTest : public AppTest {
protected:
    static int Seed(const std::string &arguments)
    {
        // The command goes through the shell, which is why callers can append a redirection such
        // as 2>/dev/null to the arguments.
        const std::string command = std::string(TV_SEED_SETTINGS_EXE) + " " + arguments;
        // std::system returns a wait status here, not the tool's exit code, so it has to be
        // unpacked.
        const int status = std::system(command.c_str());
        // A normal exit gives the tool's own status (0 on success, 2 on a refused description in
        // these tests); a run ended by a signal gives -1, which no test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::uint32_t Dword(const char *name)
    {
        // The tests expect exactly this value back when nothing is stored under the name, so
        // seeing it means "nothing stored".
        std::uint32_t value = 0xDEADBEEF;
        // Every lookup in this fixture is under the per-file key of the sample name terrain.raw.
        RegReadDword(HKEY_CURRENT_USER, FileSettingsKey("terrain.raw"), name, value, 1);
        return value;
    }
};

TEST_F(SeedSettingsTest, StoresTheDescriptionOnceAndKeepsTheUsersOwn)
{
    // A full description: the file name first, then option and value pairs.
    const std::string sample = "terrain.raw --mode 16 --width 4000 --height 3000 --skip 512 "
                               "--swapped 1 --signed 1 --scaling 1 --vert-unit m";
    // The first run stores the description; status 0 means it was accepted.
    ASSERT_EQ(Seed(sample), 0);
    // The values the arguments do not name (Align32, Effect, PossibleWH, UnitsPerPixel) are
    // checked too, so the tool must store the whole description and not only what was given.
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
    // Each name is checked on its own and reported by name on failure.
    for (const auto &[name, value] : expected)
        EXPECT_EQ(Dword(name), value) << name;
    std::string unit;
    // The vertical unit is stored as text, not as a DWORD, so it is read back with the string
    // reader.
    WT_RegReadString(HKEY_CURRENT_USER, FileSettingsKey("terrain.raw"), "VertUnit", unit, 256);
    EXPECT_EQ(unit, "m");

    // The user's own description stays.
    RegWriteDword(HKEY_CURRENT_USER, FileSettingsKey("terrain.raw"), "Width", 1234, 1);
    // The second run must still succeed: keeping the user's value is not an error.
    ASSERT_EQ(Seed(sample), 0);
    // 1234 surviving shows that the tool skips a file that already has a description, instead of
    // overwriting it.
    EXPECT_EQ(Dword("Width"), 1234u);
}

TEST_F(SeedSettingsTest, RefusesAnIncompleteOrUnknownDescription)
{
    // The five refused cases are an unknown mode (17), a missing height, a missing file name, a
    // width that is not a number and an unknown option.
    for (const char *arguments :
         {"terrain.raw --mode 17 --width 4 --height 4", "terrain.raw --mode 16 --width 4",
          "--mode 16", "terrain.raw --mode 16 --width x --height 4",
          "terrain.raw --mode 16 --width 4 --height 4 --colour red"}) {
        SCOPED_TRACE(arguments);
        // Status 2 is the refusal; the redirection keeps the tool's complaint out of the test log.
        EXPECT_EQ(Seed(std::string(arguments) + " 2>/dev/null"), 2);
        // PixDepth is unset after each case, so a refusal stores nothing at all, not even the
        // complete part of the description.
        EXPECT_EQ(Dword("PixDepth"), 0xDEADBEEFu) << "nothing stored";
    }
}

}  // namespace

namespace {

TEST_F(SeedSettingsTest, SeedsTheSamplesCornersAndItsProjectionsGridEachOnce)
{
    // Beyond the description, this gives the four corners and a grid file with its intervals,
    // reference point and limits.
    const std::string sample =
        "terrain.raw --mode 16 --width 4000 --height 3000 --skip 512 --swapped 1 --signed 1 "
        "--scaling 1 --vert-unit m --up-left-x -200 --up-left-y -150 --low-right-x 200 "
        "--low-right-y 150 --grid-file terrain.mpp --lat-interval 0.5 --lon-interval 0.5 "
        "--lat-pref 46.5 --lon-pref 8 --lat-min 44 --lat-max 49 --lon-min 4 --lon-max 12";
    ASSERT_EQ(Seed(sample), 0);
    // ReadSettings loads the stored corner rows into their program variables, which are checked
    // next.
    ReadSettings(FileSettingsKey("terrain.raw"), FileCornerSettings());
    EXPECT_EQ(UpLeftX, -200.0);
    EXPECT_EQ(UpLeftY, -150.0);
    EXPECT_EQ(LowRightX, 200.0);
    EXPECT_EQ(LowRightY, 150.0);
    // The grid values are stored under the grid file's own key, not the sample's.
    ReadSettings(GridSettingsKey("terrain.mpp"), GridSettings());
    EXPECT_EQ(LatInterval, 0.5);
    EXPECT_EQ(LonInterval, 0.5);
    EXPECT_EQ(LatPref, 46.5);
    EXPECT_EQ(LonPref, 8.0);
    EXPECT_EQ(LatMin, 44.0);
    EXPECT_EQ(LatMax, 49.0);
    EXPECT_EQ(LonMin, 4.0);
    EXPECT_EQ(LonMax, 12.0);

    // The generated projection with those corners: the image's centre on 46.5 N, 8 E, its top
    // edge north of its bottom edge, its left edge west of its right edge.
    LoadGridMap(TV_SAMPLE_DIR "/terrain.mpp");
    // The projection generated beside the sample must load before pixel clicks can be turned into
    // latitude and longitude.
    ASSERT_EQ(GridLoaded(), 1);
    // The clicks below are in pixels of a 4000 by 3000 image, so its centre is 2000, 1500.
    Width = 4000;
    Height = 3000;
    double lat = 0, lon = 0;
    SetGridClick(2000, 1500, &lat, &lon);
    EXPECT_NEAR(lat, 46.5, 1e-9);
    EXPECT_NEAR(lon, 8.0, 1e-9);
    double topLat = 0, bottomLat = 0, leftLon = 0, rightLon = 0, unused = 0;
    SetGridClick(2000, 0, &topLat, &unused);
    SetGridClick(2000, 3000, &bottomLat, &unused);
    SetGridClick(0, 1500, &unused, &leftLon);
    SetGridClick(4000, 1500, &unused, &rightLon);
    // The corners run from -150 to 150, which is 300 km; at about 111.2 km per degree of latitude
    // that is about 2.70 degrees, within 0.01.
    EXPECT_NEAR(topLat - bottomLat, 300 / 111.2, 0.01);  // 300 km of latitude
    // 400 km across at 46.5 N, where a degree of longitude is about 111.2 × cos 46.5° ≈ 76.5 km,
    // is about 5.2 degrees, so more than 5.
    EXPECT_GT(rightLon - leftLon, 5.0);
    // The grid's limits hold the whole terrain.
    for (double corner : {topLat, bottomLat})
        EXPECT_TRUE(corner > 44.0 && corner < 49.0) << corner;
    for (double corner : {leftLon, rightLon})
        EXPECT_TRUE(corner > 4.0 && corner < 12.0) << corner;
    UnloadGridMap();
    // The image size is put back to 0 so the size set for the clicks does not carry into what
    // follows.
    Width = Height = 0;

    // What the user stored stays.
    UpLeftX = -1;
    // The corners are stored with UpLeftX at -1, standing for a value the user stored.
    WriteSettings(FileSettingsKey("terrain.raw"), FileCornerSettings());
    LatInterval = 2;
    // In the same way the grid's stored latitude interval becomes 2.
    WriteSettings(GridSettingsKey("terrain.mpp"), GridSettings());
    // Seeding again must succeed and leave both stored values as they are.
    ASSERT_EQ(Seed(sample), 0);
    ReadSettings(FileSettingsKey("terrain.raw"), FileCornerSettings());
    ReadSettings(GridSettingsKey("terrain.mpp"), GridSettings());
    EXPECT_EQ(UpLeftX, -1.0);
    EXPECT_EQ(LatInterval, 2.0);
    // The grid and waypoint state this test loaded and read is reset before the test ends.
    ResetGrid();
    ResetWaypoints();
}

TEST_F(SeedSettingsTest, RefusesPartCornersAndGridValuesWithoutTheirFile)
{
    // The description itself is complete; only the appended options make each case invalid.
    const std::string description = "terrain.raw --mode 16 --width 4 --height 4 ";
    // The cases are three of the four corners, a grid value without a grid file, and a corner
    // written with a decimal comma.
    for (const char *arguments :
         {"--up-left-x 1 --up-left-y 2 --low-right-x 3", "--lat-interval 5",
          "--up-left-x 1,5 --up-left-y 2 --low-right-x 3 --low-right-y 4"}) {
        SCOPED_TRACE(arguments);
        // Status 2 means the tool refused the whole command line.
        EXPECT_EQ(Seed(description + arguments + " 2>/dev/null"), 2);
        // Nothing is stored for the file either, although its own description was complete.
        EXPECT_EQ(Dword("PixDepth"), 0xDEADBEEFu) << "nothing stored";
    }
}

}  // namespace

namespace {

// The pair of the sample and its colour rendering: the 14 values as the mapping dialog reads
// them back, seeded once, and a pair the user has described keeps its values.
TEST_F(SeedSettingsTest, SeedsTheSamplePairsMappingDescriptionOnce)
{
    // The description of the pair: the mapping file's name, depth, size, skip and byte order, then
    // four scale factors and two offsets.
    const std::string sample =
        "terrain.raw --mode 16 --width 4000 --height 3000 --skip 512 --map-file terrain_rgb.raw "
        "--map-depth 24 --map-width 4000 --map-height 3000 --map-skip 0 --map-swapped 1 "
        "--map-xx 1 --map-xy 0 --map-yx 0 --map-yy 1 --map-x-offset 0 --map-y-offset 0";
    ASSERT_EQ(Seed(sample), 0);
    // Mapping values live under a key named by both files, not under the sample's own key.
    const RegKeyPath key = MappingPairKey("terrain.raw", "terrain_rgb.raw");
    // The eight whole-number values, read back as DWORDs.
    const std::pair<const char *, std::uint32_t> dwords[] = {
        {"MapPixDepth", 24}, {"MapWidth", 4000}, {"MapHeight", 3000}, {"MapSkip", 0},
        {"MapSwapped", 1},   {"MapAlign32", 0},  {"MapEffect", 0},    {"MapPossibleWH", 0},
    };
    for (const auto &[name, expected] : dwords) {
        std::uint32_t value = 0xDEADBEEF;
        RegReadDword(HKEY_CURRENT_USER, key, name, value, 1);
        EXPECT_EQ(value, expected) << name;
    }
    // The six scales and offsets are stored as 8-byte binary doubles, not as DWORDs.
    const std::pair<const char *, double> doubles[] = {
        {"MapXXScale", 1}, {"MapXYScale", 0}, {"MapYXScale", 0},
        {"MapYYScale", 1}, {"MapXOffset", 0}, {"MapYOffset", 0},
    };
    for (const auto &[name, expected] : doubles) {
        // -99 is none of the expected values, so a failed read cannot pass.
        double value = -99;
        WT_RegReadBinary(HKEY_CURRENT_USER, key, name, &value, sizeof value);
        EXPECT_EQ(value, expected) << name;
    }

    // A width stored as the user's own makes the pair count as already described.
    RegWriteDword(HKEY_CURRENT_USER, key, "MapWidth", 77, 1);
    ASSERT_EQ(Seed(sample), 0);
    std::uint32_t width = 0;
    RegReadDword(HKEY_CURRENT_USER, key, "MapWidth", width, 1);
    // The second run leaves 77 in place, as the sample's own description was kept earlier.
    EXPECT_EQ(width, 77u) << "the user's own description stays";
}

TEST_F(SeedSettingsTest, RefusesAPartMappingDescription)
{
    // The file's own description is complete; each case breaks only the mapping part.
    const std::string description = "terrain.raw --mode 16 --width 4 --height 4 ";
    // The cases are mapping values without a mapping file, a mapping file without its depth and
    // height, and a depth of 16, which the tool refuses.
    for (const char *arguments :
         {"--map-depth 24 --map-width 4 --map-height 4", "--map-file m.raw --map-width 4",
          "--map-file m.raw --map-depth 16 --map-width 4 --map-height 4"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(Seed(description + arguments + " 2>/dev/null"), 2);
        std::uint32_t value = 0xDEADBEEF;
        // The pair key for m.raw must hold nothing after a refusal.
        RegReadDword(HKEY_CURRENT_USER, MappingPairKey("terrain.raw", "m.raw"), "MapPixDepth",
                     value, 1);
        EXPECT_EQ(value, 0xDEADBEEFu) << "nothing stored";
        // The sample's own description must not be stored either: one bad part refuses the whole
        // run.
        EXPECT_EQ(Dword("PixDepth"), 0xDEADBEEFu);
    }
}

}  // namespace

namespace {

// The description the run script stores for the bundled sample, as the generator writes it
// beside the sample: the arguments the script passed before they were generated, every one, in
// the same order; and the tool takes them, storing the sample's and its mapping file's.
TEST_F(SeedSettingsTest, TheGeneratedSampleDescriptionIsTheRunScriptsAndSeeds)
{
    // The generator writes terrain.seed into the sample directory; the test fails if it is absent.
    std::ifstream file(TV_SAMPLE_DIR "/terrain.seed");
    ASSERT_TRUE(file) << "the generator writes the description";
    std::string arguments, line;
    // The lines are joined with single spaces and no space in front, so lines "--mode 16" and
    // "--width 4000" give "--mode 16 --width 4000".
    while (std::getline(file, line))
        arguments += (arguments.empty() ? "" : " ") + line;
    // The joined text must match the full argument list, option by option and in the same order.
    EXPECT_EQ(arguments,
              "--mode 16 --width 4000 --height 3000 --skip 512 --swapped 1 --signed 1 "
              "--scaling 1 --vert-unit m --up-left-x -200 --up-left-y -150 --low-right-x 200 "
              "--low-right-y 150 --grid-file terrain.mpp --lat-interval 0.5 --lon-interval 0.5 "
              "--lat-pref 46.5 --lon-pref 8 --lat-min 44 --lat-max 49 --lon-min 4 --lon-max 12 "
              "--map-file terrain_rgb.raw --map-depth 24 --map-width 4000 --map-height 3000 "
              "--map-skip 0 --map-swapped 1 --map-xx 1 --map-xy 0 --map-yx 0 --map-yy 1 "
              "--map-x-offset 0 --map-y-offset 0");

    // The seed file leaves out the file name, so it is put in front here, as the first argument.
    ASSERT_EQ(Seed("terrain.raw " + arguments), 0);
    // A few values from each part (description, corners, mapping) show that all three were stored.
    EXPECT_EQ(Dword("PixDepth"), 16u);
    EXPECT_EQ(Dword("Skip"), 512u);
    ReadSettings(FileSettingsKey("terrain.raw"), FileCornerSettings());
    EXPECT_EQ(LowRightX, 200.0);
    std::uint32_t depth = 0;
    RegReadDword(HKEY_CURRENT_USER, MappingPairKey("terrain.raw", "terrain_rgb.raw"), "MapPixDepth",
                 depth, 1);
    EXPECT_EQ(depth, 24u);
}

}  // namespace
