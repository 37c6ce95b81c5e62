// The view window's size as the X server shows it after OK in the properties dialog, once the
// image cut the window at another zoom.

#include <cstdint>
#include <string>

#include "app/AppTestSupport.h"
#include "app/ViewWindow.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "platform/testing/MenuInput.h"
#include "platform/testing/ScreenPixels.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

class ViewSizeOnScreenTest : public ProgramPanelsTest {};

}  // namespace

// An 8-bit file of 600 x 200 at 1:4, its view window made 300 x 100: the image cuts it to
// 150 x 50. Back at 1:1, OK and Redraw show the view at that size, the window's present one.
TEST_F(ViewSizeOnScreenTest, OkAfterACutShowsTheViewAtTheWindowsPresentSize)
{
    OpenDescribed("wide.raw", std::string(600 * 200, static_cast<char>(0x30)), 8, 600);
    SetPanelSize(PnlView, 40, 100);
    cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);
    ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
    ASSERT_EQ(PressKey(PnlView, 0, '-'), 0);
    ASSERT_EQ(PressKey(PnlView, 0, '-'), 0);
    ASSERT_EQ(Zoom, 4);
    SetPanelSize(PnlView, 100, 300);
    cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);
    ScreenArea shown = CtrlOnScreenForTesting(PnlView, VIEW_CANVAS);
    ASSERT_EQ(shown.width, 150);
    ASSERT_EQ(shown.height, 50);

    ASSERT_EQ(PressKey(PnlView, 0, '+'), 0);
    ASSERT_EQ(PressKey(PnlView, 0, '+'), 0);
    ASSERT_EQ(Zoom, 1);
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_PROPERTIES), 0);
    ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
    ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
    shown = CtrlOnScreenForTesting(PnlView, VIEW_CANVAS);
    EXPECT_EQ(shown.left, 0);
    EXPECT_EQ(shown.top, 0);
    EXPECT_EQ(shown.width, 150);
    EXPECT_EQ(shown.height, 50);
    ASSERT_TRUE(shown.Holds(shown.width - 1, shown.height - 1));
    EXPECT_EQ(shown.At(shown.width - 1, shown.height - 1), 0x303030u) << "the picture fills it";
}
