/*
 * Builds the overlay fixture on DisplayTest and reads back what the overlays drew. SetUp sizes
 * both view canvases to 512 x 256, clears them white and loads the plain grid. TearDown ends that
 * grid before the base teardown. Pixel reads one canvas pixel, and CanvasPixels gathers the whole
 * canvas row by row through it.
 */
#include "OverlayTestSupport.h"

#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

void OverlayTest::SetUp()
{
    DisplayTest::SetUp();
    for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
        SetCtrlAttribute(PnlView, canvas, ATTR_WIDTH, 512);
        SetCtrlAttribute(PnlView, canvas, ATTR_HEIGHT, 256);
    }
    ClearCanvases(VAL_WHITE);
    UsePlainGrid();
}

void OverlayTest::TearDown()
{
    // The grid is ended first, while DisplayTest's state still stands.
    EndPlainGrid();
    DisplayTest::TearDown();
}

int OverlayTest::Pixel(int control, int x, int y)
{
    // Starts at -1, so a read that writes nothing gives -1 rather than a colour.
    int color = -1;
    CanvasGetPixel(PnlView, control, MakePoint(x, y), &color);
    return color;
}

std::vector<int> OverlayTest::CanvasPixels(int control)
{
    std::vector<int> pixels;
    // 512 x 256 matches the size SetUp gives both canvases.
    pixels.reserve(512 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 512; ++x)
            pixels.push_back(Pixel(control, x, y));
    return pixels;
}

void OverlayTest::ClearCanvases(int color)
{
    for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
        SetCtrlAttribute(PnlView, canvas, ATTR_PICT_BGCOLOR, color);
        CanvasClear(PnlView, canvas, VAL_ENTIRE_OBJECT);
    }
}
