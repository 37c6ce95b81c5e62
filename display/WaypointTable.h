#pragma once
// The waypoint window's table as the waypoint list gives it: renewed with the overlays of every
// drawing (display/Overlays' DrawOverlays), while the window is open. The window itself, its
// editing, loading and saving, lies a floor above.

// While the waypoint window is open (WaypointsShown), rebuilds its table from the list, one row
// per waypoint in list order: the display flag, the pixel's column and row as whole numbers
// within the image (typed values brought into it), or the latitude and longitude with four
// decimals within +-90 and +-180 (typed values kept), and the label as shown
// (ShownWaypointLabel). A list of more than 50,000 waypoints is shown under a progress window
// ("Preparing waypoints"). Does nothing while the window is not open.
void ShowWaypointTable();
