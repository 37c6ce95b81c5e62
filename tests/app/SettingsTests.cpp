// The program-wide settings and their stored forms.

#include "AppTestSupport.h"
#include "app/Settings.h"
#include "app/Tessaview.h"
#include "geo/Grid.h"
#include "platform/Registry.h"
#include "view3d/Mapping.h"

namespace {

// Saves seven settings globals before each test and restores them afterwards, so values a test
// writes or reads from the store do not leak into the next test.
class SettingsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The braced values fill Saved in its field order, path first and threshold last, so this
        // list and the struct must stay in step.
        saved = {PathName, ZBox, JpgComp, AutoUpdate, GridColor, MissingColor, StretchThreshold};
    }
    void TearDown() override
    {
        // The globals are restored before the base teardown runs.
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
    // 0.5f in IEEE single precision has biased exponent 126 and mantissa zero, which gives
    // 0x3F000000.
    EXPECT_EQ(bits, 0x3F000000u);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "ZBox", &bits, 1);
    // 12.5 is 1.5625 × 2^3, so the biased exponent is 130 and the fraction is 0x480000, which
    // gives 0x41480000.
    EXPECT_EQ(bits, 0x41480000u);
}

TEST_F(SettingsTest, ADwordOfOneReadIntoAFloatSettingIsTheSmallestDenormal)
{
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "ZBox", 1u, 1);
    InitFromRegistry();
    std::uint32_t bits;
    // memcpy reads the float's raw bits without breaking aliasing rules.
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
    // AutoUpdate is read as a DWORD, so a string stored under its name leaves the start value 0 in
    // place.
    AutoUpdate = 0;
    WT_RegWriteString(HKEY_CURRENT_USER, key, "PathName", std::string(260, 'p'));  // 261 bytes stored
    WT_RegWriteString(HKEY_CURRENT_USER, key, "AutoUpdate", "1");
    InitFromRegistry();
    EXPECT_EQ(PathName, "");
    EXPECT_EQ(AutoUpdate, 0);

    // 259 characters plus the terminator make 260 bytes, the largest path that is accepted.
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
    // Zeroing each global ensures the values checked below can only come from the store.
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

} // namespace
