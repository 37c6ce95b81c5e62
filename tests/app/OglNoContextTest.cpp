// The 3D view on a display without OpenGL (these tests run on the offscreen platform, which
// draws no 3D): start-up's conversion goes through, switching the view on says why it cannot
// and leaves everything as when off.

#include "AppTestSupport.h"
#include "app/OglWindow.h"
#include "platform/OglPlot.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/OglView.h"

namespace {

using OglNoContextTest = ProgramPanelsTest;

TEST_F(OglNoContextTest, SwitchingOnShowsTheErrorAndUndoesTheSwitch)
{
    ASSERT_LT(OGLCheckContext(), 0) << "the offscreen platform offers no 3D";
    // As start-up does it: the conversion succeeds and makes no OpenGL window.
    OglPanel = PnlOgl;
    OglCtrl = OGLConvertCtrl(PnlOgl, OGL_PLOT);
    ASSERT_EQ(OglCtrl, OGL_PLOT);
    SetOglControlAttributes();
    EXPECT_EQ(OglGraphWindowForTesting(PnlOgl, OglCtrl), nullptr);

    SetMenuBarAttribute(Menu, MENU_OGL_VIEW, ATTR_DIMMED, 0);
    for (int item : {MENU_SAVE_OGL_AS, MENU_PRINT_OGL, MENU_COPY_OGL, MENU_APPLY_MAPPING})
        SetMenuBarAttribute(Menu, item, ATTR_DIMMED, 0);
    QueueMessageOk();
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_OGL_VIEW), 0);

    ASSERT_EQ(ShownPopups().size(), 1u);
    EXPECT_EQ(ShownPopups()[0].title, "OGLConvertCtrl Error");
    EXPECT_NE(ShownPopups()[0].message.find("No OpenGL context"), std::string::npos)
        << ShownPopups()[0].message;
    EXPECT_NE(ShownPopups()[0].message.find("offscreen"), std::string::npos) << "the reason";
    EXPECT_EQ(DoOgl, 0);
    EXPECT_EQ(OglCtrl, 0);
    EXPECT_EQ(PanelAttr(PnlOgl, ATTR_VISIBLE), 0);
    EXPECT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 0) << "no view build";
    EXPECT_EQ(MenuItemAttr(MENU_OGL_VIEW, ATTR_CHECKED), 0);
    for (int item : {MENU_SAVE_OGL_AS, MENU_PRINT_OGL, MENU_COPY_OGL, MENU_APPLY_MAPPING})
        EXPECT_EQ(MenuItemAttr(item, ATTR_DIMMED), 1) << item;
    EXPECT_EQ(CtrlAttr(PnlOgl, OGL_PLOT, ATTR_CTRL_STYLE), CTRL_PLACEHOLDER)
        << "the start-up's control was released";
}

}  // namespace
