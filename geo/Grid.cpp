#include "geo/Grid.h"

double UpLeftX = 0.0, UpLeftY = 0.0, LowRightX = 0.0, LowRightY = 0.0;
int DoGrid = 0;
int DoGridLabel = 0;
int GridColor = 0x00FF00;
int GridBcgColor = 0x808080;
int WaypointColor = 0x00FF00;
int WaypointBcgColor = 0x000000;

// Not built yet: the grid and the waypoints come later; until then these do nothing.
void DrawGridOverlay() {}
void DisplayWaypoints() {}
void SetGridClick(int, int, double *lat, double *lon)
{
    if (lat)
        *lat = 0.0;
    if (lon)
        *lon = 0.0;
}
void SetWaypoint(int, int) {}
int cbp_Waypoints(int, int, void *, int, int) { return 0; }
