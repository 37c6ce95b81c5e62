// The tests' plain projection and the grid set up over it.

#include "support/PlainGrid.h"

#include <cmath>

#include "engine/Geometry.h"
#include "geo/Waypoints.h"

// The conversion functions below take no state through their handle and read everything from this
// global; UsePlainGrid resets it to its defaults.
PlainProjection Plain;

namespace {

// Counts every call, refused ones included. A refused position returns -1 and leaves x and y
// untouched. Otherwise x is the longitude, or 1e6 when farAway marks the position, and y is the
// latitude.
int PlainForward(mapx_record *, double lat, double lon, double *x, double *y)
{
    ++Plain.forwardCalls;
    if (Plain.refuse && Plain.refuse(lat, lon))
        return -1;
    *x = Plain.farAway && Plain.farAway(lat, lon) ? 1e6 : lon;
    *y = lat;
    return 0;
}

// Gives lat = y and lon = x, so a forward conversion followed by this one gets the position back.
// nanInverse keeps status 0 but makes the latitude NaN.
int PlainInverse(mapx_record *, double x, double y, double *lat, double *lon)
{
    if (Plain.refuseInverse)
        return -1;
    *lat = Plain.nanInverse ? std::nan("") : y;
    *lon = x;
    return 0;
}

}  // namespace

mapx_handle NewPlainMap()
{
    auto *map = new mapx_record;
    map->projection_name = "PLAIN";
    map->forward = PlainForward;
    map->inverse = PlainInverse;
    return map;
}

void ActivatePlainGrid()
{
    SetGridMap(NewPlainMap());
    UpLeftX = -256;
    LowRightX = 256;
    UpLeftY = -128;  // the top edge at map y 128, negated
    LowRightY = 128;
}

// Resets the grid and the waypoints first, then clears Plain and sets the 512 x 256 image size
// before the grid is activated over it.
void UsePlainGrid()
{
    ResetGrid();
    ResetWaypoints();
    Plain = PlainProjection{};
    Width = 512;
    Height = 256;
    ActivatePlainGrid();
}

// None of the lambdas captures anything, so each converts to the plain function pointer held in
// make.
const GridOff GridOffCases[5] = {
    {"no projection", [] { UnloadGridMap(); }},
    {"equal X corners", [] { LowRightX = UpLeftX; }},
    {"equal Y corners", [] { LowRightY = UpLeftY; }},
    {"a NaN corner", [] { UpLeftY = std::nan(""); }},
    {"every corner 0", [] { UpLeftX = UpLeftY = LowRightX = LowRightY = 0.0; }},
};

// Activates first, so every case starts from the same grid, then reports whether that grid was
// active before make() turned it off.
bool TurnGridOff(const GridOff &way)
{
    ActivatePlainGrid();
    const bool active = UsingGrid() == 1;
    way.make();
    return active;
}

Waypoint PixelWaypoint(int x, int y, const char *label, int display)
{
    Waypoint w;
    w.X = x;
    w.Y = y;
    w.Label = label;
    w.Display = display;
    return w;
}

Waypoint LatLonWaypoint(double lat, double lon, const char *label)
{
    Waypoint w;
    w.LatLon = 1;
    w.Lat = lat;
    w.Lon = lon;
    w.Label = label;
    return w;
}

void EndPlainGrid()
{
    ResetGrid();
    ResetWaypoints();
    Width = Height = 0;
}

// The width and height match the 512 x 256 image that UsePlainGrid sets.
ViewPlacement PlainView(int xmin, int ymin, int zoom)
{
    return {.xmin = xmin, .ymin = ymin, .zoom = zoom, .width = 512, .height = 256};
}
