#pragma once
// Start-up and shut-down of the viewer.

#include "platform/UserInterface.h"

// The program's entry point: loads the panels, runs the event loop, stores the settings.
// 0 after a normal end, -1 when the user interface cannot start or a panel cannot be loaded.
int TessaviewMain(int argc, char *argv[]);

// The start-up timer's callback: its first tick runs the open command.
int cb_Argv(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

extern const CallbackTable StartupCallbacks;
