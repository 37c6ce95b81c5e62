// Menu bars, their items and the dispatch of their shortcut keys.

#include "platform/UiInternal.h"

#include <QAction>
#include <QJsonArray>
#include <QMenu>
#include <QMenuBar>

namespace tvui {

namespace {

// Shift is left as it is, so Ctrl+Shift+A and Ctrl+A stay different; 0x40061 becomes 0x40041.
// Codes with a virtual key, or without Ctrl or Alt, come back unchanged.
int Normalize(int code)
{
    // Letters typed with Ctrl or Alt match their shortcut in either case.
    if (code & (VAL_MENUKEY_MODIFIER | VAL_UNDERLINE_MODIFIER)) {
        int ch = code & VAL_ASCII_KEY_MASK;
        if ((code & VAL_VKEY_MASK) == 0 && ch >= 'a' && ch <= 'z')
            code = (code & ~VAL_ASCII_KEY_MASK) | (ch - 32);
    }
    return code;
}

// An '&' is doubled so Qt shows it as written rather than as a mnemonic mark. The shortcut follows
// a tab, which QMenu shows in its shortcut column: "Save" with 0x40053 shows "Save\tCtrl+S".
QString DisplayText(const MenuNode &n)
{
    QString text = n.text;
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (n.shortcut)
        text += QLatin1Char('\t') + ShortcutText(n.shortcut);
    return text;
}

// Copies a node's state to its QAction, and a node without an action is left alone. A menu shows
// its title with no shortcut.
void Refresh(MenuNode &n)
{
    if (!n.action)
        return;
    n.action->setText(n.isMenu ? QString(n.text).replace(QLatin1Char('&'), QLatin1String("&&"))
                               : DisplayText(n));
    n.action->setEnabled(!n.dimmed);
    if (!n.isMenu && !n.separator) {
        // Signals are blocked while the check state is set, so the program's own change fires none
        // of the action's handlers. An action once checked stays checkable after it is unchecked.
        QSignalBlocker block(n.action);
        n.action->setCheckable(n.checked || n.action->isCheckable());
        n.action->setChecked(n.checked);
    }
}

// Whether choosing the item runs it: neither it nor a menu above it is dimmed.
bool Enabled(MenuBar &mb, int id)
{
    // Walks upward, from an item to its menu and from a menu to the item that opens it, and stops
    // with true at a menu no item opens. For item 7 in submenu 12, opened by item 5 of menu 3, it
    // checks 7, 12, 5 and 3. An unknown id gives false.
    for (int guard = 0; id && guard < 64; ++guard) {
        auto it = mb.nodes.find(id);
        if (it == mb.nodes.end())
            return false;
        const MenuNode &n = it->second;
        if (n.dimmed)
            return false;
        id = n.isMenu ? n.ownerItem : n.parentMenu;
        if (n.isMenu && !n.ownerItem)
            return true;
    }
    return true;
}

QAction *ActionBefore(MenuBar &mb, int beforeId)
{
    // -1, or an id the bar lacks, gives no action, and the caller appends.
    if (beforeId == -1)
        return nullptr;
    auto it = mb.nodes.find(beforeId);
    return it == mb.nodes.end() ? nullptr : it->second.action.data();
}

// menuId must name a menu node whose QMenu exists. The new action is parented to that QMenu, so
// deleting the menu deletes the action.
MenuNode &AddItem(MenuBar &mb, int menuId, int id, const QString &text, bool separator,
                  int beforeId)
{
    MenuNode &menu = mb.nodes[menuId];
    MenuNode &n = mb.nodes[id];
    n.id = id;
    n.parentMenu = menuId;
    n.separator = separator;
    n.text = text;
    QAction *before = ActionBefore(mb, beforeId);
    QAction *a = new QAction(menu.menu);
    if (separator)
        a->setSeparator(true);
    if (before && menu.menu->actions().contains(before))
        menu.menu->insertAction(before, a);
    else
        menu.menu->addAction(a);
    n.action = a;
    // The handler captures the handle and the id, not pointers, and looks both up at click time,
    // so a click on a bar or item discarded meanwhile does nothing.
    const int bar = mb.handle;
    if (!separator) {
        QObject::connect(a, &QAction::triggered, [bar, id] {
            MenuBar *m = FindMenuBar(bar);
            if (!m)
                return;
            auto found = m->nodes.find(id);
            if (found == m->nodes.end())
                return;
            Refresh(found->second);  // the check mark is the program's, not the click's
            if (LoopEventsAllowed(m->panel))
                CallMenu(bar, id);
        });
    }
    Refresh(n);
    return n;
}

// The submenu takes the item's text and parent menu. Its QMenu is parented to the menu holding the
// item's action, so it is deleted with that menu; itemId must name a node that has an action.
MenuNode &AddSubMenu(MenuBar &mb, int itemId, int menuId)
{
    MenuNode &item = mb.nodes[itemId];
    MenuNode &m = mb.nodes[menuId];
    m.id = menuId;
    m.isMenu = true;
    m.ownerItem = itemId;
    m.parentMenu = item.parentMenu;
    m.text = item.text;
    m.menu = new QMenu(qobject_cast<QWidget *>(item.action->parent()));
    item.action->setMenu(m.menu);
    item.submenu = menuId;
    return m;
}

MenuNode &AddMenu(MenuBar &mb, int id, const QString &text, int beforeId)
{
    MenuNode &m = mb.nodes[id];
    m.id = id;
    m.isMenu = true;
    m.text = text;
    m.menu = new QMenu(mb.bar);
    m.menu->setTitle(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
    QAction *before = ActionBefore(mb, beforeId);
    if (before && mb.bar->actions().contains(before))
        mb.bar->insertMenu(before, m.menu);
    else
        mb.bar->addMenu(m.menu);
    m.action = m.menu->menuAction();
    // topMenus keeps the bar's order: with {3, 9} and beforeId 9 it becomes {3, id, 9}, and -1 or
    // an unknown id appends.
    auto pos = std::find(mb.topMenus.begin(), mb.topMenus.end(), beforeId);
    mb.topMenus.insert(pos, id);
    return m;
}

// Finds the largest id named anywhere in the json, nested menus included, so ids handed out from
// nextId never clash with them. A missing id counts as 0.
int MaxId(const QJsonArray &items)
{
    int max = 0;
    for (const QJsonValue &v : items) {
        QJsonObject o = v.toObject();
        max = std::max(max, o.value(QLatin1String("id")).toInt());
        if (o.contains(QLatin1String("items")))
            max = std::max(max, MaxId(o.value(QLatin1String("items")).toArray()));
    }
    return max;
}

void BuildItems(MenuBar &mb, int menuId, const QJsonArray &items)
{
    for (const QJsonValue &v : items) {
        QJsonObject o = v.toObject();
        if (o.value(QLatin1String("separator")).toBool()) {
            AddItem(mb, menuId, mb.nextId++, QString(), true, -1);
            continue;
        }
        const QString text = o.value(QLatin1String("text")).toString();
        if (o.contains(QLatin1String("items"))) {
            // The json id names the submenu; the item that opens it gets an id of its own.
            const int itemId = mb.nextId++;
            MenuNode &item = AddItem(mb, menuId, itemId, text, false, -1);
            item.dimmed = o.value(QLatin1String("dimmed")).toBool();
            Refresh(item);
            const int subId = o.value(QLatin1String("id")).toInt();
            AddSubMenu(mb, itemId, subId ? subId : mb.nextId++);
            // When the submenu id was generated inside the call, item.submenu is the place to read
            // it back.
            BuildItems(mb, mb.nodes[itemId].submenu, o.value(QLatin1String("items")).toArray());
            continue;
        }
        const int id = o.value(QLatin1String("id")).toInt();
        MenuNode &n = AddItem(mb, menuId, id ? id : mb.nextId++, text, false, -1);
        // A missing or invalid shortcut text parses to 0, so the item has no shortcut.
        n.shortcut =
            ParseShortcutKey(ToLocal(o.value(QLatin1String("shortcut")).toString()).c_str());
        n.dimmed = o.value(QLatin1String("dimmed")).toBool();
        n.checked = o.value(QLatin1String("checked")).toBool();
        if (o.value(QLatin1String("callback")).isString()
            && !o.value(QLatin1String("callback")).toString().isEmpty()) {
            n.callbackName = ToLocal(o.value(QLatin1String("callback")).toString());
            // The function is looked up by name in S().menuCallbacks at build time; the name is
            // kept for ATTR_CALLBACK_NAME.
            n.callback = S().menuCallbacks[n.callbackName];
        }
        Refresh(n);
    }
}

}  // namespace

// The bar is registered in S().menuBars before any item exists, and then menus and items are built
// in json order. It is drawn inside the panel window rather than as a native menu, and its height
// hint becomes menuHeight, which LayoutPanel uses to put the client area below it.
int BuildMenuBar(Panel &p, const QJsonObject &json)
{
    auto owned = std::make_unique<MenuBar>();
    MenuBar &mb = *owned;
    mb.handle = S().nextMenuBar++;
    mb.panel = p.handle;
    mb.bar = new QMenuBar(p.window);
    mb.bar->setNativeMenuBar(false);
    const QJsonArray menus = json.value(QLatin1String("menus")).toArray();
    // Generated ids start above every json id: with ids up to 40, nextId starts at 41.
    mb.nextId = MaxId(menus) + 1;
    S().menuBars[mb.handle] = std::move(owned);
    for (const QJsonValue &v : menus) {
        QJsonObject o = v.toObject();
        const int id = o.value(QLatin1String("id")).toInt();
        MenuNode &m =
            AddMenu(mb, id ? id : mb.nextId++, o.value(QLatin1String("text")).toString(), -1);
        m.dimmed = o.value(QLatin1String("dimmed")).toBool();
        Refresh(m);
        BuildItems(mb, m.id, o.value(QLatin1String("items")).toArray());
    }
    p.menuBar = mb.handle;
    p.menuHeight = mb.bar->sizeHint().height();
    return mb.handle;
}

// Top menus are parented to the bar and submenus to their parent menu, so deleting the bar later
// takes the whole tree. An unknown handle is ignored.
void DiscardMenuBar(int handle)
{
    MenuBar *mb = FindMenuBar(handle);
    if (!mb)
        return;
    if (mb->bar)
        mb->bar->deleteLater();
    S().menuBars.erase(handle);
}

// Runs the callback only for a command item that passes Enabled and has a callback set; otherwise
// nothing happens and nothing is reported.
void CallMenu(int menuBar, int item)
{
    MenuBar *mb = FindMenuBar(menuBar);
    if (!mb)
        return;
    auto it = mb->nodes.find(item);
    if (it == mb->nodes.end() || it->second.isMenu || it->second.separator)
        return;
    if (!Enabled(*mb, item) || !it->second.callback)
        return;
    // The function and its data are copied first, so a callback that discards the item or the bar
    // leaves nothing for this call to read afterwards.
    MenuCallbackPtr fn = it->second.callback;
    void *data = it->second.callbackData;
    const CallingPanel calling(mb->panel);
    fn(menuBar, item, data, mb->panel);
}

// Both sides go through Normalize, so a shortcut set as 0x40073 matches a typed 0x40053. The first
// enabled match in the nodes' order runs; true means a match was found, even when the item has no
// callback. A key code of 0 never matches.
bool DispatchMenuShortcut(int menuBar, int keyCode)
{
    MenuBar *mb = FindMenuBar(menuBar);
    if (!mb || !keyCode)
        return false;
    const int code = Normalize(keyCode);
    for (auto &kv : mb->nodes) {
        const MenuNode &n = kv.second;
        if (n.isMenu || n.separator || !n.shortcut || Normalize(n.shortcut) != code)
            continue;
        if (!Enabled(*mb, n.id))
            continue;
        CallMenu(menuBar, n.id);
        return true;
    }
    return false;
}

}  // namespace tvui

using namespace tvui;

namespace {
// The menu bar and one of its menus or items for a call that names them: 0 with *mb and *n
// set, or the error the call reports.
int FindMenuNode(int menuBar, int id, MenuBar **mb, MenuNode **n)
{
    *mb = FindMenuBar(menuBar);
    if (!*mb)
        return UIEBadMenuBarHandle;
    auto it = (*mb)->nodes.find(id);
    if (it == (*mb)->nodes.end())
        return UIEBadMenuItemId;
    *n = &it->second;
    return 0;
}

// The same for an item that can run a callback: neither a menu nor a separator.
int FindCommandItem(int menuBar, int id, MenuBar **mb, MenuNode **n)
{
    if (int rc = FindMenuNode(menuBar, id, mb, n); rc < 0)
        return rc;
    return (*n)->isMenu || (*n)->separator ? UIEBadMenuItemId : 0;
}
}  // namespace

int GetPanelMenuBar(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p)
        return UIEBadPanelHandle;
    return p->menuBar;
}

// beforeMenuId must be a menu that no item opens; a submenu id gives UIEBadMenuItemId.
int NewMenu(int menuBar, const char *name, int beforeMenuId)
{
    MenuBar *mb = FindMenuBar(menuBar);
    if (!mb || !mb->bar)
        return UIEBadMenuBarHandle;
    if (beforeMenuId != -1) {
        auto it = mb->nodes.find(beforeMenuId);
        if (it == mb->nodes.end() || !it->second.isMenu || it->second.ownerItem)
            return UIEBadMenuItemId;
    }
    MenuNode &m = AddMenu(*mb, mb->nextId++, FromLocal(name), beforeMenuId);
    return m.id;
}

int NewMenuItem(int menuBar, int menuId, const char *name, int beforeItemId, int shortcutKey,
                MenuCallbackPtr fn, void *callbackData)
{
    MenuBar *mb = FindMenuBar(menuBar);
    if (!mb)
        return UIEBadMenuBarHandle;
    auto it = mb->nodes.find(menuId);
    if (it == mb->nodes.end() || !it->second.isMenu || !it->second.menu)
        return UIEBadMenuItemId;
    // beforeItemId must be an item or separator of this same menu, not a menu.
    if (beforeItemId != -1) {
        auto b = mb->nodes.find(beforeItemId);
        if (b == mb->nodes.end() || b->second.isMenu || b->second.parentMenu != menuId)
            return UIEBadMenuItemId;
    }
    MenuNode &n =
        AddItem(*mb, menuId, mb->nextId++, FromLocal(name), name == nullptr, beforeItemId);
    n.shortcut = shortcutKey;
    n.callback = fn;
    n.callbackData = callbackData;
    Refresh(n);
    return n.id;
}

// Only a command item without a submenu takes one, so a second call on the same item gives
// UIEBadMenuItemId.
int NewSubMenu(int menuBar, int menuItemId)
{
    MenuBar *mb;
    MenuNode *item;
    if (int rc = FindCommandItem(menuBar, menuItemId, &mb, &item); rc < 0)
        return rc;
    if (item->submenu)
        return UIEBadMenuItemId;
    MenuNode &m = AddSubMenu(*mb, menuItemId, mb->nextId++);
    return m.id;
}

// Collects the node and everything under it breadth-first (an item's submenu, a menu's items),
// then deletes their Qt objects later, drops them from topMenus, and erases the nodes last.
int DiscardMenuItem(int menuBar, int menuItemId)
{
    MenuBar *mb;
    MenuNode *item;
    if (int rc = FindMenuNode(menuBar, menuItemId, &mb, &item); rc < 0)
        return rc;
    std::vector<int> doomed{menuItemId};
    for (size_t i = 0; i < doomed.size(); ++i) {
        const MenuNode &n = mb->nodes[doomed[i]];
        if (n.submenu)
            doomed.push_back(n.submenu);
        if (n.isMenu) {
            for (auto &kv : mb->nodes) {
                if (!kv.second.isMenu && kv.second.parentMenu == n.id)
                    doomed.push_back(kv.first);
            }
        }
    }
    for (int id : doomed) {
        MenuNode &n = mb->nodes[id];
        if (n.isMenu && n.menu)
            n.menu->deleteLater();
        else if (n.action)
            n.action->deleteLater();
        mb->topMenus.erase(std::remove(mb->topMenus.begin(), mb->topMenus.end(), id),
                           mb->topMenus.end());
    }
    // Discarding submenu 12, opened by item 5, leaves item 5 with submenu 0, so NewSubMenu can
    // attach another to it.
    for (int id : doomed) {
        auto found = mb->nodes.find(id);
        if (found == mb->nodes.end())
            continue;
        // The item that opened a discarded submenu keeps no link to it.
        if (found->second.isMenu && found->second.ownerItem) {
            auto owner = mb->nodes.find(found->second.ownerItem);
            if (owner != mb->nodes.end())
                owner->second.submenu = 0;
        }
        mb->nodes.erase(found);
    }
    return 0;
}

// The resource's callback name is cleared because it no longer names the function installed.
int InstallMenuCallback(int menuBar, int menuItemId, MenuCallbackPtr fn, void *callbackData)
{
    MenuBar *mb;
    MenuNode *item;
    if (int rc = FindCommandItem(menuBar, menuItemId, &mb, &item); rc < 0)
        return rc;
    item->callback = fn;
    item->callbackData = callbackData;
    item->callbackName.clear();
    return 0;
}

// Dimming a menu makes Enabled refuse every item below it. Changes that alter what is shown end in
// Refresh; the callback ones return at once.
int SetMenuBarAttributeValue(int menuBar, int id, int attribute, const UiValue &v)
{
    MenuBar *mb;
    MenuNode *node;
    if (int rc = FindMenuNode(menuBar, id, &mb, &node); rc < 0)
        return rc;
    MenuNode &n = *node;
    const bool isNumber = v.kind == UiValue::Number;
    const int num = isNumber ? static_cast<int>(tv_ui_detail::WholeOf(v.number)) : 0;
    switch (attribute) {
    case ATTR_DIMMED:
        if (!isNumber)
            return UIEWrongType;
        n.dimmed = num != 0;
        break;
    case ATTR_CHECKED:
        if (!isNumber)
            return UIEWrongType;
        if (n.isMenu || n.separator)
            return UIEInvalidAttribute;
        n.checked = num != 0;
        break;
    case ATTR_ITEM_NAME:
    case ATTR_MENU_NAME:
        if (v.kind != UiValue::Text)
            return UIEWrongType;
        n.text = FromLocal(v.text);
        if (n.isMenu && n.menu)
            n.menu->setTitle(QString(n.text).replace(QLatin1Char('&'), QLatin1String("&&")));
        break;
    case ATTR_SHORTCUT_KEY:
        if (!isNumber)
            return UIEWrongType;
        if (n.isMenu)
            return UIEInvalidAttribute;
        n.shortcut = num;
        break;
    case ATTR_CALLBACK_DATA:
        if (n.isMenu)
            return UIEInvalidAttribute;
        // A pointer sets the data, the number 0 clears it, and any other value gives UIEWrongType.
        if (v.kind == UiValue::Pointer)
            n.callbackData = v.pointer;
        else if (isNumber && num == 0)
            n.callbackData = nullptr;
        else
            return UIEWrongType;
        return 0;
    case ATTR_CALLBACK_FUNCTION_POINTER:
        if (n.isMenu)
            return UIEInvalidAttribute;
        if (v.kind == UiValue::Pointer)
            n.callback = reinterpret_cast<MenuCallbackPtr>(v.pointer);
        else if (isNumber && num == 0)
            n.callback = nullptr;
        else
            return UIEWrongType;
        n.callbackName.clear();
        return 0;
    default:
        return UIEInvalidAttribute;
    }
    Refresh(n);
    return 0;
}

// Reads the node's stored state, not the QAction's, so after a click the check reads as the
// program last set it.
int GetMenuBarAttributeValue(int menuBar, int id, int attribute, UiValue &v)
{
    MenuBar *mb;
    MenuNode *node;
    if (int rc = FindMenuNode(menuBar, id, &mb, &node); rc < 0)
        return rc;
    const MenuNode &n = *node;
    switch (attribute) {
    case ATTR_DIMMED:
        v = UiValue::Of(n.dimmed ? 1 : 0);
        return 0;
    case ATTR_CHECKED:
        if (n.isMenu)
            return UIEInvalidAttribute;
        v = UiValue::Of(n.checked ? 1 : 0);
        return 0;
    case ATTR_ITEM_NAME:
    case ATTR_MENU_NAME:
        v = UiValue::Of(ToLocal(n.text));
        return 0;
    case ATTR_SHORTCUT_KEY:
        v = UiValue::Of(n.shortcut);
        return 0;
    case ATTR_SUBMENU_ID:
        v = UiValue::Of(n.submenu);
        return 0;
    case ATTR_CALLBACK_NAME:
        v = UiValue::Of(n.callbackName);
        return 0;
    case ATTR_CALLBACK_DATA:
        v = UiValue::Ptr(n.callbackData);
        return 0;
    case ATTR_CALLBACK_FUNCTION_POINTER:
        v = UiValue::Ptr(reinterpret_cast<void *>(n.callback));
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

// Runs at once, unlike FakeKeystroke, and returns 0 even when the item is dimmed, has no callback,
// or LoopEventsAllowed refuses.
int ChooseMenuItem(int menuBar, int menuItemId)
{
    MenuBar *mb;
    MenuNode *item;
    if (int rc = FindCommandItem(menuBar, menuItemId, &mb, &item); rc < 0)
        return rc;
    if (LoopEventsAllowed(mb->panel))
        CallMenu(menuBar, menuItemId);
    return 0;
}

// Returns the QAction behind a node, or null for an unknown bar or id.
void *MenuItemActionForTesting(int menuBar, int menuItemId)
{
    MenuBar *mb = FindMenuBar(menuBar);
    if (!mb)
        return nullptr;
    auto it = mb->nodes.find(menuItemId);
    return it == mb->nodes.end() ? nullptr : it->second.action.data();
}
