#pragma once
// The waypoint window: the waypoint list as an editable table, its loading and saving as a list
// file, the two marker colours (stored as soon as they change), and the commands that add a
// waypoint and open the window. Unsaved changes are offered for saving when the window is closed
// or discarded and when the desktop session ends.

#include "geo/Grid.h"
#include "platform/UserInterface.h"

// Opens the waypoint window: the two colours read from the store and shown, the window shown and
// ticked in the menu. The table and the markers are not redrawn here; from now on every view
// build renews the table after drawing the markers (display/Overlays' AfterOverlays).
void OpenWaypointWindow();

// While the waypoint window is open: draws the markers (display/Overlays' DrawWaypointMarkers)
// and rebuilds the table from the list, one row per waypoint in list order (the display flag,
// the pixel's column and row as whole numbers within the image, or the latitude and longitude
// with four decimals within +-90 and +-180, and the label as shown). Does nothing while the
// window is not open.
void DisplayWaypoints(const ViewPlacement &view);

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
