// The zoom routine: its limits and everything that shows the zoom.

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "DisplayTestSupport.h"
#include "codecs/Png.h"
#include "display/Units.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Geometry.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/Mapping.h"

namespace {

// The state SetZoom reads, set to a 500 x 400 view of dem.raw and put back afterwards.
class ZoomTest : public DisplayTest {
protected:
    // Calls the base SetUp first, then copies every global SetZoom reads into saved before
    // overwriting it, so that TearDown can put back exactly what the test found.
    void SetUp() override
    {
        DisplayTest::SetUp();
        // The braces fill Saved in the order its fields are declared, so this list and the struct
        // must keep the same order, or values land in the wrong fields.
        saved = {Zoom, ViewWidth,      ViewHeight, FileName,    UnitsPerPixel,
                 Unit, ViewMinMaxText, MapFile,    MapFileName, TxtDescription};
        FileName = "dem.raw";
        // At zoom 4 this 500 x 400 view becomes the 2000x1600 that most expected titles show.
        ViewWidth = 500;
        ViewHeight = 400;
        // One unit per pixel with the unit "Pix" makes the titles give plain pixel counts unless a
        // case changes them.
        UnitsPerPixel = 1.0f;
        Unit = "Pix";
        ViewMinMaxText.clear();
        // With NoMapFile the 3D title has no "Mapping" part, and the cleared min/max text leaves
        // nothing after its last separator.
        MapFile = NoMapFile;
        MapFileName.clear();
        TxtDescription.clear();
    }
    // Restores every field taken in SetUp, then calls the base TearDown last, the reverse of
    // SetUp's order.
    void TearDown() override
    {
        Zoom = saved.zoom;
        ViewWidth = saved.viewWidth;
        ViewHeight = saved.viewHeight;
        FileName = saved.fileName;
        UnitsPerPixel = saved.unitsPerPixel;
        Unit = saved.unit;
        ViewMinMaxText = saved.minMax;
        MapFile = saved.mapFile;
        MapFileName = saved.mapFileName;
        TxtDescription = saved.description;
        DisplayTest::TearDown();
    }
    struct Saved {
        int zoom;
        uint32_t viewWidth, viewHeight;
        std::string fileName;
        float unitsPerPixel;
        std::string unit, minMax;
        int mapFile;
        std::string mapFileName, description;
    } saved;
};

// Any request below 1, down to INT_MIN, gives 1, and any above 4096, up to INT_MAX, gives 4096.
// The zoom control must show the clamped value, not the one asked for.
TEST_F(ZoomTest, ZoomIsLimitedToOneTo4096AndShownInTheReductionControl)
{
    const struct {
        int asked, zoom;
    } cases[] = {{0, 1},       {-5, 1},      {INT_MIN, 1}, {1, 1},       {2, 2},
                 {4095, 4095}, {4096, 4096}, {4097, 4096}, {5000, 4096}, {INT_MAX, 4096}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        SetZoom(c.asked);
        EXPECT_EQ(Zoom, c.zoom);
        // Starting at 0, which no clamped zoom can be, means a GetCtrlVal that writes nothing
        // fails the check.
        int shown = 0;
        GetCtrlVal(PnlCtrl, CTRL_ZOOM, &shown);
        EXPECT_EQ(shown, c.zoom);
    }
}

// The size is view size times zoom times units per pixel: 500 x 4 x 30 = 60000 m. A "Pix", "pix"
// or empty unit, or a zero scale, falls back to pixel counts printed as "pix". Other spellings
// such as "PIX" or "px" are kept as written.
TEST_F(ZoomTest, ViewTitleGivesTheViewedSizeInPixelsOrInThePhysicalUnit)
{
    const struct {
        float unitsPerPixel;
        const char *unit;
        const char *size;
    } cases[] = {
        {1.0f, "Pix", "2000x1600pix"},  {30.0f, "m", "60000x48000m"},
        {30.0f, "pix", "2000x1600pix"}, {30.0f, "Pix", "2000x1600pix"},
        {30.0f, "", "2000x1600pix"},    {0.0f, "m", "2000x1600pix"},
        {1.0f, "PIX", "2000x1600PIX"},  {1.0f, "px", "2000x1600px"},
        {0.0001f, "km", "0x0km"},  // below half a unit prints as 0
        {0.001f, "km", "2x2km"},   // 1.6 rounds to 2
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(c.unitsPerPixel));
        UnitsPerPixel = c.unitsPerPixel;
        Unit = c.unit;
        SetZoom(4);
        // The view title carries the zoom as 1:4, and the 3D title ends in " - " because the
        // fixture left the min/max text empty.
        EXPECT_EQ(PanelTitle(PnlView), std::string("Tessaview View dem.raw - 1:4 - ") + c.size);
        EXPECT_EQ(PanelTitle(PnlOgl),
                  std::string("Tessaview 3D View - Elevation dem.raw - ") + c.size + " - ");
    }
}

// Width and height are multiplied by the zoom as 32-bit unsigned values and printed as signed. For
// example, 524288 x 4096 = 2^31 shows as -2147483648, and 1048576 x 4096 = 2^32 wraps to 0.
TEST_F(ZoomTest, PixelSizesAreUnsigned32BitProductsPrintedAsSigned)
{
    // Moved in whole: a literal assigned to the string sets off a false overlap warning in
    // GCC 12's optimiser.
    FileName = std::string("f");
    const struct {
        int zoom;
        uint32_t viewWidth, viewHeight;
        const char *title;
    } cases[] = {
        {4096, 524288, 1, "Tessaview View f - 1:4096 - -2147483648x4096pix"},  // 2^31
        {4096, 1048576, 2, "Tessaview View f - 1:4096 - 0x8192pix"},           // 2^32 wraps
        {1, 0, 0, "Tessaview View f - 1:1 - 0x0pix"},
    };
    for (const auto &c : cases) {
        // A zero-sized view at zoom 1 must still give a title, with 0x0pix.
        ViewWidth = c.viewWidth;
        ViewHeight = c.viewHeight;
        SetZoom(c.zoom);
        EXPECT_EQ(PanelTitle(PnlView), c.title);
    }
}

// The 3D title adds "Mapping <name>" only when a mapping file is set, and it ends with the min/max
// text stripped of its "View Min/Max: " prefix. A text no longer than the prefix adds nothing.
TEST_F(ZoomTest, ThreeDTitleNamesTheMappingFileAndTheViewRangeWithoutItsPrefix)
{
    const struct {
        bool mapping;
        const char *minMax;
        const char *unit;
        const char *title;
    } cases[] = {
        {false, "View Min/Max: 3 m 250 m", "Pix",
         "Tessaview 3D View - Elevation dem.raw - 2000x1600pix - 3 m 250 m"},
        {true, "View Min/Max: 3 m 250 m", "Pix",
         "Tessaview 3D View - Elevation dem.raw - Mapping tex.raw - 2000x1600pix - 3 m 250 m"},
        {true, "View Min/Max: -1 7", "m",
         "Tessaview 3D View - Elevation dem.raw - Mapping tex.raw - 2000x1600m - -1 7"},
        // Exactly the prefix, or less: nothing follows the last separator.
        {false, "View Min/Max: ", "Pix", "Tessaview 3D View - Elevation dem.raw - 2000x1600pix - "},
        {false, "View", "Pix", "Tessaview 3D View - Elevation dem.raw - 2000x1600pix - "},
        {false, "View Min/Max: 9", "Pix",
         "Tessaview 3D View - Elevation dem.raw - 2000x1600pix - 9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // MapFile and MapFileName are set together, so tex.raw is named only in the mapping cases.
        MapFile = c.mapping ? 7 : NoMapFile;
        MapFileName = c.mapping ? "tex.raw" : "";
        ViewMinMaxText = c.minMax;
        Unit = c.unit;
        SetZoom(4);
        EXPECT_EQ(PanelTitle(PnlOgl), c.title);
    }
    // The 3D title is set while the window is hidden too.
    int visible = 1;
    GetPanelAttribute(PnlOgl, ATTR_VISIBLE, &visible);
    EXPECT_EQ(visible, 0);
}

// Every % sequence must reach the titles verbatim. Zoom 1 with 2 units per pixel gives 1000x800,
// followed by the unit "%n%s" as written.
TEST_F(ZoomTest, NamesAndUnitsAreShownAsTheyAreNeverReadAsFormats)
{
    FileName = "%s%n%d.raw";
    Unit = "%n%s";
    UnitsPerPixel = 2.0f;
    MapFile = 3;
    MapFileName = "%x%n";
    ViewMinMaxText = "View Min/Max: %s %n";
    SetZoom(1);
    EXPECT_EQ(PanelTitle(PnlView), "Tessaview View %s%n%d.raw - 1:1 - 1000x800%n%s");
    EXPECT_EQ(PanelTitle(PnlOgl),
              "Tessaview 3D View - Elevation %s%n%d.raw - Mapping %x%n - 1000x800%n%s - %s %n");
}

// Skip and Resample are dimmed only at 1:1. Resample's name gives the zoom squared, so 4096 x 4096
// = 16777216. The last case returns to 1 to show that the dimming comes back.
TEST_F(ZoomTest, ReductionItemsAreDimmedAtOneToOneAndResampleNamesItsCost)
{
    const struct {
        int zoom;
        int dimmed;
        const char *name;
    } cases[] = {
        {1, 1, "Resample (1 times slower)"}, {2, 0, "Resample (4 times slower)"},
        {3, 0, "Resample (9 times slower)"}, {4096, 0, "Resample (16777216 times slower)"},
        {1, 1, "Resample (1 times slower)"},  // and back
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zoom);
        SetZoom(c.zoom);
        // Starting at -1 means that neither 0 nor 1 can pass unless the call wrote it.
        int skipDimmed = -1, resampleDimmed = -1;
        GetMenuBarAttribute(Menu, MENU_SKIP, ATTR_DIMMED, &skipDimmed);
        GetMenuBarAttribute(Menu, MENU_RESAMPLE, ATTR_DIMMED, &resampleDimmed);
        EXPECT_EQ(skipDimmed, c.dimmed);
        EXPECT_EQ(resampleDimmed, c.dimmed);
        std::string name;
        GetMenuBarAttribute(Menu, MENU_RESAMPLE, ATTR_ITEM_NAME, &name);
        EXPECT_EQ(name, c.name);
    }
}

// A PNG saved after a zoom change carries the 3D title and the user's description.
TEST_F(ZoomTest, TheNextSavedPngCarriesThe3DTitleAndTheDescription)
{
    // mkdtemp replaces the XXXXXX in place, so the template must be a writable array, not a string
    // literal.
    char dir[] = "/tmp/tv-zoom-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/view.png";
    // Sets the thumbnail control to 8 x 4 before it is saved as the PNG.
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_WIDTH, 8);
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_HEIGHT, 4);

    // Saves the thumbnail to the same path each time, reads the file back and returns
    // Png_GetTextDescription. A failed save or read is recorded but still returns the text.
    const auto savedDescription = [&]() {
        EXPECT_EQ(Png_SavePanelControlToFile(PnlCtrl, CTRL_THUMBNAIL, path.c_str()), 0);
        unsigned char *bits = nullptr;
        int rowBytes = 0, depth = 0, width = 0, height = 0;
        EXPECT_EQ(Png_ReadBitmapFromFile(nullptr, &bits, &rowBytes, &depth, &width, &height,
                                         path.c_str()),
                  0);
        // Only the description is checked, so the bitmap the reader allocated is released at once.
        std::free(bits);
        return std::string(Png_GetTextDescription());
    };

    // The description follows the 3D title after a newline.
    TxtDescription = "Survey of 2019";
    ViewMinMaxText = "View Min/Max: 3 250";
    // Zoom 2 makes the 500 x 400 view 1000x800 in the title, which the saved description repeats.
    SetZoom(2);
    EXPECT_EQ(savedDescription(),
              "Tessaview 3D View - Elevation dem.raw - 1000x800pix - 3 250\nSurvey of 2019");

    // Every zoom change sets it anew, without a view being built.
    SetZoom(8);
    // Zoom 8 gives 4000x3200, showing that the description follows the latest zoom.
    EXPECT_EQ(savedDescription(),
              "Tessaview 3D View - Elevation dem.raw - 4000x3200pix - 3 250\nSurvey of 2019");

    // An empty description still leaves the title and the line break.
    TxtDescription.clear();
    SetZoom(8);
    EXPECT_EQ(savedDescription(), "Tessaview 3D View - Elevation dem.raw - 4000x3200pix - 3 250\n");
    // Removes the temporary folder and the PNG inside it.
    std::filesystem::remove_all(dir);
}

}  // namespace
