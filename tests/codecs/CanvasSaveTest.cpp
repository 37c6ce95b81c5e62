// The on-screen picture of a real canvas saved as PNG: the file holds what the canvas shows.
#include "CodecsTestSupport.h"
#include "codecs/Png.h"
#include "platform/UserInterface.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <vector>

using namespace codectest;

namespace {

// The pixels of a PNG file as 8-bit red, green, blue, without any gamma conversion.
bool ReadPngRgb(const char *path, int *width, int *height, std::vector<unsigned char> &rgb)
{
    std::FILE *f = std::fopen(path, "rb");
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng jumps back here on any read error; the structs are destroyed and the file closed, so
    // a damaged file gives false instead of a crash.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    // Sixteen-bit samples are cut to eight, alpha is dropped and palette or low-bit grey is
    // expanded, so each sample is one byte and a row holds 1 or 3 channels per pixel.
    png_read_png(png, info,
                 PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_STRIP_ALPHA | PNG_TRANSFORM_EXPAND,
                 nullptr);
    *width = static_cast<int>(png_get_image_width(png, info));
    *height = static_cast<int>(png_get_image_height(png, info));
    const int channels = png_get_channels(png, info);
    png_bytepp rows = png_get_rows(png, info);
    rgb.assign(static_cast<size_t>(3) * *width * *height, 0);
    // A grey image has one channel, so index 0 is copied to all three of red, green and blue; an
    // RGB image takes its k-th byte.
    for (int y = 0; y < *height; ++y)
        for (int x = 0; x < *width; ++x)
            for (int k = 0; k < 3; ++k)
                rgb[3 * (static_cast<size_t>(y) * *width + x) + k] =
                    rows[y][channels * x + (channels >= 3 ? k : 0)];
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

TEST(CanvasSave, TheCanvasPictureGoesToAPngFileAsShown)
{
    static char prog[] = "codecs_test";
    static char *argv[] = {prog, nullptr};
    // The user-interface runtime must be started before any panel is loaded.
    ASSERT_NE(InitCVIRTEEx(nullptr, argv, nullptr), 0);
    ScratchDir dir;
    const std::string uir = dir.path("Canvas.uir");
    // The canvas is 120 x 40 at (10, 10), the size the saved PNG must have.
    std::ofstream(uir) << R"({"panels": [{"id": 1, "name": "PnlCanvas", "title": "Canvas",
        "width": 140, "height": 60, "controls": [{"id": 2, "type": "canvas", "label": "",
        "left": 10, "top": 10, "width": 120, "height": 40}]}]})";
    const int panel = LoadPanel(0, uir.c_str(), 1);
    ASSERT_GT(panel, 0);
    constexpr int canvas = 2;
    DisplayPanel(panel);
    SetCtrlAttribute(panel, canvas, ATTR_PEN_COLOR, MakeColor(200, 100, 50));
    SetCtrlAttribute(panel, canvas, ATTR_PEN_WIDTH, 3);
    SetCtrlAttribute(panel, canvas, ATTR_PEN_FILL_COLOR, VAL_CYAN);
    // A 3-pixel line and the text give non-white pixels; without them a blank file would match a
    // blank canvas trivially.
    CanvasDrawLine(panel, canvas, MakePoint(5, 5), MakePoint(100, 30));
    CanvasDrawTextAtPoint(panel, canvas, "PNG", "NIAppMetaFont", MakePoint(60, 20),
                          VAL_CENTER_CENTER);

    const std::string path = dir.path("canvas.png");
    Png_SetParameters(0.45455, 0, 0, 6, 0);
    ASSERT_EQ(Png_SavePanelControlToFile(panel, canvas, path.c_str()), 0);
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    ASSERT_TRUE(ReadPngRgb(path.c_str(), &w, &h, rgb));
    ASSERT_EQ(w, 120);
    ASSERT_EQ(h, 40);
    int mismatches = 0, drawn = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            // Rows are stored one after another, three bytes per pixel: pixel (2, 1) starts at 3 *
            // (120 + 2) = 366.
            const unsigned char *p = rgb.data() + 3 * (y * 120 + x);
            int shown = -1;
            ASSERT_EQ(CanvasGetPixel(panel, canvas, MakePoint(x, y), &shown), 0);
            // The file's bytes are packed the way CanvasGetPixel returns a colour, so any
            // difference counts.
            mismatches += MakeColor(p[0], p[1], p[2]) != shown;
            // Counts pixels not white, to show there was a picture to compare.
            drawn += shown != VAL_WHITE;
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(drawn, 100) << "the line and the text are in the picture";
    DiscardPanel(panel);
}

}  // namespace
