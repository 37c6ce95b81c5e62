#pragma once
// Which window the X server shows in front, and which one it gives the keyboard: the stacking
// order of the program's top-level windows and the input focus as the server keeps them, for
// tests that run on an X server (Xvfb, no window manager).

#include <vector>

// The panels of the list whose windows are mapped on the X server, ordered from the bottom of
// the server's stack to its top. Empty when the program does not run on X11.
std::vector<int> PanelsBottomToTopForTesting(const std::vector<int> &panels);

// Where the X server has the panel's window (its top-level window, menu bar included, in root
// coordinates, pixels). False when the window is not mapped or the program does not run on X11.
struct ServerRect {
    int left = 0, top = 0, width = 0, height = 0;
};
bool PanelRectOnServerForTesting(int panel, ServerRect *rect);

// The X server's screen (its root window, from 0, 0). False when the program does not run on X11.
bool ScreenOnServerForTesting(ServerRect *rect);

// Whether the top-level window of the widget (a box or a dialog that is no panel, as the dialog
// watcher hands it over) is mapped on the X server above the window of every panel of the list
// that is mapped. False when the program does not run on X11.
bool WindowAbovePanelsForTesting(void *widget, const std::vector<int> &panels);

// Whether the X server gives the keyboard focus to the top-level window of the widget (or to a
// window inside it), waiting up to the time given while the events are handled, as the focus
// follows the mapping of a window. False when the program does not run on X11.
bool WaitForInputFocusForTesting(void *widget, int milliseconds);
