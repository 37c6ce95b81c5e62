#pragma once
// Input to the controls of a panel as a person gives it, for tests: the value typed into a
// numeric or string box and confirmed with Enter, a check box clicked, an item picked in a ring
// or a list, a button pressed, a right click. The platform then raises the events it raises for
// a person (EVENT_VAL_CHANGED, EVENT_COMMIT, EVENT_RIGHT_CLICK) and calls the control's callback.
// Built in tv_platform_testing; for targets that link it.

#include "platform/UiTesting.h"
#include "platform/UserInterface.h"

#include <string>

// Enters the value as a person would: a numeric or string box gets its text typed (all of the
// old text replaced) and Enter; a check box is clicked when its state differs from the value
// (0 or 1); a ring or list has the item with that value picked. Returns 0, UIEBadControlId, or
// UIEOperationFailed for a control that a person could not operate (dimmed, of another kind, or
// a value that no item of the ring or list has).
int OperateCtrl(int panel, int control, const UiValue &value);
template <typename T> inline int OperateCtrl(int panel, int control, T value)
{
    return OperateCtrl(panel, control, tv_ui_detail::ToValue(value));
}

// Clicks the tab of a sheet (a child panel added to the tab control tabCtrl of panel, see
// EasyTab_LoadPanels), which brings the sheet to the front. Returns 0, UIEBadControlId when
// tabCtrl is no tab control, or UIEBadPanelHandle when the sheet is none of its sheets.
int ClickTabSheet(int panel, int tabCtrl, int sheet);
// Types the text into a cell of a table as a person does: its window brought to the front, the
// cell made current, F2 for its editor, the old text replaced, Enter; then the events the edit
// posts (its commit) are handled. Returns 0, UIEBadControlId, or UIEOperationFailed when the
// table is hidden or dimmed or the cell has no editor to type into.
int TypeIntoTableCell(int panel, int control, Point cell, const std::string &text);

// A key pressed in a control as a person presses it: the control's window brought to the
// front and made active, the control given the keyboard focus, then the key (a code as for
// PressKey; Shift+Tab as the back-tab key) pressed and released on the widget that holds the
// focus. Returns 0, UIEBadControlId, UIEBadAttributeValue for a key it cannot press, or
// UIEOperationFailed for a control that cannot take the focus (hidden or dimmed) or a window
// that does not become active.
int PressKeyInFocus(int panel, int control, int keyCode);
// Tab so pressed, which moves the focus on to the next control.
int TabOutOfCtrl(int panel, int control);

// The panel's window brought to the front and made the active one, as a person's click on it
// makes it. Returns 0, UIEBadPanelHandle, or UIEOperationFailed when it does not become active.
int ActivatePanelWindow(int panel);

// Types the text as a person at the keyboard types, into the window that is active now, not
// one of the test's choosing (the events pending first handled, as they are before a person's
// next key): each character ('\n': Return) pressed and released on whichever
// widget holds the keyboard focus at that moment; then the events the keys posted are handled.
// Returns 0, or UIEOperationFailed when no window is active or no widget holds the focus.
int TypeIntoActiveWindow(const std::string &text);

// Clicks a button (or any control) with the left or the right mouse button.
int ClickCtrl(int panel, int control);
int RightClickCtrl(int panel, int control);
// A left mouse click in the middle of the control's widget, delivered through Qt's event
// routing as a person's click is (ClickCtrl presses a button directly).
int MouseClickCtrl(int panel, int control);

// A person's left click on a control of a window that does not have the keyboard, as Qt's X11
// platform takes it: the press asks the X server to give the window the keyboard, and the press
// and release reach the control (its callback runs) before the program hears the server's answer.
int ClickCtrlInItsWindow(int panel, int control);

// Clicks the close box of the panel's window: the window is asked to close, as the window
// manager asks it, and the panel's callback receives EVENT_CLOSE (unless a popup above holds
// the panel back). Returns 0, or UIEBadPanelHandle for a panel that is no window.
int ClickCloseBox(int panel);

// Presses and releases a key on the control (control 0: the panel's own area), as a person
// does in that window. The key is given as the callbacks receive it: a character, or one of
// the VAL_..._VKEY keys, with VAL_MENUKEY_MODIFIER (Ctrl), VAL_SHIFT_MODIFIER and
// VAL_UNDERLINE_MODIFIER (Alt). Returns 0, UIEBadControlId, or UIEBadAttributeValue for a
// key that no keyboard gives.
int PressKey(int panel, int control, int keyCode);

// Clicks the control at (x, y), pixels from its top-left corner, with the left button (the
// right one when right is set), while the keys `held` are down (bits 1 Shift, 2 Ctrl, 4 Alt),
// as the click's own modifiers. Returns 0, UIEBadControlId, or UIEOperationFailed for a
// dimmed control.
int ClickCtrlAt(int panel, int control, int x, int y, bool right = false, int held = 0);
