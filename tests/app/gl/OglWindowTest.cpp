// The 3D window on a display with OpenGL: switching the 3D view on and off, the window's size,
// its keys (the ring, the reset, the help, the replay on the control window), and what it
// prints, saves and copies.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "app/OglWindow.h"
#include "app/ViewWindow.h"
#include "codecs/Png.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "platform/OglPlot.h"
#include "platform/testing/DialogInput.h"
#include "platform/testing/MenuInput.h"
#include "platform/testing/Stacking.h"
#include "platform/testing/TestResponder.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/OglView.h"

namespace {

// Holds the key codes that reach the control window's panel callback once a test installs
// cbp_RecordKeys; it is shared by every test here, so the replay test clears it before use.
std::vector<int> CtrlKeys;
// Records only key presses, taking the key code from data1. Any other event is ignored, and every
// event returns 0.
int cbp_RecordKeys(int, int event, void *, int data1, int)
{
    if (event == EVENT_KEYPRESS)
        CtrlKeys.push_back(data1);
    return 0;
}

class OglWindowTest : public ProgramPanelsTest {
protected:
    void SetUp() override
    {
        ProgramPanelsTest::SetUp();
        AutoUpdate = 0;
        // A 16-bit file of 60 x 40 samples rising to the right, viewed whole at 1:1.
        std::string bytes;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                const uint16_t v = static_cast<uint16_t>(100 + 10 * x + y);
                bytes.append(reinterpret_cast<const char *>(&v), 2);
            }
        const std::string path = WriteFile("elevation.raw", bytes);
        // ASSERT here ends SetUp early, and gtest then skips the test body.
        ASSERT_EQ(OpenRawFile(path.c_str()), 0);
        FileName = "elevation.raw";
        ApplyPixelMode(16);
        Width = 60;
        Height = 40;
        GetTotSize();
        // The height is given first, as the resize test shows: a view 60 wide and 40 tall holds
        // the 60 x 40 file at 1:1. The size event is then delivered to the view callback by hand.
        SetPanelSize(PnlView, 40, 60);
        cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);
        // As start-up leaves it.
        OglPanel = PnlOgl;
        // Converting the placeholder gives the OpenGL control that switching on later releases.
        // After switching off, the placeholder style comes back.
        OglCtrl = OGLConvertCtrl(PnlOgl, OGL_PLOT);
        SetOglControlAttributes();
        SetMenuBarAttribute(Menu, MENU_OGL_VIEW, ATTR_DIMMED, 0);
    }
    void TearDown() override
    {
        // Clears the sink before anything else, so a sink that captured a test's local vector (as
        // the printing test's does) is not called after that test ends.
        SetPrintSinkForTesting({});
        // Switches the 3D view off if a test left it on, before the control is discarded.
        if (DoOgl)
            ActivateOGL(0);
        OGLDiscardCtrl(PnlOgl, OglCtrl);
        ProgramPanelsTest::TearDown();
    }
    void SwitchOn()
    {
        // An ASSERT in this void helper returns only from the helper. The calling test carries on
        // unless it checks for failure.
        ASSERT_EQ(ChooseMenuItem(Menu, MENU_OGL_VIEW), 0);
        ASSERT_EQ(DoOgl, 1);
        ASSERT_GT(OglPlot, 0);
    }
    // Sends a key press straight to the 3D window's panel callback. The tests expect 1 for the
    // keys it handles.
    int Key(int code) { return cbp_OGL(PnlOgl, EVENT_KEYPRESS, nullptr, code, 0); }
    // The control's picture as the clipboard and the savers see it: 32-bit words per pixel.
    std::vector<uint32_t> Picture(int *width = nullptr, int *height = nullptr)
    {
        int bitmap = 0;
        // This is EXPECT rather than ASSERT, because an ASSERT cannot return from a function that
        // returns a vector.
        EXPECT_EQ(GetCtrlBitmap(PnlOgl, OglCtrl, 0, &bitmap), 0);
        return BitmapWords(bitmap, width, height);
    }
};

TEST_F(OglWindowTest, Item17SwitchesTheViewOnAndOff)
{
    // Before switching on, the four items that act on the 3D view are dimmed.
    for (int item : {MENU_SAVE_OGL_AS, MENU_PRINT_OGL, MENU_COPY_OGL, MENU_APPLY_MAPPING})
        EXPECT_EQ(MenuItemAttr(item, ATTR_DIMMED), 1);
    // Reads are counted through the positioned-read hook. With NeedViewUpdate cleared, any read
    // counted afterwards comes from switching on.
    ReadsSeen = 0;
    RawPositionedRead = CountReads;
    NeedViewUpdate = 0;
    SwitchOn();
    EXPECT_EQ(PanelAttr(PnlOgl, ATTR_VISIBLE), 1);
    EXPECT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 1) << "the view was built";
    EXPECT_GT(ReadsSeen, 0) << "and read anew";
    EXPECT_EQ(MenuItemAttr(MENU_OGL_VIEW, ATTR_CHECKED), 1);
    for (int item : {MENU_SAVE_OGL_AS, MENU_PRINT_OGL, MENU_COPY_OGL, MENU_APPLY_MAPPING})
        EXPECT_EQ(MenuItemAttr(item, ATTR_DIMMED), 0) << item;
    EXPECT_EQ(OglElevationGrid().width, 60u);
    EXPECT_EQ(OglElevationGrid().height, 40u);
    EXPECT_EQ(OglPlotsForTesting(PnlOgl, OglCtrl).size(), 1u);
    const std::string title = PanelTitle(PnlOgl);
    // rfind(prefix, 0) == 0 is a starts-with check; the title may continue past the file name.
    EXPECT_EQ(title.rfind("Tessaview 3D View - Elevation elevation.raw", 0), 0u) << title;

    // Choosing the same item a second time switches the view off.
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_OGL_VIEW), 0);
    EXPECT_EQ(DoOgl, 0);
    EXPECT_EQ(OglCtrl, 0);
    EXPECT_EQ(OglPlot, 0);
    EXPECT_EQ(PanelAttr(PnlOgl, ATTR_VISIBLE), 0);
    EXPECT_EQ(MenuItemAttr(MENU_OGL_VIEW, ATTR_CHECKED), 0);
    for (int item : {MENU_SAVE_OGL_AS, MENU_PRINT_OGL, MENU_COPY_OGL, MENU_APPLY_MAPPING})
        EXPECT_EQ(MenuItemAttr(item, ATTR_DIMMED), 1) << item;
    // The placeholder style shows the OpenGL control was discarded, not just hidden.
    EXPECT_EQ(CtrlAttr(PnlOgl, OGL_PLOT, ATTR_CTRL_STYLE), CTRL_PLACEHOLDER);
}

// At the resource file's places and sizes the 3D window lies clear of the view and control
// windows (with room for a window manager's frames), and switching the 3D view on leaves it in
// front of both on the X server, although the view build that follows shows the view window.
TEST_F(OglWindowTest, TheThreeDWindowOpensClearOfTheOthersAndInFront)
{
    struct Box {
        int left, top, width, height;
    };
    auto boxOf = [](int resource) {
        const int panel = LoadProgramPanel(resource);
        Box b{PanelAttr(panel, ATTR_LEFT), PanelAttr(panel, ATTR_TOP), PanelAttr(panel, ATTR_WIDTH),
              PanelAttr(panel, ATTR_HEIGHT)};
        DiscardPanel(panel);
        return b;
    };
    const Box ogl = boxOf(RES_PNL_OGL);
    // The horizontal gap must be at least one frame, and the vertical gap four frames, to leave
    // room for a title bar. For example, with another window at left 0 and 500 wide, the 3D
    // window's left must be at least 508 for the two to count as side by side.
    const int frame = 8;  // a frame's border; its title bar sits above the top
    for (int resource : {RES_PNL_VIEW, RES_PNL_CTRL}) {
        SCOPED_TRACE(resource);
        const Box other = boxOf(resource);
        const bool apart = ogl.left >= other.left + other.width + frame
                           || other.left >= ogl.left + ogl.width + frame
                           || ogl.top >= other.top + other.height + 4 * frame
                           || other.top >= ogl.top + ogl.height + 4 * frame;
        EXPECT_TRUE(apart) << "3D " << ogl.left << ", " << ogl.top << " " << ogl.width << " x "
                           << ogl.height << "; other " << other.left << ", " << other.top << " "
                           << other.width << " x " << other.height;
    }

    // The view window is shown first, so the build that follows switching on would otherwise be
    // the last window raised.
    DisplayPanel(PnlView);  // shown before, as after an earlier build
    ProcessSystemEvents();
    SwitchOn();
    ProcessSystemEvents();
    // The order lists only windows shown on the X server, so a size of 3 means all are shown; the
    // last entry is the topmost.
    const std::vector<int> order = PanelsBottomToTopForTesting({PnlCtrl, PnlView, PnlOgl});
    ASSERT_EQ(order.size(), 3u) << "all three shown on the X server";
    EXPECT_EQ(order.back(), PnlOgl) << "the 3D window in front";
}

// Switching on releases the control start-up made, surfaces and all, before converting anew.
TEST_F(OglWindowTest, SwitchingOnStartsFromAFreshControl)
{
    // A 2 x 2 surface is added to the start-up control. Afterwards, a single plot equal to OglPlot
    // shows that this surface went with the old control.
    const uint16_t h[4] = {1, 2, 3, 4};
    ASSERT_GT(OGLPlot3DUniform(PnlOgl, OglCtrl, h, 2, 2, VAL_UNSIGNED_SHORT_INTEGER, 1, 0, 1, 0),
              0);
    SwitchOn();
    EXPECT_EQ(OglPlotsForTesting(PnlOgl, OglCtrl), std::vector<int>{OglPlot});
}

// A description kept by Cancel that reads past the end of the file withholds the pictures: the
// 3D view's reset then draws no surface from the view data of the description before.
TEST_F(OglWindowTest, WhileThePicturesAreWithheldTheResetDrawsNoSurface)
{
    SwitchOn();
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_PROPERTIES), 0);
    // A height of 41 rows reaches past the file's 40 rows. Cancel keeps that description, and the
    // pictures are withheld.
    ASSERT_EQ(OperateCtrl(PnlProp, PROP_HEIGHT, 41), 0);
    ASSERT_EQ(ClickCtrl(PnlProp, PROP_CANCEL), 0);
    ASSERT_EQ(PicturesWithheld, 1);
    // Ctrl+R is the reset. It returns 1, yet leaves OglPlot at 0 and the control empty.
    EXPECT_EQ(Key(VAL_MENUKEY_MODIFIER | 'R'), 1);
    EXPECT_EQ(OglPlot, 0);
    EXPECT_TRUE(OglPlotsForTesting(PnlOgl, OglCtrl).empty());

    // Accepted again, the description's surface is drawn.
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_PROPERTIES), 0);
    // Forty rows fit the file again, so OK lifts the withholding.
    ASSERT_EQ(OperateCtrl(PnlProp, PROP_HEIGHT, 40), 0);
    ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
    ASSERT_EQ(PicturesWithheld, 0);
    EXPECT_EQ(Key(VAL_MENUKEY_MODIFIER | 'R'), 1);
    EXPECT_GT(OglPlot, 0);
    EXPECT_EQ(OglPlotsForTesting(PnlOgl, OglCtrl).size(), 1u);
}

TEST_F(OglWindowTest, TheCloseButtonSwitchesOffTheCloseBoxDoesNothing)
{
    SwitchOn();
    // The close box is answered with 0 and leaves the 3D view on and shown.
    EXPECT_EQ(cbp_OGL(PnlOgl, EVENT_CLOSE, nullptr, 0, 0), 0);
    EXPECT_EQ(DoOgl, 1);
    EXPECT_EQ(PanelAttr(PnlOgl, ATTR_VISIBLE), 1);
    cb_OglClose(PnlOgl, OGL_CLOSE, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(DoOgl, 0);
    EXPECT_EQ(PanelAttr(PnlOgl, ATTR_VISIBLE), 0);
}

TEST_F(OglWindowTest, AResizeStretchesTheControlAndTellsTheRenderer)
{
    SwitchOn();
    // The control sits at 10, 30 in a panel 600 wide and 400 tall, so it should stretch to 600 -
    // 10 = 590 by 400 - 30 = 370.
    SetCtrlAttribute(PnlOgl, OGL_PLOT, ATTR_LEFT, 10);
    SetCtrlAttribute(PnlOgl, OGL_PLOT, ATTR_TOP, 30);
    SetPanelSize(PnlOgl, 400, 600);
    EXPECT_EQ(cbp_OGL(PnlOgl, EVENT_PANEL_SIZE, nullptr, 0, 0), 0);
    EXPECT_EQ(CtrlAttr(PnlOgl, OGL_PLOT, ATTR_WIDTH), 590);
    EXPECT_EQ(CtrlAttr(PnlOgl, OGL_PLOT, ATTR_HEIGHT), 370);
    struct {
        int attribute, value;
    } rect[] = {{OGLATTR_RENDER_LEFT, 10},
                {OGLATTR_RENDER_TOP, 30},
                {OGLATTR_RENDER_WIDTH, 590},
                {OGLATTR_RENDER_HEIGHT, 370}};
    for (const auto &r : rect)
        EXPECT_EQ(OglCtrlAttr<int>(PnlOgl, OglCtrl, r.attribute), r.value) << r.attribute;
    int width = 0, height = 0;
    // Reading the bitmap confirms that the renderer draws at the new size, not only that the
    // attributes changed.
    Picture(&width, &height);
    EXPECT_EQ(width, 590) << "the picture is the rendering at that size";
    EXPECT_EQ(height, 370);
}

// The 3D window's size from the options: the size asked up to what its picture is drawn at;
// past that it is held to the drawn size, in the asked proportions, says so once, and the
// options keep showing the size asked.
TEST_F(OglWindowTest, TheOptionsSizeTheWindowUpToWhatItsPictureIsDrawnAt)
{
    SwitchOn();
    const int left = CtrlAttr(PnlOgl, OGL_PLOT, ATTR_LEFT),
              top = CtrlAttr(PnlOgl, OGL_PLOT, ATTR_TOP);
    // Reads a value from the options panel as it stands after being opened again.
    auto option = [](int control) { return CtrlVal(PnlOpt, control); };
    struct {
        int width, height;
        bool held;
    } cases[] = {
        {600, 500, false},
        {OglMaxRenderSide, static_cast<int>(OglMaxRenderPixels / OglMaxRenderSide), false},
        {16384, 16384, true},  // the options' largest
        {8000, 1000, true},    // one side too long
        {300, 200, false},
    };
    std::string told;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ASSERT_EQ(ClickMenuItem(Menu, MENU_OPTIONS), 0);
        ASSERT_EQ(OperateCtrl(PnlOpt, OPT_OGL_WIDTH, c.width), 0);
        ASSERT_EQ(OperateCtrl(PnlOpt, OPT_OGL_HEIGHT, c.height), 0);
        // Popups are counted before OK, so any message that OK brings shows up as one more.
        const size_t popups = ShownPopups().size();
        // An answer is queued only for the first held case, the 16384 square. The later held case
        // expects no message, since it is said once.
        if (c.held && told.empty())
            QueueMessageOk();
        ASSERT_EQ(ClickCtrl(PnlOpt, OPT_OK), 0);
        const int w = CtrlAttr(PnlOgl, OGL_PLOT, ATTR_WIDTH),
                  h = CtrlAttr(PnlOgl, OGL_PLOT, ATTR_HEIGHT);
        // The window's size is the control's size plus the control's offset, with no margin on the
        // far sides.
        EXPECT_EQ(PanelAttr(PnlOgl, ATTR_WIDTH), w + left) << "the window is its control";
        EXPECT_EQ(PanelAttr(PnlOgl, ATTR_HEIGHT), h + top);
        int renderW = 0, renderH = 0;
        OGLGetCtrlAttribute(PnlOgl, OglCtrl, OGLATTR_RENDER_WIDTH, &renderW);
        OGLGetCtrlAttribute(PnlOgl, OglCtrl, OGLATTR_RENDER_HEIGHT, &renderH);
        EXPECT_EQ(renderW, w);
        EXPECT_EQ(renderH, h);
        if (c.held) {
            EXPECT_LE(w, OglMaxRenderSide);
            EXPECT_LE(h, OglMaxRenderSide);
            EXPECT_LE(static_cast<long long>(w) * h, OglMaxRenderPixels);
            // Being held must not shrink the picture more than the bounds need: a square must keep
            // a longer side of at least 2896, and a lopsided size must keep its long side within
            // one of OglMaxRenderSide.
            EXPECT_GE(std::max(w, h), c.width == c.height ? 2896 : OglMaxRenderSide - 1)
                << "no smaller than the bounds need";
            // Proportions must hold to within 0.01. For 8000 x 1000 the ratio is 8, so w / h must
            // lie between 7.99 and 8.01.
            EXPECT_NEAR(static_cast<double>(w) / h, static_cast<double>(c.width) / c.height, 0.01);
            // The message is captured only the first time it appears. It is checked against
            // OglHeldText and for both the asked size and the drawn size.
            if (told.empty() && ShownPopups().size() == popups + 1) {
                EXPECT_EQ(ShownPopups().back().title, "3D View");
                told = ShownPopups().back().message;
                EXPECT_EQ(told, OglHeldText(c.width, c.height, w, h));
                EXPECT_NE(told.find("16384 x 16384"), std::string::npos) << told;
                EXPECT_NE(told.find(std::to_string(w) + " x " + std::to_string(h)),
                          std::string::npos)
                    << told;
            }
        } else {
            EXPECT_EQ(w, c.width) << "exactly the size asked";
            EXPECT_EQ(h, c.height);
        }
        // The picture is read back only for small sizes that were not held. The scaled copy runs
        // first, so the bitmap read afterwards matches the current rendering.
        if (!c.held && c.width < 1000) {
            int pw = 0, ph = 0;
            ASSERT_EQ(OGLCopyScaledCtrlBitmap(PnlOgl, OglCtrl, 0, -1, -1, -1, -1), 0);
            Picture(&pw, &ph);
            EXPECT_EQ(pw, c.width) << "and so is the picture";
            EXPECT_EQ(ph, c.height);
        }
        // Only the 16384 case adds a popup. The 8000 x 1000 case is held too, but stays silent
        // because the message was already given.
        const bool first = c.held && c.width == 16384;
        EXPECT_EQ(ShownPopups().size(), popups + (first ? 1 : 0)) << "said once, only when held";

        // Opened again, the options show what was asked, and OK changes nothing.
        ASSERT_EQ(ClickMenuItem(Menu, MENU_OPTIONS), 0);
        EXPECT_EQ(option(OPT_OGL_WIDTH), c.width);
        EXPECT_EQ(option(OPT_OGL_HEIGHT), c.height);
        ASSERT_EQ(ClickCtrl(PnlOpt, OPT_OK), 0);
        EXPECT_EQ(CtrlAttr(PnlOgl, OGL_PLOT, ATTR_WIDTH), w);
        EXPECT_EQ(CtrlAttr(PnlOgl, OGL_PLOT, ATTR_HEIGHT), h);
    }
    EXPECT_FALSE(told.empty());
    // Every queued answer was consumed, so the message came exactly when expected.
    EXPECT_EQ(UnusedPopupAnswers(), 0);
}

TEST_F(OglWindowTest, KeysWithoutCtrlAreReplayedOnTheControlWindow)
{
    SwitchOn();
    CtrlKeys.clear();
    InstallPanelCallback(PnlCtrl, cbp_RecordKeys, nullptr);
    SetActivePanel(PnlOgl);
    // The key is not handled in the 3D window. Focus moves to the control window, and the key is
    // posted to it.
    EXPECT_EQ(Key(VAL_LEFT_ARROW_VKEY), 1);
    EXPECT_EQ(GetActivePanel(), PnlCtrl);
    // The replayed key reaches the recording callback only once pending events are processed.
    ProcessSystemEvents();
    EXPECT_EQ(CtrlKeys, std::vector<int>{VAL_LEFT_ARROW_VKEY});
}

TEST_F(OglWindowTest, RingKeysWalkFromTheThreeDWindow)
{
    SwitchOn();
    // Visible: control, view, 3D.
    struct {
        int key;
        int *active;
    } cases[] = {{VAL_MENUKEY_MODIFIER | VAL_TAB_VKEY, &PnlCtrl},
                 {VAL_SHIFT_AND_MENUKEY | VAL_RIGHT_ARROW_VKEY, &PnlCtrl},
                 {VAL_SHIFT_AND_MENUKEY | VAL_TAB_VKEY, &PnlView},
                 {VAL_SHIFT_AND_MENUKEY | VAL_LEFT_ARROW_VKEY, &PnlView}};
    for (const auto &c : cases) {
        // Each case starts from the 3D window, so no case depends on where the one before left
        // focus.
        SetActivePanel(PnlOgl);
        EXPECT_EQ(Key(c.key), 1);
        EXPECT_EQ(GetActivePanel(), *c.active) << c.key;
    }
}

TEST_F(OglWindowTest, F1ShowsTheHelp)
{
    SwitchOn();
    // The OK answer is queued first so that the help message is answered when it pops up.
    QueueMessageOk();
    EXPECT_EQ(Key(VAL_F1_VKEY), 1);
    ASSERT_EQ(ShownPopups().size(), 1u);
    EXPECT_EQ(ShownPopups()[0].title, "OpenGL 3D View Help");
    EXPECT_EQ(ShownPopups()[0].message.rfind("This is available for monochrome files only", 0), 0u);
}

// The reset: the user's scheme gives way to the first surface's, and one surface stays.
TEST_F(OglWindowTest, CtrlRResetsToAFirstSurfaceAndLeavesOneSurface)
{
    SwitchOn();
    // Both the colour scheme and the ambient light are moved off their defaults, so the reset has
    // to restore each of them.
    OGLSetPlotColorScheme(PnlOgl, OglCtrl, OglPlot, OGLSCHEME_TERRAIN, nullptr, 0, 0, 0, nullptr, 0,
                          0);
    OGLSetCtrlAttribute(PnlOgl, OglCtrl, OGLATTR_AMBIENT_LIGHT, 0.1);
    EXPECT_EQ(Key(VAL_MENUKEY_MODIFIER | 'R'), 1);
    int scheme = -1;
    OGLGetPlotAttribute(PnlOgl, OglCtrl, OglPlot, OGLATTR_COLOR_SCHEME, &scheme);
    EXPECT_EQ(scheme, OGLSCHEME_HEIGHTS);
    EXPECT_EQ(OglPlotsForTesting(PnlOgl, OglCtrl).size(), 1u);
    double ambient = 0;
    OGLGetCtrlAttribute(PnlOgl, OglCtrl, OGLATTR_AMBIENT_LIGHT, &ambient);
    EXPECT_DOUBLE_EQ(ambient, 0.7) << "the fixed look again";
}

// Ctrl+S asks in a dialog of its own title and writes the rendering of the moment.
TEST_F(OglWindowTest, CtrlSSavesThePictureAsRenderedNow)
{
    SwitchOn();
    const std::string path = configHome + "/surface.png";
    // The queued choice answers the save dialog with a new file at this path.
    QueueFileSelection(VAL_NEW_FILE_SELECTED, path);
    EXPECT_EQ(Key(VAL_MENUKEY_MODIFIER | 'S'), 1);
    ASSERT_EQ(ShownPopups().size(), 1u);
    EXPECT_EQ(ShownPopups()[0].title, "Save 3D view as...");
    int w = 0, h = 0;
    // The control's picture is read after the save and compared pixel by pixel with the file.
    const std::vector<uint32_t> shown = Picture(&w, &h);

    int bitmap = 0, rowBytes = 0, depth = 0, width = 0, height = 0;
    unsigned char *bits = nullptr;
    ASSERT_EQ(
        Png_ReadBitmapFromFile(&bitmap, &bits, &rowBytes, &depth, &width, &height, path.c_str()),
        0);
    EXPECT_EQ(width, w);
    EXPECT_EQ(height, h);
    ASSERT_EQ(depth, 24);
    int same = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each row of the PNG has rowBytes bytes, with 3 bytes per pixel, packed here as
            // 0xRRGGBB to match the picture's words. For example, bytes 0x12, 0x34, 0x56 give
            // 0x123456.
            const unsigned char *p = bits + static_cast<size_t>(y) * rowBytes + 3 * x;
            const uint32_t rgb = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
            same += rgb == shown[static_cast<size_t>(y) * width + x];
        }
    EXPECT_EQ(same, width * height);
    std::vector<uint32_t> distinct(shown);
    std::sort(distinct.begin(), distinct.end());
    // More than 20 distinct colours rules out a blank or single-colour picture.
    EXPECT_GT(std::unique(distinct.begin(), distinct.end()) - distinct.begin(), 20)
        << "a surface, not an empty picture";
    // Both the pixel buffer and the bitmap that the PNG reader returned are released here.
    free(bits);
    DiscardBitmap(bitmap);
}

TEST_F(OglWindowTest, PrintingReachesThePrinterWithTheControlsPicture)
{
    SwitchOn();
    std::vector<PrintJob> jobs;
    // The sink records each job instead of printing it and reports success.
    SetPrintSinkForTesting([&](const PrintJob &job) {
        jobs.push_back(job);
        return 0;
    });
    // Ctrl+P and the menu callback each send one job, which gives the two jobs checked below.
    EXPECT_EQ(Key(VAL_MENUKEY_MODIFIER | 'P'), 1);
    cbm_PrintOgl(Menu, MENU_PRINT_OGL, nullptr, PnlCtrl);
    ASSERT_EQ(jobs.size(), 2u);
    for (const PrintJob &job : jobs) {
        EXPECT_EQ(job.panel, PnlOgl);
        EXPECT_EQ(job.control, OGL_PLOT);
        EXPECT_EQ(job.scaling, 1);
        EXPECT_EQ(job.confirmDialog, 1);
        EXPECT_EQ(job.width, CtrlAttr(PnlOgl, OGL_PLOT, ATTR_WIDTH));
    }
}

// The clipboard holds the surface as turned at the moment of the copy.
TEST_F(OglWindowTest, CopyTakesTheCurrentOrientation)
{
    SwitchOn();
    auto clipboard = [] {
        int bitmap = 0, available = 0;
        // The clipboard must hold a bitmap each time it is read.
        ClipboardGetBitmap(&bitmap, &available);
        EXPECT_EQ(available, 1);
        return BitmapWords(bitmap);
    };
    EXPECT_EQ(Key(VAL_MENUKEY_MODIFIER | 'C'), 1);
    const std::vector<uint32_t> before = clipboard();
    EXPECT_EQ(before, Picture());
    // Turning the azimuth to 120 degrees changes the rendering, so a copy that took an older
    // picture would equal the one before.
    OGLSetCtrlAttribute(PnlOgl, OglCtrl, OGLATTR_VIEW_AZIMUTH, 120.0);
    cbm_CopyOGL(Menu, MENU_COPY_OGL, nullptr, PnlCtrl);
    const std::vector<uint32_t> after = clipboard();
    EXPECT_NE(after, before);
    EXPECT_EQ(after, Picture());
}

// The properties button opens the control's dialog, answered here by typing: OK takes the
// typed turn, Esc drops it; the surface's settings stay on the next surface.
TEST_F(OglWindowTest, ThePropertiesDialogTakesInputAndItsChangesStay)
{
    SwitchOn();
    std::vector<std::string> titles;
    std::string typed;
    bool escape = false;
    // Every dialog gets the typed text in its first field and is then closed with OK, or with Esc
    // once escape is set. Any failure in answering is reported as a test failure.
    AnswerDialogsByInput(
        [&](const ShownDialog &d) {
            titles.push_back(d.title);
            TypeIntoDialog(d, typed);  // the first field: the turn in degrees
            if (escape)
                PressDialogKey(d, DialogKey::Escape);
            else
                EXPECT_EQ(ClickDialogButton(d, "OK"), 0);
        },
        [](const std::string &failure) { ADD_FAILURE() << failure; });
    auto azimuth = [] { return OglCtrlAttr(PnlOgl, OglCtrl, OGLATTR_VIEW_AZIMUTH); };
    typed = "45";
    cb_OglProperties(PnlOgl, OGL_PROPERTIES, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(azimuth(), 45.0);
    typed = "90";
    escape = true;
    cb_OglProperties(PnlOgl, OGL_PROPERTIES, EVENT_COMMIT, nullptr, 0, 0);
    // Answering stops here, so no later dialog in this test is answered by typing.
    StopAnsweringDialogs();
    EXPECT_DOUBLE_EQ(azimuth(), 45.0) << "Esc changes nothing";
    EXPECT_EQ(titles, (std::vector<std::string>{"3D View Properties", "3D View Properties"}));

    // Draw style 2 and the new ZBox are set before SetZBox. SetZBox makes a new plot, and that new
    // plot must keep the style and the turn typed earlier.
    OGLSetPlotAttribute(PnlOgl, OglCtrl, OglPlot, OGLATTR_DRAW_STYLE, 2);
    ZBox = 30.0f;
    const int before = OglPlot;
    SetZBox();
    ASSERT_NE(OglPlot, before);
    int style = 0;
    OGLGetPlotAttribute(PnlOgl, OglCtrl, OglPlot, OGLATTR_DRAW_STYLE, &style);
    EXPECT_EQ(style, 2) << "the wire mesh stays";
    EXPECT_DOUBLE_EQ(azimuth(), 45.0);
}

}  // namespace
