#pragma once
// What the control and view windows do when their size changes: the thumbnail sized to the
// control window, the view to the view window. The windows' resize handlers call them, and so
// do the dialogs that change the image they show or the windows' sizes (image properties,
// options). The other windows lay themselves out beside their own handlers (SizeHistograms,
// SizeOglWindow, SizeProfile, SizeWaypointWindow), each from its own controls.

#include <cstdint>

// The thumbnail width of the last build done by SizeThumbnail (0 at start).
extern uint32_t LastThumbWidth;

// The thumbnail's limits: never narrower than this, never taller than that (a taller image is
// drawn narrower, or sampled down its rows with a ratio of their own).
inline constexpr uint32_t MinThumbWidth = 20;
inline constexpr uint32_t MaxThumbHeight = 4096;

// The top of the thumbnail canvas in the control window.
int CanvasTop();

// The control window's width or height (panel: the control window) decides the thumbnail's size
// and ratios; the window is held at least MinThumbWidth wide and takes the thumbnail's height.
// The thumbnail is built again when its width changed or it is stale.
void SizeThumbnail(int panel);

// The view sized to the view window again, and rebuilt (RefreshView).
void SizeView();
