#pragma once
// The control window: the thumbnail, the move and zoom controls, the quit button.

#include "platform/UserInterface.h"

int cb_Quit(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
void cbm_Quit(int menuBar, int menuItem, void *callbackData, int panel);
// Ends the program as the quit button does: the waypoint window is discarded first (so that it
// can ask to save a changed list), then the event loop ends.
void QuitTessaview();

int cbp_Ctrl(int panel, int event, void *callbackData, int eventData1, int eventData2);

extern const CallbackTable ControlWindowCallbacks;
