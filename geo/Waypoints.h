#pragma once
// The waypoint list: its marker colours and the entry points the rest of the program uses.
// NOT BUILT YET: only the colours with their start values exist; the operations do nothing
// until the waypoint list itself is written.

extern int WaypointColor;     // 0x00FF00 at start
extern int WaypointBcgColor;  // 0x000000 at start

// Not built yet: do nothing.
void DisplayWaypoints();
void SetWaypoint(int x, int y);
