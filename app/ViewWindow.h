#pragma once
// The view window: the view of a region of the file on two stacked canvases (the picture and
// the mapped view), its size, keys and close, and the pointer readout of a click on it.

#include "platform/UserInterface.h"

// The file column and row of the last left click (or Alt+right click) on the view; the next
// double click recentres there (0 at start).
extern int ClickX;
extern int ClickY;

// Key press, close and panel size of the view window. Every key press returns 1: keys that the
// view does not use are passed on to the control window. A panel size sizes the view and its
// buffer again (SizeView); the options dialog calls it so after sizing the window.
int cbp_View(int panel, int event, void *callbackData, int eventData1, int eventData2);

// The picture canvas: the readout of a left click, recentring (and zooming) on a double click,
// the profile points with Alt, a waypoint with Alt+Shift+Ctrl, help on a right click.
int cb_View(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

extern const CallbackTable ViewWindowCallbacks;
