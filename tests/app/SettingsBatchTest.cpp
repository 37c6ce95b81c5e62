// The two moments the program stores many values at once, the settings at quit and a file's
// description at OK: each replaces the store file once, and keeps what the store held.

#include <cstdint>
#include <string>

#include "AppTestSupport.h"
#include "app/Commands.h"
#include "app/FileSettings.h"
#include "app/Settings.h"
#include "engine/Geometry.h"
#include "platform/Registry.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

using SettingsBatchTest = AppTest;

TEST_F(SettingsBatchTest, TheSettingsAtQuitReplaceTheStoreOnceAndKeepEveryFilesDescription)
{
    // A per-file description is stored first, to check later that replacing the store file keeps
    // it.
    ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, FileSettingsKey("old.raw"), "Width", 321, 1),
              WT_REG_OK);
    // The counters are read before the save, so only what the save itself does is measured.
    const unsigned long replaced = SettingsFileReplacements();
    const unsigned long written = SettingsWriteCount();
    SaveToRegistry();
    // The whole quit-time save replaces the store file once, not once per value.
    EXPECT_EQ(SettingsFileReplacements(), replaced + 1);
    // 22 writes, one per row of the program table, whose 22 names are checked in SettingsTest.
    EXPECT_EQ(SettingsWriteCount(), written + 22);
    // Each program setting must be readable as a DWORD, a string or an 8-byte binary value,
    // whichever it was stored as.
    for (const SettingRow &row : ProgramSettings()) {
        std::uint32_t bits = 0;
        std::string text;
        double d = 0;
        EXPECT_TRUE(
            RegReadDword(HKEY_CURRENT_USER, RegKeyPath(RegPath), row.name, bits, 1) == WT_REG_OK
            || WT_RegReadString(HKEY_CURRENT_USER, RegKeyPath(RegPath), row.name, text, 4096)
                   == WT_REG_OK
            || WT_RegReadBinary(HKEY_CURRENT_USER, RegKeyPath(RegPath), row.name, &d, 8)
                   == WT_REG_OK)
            << row.name;
    }
    // The description stored before the save is read back after it.
    std::uint32_t width = 0;
    EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, FileSettingsKey("old.raw"), "Width", width, 1),
              WT_REG_OK);
    // 321 surviving shows that the replaced store file still holds values the save did not write.
    EXPECT_EQ(width, 321u);
}

using SettingsBatchPanelsTest = ProgramPanelsTest;

TEST_F(SettingsBatchPanelsTest, OkStoresTheFilesSixteenValuesWithOneReplacement)
{
    // The file's name, batch.raw, becomes the last part of the per-file key checked below.
    const std::string path = WriteFile("batch.raw", 1000);
    // ArgvFile points into path's buffer, so path must outlive the open that reads it.
    ArgvFile = path.c_str();
    // Opening the file shows its properties dialog, whose controls are set next.
    cbm_Open(0, 0, nullptr, 0);
    // Failing to open stops the test, since the dialog would have nothing to describe.
    ASSERT_NE(FileHandle, NoFile);
    // A depth of 8 and a width of 40 are entered, to check that OK stores what the controls hold.
    OperateCtrl(PnlProp, PROP_PIX_DEPTH, 8);
    OperateCtrl(PnlProp, PROP_WIDTH, 40);
    // The counters are read after the controls were changed, so only OK's effect is counted.
    const unsigned long replaced = SettingsFileReplacements();
    const unsigned long written = SettingsWriteCount();
    // OK stores the description; ClickCtrl returns 0 when the click was delivered.
    ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
    EXPECT_EQ(SettingsFileReplacements(), replaced + 1);
    // 16 writes: the 13 DWORDs and 3 strings listed below, the sixteen rows of the file
    // description table.
    EXPECT_EQ(SettingsWriteCount(), written + 16);
    const char *const dwords[] = {"UnitsPerPixel", "ArrowX", "ArrowY", "Align32",  "Swapped",
                                  "UseScaling",    "Signed", "Effect", "PixDepth", "PossibleWH",
                                  "Width",         "Height", "Skip"};
    for (const char *name : dwords) {
        std::uint32_t v = 0;
        EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, FileSettingsKey("batch.raw"), name, v, 1),
                  WT_REG_OK)
            << name;
    }
    // Three of the sixteen are text and are read back as strings.
    for (const char *name : {"Unit", "VertUnit", "ArrowText"}) {
        std::string text;
        EXPECT_EQ(
            WT_RegReadString(HKEY_CURRENT_USER, FileSettingsKey("batch.raw"), name, text, 256),
            WT_REG_OK)
            << name;
    }
    std::uint32_t width = 0, mode = 0;
    RegReadDword(HKEY_CURRENT_USER, FileSettingsKey("batch.raw"), "Width", width, 1);
    RegReadDword(HKEY_CURRENT_USER, FileSettingsKey("batch.raw"), "PixDepth", mode, 1);
    // The stored values are the ones entered in the dialog, not the defaults.
    EXPECT_EQ(width, 40u);
    EXPECT_EQ(mode, 8u);
}

}  // namespace
