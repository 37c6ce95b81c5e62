#pragma once
// The window ring that Ctrl+Tab walks: the control, view, histogram, 3D, profile and waypoint
// windows, in that order and round again; dialogs are not in it.

// Activate the next (previous) visible window of the ring after `panel`; from a panel that is
// not in the ring the walk starts at the control window. Returns SetActivePanel's result, or
// UIEOperationFailed when no window of the ring is visible (the control window always is while
// the program runs).
int NextPanel(int panel);
int PreviousPanel(int panel);

// The ring's keys, which every window of the ring handles alike: Ctrl+Tab and Ctrl+Shift+Right
// walk forward, Ctrl+Shift+Tab and Ctrl+Shift+Left back. Returns 1 when the key was one of them
// (and the walk made), 0 otherwise.
int HandleRingKey(int panel, int keyCode);
