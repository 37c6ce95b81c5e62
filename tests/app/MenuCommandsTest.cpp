// The Skip and Resample reductions and the properties command, chosen with the mouse in the
// menus and with their shortcut keys; on a small real file, with the real builders.

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/Commands.h"
#include "app/ViewWindow.h"
#include "display/Buffers.h"
#include "display/Thumbnail.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "platform/testing/MenuInput.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// A 40 x 8 grey file of 2 x 2 blocks: block (i, j) holds 4 x (i + 4j) at its top left, and 40,
// 80 and 120 more in the other three bytes, so that a block's sample is 4 x (i + 4j) and its
// mean 60 more. Opened, described, and viewed at zoom 2 in a 4 x 4 view. (An
// image narrower than 20 pixels would narrow the control window, and its menu bar, to 20.)
class MenuCommandsTest : public ProgramPanelsTest {
protected:
    void SetUp() override
    {
        ProgramPanelsTest::SetUp();
        ResetView();
        Resample = 0;
        std::string bytes;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 40; x++)
                bytes += static_cast<char>(Byte(x, y));
        path = OpenInDialog("blocks.raw", bytes, 8, 40);
        ASSERT_EQ(Height, 8u);
        ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
        SetPanelSize(PnlView, 4, 4);
        cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);
        ASSERT_EQ(OperateCtrl(PnlCtrl, CTRL_ZOOM, 2), 0);
        ASSERT_EQ(Zoom, 2);
        ASSERT_EQ(ViewWidth, 4u);
        ASSERT_EQ(ViewHeight, 4u);
        RawPositionedRead = CountReads;
    }
    void TearDown() override
    {
        AutoUpdate = 0;
        Resample = 0;
        ProgramPanelsTest::TearDown();
    }

    static int Byte(int x, int y)
    {
        return 4 * (x / 2 + 4 * (y / 2)) + 40 * (x % 2) + 80 * (y % 2);
    }
    // The view's pixels as the view window should show them: the blocks' samples, or their
    // means when `mean` (60 more, the region starting on a block).
    static std::vector<int> Expected(bool mean)
    {
        EXPECT_EQ(Xmin % 2, 0);
        EXPECT_EQ(Ymin % 2, 0);
        std::vector<int> v;
        for (int j = 0; j < 4; j++)
            for (int i = 0; i < 4; i++)
                v.push_back(Byte(Xmin + 2 * i, Ymin + 2 * j) + (mean ? 60 : 0));
        return v;
    }
    static std::vector<int> Shown()
    {
        std::vector<int> v;
        for (int j = 0; j < 4; j++)
            for (int i = 0; i < 4; i++) {
                int colour = -1;
                CanvasGetPixel(PnlView, VIEW_CANVAS, MakePoint(i, j), &colour);
                v.push_back(colour & 0xFF);
            }
        return v;
    }
    static void Redraw() { ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0); }
    std::string path;
};

TEST_F(MenuCommandsTest, ResampleAndSkipMoveTheCheckAndTheNextBuildTakesTheirPath)
{
    Redraw();
    EXPECT_EQ(Shown(), Expected(false)) << "Skip at start";
    EXPECT_EQ(MenuItemAttr(MENU_SKIP, ATTR_CHECKED), 1);
    EXPECT_EQ(MenuItemAttr(MENU_RESAMPLE, ATTR_CHECKED), 0);

    ReadsSeen = 0;
    ASSERT_EQ(ClickMenuItem(Menu, MENU_RESAMPLE), 0);
    EXPECT_EQ(Resample, 1);
    EXPECT_EQ(MenuItemAttr(MENU_SKIP, ATTR_CHECKED), 0);
    EXPECT_EQ(MenuItemAttr(MENU_RESAMPLE, ATTR_CHECKED), 1);
    EXPECT_EQ(NeedViewUpdate, 1) << "the view is stale";
    EXPECT_EQ(ReadsSeen, 0) << "AutoUpdate off: nothing is built yet";
    EXPECT_EQ(Shown(), Expected(false));
    Redraw();
    EXPECT_GT(ReadsSeen, 0);
    EXPECT_EQ(Shown(), Expected(true)) << "the blocks' means";

    ASSERT_EQ(ClickMenuItem(Menu, MENU_SKIP), 0);
    EXPECT_EQ(Resample, 0);
    EXPECT_EQ(MenuItemAttr(MENU_SKIP, ATTR_CHECKED), 1);
    EXPECT_EQ(MenuItemAttr(MENU_RESAMPLE, ATTR_CHECKED), 0);
    Redraw();
    EXPECT_EQ(Shown(), Expected(false)) << "one sample per block again";
}

TEST_F(MenuCommandsTest, WithAutoUpdateTheChoiceRebuildsAndTheCurrentModeChangesNothing)
{
    Redraw();
    AutoUpdate = 1;
    for (int resample : {1, 0}) {
        SCOPED_TRACE(resample ? "Resample" : "Skip");
        const int item = resample ? MENU_RESAMPLE : MENU_SKIP;
        ReadsSeen = 0;
        ASSERT_EQ(ClickMenuItem(Menu, item), 0);
        EXPECT_GT(ReadsSeen, 0) << "rebuilt at once";
        EXPECT_EQ(NeedViewUpdate, 0);
        EXPECT_EQ(Shown(), Expected(resample == 1));

        // The current mode again: not even the view is marked stale.
        ReadsSeen = 0;
        ASSERT_EQ(ClickMenuItem(Menu, item), 0);
        EXPECT_EQ(ReadsSeen, 0);
        EXPECT_EQ(NeedViewUpdate, 0);
        EXPECT_EQ(Resample, resample);
        EXPECT_EQ(MenuItemAttr(MENU_SKIP, ATTR_CHECKED), resample ? 0 : 1);
        EXPECT_EQ(MenuItemAttr(MENU_RESAMPLE, ATTR_CHECKED), resample);
    }
}

// Ctrl+I and File > Properties... hide the view window and show the dialog as it was left.
TEST_F(MenuCommandsTest, PropertiesHidesTheViewAndShowsTheDialogAgain)
{
    struct Way {
        const char *name;
        int (*choose)();
    } ways[] = {
        {"Ctrl+I", [] { return PressKeyInPanel(PnlCtrl, VAL_MENUKEY_MODIFIER | 'I'); }},
        {"the menu", [] { return ClickMenuItem(Menu, MENU_PROPERTIES); }},
    };
    for (const Way &w : ways) {
        SCOPED_TRACE(w.name);
        Redraw();
        ASSERT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 1);
        ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
        ReadsSeen = 0;
        ASSERT_EQ(w.choose(), 0);
        EXPECT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 0);
        EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 1);
        int width = 0;
        GetCtrlVal(PnlProp, PROP_WIDTH, &width);
        EXPECT_EQ(width, 40) << "the values it holds";
        EXPECT_EQ(ReadsSeen, 0);
        ASSERT_EQ(ClickCtrl(PnlProp, PROP_CANCEL), 0);
        ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
    }
}

// Cancel, Esc and the close box of the dialog that Ctrl+I showed give the view window back as
// it was, rebuilding nothing; a view window hidden before stays hidden, and so does the one that
// the open command hid.
TEST_F(MenuCommandsTest, CancellingThePropertiesGivesBackTheViewWindowAsItWas)
{
    struct Way {
        const char *name;
        int (*cancel)();
    } ways[] = {
        {"Cancel", [] { return MouseClickCtrl(PnlProp, PROP_CANCEL); }},
        {"Esc", [] { return PressKey(PnlProp, 0, VAL_ESC_VKEY); }},
        {"the close box", [] { return ClickCloseBox(PnlProp); }},
    };
    for (const Way &w : ways) {
        SCOPED_TRACE(w.name);
        for (int shown : {1, 0}) {
            SCOPED_TRACE(shown ? "view shown" : "view hidden");
            Redraw();
            if (!shown)
                HidePanel(PnlView);
            const std::vector<int> before = Shown();
            ReadsSeen = 0;
            ASSERT_EQ(PressKeyInPanel(PnlCtrl, VAL_MENUKEY_MODIFIER | 'I'), 0);
            ASSERT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 0);
            ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 1);
            ASSERT_EQ(w.cancel(), 0);
            ProcessSystemEvents();
            EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
            EXPECT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), shown);
            EXPECT_EQ(ReadsSeen, 0) << "nothing rebuilt";
            EXPECT_EQ(Shown(), before);
        }
    }
    Redraw();
    ArgvFile = path.c_str();
    cbm_Open(0, 0, nullptr, 0);
    ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 1);
    ASSERT_EQ(PressKey(PnlProp, 0, VAL_ESC_VKEY), 0);
    EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
    EXPECT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 0)
        << "the open command's dialog gives nothing back";
}

// Before a file has opened (at start, and after a first open that failed) there is no file to
// describe: the command is dimmed and, even when reached, does nothing, so that its OK cannot
// store a description under the failed file.
TEST_F(MenuCommandsTest, PropertiesDoesNothingWhileNoFileIsOpen)
{
    // The program as it starts: its panels fresh, no file open.
    DiscardProgramPanels();
    ResetFileDescription();
    LoadProgramPanels();
    DisplayPanel(PnlCtrl);
    QueueMessageOk();
    ArgvFile = "/nonexistent/missing.raw";
    cbm_Open(0, 0, nullptr, 0);
    ASSERT_EQ(FileHandle, NoFile);
    DisplayPanel(PnlView);
    EXPECT_EQ(ClickMenuItem(Menu, MENU_PROPERTIES), UIEOperationFailed);
    EXPECT_EQ(PressKeyInPanel(PnlCtrl, VAL_MENUKEY_MODIFIER | 'I'), 0);
    cbm_Properties(Menu, MENU_PROPERTIES, nullptr, PnlCtrl);
    EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
    EXPECT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 1);
}

}  // namespace
