// The program's callback tables against its resource files: every callback name the files give
// is one the tables provide, of its own kind; each row holds one function under a name of its
// own; and the panels loaded with the program's callbacks carry the names it binds.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Callbacks.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "support/ProgramPanels.h"
#include "support/UirFile.h"

namespace {

class UirContent : public UirFile {};

// The program's callback names, by the kind of function each row of its tables holds.
struct CallbackNames {
    std::set<std::string> ctrl, panel, menu;
};

CallbackNames ProgramCallbackNames()
{
    CallbackNames out;
    for (const CallbackTable &table : TessaviewCallbackTables())
        for (std::size_t i = 0; i < table.count; ++i) {
            const CallbackEntry &row = table.rows[i];
            if (!row.name)
                continue;  // a fault of the tables, reported by their own test below
            if (row.ctrl)
                out.ctrl.insert(row.name);
            if (row.panel)
                out.panel.insert(row.name);
            if (row.menu)
                out.menu.insert(row.name);
        }
    return out;
}

TEST_F(UirContent, EveryCallbackNameIsOneTheProgramProvides)
{
    // A name counts only for its own kind: a control naming a panel callback would find
    // nothing to call.
    const CallbackNames known = ProgramCallbackNames();
    auto check = [&](const Json &o, const std::set<std::string> &names) {
        if (!o.contains("callback"))
            return;
        const std::string cb = Str(o, "callback");
        EXPECT_TRUE(names.count(cb)) << cb;
    };
    for (const auto &p : Panels()) {
        check(p, known.panel);
        for (const auto &c : Controls(p.value("id").toInt()))
            check(c, known.ctrl);
    }
    for (const auto &e : MenuEntries())
        check(e, known.menu);
}

TEST(UirCallbackTables, EveryRowHasOneFunctionAndNoNameAppearsTwice)
{
    // Registration goes by name: a name in two rows leaves one of them unreachable, and a
    // row's kind is the one function it holds.
    std::map<std::string, int> seen;
    std::size_t rows = 0, t = 0;
    for (const CallbackTable &table : TessaviewCallbackTables()) {
        ASSERT_TRUE(table.rows != nullptr || table.count == 0) << "table " << t;
        for (std::size_t i = 0; i < table.count; ++i) {
            const CallbackEntry &row = table.rows[i];
            SCOPED_TRACE("table " + std::to_string(t) + " row " + std::to_string(i));
            ++rows;
            ASSERT_NE(row.name, nullptr);
            EXPECT_NE(row.name[0], '\0');
            EXPECT_EQ(
                int(row.ctrl != nullptr) + int(row.panel != nullptr) + int(row.menu != nullptr), 1)
                << row.name;
            EXPECT_EQ(++seen[row.name], 1) << row.name << " appears in more than one row";
        }
        ++t;
    }
    EXPECT_GT(rows, 0u);
}

TEST(UirCallbackTables, TheGraphDialogsCancelIsProvided)
{
    // GraphPropertiesPopupUIR.uir names one callback, its Cancel button's.
    bool provided = false;
    for (const CallbackTable &table : TessaviewCallbackTables())
        for (std::size_t i = 0; i < table.count; ++i)
            if (table.rows[i].name && std::string(table.rows[i].name) == "CancelGraph"
                && table.rows[i].ctrl)
                provided = true;
    EXPECT_TRUE(provided);
}

// The user interface is up already (the test program's main starts it). The panels go into
// the program's own handles, in the order in which start-up loads them, and are discarded
// afterwards, the handles set back to "not loaded".
class UirLoad : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterTessaviewCallbacks();
        LoadProgramPanels();
    }
    static void TearDownTestSuite() { DiscardProgramPanels(); }
};

TEST_F(UirLoad, ControlsCarryTheCallbacksTheProgramBindsByName)
{
    struct C {
        const int &panel;
        int id;
        const char *callback;
        int style;
    };
    const std::vector<C> controls = {
        {PnlCtrl, CTRL_THUMBNAIL, "cb_Thumbnail", CTRL_CANVAS},
        {PnlCtrl, CTRL_ZOOM, "cb_Zoom", CTRL_NUMERIC},
        {PnlCtrl, CTRL_STARTUP_TIMER, "cb_Argv", CTRL_TIMER},
        {PnlView, VIEW_CANVAS, "cb_View", CTRL_CANVAS},
        {PnlHist, HIST_THUMBNAIL, "cb_HistT", CTRL_GRAPH},
        {PnlOpt, OPT_THUMB_WIDTH, "cb_OptionsHelp", CTRL_NUMERIC},
        {PnlProp, PROP_PIX_DEPTH, "cb_PixDepth", CTRL_RING},
        {PnlProp, PROP_POSSIBLE_WH, "cb_PossibleWH", CTRL_LIST},
        {PnlMap, MAP_MISSING_COLOR, "cb_MissingColor", CTRL_COLOR},
        {PnlWP, WP_TABLE, "cb_Table", CTRL_TABLE},
        {PnlGrid, GRID_DRAW_LINES, "cb_Grid", CTRL_TOGGLE},
    };
    for (const auto &c : controls) {
        SCOPED_TRACE(std::to_string(c.panel) + "/" + std::to_string(c.id));
        ASSERT_GT(c.panel, 0);
        char name[256] = {};
        int style = -1;
        EXPECT_EQ(GetCtrlAttribute(c.panel, c.id, ATTR_CALLBACK_NAME, name), 0);
        EXPECT_STREQ(name, c.callback);
        EXPECT_EQ(GetCtrlAttribute(c.panel, c.id, ATTR_CTRL_STYLE, &style), 0);
        EXPECT_EQ(style, c.style);
    }
}

}  // namespace
