#pragma once
// The view's actions that more than one window triggers (the control window, the view window,
// the menu commands): the refresh after a change, the zoom steps, the moves by half the viewed
// region, the recentring on a point and which of the view window's two canvases is in front.
// The windows only turn their input into these calls.

#include "geo/Grid.h"

// After a change of the view's position or zoom: the region is placed again (DisplayBox), the
// view is marked stale and, when AutoUpdate is on, built.
void RefreshView();

// After a change that keeps the region where it is (the reduction mode, the palette): the view
// is marked stale and, when AutoUpdate is on, built.
void RefreshViewInPlace();

// After a change that an overlay shows (the grid's settings, the waypoint list): the view is
// marked stale and, when AutoUpdate is on, built, which draws every overlay; otherwise the
// picture of the last build is put back and every overlay drawn over it (RedrawOverlays).
void RefreshOverlays();

// The view marked stale and built, whatever AutoUpdate says (the redraw key, a double click).
void RebuildView();

// "+": the zoom halved (integer division, 3 gives 1) and the view refreshed; at zoom 1 nothing
// happens.
void ZoomIn();

// "-": the zoom doubled and the view refreshed while the zoom is below 2048 (so from 1500 it
// goes to 3000); from 2048 up nothing happens.
void ZoomOut();

// The centre moved by `across` half regions to the right (negative: to the left) and `down`
// half regions down (negative: up), then the view refreshed. A half region is
// (Zoom x ViewWidth) >> 1 file columns across and (Zoom x ViewHeight) >> 1 file rows down.
void MoveView(int across, int down);

// The centre put on file column x and row y. With zoomIn (Ctrl held) at a zoom above 1 the
// region is placed there and the zoom halved; otherwise with zoomOut (Shift held) it is placed
// and the zoom doubled. Then the region is placed and the view marked stale; nothing is built.
void CentreView(int x, int y, bool zoomIn, bool zoomOut);

// The canvas of the view window that is shown (and saved and copied): the one nearer the front,
// the picture canvas on a tie.
int FrontViewCanvas();

// "M": without a mapping file the picture canvas comes to the front; with one the two swap.
void SwapCanvases();
