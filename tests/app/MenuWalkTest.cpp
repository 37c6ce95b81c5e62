// Every item of the menu bar, the filter submenus built at start included, is bound to a command
// of its own: none to a stand-in of app/NotYet.cpp but the items whose windows are still being
// built, named here (the list shrinks as they land).

#include <set>
#include <string>

#include "AppTestSupport.h"
#include "app/NotYet.h"
#include "app/Tessaview.h"
#include "resources/Panels.h"

namespace {

// The commands still to come: none now.
const std::set<std::string> StillToCome = {};

class MenuWalkTest : public ProgramPanelsTest {};

TEST_F(MenuWalkTest, EveryMenuItemDoesSomething)
{
    CreateFilterMenus();
    std::set<MenuCallbackPtr> standIns;
    for (std::size_t i = 0; i < NotYetCallbacks.count; ++i)
        if (NotYetCallbacks.rows[i].menu)
            standIns.insert(NotYetCallbacks.rows[i].menu);

    int items = 0, commands = 0;
    std::set<std::string> waiting;
    // Menus and items share the bar's ids; a menu has no check mark, a missing id nothing.
    for (int id = 1; id < 1000; ++id) {
        UiValue checked, fn;
        if (GetMenuBarAttributeValue(Menu, id, ATTR_CHECKED, checked) < 0)
            continue;
        ASSERT_EQ(GetMenuBarAttributeValue(Menu, id, ATTR_CALLBACK_FUNCTION_POINTER, fn), 0);
        ++items;
        char name[256] = "", callback[256] = "";
        GetMenuBarAttribute(Menu, id, ATTR_ITEM_NAME, name);
        GetMenuBarAttribute(Menu, id, ATTR_CALLBACK_NAME, callback);
        int submenu = 0;
        GetMenuBarAttribute(Menu, id, ATTR_SUBMENU_ID, &submenu);
        SCOPED_TRACE(std::to_string(id) + " \"" + name + "\" " + callback);
        const auto bound = reinterpret_cast<MenuCallbackPtr>(fn.pointer);
        if (!bound) {
            EXPECT_TRUE(submenu != 0 || name[0] == '\0') << "an item that does nothing";
            continue;
        }
        ++commands;
        if (standIns.count(bound)) {
            EXPECT_TRUE(StillToCome.count(callback)) << "bound to a stand-in";
            waiting.insert(callback);
        }
    }
    // The file's 25 commands and the 43 filter items, so the walk cannot pass by seeing nothing.
    EXPECT_GE(commands, 25 + 43);
    EXPECT_GT(items, commands);
    for (const std::string &name : waiting)
        EXPECT_TRUE(StillToCome.count(name));
}

}  // namespace
