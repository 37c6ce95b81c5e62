/*
 * Gives each display test a known start and end. Every test has surprise popups fail it, inert
 * callbacks and program panels loaded, and ReadsSeen at 0; tear-down undoes these and deletes the
 * test's file folder. PictureTest also resets the global picture state both before and after each
 * test. Describe builds on OpenTestFile, and ExpectOutOfMemoryEnd turns the program's exit into an
 * exception it can catch.
 */
#include "DisplayTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <string>

#include "display/Buffers.h"
#include "display/HistogramStretch.h"
#include "display/Histograms.h"
#include "display/Thumbnail.h"
#include "display/Units.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "filters/GraphicFilter.h"
#include "platform/ProcessExit.h"
#include "resources/Panels.h"
#include "view3d/OglView.h"

namespace {

std::string TestFolder()
{
    // The process id gives parallel test processes separate folders, and each call within one
    // process yields the same path.
    return testing::TempDir() + "/display_" + std::to_string(::getpid());
}

}  // namespace

void DisplayTest::OpenTestFile(const std::vector<unsigned char> &bytes, const std::string &name)
{
    std::filesystem::create_directories(TestFolder());
    const std::string path = TestFolder() + "/" + name;
    {
        // The stream lives in its own block so it is closed, with its bytes written out, before
        // OpenRawFile reads the file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }
    ASSERT_EQ(OpenRawFile(path.c_str()), 0) << path;
}

void DisplayTest::SetUp()
{
    ScriptPopups([](const std::string &failure) { ADD_FAILURE() << "popup: " << failure; });
    RegisterInertCallbacks();
    ReadsSeen = 0;
    LoadProgramPanels();
}

void DisplayTest::TearDown()
{
    DiscardProgramPanels();
    StopScriptingPopups();
    CloseRawFile();
    RawPositionedRead = SystemPositionedRead;
    // The error_code form keeps tear-down from throwing when the folder is missing or cannot be
    // removed.
    std::error_code ignored;
    std::filesystem::remove_all(TestFolder(), ignored);
}

void PictureTest::SetUp()
{
    DisplayTest::SetUp();
    // Resetting at set-up as well as tear-down gives a known start even if an earlier test's
    // tear-down did not finish.
    ResetPictures();
}

void PictureTest::TearDown()
{
    ResetPictures();
    SetExitHandlerForTesting({});
    DisplayTest::TearDown();
}

void PictureTest::ResetPictures()
{
    CloseRawFile();
    RawPositionedRead = SystemPositionedRead;
    ThumbnailCalloc = std::calloc;
    ViewRealloc = std::realloc;
    // A handle is discarded only when set, then zeroed so a later reset does not discard it again.
    for (int *bitmap : {&ThumbBitmap, &ViewBitmap}) {
        if (*bitmap)
            DiscardBitmap(*bitmap);
        *bitmap = 0;
    }
    ReleaseBuffer(ThumbBits);
    ReleaseBuffer(ViewBits);
    ReleaseBuffer(FilteredBits);
    ReleaseBuffer(ColorTable);
    ThumbWidth = ThumbHeight = ThumbRowBytes = 0;
    ThumbRatioX = ThumbRatioY = 0;
    Width = Height = Skip = 0;
    Align32 = Swapped = Signed = Effect = 0;
    ApplyPixelMode(PixGrey8);
    ScaleMin = ScaleMax = 0.0;
    Zoom = 1;
    Resample = 0;
    Xmin = Ymin = 0;
    ViewWidth = ViewHeight = ViewRowBytes = 0;
    NeedViewUpdate = 1;
    NeedThumbUpdate = 1;
    HistVisible = 0;
    CurFilter1x1 = nullptr;
    CurFilter1C = nullptr;
    CurFilter3x3 = nullptr;
    CurFilter5x5 = nullptr;
    FilterHistStretch.Mult = 1;
    FilterHistStretch.Div = 1;
    FilterHistStretch.Bias = 0;
    StretchThreshold = 0.5f;
    StretchIgnore = 2;
    DoOgl = 0;
    OglPossible = 1;
    VertUnit.clear();
    FileName.clear();
    SetWaitCursor(0);
    // The view window is hidden only once its panel has been loaded.
    if (PnlView > 0)
        HidePanel(PnlView);
}

void PictureTest::Describe(const std::vector<unsigned char> &bytes, int mode, uint32_t width,
                           uint32_t height, const std::string &name)
{
    OpenTestFile(bytes, name);
    FileName = name;
    const PixelModeTraits *traits = ApplyPixelMode(mode);
    ASSERT_NE(traits, nullptr);
    OglPossible = traits->oglPossible;
    Width = width;
    Height = height;
    GetTotSize();
}

void PictureTest::ExpectOutOfMemoryEnd(void (*build)(), const char *what)
{
    // The handler throws, so the build's exit unwinds to the catch below; if the build returns
    // without exiting, code stays -1 and the check fails.
    SetExitHandlerForTesting([](int code) { throw ExitStopped(code); });
    QueueMessageOk();
    int code = -1;
    try {
        build();
    } catch (const ExitStopped &e) {
        code = e.code;
    }
    // The handler is cleared at once so no later exit in the test throws.
    SetExitHandlerForTesting({});
    EXPECT_EQ(code, 1) << what;
    // Asserted first, since back() on an empty list is undefined.
    ASSERT_FALSE(ShownPopups().empty()) << what;
    EXPECT_EQ(ShownPopups().back().title, "Error") << what;
    EXPECT_EQ(ShownPopups().back().message, "Out of memory, sorry.\nApplication Exit.") << what;
}

std::vector<unsigned char> Words16(const std::vector<uint16_t> &values)
{
    std::vector<unsigned char> bytes;
    for (uint16_t v : values) {
        // Low byte first: 0x1234 gives 0x34 then 0x12.
        bytes.push_back(static_cast<unsigned char>(v & 0xFF));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    }
    return bytes;
}

std::vector<unsigned char> Floats(const std::vector<float> &values)
{
    std::vector<unsigned char> bytes(values.size() * 4);
    // Each float's four bytes are copied as they lie in memory; on a little-endian host 1.0f
    // becomes 00 00 80 3F.
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}
