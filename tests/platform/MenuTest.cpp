// Menu bars: items from the resource file, items added in code, attributes, shortcuts.

#include "PlatformTestSupport.h"

#include <QAction>
#include <QMenu>

namespace {

// Fixture built on PanelTest: once the base has loaded the panel, it fetches that panel's menu
// bar. A handle of 0 or below fails the assertion in SetUp, so the test body does not run.
class MenuTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        menu = GetPanelMenuBar(panel);
        ASSERT_GT(menu, 0);
    }
    // Looks up the QAction behind a menu item id through the testing hook. Tests check the result
    // against nullptr before relying on it.
    QAction *Action(int id) { return static_cast<QAction *>(MenuItemActionForTesting(menu, id)); }
    // Handle of the panel's menu bar, filled in by SetUp.
    int menu = 0;
};

// Menu callback for items set up in code. It records an 'm' event carrying the item, event 1, the
// menu bar and the callback data pointer, so a test can tell which item fired and with which data.
void cbm_Counted(int menuBar, int item, void *data, int panel)
{
    Rec().events.push_back({'m', panel, item, 1, menuBar, 0, data});
}

TEST_F(MenuTest, ItemsFromTheResourceFile)
{
    ASSERT_NE(Action(3), nullptr);
    // The item's text holds its name and then its shortcut after a tab, the form in which Qt shows
    // a shortcut beside a menu entry.
    EXPECT_EQ(Action(3)->text(), QStringLiteral("Open...\tCtrl+O"));
    int dimmed = 0, checked = 0;
    GetMenuBarAttribute(menu, 4, ATTR_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 1);
    EXPECT_FALSE(Action(4)->isEnabled());
    GetMenuBarAttribute(menu, 25, ATTR_CHECKED, &checked);
    EXPECT_EQ(checked, 1);
    int key = 0;
    GetMenuBarAttribute(menu, 7, ATTR_SHORTCUT_KEY, &key);
    EXPECT_EQ(key, 0x50057);
    char name[64];
    GetMenuBarAttribute(menu, 24, ATTR_MENU_NAME, name);
    EXPECT_STREQ(name, "Filters");
    // Resource panel 2 has no menu bar, and GetPanelMenuBar reports that as 0, not as a negative
    // error code.
    int dialog = LoadPanel(0, TestUir().c_str(), 2);
    EXPECT_EQ(GetPanelMenuBar(dialog), 0);
    DiscardPanel(dialog);
}

TEST_F(MenuTest, ChoosingAnItemRunsItsCallbackWithTheMenuBarAndPanel)
{
    EXPECT_EQ(ChooseMenuItem(menu, 3), 0);
    ASSERT_EQ(Rec().events.size(), 1u);
    EXPECT_EQ(Rec().events[0].control, 3);
    EXPECT_EQ(Rec().events[0].data1, menu);
    EXPECT_EQ(Rec().events[0].panel, panel);
    // Triggering the QAction as a user would runs the same callback, so a second event is
    // recorded.
    Action(3)->trigger();
    EXPECT_EQ(Rec().events.size(), 2u);
}

TEST_F(MenuTest, DimmedItemsAndItemsOfDimmedMenusDoNothing)
{
    ChooseMenuItem(menu, 4);
    EXPECT_TRUE(Rec().events.empty());
    // Dimming menu 24 blocks item 25 inside it even though the item itself is not dimmed;
    // undimming the menu makes it work again.
    SetMenuBarAttribute(menu, 24, ATTR_DIMMED, 1);
    ChooseMenuItem(menu, 25);
    EXPECT_TRUE(Rec().events.empty());
    SetMenuBarAttribute(menu, 24, ATTR_DIMMED, 0);
    ChooseMenuItem(menu, 25);
    EXPECT_EQ(Rec().events.size(), 1u);
}

TEST_F(MenuTest, TheCheckMarkIsTheProgramsAlone)
{
    SetMenuBarAttribute(menu, 3, ATTR_CHECKED, 1);
    EXPECT_TRUE(Action(3)->isChecked());
    // Triggering a checked action does not toggle its mark; only SetMenuBarAttribute changes it,
    // and both the attribute and the QAction agree afterwards.
    Action(3)->trigger();
    EXPECT_TRUE(Action(3)->isChecked());
    int checked = 0;
    GetMenuBarAttribute(menu, 3, ATTR_CHECKED, &checked);
    EXPECT_EQ(checked, 1);
    SetMenuBarAttribute(menu, 3, ATTR_CHECKED, 0);
    EXPECT_FALSE(Action(3)->isChecked());
}

TEST_F(MenuTest, SubmenusAndItemsAddedInCode)
{
    static int record = 42;
    // Parent 24 is a menu from the resource file; -1 as the item to insert before appends at the
    // end.
    int item = NewMenuItem(menu, 24, "1x1 Filters", -1, 0, nullptr, nullptr);
    ASSERT_GT(item, 0);
    int sub = NewSubMenu(menu, item);
    ASSERT_GT(sub, 0);
    EXPECT_NE(sub, item);
    int first = NewMenuItem(menu, sub, "No 1x1 filter", -1, 0, cbm_Counted, &record);
    int second = NewMenuItem(menu, sub, "Negative", -1, 0, cbm_Counted, &record);
    ASSERT_GT(first, 0);
    // Ids grow in the order items are made, so the second item gets the larger id.
    ASSERT_GT(second, first);
    int submenu = 0;
    GetMenuBarAttribute(menu, item, ATTR_SUBMENU_ID, &submenu);
    EXPECT_EQ(submenu, sub);
    QMenu *m = Action(item)->menu();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->actions().size(), 2);
    EXPECT_EQ(m->actions()[0]->text(), QStringLiteral("No 1x1 filter"));
    SetMenuBarAttribute(menu, first, ATTR_CHECKED, 1);
    ChooseMenuItem(menu, second);
    ASSERT_EQ(Rec().events.size(), 1u);
    EXPECT_EQ(Rec().events[0].callbackData, &record);
    // The submenu item is appended at the end of menu 24, after its resource items.
    QMenu *filters = Action(25)->parent() ? qobject_cast<QMenu *>(Action(25)->parent()) : nullptr;
    ASSERT_NE(filters, nullptr);
    EXPECT_EQ(filters->actions().back(), Action(item));
    // An item inserted before another.
    int before = NewMenuItem(menu, sub, "Before", second, 0, nullptr, nullptr);
    EXPECT_EQ(m->actions()[1], Action(before));
    EXPECT_EQ(NewMenuItem(menu, 9999, "x", -1, 0, nullptr, nullptr), UIEBadMenuItemId);
    EXPECT_EQ(NewSubMenu(menu, item), UIEBadMenuItemId);  // it has one already
    // Discarding the item that holds the submenu also removes the items inside it, so choosing
    // 'second' then reports a bad item id.
    EXPECT_EQ(DiscardMenuItem(menu, item), 0);
    EXPECT_EQ(ChooseMenuItem(menu, second), UIEBadMenuItemId);
}

TEST_F(MenuTest, CallbacksAndDataSetInCode)
{
    static int data = 0;
    EXPECT_EQ(InstallMenuCallback(menu, 6, cbm_Counted, &data), 0);
    ChooseMenuItem(menu, 6);
    ASSERT_EQ(Rec().events.size(), 1u);
    EXPECT_EQ(Rec().events[0].event, 1);
    EXPECT_EQ(Rec().events[0].callbackData, &data);
    SetMenuBarAttribute(menu, 6, ATTR_ITEM_NAME, "Help & more");
    // A single '&' marks a mnemonic in Qt text, so the name is stored with it doubled; the F1
    // shortcut stays after the tab.
    EXPECT_EQ(Action(6)->text(), QStringLiteral("Help && more\tF1"));
}

TEST_F(MenuTest, ShortcutParsing)
{
    // Letters are matched without regard to case. '+' works as a key both alone and after a
    // separator. An unknown modifier or an empty string gives 0.
    EXPECT_EQ(ParseShortcutKey("Ctrl+O"), 0x4004F);
    EXPECT_EQ(ParseShortcutKey("Ctrl+o"), 0x4004F);
    EXPECT_EQ(ParseShortcutKey("Ctrl+Shift+X"), 0x50058);
    EXPECT_EQ(ParseShortcutKey("F5"), 0x1300);
    EXPECT_EQ(ParseShortcutKey("Ctrl+Tab"), 0x40400);
    EXPECT_EQ(ParseShortcutKey("+"), 0x2B);
    EXPECT_EQ(ParseShortcutKey("Ctrl++"), 0x4002B);
    EXPECT_EQ(ParseShortcutKey("Shift+Left"), 0x10800);
    EXPECT_EQ(ParseShortcutKey("Hyper+Q"), 0);
    EXPECT_EQ(ParseShortcutKey(""), 0);
}

TEST_F(MenuTest, ShortcutsThroughFakeKeystrokes)
{
    // Keystrokes reach the active panel, which is why it is shown and activated first.
    DisplayPanel(panel);
    SetActivePanel(panel);
    FakeKeystroke(0x40063);  // Ctrl+c matches Ctrl+C... no such item: nothing
    FakeKeystroke(0x4006F);  // Ctrl+o
    FakeKeystroke(0xF00);    // F1
    FakeKeystroke(0x50057);  // Ctrl+Shift+W
    FakeKeystroke(0x40057);  // Ctrl+W: not Ctrl+Shift+W
    ProcessSystemEvents();
    std::vector<int> items;
    for (auto &e : Rec().events)
        if (e.kind == 'm')
            items.push_back(e.control);
    // Items 3, 6 and 7 fire, in that order. Lowercase Ctrl+o still matches item 3's Ctrl+O. Ctrl+W
    // without Shift does not fire item 7, whose shortcut needs Shift. Ctrl+c matches no item.
    EXPECT_EQ(items, (std::vector<int>{3, 6, 7}));
}

}  // namespace
