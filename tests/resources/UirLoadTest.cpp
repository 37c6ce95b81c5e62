// Tessaview.uir through the real loader: every panel loads (with a do-nothing callback for each
// name it gives), and the states the program starts from come out as laid down.

#include "support/ProgramPanels.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The user interface is up already (the test program's main starts it). The panels go into
// the program's own handles, in the order in which start-up loads them, and are discarded
// afterwards, the handles set back to "not loaded".
class UirLoad : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterInertCallbacks();
        LoadProgramPanels();
    }
    static void TearDownTestSuite() { DiscardProgramPanels(); }
};

TEST_F(UirLoad, EveryPanelLoads)
{
    for (const PanelSlot &slot : PanelLoadOrder)
        EXPECT_GT(*slot.handle, 0) << "panel " << slot.resource;
}

TEST_F(UirLoad, StartUpTimerIsShortAndOff)
{
    ASSERT_GT(PnlCtrl, 0);
    double interval = 0;
    int enabled = -1;
    ASSERT_EQ(GetCtrlAttribute(PnlCtrl, CTRL_STARTUP_TIMER, ATTR_INTERVAL, &interval), 0);
    ASSERT_EQ(GetCtrlAttribute(PnlCtrl, CTRL_STARTUP_TIMER, ATTR_ENABLED, &enabled), 0);
    EXPECT_DOUBLE_EQ(interval, 0.1);
    EXPECT_EQ(enabled, 0);
}

TEST_F(UirLoad, MenuBarStartsWithTheRecommendedStates)
{
    ASSERT_GT(PnlCtrl, 0);
    const int bar = GetPanelMenuBar(PnlCtrl);
    ASSERT_GT(bar, 0);
    struct S {
        int id, dimmed, checked;
    };
    for (S s : {S{MENU_PROPERTIES, 1, 0}, S{MENU_SAVE_VIEW_AS, 1, 0}, S{MENU_COPY_VIEW, 1, 0},
                S{MENU_PRINT_VIEW, 1, 0}, S{MENU_OGL_VIEW, 1, 0}, S{MENU_APPLY_MAPPING, 1, 0},
                S{MENU_PRINT_OGL, 1, 0}, S{MENU_SAVE_OGL_AS, 1, 0}, S{MENU_COPY_OGL, 1, 0},
                S{MENU_SKIP, 1, 1}, S{MENU_RESAMPLE, 1, 0}, S{MENU_GREY_PALETTE, 0, 1},
                S{MENU_LOAD_PALETTE, 0, 0}, S{MENU_HISTOGRAMS, 0, 0}, S{MENU_GRID, 0, 0},
                S{MENU_WAYPOINTS, 0, 0}}) {
        SCOPED_TRACE(s.id);
        int dimmed = -1, checked = -1;
        EXPECT_EQ(GetMenuBarAttribute(bar, s.id, ATTR_DIMMED, &dimmed), 0);
        EXPECT_EQ(GetMenuBarAttribute(bar, s.id, ATTR_CHECKED, &checked), 0);
        EXPECT_EQ(dimmed, s.dimmed);
        EXPECT_EQ(checked, s.checked);
    }
    char name[256] = {};
    ASSERT_EQ(GetMenuBarAttribute(bar, MENU_RESAMPLE, ATTR_ITEM_NAME, name), 0);
    EXPECT_STREQ(name, "Resample (1 times slower)");
}

TEST_F(UirLoad, ModeRingAndSizeListsHoldTheirValues)
{
    ASSERT_GT(PnlProp, 0);
    ASSERT_GT(PnlMap, 0);
    const std::vector<int> modes = {8, 16, 30, 24, 32, 9, 11};
    int n = 0;
    ASSERT_EQ(GetNumListItems(PnlProp, PROP_PIX_DEPTH, &n), 0);
    ASSERT_EQ(n, int(modes.size()));
    for (int i = 0; i < n; ++i) {
        int v = -1;
        EXPECT_EQ(GetValueFromIndex(PnlProp, PROP_PIX_DEPTH, i, &v), 0);
        EXPECT_EQ(v, modes[std::size_t(i)]) << i;
    }
    for (auto [panel, list] : {std::pair{PnlProp, PROP_POSSIBLE_WH}, {PnlMap, MAP_POSSIBLE_WH}}) {
        int count = 0, v = -1;
        ASSERT_EQ(GetNumListItems(panel, list, &count), 0);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(GetValueFromIndex(panel, list, 0, &v), 0);
        EXPECT_EQ(v, 0);
    }
}

}  // namespace
