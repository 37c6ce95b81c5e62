#pragma once
// The view window: the view of a region of the file and the pointer readout.

#include "platform/UserInterface.h"

int cbp_View(int panel, int event, void *callbackData, int eventData1, int eventData2);

extern const CallbackTable ViewWindowCallbacks;
