#pragma once
// The grid and the waypoints draw into the program's real panels. The fixture loads every panel
// of Tessaview.uir with inert callbacks, scripts popups (one the test did not expect fails it),
// and gives the grid a plain projection of its own over a 512 x 256 image whose corners make one
// image pixel one degree: column = longitude + 256, row = 128 - latitude, exactly. The view shows
// the image from its upper-left corner at reduction 1, on canvases of the image's size.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "geo/Grid.h"
#include "platform/UiTesting.h"
#include "platform/UserInterface.h"
#include "platform/testing/TestResponder.h"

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

class GeoTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The view placement of the fixture (or with another left edge, top edge and reduction).
    static ViewPlacement View(int xmin = 0, int ymin = 0, int zoom = 1);
    // The pixels of the view canvas, row by row, 0x00RRGGBB.
    static std::vector<int> CanvasPixels(int control);
    static int Pixel(int control, int x, int y);
    // Fills both view canvases with one colour.
    static void ClearCanvases(int color);

    // The image column and row of a longitude and latitude in the fixture's mapping.
    static int Column(double lon) { return static_cast<int>(lon + 256); }
    static int Row(double lat) { return static_cast<int>(128 - lat); }
};
