#pragma once

// Keys (platform/UserInterface.h): key codes, typed keys, the held modifier keys.

#include "platform/UiBasics.h"

// ---------------------------------------------------------------------------------------
// Key codes: a key press is the OR of modifier bits and either a virtual key or a
// character (its code point, 0x20 to 0xFF). Shift is part of a character's code only together with Ctrl or
// Alt (Shift+a is 'A'); letters pressed with Ctrl or Alt are reported in upper case.

inline constexpr int VAL_SHIFT_MODIFIER = 0x00010000;
inline constexpr int VAL_UNDERLINE_MODIFIER = 0x00020000;  // Alt
inline constexpr int VAL_MENUKEY_MODIFIER = 0x00040000;    // Ctrl
inline constexpr int VAL_SHIFT_AND_MENUKEY = 0x00050000;
inline constexpr int VAL_MODIFIER_MASK = 0x00FF0000;
inline constexpr int VAL_VKEY_MASK = 0x0000FF00;
inline constexpr int VAL_ASCII_KEY_MASK = 0x000000FF;

inline constexpr int VAL_BACKSPACE_VKEY = 0x0100;
inline constexpr int VAL_FWD_DELETE_VKEY = 0x0200;
inline constexpr int VAL_INSERT_VKEY = 0x0300;
inline constexpr int VAL_TAB_VKEY = 0x0400;
inline constexpr int VAL_ENTER_VKEY = 0x0500;
inline constexpr int VAL_UP_ARROW_VKEY = 0x0600;
inline constexpr int VAL_DOWN_ARROW_VKEY = 0x0700;
inline constexpr int VAL_LEFT_ARROW_VKEY = 0x0800;
inline constexpr int VAL_RIGHT_ARROW_VKEY = 0x0900;
inline constexpr int VAL_ESC_VKEY = 0x0A00;
inline constexpr int VAL_HOME_VKEY = 0x0B00;
inline constexpr int VAL_END_VKEY = 0x0C00;
inline constexpr int VAL_PAGE_UP_VKEY = 0x0D00;
inline constexpr int VAL_PAGE_DOWN_VKEY = 0x0E00;
inline constexpr int VAL_F1_VKEY = 0x0F00;  // F2 .. F12 follow in steps of 0x100, up to 0x1A00
inline constexpr int VAL_F12_VKEY = 0x1A00;

// Sends the key code to the active panel as if it had been typed: the focused control's
// callback, the panel callback, the command button whose resource entry names the key as its
// "shortcut" (of the panel or its nearest parent panel with one; visible and not dimmed; it
// commits as if clicked), then the shortcuts of the panel's menu bar. The key is
// posted and handled by the event loop (RunUserInterface or ProcessSystemEvents).
int FakeKeystroke(int keyCode);

// The held state of Shift (0x10), Ctrl (0x11) or Alt (0x12) as a 16-bit key state: the
// high bit is set while the key is down. During the dispatch of a mouse or key event it is
// the state that came with that event.
short GetAsyncKeyState(int virtualKey);

// The modifier keys by name, for IsKeyHeld (the virtual-key numbers GetAsyncKeyState takes).
inline constexpr int KEY_SHIFT = 0x10;
inline constexpr int KEY_CTRL = 0x11;
inline constexpr int KEY_ALT = 0x12;

// Whether KEY_SHIFT, KEY_CTRL or KEY_ALT is held (the high byte of its GetAsyncKeyState state
// is non-zero); false for any other key. During the dispatch of a mouse or key event it answers
// for the state that came with that event.
bool IsKeyHeld(int key);
