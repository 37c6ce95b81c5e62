// The program-wide settings and their stored forms.

#include "AppTestSupport.h"
#include "app/Commands.h"
#include "app/Settings.h"
#include "display/Annotations.h"
#include "display/Box.h"
#include "display/Histograms.h"
#include "display/View.h"
#include "display/Zoom.h"
#include "geo/Grid.h"
#include "platform/Registry.h"
#include "view3d/Mapping.h"
#include "view3d/OglView.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

class SettingsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        saved = {PathName, ZBox, JpgComp, AutoUpdate, GridColor, MissingColor, StretchThreshold};
    }
    void TearDown() override
    {
        PathName = saved.path;
        ZBox = saved.zbox;
        JpgComp = saved.jpg;
        AutoUpdate = saved.autoUpdate;
        GridColor = saved.grid;
        MissingColor = saved.missing;
        StretchThreshold = saved.threshold;
        AppTest::TearDown();
    }
    struct Saved {
        std::string path;
        float zbox;
        int jpg, autoUpdate, grid, missing;
        float threshold;
    } saved;
    const RegKeyPath key{RegPath};
};

TEST_F(SettingsTest, FloatSettingsAreStoredAsTheirSinglePrecisionBits)
{
    StretchThreshold = 0.5f;
    ZBox = 12.5f;
    SaveToRegistry();
    std::uint32_t bits = 0;
    WT_RegReadULong(HKEY_CURRENT_USER, key, "StretchThreshold", &bits, 1);
    EXPECT_EQ(bits, 0x3F000000u);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "ZBox", &bits, 1);
    EXPECT_EQ(bits, 0x41480000u);
}

TEST_F(SettingsTest, ADwordOfOneReadIntoAFloatSettingIsTheSmallestDenormal)
{
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "ZBox", 1u, 1);
    InitFromRegistry();
    std::uint32_t bits;
    std::memcpy(&bits, &ZBox, 4);
    EXPECT_EQ(bits, 1u);
    EXPECT_GT(ZBox, 0.0f);
    EXPECT_LT(ZBox, 1e-44f);
}

TEST_F(SettingsTest, MissingValuesKeepTheirStartValuesAndPresentOnesOverrideThem)
{
    JpgComp = 75;
    GridColor = 0x00FF00;
    MissingColor = 0x404040;
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "GridColor", 0x123456, 1);
    InitFromRegistry();
    EXPECT_EQ(GridColor, 0x123456);
    EXPECT_EQ(JpgComp, 75);
    EXPECT_EQ(MissingColor, 0x404040);
}

TEST_F(SettingsTest, AValueOfAnotherTypeOrAnOverlongPathIsNotTaken)
{
    PathName = "";
    AutoUpdate = 0;
    WT_RegWriteString(HKEY_CURRENT_USER, key, "PathName",
                      std::string(260, 'p'));  // 261 bytes stored
    WT_RegWriteString(HKEY_CURRENT_USER, key, "AutoUpdate", "1");
    InitFromRegistry();
    EXPECT_EQ(PathName, "");
    EXPECT_EQ(AutoUpdate, 0);

    WT_RegWriteString(HKEY_CURRENT_USER, key, "PathName", std::string(259, 'p'));  // just fits
    InitFromRegistry();
    EXPECT_EQ(PathName, std::string(259, 'p'));
}

TEST_F(SettingsTest, SavedValuesReadBackIntoTheirVariables)
{
    PathName = "/data/\xC3\xA9t\xC3\xA9/terrain.raw";  // UTF-8 survives
    JpgComp = 12;
    AutoUpdate = 1;
    MissingColor = 0xABCDEF;
    SaveToRegistry();
    PathName = "";
    JpgComp = 0;
    AutoUpdate = 0;
    MissingColor = 0;
    InitFromRegistry();
    EXPECT_EQ(PathName, "/data/\xC3\xA9t\xC3\xA9/terrain.raw");
    EXPECT_EQ(JpgComp, 12);
    EXPECT_EQ(AutoUpdate, 1);
    EXPECT_EQ(MissingColor, 0xABCDEF);
}

// A store file written by the program before its settings became tables: every value reads
// back into its variable, and writing them out again gives the same file, byte for byte.
class StoredFileTest : public SettingsTest {
protected:
    static std::string Slurp(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(StoredFileTest, AFileWrittenBeforeReadsTheSameAndIsWrittenAgainByteForByte)
{
    const std::string before = Slurp(TV_APP_TEST_DATA "/settings-22-values");
    ASSERT_FALSE(before.empty());
    std::filesystem::create_directories(std::filesystem::path(SettingsFilePath()).parent_path());
    std::ofstream(SettingsFilePath(), std::ios::binary) << before;

    // Everything the program keeps, saved to be put back afterwards.
    const std::string path = PathName, author = TxtAuthor, description = TxtDescription;
    const float threshold = StretchThreshold, zbox = ZBox, gamma = PngGamma,
                resolution = PngResolution;
    const int ints[] = {StretchIgnore, JpgComp,           PngComp,        PngInterlace,
                        PngAlpha32,    InterpolateColors, AutoUpdate,     ScaleWidth,
                        BoxColor,      ArrowColor,        ArrowTextColor, ArrowTextBackground,
                        MissingColor,  GridColor,         GridBcgColor};

    InitFromRegistry();
    EXPECT_EQ(PathName, "/data/\xC3\xA9t\xC3\xA9/back\\slash terrain.raw");
    EXPECT_EQ(TxtAuthor, "A. N. Author");
    EXPECT_EQ(TxtDescription, "Two\nlines");
    EXPECT_EQ(StretchThreshold, 1.25f);
    EXPECT_EQ(StretchIgnore, 3);
    EXPECT_EQ(ZBox, 12.5f);
    EXPECT_EQ(JpgComp, 90);
    EXPECT_EQ(PngComp, 9);
    EXPECT_EQ(PngGamma, 0.5f);
    EXPECT_EQ(PngResolution, 11.811f);
    EXPECT_EQ(PngInterlace, 1);
    EXPECT_EQ(PngAlpha32, 0);
    EXPECT_EQ(InterpolateColors, 1);
    EXPECT_EQ(AutoUpdate, 1);
    EXPECT_EQ(ScaleWidth, 120);
    EXPECT_EQ(BoxColor, 0x00FFFF);
    EXPECT_EQ(ArrowColor, 0x123456);
    EXPECT_EQ(ArrowTextColor, 0x654321);
    EXPECT_EQ(ArrowTextBackground, 0x0A0B0C);
    EXPECT_EQ(MissingColor, 0xABCDEF);
    EXPECT_EQ(GridColor, 0x010203);
    EXPECT_EQ(GridBcgColor, 0xFEDCBA);

    std::filesystem::remove(SettingsFilePath());
    SaveToRegistry();
    EXPECT_EQ(Slurp(SettingsFilePath()), before);

    PathName = path;
    TxtAuthor = author;
    TxtDescription = description;
    StretchThreshold = threshold;
    ZBox = zbox;
    PngGamma = gamma;
    PngResolution = resolution;
    int *const intVars[] = {&StretchIgnore, &JpgComp,        &PngComp,
                            &PngInterlace,  &PngAlpha32,     &InterpolateColors,
                            &AutoUpdate,    &ScaleWidth,     &BoxColor,
                            &ArrowColor,    &ArrowTextColor, &ArrowTextBackground,
                            &MissingColor,  &GridColor,      &GridBcgColor};
    for (std::size_t i = 0; i < std::size(intVars); i++)
        *intVars[i] = ints[i];
}

TEST_F(SettingsTest, TheProgramTableHoldsTheTwentyTwoNamesOnce)
{
    std::vector<std::string> names;
    for (const SettingRow &row : ProgramSettings())
        names.push_back(row.name);
    EXPECT_EQ(names.size(), 22u);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name twice";
}

}  // namespace
