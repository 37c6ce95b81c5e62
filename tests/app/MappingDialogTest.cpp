// The mapping command and dialog driven through the menu and the dialog's real controls: the file
// dialog cancelled, a file that cannot be read, the pair's settings read back in their order and
// stored at OK, OK's check against the file, Cancel, the help texts; closing the mapping, which
// leaves the mapped view, and the open command closing the mapping file. (The line profile's
// mapping curve: tests/app/ProfileWindowTest.cpp.) (The mapped view's picture: tests/display/
// MappedPictureTest.cpp.)

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "AppTestSupport.h"
#include "app/Commands.h"
#include "app/FileSettings.h"
#include "app/MappingDialog.h"
#include "app/ProfileWindow.h"
#include "app/ViewWindow.h"
#include "display/Annotations.h"
#include "display/MappedPicture.h"
#include "display/View.h"
#include "display/ViewActions.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "platform/testing/MenuInput.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "support/ControlValues.h"
#include "support/MappingFile.h"
#include "view3d/Mapping.h"
#include "view3d/OglView.h"

namespace {

template <typename T> T Shown(int control)
{
    return CtrlVal<T>(PnlMap, control);
}

const RegKeyPath PairKey()
{
    return MappingPairKey("data.raw", "map.raw");
}

class MappingDialogTest : public ProgramPanelsTest {
protected:
    void SetUp() override
    {
        ProgramPanelsTest::SetUp();
        ResetMappingState();
        AutoUpdate = 0;
        // A data file open, as the 3D view needs one; its properties dialog put away.
        dataPath = WriteFile("data.raw", 100 * 50);
        ArgvFile = dataPath.c_str();
        cbm_Open(0, 0, nullptr, 0);
        ASSERT_NE(FileHandle, NoFile);
        RemovePopup(1);
        // The 3D view on: the 3D command offers the mapping command then.
        DoOgl = 1;
        SetMenuBarAttribute(Menu, MENU_APPLY_MAPPING, ATTR_DIMMED, 0);
    }
    void TearDown() override
    {
        RemovePopup(1);
        ResetMappingState();
        DoOgl = 0;
        AutoUpdate = 0;
        ProgramPanelsTest::TearDown();
    }
    // Chooses the mapping command with the menu, the file dialog answering `path`.
    void ChooseMapping(const std::string &path)
    {
        QueueFileSelection(VAL_EXISTING_FILE_SELECTED, path);
        ASSERT_EQ(ClickMenuItem(Menu, MENU_APPLY_MAPPING), 0);
    }
    // Writes a mapping file of `size` bytes and opens it through the command.
    void OpenMapping(std::size_t size, const std::string &name = "map.raw")
    {
        mapPath = WriteFile(name, size, 1);
        ChooseMapping(mapPath);
        ASSERT_NE(MapFile, NoMapFile);
        ASSERT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 1);
    }
    static int Checked() { return MenuItemAttr(MENU_APPLY_MAPPING, ATTR_CHECKED); }
    static bool PictureInFront() { return FrontViewCanvas() == VIEW_CANVAS; }
    std::string dataPath, mapPath;
};

TEST_F(MappingDialogTest, ACancelledOrRefusedChoiceLeavesNoMappingFile)
{
    // With the mapped view in front, every choice of the command brings the picture forward.
    SetCtrlAttribute(PnlView, VIEW_MAPPED_CANVAS, ATTR_ZPLANE_POSITION, 0);
    MapPathName = configHome + "/old/before.raw";
    QueueFileSelection(VAL_NO_FILE_SELECTED);
    ASSERT_EQ(ClickMenuItem(Menu, MENU_APPLY_MAPPING), 0);
    ASSERT_EQ(ShownPopups().size(), 1u);
    const PopupRequest &dialog = ShownPopups()[0];
    EXPECT_EQ(dialog.kind, PopupRequest::FileSelect);
    EXPECT_EQ(dialog.title, "Select mapping file to apply to 3D view");
    EXPECT_EQ(dialog.defaultDirectory, configHome + "/old");
    EXPECT_EQ(dialog.defaultFileSpec, "*.raw;*.bin");
    EXPECT_EQ(dialog.fileTypeList, "*.raw;*.bin");
    EXPECT_EQ(dialog.buttonLabel, VAL_SELECT_BUTTON);
    EXPECT_EQ(MapFile, NoMapFile);
    EXPECT_EQ(Checked(), 0);
    EXPECT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 0);
    EXPECT_EQ(MapPathName, configHome + "/old/before.raw") << "a cancel keeps the last path";
    EXPECT_TRUE(PictureInFront());

    // A file that is not there, and one that exists but cannot be opened (a folder).
    const std::string folder = configHome + "/folder.raw";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    struct Case {
        std::string path, name;
        uint32_t size;
    } cases[] = {{configHome + "/gone.raw", "gone.raw", 0},
                 {folder, "folder.raw", static_cast<uint32_t>(st.st_size)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        StopScriptingPopups();
        ScriptPopups([](const std::string &failure) { ADD_FAILURE() << failure; });
        MapSize = 0;
        QueueFileSelection(VAL_EXISTING_FILE_SELECTED, c.path);
        QueueMessageOk();
        ASSERT_EQ(ClickMenuItem(Menu, MENU_APPLY_MAPPING), 0);
        ASSERT_EQ(ShownPopups().size(), 2u);
        EXPECT_EQ(ShownPopups()[1].title, "Error");
        EXPECT_EQ(ShownPopups()[1].message, "Could not read mapping file");
        EXPECT_EQ(MapFile, NoMapFile);
        EXPECT_EQ(Checked(), 0);
        EXPECT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 0);
        EXPECT_EQ(MapFileName, c.name);
        EXPECT_EQ(GetCtrlString(PnlMap, MAP_FILE_NAME), c.name);
        EXPECT_EQ(MapSize, c.size) << "the size is taken when only the open fails";
    }

    // With the 3D view off and no mapping file the command only brings the picture forward.
    StopScriptingPopups();
    ScriptPopups([](const std::string &failure) { ADD_FAILURE() << failure; });
    DoOgl = 0;
    SetCtrlAttribute(PnlView, VIEW_MAPPED_CANVAS, ATTR_ZPLANE_POSITION, 0);
    cbm_ApplyMapping(0, 0, nullptr, 0);
    EXPECT_TRUE(ShownPopups().empty());
    EXPECT_TRUE(PictureInFront());
}

TEST_F(MappingDialogTest, TheChosenFileIsOpenedReadOnlyAndTheDialogShowsItsDescription)
{
    OpenMapping(60 * 40 * 3 + 12, "map.raw");
    EXPECT_EQ(Checked(), 1);
    EXPECT_EQ(MapPathName, mapPath);
    EXPECT_EQ(MapFileName, "map.raw");
    EXPECT_EQ(MapSize, 60u * 40 * 3 + 12);
    EXPECT_EQ(::fcntl(MapFile, F_GETFL) & O_ACCMODE, O_RDONLY);
    EXPECT_EQ(Shown<double>(MAP_FILE_SIZE), 7212.0);
    EXPECT_EQ(Shown<std::string>(MAP_FILE_NAME), "map.raw");
    // The start values: 8 bits, no width, the transform X, X + Y.
    EXPECT_EQ(Shown<double>(MAP_FOOTER), 7212.0);
    EXPECT_EQ(Shown<double>(MAP_YX_SCALE), 1.0);
    EXPECT_EQ(SQmap, 7212u);
}

TEST_F(MappingDialogTest, ThePairsSettingsAreReadInTheirOrder)
{
    // A 24-bit file of 60 x 40 pixels: its size list holds 60 x 40.
    const std::size_t size = 60 * 40 * 3;
    struct Case {
        const char *what;
        bool geometry;  // width, height and skip stored as well
        uint32_t width, height, skip;
    } cases[] = {
        {"the list's pick alone", false, 60, 40, 0},
        {"width, height and skip override the pick", true, 50, 30, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResetMappingState();
        OperateCtrl(PnlMap, MAP_PIX_DEPTH, 8);
        const RegKeyPath key = PairKey();
        RegWriteDword(HKEY_CURRENT_USER, key, "MapAlign32", 0, 1);
        RegWriteDword(HKEY_CURRENT_USER, key, "MapSwapped", 1, 1);
        RegWriteDword(HKEY_CURRENT_USER, key, "MapEffect", 2, 1);
        const std::pair<const char *, double> transform[] = {
            {"MapXXScale", 1.5},  {"MapXYScale", 0.25}, {"MapYYScale", 2.0},
            {"MapYXScale", -1.0}, {"MapXOffset", 3.0},  {"MapYOffset", -4.5}};
        for (const auto &[name, value] : transform)
            WT_RegWriteBinary(HKEY_CURRENT_USER, key, name, &value, sizeof value);
        RegWriteDword(HKEY_CURRENT_USER, key, "MapPixDepth", 24, 1);
        RegWriteDword(HKEY_CURRENT_USER, key, "MapPossibleWH", 60, 1);
        if (c.geometry) {
            RegWriteDword(HKEY_CURRENT_USER, key, "MapWidth", 50, 1);
            RegWriteDword(HKEY_CURRENT_USER, key, "MapHeight", 30, 1);
            RegWriteDword(HKEY_CURRENT_USER, key, "MapSkip", 12, 1);
        }
        OpenMapping(size);
        EXPECT_EQ(MapPixDepth, 24);
        EXPECT_EQ(Shown<int>(MAP_PIX_DEPTH), 24);
        EXPECT_EQ(MapSwapped, 1) << "24 bits keep the stored swapping";
        EXPECT_EQ(MapEffect, 2);
        EXPECT_EQ(MapXXScale, 1.5);
        EXPECT_EQ(MapXYScale, 0.25);
        EXPECT_EQ(MapYYScale, 2.0);
        EXPECT_EQ(MapYXScale, -1.0);
        EXPECT_EQ(MapXOffset, 3.0);
        EXPECT_EQ(MapYOffset, -4.5);
        EXPECT_EQ(MapWidth, c.width);
        EXPECT_EQ(MapHeight, c.height);
        EXPECT_EQ(MapSkip, c.skip);
        // The dialog shows them all.
        EXPECT_EQ(Shown<uint32_t>(MAP_WIDTH), c.width);
        EXPECT_EQ(Shown<uint32_t>(MAP_HEIGHT), c.height);
        EXPECT_EQ(Shown<uint32_t>(MAP_SKIP), c.skip);
        EXPECT_EQ(Shown<int>(MAP_SWAPPED), 1);
        EXPECT_EQ(Shown<int>(MAP_EFFECT), 2);
        EXPECT_EQ(Shown<double>(MAP_XX_SCALE), 1.5);
        EXPECT_EQ(Shown<double>(MAP_YX_SCALE), -1.0);
        EXPECT_EQ(Shown<double>(MAP_Y_OFFSET), -4.5);
        EXPECT_EQ(Shown<double>(MAP_FOOTER),
                  static_cast<double>(size) - c.skip - 3.0 * c.width * c.height);
        RemovePopup(1);
    }
}

TEST_F(MappingDialogTest, APairSeenTheFirstTimeKeepsThePreviousValuesAndTheRingsChoice)
{
    // The previous pair left 32 bits on the ring and swapping on; this pair stores only its
    // swapping and scale, no depth: the ring's commit still runs on what it shows.
    OperateCtrl(PnlMap, MAP_PIX_DEPTH, 32);
    MapXYScale = 7.0;
    MapWidth = 3;
    RegWriteDword(HKEY_CURRENT_USER, PairKey(), "MapSwapped", 1, 1);
    OpenMapping(120);
    EXPECT_EQ(MapPixDepth, 32);
    EXPECT_EQ(MapSwapped, 1);
    EXPECT_EQ(MapXYScale, 7.0) << "not stored: the previous pair's value";
    EXPECT_EQ(MapWidth, 3u);
    RemovePopup(1);
    CloseMapFile();
    SetMenuBarAttribute(Menu, MENU_APPLY_MAPPING, ATTR_CHECKED, 0);

    // On a ring showing 8 bits, the commit that runs clears the stored swapping.
    OperateCtrl(PnlMap, MAP_PIX_DEPTH, 8);
    MapPixDepth = 32;
    OpenMapping(120);
    EXPECT_EQ(MapPixDepth, 8);
    EXPECT_EQ(MapSwapped, 0);
    EXPECT_EQ(Shown<int>(MAP_SWAPPED), 0);
}

TEST_F(MappingDialogTest, GeometryCommitsRecomputeTheSizes)
{
    OpenMapping(600);
    // 8 bits clear swapping, 24 and 32 keep it.
    OperateCtrl(PnlMap, MAP_PIX_DEPTH, 24);
    ASSERT_EQ(OperateCtrl(PnlMap, MAP_SWAPPED, 1), 0);
    EXPECT_EQ(MapSwapped, 1);
    OperateCtrl(PnlMap, MAP_PIX_DEPTH, 32);
    EXPECT_EQ(MapSwapped, 1);
    OperateCtrl(PnlMap, MAP_PIX_DEPTH, 8);
    EXPECT_EQ(MapSwapped, 0);
    EXPECT_EQ(Shown<int>(MAP_SWAPPED), 0);

    // Width: the height follows from the bytes after the header.
    OperateCtrl(PnlMap, MAP_SKIP, 100u);
    OperateCtrl(PnlMap, MAP_WIDTH, 20u);
    EXPECT_EQ(MapRowBytes, 20u);
    EXPECT_EQ(MapHeight, 25u);
    EXPECT_EQ(Shown<uint32_t>(MAP_HEIGHT), 25u);
    EXPECT_EQ(Shown<double>(MAP_FOOTER), 0.0);
    // A width of 0 has no rows: the height stays.
    OperateCtrl(PnlMap, MAP_WIDTH, 0u);
    EXPECT_EQ(MapHeight, 25u);
    // A header reaching past the end of the file leaves no rows, not a wrapped-round height.
    OperateCtrl(PnlMap, MAP_SKIP, 700u);
    OperateCtrl(PnlMap, MAP_WIDTH, 10u);
    EXPECT_EQ(MapHeight, 0u);
    EXPECT_EQ(Shown<double>(MAP_FOOTER), -100.0);
    OperateCtrl(PnlMap, MAP_SKIP, 0u);

    // Alignment and height commits refresh the footer.
    OperateCtrl(PnlMap, MAP_WIDTH, 6u);
    OperateCtrl(PnlMap, MAP_HEIGHT, 10u);
    EXPECT_EQ(Shown<double>(MAP_FOOTER), 540.0);
    OperateCtrl(PnlMap, MAP_ALIGN32, 1);
    EXPECT_EQ(MapRowBytes, 8u);
    EXPECT_EQ(Shown<double>(MAP_FOOTER), 520.0);
    OperateCtrl(PnlMap, MAP_EFFECT, 3);
    EXPECT_EQ(MapEffect, 3);

    // An aligned 8-bit list counts 4-byte words: 150 words; the pick of 10 words is 40 pixels a
    // row, 15 rows.
    ASSERT_EQ(SQmap, 150u);
    ASSERT_EQ(OperateCtrl(PnlMap, MAP_POSSIBLE_WH, 10), 0);
    EXPECT_EQ(MapWidth, 40u);
    EXPECT_EQ(MapHeight, 15u);
    EXPECT_EQ(Shown<double>(MAP_FOOTER), 0.0);
    // "Manual" changes nothing.
    ASSERT_EQ(OperateCtrl(PnlMap, MAP_POSSIBLE_WH, 0), 0);
    EXPECT_EQ(MapWidth, 40u);
    EXPECT_EQ(MapHeight, 15u);
    // Unaligned 24 bits: 200 pixels; the pick of 20 is 20 x 10.
    OperateCtrl(PnlMap, MAP_ALIGN32, 0);
    OperateCtrl(PnlMap, MAP_PIX_DEPTH, 24);
    ASSERT_EQ(SQmap, 200u);
    ASSERT_EQ(OperateCtrl(PnlMap, MAP_POSSIBLE_WH, 20), 0);
    EXPECT_EQ(MapWidth, 20u);
    EXPECT_EQ(MapHeight, 10u);
}

// A new pixel size keeps the height of the old one; the same width confirmed again with Return
// or Tab recomputes it, and OK takes the description instead of refusing it.
TEST_F(MappingDialogTest, TheSameWidthConfirmedAgainGivesTheNewDepthsHeight)
{
    OpenMapping(600);
    ExpectTheSameWidthConfirmedAgain(
        {PnlMap, MAP_PIX_DEPTH, MAP_ALIGN32, MAP_SKIP, MAP_WIDTH, MAP_HEIGHT, MAP_OK},
        [] { InstallPopup(PnlMap); }, 20, 8, 30, 24, 10);
    EXPECT_EQ(MapHeight, 10u);
}

TEST_F(MappingDialogTest, TransformEditsWaitForOkAndARefreshShowsTheCommittedValues)
{
    OpenMapping(600);
    ASSERT_EQ(OperateCtrl(PnlMap, MAP_XX_SCALE, 2.5), 0);
    ASSERT_EQ(OperateCtrl(PnlMap, MAP_Y_OFFSET, 9.0), 0);
    QueueColorChoice(1, 0x112233);
    ASSERT_EQ(ClickCtrl(PnlMap, MAP_MISSING_COLOR), 0);
    ASSERT_EQ(Shown<int>(MAP_MISSING_COLOR), 0x112233);
    EXPECT_EQ(MapXXScale, 1.0) << "taken only by OK";
    EXPECT_EQ(MissingColor, 0x404040);
    OperateCtrl(PnlMap, MAP_WIDTH, 10u);
    EXPECT_EQ(Shown<double>(MAP_XX_SCALE), 1.0);
    EXPECT_EQ(Shown<double>(MAP_Y_OFFSET), 0.0);
    EXPECT_EQ(Shown<int>(MAP_MISSING_COLOR), 0x404040);

    // Cancel: the geometry committed so far stays, the file stays open, nothing is stored.
    ASSERT_EQ(OperateCtrl(PnlMap, MAP_XX_SCALE, 2.5), 0);
    ASSERT_EQ(ClickCtrl(PnlMap, MAP_CANCEL), 0);
    EXPECT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 0);
    EXPECT_EQ(MapWidth, 10u);
    EXPECT_EQ(MapHeight, 60u);
    EXPECT_EQ(MapXXScale, 1.0);
    EXPECT_NE(MapFile, NoMapFile);
    EXPECT_EQ(Checked(), 1);
    uint32_t stored = 0;
    EXPECT_NE(RegReadDword(HKEY_CURRENT_USER, PairKey(), "MapWidth", stored, 1), WT_REG_OK);

    // Esc in a box is Cancel too.
    cbm_ApplyMapping(0, 0, nullptr, 0);  // closes the open one
    ASSERT_EQ(MapFile, NoMapFile);
    OpenMapping(600);
    ASSERT_EQ(OperateCtrl(PnlMap, MAP_XX_SCALE, 2.5), 0);
    ASSERT_EQ(PressKey(PnlMap, MAP_XX_SCALE, VAL_ESC_VKEY), 0);
    EXPECT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 0);
    EXPECT_EQ(MapXXScale, 1.0);
    EXPECT_NE(RegReadDword(HKEY_CURRENT_USER, PairKey(), "MapWidth", stored, 1), WT_REG_OK);

    // Return on the focused Cancel and OK buttons presses them.
    cbm_ApplyMapping(0, 0, nullptr, 0);
    OpenMapping(600);
    ASSERT_EQ(OperateCtrl(PnlMap, MAP_XX_SCALE, 2.5), 0);
    ASSERT_EQ(PressKeyInFocus(PnlMap, MAP_CANCEL, VAL_ENTER_VKEY), 0);
    EXPECT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 0);
    EXPECT_EQ(MapXXScale, 1.0);
    cbm_ApplyMapping(0, 0, nullptr, 0);
    OpenMapping(600);
    ASSERT_EQ(OperateCtrl(PnlMap, MAP_WIDTH, 10u), 0);
    ASSERT_EQ(OperateCtrl(PnlMap, MAP_XX_SCALE, 2.5), 0);
    ASSERT_EQ(PressKeyInFocus(PnlMap, MAP_OK, VAL_ENTER_VKEY), 0);
    EXPECT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 0);
    EXPECT_EQ(MapXXScale, 2.5) << "taken by OK";
}

TEST_F(MappingDialogTest, OkHoldsTheExactTotalAgainstTheFileAndStoresThePair)
{
    OpenMapping(600);
    OperateCtrl(PnlMap, MAP_PIX_DEPTH, 24);
    OperateCtrl(PnlMap, MAP_SKIP, 0u);
    OperateCtrl(PnlMap, MAP_WIDTH, 10u);  // 30 bytes a row: 20 rows
    ASSERT_EQ(MapHeight, 20u);
    // One row too many: refused, with the dialog left up and nothing taken.
    OperateCtrl(PnlMap, MAP_HEIGHT, 21u);
    OperateCtrl(PnlMap, MAP_XX_SCALE, 2.0);
    QueueMessageOk();
    ASSERT_EQ(ClickCtrl(PnlMap, MAP_OK), 0);
    ASSERT_EQ(ShownPopups().size(), 2u);
    EXPECT_EQ(ShownPopups()[1].title, "Warning !");
    EXPECT_EQ(ShownPopups()[1].message,
              "The width and height that you've set will try to read past the end of the file !");
    EXPECT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 1);
    EXPECT_EQ(MapXXScale, 1.0);
    uint32_t stored = 0;
    EXPECT_NE(RegReadDword(HKEY_CURRENT_USER, PairKey(), "MapWidth", stored, 1), WT_REG_OK);

    // A row of 4 GiB: the 32-bit total wraps to the header alone, well inside the file; the
    // exact total does not.
    OperateCtrl(PnlMap, MAP_PIX_DEPTH, 32);
    OperateCtrl(PnlMap, MAP_WIDTH, 0x40000000u);
    OperateCtrl(PnlMap, MAP_HEIGHT, 1u);
    ASSERT_EQ(GetMapTotSize(), 0u);
    QueueMessageOk();
    ASSERT_EQ(ClickCtrl(PnlMap, MAP_OK), 0);
    ASSERT_EQ(ShownPopups().size(), 3u);
    EXPECT_EQ(ShownPopups()[2].title, "Warning !");
    EXPECT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 1);

    // Exactly filling the file: accepted.
    OperateCtrl(PnlMap, MAP_PIX_DEPTH, 24);
    OperateCtrl(PnlMap, MAP_WIDTH, 10u);
    OperateCtrl(PnlMap, MAP_SWAPPED, 1);
    OperateCtrl(PnlMap, MAP_EFFECT, 1);
    const double transform[6] = {2.0, 0.5, 1.25, -3.0, 4.0, -5.0};
    const int controls[6] = {MAP_XX_SCALE, MAP_XY_SCALE, MAP_YY_SCALE,
                             MAP_YX_SCALE, MAP_X_OFFSET, MAP_Y_OFFSET};
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(OperateCtrl(PnlMap, controls[i], transform[i]), 0);
    QueueColorChoice(1, 0x00AA55);
    ASSERT_EQ(ClickCtrl(PnlMap, MAP_MISSING_COLOR), 0);
    OperateCtrl(PnlMap, MAP_INTERPOLATE_COLORS, 1);
    ASSERT_EQ(ClickCtrl(PnlMap, MAP_OK), 0);
    EXPECT_EQ(ShownPopups().size(), 4u) << "no box but the colour picker's";
    EXPECT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 0);
    EXPECT_EQ(MissingColor, 0x00AA55);
    EXPECT_EQ(InterpolateColors, 1);
    EXPECT_EQ(MapXXScale, 2.0);
    EXPECT_EQ(MapXYScale, 0.5);
    EXPECT_EQ(MapYYScale, 1.25);
    EXPECT_EQ(MapYXScale, -3.0);
    EXPECT_EQ(MapXOffset, 4.0);
    EXPECT_EQ(MapYOffset, -5.0);

    // The 14 values under the pair's key, the depth and the list's choice from their controls.
    const std::pair<const char *, uint32_t> dwords[] = {
        {"MapAlign32", 0}, {"MapSwapped", 1},
        {"MapEffect", 1},  {"MapPixDepth", 24},
        {"MapWidth", 10},  {"MapHeight", 20},
        {"MapSkip", 0},    {"MapPossibleWH", static_cast<uint32_t>(Shown<int>(MAP_POSSIBLE_WH))}};
    for (const auto &[name, value] : dwords) {
        uint32_t read = 0xDEAD;
        EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, PairKey(), name, read, 1), WT_REG_OK) << name;
        EXPECT_EQ(read, value) << name;
    }
    const char *doubles[6] = {"MapXXScale", "MapXYScale", "MapYYScale",
                              "MapYXScale", "MapXOffset", "MapYOffset"};
    for (int i = 0; i < 6; ++i) {
        double read = -99;
        EXPECT_EQ(WT_RegReadBinary(HKEY_CURRENT_USER, PairKey(), doubles[i], &read, sizeof read),
                  WT_REG_OK);
        EXPECT_EQ(read, transform[i]) << doubles[i];
    }
    // Nothing of the pair under the data file's own key.
    uint32_t read = 0;
    EXPECT_NE(RegReadDword(HKEY_CURRENT_USER, FileSettingsKey("data.raw"), "MapWidth", read, 1),
              WT_REG_OK);

    // The same data file with another mapping file has a key of its own; a name holding a
    // backslash stays one component.
    EXPECT_EQ(MappingPairKey("a.raw", "x\\y.raw").components.back(), "x\\y.raw");
    EXPECT_EQ(MappingPairKey("a.raw", "m.raw").components.size(),
              RegKeyPath(RegPath).components.size() + 2);
}

TEST_F(MappingDialogTest, EachControlExplainsItselfOnARightClick)
{
    OpenMapping(600);
    struct Case {
        int control;
        const char *title, *start;
    } cases[] = {
        {MAP_PIX_DEPTH, "Pixel Depth of mapping file", "This is the number of bits"},
        {MAP_POSSIBLE_WH, "Possible MapWidth and MapHeight", "The program attempts"},
        {MAP_WIDTH, "Width of the mapping file", "You can enter the width"},
        {MAP_HEIGHT, "Height of the mapping file", "You can enter the height"},
        {MAP_SKIP, "Header skip", "Number of bytes to skip"},
        {MAP_FOOTER, "Footer skip", "Number of bytes that are being skipped"},
        {MAP_ALIGN32, "32 bit alignment", "If this is set"},
        {MAP_SWAPPED, "Swap bytes", "This inverts the order"},
        {MAP_EFFECT, "Effect", "Applies simple symetries"},
        {MAP_MISSING_COLOR, "Missing Color", "If the conversion coordinate"},
        {MAP_XX_SCALE, "Mapping transform", "How to get the coordinates"},
        {MAP_Y_OFFSET, "Mapping transform", "How to get the coordinates"},
        {MAP_INTERPOLATE_COLORS, "Interpolate colors", "Interpolate colors of the mapping."},
    };
    const uint32_t width = MapWidth;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const std::size_t before = ShownPopups().size();
        QueueMessageOk();
        ASSERT_EQ(RightClickCtrl(PnlMap, c.control), 0);
        ASSERT_EQ(ShownPopups().size(), before + 1);
        EXPECT_EQ(ShownPopups().back().title, c.title);
        EXPECT_EQ(ShownPopups().back().message.rfind(c.start, 0), 0u);
    }
    EXPECT_EQ(MapWidth, width) << "help changes nothing";
    // OK and Cancel have none.
    const std::size_t before = ShownPopups().size();
    RightClickCtrl(PnlMap, MAP_OK);
    RightClickCtrl(PnlMap, MAP_CANCEL);
    EXPECT_EQ(ShownPopups().size(), before);
    EXPECT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 1);
}

// The mapped view: a mapping file described for the pass that a mapped re-plot runs.
class MappedViewTest : public MappingDialogTest {
protected:
    // A mapping file of the given bytes, described as width x height pixels of depth bits and
    // mapped pixel for pixel.
    void MapFileOf(const std::string &bytes, int depth, uint32_t width, uint32_t height)
    {
        mapPath = configHome + "/map.raw";
        ASSERT_TRUE(OpenDescribedMapping(mapPath, bytes, depth, width, height));
    }
    static int Pixel(int control, int x, int y)
    {
        int color = -1;
        CanvasGetPixel(PnlView, control, MakePoint(x, y), &color);
        return color;
    }
};

// Closing the mapping file leaves the last mapped picture (tests/display/MappedPictureTest.cpp
// draws it); the next re-plot gets no colours.
TEST_F(MappedViewTest, ClosingTheMappingFileLeavesTheLastPicture)
{
    MapFileOf(std::string("\x01\x02\x03\x04", 4), 32, 1, 1);
    for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
        SetCtrlAttribute(PnlView, canvas, ATTR_WIDTH, 4);
        SetCtrlAttribute(PnlView, canvas, ATTR_HEIGHT, 3);
    }
    DrawMappedPicture({MappingColors(1, 1, 0, 0, 1), 1, 1});
    ASSERT_EQ(Pixel(VIEW_MAPPED_CANVAS, 0, 0), 0x030201);

    SetCtrlAttribute(PnlView, VIEW_MAPPED_CANVAS, ATTR_ZPLANE_POSITION, 0);
    MapPathName = mapPath;
    SetMenuBarAttribute(Menu, MENU_APPLY_MAPPING, ATTR_CHECKED, 1);
    ASSERT_EQ(ClickMenuItem(Menu, MENU_APPLY_MAPPING), 0);
    EXPECT_EQ(MapFile, NoMapFile);
    EXPECT_EQ(Checked(), 0);
    EXPECT_TRUE(PictureInFront());
    EXPECT_EQ(Pixel(VIEW_MAPPED_CANVAS, 0, 0), 0x030201);
    EXPECT_TRUE(MappingColors(4, 3, 0, 0, 1).empty());
    EXPECT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 0) << "closing asks for nothing";
}

struct ExitStopped {
    int code;
};

TEST_F(MappedViewTest, AColourArrayThatCannotBeHadEndsTheProgram)
{
    MapFileOf(std::string(16, 1), 8, 4, 4);
    SetExitHandlerForTesting([](int code) { throw ExitStopped{code}; });
    MappingGrid grid;
    grid.width = grid.height = 0xFFFFFFFFu;  // 2^64 bytes of colours
    std::vector<uint32_t> colors;
    int code = -1;
    QueueMessageOk();
    try {
        ComputeMappingColors(grid, colors);
    } catch (const ExitStopped &e) {
        code = e.code;
    }
    SetExitHandlerForTesting({});
    EXPECT_EQ(code, 1);
    ASSERT_EQ(ShownPopups().size(), 1u);
    EXPECT_EQ(ShownPopups()[0].title, "Error");
    EXPECT_EQ(ShownPopups()[0].message, "Out of memory, sorry.\nApplication Exit.");
}

// The 3D title names the mapping file while one is open, and stops naming it when it is closed,
// re-plotted or not (AutoUpdate off here); a later re-plot for a new Z box keeps it so.
TEST_F(MappingDialogTest, TheTitleNamesTheMappingFileExactlyWhileOneIsOpen)
{
    auto title = [] {
        std::string t;
        GetPanelAttribute(PnlOgl, ATTR_TITLE, &t);
        return t;
    };
    const std::string elevation = "Tessaview 3D View - Elevation data.raw - ";
    OpenMapping(600);
    EXPECT_EQ(title().rfind("Tessaview 3D View - Elevation data.raw - Mapping map.raw - ", 0), 0u)
        << title();
    ASSERT_EQ(ClickCtrl(PnlMap, MAP_OK), 0);
    ASSERT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 0);
    EXPECT_EQ(title().rfind("Tessaview 3D View - Elevation data.raw - Mapping map.raw - ", 0), 0u);

    ASSERT_EQ(ClickMenuItem(Menu, MENU_APPLY_MAPPING), 0);
    ASSERT_EQ(MapFile, NoMapFile);
    EXPECT_EQ(title(), OglWindowTitle());
    EXPECT_EQ(title().rfind(elevation, 0), 0u) << title();
    EXPECT_EQ(title().find("Mapping"), std::string::npos) << title();

    ASSERT_EQ(ClickMenuItem(Menu, MENU_OPTIONS), 0);
    ASSERT_EQ(OperateCtrl(PnlOpt, OPT_ZBOX, 30.0), 0);
    ASSERT_EQ(ClickCtrl(PnlOpt, OPT_OK), 0);
    ASSERT_EQ(ZBox, 30.0f);
    EXPECT_EQ(title().rfind(elevation, 0), 0u) << title();
    EXPECT_EQ(title().find("Mapping"), std::string::npos) << title();
}

TEST_F(MappingDialogTest, OpeningAnotherDataFileClosesTheMappingFile)
{
    OpenMapping(600);
    RemovePopup(1);
    const int fd = MapFile;
    SetCtrlAttribute(PnlView, VIEW_MAPPED_CANVAS, ATTR_ZPLANE_POSITION, 0);
    const std::string other = WriteFile("other.raw", 64);
    ArgvFile = other.c_str();
    cbm_Open(0, 0, nullptr, 0);
    EXPECT_EQ(MapFile, NoMapFile);
    EXPECT_EQ(Checked(), 0);
    EXPECT_EQ(DoOgl, 0);
    EXPECT_TRUE(PictureInFront());
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the descriptor is closed";
    EXPECT_EQ(MapFileName, "map.raw") << "the description stays";
}

}  // namespace
