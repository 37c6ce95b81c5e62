// Menus clicked and keys pressed through Qt's own event delivery, as a person would.

#include "platform/testing/MenuInput.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <vector>

namespace {

// How long, in milliseconds, to wait for a menu to become visible after the click that should open
// it.
constexpr int OpenTimeoutMs = 2000;

// The actions from the menu bar's title down to the item, and the bar; false when the item
// hangs in no menu bar.
bool PathTo(QAction *item, std::vector<QAction *> &path, QMenuBar *&bar)
{
    // The path starts as the item alone, and each step puts the enclosing menu's title in front;
    // an item in File > Recent ends as [File title, Recent title, item]. The guard gives up after
    // 32 levels.
    path.assign(1, item);
    QObject *parent = item->parent();
    for (int guard = 0; guard < 32; ++guard) {
        auto *menu = qobject_cast<QMenu *>(parent);
        if (!menu)
            return false;
        QAction *title = menu->menuAction();
        path.insert(path.begin(), title);
        // Stops at the first menu whose parent is the menu bar, and leaves that bar in `bar`.
        if ((bar = qobject_cast<QMenuBar *>(menu->parent())))
            return true;
        parent = menu->parent();
    }
    return false;
}

bool WaitOpen(QMenu *menu)
{
    // A null menu counts as never opened.
    return menu && QTest::qWaitFor([menu] { return menu->isVisible(); }, OpenTimeoutMs);
}

void CloseMenus(const std::vector<QAction *> &path)
{
    // Hides from the innermost menu outward, and only the menus that are still visible.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        if (QMenu *m = (*it)->menu(); m && m->isVisible())
            m->hide();
}

}  // namespace

int ClickMenuItem(int menuBar, int menuItemId)
{
    int dimmed = 0;
    // Asking for an attribute checks the menu bar handle and item id through the library, whose
    // error code is returned unchanged.
    if (int rc = GetMenuBarAttribute(menuBar, menuItemId, ATTR_DIMMED, &dimmed); rc < 0)
        return rc;
    auto *item = static_cast<QAction *>(MenuItemActionForTesting(menuBar, menuItemId));
    // An item that opens a submenu is not a clickable leaf.
    if (!item || item->menu())
        return UIEBadMenuItemId;
    std::vector<QAction *> path;
    QMenuBar *bar = nullptr;
    if (!PathTo(item, path, bar) || !bar->isVisible())
        return UIEOperationFailed;

    // Clicking the top title in the bar opens its menu, which path[0]->menu() then names.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(path[0]).center());
    QMenu *menu = path[0]->menu();
    if (!WaitOpen(menu)) {
        CloseMenus(path);
        return UIEOperationFailed;
    }
    // Each entry is hovered first. A disabled one is still clicked, but to no effect, and the call
    // fails. The last entry is the item, whose click runs its callback. Every other entry opens
    // the next submenu.
    for (size_t i = 1; i < path.size(); ++i) {
        QAction *a = path[i];
        const QPoint at = menu->actionGeometry(a).center();
        QTest::mouseMove(menu, at);
        if (!a->isEnabled()) {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);  // nothing happens
            CloseMenus(path);
            return UIEOperationFailed;
        }
        if (i + 1 == path.size()) {
            // The click runs the item's callback and closes the menus.
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
            CloseMenus(path);
            return 0;
        }
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
        menu = a->menu();
        if (!WaitOpen(menu)) {
            CloseMenus(path);
            return UIEOperationFailed;
        }
    }
    CloseMenus(path);
    return UIEOperationFailed;
}

int PressKeyInPanel(int panel, int keyCode)
{
    auto *window = static_cast<QWidget *>(PanelWidgetForTesting(panel));
    if (!window)
        return UIEBadPanelHandle;
    Qt::KeyboardModifiers mods;
    // The menu-key bit becomes Control and the shift bit becomes Shift.
    if (keyCode & VAL_MENUKEY_MODIFIER)
        mods |= Qt::ControlModifier;
    if (keyCode & VAL_SHIFT_MODIFIER)
        mods |= Qt::ShiftModifier;
    const int vkey = keyCode & VAL_VKEY_MASK;
    const int ch = keyCode & VAL_ASCII_KEY_MASK;
    // A code with any bit outside the modifier, virtual-key and ASCII masks is rejected.
    if (keyCode & ~(VAL_MENUKEY_MODIFIER | VAL_SHIFT_MODIFIER | VAL_VKEY_MASK | VAL_ASCII_KEY_MASK))
        return UIEOperationFailed;
    Qt::Key key;
    // Function keys step by 0x100: VAL_F1_VKEY + 0x200 gives (0x200 / 0x100) = 2, so Qt::Key_F3.
    // Lower-case letters map to Qt::Key_A..Key_Z. Upper-case letters and digits are used as they
    // are, because Qt's key codes equal their ASCII codes; an upper-case letter does not add Shift
    // by itself.
    if (vkey && !ch && vkey >= VAL_F1_VKEY && vkey <= VAL_F12_VKEY)
        key = static_cast<Qt::Key>(Qt::Key_F1 + (vkey - VAL_F1_VKEY) / 0x100);
    else if (!vkey && ch >= 'a' && ch <= 'z')
        key = static_cast<Qt::Key>(Qt::Key_A + (ch - 'a'));
    else if (!vkey && ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')))
        key = static_cast<Qt::Key>(ch);
    else
        return UIEOperationFailed;
    // The key goes to the panel's focus widget, or to the panel's window when nothing there has
    // the focus.
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key, mods);
    return 0;
}
