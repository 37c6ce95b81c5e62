#pragma once
// The menu bar and the keyboard as a person uses them, for tests: an item chosen with the mouse
// through the menus that lead to it, and a key pressed in a window. The platform then does what
// it does for a person: a dimmed item or an item of a dimmed menu does nothing, a key goes to
// the focused control, the window, and then the shortcuts of the window's menu bar.
// Built in tv_platform_testing; for targets that link it.

#include "platform/UiTesting.h"
#include "platform/UserInterface.h"

// Clicks the menu bar's title of the item's menu, then each submenu's item on the way down,
// then the item itself, waiting for each menu to open. Returns 0 when the item was clicked,
// UIEBadMenuBarHandle or UIEBadMenuItemId for an unknown bar or item, UIEOperationFailed when a
// menu on the way does not open (a dimmed menu, a hidden window) or the item is dimmed; the
// menus are closed again in every case.
int ClickMenuItem(int menuBar, int menuItemId);

// Presses and releases a key in the panel's window as the keyboard would: keyCode is a key code
// of this layer (VAL_MENUKEY_MODIFIER | 'I', VAL_F1_VKEY, ...) for a letter, a digit or a
// function key, with the Ctrl and Shift modifiers. The key goes to the window's focused widget.
// Returns 0, UIEBadPanelHandle, or UIEOperationFailed for a key this helper cannot type.
int PressKeyInPanel(int panel, int keyCode);
