// The control window in the real panels: the thumbnail's size for a window and an image, the
// keys, the drops, the move buttons and bound numerics, the clicks on the thumbnail, the help
// boxes and every way of quitting.

#include <climits>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/Callbacks.h"
#include "app/Commands.h"
#include "app/ControlWindow.h"
#include "app/PictureCommands.h"
#include "app/Tessaview.h"
#include "app/WindowSizes.h"
#include "display/Thumbnail.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Geometry.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// Drives the control window's callbacks in the real loaded panels, calling cbp_Ctrl or the
// callback pointer bound to a control, and checks the globals they read and write: image size,
// zoom, centre, view and thumbnail sizes and the update flags. SavedState copies those globals
// when the fixture is built and TearDown puts them back after discarding the panels, so a test may
// set them freely. QuitTest instead runs the whole program through TessaviewMain. Ctrl and
// CtrlShift are OR-ed with a character or virtual key to form the keypress code that cbp_Ctrl gets
// as its first data value.
constexpr int Ctrl = VAL_MENUKEY_MODIFIER;
constexpr int CtrlShift = VAL_SHIFT_AND_MENUKEY;

// The view and geometry state the window reads and writes, saved and put back around a test.
struct SavedState {
    // The default initialisers run when the fixture object is constructed, before SetUp, so these
    // are the values from before the test.
    int view = PnlView, ctrl = PnlCtrl, wp = PnlWP, menu = Menu;
    uint32_t width = Width, height = Height;
    int imgDepth = ImgPixDepth;
    int zoom = Zoom, xc = Xcenter, yc = Ycenter;
    uint32_t vw = ViewWidth, vh = ViewHeight;
    int needView = NeedViewUpdate, needThumb = NeedThumbUpdate, autoUpdate = AutoUpdate;
    uint32_t tw = ThumbWidth, th = ThumbHeight, last = LastThumbWidth;
    double rx = ThumbRatioX, ry = ThumbRatioY;
    std::string savePath = SavePath;

    void Restore() const
    {
        PnlView = view;
        PnlCtrl = ctrl;
        PnlWP = wp;
        Menu = menu;
        Width = width;
        Height = height;
        ImgPixDepth = imgDepth;
        Zoom = zoom;
        Xcenter = xc;
        Ycenter = yc;
        ViewWidth = vw;
        ViewHeight = vh;
        NeedViewUpdate = needView;
        NeedThumbUpdate = needThumb;
        AutoUpdate = autoUpdate;
        ThumbWidth = tw;
        ThumbHeight = th;
        LastThumbWidth = last;
        ThumbRatioX = rx;
        ThumbRatioY = ry;
        SavePath = savePath;
        // ArgvFile is not saved; it is set back to null whatever it held.
        ArgvFile = nullptr;
    }
};

class ControlWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        RegisterTessaviewCallbacks();
        // A fatal failure here ends SetUp, and the test body is then skipped.
        ASSERT_NO_FATAL_FAILURE(LoadProgramPanels({RES_PNL_CTRL, RES_PNL_VIEW, RES_PNL_WP}));
        // Each test starts with no image, zoom 1 and a stale thumbnail of width 0, so the first
        // resize builds the thumbnail.
        Width = Height = 0;
        ImgPixDepth = 8;
        Zoom = 1;
        Xcenter = Ycenter = 0;
        ViewWidth = ViewHeight = 0;
        NeedViewUpdate = 0;
        NeedThumbUpdate = 1;
        AutoUpdate = 0;
        ThumbWidth = ThumbHeight = LastThumbWidth = 0;
        ThumbRatioX = ThumbRatioY = 0;
        ArgvFile = nullptr;
        ResetFileDescription();
        // Records a failure and throws the code, so a callback that would end the program cannot
        // return as if nothing happened.
        SetExitHandlerForTesting([](int code) {
            ADD_FAILURE() << "the program would end with code " << code;
            throw code;
        });
    }
    void TearDown() override
    {
        // The test hooks are cleared and the panels discarded before the globals are restored.
        SetExitHandlerForTesting({});
        SetKeyStateForTesting(-1);
        SetPrintSinkForTesting({});
        DiscardProgramPanels();
        saved.Restore();
        ResetFileDescription();
        AppTest::TearDown();
    }

    // Runs the callback the resource file bound to the control, as the platform would.
    int Fire(int control, int event, int data1 = 0, int data2 = 0)
    {
        CtrlCallbackPtr fn = nullptr;
        GetCtrlAttribute(PnlCtrl, control, ATTR_CALLBACK_FUNCTION_POINTER, &fn);
        EXPECT_NE(fn, nullptr) << "control " << control << " has no callback";
        // Returns -1 when no callback is bound; the failure is already recorded above.
        return fn ? fn(PnlCtrl, control, event, nullptr, data1, data2) : -1;
    }
    // The user makes the window this size.
    void Resize(int width, int height)
    {
        // SetPanelSize takes the height before the width. The size event is then handed to
        // cbp_Ctrl directly, and its result is expected to be 0.
        SetPanelSize(PnlCtrl, height, width);
        EXPECT_EQ(cbp_Ctrl(PnlCtrl, EVENT_PANEL_SIZE, nullptr, 0, 0), 0);
    }
    static int PanelInt(int attribute) { return PanelAttr(PnlCtrl, attribute); }
    static int CanvasInt(int attribute) { return CtrlAttr(PnlCtrl, CTRL_THUMBNAIL, attribute); }

    SavedState saved;
};

// ---------------------------------------------------------------------------------------
// The thumbnail's size

TEST_F(ControlWindowTest, TheThumbnailTakesTheWindowsWidthAndTheImagesProportions)
{
    // The panel's height is expected to end at top plus the thumbnail's height, so top must leave
    // room above the canvas.
    const int top = CanvasInt(ATTR_TOP);
    ASSERT_GT(top, 2);
    struct Case {
        const char *what;
        uint32_t width, height;         // the image (0: none)
        int windowWidth, windowHeight;  // the user's window
        uint32_t thumbWidth, thumbHeight;
        int windowWidthAfter;
        double ratioX, ratioY;
    };
    // Worked cases: 1000 x 3000 in a 200-wide window gives ratio 1000/200 = 5 and 3000/5 = 600
    // rows. For 1000 x 100000 in 400, ratio 2.5 would give 40000 rows, so the width drops to 40 at
    // ratio 25, giving 4000 rows. For 10 x 1000000, the width is held at the minimum of 20 (ratio
    // 0.5) and the rows are capped at 4096, so the row ratio becomes 1000000/4096. For 10000 x 4
    // at ratio 25, 4/25 gives 0 rows.
    const Case cases[] = {
        {"no image: the room below the canvas top", 0, 0, 300, top + 150, 300, 150, 300, 0, 0},
        {"no image, a window 10 wide gives 20", 0, 0, 10, top + 150, 20, 150, 20, 0, 0},
        {"no image, one row of room gives 10", 0, 0, 300, top + 1, 300, 10, 300, 0, 0},
        {"no image, a window shorter than the canvas top", 0, 0, 300, top - 20, 300, 10, 300, 0, 0},
        {"a width without a height is no image", 640, 0, 300, top + 40, 300, 40, 300, 640.0 / 300,
         640.0 / 300},
        {"a 12-pixel image gives 20 columns", 12, 12, 300, top + 40, 20, 20, 20, 0.6, 0.6},
        {"1000 x 3000 in 200", 1000, 3000, 200, top + 40, 200, 600, 200, 5, 5},
        {"1000 x 3000 in 1500: never more than one column per pixel", 1000, 3000, 1500, top + 40,
         1000, 3000, 1500, 1, 1},
        {"a tall image is drawn narrower to keep one ratio", 1000, 100000, 400, top + 40, 40, 4000,
         400, 25, 25},
        {"a tall thin image gets a row ratio of its own", 10, 1000000, 400, top + 40, 20, 4096, 20,
         0.5, 1000000.0 / 4096},
        {"10000 x 4 in 400: no row at all", 10000, 4, 400, top + 40, 400, 0, 400, 25, 25},
        {"the largest image: no overflow", 4294967295u, 4294967295u, 400, top + 40, 400, 400, 400,
         4294967295.0 / 400, 4294967295.0 / 400},
        {"the widest single row", 4294967295u, 1, 400, top + 40, 400, 0, 400, 4294967295.0 / 400,
         4294967295.0 / 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Width = c.width;
        Height = c.height;
        // Cleared on every pass so each resize rebuilds, rather than being skipped by the
        // same-width check tested below.
        LastThumbWidth = 0;
        NeedThumbUpdate = 1;
        Resize(c.windowWidth, c.windowHeight);
        EXPECT_EQ(ThumbWidth, c.thumbWidth);
        EXPECT_EQ(ThumbHeight, c.thumbHeight);
        EXPECT_EQ(CanvasInt(ATTR_WIDTH), static_cast<int>(c.thumbWidth));
        EXPECT_EQ(CanvasInt(ATTR_HEIGHT), static_cast<int>(c.thumbHeight));
        EXPECT_EQ(PanelInt(ATTR_WIDTH), c.windowWidthAfter);
        EXPECT_EQ(PanelInt(ATTR_HEIGHT), top + static_cast<int>(c.thumbHeight))
            << "the window ends with the thumbnail";
        EXPECT_DOUBLE_EQ(ThumbRatioX, c.ratioX);
        EXPECT_DOUBLE_EQ(ThumbRatioY, c.ratioY);
        EXPECT_LE(ThumbHeight, MaxThumbHeight);
        EXPECT_EQ(LastThumbWidth, c.thumbWidth);
        // The thumbnail-click test passes x straight through, which relies on this left edge of 0.
        EXPECT_EQ(CanvasInt(ATTR_LEFT), 0) << "clicks take x without an offset";
    }
}

TEST_F(ControlWindowTest, OnlyANewWidthOrAStaleThumbnailRebuildsIt)
{
    const int top = CanvasInt(ATTR_TOP);
    Width = 1000;
    Height = 3000;
    Resize(200, top + 40);
    ASSERT_EQ(ThumbHeight, 600u);
    // The build itself is not run here, so the flag is cleared by hand.
    NeedThumbUpdate = 0;  // as the build leaves it

    // The height alone: nothing is rebuilt and the window keeps the user's height.
    Resize(200, top + 900);
    EXPECT_EQ(NeedThumbUpdate, 0);
    EXPECT_EQ(PanelInt(ATTR_HEIGHT), top + 900);
    EXPECT_EQ(CanvasInt(ATTR_HEIGHT), 600);

    // Two window widths beyond the image's give the same thumbnail: the second builds nothing.
    Resize(1200, top + 40);
    // A 1200-wide window gives a thumbnail 1000 wide, the image's width at ratio 1, so a rebuild
    // is flagged.
    EXPECT_EQ(NeedThumbUpdate, 1);
    EXPECT_EQ(ThumbWidth, 1000u);
    NeedThumbUpdate = 0;
    // Window width 1300 also gives thumbnail width 1000, so the check is against the thumbnail
    // width, not the window width.
    Resize(1300, top + 77);
    EXPECT_EQ(NeedThumbUpdate, 0);
    EXPECT_EQ(PanelInt(ATTR_HEIGHT), top + 77);

    // A stale thumbnail is rebuilt at an unchanged width, and the window fits it again.
    NeedThumbUpdate = 1;
    Resize(1300, top + 77);
    EXPECT_EQ(ThumbWidth, 1000u);
    // The rebuild fits the panel to the thumbnail again: top + 3000, replacing the user's top +
    // 77.
    EXPECT_EQ(PanelInt(ATTR_HEIGHT), top + 3000);

    // A tall image drawn narrower is not rebuilt at every resize of the same window.
    Width = 1000;
    Height = 100000;
    NeedThumbUpdate = 1;
    Resize(400, top + 40);
    ASSERT_EQ(ThumbWidth, 40u);
    NeedThumbUpdate = 0;
    // Window 400 again gives the same thumbnail width of 40, so nothing is flagged, even though 40
    // differs from the window's 400.
    Resize(400, top + 123);
    EXPECT_EQ(NeedThumbUpdate, 0);
    EXPECT_EQ(PanelInt(ATTR_HEIGHT), top + 123);
}

TEST_F(ControlWindowTest, TheBoundNumericsReachTheImagesLastColumnAndRow)
{
    auto maxOf = [](int control) { return CtrlAttr(PnlCtrl, control, ATTR_MAX_VALUE); };
    for (int control : {CTRL_XMIN, CTRL_XMAX, CTRL_YMIN, CTRL_YMAX})
        EXPECT_EQ(maxOf(control), 0) << "no image at start: control " << control;

    Width = 640;
    Height = 480;
    Resize(300, 400);
    // Each bound's top is the last index, Width - 1 and Height - 1, set during the resize.
    EXPECT_EQ(maxOf(CTRL_XMIN), 639);
    EXPECT_EQ(maxOf(CTRL_XMAX), 639);
    EXPECT_EQ(maxOf(CTRL_YMIN), 479);
    EXPECT_EQ(maxOf(CTRL_YMAX), 479);
    SetCtrlVal(PnlCtrl, CTRL_XMAX, 5000);
    int shown = 0;
    GetCtrlVal(PnlCtrl, CTRL_XMAX, &shown);
    // A value above the range is clamped by the numeric itself to 639.
    EXPECT_EQ(shown, 639);

    Width = 4294967295u;
    Height = 3;
    Resize(300, 400);
    // Width - 1 here exceeds INT_MAX, and the maximum is expected to be held at INT_MAX.
    EXPECT_EQ(maxOf(CTRL_XMAX), INT_MAX) << "a column beyond int is held at the numeric's top";

    Width = 0;
    Resize(300, 400);
    // With no image the maximum is 0, not -1.
    EXPECT_EQ(maxOf(CTRL_XMAX), 0);
    EXPECT_EQ(maxOf(CTRL_YMAX), 0);
}

// ---------------------------------------------------------------------------------------
// Keys

TEST_F(ControlWindowTest, KeysAreHandledByTheirExactCode)
{
    // Any popup during the cases is a failure, except the save dialog that a case queues an answer
    // for.
    ScriptPopups([](const std::string &failure) { ADD_FAILURE() << "popup: " << failure; });
    std::vector<PrintJob> printed;
    // Records print jobs instead of printing and reports success with 0.
    SetPrintSinkForTesting([&](const PrintJob &job) {
        printed.push_back(job);
        return 0;
    });
    struct Case {
        int key;
        int handled;
        bool savesThumbnail = false;
        bool printsThumbnail = false;
    };
    // A key is handled only when its whole code matches, modifiers included. Ctrl with 'C' or 'c'
    // is handled, but CtrlShift with 'C', a bare 'C' and Ctrl with '+' are not.
    const Case cases[] = {
        {'+', 1},
        {'-', 1},
        {Ctrl | 'C', 1},
        {Ctrl | 'c', 1},
        {Ctrl | 'P', 1, false, true},
        {Ctrl | 'p', 1, false, true},
        {Ctrl | 'S', 1, true},
        {Ctrl | 's', 1, true},
        {Ctrl | VAL_TAB_VKEY, 1},
        {CtrlShift | VAL_RIGHT_ARROW_VKEY, 1},
        {CtrlShift | VAL_TAB_VKEY, 1},
        {CtrlShift | VAL_LEFT_ARROW_VKEY, 1},
        // Not these: the modifiers are part of the code.
        {CtrlShift | 'C', 0},
        {CtrlShift | 'P', 0},
        {CtrlShift | 'S', 0},
        {'C', 0},
        {'s', 0},
        {Ctrl | '+', 0},
        {VAL_TAB_VKEY, 0},
        {Ctrl | VAL_RIGHT_ARROW_VKEY, 0},
        {VAL_UNDERLINE_MODIFIER | 'S', 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << c.key);
        ScriptPopups([](const std::string &failure) { ADD_FAILURE() << "popup: " << failure; });
        printed.clear();
        if (c.savesThumbnail)
            QueueFileSelection(VAL_NO_FILE_SELECTED);
        // The callback returns 1 for a key it handles and 0 for one it leaves alone.
        EXPECT_EQ(cbp_Ctrl(PnlCtrl, EVENT_KEYPRESS, nullptr, c.key, 0), c.handled);
        if (c.savesThumbnail) {
            ASSERT_EQ(ShownPopups().size(), 1u);
            EXPECT_EQ(ShownPopups()[0].kind, PopupRequest::FileSelect);
            EXPECT_EQ(ShownPopups()[0].title, "Save Thumbnail as...");
        } else {
            EXPECT_TRUE(ShownPopups().empty());
        }
        if (c.printsThumbnail) {
            ASSERT_EQ(printed.size(), 1u);
            EXPECT_EQ(printed[0].panel, PnlCtrl);
            EXPECT_EQ(printed[0].control, CTRL_THUMBNAIL);
            EXPECT_EQ(printed[0].outputFile, "");
            EXPECT_EQ(printed[0].scaling, 1);
            EXPECT_EQ(printed[0].confirmDialog, 1);
        } else {
            EXPECT_TRUE(printed.empty());
        }
        // The wait cursor must be off after every key, including those that print or open a
        // dialog.
        EXPECT_EQ(GetWaitCursorState(), 0);
    }
}

TEST_F(ControlWindowTest, CtrlCCopiesTheThumbnailCanvas)
{
    // 30 rows by 50 columns, matching the bitmap's expected h and w.
    SetCtrlSize(PnlCtrl, CTRL_THUMBNAIL, 30, 50);
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_PEN_COLOR, MakeColor(10, 200, 30));
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_PEN_FILL_COLOR, MakeColor(10, 200, 30));
    CanvasDrawRect(PnlCtrl, CTRL_THUMBNAIL, MakeRect(0, 0, 30, 50), VAL_DRAW_FRAME_AND_INTERIOR);
    for (int key : {Ctrl | 'C', Ctrl | 'c'}) {
        SCOPED_TRACE(key);
        // Replaces the clipboard's content before each key, so the bitmap read back comes from
        // this keypress.
        ClipboardPutBitmap(0);
        ASSERT_EQ(cbp_Ctrl(PnlCtrl, EVENT_KEYPRESS, nullptr, key, 0), 1);
        int bitmap = 0, available = 0;
        ASSERT_EQ(ClipboardGetBitmap(&bitmap, &available), 0);
        ASSERT_EQ(available, 1);
        int rowBytes = 0, depth = 0, w = 0, h = 0;
        GetBitmapData(bitmap, &rowBytes, &depth, &w, &h, nullptr, nullptr, nullptr);
        EXPECT_EQ(w, 50);
        EXPECT_EQ(h, 30);
        std::vector<unsigned char> bits(static_cast<size_t>(rowBytes) * h);
        GetBitmapData(bitmap, nullptr, nullptr, nullptr, nullptr, nullptr, bits.data(), nullptr);
        ASSERT_EQ(depth, 32);
        // Row 15 and column 25 is a pixel inside the filled 50 x 30 rectangle; at depth 32 each
        // pixel takes 4 bytes.
        const unsigned char *px = &bits[static_cast<size_t>(rowBytes) * 15 + 4 * 25];
        EXPECT_EQ(px[2], 10);  // red, green, blue of the word 0xAARRGGBB
        EXPECT_EQ(px[1], 200);
        EXPECT_EQ(px[0], 30);
        DiscardBitmap(bitmap);
    }
}

TEST_F(ControlWindowTest, ZoomKeysRefreshOnlyWhenTheyChangeTheZoom)
{
    struct Case {
        int zoom, key;
        int refreshes;
    };
    // '+' at zoom 1 changes nothing and does not refresh. '-' doubles only below 2048, so 2047
    // refreshes while 2048 and 4096 do not.
    const Case cases[] = {
        {1, '+', 0}, {2, '+', 1}, {3, '+', 1}, {2047, '-', 1}, {2048, '-', 0}, {4096, '-', 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << " " << static_cast<char>(c.key));
        Zoom = c.zoom;
        NeedViewUpdate = 0;
        EXPECT_EQ(cbp_Ctrl(PnlCtrl, EVENT_KEYPRESS, nullptr, c.key, 0), 1);
        EXPECT_EQ(NeedViewUpdate, c.refreshes);
    }
}

TEST_F(ControlWindowTest, ZoomKeysHalveAndDouble)
{
    // '+' halves by integer division with a floor of 1 (3 gives 1, 4 gives 2). '-' doubles while
    // the zoom is below 2048, so 1500 gives 3000 but 2048 stays.
    const std::vector<std::vector<int>> cases = {
        // zoom, key, zoom after
        {1, '+', 1},       {3, '+', 1},       {4, '+', 2},       {1024, '-', 2048},
        {2048, '-', 2048}, {1500, '-', 3000}, {4096, '-', 4096},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << " " << static_cast<char>(c[1]));
        SetZoom(c[0]);
        EXPECT_EQ(cbp_Ctrl(PnlCtrl, EVENT_KEYPRESS, nullptr, c[1], 0), 1);
        EXPECT_EQ(Zoom, c[2]);
    }
}

TEST_F(ControlWindowTest, AKeyTypedOnTheWindowReachesItsHandler)
{
    DisplayPanel(PnlCtrl);
    // The keystroke goes to the active panel, so the panel must be shown and active for the
    // handler to receive it.
    SetActivePanel(PnlCtrl);
    // Zoom 4 lets '+' change the zoom, and only a change sets NeedViewUpdate.
    Zoom = 4;
    NeedViewUpdate = 0;
    FakeKeystroke('+');
    // Delivers the queued keystroke through the event loop rather than calling the callback.
    ProcessSystemEvents();
    EXPECT_EQ(NeedViewUpdate, 1) << "the zoom-in key refreshed the view";
}

// ---------------------------------------------------------------------------------------
// Drops

TEST_F(ControlWindowTest, ADropOpensTheFirstFileAtOnce)
{
    EnableDragAndDrop(PnlCtrl);
    std::vector<std::string> paths;
    for (const char *name : {"first.raw", "second.raw", "third.bin"}) {
        paths.push_back(configHome + "/" + name);
        // Each file holds 16 bytes, enough to be opened.
        std::ofstream(paths.back(), std::ios::binary) << std::string(16, '\1');
    }
    // Three files are dropped, but only the first is expected to be opened.
    ASSERT_EQ(DropFilesForTesting(PnlCtrl, paths), 0);
    EXPECT_EQ(PathName, paths[0]);
    EXPECT_EQ(FileName, "first.raw");
    EXPECT_NE(FileHandle, NoFile) << "the open command opened it";
    EXPECT_EQ(ArgvFile, nullptr) << "and took it";

    // Cleared so that the empty-drop check cannot see the earlier file's name.
    ResetFileDescription();
    ASSERT_EQ(DropFilesForTesting(PnlCtrl, {}), 0);
    EXPECT_EQ(FileName, "") << "an empty drop opens nothing";
    EXPECT_TRUE(ShownPopups().empty()) << "and does not ask for a file";
}

// ---------------------------------------------------------------------------------------
// Move buttons and bound numerics

TEST_F(ControlWindowTest, MoveButtonsStepByHalfTheViewedRegion)
{
    Width = Height = 10000;
    Zoom = 2;
    // A step is zoom times view size halved: (2 x 100) >> 1 = 100 across and (2 x 61) >> 1 = 61
    // down.
    ViewWidth = 100;  // steps: 100 across, 61 down ((61 x 2) >> 1)
    ViewHeight = 61;
    struct Case {
        int control, dy, dx;
    };
    const Case cases[] = {
        {CTRL_MOVE_UP_LEFT, -61, -100},  {CTRL_MOVE_UP, -61, 0},   {CTRL_MOVE_UP_RIGHT, -61, 100},
        {CTRL_MOVE_LEFT, 0, -100},       {CTRL_MOVE_CENTER, 0, 0}, {CTRL_MOVE_RIGHT, 0, 100},
        {CTRL_MOVE_DOWN_LEFT, 61, -100}, {CTRL_MOVE_DOWN, 61, 0},  {CTRL_MOVE_DOWN_RIGHT, 61, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        // The centre starts mid-image on every pass, so a step in either direction stays inside
        // the 10000 x 10000 image.
        Xcenter = Ycenter = 5000;
        NeedViewUpdate = 0;
        EXPECT_EQ(Fire(c.control, EVENT_COMMIT), 0);
        EXPECT_EQ(Xcenter, 5000 + c.dx);
        EXPECT_EQ(Ycenter, 5000 + c.dy);
        EXPECT_EQ(NeedViewUpdate, 1) << "every button refreshes, the middle one too";
    }
    // Events other than a commit move nothing.
    Xcenter = Ycenter = 5000;
    NeedViewUpdate = 0;
    // A left click is not a commit: nothing moves and no refresh is asked for.
    Fire(CTRL_MOVE_RIGHT, EVENT_LEFT_CLICK);
    EXPECT_EQ(Xcenter, 5000);
    EXPECT_EQ(NeedViewUpdate, 0);
}

TEST_F(ControlWindowTest, ABoundTypedMovesTheCentreSoThatTheEdgeTakesIt)
{
    Width = Height = 10000;
    // Gives the numerics a range of 0 to 9999, so no typed value below is clamped.
    Resize(300, 400);  // the numerics take the image's range
    Zoom = 2;
    ViewWidth = 301;  // half across: (2 x 301) >> 1 = 301
    ViewHeight = 200;
    struct Case {
        int control, typed;
        int xcenter, ycenter;
    };
    // Half across is 301 and half down is (2 x 200) >> 1 = 200. A minimum puts the centre that far
    // past the typed edge: 1000 + 301 = 1301 and 1000 + 200 = 1200. A maximum puts it before the
    // edge, plus 1: 2000 - 301 + 1 = 1700 and 3000 - 200 + 1 = 2801.
    const Case cases[] = {
        {CTRL_XMIN, 1000, 1301, 5000},
        {CTRL_XMAX, 2000, 2000 - 301 + 1, 5000},
        {CTRL_YMIN, 1000, 5000, 1200},
        {CTRL_YMAX, 3000, 5000, 2801},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        Xcenter = Ycenter = 5000;
        NeedViewUpdate = 0;
        SetCtrlVal(PnlCtrl, c.control, c.typed);
        EXPECT_EQ(Fire(c.control, EVENT_COMMIT), 0);
        EXPECT_EQ(Xcenter, c.xcenter);
        EXPECT_EQ(Ycenter, c.ycenter);
        EXPECT_EQ(NeedViewUpdate, 1);
    }
}

TEST_F(ControlWindowTest, TheReductionNumericSetsTheZoom)
{
    SetCtrlVal(PnlCtrl, CTRL_ZOOM, 8);
    NeedViewUpdate = 0;
    EXPECT_EQ(Fire(CTRL_ZOOM, EVENT_COMMIT), 0);
    EXPECT_EQ(NeedViewUpdate, 1);
    // Commits 8 again, this time checking that Zoom takes the numeric's value.
    SetCtrlVal(PnlCtrl, CTRL_ZOOM, 8);
    Fire(CTRL_ZOOM, EVENT_COMMIT);
    EXPECT_EQ(Zoom, 8);
}

// ---------------------------------------------------------------------------------------
// Clicks on the thumbnail

TEST_F(ControlWindowTest, AClickOnTheThumbnailCentresTheViewThroughTheRatios)
{
    const int top = CanvasInt(ATTR_TOP);
    // Before any sizing there is no thumbnail: nothing changes.
    Xcenter = 7;
    Ycenter = 9;
    // data1 is the click's row in panel coordinates and data2 its column. With no sizing yet the
    // ratios are 0 and nothing changes.
    Fire(CTRL_THUMBNAIL, EVENT_LEFT_CLICK, top + 10, 10);
    EXPECT_EQ(Xcenter, 7);
    EXPECT_EQ(Ycenter, 9);
    EXPECT_EQ(NeedViewUpdate, 0);

    struct Case {
        const char *what;
        uint32_t width, height;
        uint32_t viewSize;
        int x, y;  // in the canvas
        int xcenter, ycenter;
    };
    // The centre is the click times the ratio. At ratio 5: 30 x 5 = 150 and 40 x 5 = 200. With a
    // row ratio of 1000000/4096: 8 x 0.5 = 4 and 2048 x 244.140625 = 500000. At ratio 0.6: 15 x
    // 0.6 = 9 and 5 x 0.6 = 3.
    const Case cases[] = {
        {"one ratio of 5", 1000, 3000, 100, 30, 40, 150, 200},
        {"a row ratio of its own", 10, 1000000, 4, 8, 2048, 4, 500000},
        {"columns at a ratio below 1", 12, 12, 4, 15, 5, 9, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Width = c.width;
        Height = c.height;
        ViewWidth = ViewHeight = c.viewSize;
        NeedThumbUpdate = 1;
        Resize(200, top + 40);
        NeedViewUpdate = 0;
        // With AutoUpdate on, the click is expected to ask for a refresh.
        AutoUpdate = 1;
        EXPECT_EQ(Fire(CTRL_THUMBNAIL, EVENT_LEFT_CLICK, top + c.y, c.x), 0);
        EXPECT_EQ(Xcenter, c.xcenter);
        EXPECT_EQ(Ycenter, c.ycenter);
        EXPECT_EQ(NeedViewUpdate, 1);
    }

    // A ratio that takes a click beyond int stays positive.
    Width = Height = 4294967295u;
    NeedThumbUpdate = 1;
    Resize(400, top + 40);
    // At a ratio of about 10737418, column 399 maps past INT_MAX, and both centres must still be
    // positive.
    Fire(CTRL_THUMBNAIL, EVENT_LEFT_CLICK, top + 399, 399);
    EXPECT_GT(Xcenter, 0);
    EXPECT_GT(Ycenter, 0);
}

TEST_F(ControlWindowTest, CtrlAndShiftClicksZoomInAndOut)
{
    const int top = CanvasInt(ATTR_TOP);
    Width = Height = 100000;
    ViewWidth = ViewHeight = 10;
    Resize(200, top + 40);
    struct Case {
        int held;  // bits 1 Shift, 2 Ctrl
        int zoom, zoomAfter;
    };
    // Ctrl halves (4 to 2, with 1 staying 1) and Shift doubles (4 to 8). With both held, 1 gives 2
    // and 4 gives 2.
    const Case cases[] = {
        {0, 4, 4}, {2, 4, 2}, {2, 1, 1}, {1, 4, 8}, {3, 1, 2}, {3, 4, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "held " << c.held << " at " << c.zoom);
        SetZoom(c.zoom);
        SetKeyStateForTesting(c.held);
        Fire(CTRL_THUMBNAIL, EVENT_LEFT_CLICK, top + 20, 100);
        EXPECT_EQ(Zoom, c.zoomAfter);
    }
}

// ---------------------------------------------------------------------------------------
// Help boxes

TEST_F(ControlWindowTest, ARightClickShowsTheControlsHelp)
{
    struct Case {
        int control;
        const char *title;
        const char *starts;
    };
    const Case cases[] = {
        {CTRL_MOVE_DOWN, "Move view window Help", "Moves the view window by half its size"},
        {CTRL_ZOOM, "View reduction Help", "This is the reduction factor for the view window."},
        {CTRL_XMAX, "Min/Max Coordinates Help", "Those are the coordinates of the View Window"},
        {CTRL_THUMBNAIL, "Thumbnail View Help", "This is a thumbnail view of the entire file."},
        {CTRL_REDRAW, "Redraw View Window Help", "Click this if you want to automatically"},
        {CTRL_THUMB_MINMAX, "Extrema Help", "Those are the highest and lowest values"},
        {CTRL_VIEW_MINMAX, "Extrema Help", "Those are the highest and lowest values"},
        {CTRL_CLICK_VALUE, "Position Help", "Position and value of the point"},
        {CTRL_CLICK_X, "Position Help", "Position and value of the point"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        ScriptPopups([](const std::string &failure) { ADD_FAILURE() << "popup: " << failure; });
        // Queues the OK answer for the one message box each right click is expected to show.
        QueueMessageOk();
        Xcenter = Ycenter = 3;
        NeedViewUpdate = 0;
        EXPECT_EQ(Fire(c.control, EVENT_RIGHT_CLICK, 250, 10), 0);
        ASSERT_EQ(ShownPopups().size(), 1u);
        EXPECT_EQ(ShownPopups()[0].title, c.title);
        // rfind from position 0 matches only at the start, so this checks that the message begins
        // with the expected text.
        EXPECT_EQ(ShownPopups()[0].message.rfind(c.starts, 0), 0u) << ShownPopups()[0].message;
        EXPECT_EQ(Xcenter, 3) << "help moves nothing";
        EXPECT_EQ(NeedViewUpdate, 0);
    }
    // The help-only callbacks answer nothing else.
    ScriptPopups([](const std::string &failure) { ADD_FAILURE() << "popup: " << failure; });
    // Events other than a right click on help-only controls show nothing.
    Fire(CTRL_THUMB_MINMAX, EVENT_COMMIT);
    Fire(CTRL_CLICK_VALUE, EVENT_LEFT_CLICK);
    EXPECT_TRUE(ShownPopups().empty());
    // The quit button has no help, and a right click does not quit.
    const int quits = UserInterfaceQuitCount();
    // The quit count is unchanged, so a right click on the quit button neither quits nor shows
    // help.
    Fire(CTRL_QUIT, EVENT_RIGHT_CLICK);
    EXPECT_TRUE(ShownPopups().empty());
    EXPECT_EQ(UserInterfaceQuitCount(), quits);
}

// ---------------------------------------------------------------------------------------
// Quitting: every way discards the waypoint window first, then ends the loop

struct DiscardSeen {
    int count = 0;
    int quitsAtDiscard = -1;
    int loopDepthAtDiscard = -1;
};
DiscardSeen Seen;

// Installed as the waypoint panel's callback; counts only discard events and returns 0 for every
// event.
int RecordDiscard(int, int event, void *, int, int)
{
    if (event == EVENT_DISCARD) {
        Seen.count++;
        Seen.quitsAtDiscard = UserInterfaceQuitCount();
        Seen.loopDepthAtDiscard = UserInterfaceLoopDepth();
    }
    return 0;
}

class QuitTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Cleared so that no record from an earlier test carries over.
        Seen = DiscardSeen();
    }
    void TearDown() override
    {
        saved.Restore();
        ResetFileDescription();
        AppTest::TearDown();
    }
    SavedState saved;
};

TEST_F(QuitTest, EveryWayOfQuittingDiscardsTheWaypointWindowBeforeTheLoopEnds)
{
    struct Way {
        const char *what;
        void (*quit)();
    };
    // Four quit paths: the quit button's commit, the close event on the control panel, the menu's
    // quit callback, and the Ctrl+Q keystroke delivered once the dialog has closed.
    const Way ways[] = {
        {"the quit button",
         [] {
             CtrlCallbackPtr fn = nullptr;
             GetCtrlAttribute(PnlCtrl, CTRL_QUIT, ATTR_CALLBACK_FUNCTION_POINTER, &fn);
             // In a void lambda a failed ASSERT returns from the lambda only, so the program then
             // keeps waiting and the watchdog below ends it.
             ASSERT_NE(fn, nullptr);
             fn(PnlCtrl, CTRL_QUIT, EVENT_COMMIT, nullptr, 0, 0);
         }},
        {"the control window's close box",
         [] {
             PanelCallbackPtr fn = nullptr;
             GetPanelAttribute(PnlCtrl, ATTR_CALLBACK_FUNCTION_POINTER, &fn);
             ASSERT_NE(fn, nullptr);
             fn(PnlCtrl, EVENT_CLOSE, nullptr, 0, 0);
         }},
        {"the quit command",
         [] {
             // Chosen as the menu bar would run it (the menus are blocked while the dialog
             // is up).
             MenuCallbackPtr fn = nullptr;
             GetMenuBarAttribute(Menu, MENU_QUIT, ATTR_CALLBACK_FUNCTION_POINTER, &fn);
             ASSERT_NE(fn, nullptr);
             fn(Menu, MENU_QUIT, nullptr, PnlCtrl);
         }},
        {"the quit command's key, typed after the dialog",
         [] {
             SetActivePanel(PnlCtrl);
             FakeKeystroke(Ctrl | 'Q');
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.what);
        Seen = DiscardSeen();
        int waypointPanel = 0;
        int quitsBefore = -1;
        // The program runs; its first tick asks for a file, and while that dialog is up the
        // user quits.
        PopupAnswer answer;
        // The first file dialog returns "no file selected", and whileShown runs while that dialog
        // is up.
        answer.kind = PopupRequest::FileSelect;
        answer.result = VAL_NO_FILE_SELECTED;
        answer.whileShown = [&](const PopupRequest &) {
            // The handle is kept so it can be checked after the panel has been discarded.
            waypointPanel = PnlWP;
            InstallPanelCallback(PnlWP, RecordDiscard, nullptr);
            // Read before quitting, so the discard record can be compared with the count the quit
            // raises.
            quitsBefore = UserInterfaceQuitCount();
            way.quit();
            // A watchdog: should the loop go on, the timer's next tick asks for a file again,
            // and that unexpected dialog fails the test and ends the loop. It waits long: a
            // tick due by the time the loop handles the typed key (a busy machine may leave the
            // process unscheduled for longer than the start-up interval) would be delivered in
            // the same pass of the loop as the key, after the quit but before the loop returns.
            SetCtrlAttribute(PnlCtrl, CTRL_STARTUP_TIMER, ATTR_INTERVAL, 30.0);
            SetCtrlAttribute(PnlCtrl, CTRL_STARTUP_TIMER, ATTR_ENABLED, 1);
        };
        QueuePopupAnswer(answer);
        char prog[] = "tessaview";
        char *argv[] = {prog, nullptr};
        // The program must return 0 even though the waypoint panel is already gone at shut-down.
        EXPECT_EQ(TessaviewMain(1, argv), 0) << "the shut-down copes with the discarded window";
        EXPECT_EQ(Seen.count, 1);
        // An equal count means the discard came before the quit was counted.
        EXPECT_EQ(Seen.quitsAtDiscard, quitsBefore) << "discarded before the loop was ended";
        EXPECT_GE(Seen.loopDepthAtDiscard, 1) << "while the program's loop still ran";
        EXPECT_EQ(UserInterfaceQuitCount(), quitsBefore + 1);
        int visible = 0;
        // A negative result from reading an attribute shows the panel handle no longer exists.
        EXPECT_LT(GetPanelAttribute(waypointPanel, ATTR_VISIBLE, &visible), 0)
            << "the waypoint window is gone";
        // Every queued answer was used, so exactly the one file dialog was shown.
        EXPECT_EQ(UnusedPopupAnswers(), 0);
    }
}

}  // namespace
