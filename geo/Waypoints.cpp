// The waypoint list's colours; the list, its files and markers come later.

#include "geo/Waypoints.h"

int WaypointColor = 0x00FF00;
int WaypointBcgColor = 0x000000;

// Not built yet: the waypoints come later; until then these do nothing.
void DisplayWaypoints() {}
void SetWaypoint(int, int) {}
