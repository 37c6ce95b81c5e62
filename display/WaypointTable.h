#pragma once
// The waypoint window's table as the waypoint list gives it: brought up to date with the overlays
// of every drawing (display/Overlays' DrawOverlays), while the window is open. The window itself,
// its editing, loading and saving, lies a floor above.

#include <cstddef>

// While the waypoint window is open (WaypointsShown), makes its table show the list, one row per
// waypoint in list order: the display flag, the pixel's column and row as whole numbers
// within the image (typed values brought into it), or the latitude and longitude with four
// decimals within +-90 and +-180 (typed values kept), and the label as shown
// (ShownWaypointLabel). Only the rows whose waypoint changed since the table last showed the
// list are filled again (all of them when rows were added or removed elsewhere or the image size
// changed), so that a drawing that changes no waypoint leaves the table as it is; the current
// cell stays while its row does. More than 50,000 rows filled at once are filled under a
// progress window ("Preparing waypoints"). Does nothing while the window is not open.
void ShowWaypointTable();

// A cell of the table's row `index` (from 0) was typed into: the next ShowWaypointTable fills that
// row again from its waypoint, even when the waypoint kept what it held (a label typed longer than
// a label keeps is cut back to the one it had).
void WaypointRowTyped(std::size_t index);
