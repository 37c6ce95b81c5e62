// The palette commands chosen in the View menu: an 8-bit view's pixels through a loaded palette,
// the check marks, a refused file leaving the grey ramp, a cancelled dialog, the grey command; on
// a small real file, with the real builders.

#include <string>
#include <sys/stat.h>

#include "AppTestSupport.h"
#include "app/Commands.h"
#include "display/Buffers.h"
#include "display/Thumbnail.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "platform/testing/MenuInput.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "support/FifoWatchdog.h"

namespace {

// Colour i of the test palette.
int PaletteColour(int i)
{
    return ((255 - i) << 16) | ((i * 3 % 256) << 8) | 0x40;
}

std::string PaletteFile(int entries = 256)
{
    std::string s = "JASC-PAL\r\n0100\r\n256\r\n";
    for (int i = 0; i < entries; ++i)
        s += std::to_string((PaletteColour(i) >> 16) & 0xFF) + " "
             + std::to_string((PaletteColour(i) >> 8) & 0xFF) + " "
             + std::to_string(PaletteColour(i) & 0xFF) + "\r\n";
    return s;
}

// A 20 x 2 grey file whose byte i is 10 i, opened, described and shown at 1:1.
class PaletteCommandsTest : public ProgramPanelsTest {
protected:
    void SetUp() override
    {
        ProgramPanelsTest::SetUp();
        ResetView();
        ReleaseBuffer(ColorTable);
        std::string bytes;
        for (int i = 0; i < 40; ++i)
            bytes += static_cast<char>(10 * i);
        OpenDescribed("ramp.raw", bytes, 8, 20);
        ASSERT_EQ(Height, 2u);
        Redraw();
        ASSERT_EQ(ViewWidth, 20u);
        ASSERT_TRUE(ShowsGrey());
        good = WriteFile("good.pal", PaletteFile());
    }
    void TearDown() override
    {
        AutoUpdate = 0;
        ReleaseBuffer(ColorTable);
        ProgramPanelsTest::TearDown();
    }
    static void Redraw() { ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0); }
    static int Pixel(int x, int y) { return CanvasPixel(PnlView, VIEW_CANVAS, x, y); }
    static bool ShowsGrey()
    {
        for (int i = 0; i < 40; ++i)
            if (Pixel(i % 20, i / 20) != 0x010101 * (10 * i % 256))
                return false;
        return true;
    }
    static bool ShowsPalette()
    {
        for (int i = 0; i < 40; ++i)
            if (Pixel(i % 20, i / 20) != PaletteColour(10 * i % 256))
                return false;
        return true;
    }
    // Chooses the file in the command's dialog; `message`: a box is expected after it.
    static void Load(const std::string &file, bool message = false)
    {
        QueueFileSelection(VAL_EXISTING_FILE_SELECTED, file);
        if (message)
            QueueMessageOk();
        ASSERT_EQ(ClickMenuItem(Menu, MENU_LOAD_PALETTE), 0);
    }
    static void ExpectChecks(int grey, int loaded)
    {
        EXPECT_EQ(MenuItemAttr(MENU_GREY_PALETTE, ATTR_CHECKED), grey);
        EXPECT_EQ(MenuItemAttr(MENU_LOAD_PALETTE, ATTR_CHECKED), loaded);
    }
    std::string good;
};

TEST_F(PaletteCommandsTest, ALoadedPaletteColoursTheNextBuildAndGreyTakesItBack)
{
    ExpectChecks(1, 0);
    Load(good);
    const PopupRequest &dialog = ShownPopups().back();
    EXPECT_EQ(dialog.kind, PopupRequest::FileSelect);
    EXPECT_EQ(dialog.title, "Select Palette file");
    EXPECT_EQ(dialog.defaultFileSpec, "*.pal");
    EXPECT_EQ(dialog.fileTypeList, "*.pal");
    ExpectChecks(0, 1);
    EXPECT_EQ(NeedViewUpdate, 1);
    EXPECT_TRUE(ShowsGrey()) << "AutoUpdate off: shown at the next build";
    Redraw();
    EXPECT_TRUE(ShowsPalette());

    ASSERT_EQ(ClickMenuItem(Menu, MENU_GREY_PALETTE), 0);
    ExpectChecks(1, 0);
    EXPECT_EQ(ColorTable, nullptr);
    EXPECT_TRUE(ShowsPalette());
    Redraw();
    EXPECT_TRUE(ShowsGrey());

    AutoUpdate = 1;
    Load(good);
    EXPECT_TRUE(ShowsPalette()) << "AutoUpdate: rebuilt at once";
    ASSERT_EQ(ClickMenuItem(Menu, MENU_GREY_PALETTE), 0);
    EXPECT_TRUE(ShowsGrey());
}

// A refused file leaves the grey ramp in force, and the check marks say so, whatever was in force
// before; a file that cannot be opened and a cancelled dialog change nothing.
TEST_F(PaletteCommandsTest, ARefusedFileLeavesTheGreyRampAndTheChecksSayingSo)
{
    const std::string bad = WriteFile("short.pal", PaletteFile(255));
    Load(good);
    Redraw();
    ASSERT_TRUE(ShowsPalette());

    Load(bad, true);
    EXPECT_EQ(ShownPopups().back().kind, PopupRequest::Message);
    EXPECT_EQ(ShownPopups().back().title, "Error");
    EXPECT_EQ(ShownPopups().back().message,
              "Palette file seems to be in an invalid format\nMake sure you used PaintShopPro or "
              "Chromaforge to create it with 256 colors.");
    EXPECT_EQ(ColorTable, nullptr);
    ExpectChecks(1, 0);
    Redraw();
    EXPECT_TRUE(ShowsGrey());

    Load(good);
    Redraw();
    ASSERT_TRUE(ShowsPalette());
    QueueFileSelection(VAL_NO_FILE_SELECTED);
    ASSERT_EQ(ClickMenuItem(Menu, MENU_LOAD_PALETTE), 0);
    Load(configHome + "/missing.pal", true);
    EXPECT_EQ(ShownPopups().back().message, "Could not open Palette file, sorry");
    ExpectChecks(0, 1);
    ASSERT_NE(ColorTable, nullptr);
    Redraw();
    EXPECT_TRUE(ShowsPalette()) << "the loaded palette stays";
    EXPECT_EQ(UnusedPopupAnswers(), 0);
}

// A FIFO (whose open would wait for a writer forever), a folder or a character device is no
// palette file: refused at once with the open error, and the loaded palette stays.
TEST_F(PaletteCommandsTest, WhatIsNoRegularFileCannotBeOpenedAndNothingWaits)
{
    const std::string fifo = configHome + "/pipe.pal";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Load(good);
    Redraw();
    ASSERT_TRUE(ShowsPalette());
    for (const std::string &path : {fifo, configHome, std::string("/dev/zero")}) {
        FifoWatchdog watchdog(fifo);
        Load(path, true);
        EXPECT_FALSE(watchdog.Freed()) << path << ": the open waited for a writer";
        EXPECT_EQ(ShownPopups().back().kind, PopupRequest::Message) << path;
        EXPECT_EQ(ShownPopups().back().message, "Could not open Palette file, sorry") << path;
        ExpectChecks(0, 1);
        ASSERT_NE(ColorTable, nullptr) << path;
    }
    Redraw();
    EXPECT_TRUE(ShowsPalette()) << "the loaded palette stays";
    EXPECT_EQ(UnusedPopupAnswers(), 0);
}

// A palette file over 16 MiB is read by its first 16 MiB, not refused: a palette followed by
// padding past that size loads, while one whose entries begin past it reads as no palette.
TEST_F(PaletteCommandsTest, APaletteOver16MiBIsReadByItsFirst16MiB)
{
    const std::size_t bound = 16u << 20;
    auto messages = [] {
        std::size_t n = 0;
        for (const PopupRequest &r : ShownPopups())
            n += r.kind == PopupRequest::Message;
        return n;
    };
    std::string padded = PaletteFile();
    padded.append(bound + 4096 - padded.size(), '\n');
    Load(WriteFile("padded.pal", padded));
    EXPECT_EQ(messages(), 0u);
    ExpectChecks(0, 1);
    Redraw();
    EXPECT_TRUE(ShowsPalette());

    // The header, then white space up to 16 MiB: the entries lie in the part not read.
    const std::string full = PaletteFile();
    const std::string header = "JASC-PAL\r\n0100\r\n256\r\n";
    std::string late =
        header + std::string(bound - header.size(), ' ') + full.substr(header.size());
    Load(WriteFile("late.pal", late), true);
    ASSERT_EQ(messages(), 1u);
    EXPECT_EQ(
        ShownPopups().back().message.rfind("Palette file seems to be in an invalid format", 0), 0u);
    ExpectChecks(1, 0);
    EXPECT_EQ(UnusedPopupAnswers(), 0);
}

}  // namespace
