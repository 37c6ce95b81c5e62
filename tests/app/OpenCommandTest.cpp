// The open command: the file it takes, what it resets, the settings it reads back for the
// file's name and what a failed or cancelled open leaves behind.

#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "AppTestSupport.h"
#include "support/FifoWatchdog.h"
#include "app/Commands.h"
#include "app/PictureCommands.h"
#include "app/FileSettings.h"
#include "app/PropertiesDialog.h"
#include "app/Settings.h"
#include "display/Annotations.h"
#include "display/Readout.h"
#include "display/Units.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "geo/Grid.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/OglView.h"

namespace {

class OpenCommandTest : public ProgramPanelsTest {
protected:
    void OpenPath(const std::string &path)
    {
        // The path is kept in a member because ArgvFile holds only the c_str() pointer, which
        // stays valid only while this string lives and is not changed.
        argv = path;
        ArgvFile = argv.c_str();
        // Opens whatever ArgvFile names; the tests pass a missing, unreadable or special path here
        // as well as real files, so nothing is asserted.
        cbm_Open(0, 0, nullptr, 0);
    }
    // Writes and opens a file; the dialog must then be up.
    void OpenNew(const std::string &name, std::size_t size)
    {
        // WriteFile returns the full path it wrote, which later tests rebuild as configHome plus
        // the name; the dialog being visible is what shows that the open succeeded.
        OpenPath(WriteFile(name, size));
        ASSERT_NE(FileHandle, NoFile);
        ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 1);
    }
    void Ok()
    {
        // OK hides the dialog only when it accepts the description, so a still-visible dialog
        // means the values were refused.
        ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
        ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0) << "OK refused the description";
    }
    // True when the value exists under the file's settings key as either a DWORD or a string; the
    // string read runs only if the DWORD read fails.
    static bool Stored(const std::string &fileName, const char *value)
    {
        std::uint32_t bits = 0;
        std::string text;
        const RegKeyPath key = FileSettingsKey(fileName);
        return RegReadDword(HKEY_CURRENT_USER, key, value, bits, 1) == WT_REG_OK
               || WT_RegReadString(HKEY_CURRENT_USER, key, value, text, 4096) == WT_REG_OK;
    }
    std::string argv;
};

TEST_F(OpenCommandTest, OpeningResetsTheFilesStateAndShowsTheDialog)
{
    // Sets the state a previous file could leave: 3D view on, profile points, a save path, open
    // windows and enabled 3D menu items; the open must reset all of it.
    DoOgl = 1;
    ProfileX[0] = ProfileX[1] = ProfileY[0] = ProfileY[1] = 5;
    SavePath = "/tmp/old.png";
    DisplayPanel(PnlView);
    DisplayPanel(PnlPrf);
    DisplayPanel(PnlOgl);
    SetMenuBarAttribute(Menu, MENU_OGL_VIEW, ATTR_CHECKED, 1);
    // The commands that need the 3D view, offered while it was on.
    const int oglItems[] = {MENU_SAVE_OGL_AS, MENU_PRINT_OGL, MENU_COPY_OGL, MENU_APPLY_MAPPING};
    for (int item : oglItems)
        SetMenuBarAttribute(Menu, item, ATTR_DIMMED, 0);
    // A click's readouts of the previous file.
    SetCtrlVal(PnlCtrl, CTRL_CLICK_X, 120);
    SetCtrlVal(PnlCtrl, CTRL_CLICK_Y, 45);
    SetCtrlVal(PnlCtrl, CTRL_CLICK_VALUE, "0xFF8000");
    SetCtrlAttribute(PnlCtrl, CTRL_CLICK_VALUE, ATTR_TEXT_BGCOLOR, 0xFF8000);
    SetCtrlVal(PnlCtrl, CTRL_CLICK_LATLON,
               "Click: 45\xC2\xB0"
               "30'00\"N 6\xC2\xB0"
               "00'00\"E");
    SetCtrlAttribute(PnlCtrl, CTRL_CLICK_LATLON, ATTR_VISIBLE, 1);
    // A zero-byte file: the open must still succeed and show the dialog.
    OpenNew("reset.raw", 0);

    EXPECT_EQ(FileName, "reset.raw");
    EXPECT_EQ(FileSize, 0u) << "an empty file opens";
    EXPECT_EQ(DoOgl, 0);
    for (int i : {0, 1}) {
        EXPECT_EQ(ProfileX[i], -1);
        EXPECT_EQ(ProfileY[i], -1);
    }
    EXPECT_TRUE(SavePath.empty());
    for (int p : {PnlView, PnlPrf, PnlOgl})
        EXPECT_EQ(PanelAttr(p, ATTR_VISIBLE), 0);
    for (int item : {MENU_SAVE_VIEW_AS, MENU_COPY_VIEW, MENU_PRINT_VIEW, MENU_OGL_VIEW})
        EXPECT_EQ(MenuItemAttr(item, ATTR_DIMMED), 1) << "item " << item;
    EXPECT_EQ(MenuItemAttr(MENU_OGL_VIEW, ATTR_CHECKED), 0);
    for (int item : oglItems)
        EXPECT_EQ(MenuItemAttr(item, ATTR_DIMMED), 1) << "the 3D view is off: item " << item;
    EXPECT_EQ(MenuItemAttr(MENU_PROPERTIES, ATTR_DIMMED), 0);
    EXPECT_EQ(GetCtrlString(PnlProp, PROP_FILE_NAME), "reset.raw");
    EXPECT_EQ(CtrlAttr<std::string>(PnlCtrl, CTRL_THUMBNAIL, ATTR_LABEL_TEXT), "reset.raw");
    EXPECT_EQ(DoubleVal(PnlProp, PROP_FILE_SIZE), 0.0);
    // The readouts named a point of the previous file: they are back as they start.
    EXPECT_EQ(CtrlVal(PnlCtrl, CTRL_CLICK_X), 0);
    EXPECT_EQ(CtrlVal(PnlCtrl, CTRL_CLICK_Y), 0);
    EXPECT_EQ(GetCtrlString(PnlCtrl, CTRL_CLICK_VALUE), "");
    // The value readout's background colour returns to ReadoutBackground, not just its text to
    // empty.
    EXPECT_EQ(CtrlAttr(PnlCtrl, CTRL_CLICK_VALUE, ATTR_TEXT_BGCOLOR), ReadoutBackground);
    EXPECT_EQ(GetCtrlString(PnlCtrl, CTRL_CLICK_LATLON), "");
    EXPECT_EQ(CtrlAttr(PnlCtrl, CTRL_CLICK_LATLON, ATTR_VISIBLE), 0);
}

TEST_F(OpenCommandTest, TheDialogStartsInTheLastFolderAndACancelChangesNothing)
{
    OpenNew("first.raw", 100);
    // Cancelling keeps first.raw open, so the later cancelled dialog can be checked against it.
    ClickCtrl(PnlProp, PROP_CANCEL);
    const std::string before = PathName;
    const int handle = FileHandle;

    // The queued answer makes the file dialog report no selection; its request is recorded in
    // ShownPopups for the checks below.
    QueueFileSelection(VAL_NO_FILE_SELECTED);
    cbm_Open(0, 0, nullptr, 0);
    ASSERT_EQ(ShownPopups().size(), 1u);
    const PopupRequest &r = ShownPopups()[0];
    EXPECT_EQ(r.kind, PopupRequest::FileSelect);
    // first.raw was written into configHome, so that is the last folder the dialog starts in.
    EXPECT_EQ(r.defaultDirectory, configHome);
    EXPECT_EQ(r.defaultFileSpec, "*.raw;*.bin");
    EXPECT_EQ(r.fileTypeList, "*.raw;*.bin");
    EXPECT_EQ(r.buttonLabel, VAL_LOAD_BUTTON);
    EXPECT_EQ(PathName, before) << "a cancelled dialog keeps the path";
    EXPECT_EQ(FileHandle, handle) << "and the open file";
    EXPECT_EQ(FileName, "first.raw");
    EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);

    // A chosen file is opened like a named one.
    const std::string second = WriteFile("second.bin", 7);
    // This time the dialog returns second.bin; its 7-byte size and name must replace first.raw's.
    QueueFileSelection(VAL_EXISTING_FILE_SELECTED, second);
    cbm_Open(0, 0, nullptr, 0);
    EXPECT_EQ(PathName, second);
    EXPECT_EQ(FileName, "second.bin");
    EXPECT_EQ(FileSize, 7u);
    EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 1);
}

// The new file is opened before the shown one is let go: one that cannot be read leaves the
// shown file open, with its name, pictures and windows, and every command still works on it.
TEST_F(OpenCommandTest, AFailedOpenLeavesTheShownFileOpenAndUsable)
{
    const std::string dir = configHome + "/folder.raw";
    std::filesystem::create_directory(dir);
    const std::string locked = WriteFile("locked.raw", 10);
    chmod(locked.c_str(), 0);
    const std::string fifo = configHome + "/pipe.raw";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    FifoWatchdog watchdog(fifo);
    struct Case {
        const char *what;
        std::string path;
        std::string name;
    } cases[] = {
        {"missing", configHome + "/missing.raw", "missing.raw"},
        {"directory", dir, "folder.raw"},
        {"unreadable", locked, "locked.raw"},
        {"a FIFO without a writer", fifo, "pipe.raw"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "unreadable" && geteuid() == 0)
            continue;  // the superuser reads any file
        // Each round starts from a fresh good.raw, described with width 10, drawn and given a
        // profile point, then records its thumbnail label, view title and handle to compare after
        // the failed open.
        OpenNew("good.raw", 100);
        const std::string good = PathName;
        OperateCtrl(PnlProp, PROP_WIDTH, 10);
        Ok();
        ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
        ASSERT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 1);
        ProfileX[0] = ProfileY[0] = 3;
        const std::string label = CtrlAttr<std::string>(PnlCtrl, CTRL_THUMBNAIL, ATTR_LABEL_TEXT);
        ASSERT_NE(label.find("good.raw"), std::string::npos);
        const std::string title = PanelTitle(PnlView);
        const int handle = FileHandle;
        const std::size_t before = ShownPopups().size();
        // Answers the "Could not read file" message so the failed open returns.
        QueueMessageOk();
        OpenPath(c.path);
        ASSERT_EQ(ShownPopups().size(), before + 1);
        EXPECT_EQ(ShownPopups().back().title, "Error");
        EXPECT_EQ(ShownPopups().back().message, "Could not read file");
        EXPECT_EQ(FileHandle, handle) << "the shown file stays open";
        EXPECT_EQ(FileSize, 100u);
        EXPECT_EQ(FileName, "good.raw");
        EXPECT_EQ(PathName, good);
        EXPECT_EQ(CtrlAttr<std::string>(PnlCtrl, CTRL_THUMBNAIL, ATTR_LABEL_TEXT), label);
        EXPECT_EQ(PanelTitle(PnlView), title);
        EXPECT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 1) << "the view stays";
        EXPECT_EQ(ProfileX[0], 3) << "the profile point stays";
        EXPECT_EQ(GetCtrlString(PnlProp, PROP_FILE_NAME), "good.raw");
        EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
        EXPECT_EQ(MenuItemAttr(MENU_PROPERTIES, ATTR_DIMMED), 0);

        // Redraw reads the shown file, Ctrl+I describes it and its OK stores under its name,
        // nothing under the name of the file that failed.
        ReadsSeen = 0;
        RawPositionedRead = CountReads;
        // Without a pending update the redraw might read nothing, and the check below could not
        // tell whether the shown file is still readable.
        NeedViewUpdate = 1;  // as a move leaves it
        ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
        EXPECT_GT(ReadsSeen, 0);
        RawPositionedRead = SystemPositionedRead;
        cbm_Properties(0, 0, nullptr, 0);
        ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 1);
        EXPECT_EQ(CtrlVal<uint32_t>(PnlProp, PROP_WIDTH), 10u);
        OperateCtrl(PnlProp, PROP_WIDTH, 20);
        Ok();
        std::uint32_t stored = 0;
        EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, FileSettingsKey("good.raw"), "Width", stored, 1),
                  WT_REG_OK);
        EXPECT_EQ(stored, 20u);
        // Neither a DWORD nor a string may exist under the failed file's name, in case OK stored
        // there instead.
        EXPECT_FALSE(Stored(c.name, "Width"));
        EXPECT_FALSE(Stored(c.name, "PixDepth"));
        // Clears the profile point so the next round's open starts from the same state.
        ProfileX[0] = ProfileY[0] = -1;
    }
    EXPECT_FALSE(watchdog.Freed()) << "the open waited for a writer";
}

// The view's value range names the file whose view was read: an open clears it with the other
// readouts, and OK of the new file does not bring it back.
TEST_F(OpenCommandTest, TheViewsRangeGoesWithTheFileItWasReadFrom)
{
    std::string samples;
    // Each sample is written low byte first: 31299 gives 67 (v & 0xFF) and then 122 (v >> 8),
    // since 122 × 256 + 67 = 31299.
    for (int v : {1000, 31299, 5000, 7000})
        samples += std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    OpenDescribed("deep.raw", samples, 16, 2);
    ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
    // The range is the smallest and largest of the four samples, 1000 and 31299.
    ASSERT_EQ(GetCtrlString(PnlCtrl, CTRL_VIEW_MINMAX), "View Min/Max: 1000/31299");

    OpenNew("flat.raw", 100);
    // The open alone must clear the text, before any OK or redraw.
    EXPECT_EQ(GetCtrlString(PnlCtrl, CTRL_VIEW_MINMAX), "");
    EXPECT_EQ(ViewMinMaxText, "") << "nor in the 3D window's title";
    OperateCtrl(PnlProp, PROP_PIX_DEPTH, 8);
    OperateCtrl(PnlProp, PROP_WIDTH, 10);
    Ok();
    EXPECT_EQ(GetCtrlString(PnlCtrl, CTRL_VIEW_MINMAX), "");
    ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
    // Only a redraw of flat.raw fills the range again, from that file's own samples.
    EXPECT_EQ(GetCtrlString(PnlCtrl, CTRL_VIEW_MINMAX), "View Min/Max: 0/0");
}

TEST_F(OpenCommandTest, OkStoresTheSixteenValuesAndAReopenReadsThemBack)
{
    OpenNew("stored.raw", 4000);
    OperateCtrl(PnlProp, PROP_PIX_DEPTH, 16);
    OperateCtrl(PnlProp, PROP_USE_SCALING, 1);
    OperateCtrl(PnlProp, PROP_SWAPPED, 1);
    OperateCtrl(PnlProp, PROP_SIGNED, 1);
    OperateCtrl(PnlProp, PROP_EFFECT, 3);
    OperateCtrl(PnlProp, PROP_SKIP, 16);
    // The height is derived: (4000 − 16) / 2 = 1992 samples, and 1992 / 62 = 32 rows, so Height is
    // stored as 32.
    OperateCtrl(PnlProp, PROP_WIDTH, 62);  // 62 x 32 16-bit samples after 16 bytes
    OperateCtrl(PnlProp, PROP_UNITS_PER_PIXEL, 0.5);
    OperateCtrl(PnlProp, PROP_UNIT, std::string("km"));
    OperateCtrl(PnlProp, PROP_VERT_UNIT, std::string("m"));
    OperateCtrl(PnlProp, PROP_ARROW_TEXT, std::string("North"));
    OperateCtrl(PnlProp, PROP_ARROW_X, 7);
    OperateCtrl(PnlProp, PROP_ARROW_Y, 9);
    Ok();

    // Every value with its type.
    const RegKeyPath key = FileSettingsKey("stored.raw");
    // UnitsPerPixel is stored as the IEEE-754 single-precision bit pattern of 0.5, which is
    // 0x3F000000.
    const std::pair<const char *, std::uint32_t> dwords[] = {
        {"UnitsPerPixel", 0x3F000000},
        {"ArrowX", 7},
        {"ArrowY", 9},
        {"Align32", 0},
        {"Swapped", 1},
        {"UseScaling", 1},
        {"Signed", 1},
        {"Effect", 3},
        {"PixDepth", 16},
        {"PossibleWH", 0},
        {"Width", 62},
        {"Height", 32},
        {"Skip", 16},
    };
    for (const auto &[name, expected] : dwords) {
        // Starts from a value none of the expected entries has, so a read that leaves it unchanged
        // fails the check.
        std::uint32_t got = 0xDEADBEEF;
        EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, key, name, got, 1), WT_REG_OK) << name;
        EXPECT_EQ(got, expected) << name;
    }
    const std::pair<const char *, const char *> texts[] = {
        {"Unit", "km"}, {"VertUnit", "m"}, {"ArrowText", "North"}};
    for (const auto &[name, expected] : texts) {
        std::string got;
        EXPECT_EQ(WT_RegReadString(HKEY_CURRENT_USER, key, name, got, 256), WT_REG_OK) << name;
        EXPECT_EQ(got, expected) << name;
    }

    // Another description in force, then the file again: all of it comes back, in the dialog
    // too.
    OpenNew("other.raw", 100);
    OperateCtrl(PnlProp, PROP_PIX_DEPTH, 8);
    OperateCtrl(PnlProp, PROP_EFFECT, 0);
    OperateCtrl(PnlProp, PROP_SKIP, 0);
    OperateCtrl(PnlProp, PROP_WIDTH, 10);
    OperateCtrl(PnlProp, PROP_UNIT, std::string("Pix"));
    Ok();
    OpenPath(configHome + "/stored.raw");
    EXPECT_EQ(FilePixDepth, 16);
    EXPECT_EQ(Width, 62u);
    EXPECT_EQ(Height, 32u);
    EXPECT_EQ(Skip, 16u);
    EXPECT_EQ(Swapped, 1);
    EXPECT_EQ(UseScaling, 1) << "read after the mode, which had cleared it";
    EXPECT_EQ(Signed, 1);
    EXPECT_EQ(Effect, 3);
    EXPECT_FLOAT_EQ(UnitsPerPixel, 0.5f);
    EXPECT_EQ(Unit, "km");
    EXPECT_EQ(VertUnit, "m");
    EXPECT_EQ(ArrowText, "North");
    EXPECT_EQ(ArrowX, 7);
    EXPECT_EQ(CtrlVal(PnlProp, PROP_PIX_DEPTH), 16);
    EXPECT_EQ(CtrlVal(PnlProp, PROP_USE_SCALING), 1);
    EXPECT_EQ(CtrlVal(PnlProp, PROP_EFFECT), 3);
    EXPECT_EQ(GetCtrlString(PnlProp, PROP_UNIT), "km");
}

TEST_F(OpenCommandTest, TheLongestTextsAndTheImageCornersComeBack)
{
    OpenNew("long.raw", 100);
    const std::string unit(255, 'u'), arrow(255, 'a');
    OperateCtrl(PnlProp, PROP_WIDTH, 10);
    OperateCtrl(PnlProp, PROP_UNIT, unit);
    // The unit comes before the arrow text for the same reason the existing comment gives.
    OperateCtrl(PnlProp, PROP_ARROW_TEXT, arrow);  // last: a geometry commit shows ArrowText again
    Ok();
    // The corners are stored by the Grid dialog; the open command reads them back.
    const RegKeyPath key = FileSettingsKey("long.raw");
    const double corners[] = {1.5, -2.25, 1e6, -1e-3};
    const char *names[] = {"UpLeftX", "UpLeftY", "LowRightX", "LowRightY"};
    // Each corner is written as the raw bytes of one double, which the open command reads back bit
    // for bit.
    for (int i = 0; i < 4; i++)
        WT_RegWriteBinary(HKEY_CURRENT_USER, key, names[i], &corners[i], sizeof(double));

    OpenNew("short.raw", 100);
    OperateCtrl(PnlProp, PROP_UNIT, std::string("km"));
    OperateCtrl(PnlProp, PROP_ARROW_TEXT, std::string("x"));
    Ok();
    // Zeroing the corners first means only the reopen can restore them.
    UpLeftX = UpLeftY = LowRightX = LowRightY = 0;
    OpenPath(configHome + "/long.raw");
    EXPECT_EQ(Unit, unit);
    EXPECT_EQ(ArrowText, arrow);
    EXPECT_EQ(UpLeftX, 1.5);
    EXPECT_EQ(UpLeftY, -2.25);
    EXPECT_EQ(LowRightX, 1e6);
    EXPECT_EQ(LowRightY, -1e-3);
}

TEST_F(OpenCommandTest, AFirstTimeFileInheritsTheDescriptionWithTheModesDefaults)
{
    OpenNew("known.raw", 1000);
    OperateCtrl(PnlProp, PROP_PIX_DEPTH, 16);
    OperateCtrl(PnlProp, PROP_USE_SCALING, 1);
    OperateCtrl(PnlProp, PROP_WIDTH, 20);
    OperateCtrl(PnlProp, PROP_UNIT, std::string("m"));
    Ok();
    // fresh.raw has no stored key, so the description in force from known.raw carries over:
    // 16-bit, width 20, unit m.
    OpenNew("fresh.raw", 1000);
    EXPECT_EQ(FilePixDepth, 16);
    EXPECT_EQ(Width, 20u);
    EXPECT_EQ(Unit, "m");
    // Scaling was set for known.raw but is 0 here, because reapplying the 16-bit mode clears it.
    EXPECT_EQ(UseScaling, 0) << "the shown mode is applied again";
}

// The stored mode commits through the dialog's mode ring first, so that the stored size-list
// choice then commits on the mode's own list; the stored sizes come after and override it.
TEST_F(OpenCommandTest, TheModeThenTheSizeChoiceCommitThroughTheDialogAndTheSizesOverrideThem)
{
    // 4000 bytes are 2000 16-bit samples: the choice 40 gives 40 x 50 (on the 8-bit list of
    // 4000 samples it would give 40 x 100).
    struct Case {
        const char *name;
        bool storedSize;
        std::uint32_t width, height;
    } cases[] = {
        {"choice.raw", false, 40, 50},
        {"sized.raw", true, 25, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RegKeyPath key = FileSettingsKey(c.name);
        // Only the mode, the size choice and scaling are stored; the sized case adds explicit
        // Width and Height.
        RegWriteDword(HKEY_CURRENT_USER, key, "PixDepth", 16, 1);
        RegWriteDword(HKEY_CURRENT_USER, key, "PossibleWH", 40, 1);
        RegWriteDword(HKEY_CURRENT_USER, key, "UseScaling", 1, 1);
        if (c.storedSize) {
            RegWriteDword(HKEY_CURRENT_USER, key, "Width", 25, 1);
            RegWriteDword(HKEY_CURRENT_USER, key, "Height", 10, 1);
        }
        // Leaves the dialog's ring at 8-bit, so a stored 16 must change the mode through the ring
        // before the size choice is read.
        OperateCtrl(PnlProp, PROP_PIX_DEPTH, 8);  // what the previous file left
        // Stale sizes that neither case expects, so each result must come from the open.
        Width = 7;
        Height = 3;
        OpenNew(c.name, 4000);
        EXPECT_EQ(FilePixDepth, 16) << "the mode's commit ran";
        EXPECT_EQ(UseScaling, 1) << "read after the mode, which cleared it";
        EXPECT_EQ(CtrlVal(PnlProp, PROP_POSSIBLE_WH), 40);
        // choice.raw takes 40 × 50 from the list entry; sized.raw's stored 25 × 10 replaces the
        // list's result.
        EXPECT_EQ(Width, c.width);
        EXPECT_EQ(Height, c.height);
        EXPECT_EQ(CtrlVal<uint32_t>(PnlProp, PROP_WIDTH), c.width)
            << "the sizes are shown in the dialog";
        EXPECT_EQ(CtrlVal<uint32_t>(PnlProp, PROP_HEIGHT), c.height);
        ClickCtrl(PnlProp, PROP_CANCEL);
    }
}

TEST_F(OpenCommandTest, StoredSwitchesThatTheModeFixesAreForcedBack)
{
    struct Case {
        int mode;
        std::uint32_t swapped, useScaling, sign;
        int swappedAfter, useScalingAfter, signedAfter;
    } cases[] = {
        {8, 1, 1, 1, 0, 1, 1},   // an 8-bit sample is never swapped
        {16, 1, 1, 0, 1, 1, 0},  // a 16-bit one keeps what was stored
        {24, 1, 1, 1, 1, 0, 0},  // RGB: no sign, no scaling
        {32, 0, 1, 1, 0, 0, 0},  // RGBA likewise
        {9, 1, 0, 0, 1, 1, 1},   // float: always scaled and signed
        {11, 0, 0, 0, 0, 1, 1},  // double likewise
    };
    // Each mode stores all three switches against what it allows; the "After" fields are what the
    // open must leave in both the globals and the dialog.
    for (const Case &c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        const std::string name = "forced" + std::to_string(c.mode) + ".raw";
        const RegKeyPath key = FileSettingsKey(name);
        RegWriteDword(HKEY_CURRENT_USER, key, "PixDepth", c.mode, 1);
        RegWriteDword(HKEY_CURRENT_USER, key, "Swapped", c.swapped, 1);
        RegWriteDword(HKEY_CURRENT_USER, key, "UseScaling", c.useScaling, 1);
        RegWriteDword(HKEY_CURRENT_USER, key, "Signed", c.sign, 1);
        OpenNew(name, 64);
        EXPECT_EQ(Swapped, c.swappedAfter);
        EXPECT_EQ(UseScaling, c.useScalingAfter);
        EXPECT_EQ(Signed, c.signedAfter);
        EXPECT_EQ(CtrlVal(PnlProp, PROP_SWAPPED), c.swappedAfter);
        EXPECT_EQ(CtrlVal(PnlProp, PROP_USE_SCALING), c.useScalingAfter);
        EXPECT_EQ(CtrlVal(PnlProp, PROP_SIGNED), c.signedAfter);
        ClickCtrl(PnlProp, PROP_CANCEL);
    }
}

TEST_F(OpenCommandTest, FilesShareSettingsByTheirExactBareName)
{
    std::filesystem::create_directory(configHome + "/one");
    std::filesystem::create_directory(configHome + "/two");
    // Stored under the bare name Scan.raw; the folder plays no part in the key.
    OpenNew("one/Scan.raw", 1000);
    OperateCtrl(PnlProp, PROP_PIX_DEPTH, 8);
    OperateCtrl(PnlProp, PROP_WIDTH, 25);
    Ok();
    // Another description in force.
    OpenNew("reset.raw", 1000);
    OperateCtrl(PnlProp, PROP_WIDTH, 50);
    Ok();

    // two/Scan.raw has the same bare name, so it reads one/Scan.raw's width 25, although
    // reset.raw's 50 was in force.
    OpenNew("two/Scan.raw", 1000);
    EXPECT_EQ(Width, 25u) << "the same bare name in another folder";
    ClickCtrl(PnlProp, PROP_CANCEL);
    OpenNew("reset.raw", 1000);
    EXPECT_EQ(Width, 50u);
    ClickCtrl(PnlProp, PROP_CANCEL);
    // scan.raw has no key of its own, since case counts, so it keeps the 50 that the reopened
    // reset.raw put in force.
    OpenNew("scan.raw", 1000);
    EXPECT_EQ(Width, 50u) << "names differing in case are two files";
    ClickCtrl(PnlProp, PROP_CANCEL);

    // A backslash inside a name stays inside its key.
    OpenNew("back\\slash.raw", 1000);
    OperateCtrl(PnlProp, PROP_WIDTH, 40);
    Ok();
    std::uint32_t stored = 0;
    // The whole name is one key under RegPath, so the value is found there with its backslash.
    EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, RegKey(RegKeyPath(RegPath), "back\\slash.raw"),
                           "Width", stored, 1),
              WT_REG_OK);
    EXPECT_EQ(stored, 40u);
    // A key split at the backslash, back then slash.raw, must not hold the value.
    EXPECT_NE(RegReadDword(HKEY_CURRENT_USER, RegKey(RegKeyPath(RegPath), "back", "slash.raw"),
                           "Width", stored, 1),
              WT_REG_OK);
}

}  // namespace
