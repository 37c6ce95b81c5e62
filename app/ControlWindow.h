#pragma once
// The control window: the thumbnail with the frame of the viewed region, the move and zoom
// controls, the bounds of the viewed region, the latitude/longitude readout of a click, the redraw
// and quit buttons.

#include "platform/UserInterface.h"

// The latitude/longitude of image pixel (px, py) (geo/Grid's GridClickAt), shown in the window's
// readout: shown exactly while the grid is active, with the position's text or "Click: Invalid
// lat/lon" when the projection refuses it; inactive, it keeps its text, hidden. Non-null lat and
// lon receive the position in decimal degrees, or 0.0 without one.
void SetGridClick(int px, int py, double *lat, double *lon);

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
