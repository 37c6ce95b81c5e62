#pragma once
// Which window the X server shows in front: the stacking order of the program's top-level
// windows as the server keeps it, for tests that run on an X server (Xvfb, no window manager).

#include <vector>

// The panels of the list whose windows are mapped on the X server, ordered from the bottom of
// the server's stack to its top. Empty when the program does not run on X11.
std::vector<int> PanelsBottomToTopForTesting(const std::vector<int> &panels);
