#pragma once
// The grid's and the waypoints' state between tests.

// No projection, the grid's and the waypoints' settings at their start values, an empty waypoint
// list with nothing unsaved and the waypoint window counted as closed.
void ResetGridAndWaypoints();
