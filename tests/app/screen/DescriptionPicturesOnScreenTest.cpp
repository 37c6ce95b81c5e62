// The pictures follow the description in force, as the X server shows them: leaving the
// properties dialog by Cancel, Esc or its close box after an open, or after edits that the
// Cancel keeps, draws the thumbnail, its frame and the view from that description (storing
// nothing), or leaves the thumbnail blank and builds no view when it reads past the end of the
// file; a Cancel that changed nothing on a file already shown rebuilds nothing.

#include <cstdint>
#include <string>

#include "app/AppTestSupport.h"
#include "app/Commands.h"
#include "app/FileSettings.h"
#include "display/Box.h"
#include "display/Buffers.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "platform/testing/MenuInput.h"
#include "platform/testing/ScreenPixels.h"
#include "platform/testing/TestResponder.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

constexpr uint32_t FirstGrey = 0x404040;  // every sample of the first file
constexpr uint32_t Dark = 0x202020, Light = 0xE0E0E0;

// 300 x 200 8-bit samples: columns 0-149 dark, 150-299 light. Read 200 wide, row 1 starts at
// byte 200, so its column 50 is the light byte 250.
std::string SecondFile()
{
    std::string bytes(300 * 200, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = i % 300 < 150 ? '\x20' : '\xE0';
    return bytes;
}

class DescriptionPicturesOnScreenTest : public ProgramPanelsTest {
protected:
    void Open(const std::string &path)
    {
        argv = path;
        ArgvFile = argv.c_str();
        cbm_Open(0, 0, nullptr, 0);
        ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 1);
    }
    // The first file described, OK, Redraw: its thumbnail and view are on the screen.
    void ShowFirstFile()
    {
        OpenDescribed("first.raw", std::string(400 * 300, '\x40'), 8, 400);
        ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
        ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
        ASSERT_EQ(Thumb(10, 10), FirstGrey);
    }
    // The second file with a description stored for it, as an earlier OK stored it.
    std::string StoreSecondFile()
    {
        const RegKeyPath key = FileSettingsKey("second.raw");
        const std::pair<const char *, uint32_t> values[] = {
            {"PixDepth", 8}, {"Width", 300}, {"Height", 200}, {"Skip", 0}, {"Align32", 0}};
        for (const auto &[name, value] : values)
            RegWriteDword(HKEY_CURRENT_USER, key, name, value, 1);
        return WriteFile("second.raw", SecondFile());
    }
    static uint32_t Thumb(int x, int y)
    {
        const ScreenArea shown = CtrlOnScreenForTesting(PnlCtrl, CTRL_THUMBNAIL);
        return shown.Holds(x, y) ? shown.At(x, y) : 0xFFFFFFFFu;
    }
    static uint32_t View(int x, int y)
    {
        const ScreenArea shown = CtrlOnScreenForTesting(PnlView, VIEW_CANVAS);
        return shown.Holds(x, y) ? shown.At(x, y) : 0xFFFFFFFFu;
    }
    // How many pixels of the thumbnail's canvas on the screen show the colour.
    static int ThumbPixelsOf(uint32_t colour)
    {
        const ScreenArea shown = CtrlOnScreenForTesting(PnlCtrl, CTRL_THUMBNAIL);
        int n = 0;
        for (uint32_t p : shown.pixels)
            n += p == colour ? 1 : 0;
        return n;
    }
    static std::string Text(int control) { return GetCtrlString(PnlCtrl, control); }
    std::string argv;
};

// The second file's description in force and its pictures on the screen, from its thumbnail
// and frame to the view that Redraw builds.
void ExpectTheSecondFilesPictures()
{
    EXPECT_EQ(CtrlAttr(PnlCtrl, CTRL_THUMBNAIL, ATTR_WIDTH), 300);
    EXPECT_EQ(CtrlAttr(PnlCtrl, CTRL_THUMBNAIL, ATTR_HEIGHT), 200);
    const ScreenArea thumb = CtrlOnScreenForTesting(PnlCtrl, CTRL_THUMBNAIL);
    ASSERT_TRUE(thumb.Holds(0, 0) && thumb.Holds(299, 199)) << "the thumbnail is on the screen";
    EXPECT_EQ(thumb.At(10, 10), Dark) << "the thumbnail of the file open";
    EXPECT_EQ(thumb.At(200, 100), Light);
    EXPECT_EQ(thumb.At(0, 100), uint32_t(BoxColor)) << "the frame round the whole image";
    EXPECT_EQ(thumb.At(299, 100), uint32_t(BoxColor));
    EXPECT_EQ(GetCtrlString(PnlCtrl, CTRL_VIEW_SIZE), "View 300x200 pix");
    EXPECT_EQ(GetCtrlString(PnlCtrl, CTRL_THUMB_MINMAX), "Thumbnail Min/Max: 32/224");
    EXPECT_EQ(GetCtrlString(PnlCtrl, CTRL_VIEW_MINMAX), "") << "no view read yet";
    EXPECT_EQ(CtrlVal(PnlCtrl, CTRL_XMAX), 299);
    EXPECT_EQ(CtrlVal(PnlCtrl, CTRL_YMAX), 199);

    ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
    ASSERT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 1);
    EXPECT_NE(PanelTitle(PnlView).find("second.raw"), std::string::npos);
    EXPECT_EQ(ViewWidth, 300u);
    EXPECT_EQ(ViewHeight, 200u);
    const ScreenArea view = CtrlOnScreenForTesting(PnlView, VIEW_CANVAS);
    ASSERT_TRUE(view.Holds(0, 0) && view.Holds(299, 199));
    for (int y : {0, 1, 199}) {
        EXPECT_EQ(view.At(10, y), Dark) << "row " << y;
        EXPECT_EQ(view.At(160, y), Light) << "row " << y;
    }
    EXPECT_EQ(GetCtrlString(PnlCtrl, CTRL_VIEW_MINMAX), "View Min/Max: 32/224");
}

// The ways out of the dialog that keep what it shows, after an open.
struct Leaving {
    const char *name;
    bool fileShownBefore;
    void (*leave)();
};
const Leaving Leavings[] = {
    {"Cancel", true, [] { ASSERT_EQ(ClickCtrl(PnlProp, PROP_CANCEL), 0); }},
    {"Esc", true, [] { ASSERT_EQ(PressKey(PnlProp, PROP_ARROW_TEXT, VAL_ESC_VKEY), 0); }},
    {"CloseBox", true, [] { ASSERT_EQ(ClickCloseBox(PnlProp), 0); }},
    {"CloseBoxOfTheFirstDialog", false, [] { ASSERT_EQ(ClickCloseBox(PnlProp), 0); }},
};

class LeavingTheDialogOnScreenTest : public DescriptionPicturesOnScreenTest,
                                     public testing::WithParamInterface<Leaving> {};

TEST_P(LeavingTheDialogOnScreenTest, TheOpenedFilesDescriptionIsDrawn)
{
    if (GetParam().fileShownBefore)
        ShowFirstFile();
    Open(StoreSecondFile());
    ASSERT_EQ(CtrlVal<uint32_t>(PnlProp, PROP_WIDTH), 300u) << "the stored description";
    GetParam().leave();
    ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
    ExpectTheSecondFilesPictures();
    uint32_t stored = 0;
    EXPECT_NE(RegReadDword(HKEY_CURRENT_USER, FileSettingsKey("second.raw"), "Effect", stored, 1),
              WT_REG_OK)
        << "nothing stored";
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingTheDialogOnScreenTest, testing::ValuesIn(Leavings),
                         [](const testing::TestParamInfo<Leaving> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(DescriptionPicturesOnScreenTest, ACancelKeepsEditsAndThePicturesFollowThem)
{
    OpenDescribed("second.raw", SecondFile(), 8, 300);
    ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
    ASSERT_EQ(View(50, 1), Dark);
    RawPositionedRead = CountReads;

    // Nothing changed: the view comes back as it was, and nothing is read again.
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_PROPERTIES), 0);
    ASSERT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 0);
    ASSERT_EQ(ClickCtrl(PnlProp, PROP_CANCEL), 0);
    EXPECT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 1);
    EXPECT_EQ(View(50, 1), Dark);
    EXPECT_EQ(ReadsSeen, 0);

    // Width 200 (height 300), kept by Cancel: the thumbnail, its frame, the bounds, the texts and
    // the view are the 200-wide layout's.
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_PROPERTIES), 0);
    ASSERT_EQ(OperateCtrl(PnlProp, PROP_WIDTH, 200), 0);
    ASSERT_EQ(Height, 300u);
    ASSERT_EQ(ClickCtrl(PnlProp, PROP_CANCEL), 0);
    EXPECT_EQ(CtrlAttr(PnlCtrl, CTRL_THUMBNAIL, ATTR_WIDTH), 200);
    EXPECT_EQ(CtrlAttr(PnlCtrl, CTRL_THUMBNAIL, ATTR_HEIGHT), 300);
    EXPECT_EQ(Thumb(50, 1), Light) << "byte 250";
    EXPECT_EQ(Thumb(10, 3), Dark);
    EXPECT_EQ(Thumb(0, 150), uint32_t(BoxColor));
    // The view window keeps its present size, 300 x 200: the 200-wide layout fills 200 x 200 of it.
    EXPECT_EQ(Text(CTRL_VIEW_SIZE), "View 200x200 pix");
    EXPECT_EQ(Text(CTRL_VIEW_MINMAX), "") << "the range of the old layout's view";
    EXPECT_EQ(CtrlVal(PnlCtrl, CTRL_XMAX), 199);
    EXPECT_EQ(CtrlVal(PnlCtrl, CTRL_YMAX), 199);
    ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
    EXPECT_EQ(ViewWidth, 200u);
    EXPECT_EQ(View(50, 1), Light);
    EXPECT_EQ(View(50, 0), Dark);

    // A height that reads past the end, kept by Cancel: a blank thumbnail without texts, and
    // Redraw builds nothing, reads nothing.
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_PROPERTIES), 0);
    ASSERT_EQ(OperateCtrl(PnlProp, PROP_HEIGHT, 301), 0);
    ASSERT_EQ(ClickCtrl(PnlProp, PROP_CANCEL), 0);
    EXPECT_EQ(ThumbPixelsOf(Dark), 0);
    EXPECT_EQ(ThumbPixelsOf(Light), 0);
    EXPECT_EQ(ThumbPixelsOf(uint32_t(BoxColor)), 0) << "no frame";
    EXPECT_EQ(Text(CTRL_THUMB_MINMAX), "");
    EXPECT_EQ(Text(CTRL_VIEW_MINMAX), "");
    EXPECT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 0);
    ReadsSeen = 0;
    ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
    ASSERT_EQ(ClickCtrlAt(PnlCtrl, CTRL_THUMBNAIL, 20, 20), 0);
    EXPECT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 0);
    EXPECT_EQ(ThumbPixelsOf(uint32_t(BoxColor)), 0) << "a click on the blank thumbnail";
    EXPECT_EQ(ReadsSeen, 0);

    // The height mended, OK: the pictures are back.
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_PROPERTIES), 0);
    ASSERT_EQ(OperateCtrl(PnlProp, PROP_HEIGHT, 300), 0);
    ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
    ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
    EXPECT_EQ(Thumb(50, 1), Light);
    ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
    EXPECT_EQ(View(50, 1), Light);
}

}  // namespace
