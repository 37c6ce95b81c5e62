// Tessaview.uir through the real loader: every panel loads with the program's callback
// names registered, and the states the program starts from come out as laid down.

#include "TessaviewCallbackNames.h"
#include "platform/UserInterface.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Stub callbacks that do nothing and return 0. They exist only so every callback name the resource
// file refers to has a function registered under it.
int CtrlCb(int, int, int, void*, int, int) { return 0; }
int PanelCb(int, int, void*, int, int) { return 0; }
void MenuCb(int, int, void*, int) {}

// Fixture that starts the runtime and loads every panel once for the whole suite. Each test then
// reads the shared handles through H and checks the loaded state.
class UirLoad : public ::testing::Test {
protected:
    // Callbacks are registered before any LoadPanel call, so every panel loads with the program's
    // callback names already known to the loader.
    static void SetUpTestSuite()
    {
        static char prog[] = "test_uir_load";
        // The argv array is static and null-terminated, and the program name is its only entry.
        static char* argv[] = {prog, nullptr};
        // If this ASSERT fails, it returns from SetUpTestSuite before any panel is loaded.
        // handles_ then stays empty, and every test fails on its own handle check.
        ASSERT_NE(InitCVIRTEEx(nullptr, argv, nullptr), 0);
        for (const char* n : kTessaviewCtrlCallbacks)
            RegisterCtrlCallback(n, CtrlCb);
        for (const char* n : kTessaviewPanelCallbacks)
            RegisterPanelCallback(n, PanelCb);
        for (const char* n : kTessaviewMenuCallbacks)
            RegisterMenuCallback(n, MenuCb);
        // The order in which start-up loads them.
        for (int id : {10, 1, 3, 6, 5, 4, 8, 2, 11, 9})
            handles_[id] = LoadPanel(0, "Tessaview.uir", id);
    }
    // Only positive handles are discarded. An entry for a load that failed holds a value of zero
    // or below and is skipped.
    static void TearDownTestSuite()
    {
        for (auto& [id, h] : handles_)
            if (h > 0)
                DiscardPanel(h);
        handles_.clear();
    }
    // Looks up a handle with map operator[], which inserts and returns 0 for an id that was never
    // loaded. A lookup of an unknown id therefore reads as a failed load.
    static int H(int resourceId) { return handles_[resourceId]; }

    // Maps each panel resource id to the handle LoadPanel returned for it. Every test in the suite
    // shares it.
    static std::map<int, int> handles_;
};

std::map<int, int> UirLoad::handles_;

TEST_F(UirLoad, EveryPanelLoads)
{
    // Uses the same id list as the start-up loads, so each handle that was loaded gets checked.
    for (int id : {10, 1, 3, 6, 5, 4, 8, 2, 11, 9})
        EXPECT_GT(H(id), 0) << "panel " << id;
}

TEST_F(UirLoad, StartUpTimerIsShortAndOff)
{
    ASSERT_GT(H(1), 0);
    // Starting values that cannot match the expected 0.1 and 0. A call that leaves its output
    // unwritten therefore cannot pass.
    double interval = 0;
    int enabled = -1;
    ASSERT_EQ(GetCtrlAttribute(H(1), 25, ATTR_INTERVAL, &interval), 0);
    ASSERT_EQ(GetCtrlAttribute(H(1), 25, ATTR_ENABLED, &enabled), 0);
    EXPECT_DOUBLE_EQ(interval, 0.1);
    EXPECT_EQ(enabled, 0);
}

TEST_F(UirLoad, MenuBarStartsWithTheRecommendedStates)
{
    ASSERT_GT(H(1), 0);
    const int bar = GetPanelMenuBar(H(1));
    ASSERT_GT(bar, 0);
    // Expected flags for one menu item: dimmed and checked, each 1 for set and 0 for clear.
    struct S { int id, dimmed, checked; };
    for (S s : {S{4, 1, 0}, S{13, 1, 0}, S{14, 1, 0}, S{15, 1, 0}, S{17, 1, 0}, S{18, 1, 0},
                S{19, 1, 0}, S{20, 1, 0}, S{21, 1, 0}, S{25, 1, 1}, S{26, 1, 0}, S{28, 0, 1},
                S{29, 0, 0}, S{30, 0, 0}, S{6, 0, 0}, S{7, 0, 0}}) {
        SCOPED_TRACE(s.id);
        int dimmed = -1, checked = -1;
        EXPECT_EQ(GetMenuBarAttribute(bar, s.id, ATTR_DIMMED, &dimmed), 0);
        EXPECT_EQ(GetMenuBarAttribute(bar, s.id, ATTR_CHECKED, &checked), 0);
        EXPECT_EQ(dimmed, s.dimmed);
        EXPECT_EQ(checked, s.checked);
    }
    // Item 26 is also checked by its label, which carries the initial resample factor.
    char name[256] = {};
    ASSERT_EQ(GetMenuBarAttribute(bar, 26, ATTR_ITEM_NAME, name), 0);
    EXPECT_STREQ(name, "Resample (1 times slower)");
}

TEST_F(UirLoad, ModeRingAndSizeListsHoldTheirValues)
{
    ASSERT_GT(H(9), 0);
    ASSERT_GT(H(4), 0);
    // The ring's values are compared index by index, so their order in the resource matters as
    // well as their set.
    const std::vector<int> modes = {8, 16, 30, 24, 32, 9, 11};
    int n = 0;
    ASSERT_EQ(GetNumListItems(H(9), 4, &n), 0);
    // This is an ASSERT so that the loop below can never index past the end of modes.
    ASSERT_EQ(n, int(modes.size()));
    for (int i = 0; i < n; ++i) {
        int v = -1;
        EXPECT_EQ(GetValueFromIndex(H(9), 4, i, &v), 0);
        EXPECT_EQ(v, modes[std::size_t(i)]) << i;
    }
    // Control 5 on both panels starts with exactly one item, whose value is 0.
    for (int panel : {H(9), H(4)}) {
        int count = 0, v = -1;
        ASSERT_EQ(GetNumListItems(panel, 5, &count), 0);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(GetValueFromIndex(panel, 5, 0, &v), 0);
        EXPECT_EQ(v, 0);
    }
}

TEST_F(UirLoad, ControlsCarryTheCallbacksTheProgramBindsByName)
{
    // One expectation: panel resource id, control id, the callback name bound to the control, and
    // its control style.
    struct C { int panel, id; const char* callback; int style; };
    const std::vector<C> controls = {
        {1, 19, "cb_Thumbnail", CTRL_CANVAS}, {1, 11, "cb_Zoom", CTRL_NUMERIC},
        {1, 25, "cb_Argv", CTRL_TIMER},       {10, 3, "cb_View", CTRL_CANVAS},
        {3, 4, "cb_HistT", CTRL_GRAPH},       {6, 5, "cb_OptionsHelp", CTRL_NUMERIC},
        {9, 4, "cb_PixDepth", CTRL_RING},     {9, 5, "cb_PossibleWH", CTRL_LIST},
        {4, 13, "cb_MissingColor", CTRL_COLOR}, {11, 5, "cb_Table", CTRL_TABLE},
        {2, 22, "cb_Grid", CTRL_TOGGLE},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(std::to_string(c.panel) + "/" + std::to_string(c.id));
        ASSERT_GT(H(c.panel), 0);
        char name[256] = {};
        int style = -1;
        EXPECT_EQ(GetCtrlAttribute(H(c.panel), c.id, ATTR_CALLBACK_NAME, name), 0);
        EXPECT_STREQ(name, c.callback);
        EXPECT_EQ(GetCtrlAttribute(H(c.panel), c.id, ATTR_CTRL_STYLE, &style), 0);
        EXPECT_EQ(style, c.style);
    }
}

}  // namespace
