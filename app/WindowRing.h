#pragma once
// The ring of windows that Ctrl+Tab walks: control, view, histograms, 3D, profile, waypoints.

// Activate the next or the previous shown window of the ring after `panel` (any panel outside
// the ring counts as the control window); the result of activating it. NOT BUILT YET: they
// activate nothing and return 0.
int NextPanel(int panel);
int PreviousPanel(int panel);
