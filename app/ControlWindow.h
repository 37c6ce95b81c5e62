#pragma once
// The control window: the thumbnail with the frame of the viewed region, the move and zoom
// controls, the bounds of the viewed region, the redraw and quit buttons.

#include "platform/UserInterface.h"

// Ends the program: the waypoint window is discarded first (it asks to save a changed list),
// then the event loop ends. Every way of quitting comes here.
void QuitTessaview();

int cbp_Ctrl(int panel, int event, void *callbackData, int eventData1, int eventData2);
int cb_Move(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int cb_Zoom(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int cb_MinMax(int panel, int control, int event, void *callbackData, int eventData1,
              int eventData2);
int cb_Thumbnail(int panel, int control, int event, void *callbackData, int eventData1,
                 int eventData2);
int cb_UpdateView(int panel, int control, int event, void *callbackData, int eventData1,
                  int eventData2);
int cb_Extrema(int panel, int control, int event, void *callbackData, int eventData1,
               int eventData2);
int cb_Click(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int cb_Quit(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
void cbm_Quit(int menuBar, int menuItem, void *callbackData, int panel);

extern const CallbackTable ControlWindowCallbacks;
