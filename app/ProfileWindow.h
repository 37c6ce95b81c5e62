#pragma once
// The line-profile window: the file values along the segment between the two profile points
// (display/Annotations.h), set with Alt and a left or a right click on the view, plotted on its
// graph with an 8-bit mapping file's values beside them; a close button, and a properties
// button that opens the graph-properties dialog on the graph. A window of the ring.

#include "platform/UserInterface.h"

// The colour of the mapping file's curve (the value curve takes ProfileColor).
inline constexpr int MapProfileColor = 0xFFFF00;

// Computes and shows the profile of the current points once all four coordinates are set
// (and a file is open): draws the overlays again over the built picture, the segment's line
// among them (display/View's RedrawOverlays), samples the file at every point of the segment
// under a progress dialog, and the mapping file too while one of 8 bits is open, plots both
// curves (values on the left Y axis, mapping values on the right one, which stays the active
// axis), and brings the window up. A point without a sample, or without a mapping pixel, plots 0. A failed
// allocation of the curves ends the program with "Out of Memory, exiting program".
void ComputeProfile();

// The window's layout at its present size: the close button keeps to the window's bottom-left
// corner, the properties button and the hint beside it; the graph fills the window above them.
// Its panel-size event runs this, and so does the start-up.
void SizeProfile();

// Panel size: SizeProfile. Key press: the ring's keys. The close box does nothing: the close
// button closes.
int cbp_Profile(int panel, int event, void *callbackData, int eventData1, int eventData2);

// The close button: hides the window, clears both profile points and draws the overlays again
// over the built picture, without the line.
int cb_ProfileClose(int panel, int control, int event, void *callbackData, int eventData1,
                    int eventData2);

// The properties button: the graph-properties dialog on the profile graph; help on a right
// click.
int cb_ProfileProperties(int panel, int control, int event, void *callbackData, int eventData1,
                         int eventData2);

extern const CallbackTable ProfileWindowCallbacks;
