#pragma once
// The overlays as they land on the view canvases. The fixture is DisplayTest's (the program's
// panels, scripted popups) with both view canvases the size of the plain grid's image
// (support/PlainGrid.h: one image pixel one degree), cleared white, and that grid loaded.

#include <vector>

#include "DisplayTestSupport.h"
#include "geo/Grid.h"
#include "support/PlainGrid.h"

class OverlayTest : public DisplayTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The view placement of the fixture (or with another left edge, top edge and reduction).
    static ViewPlacement View(int xmin = 0, int ymin = 0, int zoom = 1)
    {
        return PlainView(xmin, ymin, zoom);
    }
    // The pixels of a view canvas, row by row, 0x00RRGGBB.
    static std::vector<int> CanvasPixels(int control);
    static int Pixel(int control, int x, int y);
    // Fills both view canvases with one colour.
    static void ClearCanvases(int color);

    // The image column and row of a longitude and latitude in the fixture's mapping.
    static int Column(double lon) { return PlainColumn(lon); }
    static int Row(double lat) { return PlainRow(lat); }
};
