#pragma once
// The waypoint window: the waypoint list as an editable table, its loading and saving as a list
// file, the two marker colours (stored as soon as they change), and the commands that add a
// waypoint and open the window. Unsaved changes are offered for saving when the window is closed
// or discarded and when the desktop session ends.

#include "platform/UserInterface.h"

// Opens the waypoint window: the two colours read from the store and shown, the window shown and
// ticked in the menu. The table and the markers are not redrawn here; while the window is open
// every drawing of the overlays draws the markers and renews the table after them
// (display/Overlays' DrawOverlays, display/WaypointTable).
void OpenWaypointWindow();

// Adds a waypoint at image pixel (x, y) (a click with Alt, Shift and Ctrl on the view): appended
// to the list, the window opened if it is not, the view rebuilt (AutoUpdate) or the overlays drawn
// again over the built picture (display/ViewActions' RefreshOverlays), and the new row's label
// cell made active, ready to be typed over.
void SetWaypoint(int x, int y);

void cbm_Waypoints(int menuBar, int menuItem, void *callbackData, int panel);
// The window (panel) at least 100 x 50, the table stretched over it, the label column taking
// what the other three leave. Its panel-size event runs this, and so does the start-up.
void SizeWaypointWindow(int panel);

int cbp_Waypoints(int panel, int event, void *callbackData, int eventData1, int eventData2);
int cb_Table(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int cb_LoadWaypoints(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);
int cb_SaveWaypoints(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);
int cb_WaypointColor(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);
int cb_WaypointBcg(int panel, int control, int event, void *callbackData, int eventData1,
                   int eventData2);
int cb_WaypointsOK(int panel, int control, int event, void *callbackData, int eventData1,
                   int eventData2);

extern const CallbackTable WaypointWindowCallbacks;
