// Every item of the menu bar, the filter submenus built at start included, is bound to a command
// that the program's callback tables provide.

#include <set>
#include <string>

#include "AppTestSupport.h"
#include "app/Callbacks.h"
#include "app/FilterCommands.h"
#include "resources/Panels.h"

namespace {

class MenuWalkTest : public ProgramPanelsTest {};

TEST_F(MenuWalkTest, EveryMenuItemDoesSomething)
{
    CreateFilterMenus();
    // The menu commands of the program's tables, by function: the filter items share one.
    std::set<MenuCallbackPtr> provided;
    for (const CallbackTable &table : TessaviewCallbackTables())
        for (std::size_t i = 0; i < table.count; ++i)
            if (table.rows[i].menu)
                provided.insert(table.rows[i].menu);

    int items = 0, commands = 0;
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
        // The filter items get their one command in code, with their record as data.
        if (callback[0] != '\0') {
            EXPECT_TRUE(provided.count(bound)) << "bound to a function no table provides";
        }
    }
    // The file's 25 commands and the 43 filter items, so the walk cannot pass by seeing nothing.
    EXPECT_GE(commands, 25 + 43);
    EXPECT_GT(items, commands);
}

}  // namespace
