#pragma once
// The histogram window: which of its three graphs is shown.

#include "platform/UserInterface.h"

// 0 thumbnail, 1 view before the filters, 2 view after them (2 at start, so that the first
// NextHistogram shows the thumbnail's).
extern int HistMode;

// Shows the next of the three graphs and titles the window after it.
void NextHistogram();

// The window's panel callback. Not built yet: does nothing.
int cbp_Histograms(int panel, int event, void *callbackData, int eventData1, int eventData2);

extern const CallbackTable HistogramWindowCallbacks;
