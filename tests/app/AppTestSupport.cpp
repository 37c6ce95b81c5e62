// The fixture that loads the program's panels, and the reset of the open file's description.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/Callbacks.h"
#include "app/Commands.h"
#include "app/MappingDialog.h"
#include "app/PictureCommands.h"
#include "app/PropertiesDialog.h"
#include "display/Annotations.h"
#include "display/Buffers.h"
#include "display/MappedPicture.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "display/Units.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/Mapping.h"
#include "view3d/OglView.h"

void ResetFileDescription()
{
    // The data file is reset first, before the names and description that describe it are cleared.
    ResetDataFile();
    FileName.clear();
    PathName.clear();
    SavePath.clear();
    // Null, so a later open command does not take a path from an earlier test.
    ArgvFile = nullptr;
    VFrmt = "";
    ScalingPossible = 0;
    SignedPossible = 1;
    SwappedPossible = 0;
    ResetOglView();
    UnitsPerPixel = 1.0f;
    Unit = "Pix";
    VertUnit.clear();
    ArrowText.clear();
    ArrowX = ArrowY = 0;
    ProfileX[0] = ProfileX[1] = ProfileY[0] = ProfileY[1] = -1;
    SQ = LastSQ = MinSide = 0;
    PicturesWithheld = 0;
    ForgetPicturedDescription();
}

void ResetMappingState()
{
    ResetMapping();
    SQmap = LastSQmap = MinSideMap = 0;
    DiscardMappedPicture();
}

// AllocBitmapData sizes the three buffers that GetBitmapData then fills; all three are freed and
// the bitmap discarded whatever its depth, so the caller's handle is gone afterwards.
std::vector<uint32_t> BitmapWords(int bitmap, int *width, int *height, int *depth)
{
    int rowBytes = 0, pixelDepth = 0, w = 0, h = 0;
    int *colors = nullptr;
    unsigned char *bits = nullptr, *mask = nullptr;
    AllocBitmapData(bitmap, &colors, &bits, &mask);
    GetBitmapData(bitmap, &rowBytes, &pixelDepth, &w, &h, colors, bits, mask);
    std::vector<uint32_t> out;
    if (pixelDepth == 32 && bits)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t v;
                // Rows are stepped by rowBytes, not 4*w, so any row padding is skipped: with w=3
                // and rowBytes=16, pixel (x=1, y=2) starts at byte 2*16+4=36. memcpy reads the
                // word without needing the buffer to be 4-byte aligned.
                std::memcpy(&v, bits + static_cast<size_t>(y) * rowBytes + 4 * x, 4);
                // The mask drops the top byte, leaving 0x00RRGGBB.
                out.push_back(v & 0xFFFFFF);
            }
    free(colors);
    free(bits);
    free(mask);
    DiscardBitmap(bitmap);
    // Each size pointer is optional and written only when given.
    if (width)
        *width = w;
    if (height)
        *height = h;
    if (depth)
        *depth = pixelDepth;
    return out;
}

void ExpectTheSameWidthConfirmedAgain(const GeometryControls &c, void (*show)(), uint32_t width,
                                      int before, uint32_t rowsBefore, int after,
                                      uint32_t rowsAfter)
{
    // Read afresh at each check, because the dialog recomputes the height as controls change.
    const auto rows = [&c] { return CtrlVal<uint32_t>(c.panel, c.height); };
    for (const char *way : {"Return", "Tab"}) {
        SCOPED_TRACE(way);
        // The first round's OK hides the dialog, so the second round must show it again.
        if (PanelAttr(c.panel, ATTR_VISIBLE) == 0)
            show();
        OperateCtrl(c.panel, c.depth, before);
        // Alignment and header are cleared, so the rows follow from the width and depth alone.
        OperateCtrl(c.panel, c.align32, 0);
        OperateCtrl(c.panel, c.skip, 0u);
        OperateCtrl(c.panel, c.width, width);
        ASSERT_EQ(rows(), rowsBefore);
        ASSERT_EQ(OperateCtrl(c.panel, c.depth, after), 0);
        ASSERT_EQ(rows(), rowsBefore) << "a new depth keeps the rows";
        // Return enters the unchanged width again; Tab leaves the control without a new value.
        if (std::string(way) == "Return")
            ASSERT_EQ(OperateCtrl(c.panel, c.width, width), 0);
        else
            ASSERT_EQ(TabOutOfCtrl(c.panel, c.width), 0);
        EXPECT_EQ(rows(), rowsAfter);
        ASSERT_EQ(ClickCtrl(c.panel, c.ok), 0);  // an unexpected warning fails the test
        EXPECT_EQ(PanelAttr(c.panel, ATTR_VISIBLE), 0);
    }
}

void ProgramPanelsTest::SetUp()
{
    // The base fixture runs first, so the settings folder exists before the program's code runs.
    AppTest::SetUp();
    ResetFileDescription();
    ResetGrid();
    ResetWaypoints();
    ReadsSeen = 0;
    // Callbacks are registered before the panels load, after the description, grid and waypoints
    // are back at their start values.
    RegisterTessaviewCallbacks();
    LoadProgramPanels();
    DisplayPanel(PnlCtrl);
}

void ProgramPanelsTest::TearDown()
{
    RemovePopup(1);
    // Nothing left to offer for saving when the waypoint window goes.
    ResetGrid();
    ResetWaypoints();
    DiscardProgramPanels();
    ResetFileDescription();
    // Tests may swap the read hook; it is put back for the next test.
    RawPositionedRead = SystemPositionedRead;
    AppTest::TearDown();
}

std::string ProgramPanelsTest::WriteFile(const std::string &name, const std::string &bytes)
{
    const std::string path = configHome + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete when its
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ProgramPanelsTest::WriteFile(const std::string &name, std::size_t size, char fill)
{
    return WriteFile(name, std::string(size, fill));
}

std::string ProgramPanelsTest::OpenInDialog(const std::string &name, const std::string &bytes,
                                            int mode, uint32_t width)
{
    const std::string path = WriteFile(name, bytes);
    // ArgvFile points into the local path, so it is cleared right after the open command, before
    // the string goes.
    ArgvFile = path.c_str();
    cbm_Open(0, 0, nullptr, 0);
    ArgvFile = nullptr;
    // Only the depth change is checked; the alignment, header and width settings are not.
    EXPECT_EQ(OperateCtrl(PnlProp, PROP_PIX_DEPTH, mode), 0);
    OperateCtrl(PnlProp, PROP_ALIGN32, 0);
    OperateCtrl(PnlProp, PROP_SKIP, 0);
    OperateCtrl(PnlProp, PROP_WIDTH, width);
    return path;
}

std::string ProgramPanelsTest::OpenDescribed(const std::string &name, const std::string &bytes,
                                             int mode, uint32_t width)
{
    const std::string path = OpenInDialog(name, bytes, mode, width);
    EXPECT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
    return path;
}

void ProgramPanelsTest::ResetView()
{
    AutoUpdate = 0;
    Zoom = 1;
    Xcenter = Ycenter = 0;
    ThumbWidth = ThumbHeight = 0;
    // The buffers are released as well as their sizes zeroed, so nothing from an earlier view
    // survives.
    ReleaseBuffer(ThumbBits);
    ReleaseBuffer(ViewBits);
}
