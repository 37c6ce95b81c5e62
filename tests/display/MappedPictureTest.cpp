// The mapped view picture: the colours of a mapping pass drawn on the view window's second
// canvas, replaced by the next pass, left by a pass without colours; a 3D re-plot draws its
// pass, and with the 3D view off hides the 3D window. (The pass's colours themselves:
// tests/view3d/MappingTest.cpp.)

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "DisplayTestSupport.h"
#include "display/Annotations.h"
#include "display/Buffers.h"
#include "display/MappedPicture.h"
#include "display/ViewState.h"
#include "display/View.h"
#include "engine/Geometry.h"
#include "engine/Decoder.h"
#include "platform/OglPlot.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "support/MappingFile.h"
#include "view3d/Mapping.h"
#include "view3d/OglView.h"

namespace {

class MappedPictureTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        ResetMapping();
        ResetOglView();
    }
    void TearDown() override
    {
        if (OglCtrl > 0)
            OGLDiscardCtrl(OglPanel, OglCtrl);
        ResetOglView();
        ResetMapping();
        DiscardMappedPicture();
        ProfileX[0] = ProfileX[1] = ProfileY[0] = ProfileY[1] = -1;
        if (!mapPath.empty())
            std::remove(mapPath.c_str());
        PictureTest::TearDown();
    }
    // A mapping file of the given bytes, described as width x height pixels of depth bits and
    // mapped pixel for pixel.
    void MapFileOf(const std::string &bytes, int depth, uint32_t width, uint32_t height)
    {
        mapPath = testing::TempDir() + "/mapped_" + std::to_string(::getpid()) + ".raw";
        ASSERT_TRUE(OpenDescribedMapping(mapPath, bytes, depth, width, height));
    }
    static void SizeCanvases(int width, int height)
    {
        for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
            SetCtrlAttribute(PnlView, canvas, ATTR_WIDTH, width);
            SetCtrlAttribute(PnlView, canvas, ATTR_HEIGHT, height);
        }
    }
    static int Pixel(int control, int x, int y)
    {
        int color = -1;
        CanvasGetPixel(PnlView, control, MakePoint(x, y), &color);
        return color;
    }
    static int ZPlane(int control)
    {
        int plane = -1;
        GetCtrlAttribute(PnlView, control, ATTR_ZPLANE_POSITION, &plane);
        return plane;
    }
    std::string mapPath;
};

TEST_F(MappedPictureTest, ThePassDrawsTheColoursOnTheMappedCanvas)
{
    // 3 x 2 pixels of 32 bits: the fourth byte is kept in the colour word, not drawn.
    MapFileOf(std::string("\x10\x20\x30\x40"
                          "\x01\x02\x03\x04"
                          "\x05\x06\x07\x08"
                          "\x09\x0A\x0B\x0C"
                          "\x0D\x0E\x0F\x10"
                          "\x11\x12\x13\x14",
                          24),
              32, 3, 2);
    MissingColor = 0xABCDEF;
    SizeCanvases(4, 3);
    const int planes[] = {ZPlane(VIEW_CANVAS), ZPlane(VIEW_MAPPED_CANVAS)};
    // One column and one row past the file: missing.
    const std::vector<uint32_t> colors = MappingColors(4, 3, 0, 0, 1);
    ASSERT_EQ(colors.size(), 12u);
    EXPECT_EQ(colors[0], 0x40302010u);
    EXPECT_EQ(colors[1 + 4], 0x100F0E0Du);
    EXPECT_EQ(colors[3], 0xABCDEFu);
    EXPECT_EQ(colors[4 * 2], 0xABCDEFu);
    DrawMappedPicture({colors, 4, 3});
    ASSERT_NE(MapBitmap, 0);
    struct Case {
        int x, y, color;
    } cases[] = {
        {0, 0, 0x302010}, {1, 0, 0x030201}, {2, 1, 0x131211}, {3, 0, 0xABCDEF}, {0, 2, 0xABCDEF}};
    for (const Case &c : cases)
        EXPECT_EQ(Pixel(VIEW_MAPPED_CANVAS, c.x, c.y), c.color) << c.x << ", " << c.y;
    EXPECT_EQ(ZPlane(VIEW_CANVAS), planes[0]) << "which canvas is in front does not change";
    EXPECT_EQ(ZPlane(VIEW_MAPPED_CANVAS), planes[1]);
    EXPECT_EQ(GetWaitCursorState(), 0);

    // A new pass replaces the picture, and the previous bitmap is discarded.
    const int oldBitmap = MapBitmap;
    const std::vector<uint32_t> shifted = MappingColors(4, 3, 1, 0, 1);
    EXPECT_EQ(shifted[0], 0x04030201u);
    DrawMappedPicture({shifted, 4, 3});
    EXPECT_EQ(Pixel(VIEW_MAPPED_CANVAS, 0, 0), 0x030201);
    int size = 0;
    EXPECT_LT(GetBitmapInfo(oldBitmap, nullptr, &size, nullptr), 0);
    // An empty view has no colours and leaves the picture.
    const std::vector<uint32_t> none = MappingColors(0, 3, 0, 0, 1);
    EXPECT_TRUE(none.empty());
    DrawMappedPicture({none, 0, 3});
    EXPECT_EQ(Pixel(VIEW_MAPPED_CANVAS, 0, 0), 0x030201);

    // With the mapping file closed a pass has no colours: the last picture stays.
    CloseMapFile();
    const std::vector<uint32_t> closed = MappingColors(4, 3, 0, 0, 1);
    EXPECT_TRUE(closed.empty());
    DrawMappedPicture({closed, 4, 3});
    EXPECT_EQ(Pixel(VIEW_MAPPED_CANVAS, 0, 0), 0x030201);
}

// A re-plot of the 3D view colours its surface from the mapping file and draws the same
// colours as the mapped picture; with the 3D view off it hides the 3D window and draws nothing.
TEST_F(MappedPictureTest, AReplotDrawsItsPassAndWithTheViewOffHidesTheWindow)
{
    // 3 x 2 pixels of 24 bits, blue c, green r, red 7 at pixel (c, r).
    std::string bytes;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            bytes += {static_cast<char>(c), static_cast<char>(r), '\x07'};
    MapFileOf(bytes, 24, 3, 2);
    SizeCanvases(3, 2);
    OglPanel = PnlOgl;
    OglCtrl = OGLConvertCtrl(PnlOgl, OGL_PLOT);
    ASSERT_GT(OglCtrl, 0);
    SetOglControlAttributes();
    DoOgl = 1;
    FilePixDepth = 16;
    ImgPixDepth = 8;
    SetOglViewFrame({3, 2, 0, 0, 1});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const uint16_t height = static_cast<uint16_t>(x + 10 * y);
            AddToOgl(&height, x, y);
        }

    ReplotOgl();
    ASSERT_GT(OglPlot, 0);
    int scheme = -1;
    OGLGetPlotAttribute(OglPanel, OglCtrl, OglPlot, OGLATTR_COLOR_SCHEME, &scheme);
    EXPECT_EQ(scheme, OGLSCHEME_COLOR_ARRAY);
    ASSERT_NE(MapBitmap, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(Pixel(VIEW_MAPPED_CANVAS, x, y), 0x070000 | y << 8 | x) << x << ", " << y;

    // The view off: the window hidden, no surface, the picture as it was.
    DisplayPanel(PnlOgl);
    const int bitmap = MapBitmap;
    DoOgl = 0;
    ReplotOgl();
    int visible = -1;
    GetPanelAttribute(PnlOgl, ATTR_VISIBLE, &visible);
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(OglPlot, 0);
    EXPECT_EQ(MapBitmap, bitmap);
    EXPECT_EQ(Pixel(VIEW_MAPPED_CANVAS, 2, 1), 0x070102);
}

// An overlay's change redraws the overlays over the pictures of the last build put back: on the
// mapped canvas, the mapped picture first, so that an overlay taken away leaves no trace there
// either.
TEST_F(MappedPictureTest, AnOverlayTakenAwayLeavesTheMappedPictureWhole)
{
    Describe(std::vector<unsigned char>(8 * 6, 0x40), PixGrey8, 8, 6, "mapped_view.raw");
    ViewWidth = 8;
    ViewHeight = 6;
    SizeCanvases(8, 6);
    AllocateViewBits();
    CreateView();
    ASSERT_NE(ViewBitmap, 0);
    const std::vector<uint32_t> colors(8 * 6, 0x123456u);
    ASSERT_TRUE(DrawMappedPicture({colors, 8, 6}));

    // The profile line along row 2, then taken away.
    ProfileX[0] = 0;
    ProfileX[1] = 7;
    ProfileY[0] = ProfileY[1] = 2;
    RedrawOverlays();
    for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS})
        EXPECT_EQ(Pixel(canvas, 3, 2), ProfileColor) << canvas;
    ProfileX[0] = ProfileX[1] = ProfileY[0] = ProfileY[1] = -1;
    RedrawOverlays();
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(Pixel(VIEW_CANVAS, x, 2), 0x404040) << x;
        EXPECT_EQ(Pixel(VIEW_MAPPED_CANVAS, x, 2), 0x123456) << x;
    }
}

}  // namespace
