/*
 * Gives the geo tests a plain projection: forward maps (lat, lon) to (lon, lat) and inverse maps
 * back, both steered through the global Plain, whose hooks can refuse points, send some far away
 * or make the inverse fail or return NaN. SetUp loads the program panels, sizes both view canvases
 * to 512x256, clears them, resets the grid, the waypoints and Plain, installs a new plain map and
 * sets view extents of one map unit per pixel. TearDown undoes this in reverse, and Pixel and
 * CanvasPixels read colours back from a canvas.
 */
#include "GeoTestSupport.h"

#include <cmath>

#include "engine/Geometry.h"
#include "geo/Waypoints.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "support/GridState.h"
#include "support/ProgramPanels.h"

// Shared by the projection callbacks and the tests; SetUp resets it to defaults, so hooks set in
// one test do not carry into the next.
PlainProjection Plain;

namespace {

// forwardCalls is counted before any refusal, so tests can check that nothing was projected; a
// refused point returns -1 with x and y unwritten, and a far point gets x = 1e6.
int PlainForward(mapx_record *, double lat, double lon, double *x, double *y)
{
    ++Plain.forwardCalls;
    if (Plain.refuse && Plain.refuse(lat, lon))
        return -1;
    *x = Plain.farAway && Plain.farAway(lat, lon) ? 1e6 : lon;
    *y = lat;
    return 0;
}

// refuseInverse wins over nanInverse; otherwise lat is y, or NaN when nanInverse is set, and lon
// is x.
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

void GeoTest::SetUp()
{
    ScriptPopups([](const std::string &failure) { ADD_FAILURE() << "popup: " << failure; });
    RegisterInertCallbacks();
    LoadProgramPanels();
    for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
        SetCtrlAttribute(PnlView, canvas, ATTR_WIDTH, 512);
        SetCtrlAttribute(PnlView, canvas, ATTR_HEIGHT, 256);
    }
    ClearCanvases(VAL_WHITE);

    ResetGridAndWaypoints();
    Plain = PlainProjection{};
    SetGridMap(NewPlainMap());
    Width = 512;
    Height = 256;
    // -256..256 across 512 columns and -128..128 across 256 rows give one map unit per pixel.
    UpLeftX = -256;
    LowRightX = 256;
    UpLeftY = -128;  // the top edge at map y 128, negated
    LowRightY = 128;
}

void GeoTest::TearDown()
{
    ResetGridAndWaypoints();
    Width = Height = 0;
    DiscardProgramPanels();
    StopScriptingPopups();
}

ViewPlacement GeoTest::View(int xmin, int ymin, int zoom)
{
    return {.xmin = xmin, .ymin = ymin, .zoom = zoom, .width = 512, .height = 256};
}

int GeoTest::Pixel(int control, int x, int y)
{
    // Starts at -1, which is what the caller gets if CanvasGetPixel leaves color unwritten.
    int color = -1;
    CanvasGetPixel(PnlView, control, MakePoint(x, y), &color);
    return color;
}

std::vector<int> GeoTest::CanvasPixels(int control)
{
    std::vector<int> pixels;
    // Row by row, so the colour of (x, y) sits at index y * 512 + x.
    pixels.reserve(512 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 512; ++x)
            pixels.push_back(Pixel(control, x, y));
    return pixels;
}

void GeoTest::ClearCanvases(int color)
{
    for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
        SetCtrlAttribute(PnlView, canvas, ATTR_PICT_BGCOLOR, color);
        CanvasClear(PnlView, canvas, VAL_ENTIRE_OBJECT);
    }
}
