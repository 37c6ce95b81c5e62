#pragma once
// The histogram window: one of its three graphs at a time (the thumbnail's histograms, the
// view's before the filters, the view's after them), shown and hidden by its menu command.
// The histograms are counted only while it is shown (HistVisible, display/Histograms.h).

#include "platform/UserInterface.h"

// 0 thumbnail, 1 view before the filters, 2 view after them (2 at start, so that the first
// NextHistogram shows the thumbnail's).
extern int HistMode;

// Shows the next of the three graphs and titles the window after it.
void NextHistogram();

// The menu command: switches the window on or off, its menu item's check mark following.
// Switching on rebuilds the thumbnail and the view at once, so that all three sets are counted.
void cbm_Histograms(int menuBar, int menuItem, void *callbackData, int panel);

// The window's size: at least 20 x 20, the graphs filling it. Its panel-size event runs this,
// and so does the image-properties dialog's OK.
void SizeHistograms();

// Key press (the window ring), close box (refused while the histogram stretch is the chosen
// point filter) and panel size (at least 20 x 20; the graphs fill the window).
int cbp_Histograms(int panel, int event, void *callbackData, int eventData1, int eventData2);

// The close button: switches the window off, also while the histogram stretch is chosen.
int cb_CloseHist(int panel, int control, int event, void *callbackData, int eventData1,
                 int eventData2);

// The graphs: a click shows the next graph, a right click (and a commit on the view graphs)
// shows the graph's help.
int cb_HistT(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int cb_HistV(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int cb_HistF(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

extern const CallbackTable HistogramWindowCallbacks;
