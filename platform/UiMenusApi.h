#pragma once

// Menu bars (platform/UserInterface.h): menus, items and submenus, their callbacks and
// attributes, and the shortcuts written in resource files.

#include "platform/UiBasics.h"
#include "platform/UiValue.h"

// ---------------------------------------------------------------------------------------
// Menu bars. Menus and items share one id space per menu bar.

int GetPanelMenuBar(int panel);
// A new menu at the end of the bar (before menu beforeMenuId when that is not -1).
int NewMenu(int menuBar, const char *name, int beforeMenuId);
// A new item of menu (or submenu) menuId, before item beforeItemId, or at the end for -1.
// A null name makes a separator. Returns the new item's id.
int NewMenuItem(int menuBar, int menuId, const char *name, int beforeItemId, int shortcutKey,
                MenuCallbackPtr fn, void *callbackData);
// Attaches a new empty submenu to the item; returns the submenu's id.
int NewSubMenu(int menuBar, int menuItemId);
int DiscardMenuItem(int menuBar, int menuItemId);
int InstallMenuCallback(int menuBar, int menuItemId, MenuCallbackPtr fn, void *callbackData);
int SetMenuBarAttributeValue(int menuBar, int menuOrItemId, int attribute, const UiValue &value);
int GetMenuBarAttributeValue(int menuBar, int menuOrItemId, int attribute, UiValue &value);
template <typename T>
inline int SetMenuBarAttribute(int menuBar, int menuOrItemId, int attribute, T value)
{
    return SetMenuBarAttributeValue(menuBar, menuOrItemId, attribute, tv_ui_detail::ToValue(value));
}
template <typename T>
inline int GetMenuBarAttribute(int menuBar, int menuOrItemId, int attribute, T *out)
{
    UiValue v;
    return tv_ui_detail::Take(GetMenuBarAttributeValue(menuBar, menuOrItemId, attribute, v), v,
                              out);
}
// Chooses the item as the user would: runs its callback unless it or its menu is dimmed.
int ChooseMenuItem(int menuBar, int menuItemId);
// Parses a shortcut as written in resource files ("Ctrl+Shift+X", "F5", "+"); 0 if invalid.
int ParseShortcutKey(const char *text);
