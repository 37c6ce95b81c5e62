#pragma once
// A grid of the tests' own: a plain projection over a 512 x 256 image whose corners make one image
// pixel one degree, column = longitude + 256 and row = 128 - latitude, exactly; the view of that
// image from its upper-left corner at reduction 1, in a view of the image's size; the ways of
// making that grid inactive, and waypoints made by hand.

#include <functional>

#include "geo/Grid.h"
#include "geo/Waypoints.h"

// The plain projection: map x = longitude, map y = latitude (degrees), both ways. Positions the
// test marks are refused, or sent far away (x = 1e6), by the forward conversion.
struct PlainProjection {
    std::function<bool(double lat, double lon)> refuse;
    std::function<bool(double lat, double lon)> farAway;
    // The inverse conversion refuses every map position, or gives a NaN latitude with status 0.
    bool refuseInverse = false;
    bool nanInverse = false;
    int forwardCalls = 0;
};
extern PlainProjection Plain;
// A new handle that converts through Plain.
mapx_handle NewPlainMap();

// The grid and the waypoints at their start values, then Plain reset and loaded over the image
// (Width 512, Height 256, the corners that make a pixel a degree).
void UsePlainGrid();
// The grid and the waypoints at their start values again, and no image (Width = Height = 0).
void EndPlainGrid();

// The ways an active grid becomes inactive: no projection, equal X corners, equal Y corners, a
// NaN corner, every corner 0. ActivatePlainGrid undoes each.
struct GridOff {
    const char *name;
    void (*make)();
};
extern const GridOff GridOffCases[5];
// The plain projection loaded anew and the corners that make a pixel a degree.
void ActivatePlainGrid();
// The plain grid activated, then made inactive the case's way; whether it was active between.
bool TurnGridOff(const GridOff &way);

// A waypoint given by its pixel, and one by its latitude/longitude (shown).
Waypoint PixelWaypoint(int x, int y, const char *label, int display = 1);
Waypoint LatLonWaypoint(double lat, double lon, const char *label);

// The view placement of the image (or with another left edge, top edge and reduction).
ViewPlacement PlainView(int xmin = 0, int ymin = 0, int zoom = 1);

// The image column and row of a longitude and latitude in the plain grid.
inline int PlainColumn(double lon)
{
    return static_cast<int>(lon + 256);
}
inline int PlainRow(double lat)
{
    return static_cast<int>(128 - lat);
}
