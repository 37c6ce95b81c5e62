// The waypoint window's callbacks; the list and its files come later.

#include "app/WaypointWindow.h"

int cbp_Waypoints(int, int, void *, int, int)
{
    return 0;
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cbp_Waypoints", .panel = cbp_Waypoints},
};
}  // namespace
const CallbackTable WaypointWindowCallbacks = MakeCallbackTable(Rows);
