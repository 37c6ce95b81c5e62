// Return on a focused button presses it in the program's dialogs and windows: OK takes what was
// entered, Cancel drops it, and the window goes. (The mapping and custom-filter dialogs have
// theirs among their own tests.)

#include <functional>
#include <string>

#include "AppTestSupport.h"
#include "app/GraphPropertiesPopup.h"
#include "app/PictureCommands.h"
#include "app/ProfileWindow.h"
#include "display/Annotations.h"
#include "display/View.h"
#include "engine/Geometry.h"
#include "geo/Grid.h"
#include "platform/testing/MenuInput.h"
#include "platform/testing/UserInput.h"
#include "resources/GraphPropertiesPopupUIRIds.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

class ReturnOnButtonsTest : public ProgramPanelsTest {
protected:
    void TearDown() override
    {
        JpgComp = 75;
        ProgramPanelsTest::TearDown();
    }
};

TEST_F(ReturnOnButtonsTest, ReturnPressesTheFocusedButtonOfEachDialog)
{
    struct Case {
        const char *what;
        std::function<void()> open;  // shows the dialog and enters something
        const int *panel;
        int button;
        std::function<void()> check;  // after Return on the button
    } cases[] = {
        {"options, OK",
         [] {
             ASSERT_EQ(ClickMenuItem(Menu, MENU_OPTIONS), 0);
             ASSERT_EQ(OperateCtrl(PnlOpt, OPT_JPG_COMP, 50), 0);
         },
         &PnlOpt, OPT_OK, [] { EXPECT_EQ(JpgComp, 50); }},
        {"options, Cancel",
         [] {
             ASSERT_EQ(ClickMenuItem(Menu, MENU_OPTIONS), 0);
             ASSERT_EQ(OperateCtrl(PnlOpt, OPT_JPG_COMP, 20), 0);
         },
         &PnlOpt, OPT_CANCEL, [] { EXPECT_EQ(JpgComp, 50); }},
        {"grid, Cancel",
         [] {
             ASSERT_EQ(ChooseMenuItem(Menu, MENU_GRID), 0);
             ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LAT_INTERVAL, 2.5), 0);
         },
         &PnlGrid, GRID_CANCEL, [] { EXPECT_NE(LatInterval, 2.5); }},
        {"grid, OK",
         [] {
             ASSERT_EQ(ChooseMenuItem(Menu, MENU_GRID), 0);
             ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LAT_INTERVAL, 2.5), 0);
         },
         &PnlGrid, GRID_OK, [] { EXPECT_EQ(LatInterval, 2.5); }},
        {"waypoints, OK", [] { ASSERT_EQ(ChooseMenuItem(Menu, MENU_WAYPOINTS), 0); }, &PnlWP, WP_OK,
         [] { EXPECT_EQ(MenuItemAttr(MENU_WAYPOINTS, ATTR_CHECKED), 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_EQ(PanelAttr(*c.panel, ATTR_VISIBLE), 1);
        ASSERT_EQ(PressKeyInFocus(*c.panel, c.button, VAL_ENTER_VKEY), 0);
        ProcessSystemEvents();
        EXPECT_EQ(PanelAttr(*c.panel, ATTR_VISIBLE), 0) << "the button was pressed";
        c.check();
    }
}

// The properties dialog: Return on OK takes the description, on Cancel keeps what its controls
// committed; in a field Return commits the field and leaves the dialog open.
TEST_F(ReturnOnButtonsTest, ReturnInThePropertiesDialog)
{
    OpenInDialog("return.raw", std::string(16 * 8, '\x20'), 8, 16);
    ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 1);
    ASSERT_EQ(PressKeyInFocus(PnlProp, PROP_HEIGHT, VAL_ENTER_VKEY), 0);
    EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 1) << "Return in a field commits only";
    ASSERT_EQ(PressKeyInFocus(PnlProp, PROP_OK, VAL_ENTER_VKEY), 0);
    EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
    EXPECT_EQ(Width, 16u);
    EXPECT_EQ(Height, 8u);

    ASSERT_EQ(ChooseMenuItem(Menu, MENU_PROPERTIES), 0);
    ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 1);
    ASSERT_EQ(PressKeyInFocus(PnlProp, PROP_CANCEL, VAL_ENTER_VKEY), 0);
    EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0);
}

TEST_F(ReturnOnButtonsTest, ReturnInTheGraphPropertiesDialog)
{
    for (int button : {GRAPH_CANCEL, GRAPH_OK}) {
        SCOPED_TRACE(button == GRAPH_OK ? "OK" : "Cancel");
        ASSERT_EQ(GraphPropertiesPopup(PnlPrf, PRF_GRAPH, 0), 0);
        const int dialog = GraphPopupPanel;
        ASSERT_GT(dialog, 0);
        ASSERT_EQ(PressKeyInFocus(dialog, button, VAL_ENTER_VKEY), 0);
        ProcessSystemEvents();
        EXPECT_EQ(GraphPopupPanel, 0) << "the dialog has gone";
    }
}

}  // namespace
