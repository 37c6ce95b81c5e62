// The image-properties dialog driven through its real controls: the pixel modes, the geometry
// that each commit recomputes, OK's check against the file, Cancel, and the help texts.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "AppTestSupport.h"
#include "app/Commands.h"
#include "app/FileSettings.h"
#include "app/PropertiesDialog.h"
#include "display/Annotations.h"
#include "display/Units.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/OglView.h"

namespace {

template <typename T> T Shown(int control)
{
    return CtrlVal<T>(PnlProp, control);
}

class PropertiesDialogTest : public ProgramPanelsTest {
protected:
    // Opens a file of `size` bytes through the open command, which shows the dialog.
    void Open(const std::string &name, std::size_t size)
    {
        path = WriteFile(name, size);
        ArgvFile = path.c_str();
        cbm_Open(0, 0, nullptr, 0);
        ASSERT_NE(FileHandle, NoFile);
        ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 1);
    }
    std::string path;
};

TEST_F(PropertiesDialogTest, EachModeSetsItsDescriptionAndTheSwitchesItAllows)
{
    Open("modes.raw", 1000);
    struct Case {
        int mode, filePixDepth, imgPixDepth, fromFloat;
        const char *vfrmt;
        int useScaling, scaling, sign, swap, ogl;
        int swappedAfter, signedAfter;  // from Swapped 1 and Signed 1 (or 0, second column)
        int signedAfterZero;
    } cases[] = {
        {8, 8, 8, 0, "%.0f", 0, 1, 1, 0, 1, 0, 1, 0},
        {16, 16, 8, 0, "%.0f", 0, 1, 1, 1, 1, 1, 1, 0},
        {30, 32, 8, 0, "%.0f", 0, 1, 1, 1, 1, 1, 1, 0},
        {24, 24, 24, 0, "%X", 0, 0, 0, 1, 0, 1, 0, 0},
        {32, 32, 32, 0, "%X", 0, 0, 0, 1, 0, 1, 0, 0},
        {9, 32, 8, 1, "%.3e", 1, 0, 0, 1, 1, 1, 1, 1},
        {11, 64, 8, 0, "%.3e", 1, 0, 0, 1, 1, 1, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        for (int signedBefore : {1, 0}) {
            // Start from the other end of the table so that the ring really changes.
            OperateCtrl(PnlProp, PROP_PIX_DEPTH, c.mode == 11 ? 8 : 11);
            Swapped = 1;
            Signed = signedBefore;
            UseScaling = 1 - c.useScaling;
            ASSERT_EQ(OperateCtrl(PnlProp, PROP_PIX_DEPTH, c.mode), 0);
            EXPECT_EQ(FilePixDepth, c.filePixDepth);
            EXPECT_EQ(ImgPixDepth, c.imgPixDepth);
            EXPECT_EQ(FromFloat, c.fromFloat);
            EXPECT_STREQ(VFrmt, c.vfrmt);
            EXPECT_EQ(UseScaling, c.useScaling);
            EXPECT_EQ(ScalingPossible, c.scaling);
            EXPECT_EQ(SignedPossible, c.sign);
            EXPECT_EQ(SwappedPossible, c.swap);
            EXPECT_EQ(OglPossible, c.ogl);
            EXPECT_EQ(Swapped, c.swappedAfter);
            EXPECT_EQ(Signed, signedBefore ? c.signedAfter : c.signedAfterZero);
            // The switches show the values and are dimmed where the mode fixes them.
            EXPECT_EQ(Shown<int>(PROP_SWAPPED), Swapped);
            EXPECT_EQ(Shown<int>(PROP_USE_SCALING), UseScaling);
            EXPECT_EQ(Shown<int>(PROP_SIGNED), Signed);
            EXPECT_EQ(CtrlAttr(PnlProp, PROP_SWAPPED, ATTR_DIMMED), 1 - c.swap);
            EXPECT_EQ(CtrlAttr(PnlProp, PROP_USE_SCALING, ATTR_DIMMED), 1 - c.scaling);
            EXPECT_EQ(CtrlAttr(PnlProp, PROP_SIGNED, ATTR_DIMMED), 1 - c.sign);
            EXPECT_EQ(MenuItemAttr(MENU_GREY_PALETTE, ATTR_DIMMED), c.imgPixDepth == 8 ? 0 : 1);
            EXPECT_EQ(MenuItemAttr(MENU_LOAD_PALETTE, ATTR_DIMMED), c.imgPixDepth == 8 ? 0 : 1);
            const int ranges = c.scaling || c.useScaling;
            EXPECT_EQ(CtrlAttr(PnlCtrl, CTRL_THUMB_MINMAX, ATTR_VISIBLE), ranges);
            EXPECT_EQ(CtrlAttr(PnlCtrl, CTRL_VIEW_MINMAX, ATTR_VISIBLE), ranges);
        }
    }
    // A dimmed switch cannot be operated: an 8-bit sample is never swapped.
    OperateCtrl(PnlProp, PROP_PIX_DEPTH, 8);
    EXPECT_EQ(OperateCtrl(PnlProp, PROP_SWAPPED, 1), UIEOperationFailed);
    EXPECT_EQ(Swapped, 0);
}

TEST_F(PropertiesDialogTest, AValueThatIsNoModeAppliesTheShownModeAgain)
{
    Open("unknown.raw", 1000);
    OperateCtrl(PnlProp, PROP_PIX_DEPTH, 24);
    FilePixDepth = 8;
    ImgPixDepth = 8;
    Signed = 1;
    SetCtrlVal(PnlProp, PROP_PIX_DEPTH, 0);  // no item holds 0: the ring keeps 24
    cb_PixDepth(PnlProp, PROP_PIX_DEPTH, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(Shown<int>(PROP_PIX_DEPTH), 24);
    EXPECT_EQ(FilePixDepth, 24);
    EXPECT_EQ(ImgPixDepth, 24);
    EXPECT_EQ(Signed, 0);
}

// After a mode change the height still counts rows of the old mode; the same width typed again
// and confirmed with Return, or with Tab, is a commit that gives the new mode's height, and OK
// then takes the description.
TEST_F(PropertiesDialogTest, TheSameWidthConfirmedAgainGivesTheNewModesHeight)
{
    Open("again.raw", 1000);
    ExpectTheSameWidthConfirmedAgain(
        {PnlProp, PROP_PIX_DEPTH, PROP_ALIGN32, PROP_SKIP, PROP_WIDTH, PROP_HEIGHT, PROP_OK},
        [] { cbm_Properties(0, 0, nullptr, 0); }, 10, 8, 100, 16, 50);
    EXPECT_EQ(Width, 10u);
    EXPECT_EQ(Height, 50u);
    EXPECT_EQ(FooterBytes(), 0);
}

TEST_F(PropertiesDialogTest, GeometryCommitsRecomputeRowsFooterAndSizes)
{
    Open("geometry.raw", 1000);
    OperateCtrl(PnlProp, PROP_PIX_DEPTH, 8);
    OperateCtrl(PnlProp, PROP_ALIGN32, 0);
    OperateCtrl(PnlProp, PROP_SKIP, 0);

    // A width gives the height from the bytes after the header.
    ASSERT_EQ(OperateCtrl(PnlProp, PROP_WIDTH, 30), 0);
    EXPECT_EQ(Width, 30u);
    EXPECT_EQ(Height, 33u);
    EXPECT_EQ(Shown<uint32_t>(PROP_HEIGHT), 33u);
    EXPECT_EQ(Shown<double>(PROP_FOOTER), 10.0);
    EXPECT_EQ(CtrlAttr(PnlCtrl, CTRL_XMAX, ATTR_MAX_VALUE), 29);
    EXPECT_EQ(CtrlAttr(PnlCtrl, CTRL_YMAX, ATTR_MAX_VALUE), 32);

    // Rows padded to 4 bytes: width 6 takes 8 bytes a row.
    OperateCtrl(PnlProp, PROP_ALIGN32, 1);
    OperateCtrl(PnlProp, PROP_WIDTH, 6);
    EXPECT_EQ(FileRowBytes, 8u);
    EXPECT_EQ(Height, 125u);
    EXPECT_EQ(Shown<double>(PROP_FOOTER), 0.0);

    // A width of 0 has no rows to divide by: the height stays.
    OperateCtrl(PnlProp, PROP_WIDTH, 0);
    EXPECT_EQ(Height, 125u);
    EXPECT_EQ(CtrlAttr(PnlCtrl, CTRL_XMAX, ATTR_MAX_VALUE), 0) << "no image, no bound";

    // A header reaching past the end leaves no rows, and a negative footer.
    OperateCtrl(PnlProp, PROP_ALIGN32, 0);
    OperateCtrl(PnlProp, PROP_SKIP, 2000);
    OperateCtrl(PnlProp, PROP_WIDTH, 10);
    EXPECT_EQ(Height, 0u);
    EXPECT_EQ(Shown<double>(PROP_FOOTER), -1000.0);

    // A height alone changes only the total.
    OperateCtrl(PnlProp, PROP_SKIP, 0);
    OperateCtrl(PnlProp, PROP_HEIGHT, 101);
    EXPECT_EQ(Width, 10u);
    EXPECT_EQ(Shown<double>(PROP_FOOTER), -10.0);
}

TEST_F(PropertiesDialogTest, APickedSizeSetsWidthAndHeightAndManualChangesNothing)
{
    Open("aligned.raw", 1200);
    OperateCtrl(PnlProp, PROP_PIX_DEPTH, 8);
    OperateCtrl(PnlProp, PROP_ALIGN32, 1);
    // Aligned 8-bit rows are counted in 4-byte words: 10 words are 40 pixels, 30 rows.
    ASSERT_EQ(OperateCtrl(PnlProp, PROP_POSSIBLE_WH, 10), 0);
    EXPECT_EQ(Width, 40u);
    EXPECT_EQ(Height, 30u);
    EXPECT_EQ(Shown<uint32_t>(PROP_WIDTH), 40u);
    EXPECT_EQ(Shown<uint32_t>(PROP_HEIGHT), 30u);
    EXPECT_EQ(Shown<double>(PROP_FOOTER), 0.0);

    ASSERT_EQ(OperateCtrl(PnlProp, PROP_POSSIBLE_WH, 0), 0);
    EXPECT_EQ(Width, 40u);
    EXPECT_EQ(Height, 30u);
}

TEST_F(PropertiesDialogTest, OkAcceptsADescriptionAsLargeAsTheFileAndRefusesOneByteMore)
{
    Open("bound.raw", 1000);
    OperateCtrl(PnlProp, PROP_PIX_DEPTH, 8);
    OperateCtrl(PnlProp, PROP_ALIGN32, 0);
    struct Case {
        uint32_t skip, width, height;
    } refused[] = {{1, 1000, 1}, {0, 1001, 1}, {2000, 10, 0}, {0, 4294967295u, 4294967295u}};
    for (const Case &c : refused) {
        SCOPED_TRACE(std::to_string(c.skip) + " " + std::to_string(c.width) + " "
                     + std::to_string(c.height));
        OperateCtrl(PnlProp, PROP_SKIP, c.skip);
        OperateCtrl(PnlProp, PROP_WIDTH, c.width);
        OperateCtrl(PnlProp, PROP_HEIGHT, c.height);
        const std::size_t before = ShownPopups().size();
        QueueMessageOk();
        ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
        ASSERT_EQ(ShownPopups().size(), before + 1);
        EXPECT_EQ(ShownPopups().back().title, "Warning !");
        EXPECT_EQ(ShownPopups().back().message,
                  "The width and height that you've set will try to read past the end of the "
                  "file !");
        EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 1) << "the dialog stays";
        std::uint32_t stored = 0;
        EXPECT_NE(RegReadDword(HKEY_CURRENT_USER, FileSettingsKey("bound.raw"), "Width", stored, 1),
                  WT_REG_OK)
            << "nothing stored";
    }
    OperateCtrl(PnlProp, PROP_SKIP, 0);
    OperateCtrl(PnlProp, PROP_WIDTH, 1000);
    OperateCtrl(PnlProp, PROP_HEIGHT, 1);
    NeedThumbUpdate = NeedViewUpdate = 0;
    ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
    EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
    EXPECT_EQ(NeedThumbUpdate, 1);
    EXPECT_EQ(NeedViewUpdate, 1);
}

// A file that changed size on disk after it was opened: the dialog shows the size it has when the
// dialog opens, with the footer and the size list of that size, and OK checks the description
// against it, also when the file changes while the dialog is up.
TEST_F(PropertiesDialogTest, TheDialogTakesTheFilesSizeNowAndOkChecksAgainstIt)
{
    Open("cut.raw", 1000);
    OperateCtrl(PnlProp, PROP_PIX_DEPTH, 8);
    OperateCtrl(PnlProp, PROP_ALIGN32, 0);
    OperateCtrl(PnlProp, PROP_SKIP, 0);
    OperateCtrl(PnlProp, PROP_WIDTH, 10);  // 100 rows
    ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
    ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
    const auto expectRefused = [](const char *when) {
        SCOPED_TRACE(when);
        const std::size_t before = ShownPopups().size();
        QueueMessageOk();
        ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
        ASSERT_EQ(ShownPopups().size(), before + 1);
        EXPECT_EQ(ShownPopups().back().title, "Warning !");
        EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 1) << "the dialog stays";
    };

    // Cut to 600 bytes, then Ctrl+I.
    std::filesystem::resize_file(path, 600);
    cbm_Properties(0, 0, nullptr, 0);
    ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 1);
    EXPECT_EQ(FileSize, 600u);
    EXPECT_EQ(Shown<double>(PROP_FILE_SIZE), 600.0);
    EXPECT_EQ(Shown<double>(PROP_FOOTER), -400.0);
    EXPECT_EQ(SQ, 600u) << "the size list counts the bytes there are";
    expectRefused("cut before the dialog");
    OperateCtrl(PnlProp, PROP_HEIGHT, 60);
    ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
    EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0) << "60 rows fit";

    // Cut to 500 bytes while the dialog is up.
    cbm_Properties(0, 0, nullptr, 0);
    std::filesystem::resize_file(path, 500);
    expectRefused("cut while the dialog is up");
    EXPECT_EQ(Shown<double>(PROP_FILE_SIZE), 500.0);
    EXPECT_EQ(Shown<double>(PROP_FOOTER), -100.0);
    OperateCtrl(PnlProp, PROP_HEIGHT, 50);
    ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
    EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);

    // Grown to 2000 bytes: the new bytes can be described.
    std::filesystem::resize_file(path, 2000);
    cbm_Properties(0, 0, nullptr, 0);
    EXPECT_EQ(Shown<double>(PROP_FILE_SIZE), 2000.0);
    OperateCtrl(PnlProp, PROP_HEIGHT, 200);
    ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
    EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
    std::uint32_t stored = 0;
    RegReadDword(HKEY_CURRENT_USER, FileSettingsKey("cut.raw"), "Height", stored, 1);
    EXPECT_EQ(stored, 200u);
}

// What the program writes on its standard error while `run` runs.
std::string StderrOf(const std::function<void()> &run)
{
    std::fflush(stderr);
    std::FILE *kept = std::tmpfile();
    const int saved = dup(fileno(stderr));
    dup2(fileno(kept), fileno(stderr));
    run();
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    close(saved);
    std::string text;
    std::rewind(kept);
    for (int c; (c = std::fgetc(kept)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(kept);
    return text;
}

// OK on the description a file starts with, with nothing stored (0 x 0): the thumbnail and the
// view of no pixels are not painted, and nothing is said about painting them.
TEST_F(PropertiesDialogTest, OkOnADescriptionOfNoPixelsPaintsNothingAndSaysNothing)
{
    Open("nothing.raw", 1000);
    ASSERT_EQ(Width, 0u);
    ASSERT_EQ(Height, 0u);
    const std::string said = StderrOf([] { ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0); });
    EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
    EXPECT_EQ(said.find("QPainter"), std::string::npos) << said;
}

TEST_F(PropertiesDialogTest, OkTakesTheArrowAndShowsACentreForATargetOfZero)
{
    Open("arrow.raw", 1000);
    OperateCtrl(PnlProp, PROP_PIX_DEPTH, 8);
    OperateCtrl(PnlProp, PROP_WIDTH, 40);  // 40 x 25
    EXPECT_EQ(Shown<int>(PROP_ARROW_X), 20) << "a target of 0 shows the centre";
    EXPECT_EQ(Shown<int>(PROP_ARROW_Y), 12);
    OperateCtrl(PnlProp, PROP_ARROW_TEXT, std::string("North"));
    EXPECT_EQ(ArrowText, "") << "the arrow is taken only by OK";
    ClickCtrl(PnlProp, PROP_OK);
    EXPECT_EQ(ArrowText, "North");
    EXPECT_EQ(ArrowX, 20);
    EXPECT_EQ(ArrowY, 12);
}

TEST_F(PropertiesDialogTest, UnitsCommitAtOnceAndTextsStopAt255Bytes)
{
    Open("units.raw", 1000);
    OperateCtrl(PnlProp, PROP_UNITS_PER_PIXEL, 0.25);
    EXPECT_FLOAT_EQ(UnitsPerPixel, 0.25f);
    OperateCtrl(PnlProp, PROP_UNIT, std::string("km"));
    EXPECT_EQ(Unit, "km");
    NeedViewUpdate = 0;
    OperateCtrl(PnlProp, PROP_VERT_UNIT, std::string("m"));
    EXPECT_EQ(VertUnit, "m");
    EXPECT_EQ(NeedViewUpdate, 1);
    OperateCtrl(PnlProp, PROP_UNIT, std::string(300, 'u'));
    EXPECT_EQ(Unit.size(), 255u);
    // Two-byte characters are never cut in half.
    std::string accents;
    for (int i = 0; i < 130; i++)
        accents += "\xC3\xA9";
    OperateCtrl(PnlProp, PROP_VERT_UNIT, accents);
    EXPECT_LE(VertUnit.size(), 255u);
    EXPECT_EQ(VertUnit.size() % 2, 0u);
}

TEST_F(PropertiesDialogTest, CancelAndTheCloseBoxKeepTheCommitsAndStoreNothing)
{
    Open("cancel.raw", 1000);
    OperateCtrl(PnlProp, PROP_PIX_DEPTH, 8);
    OperateCtrl(PnlProp, PROP_WIDTH, 100);
    ClickCtrl(PnlProp, PROP_OK);  // stores width 100
    ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);

    ArgvFile = path.c_str();
    cbm_Open(0, 0, nullptr, 0);
    OperateCtrl(PnlProp, PROP_WIDTH, 50);
    OperateCtrl(PnlProp, PROP_ARROW_TEXT, std::string("lost"));
    ClickCtrl(PnlProp, PROP_CANCEL);
    EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
    EXPECT_EQ(Width, 50u) << "commits stay";
    EXPECT_EQ(ArrowText, "") << "the arrow is dropped";
    std::uint32_t stored = 0;
    RegReadDword(HKEY_CURRENT_USER, FileSettingsKey("cancel.raw"), "Width", stored, 1);
    EXPECT_EQ(stored, 100u);

    // The next open restores what OK stored; the close box is Cancel too.
    ArgvFile = path.c_str();
    cbm_Open(0, 0, nullptr, 0);
    EXPECT_EQ(Width, 100u);
    cbp_Properties(PnlProp, EVENT_CLOSE, nullptr, 0, 0);
    EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);

    // Esc in a box is Cancel too: the typed arrow goes, nothing is stored.
    ArgvFile = path.c_str();
    cbm_Open(0, 0, nullptr, 0);
    OperateCtrl(PnlProp, PROP_ARROW_TEXT, std::string("lost"));
    ASSERT_EQ(PressKey(PnlProp, PROP_ARROW_TEXT, VAL_ESC_VKEY), 0);
    EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
    EXPECT_EQ(ArrowText, "");
}

TEST_F(PropertiesDialogTest, ARightClickShowsEachControlsHelp)
{
    Open("help.raw", 10);
    OperateCtrl(PnlProp, PROP_PIX_DEPTH, 16);  // every switch operable, none dimmed
    const std::pair<int, const char *> helps[] = {
        {PROP_WIDTH, "Width of the image - Help"},
        {PROP_HEIGHT, "Height of the image - Help"},
        {PROP_PIX_DEPTH, "Pixel Depth Help"},
        {PROP_SWAPPED, "Swap bytes Help"},
        {PROP_SKIP, "Header skip Help"},
        {PROP_FOOTER, "Footer skip Help"},
        {PROP_ALIGN32, "32 bit alignment Help"},
        {PROP_USE_SCALING, "Use Scaling Help"},
        {PROP_SIGNED, "Interpret as signed integers Help"},
        {PROP_POSSIBLE_WH, "Possible Width and Height Help"},
        {PROP_EFFECT, "Effect Help"},
        {PROP_UNITS_PER_PIXEL, "Advanced Options Help"},
        {PROP_ARROW_X, "Advanced Options Help"},
    };
    for (const auto &[control, title] : helps) {
        SCOPED_TRACE(title);
        const std::size_t before = ShownPopups().size();
        QueueMessageOk();
        RightClickCtrl(PnlProp, control);
        ASSERT_EQ(ShownPopups().size(), before + 1);
        EXPECT_EQ(ShownPopups().back().title, title);
    }
    const std::size_t before = ShownPopups().size();
    RightClickCtrl(PnlProp, PROP_OK);
    RightClickCtrl(PnlProp, PROP_CANCEL);
    EXPECT_EQ(ShownPopups().size(), before) << "OK and Cancel have no help";
}

}  // namespace
