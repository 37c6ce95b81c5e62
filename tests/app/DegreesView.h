#pragma once
// The fixture of the grid's windows (the Grid dialog, the waypoint window): a 512 x 256 8-bit
// image, every sample 0x40, shown whole in a view of its size at 1:1, AutoUpdate off, and a map
// projection whose map units are degrees of arc. With DegreeCorners one image pixel is one degree:
// longitude lon lies in the middle of column lon + 256 and latitude lat in the middle of row
// 128 - lat.

#include <string>

#include "AppTestSupport.h"

class DegreesViewTest : public ProgramPanelsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An equidistant cylindrical map on a sphere whose radius makes map units degrees of arc.
    static constexpr const char *DegreesMap =
        "Map Projection: Cylindrical Equidistant\n"
        "Map Reference Latitude: 0\nMap Reference Longitude: 0\n"
        "Map Equatorial Radius: 57.29577951308232\nMap Scale: 1\n";
    // UpLeftX, UpLeftY, LowRightX, LowRightY (the Y values negated).
    static constexpr double DegreeCorners[4] = {-256.5, -128.5, 255.5, 127.5};
    static int ColumnOf(int lon) { return lon + 256; }
    static int RowOf(int lat) { return 128 - lat; }

    // Writes the image as "data.raw", opens and describes it, and places the view on it whole;
    // nothing is built yet.
    void OpenDegreesView();
    // The grid active: DegreesMap loaded and DegreeCorners set.
    static void ActivateDegreesGrid();
    // A pixel of the picture canvas, 0x00RRGGBB.
    static int ViewPixel(int x, int y);
};
