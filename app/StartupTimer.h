#pragma once
// The start-up timer of the control window: started once the panels are shown, it opens the
// file named on the command line from within the event loop.

#include "platform/UserInterface.h"

// The start-up timer's callback: its first tick runs the open command.
int cb_Argv(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

extern const CallbackTable StartupCallbacks;
