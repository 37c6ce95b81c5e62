#pragma once
// The waypoint window. NOT BUILT YET: its panel callback does nothing.

#include "platform/UserInterface.h"

int cbp_Waypoints(int panel, int event, void *callbackData, int eventData1, int eventData2);

extern const CallbackTable WaypointWindowCallbacks;
