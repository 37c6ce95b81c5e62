// The picture commands in the real panels: saving by the name's ending, the texts of a saved
// PNG file, the start folder of the save dialog, which canvas is saved, printed and copied.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/Callbacks.h"
#include "app/Commands.h"
#include "app/PictureCommands.h"
#include "codecs/Jpg.h"
#include "codecs/Png.h"
#include "display/ViewActions.h"
#include "engine/Geometry.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

namespace fs = std::filesystem;

// Holds one pixel as three channel values; a value of -1 marks a pixel that was never read.
struct Colour {
    int r, g, b;
};
// Each canvas is painted in its own colour, so the colour of a saved, copied or printed picture
// shows which canvas it came from.
constexpr Colour Red{220, 20, 20}, Green{20, 200, 40}, Blue{30, 40, 210};

// A decoded picture file: its size and its middle pixel.
struct Decoded {
    bool ok = false;
    int width = 0, height = 0;
    Colour middle{-1, -1, -1};
};

// Reads the file with the PNG or the JPEG reader, as the flag chooses, and takes the middle pixel
// only from a 24-bit result, at 3 bytes per pixel; for 60 x 40 that is row 20, bytes 90 to 92.
Decoded Decode(const std::string &path, bool png)
{
    Decoded d;
    unsigned char *bits = nullptr;
    int rowBytes = 0, depth = 0;
    const int rc = png ? Png_ReadBitmapFromFile(nullptr, &bits, &rowBytes, &depth, &d.width,
                                                &d.height, path.c_str())
                       : Jpg_ReadBitmapFromFile(nullptr, &bits, &rowBytes, &depth, &d.width,
                                                &d.height, path.c_str());
    // A failed read returns ok false with the middle still at -1, so the callers' ASSERT_TRUE on
    // ok stops the test before any pixel is compared.
    if (rc != 0 || !bits)
        return d;
    d.ok = true;
    if (depth == 24) {
        const unsigned char *px =
            bits + static_cast<size_t>(rowBytes) * (d.height / 2) + 3 * (d.width / 2);
        d.middle = {px[0], px[1], px[2]};
    }
    std::free(bits);
    return d;
}

// Compares channel by channel; the callers allow 0 for PNG and for the clipboard, and 12 for the
// lossy JPEG writer.
void ExpectNear(const Colour &got, const Colour &want, int tolerance)
{
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

// Loads only the control and view panels, paints their canvases and gives the program a file name,
// an author and an empty save path; TearDown puts back the globals that the Saved member captured.
class PictureCommandsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        RegisterTessaviewCallbacks();
        ASSERT_NO_FATAL_FAILURE(LoadProgramPanels({RES_PNL_CTRL, RES_PNL_VIEW}));
        DisplayPanel(PnlCtrl);
        DisplayPanel(PnlView);
        // Three canvases of their own sizes and colours, so that a picture tells its source.
        Paint(PnlCtrl, CTRL_THUMBNAIL, 40, 60, Red);
        Paint(PnlView, VIEW_CANVAS, 50, 70, Green);
        Paint(PnlView, VIEW_MAPPED_CANVAS, 30, 90, Blue);
        SavePath.clear();
        FileName = "data.raw";
        TxtAuthor = "A. Uthor";
        dir = configHome + "/pictures";
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        SetPrintSinkForTesting({});
        DiscardProgramPanels();
        PnlCtrl = saved.ctrl;
        PnlView = saved.view;
        Menu = saved.menu;
        SavePath = saved.savePath;
        FileName = saved.fileName;
        TxtAuthor = saved.author;
        AppTest::TearDown();
    }
    // SetCtrlSize takes the height before the width, so Paint(PnlCtrl, CTRL_THUMBNAIL, 40, 60,
    // Red) gives a picture 60 wide and 40 high.
    static void Paint(int panel, int canvas, int height, int width, Colour c)
    {
        SetCtrlSize(panel, canvas, height, width);
        SetCtrlAttribute(panel, canvas, ATTR_PEN_COLOR, MakeColor(c.r, c.g, c.b));
        SetCtrlAttribute(panel, canvas, ATTR_PEN_FILL_COLOR, MakeColor(c.r, c.g, c.b));
        CanvasDrawRect(panel, canvas, MakeRect(0, 0, height, width), VAL_DRAW_FRAME_AND_INTERIOR);
    }
    // Z-plane position 0 brings the mapped canvas to the front; the assertion checks that
    // FrontViewCanvas agrees before any command runs.
    static void MappedInFront()
    {
        ASSERT_EQ(SetCtrlAttribute(PnlView, VIEW_MAPPED_CANVAS, ATTR_ZPLANE_POSITION, 0), 0);
        ASSERT_EQ(FrontViewCanvas(), VIEW_MAPPED_CANVAS);
    }
    // The clipboard's picture: its size and its middle pixel.
    static Decoded Clipboard()
    {
        // The first GetBitmapData call gets the sizes, which give the buffer for the second call
        // that copies the bits; the bitmap is discarded before the depth is checked.
        Decoded d;
        int bitmap = 0, available = 0;
        if (ClipboardGetBitmap(&bitmap, &available) < 0 || !available)
            return d;
        int rowBytes = 0, depth = 0;
        GetBitmapData(bitmap, &rowBytes, &depth, &d.width, &d.height, nullptr, nullptr, nullptr);
        std::vector<unsigned char> bits(static_cast<size_t>(rowBytes) * d.height);
        GetBitmapData(bitmap, nullptr, nullptr, nullptr, nullptr, nullptr, bits.data(), nullptr);
        DiscardBitmap(bitmap);
        // Only 32-bit data is read, with bytes in blue, green, red order at 4 per pixel; any other
        // depth leaves ok false.
        if (depth != 32)
            return d;
        const unsigned char *px =
            &bits[static_cast<size_t>(rowBytes) * (d.height / 2) + 4 * (d.width / 2)];
        d.middle = {px[2], px[1], px[0]};
        d.ok = true;
        return d;
    }

    struct Saved {
        // The initialisers run when the fixture is built, before SetUp loads the panels and sets
        // the file name and author, so TearDown restores the values the program had before the
        // test.
        int ctrl = PnlCtrl, view = PnlView, menu = Menu;
        std::string savePath = SavePath, fileName = FileName, author = TxtAuthor;
    } saved;
    std::string dir;
};

TEST_F(PictureCommandsTest, TheNamesEndingPicksTheWriter)
{
    // Each case sets one name and dialog result; PNG and JPEG endings are taken in any letter
    // case, while a name that only contains or nearly matches an ending is refused.
    enum Expect { AsPng, AsJpeg, Refused };
    struct Case {
        const char *name;
        int dialogResult;
        Expect expect;
    };
    const Case cases[] = {
        {"a.png", VAL_NEW_FILE_SELECTED, AsPng},       {"b.PNG", VAL_NEW_FILE_SELECTED, AsPng},
        {"c.Png", VAL_EXISTING_FILE_SELECTED, AsPng},  {"d.jpg", VAL_NEW_FILE_SELECTED, AsJpeg},
        {"e.JPEG", VAL_NEW_FILE_SELECTED, AsJpeg},     {"f.jpeg", VAL_NEW_FILE_SELECTED, AsJpeg},
        {"g.gif", VAL_NEW_FILE_SELECTED, Refused},     {"png", VAL_NEW_FILE_SELECTED, Refused},
        {"h.png.bak", VAL_NEW_FILE_SELECTED, Refused}, {"ijpg", VAL_NEW_FILE_SELECTED, Refused},
        {"k.jpe", VAL_NEW_FILE_SELECTED, Refused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Any popup that no queued answer covers fails the test.
        ScriptPopups([](const std::string &failure) { ADD_FAILURE() << "popup: " << failure; });
        const std::string path = dir + "/" + c.name;
        QueueFileSelection(c.dialogResult, path);
        int waitCursorAtMessage = -1;
        if (c.expect == Refused) {
            PopupAnswer ok;
            // Records the wait cursor while the error box is up; the expected 1 shows that the
            // message appears during the save, and the later check of 0 shows that the cursor is
            // turned off afterwards.
            ok.whileShown = [&](const PopupRequest &) {
                waitCursorAtMessage = GetWaitCursorState();
            };
            QueuePopupAnswer(ok);
        }
        cbm_SaveThumbnailAs(Menu, MENU_SAVE_THUMBNAIL_AS, nullptr, PnlCtrl);

        ASSERT_GE(ShownPopups().size(), 1u);
        const PopupRequest &dialog = ShownPopups()[0];
        EXPECT_EQ(dialog.kind, PopupRequest::FileSelect);
        EXPECT_EQ(dialog.title, "Save Thumbnail As...");
        EXPECT_EQ(dialog.defaultFileSpec, "*.jpg;*.png");
        EXPECT_EQ(dialog.fileTypeList, "*.png;*.jpg");
        EXPECT_EQ(dialog.buttonLabel, VAL_SAVE_BUTTON);
        EXPECT_EQ(dialog.allowCancel, 1);
        // The path is stored before the writer is chosen, so a refused name still becomes the
        // start of the next dialog.
        EXPECT_EQ(SavePath, path) << "the chosen name is kept, also when refused";
        EXPECT_EQ(GetWaitCursorState(), 0);
        EXPECT_EQ(UnusedPopupAnswers(), 0);
        if (c.expect == Refused) {
            ASSERT_EQ(ShownPopups().size(), 2u);
            EXPECT_EQ(ShownPopups()[1].title, "Error");
            EXPECT_EQ(ShownPopups()[1].message, "Could not save to that file.");
            EXPECT_EQ(waitCursorAtMessage, 1);
            EXPECT_FALSE(fs::exists(path));
            continue;
        }
        EXPECT_EQ(ShownPopups().size(), 1u) << "no message after a save";
        // The file is written under the exact typed name; nothing like ".png" is appended.
        EXPECT_FALSE(fs::exists(path + ".png") || fs::exists(path + ".jpg"))
            << "no ending is added to a typed name";
        const Decoded d = Decode(path, c.expect == AsPng);
        ASSERT_TRUE(d.ok) << "the file decodes as " << (c.expect == AsPng ? "PNG" : "JPEG");
        EXPECT_EQ(d.width, 60);
        EXPECT_EQ(d.height, 40);
        ExpectNear(d.middle, Red, c.expect == AsPng ? 0 : 12);
    }
}

TEST_F(PictureCommandsTest, ACancelledSaveWritesNothingAndKeepsTheLastPath)
{
    // The dialog's start folder is the folder part of SavePath, here dir + "/earlier", a folder
    // that never exists.
    SavePath = dir + "/earlier/x.png";
    QueueFileSelection(VAL_NO_FILE_SELECTED);
    cbm_SaveThumbnailAs(Menu, MENU_SAVE_THUMBNAIL_AS, nullptr, PnlCtrl);
    ASSERT_EQ(ShownPopups().size(), 1u) << "no message";
    EXPECT_EQ(ShownPopups()[0].defaultDirectory, dir + "/earlier");
    EXPECT_EQ(SavePath, dir + "/earlier/x.png");
    // The cancel must not create the earlier folder or write a file, so the pictures folder stays
    // empty.
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(GetWaitCursorState(), 0);
}

TEST_F(PictureCommandsTest, AWriterThatFailsIsReported)
{
    // The missing folder under dir makes each writer fail; SaveAs is called directly with a "Save"
    // label rather than through a menu callback.
    for (const char *name : {"/missing/folder/a.png", "/missing/folder/a.jpg"}) {
        SCOPED_TRACE(name);
        ScriptPopups([](const std::string &failure) { ADD_FAILURE() << "popup: " << failure; });
        QueueFileSelection(VAL_NEW_FILE_SELECTED, dir + name);
        QueueMessageOk();
        SaveAs(PnlCtrl, CTRL_THUMBNAIL, "Save");
        ASSERT_EQ(ShownPopups().size(), 2u);
        EXPECT_EQ(ShownPopups()[1].title, "Error");
        EXPECT_EQ(ShownPopups()[1].message, "Could not save to that file.");
        EXPECT_EQ(SavePath, dir + name) << "the next dialog starts there";
    }
}

// SetUp clears SavePath, so the first dialog gets an empty start folder and the second starts in
// the folder of the first save.
TEST_F(PictureCommandsTest, SavedPngFilesCarryTheirTextsAndTheNextDialogStartsInTheLastFolder)
{
    fs::create_directories(dir + "/one");
    fs::create_directories(dir + "/two");
    const std::string first = dir + "/one/first.png", second = dir + "/two/second.PNG";
    QueueFileSelection(VAL_NEW_FILE_SELECTED, first);
    QueueFileSelection(VAL_NEW_FILE_SELECTED, second);
    cbm_SaveThumbnailAs(Menu, MENU_SAVE_THUMBNAIL_AS, nullptr, PnlCtrl);
    cbm_SaveThumbnailAs(Menu, MENU_SAVE_THUMBNAIL_AS, nullptr, PnlCtrl);
    ASSERT_EQ(ShownPopups().size(), 2u);
    EXPECT_EQ(ShownPopups()[0].defaultDirectory, "")
        << "the first save starts in the current folder";
    EXPECT_EQ(ShownPopups()[1].defaultDirectory, dir + "/one");

    // Reading a file fills the codec's text getters, so each getter is checked straight after its
    // read; the title is the saved name without its folder.
    for (const auto &[path, title] : {std::pair{first, "first.png"}, {second, "second.PNG"}}) {
        SCOPED_TRACE(path);
        unsigned char *bits = nullptr;
        int rowBytes = 0, depth = 0, w = 0, h = 0;
        ASSERT_EQ(Png_ReadBitmapFromFile(nullptr, &bits, &rowBytes, &depth, &w, &h, path.c_str()),
                  0);
        std::free(bits);
        EXPECT_STREQ(Png_GetTextTitle(), title);
        EXPECT_STREQ(Png_GetTextAuthor(), "A. Uthor");
        EXPECT_STREQ(Png_GetTextComment(), "Image extracted from file data.raw");
        // rfind with position 0 succeeds only at the start, so this checks that the software text
        // begins with the given line.
        EXPECT_EQ(std::string(Png_GetTextSoftware()).rfind("Image Created by Tessaview.exe\n", 0),
                  0u);
    }

    // Without an author the file carries no author text; the parameters are the settings'.
    TxtAuthor.clear();
    // The interlace setting is on only for this save; Png_GetParameters still reports 1 after the
    // setting is reset, which shows that the save passed the setting to the codec.
    PngInterlace = 1;
    const std::string third = dir + "/third.png";
    QueueFileSelection(VAL_NEW_FILE_SELECTED, third);
    cbm_SaveThumbnailAs(Menu, MENU_SAVE_THUMBNAIL_AS, nullptr, PnlCtrl);
    PngInterlace = 0;
    int interlaced = -1;
    Png_GetParameters(nullptr, &interlaced, nullptr, nullptr, nullptr);
    EXPECT_EQ(interlaced, 1);
    unsigned char *bits = nullptr;
    int rowBytes = 0, depth = 0, w = 0, h = 0;
    ASSERT_EQ(Png_ReadBitmapFromFile(nullptr, &bits, &rowBytes, &depth, &w, &h, third.c_str()), 0);
    std::free(bits);
    EXPECT_STREQ(Png_GetTextAuthor(), "");
    EXPECT_EQ(w, 60);
}

// Saving and copying follow the canvas in front, while printing always takes VIEW_CANVAS; the
// green canvas is 70 x 50 and the blue one 90 x 30.
TEST_F(PictureCommandsTest, SaveAndCopyTakeTheFrontViewCanvasPrintingTheNormalOne)
{
    std::vector<PrintJob> printed;
    SetPrintSinkForTesting([&](const PrintJob &job) {
        printed.push_back(job);
        return 0;
    });
    struct Case {
        const char *what;
        bool mappedInFront;
        int width, height;
        Colour colour;
    };
    const Case cases[] = {
        {"the normal view in front", false, 70, 50, Green},
        {"the mapped view in front", true, 90, 30, Blue},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mappedInFront)
            MappedInFront();
        EXPECT_EQ(FrontViewCanvas(), c.mappedInFront ? VIEW_MAPPED_CANVAS : VIEW_CANVAS);

        const std::string path = dir + "/view" + (c.mappedInFront ? "1" : "0") + ".png";
        QueueFileSelection(VAL_NEW_FILE_SELECTED, path);
        cbm_SaveViewAs(Menu, MENU_SAVE_VIEW_AS, nullptr, PnlCtrl);
        ASSERT_FALSE(ShownPopups().empty());
        EXPECT_EQ(ShownPopups().back().title, "Save View As...");
        const Decoded saved = Decode(path, true);
        ASSERT_TRUE(saved.ok);
        EXPECT_EQ(saved.width, c.width);
        EXPECT_EQ(saved.height, c.height);
        ExpectNear(saved.middle, c.colour, 0);

        // Clearing the clipboard first keeps a bitmap from an earlier loop pass from passing the
        // checks.
        ClipboardPutBitmap(0);
        cbm_CopyView(Menu, MENU_COPY_VIEW, nullptr, PnlCtrl);
        const Decoded copied = Clipboard();
        ASSERT_TRUE(copied.ok);
        EXPECT_EQ(copied.width, c.width);
        EXPECT_EQ(copied.height, c.height);
        ExpectNear(copied.middle, c.colour, 0);
        EXPECT_EQ(GetWaitCursorState(), 0);

        // Only the job of this pass is counted, so exactly one print must reach the sink.
        printed.clear();
        cbm_PrintView(Menu, MENU_PRINT_VIEW, nullptr, PnlCtrl);
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(printed[0].panel, PnlView);
        EXPECT_EQ(printed[0].control, VIEW_CANVAS) << "always the normal view";
        EXPECT_EQ(printed[0].outputFile, "");
        EXPECT_EQ(printed[0].scaling, 1);
        EXPECT_EQ(printed[0].confirmDialog, 1);
    }
}

TEST_F(PictureCommandsTest, TheThumbnailCommandsRunFromTheMenu)
{
    std::vector<PrintJob> printed;
    SetPrintSinkForTesting([&](const PrintJob &job) {
        printed.push_back(job);
        return 0;
    });
    // ChooseMenuItem goes through the menu bar's callbacks, unlike the direct cbm_ calls above.
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_PRINT_THUMBNAIL), 0);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].panel, PnlCtrl);
    EXPECT_EQ(printed[0].control, CTRL_THUMBNAIL);
    EXPECT_EQ(printed[0].scaling, 1);
    EXPECT_EQ(printed[0].confirmDialog, 1);
    // The printed width matches the thumbnail's 60-pixel width from Paint.
    EXPECT_EQ(printed[0].width, 60) << "the page holds the thumbnail's picture";

    ClipboardPutBitmap(0);
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_COPY_THUMBNAIL), 0);
    const Decoded copied = Clipboard();
    ASSERT_TRUE(copied.ok);
    EXPECT_EQ(copied.width, 60);
    EXPECT_EQ(copied.height, 40);
    ExpectNear(copied.middle, Red, 0);

    // A cancelled dialog ends the command with no message, so the file dialog is the only popup.
    QueueFileSelection(VAL_NO_FILE_SELECTED);
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_SAVE_THUMBNAIL_AS), 0);
    ASSERT_EQ(ShownPopups().size(), 1u);
    EXPECT_EQ(ShownPopups()[0].title, "Save Thumbnail As...");
}

}  // namespace
