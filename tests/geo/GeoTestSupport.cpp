#include "GeoTestSupport.h"

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/Geometry.h"
#include "geo/Waypoints.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

PlainProjection Plain;

namespace {

int InertCtrl(int, int, int, void *, int, int)
{
    return 0;
}
int InertPanel(int, int, void *, int, int)
{
    return 0;
}
void InertMenu(int, int, void *, int) {}

void RegisterInertCallbacks()
{
    std::ifstream in(TV_UIR_FILE);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const std::regex callback("\"callback\"\\s*:\\s*\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), callback); it != std::sregex_iterator();
         ++it) {
        const std::string name = (*it)[1];
        RegisterCtrlCallback(name.c_str(), InertCtrl);
        RegisterPanelCallback(name.c_str(), InertPanel);
        RegisterMenuCallback(name.c_str(), InertMenu);
    }
}

int PlainForward(mapx_record *, double lat, double lon, double *x, double *y)
{
    ++Plain.forwardCalls;
    if (Plain.refuse && Plain.refuse(lat, lon))
        return -1;
    *x = Plain.farAway && Plain.farAway(lat, lon) ? 1e6 : lon;
    *y = lat;
    return 0;
}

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
    for (const PanelSlot &p : PanelLoadOrder) {
        *p.handle = LoadPanel(0, "Tessaview.uir", p.resource);
        ASSERT_GT(*p.handle, 0) << "panel " << p.resource;
    }
    Menu = GetPanelMenuBar(PnlCtrl);
    for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
        SetCtrlAttribute(PnlView, canvas, ATTR_WIDTH, 512);
        SetCtrlAttribute(PnlView, canvas, ATTR_HEIGHT, 256);
    }
    ClearCanvases(VAL_WHITE);

    Plain = PlainProjection{};
    SetGridMap(NewPlainMap());
    Width = 512;
    Height = 256;
    UpLeftX = -256;
    LowRightX = 256;
    UpLeftY = -128;  // the top edge at map y 128, negated
    LowRightY = 128;
    LatInterval = 5.0;
    LonInterval = 20.0;
    LatMin = -89.0;
    LonMin = -180.0;
    LatMax = 89.0;
    LonMax = 180.0;
    LatPref = 0.0;
    LonPref = 45.0;
    DoGrid = DoGridLabel = 0;
    GridColor = 0x00FF00;
    GridBcgColor = 0x808080;
    WaypointList.clear();
    WaypointsChanged = WaypointsShown = 0;
    WaypointColor = 0x00FF00;
    WaypointBcgColor = 0x000000;
}

void GeoTest::TearDown()
{
    UnloadGridMap();
    UpLeftX = UpLeftY = LowRightX = LowRightY = 0.0;
    Width = Height = 0;
    WaypointList.clear();
    WaypointsShown = WaypointsChanged = 0;
    DoGrid = DoGridLabel = 0;
    for (const PanelSlot &p : PanelLoadOrder) {
        if (*p.handle > 0)
            DiscardPanel(*p.handle);
        *p.handle = 0;
    }
    Menu = 0;
    StopScriptingPopups();
}

ViewPlacement GeoTest::View(int xmin, int ymin, int zoom)
{
    return {.xmin = xmin, .ymin = ymin, .zoom = zoom, .width = 512, .height = 256};
}

int GeoTest::Pixel(int control, int x, int y)
{
    int color = -1;
    CanvasGetPixel(PnlView, control, MakePoint(x, y), &color);
    return color;
}

std::vector<int> GeoTest::CanvasPixels(int control)
{
    std::vector<int> pixels;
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
