// The options dialog from the menu: what opening shows, OK and Cancel, the thumbnail's
// proportional sizes, and the windows resized only when their size was changed; on a small real
// file, with the real builders.

#include <fstream>
#include <iterator>
#include <string>

#include "AppTestSupport.h"
#include "app/Commands.h"
#include "app/PictureCommands.h"
#include "app/ViewWindow.h"
#include "display/Annotations.h"
#include "display/Box.h"
#include "display/Buffers.h"
#include "display/Thumbnail.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "platform/testing/MenuInput.h"
#include "platform/testing/TestResponder.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

class OptionsDialogTest : public ProgramPanelsTest {
protected:
    void SetUp() override
    {
        ProgramPanelsTest::SetUp();
        Restore();
    }
    void TearDown() override
    {
        Restore();
        ProgramPanelsTest::TearDown();
    }
    static void Restore()
    {
        ResetView();
        JpgComp = 75;
        ScaleWidth = 40;
        ArrowColor = 0xFF0000;
        BoxColor = 0xFF0000;
    }
    // A 64 x 48 grey file opened, described, its thumbnail built and its view shown.
    void OpenFile()
    {
        OpenDescribed("options.raw", std::string(64 * 48, '\x40'), 8, 64);
        ASSERT_EQ(Height, 48u);
        SetPanelSize(PnlView, 32, 32);
        cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);
        ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
        RawPositionedRead = CountReads;
        ReadsSeen = 0;
    }
    static void Open()
    {
        ASSERT_EQ(ClickMenuItem(Menu, MENU_OPTIONS), 0);
        ASSERT_EQ(PanelAttr(PnlOpt, ATTR_VISIBLE), 1);
    }
    static int Val(int control) { return CtrlVal(PnlOpt, control); }
};

TEST_F(OptionsDialogTest, OpeningShowsThePresentSizesScaleAndColours)
{
    OpenFile();
    ScaleWidth = 77;
    ArrowColor = 0x123456;
    BoxColor = 0x00FF00;
    Open();
    EXPECT_EQ(Val(OPT_THUMB_WIDTH), CtrlAttr(PnlCtrl, CTRL_THUMBNAIL, ATTR_WIDTH));
    EXPECT_EQ(Val(OPT_THUMB_WIDTH), 64);
    EXPECT_EQ(Val(OPT_THUMB_HEIGHT), 48);
    EXPECT_EQ(Val(OPT_VIEW_WIDTH), 32);
    EXPECT_EQ(Val(OPT_VIEW_HEIGHT), 32);
    EXPECT_EQ(Val(OPT_OGL_WIDTH), CtrlAttr(PnlOgl, OGL_PLOT, ATTR_WIDTH));
    EXPECT_EQ(Val(OPT_OGL_HEIGHT), CtrlAttr(PnlOgl, OGL_PLOT, ATTR_HEIGHT));
    EXPECT_EQ(Val(OPT_SCALE_WIDTH), 77);
    EXPECT_EQ(Val(OPT_ARROW_COLOR), 0x123456);
    EXPECT_EQ(Val(OPT_BOX_COLOR), 0x00FF00);
}

// OK takes the entries; Cancel takes nothing, and at the next opening a cancelled colour shows
// the setting again while a cancelled JPEG quality stays in its control for a later OK.
TEST_F(OptionsDialogTest, OkTakesTheEntriesAndCancelKeepsTheSettings)
{
    Open();
    ASSERT_EQ(OperateCtrl(PnlOpt, OPT_AUTO_UPDATE, 1), 0);
    ASSERT_EQ(OperateCtrl(PnlOpt, OPT_JPG_COMP, 50), 0);
    ASSERT_EQ(OperateCtrl(PnlOpt, OPT_SCALE_WIDTH, 60), 0);
    SetCtrlVal(PnlOpt, OPT_ARROW_COLOR, 0x00FF00);  // as the colour picker leaves it
    EXPECT_EQ(JpgComp, 75) << "nothing taken before OK";
    ASSERT_EQ(ClickCtrl(PnlOpt, OPT_OK), 0);
    EXPECT_EQ(PanelAttr(PnlOpt, ATTR_VISIBLE), 0);
    EXPECT_EQ(AutoUpdate, 1);
    EXPECT_EQ(JpgComp, 50);
    EXPECT_EQ(ScaleWidth, 60);
    EXPECT_EQ(ArrowColor, 0x00FF00);

    Open();
    ASSERT_EQ(OperateCtrl(PnlOpt, OPT_JPG_COMP, 30), 0);
    ASSERT_EQ(OperateCtrl(PnlOpt, OPT_SCALE_WIDTH, 90), 0);
    SetCtrlVal(PnlOpt, OPT_ARROW_COLOR, 0x0000FF);
    ASSERT_EQ(ClickCtrl(PnlOpt, OPT_CANCEL), 0);
    EXPECT_EQ(PanelAttr(PnlOpt, ATTR_VISIBLE), 0);
    EXPECT_EQ(JpgComp, 50);
    EXPECT_EQ(ScaleWidth, 60);
    EXPECT_EQ(ArrowColor, 0x00FF00);

    Open();
    EXPECT_EQ(Val(OPT_ARROW_COLOR), 0x00FF00) << "the colour shown again as the setting";
    EXPECT_EQ(Val(OPT_SCALE_WIDTH), 60);
    EXPECT_EQ(Val(OPT_JPG_COMP), 30) << "the cancelled quality is still in its control";
    ASSERT_EQ(ClickCtrl(PnlOpt, OPT_OK), 0);
    EXPECT_EQ(JpgComp, 30) << "and a later OK takes it";
}

TEST_F(OptionsDialogTest, TheCloseBoxAndEscActAsCancel)
{
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "close box");
        Open();
        ASSERT_EQ(OperateCtrl(PnlOpt, OPT_JPG_COMP, 10), 0);
        if (esc)
            ASSERT_EQ(PressKey(PnlOpt, OPT_JPG_COMP, VAL_ESC_VKEY), 0);
        else
            ASSERT_EQ(ClickCloseBox(PnlOpt), 0);
        ProcessSystemEvents();
        EXPECT_EQ(PanelAttr(PnlOpt, ATTR_VISIBLE), 0);
        EXPECT_EQ(JpgComp, 75);
    }
}

// The thumbnail's sizes follow the image's proportions: for 1000 x 3000, a width of 200 gives a
// height of 600 and a height of 600 a width of 200. The product is taken in 64 bits and held
// within the controls' range; with no image described only the edited control changes.
TEST_F(OptionsDialogTest, TheThumbnailSizesKeepTheImagesProportions)
{
    Open();
    struct Case {
        uint32_t width, height;
        int control, value;
        int otherControl, other;
    } cases[] = {
        {1000, 3000, OPT_THUMB_WIDTH, 200, OPT_THUMB_HEIGHT, 600},
        {1000, 3000, OPT_THUMB_HEIGHT, 600, OPT_THUMB_WIDTH, 200},
        {3, 2, OPT_THUMB_WIDTH, 100, OPT_THUMB_HEIGHT, 66},
        // 10 x 4e9 / 1 wraps in 32 bits; held at the control's largest value.
        {1, 4000000000u, OPT_THUMB_WIDTH, 10, OPT_THUMB_HEIGHT, 16384},
        {4000000000u, 4000000000u, OPT_THUMB_HEIGHT, 1234, OPT_THUMB_WIDTH, 1234},
        {4000000000u, 1, OPT_THUMB_WIDTH, 5, OPT_THUMB_HEIGHT, 1},  // 0, held at the smallest
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Width = c.width;
        Height = c.height;
        SetCtrlVal(PnlOpt, c.otherControl, 7);
        SetCtrlVal(PnlOpt, c.control, 9);  // so that the value typed is a change
        ASSERT_EQ(OperateCtrl(PnlOpt, c.control, c.value), 0);
        EXPECT_EQ(Val(c.control), c.value);
        EXPECT_EQ(Val(c.otherControl), c.other);
    }
    Width = Height = 0;
    SetCtrlVal(PnlOpt, OPT_THUMB_HEIGHT, 123);
    ASSERT_EQ(OperateCtrl(PnlOpt, OPT_THUMB_WIDTH, 300), 0);
    EXPECT_EQ(Val(OPT_THUMB_HEIGHT), 123) << "no file: only the edited control";
    ASSERT_EQ(OperateCtrl(PnlOpt, OPT_THUMB_HEIGHT, 50), 0);
    EXPECT_EQ(Val(OPT_THUMB_WIDTH), 300);
    ASSERT_EQ(ClickCtrl(PnlOpt, OPT_CANCEL), 0);
}

TEST_F(OptionsDialogTest, OkResizesOnlyTheWindowsWhoseSizeChanged)
{
    OpenFile();
    AutoUpdate = 1;  // a view resize would rebuild the view at once
    const int ctrlWidth = PanelAttr(PnlCtrl, ATTR_WIDTH),
              ctrlHeight = PanelAttr(PnlCtrl, ATTR_HEIGHT);
    const int viewWidth = PanelAttr(PnlView, ATTR_WIDTH), oglWidth = PanelAttr(PnlOgl, ATTR_WIDTH);
    Open();
    ASSERT_EQ(Val(OPT_AUTO_UPDATE), 0);
    ASSERT_EQ(OperateCtrl(PnlOpt, OPT_AUTO_UPDATE, 1), 0);
    ASSERT_EQ(ClickCtrl(PnlOpt, OPT_OK), 0);
    EXPECT_EQ(ReadsSeen, 0) << "nothing rebuilt";
    EXPECT_EQ(PanelAttr(PnlCtrl, ATTR_WIDTH), ctrlWidth);
    EXPECT_EQ(PanelAttr(PnlCtrl, ATTR_HEIGHT), ctrlHeight);
    EXPECT_EQ(PanelAttr(PnlView, ATTR_WIDTH), viewWidth);
    EXPECT_EQ(PanelAttr(PnlOgl, ATTR_WIDTH), oglWidth);

    // The view alone: its window takes the size, and the rebuild follows (AutoUpdate).
    Open();
    ASSERT_EQ(OperateCtrl(PnlOpt, OPT_VIEW_WIDTH, 20), 0);
    ASSERT_EQ(OperateCtrl(PnlOpt, OPT_VIEW_HEIGHT, 12), 0);
    ASSERT_EQ(ClickCtrl(PnlOpt, OPT_OK), 0);
    EXPECT_EQ(ViewWidth, 20u);
    EXPECT_EQ(ViewHeight, 12u);
    EXPECT_EQ(CtrlAttr(PnlView, VIEW_CANVAS, ATTR_WIDTH), 20);
    EXPECT_GT(ReadsSeen, 0);
    EXPECT_EQ(PanelAttr(PnlCtrl, ATTR_WIDTH), ctrlWidth) << "the control window untouched";

    // The 3D window: the window takes the size plus the plot's margins, and the plot is laid
    // out in it.
    Open();
    ASSERT_EQ(OperateCtrl(PnlOpt, OPT_OGL_WIDTH, 150), 0);
    ASSERT_EQ(OperateCtrl(PnlOpt, OPT_OGL_HEIGHT, 110), 0);
    ASSERT_EQ(ClickCtrl(PnlOpt, OPT_OK), 0);
    EXPECT_EQ(CtrlAttr(PnlOgl, OGL_PLOT, ATTR_WIDTH), 150);
    EXPECT_EQ(CtrlAttr(PnlOgl, OGL_PLOT, ATTR_HEIGHT), 110);
    EXPECT_EQ(PanelAttr(PnlOgl, ATTR_WIDTH), 150 + CtrlAttr(PnlOgl, OGL_PLOT, ATTR_LEFT));
    EXPECT_EQ(PanelAttr(PnlOgl, ATTR_HEIGHT), 110 + CtrlAttr(PnlOgl, OGL_PLOT, ATTR_TOP));
    EXPECT_EQ(ViewWidth, 20u) << "the view untouched";

    // The thumbnail: the control window takes the width; the height follows the image.
    ReadsSeen = 0;
    Open();
    ASSERT_EQ(OperateCtrl(PnlOpt, OPT_THUMB_WIDTH, 40), 0);
    EXPECT_EQ(Val(OPT_THUMB_HEIGHT), 30);
    ASSERT_EQ(ClickCtrl(PnlOpt, OPT_OK), 0);
    EXPECT_EQ(PanelAttr(PnlCtrl, ATTR_WIDTH), 40);
    EXPECT_EQ(CtrlAttr(PnlCtrl, CTRL_THUMBNAIL, ATTR_WIDTH), 40);
    EXPECT_EQ(CtrlAttr(PnlCtrl, CTRL_THUMBNAIL, ATTR_HEIGHT), 30);
    EXPECT_EQ(ThumbWidth, 40u);
    EXPECT_GT(ReadsSeen, 0) << "the thumbnail was built again";
    EXPECT_EQ(ViewWidth, 20u);
}

// The PNG resolution is pixels per centimetre wherever the user meets it: the text beside its
// field, the dialog's help, and the file, whose pHYs holds the value x 100 pixels per metre.
TEST_F(OptionsDialogTest, ThePngResolutionIsPixelsPerCentimetre)
{
    OpenFile();
    Open();
    int top = -1, left = -1;
    GetCtrlAttribute(PnlOpt, OPT_PNG_RESOLUTION, ATTR_TOP, &top);
    GetCtrlAttribute(PnlOpt, OPT_PNG_RESOLUTION, ATTR_LEFT, &left);
    std::string label;
    for (int id = 1; id < 1000; ++id) {
        int style = -1, t = -1, l = -1;
        if (GetCtrlAttribute(PnlOpt, id, ATTR_CTRL_STYLE, &style) < 0 || style != CTRL_TEXT_MSG)
            continue;
        GetCtrlAttribute(PnlOpt, id, ATTR_TOP, &t);
        GetCtrlAttribute(PnlOpt, id, ATTR_LEFT, &l);
        if (std::abs(t - top) <= 6 && l < left) {
            char text[256] = "";
            GetCtrlVal(PnlOpt, id, text);
            label = text;
        }
    }
    EXPECT_EQ(label, "Resolution (pix/cm)");

    QueueMessageOk();
    ASSERT_EQ(RightClickCtrl(PnlOpt, OPT_PNG_RESOLUTION), 0);
    ASSERT_EQ(ShownPopups().size(), 1u);
    const std::string &help = ShownPopups()[0].message;
    EXPECT_NE(help.find("PNG Resolution    --  Resolution of the image in pixels per cm."),
              std::string::npos)
        << help;
    EXPECT_EQ(help.find("per mm"), std::string::npos);

    ASSERT_EQ(OperateCtrl(PnlOpt, OPT_PNG_RESOLUTION, 40.0), 0);
    ASSERT_EQ(ClickCtrl(PnlOpt, OPT_OK), 0);
    const std::string path = WriteFile("unused", 0) + ".png";
    QueueFileSelection(VAL_NEW_FILE_SELECTED, path);
    cbm_SaveThumbnailAs(Menu, MENU_SAVE_THUMBNAIL_AS, nullptr, PnlCtrl);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const std::size_t at = bytes.find("pHYs");
    ASSERT_NE(at, std::string::npos);
    ASSERT_GE(bytes.size(), at + 13);
    auto be32 = [&](std::size_t i) {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v = v << 8 | static_cast<unsigned char>(bytes[i + k]);
        return v;
    };
    EXPECT_EQ(be32(at + 4), 4000u) << "40 pixels per cm";
    EXPECT_EQ(be32(at + 8), 4000u);
    EXPECT_EQ(bytes[at + 12], 1) << "the unit is the metre";
}

}  // namespace
