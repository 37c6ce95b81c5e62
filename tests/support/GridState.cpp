// The grid's and the waypoints' state put back to its start values.

#include "support/GridState.h"

#include "geo/Grid.h"
#include "geo/Waypoints.h"

// Sets the grid and waypoint globals to fixed values, so that a test which changes them leaves
// nothing behind for the next one. The grid map is unloaded first, then the bounds, intervals,
// flags, colours, names and waypoint list are reset.
void ResetGridAndWaypoints()
{
    UnloadGridMap();
    UpLeftX = UpLeftY = LowRightX = LowRightY = 0.0;
    LatInterval = 5.0;
    LonInterval = 20.0;
    LatMin = -89.0;
    LonMin = -180.0;
    LatMax = 89.0;
    LonMax = 180.0;
    LatPref = 0.0;
    LonPref = 45.0;
    DoGrid = DoGridLabel = 0;
    AnnounceGridCuts(false);
    GridColor = 0x00FF00;
    GridBcgColor = 0x808080;
    GridFileName.clear();
    GridPathName.clear();
    WaypointList.clear();
    WaypointsChanged = WaypointsShown = 0;
    WaypointColor = 0x00FF00;
    WaypointBcgColor = 0x000000;
    WaypointPathName.clear();
}
