// The view window driven as a person would: the pointer readout of a click in every mode, the
// modifiers of the clicks, the keys, and the window's size with its buffer.

#include <cstdint>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/ViewWindow.h"
#include "display/Annotations.h"
#include "display/Box.h"
#include "display/Readout.h"
#include "display/Buffers.h"
#include "display/Units.h"
#include "display/View.h"
#include "display/ViewActions.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/Mapping.h"

namespace {

// Every positioned read the program makes, by offset and size.
struct Read {
    // File position the read started at, as passed to the read function.
    int64_t offset;
    size_t count;
};
// Cleared in SetUp and again before each step that counts reads, so its size tells how many
// samples a click or key made the program read.
std::vector<Read> Reads;
// When set, RecordingRead still records the request and then returns -1. A failed read therefore
// still appears in Reads.
bool FailReads = false;

// Has the same signature as SystemPositionedRead so SetUp can put it in RawPositionedRead. Every
// positioned read is recorded first and then passed to the real read unless FailReads is set.
long long RecordingRead(int fd, void *buffer, size_t count, int64_t offset)
{
    Reads.push_back({offset, count});
    if (FailReads)
        return -1;
    return SystemPositionedRead(fd, buffer, count, offset);
}

// What the panel callback of the control window receives while a test listens to it.
std::vector<int> ControlWindowKeys;
// Installed as the control window's panel callback by one test. It keeps only key presses, storing
// eventData1 (the key code), and returns 0 for every event.
int RecordControlKeys(int, int event, void *, int eventData1, int)
{
    if (event == EVENT_KEYPRESS)
        ControlWindowKeys.push_back(eventData1);
    return 0;
}

// Wrapping the control's text in std::string lets EXPECT_EQ compare contents with string literals.
std::string Text(int panel, int control)
{
    return GetCtrlString(panel, control);
}

// Delivers a key press to the view window's panel callback, as the platform does.
int Key(int code)
{
    // Calls the view's panel callback directly with the key code as eventData1 and returns the
    // callback's result; the key tests expect 1 for every key the view handles.
    return cbp_View(PnlView, EVENT_KEYPRESS, nullptr, code, 0);
}

// A click on the picture canvas at panel position (x, y).
int Click(int event, int x, int y)
{
    // eventData1 carries the vertical position and eventData2 the horizontal one, hence y before
    // x. The return value is the canvas callback's own.
    return cb_View(PnlView, VIEW_CANVAS, event, nullptr, y, x);
}

// The view state lives in globals, so each test starts from ResetViewState with RecordingRead
// installed. TearDown puts back the real read, the key state, the print sink and the mapping file,
// so nothing set by one test reaches the next.
class ViewWindowTest : public ProgramPanelsTest {
protected:
    void SetUp() override
    {
        ProgramPanelsTest::SetUp();
        ResetViewState();
        Reads.clear();
        FailReads = false;
        // From here on every positioned read the program makes goes through RecordingRead.
        RawPositionedRead = RecordingRead;
    }
    void TearDown() override
    {
        RawPositionedRead = SystemPositionedRead;
        // -1 is the value the tests pass after each click to stop forcing a modifier state.
        SetKeyStateForTesting(-1);
        SetPrintSinkForTesting({});
        // Undoes the tests that set MapFile to make the mapped canvas take part in M, copy and
        // print.
        MapFile = NoMapFile;
        ResetViewState();
        ProgramPanelsTest::TearDown();
    }
    // Runs in both SetUp and TearDown. It sets zoom 1, an empty region and view size, raised
    // update flags and AutoUpdate off, and releases the view buffer.
    static void ResetViewState()
    {
        SetZoom(1);
        Resample = 0;
        Xcenter = Ycenter = Xmin = Xmax = Ymin = Ymax = 0;
        ViewWidth = ViewHeight = ViewRowBytes = 0;
        // Tests that check whether a key or click marks the view stale first set NeedViewUpdate to
        // 0 themselves.
        NeedViewUpdate = NeedThumbUpdate = 1;
        // With AutoUpdate off, moves and zooms only mark the view stale. Several tests rely on
        // this when they expect Reads to stay empty.
        AutoUpdate = 0;
        ClickX = ClickY = 0;
        // The last test expects ViewBits to be null after this reset when no resize has run.
        ReleaseBuffer(ViewBits);
    }

    // Opens a file of the bytes described in the mode as width x height samples.
    void Describe(const std::string &bytes, int mode, uint32_t width, uint32_t height)
    {
        const std::string path = WriteFile("view.raw", bytes);
        // A failing ASSERT inside this helper ends only Describe, not the calling test, which then
        // goes on with whatever state was left.
        ASSERT_EQ(OpenRawFile(path.c_str()), 0);
        ASSERT_TRUE(ApplyPixelMode(mode));
        Width = width;
        Height = height;
        // Must run after Width and Height are set. The file-position test calls it again after
        // changing Skip and Align32, then checks the recomputed FileRowBytes.
        GetTotSize();
    }
    // A large 8-bit image of zero bytes to move and zoom over.
    void DescribeLarge() { Describe(std::string(1000 * 1000, '\0'), 8, 1000, 1000); }
    // Sizes the view window as a user would leave it, and runs its resize handler.
    static void SizeWindow(int width, int height)
    {
        // SetPanelSize takes the height before the width.
        SetPanelSize(PnlView, height, width);
        // The size event is delivered by hand, so the resize handler runs before SizeWindow
        // returns.
        cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);
    }
};

// ---------------------------------------------------------------------------------------
// The readout of a left click

TEST_F(ViewWindowTest, ALeftClickShowsTheStoredValueInEachModeOnItsColour)
{
    // The readout background the cases expect for modes without a colour swatch: 16-bit, 32-bit
    // grey, float and double.
    const int plain = ReadoutBackground;
    // Each row opens its own file and sets the byte order, sign, effect and unit globals. It then
    // clicks once and checks the text, the background colour and the reported position.
    struct Case {
        const char *name;
        std::string bytes;  // the file
        int mode;
        uint32_t width, height;
        // Copied into Swapped, Signed and Effect before the click.
        int swapped, sign, effect;
        const char *unit;
        int x, y;  // the click, in view pixels at zoom 1 from the image's top-left corner
        // The value followed by the unit exactly as given, with no formatting applied to the unit.
        const char *text;
        int color;
    } cases[] = {
        {"8-bit", std::string("\x01\xC8\x03\x04", 4), 8, 2, 2, 0, 0, 0, "m", 1, 0, "200m",
         MakeColor(200, 200, 200)},
        {"8-bit signed on the grey of the unsigned byte", std::string("\x01\xC8\x03\x04", 4), 8, 2,
         2, 0, 1, 0, "m", 1, 0, "-56m", MakeColor(200, 200, 200)},
        {"16-bit signed", std::string("\x00\x00\xFF\xFF", 4), 16, 2, 1, 0, 1, 0, "m", 1, 0, "-1m",
         plain},
        {"16-bit unsigned", std::string("\x00\x00\xFF\xFF", 4), 16, 2, 1, 0, 0, 0, "m", 1, 0,
         "65535m", plain},
        {"16-bit little-endian", std::string("\x01\x02", 2), 16, 1, 1, 0, 0, 0, "", 0, 0, "513",
         plain},
        {"16-bit swapped", std::string("\x01\x02", 2), 16, 1, 1, 1, 0, 0, "", 0, 0, "258", plain},
        {"RGB", std::string("\x00\x00\x00\x0A\x14\x1E", 6), 24, 2, 1, 0, 0, 0, "m", 1, 0,
         "0x0A141E", 0x0A141E},
        {"RGBA: the stored word as text, the picture's colour as swatch",
         std::string("\x0A\x14\x1E\x80", 4), 32, 1, 1, 0, 0, 0, "m", 0, 0, "801E140A", 0x0A141E},
        {"32-bit grey signed", std::string("\xFE\xFF\xFF\xFF", 4), 30, 1, 1, 0, 1, 0, "K", 0, 0,
         "-2K", plain},
        {"32-bit grey unsigned", std::string("\xFE\xFF\xFF\xFF", 4), 30, 1, 1, 0, 0, 0, "K", 0, 0,
         "4294967294K", plain},
        {"float", std::string("\x00\x00\xC0\x3F", 4), 9, 1, 1, 0, 1, 0, "m", 0, 0, "1.500e+00m",
         plain},
        {"float swapped", std::string("\x3F\xC0\x00\x00", 4), 9, 1, 1, 1, 1, 0, "m", 0, 0,
         "1.500e+00m", plain},
        {"double", std::string("\x00\x00\x00\x00\x00\x00\x02\xC0", 8), 11, 1, 1, 0, 1, 0, " m", 0,
         0, "-2.250e+00 m", plain},
        {"a unit is text, not a format", std::string("\x07", 1), 8, 1, 1, 0, 0, 0, "%s%n%d", 0, 0,
         "7%s%n%d", MakeColor(7, 7, 7)},
        // Mirrored both ways, the top-left pixel of the picture is the file's last sample.
        {"Effect 3 at the corner", std::string("\x01\x02\x03\x04\x05\x4D", 6), 8, 3, 2, 0, 0, 3, "",
         0, 0, "77", MakeColor(77, 77, 77)},
        {"Effect 1 flips rows only", std::string("\x01\x02\x03\x04\x05\x4D", 6), 8, 3, 2, 0, 0, 1,
         "", 1, 0, "5", MakeColor(5, 5, 5)},
        // The second sample has one byte only: a sample that cannot be read whole counts as zero.
        {"a short read", std::string("\x09\x00\x05", 3), 16, 2, 1, 0, 0, 0, "m", 1, 0, "0m", plain},
    };
    // Worked cases: bytes 01 02 read little-endian give 0x0201 = 513, and swapped they give 0x0102
    // = 258. The byte C8 reads as 200 unsigned and -56 signed, while the swatch stays the grey of
    // 200 in both.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a new file, so CloseRawFile at the end of the loop must run before the
        // next Describe.
        Describe(c.bytes, c.mode, c.width, c.height);
        Swapped = c.swapped;
        Signed = c.sign;
        Effect = c.effect;
        VertUnit = c.unit;
        ASSERT_EQ(Click(EVENT_LEFT_CLICK, c.x, c.y), 0);
        EXPECT_EQ(Text(PnlCtrl, CTRL_CLICK_VALUE), c.text);
        EXPECT_EQ(CtrlAttr(PnlCtrl, CTRL_CLICK_VALUE, ATTR_TEXT_BGCOLOR), c.color);
        // The reported position is the picture's, not the file's, even when an effect mirrors the
        // read. With zoom 1 and a zero region origin, it equals the click.
        EXPECT_EQ(CtrlVal(PnlCtrl, CTRL_CLICK_X), c.x) << "positions are the picture's";
        EXPECT_EQ(CtrlVal(PnlCtrl, CTRL_CLICK_Y), c.y);
        // Closes this case's file before the next case opens its own.
        CloseRawFile();
    }
}

TEST_F(ViewWindowTest, TheClickedSampleIsReadOnceAtItsFilePosition)
{
    // 3 x 3 8-bit samples after a 5-byte header, rows padded to 4 bytes.
    std::string bytes(5 + 12, '\0');
    // Offset 5 + 2 * 4 + 1 = 14: header, two padded rows, then column 1.
    bytes[5 + 2 * 4 + 1] = 42;  // row 2, column 1
    Describe(bytes, 8, 3, 3);
    Skip = 5;
    Align32 = 1;
    // Skip and Align32 change the file layout, so the sizes are recomputed. With rows padded to 4
    // bytes, a 3-byte row becomes 4.
    GetTotSize();
    ASSERT_EQ(FileRowBytes, 4u);
    // Worked: a horizontal flip maps x = 0 to column 2, giving 5 + 8 + 2 = 15. x = 1 is its own
    // mirror on a width of 3. A vertical flip maps y = 0 to row 2, and both flips at (2, 2) give
    // row 0, column 0, offset 5.
    struct Case {
        int effect, x, y;
        int64_t offset;
    } cases[] = {
        {0, 1, 2, 5 + 2 * 4 + 1},
        {EffectFlipHorizontal, 1, 2, 5 + 2 * 4 + 1},
        {EffectFlipHorizontal, 0, 2, 5 + 2 * 4 + 2},
        {EffectFlipVertical, 1, 0, 5 + 2 * 4 + 1},
        {EffectFlipVertical | EffectFlipHorizontal, 2, 2, 5 + 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("effect " + std::to_string(c.effect) + " at " + std::to_string(c.x) + ","
                     + std::to_string(c.y));
        Effect = c.effect;
        // Cleared per case, so the check below proves a click reads exactly one sample of one
        // byte.
        Reads.clear();
        Click(EVENT_LEFT_CLICK, c.x, c.y);
        ASSERT_EQ(Reads.size(), 1u);
        EXPECT_EQ(Reads[0].offset, c.offset);
        EXPECT_EQ(Reads[0].count, 1u);
    }
    // A file that cannot be read shows zero.
    Effect = 0;
    FailReads = true;
    // The text is set beforehand so the check can tell that the failed read rewrote the readout
    // rather than leaving it unchanged.
    SetCtrlVal(PnlCtrl, CTRL_CLICK_VALUE, "before");
    Click(EVENT_LEFT_CLICK, 1, 2);
    EXPECT_EQ(Text(PnlCtrl, CTRL_CLICK_VALUE), "0");
    EXPECT_EQ(CtrlAttr(PnlCtrl, CTRL_CLICK_VALUE, ATTR_TEXT_BGCOLOR), 0);
}

TEST_F(ViewWindowTest, TheClickedPositionFollowsTheRegionTheZoomAndTheCanvasOffset)
{
    DescribeLarge();
    // Zoom 4 with the region's top-left at image position (8, 4).
    SetZoom(4);
    Xmin = 8;
    Ymin = 4;
    // Worked: the file position is the region origin plus (click minus canvas offset) times the
    // zoom. (3 - 0) * 4 + 8 = 20 and (2 - 0) * 4 + 4 = 12. In the last row, (4 - 10) * 4 + 8 = -16
    // and (0 - 6) * 4 + 4 = -20.
    struct Case {
        int left, top, x, y, fileX, fileY;
    } cases[] = {
        {0, 0, 0, 0, 8, 4},
        {0, 0, 3, 2, 20, 12},
        {10, 6, 13, 8, 20, 12},
        {10, 6, 4, 0, -16, -20},  // left of and above the canvas: signed, not wrapped
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // The canvas offset is changed per case, and the callback subtracts it before scaling.
        SetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_LEFT, c.left);
        SetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_TOP, c.top);
        Click(EVENT_LEFT_CLICK, c.x, c.y);
        EXPECT_EQ(ClickX, c.fileX);
        EXPECT_EQ(ClickY, c.fileY);
        EXPECT_EQ(CtrlVal(PnlCtrl, CTRL_CLICK_X), c.fileX);
        EXPECT_EQ(CtrlVal(PnlCtrl, CTRL_CLICK_Y), c.fileY);
    }
}

TEST_F(ViewWindowTest, AClickOnTheRealCanvasReachesTheReadout)
{
    // The canvas is 512 x 512 at (0, 0): a click in its middle is file pixel 255, 255.
    std::string bytes(512 * 512, '\0');
    // Index 255 * 512 + 255 is row 255, column 255; 8-bit rows of 512 bytes need no padding.
    bytes[255 * 512 + 255] = 99;
    Describe(bytes, 8, 512, 512);
    DisplayPanel(PnlView);
    // Goes through the platform's simulated click on the canvas instead of calling cb_View
    // directly, so it also checks that the callback is attached to the canvas.
    ASSERT_EQ(ClickCtrl(PnlView, VIEW_CANVAS), 0);
    EXPECT_EQ(ClickX, 255);
    EXPECT_EQ(ClickY, 255);
    EXPECT_EQ(Text(PnlCtrl, CTRL_CLICK_VALUE), "99");
}

// ---------------------------------------------------------------------------------------
// The modifiers of the clicks

TEST_F(ViewWindowTest, ModifiersChooseBetweenReadoutProfilePointsWaypointAndHelp)
{
    // Worked: the click at (2, 1) is sample 1 * 3 + 2 = 5, whose byte 0x55 reads as the expected
    // "85".
    Describe(std::string("\x00\x11\x22\x33\x44\x55\x66\x77\x88", 9), 8, 3, 3);
    // Bits of the mask passed to SetKeyStateForTesting.
    constexpr int Shift = 1, Ctrl = 2, Alt = 4;
    struct Case {
        const char *name;
        int held, event;
        int start[2], end[2];  // the profile points afterwards
        int hint;              // the profile window's hint: 1 shown, 0 hidden, -1 untouched
        // read: one sample is read and shown. help: the help message pops up.
        bool read, help;
    } cases[] = {
        {"a plain click reads", 0, EVENT_LEFT_CLICK, {-1, -1}, {-1, -1}, -1, true, false},
        {"Alt+Shift+Ctrl adds a waypoint, no profile point",
         Alt | Shift | Ctrl,
         EVENT_LEFT_CLICK,
         {-1, -1},
         {-1, -1},
         -1,
         true,
         false},
        {"Alt sets the start point", Alt, EVENT_LEFT_CLICK, {2, 1}, {-1, -1}, 1, true, false},
        {"Alt+Shift also sets the start point",
         Alt | Shift,
         EVENT_LEFT_CLICK,
         {2, 1},
         {-1, -1},
         1,
         true,
         false},
        {"Alt+right sets the end point without reading or help",
         Alt,
         EVENT_RIGHT_CLICK,
         {-1, -1},
         {2, 1},
         0,
         false,
         false},
        {"right alone shows help", 0, EVENT_RIGHT_CLICK, {-1, -1}, {-1, -1}, -1, false, true},
        {"Ctrl+right shows help", Ctrl, EVENT_RIGHT_CLICK, {-1, -1}, {-1, -1}, -1, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset to -1 so each case shows which profile point, if any, the click set.
        ProfileX[0] = ProfileX[1] = ProfileY[0] = ProfileY[1] = -1;
        // Zeroed so the help cases can show that they leave the click position alone.
        ClickX = ClickY = 0;
        // The hint starts visible only when the case expects the click to hide it. Otherwise it
        // starts hidden, so "untouched" reads as 0.
        SetCtrlAttribute(PnlPrf, PRF_HINT, ATTR_VISIBLE, c.hint == 0 ? 1 : 0);
        SetCtrlVal(PnlCtrl, CTRL_CLICK_VALUE, "none");
        Reads.clear();
        // Counted before the click so only a popup raised by this click is counted.
        const std::size_t popups = ShownPopups().size();
        // The answer is queued before the click so the help message has a reply waiting.
        if (c.help)
            QueueMessageOk();
        // Modifiers are held only for the click itself and released right after.
        SetKeyStateForTesting(c.held);
        ASSERT_EQ(Click(c.event, 2, 1), 0);
        SetKeyStateForTesting(-1);

        EXPECT_EQ(ProfileX[0], c.start[0]);
        EXPECT_EQ(ProfileY[0], c.start[1]);
        EXPECT_EQ(ProfileX[1], c.end[0]);
        EXPECT_EQ(ProfileY[1], c.end[1]);
        if (c.hint >= 0)
            EXPECT_EQ(CtrlAttr(PnlPrf, PRF_HINT, ATTR_VISIBLE), c.hint);
        else
            EXPECT_EQ(CtrlAttr(PnlPrf, PRF_HINT, ATTR_VISIBLE), 0) << "hint untouched";
        // Alt with a right click sets the end point without reading a sample.
        EXPECT_EQ(Reads.size(), c.read ? 1u : 0u);
        EXPECT_EQ(Text(PnlCtrl, CTRL_CLICK_VALUE), c.read ? "85" : "none");
        // Every click but the help records the position for the next double click.
        EXPECT_EQ(ClickX, c.help ? 0 : 2);
        EXPECT_EQ(ClickY, c.help ? 0 : 1);
        // Only the help cases add a popup, always exactly one.
        ASSERT_EQ(ShownPopups().size(), popups + (c.help ? 1 : 0));
        if (c.help) {
            EXPECT_EQ(ShownPopups().back().title, "View help");
            EXPECT_EQ(
                ShownPopups().back().message,
                "NumPad/Arrows to move\n[5] to redraw\n[+]/[-] to zoom in/out\n[Ctrl][Tab] "
                "to Cycle Panels\n\n[Left-Click] to get coordinates and pixel "
                "properties\n[Double-left-click] to recenter and redraw\n[Ctrl][double-click] "
                "to zoom in\n[Shift][double-click] to zoom out\n[Alt][left-Click] and "
                "[Alt][right-click] to select start and end profile points");
        }
    }
}

TEST_F(ViewWindowTest, DoubleClicksRecentreOnTheLastClickAndZoomByTheirModifiers)
{
    DescribeLarge();
    // A 20 x 10 window gives a 20 x 10 view at zoom 1 on this 1000 x 1000 image.
    SizeWindow(20, 10);
    constexpr int Shift = 1, Ctrl = 2;
    struct Case {
        const char *name;
        // Ctrl halves the zoom down to 1 and Shift doubles it. With both held, Ctrl wins unless
        // the zoom is already 1, and then Shift doubles.
        int held, zoomBefore, zoomAfter;
    } cases[] = {
        {"plain", 0, 4, 4},
        {"Ctrl zooms in", Ctrl, 4, 2},
        {"Ctrl at zoom 1 does nothing to the zoom", Ctrl, 1, 1},
        {"Shift zooms out", Shift, 4, 8},
        {"Ctrl+Shift zooms in", Ctrl | Shift, 4, 2},
        {"Ctrl+Shift at zoom 1 zooms out", Ctrl | Shift, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetZoom(c.zoomBefore);
        Xcenter = Ycenter = 500;
        DisplayBox();
        // The double click recentres on the position stored by the previous click, not on the
        // event's (1, 1).
        ClickX = 300;
        ClickY = 700;
        NeedViewUpdate = 0;
        SetKeyStateForTesting(c.held);
        ASSERT_EQ(Click(EVENT_LEFT_DOUBLE_CLICK, 1, 1), 0);
        SetKeyStateForTesting(-1);
        EXPECT_EQ(Zoom, c.zoomAfter);
        EXPECT_EQ(Xcenter, 300);
        EXPECT_EQ(Ycenter, 700);
        // The region is placed about the new centre at the new zoom.
        EXPECT_EQ(Xmin, 300 - static_cast<int>(ViewWidth) * Zoom / 2);
        EXPECT_EQ(Ymin, 700 - static_cast<int>(ViewHeight) * Zoom / 2);
        EXPECT_EQ(CtrlVal(PnlCtrl, CTRL_ZOOM), c.zoomAfter);
    }
}

// A double click rebuilds even with AutoUpdate off.
TEST_F(ViewWindowTest, ADoubleClickRebuildsTheViewWhateverAutoUpdateSays)
{
    DescribeLarge();
    SizeWindow(20, 10);
    // With AutoUpdate off, only the double click itself can cause the reads checked below.
    AutoUpdate = 0;
    Reads.clear();
    Click(EVENT_LEFT_DOUBLE_CLICK, 1, 1);
    EXPECT_FALSE(Reads.empty()) << "the region was read";
    // The rebuild clears the stale flag that ResetViewState raised.
    EXPECT_EQ(NeedViewUpdate, 0);
    EXPECT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 1);
}

// ---------------------------------------------------------------------------------------
// Keys

TEST_F(ViewWindowTest, MoveKeysAtTheFarEdgeOfAVeryWideImageStayThere)
{
    // A single row wider than the int range: the centre is held at its largest value, and a move
    // right must neither wrap round nor jump back to the left edge.
    ApplyPixelMode(8);
    // 3000000000 fits in the unsigned width but exceeds INT_MAX.
    Width = 3000000000u;
    Height = 10;
    // The view size is set directly, so no file or resize is needed.
    ViewWidth = 20;
    ViewHeight = 10;
    SetZoom(1);
    // The centre is already at its largest int value, so any step right would overflow if it were
    // not held.
    Xcenter = INT_MAX;
    Ycenter = 5;
    DisplayBox();
    // The region's left edge as DisplayBox placed it, checked below to be near the int limit.
    const int before = Xmin;
    ASSERT_GT(before, 2000000000);
    // The arrow, keypad 6 and Page Down all include a step right.
    for (int key : {VAL_RIGHT_ARROW_VKEY, int('6'), VAL_PAGE_DOWN_VKEY}) {
        ASSERT_EQ(Key(key), 1);
        EXPECT_EQ(Xmin, before) << "key " << key;
    }
    // Clears the oversized image dimensions before TearDown runs.
    Width = Height = 0;
}

TEST_F(ViewWindowTest, MoveKeysShiftTheCentreByHalfTheRegionAndPlaceTheView)
{
    DescribeLarge();
    SizeWindow(20, 10);
    SetZoom(4);
    // Half the region in image pixels: a 20 x 10 view at zoom 4 covers 80 x 40, so a step is 40
    // across and 20 down.
    const int h = 20 * 4 / 2, v = 10 * 4 / 2;
    struct Case {
        // dx and dy give the direction of the step. The keypad digits repeat the arrow and Home,
        // End, Page Up and Page Down keys.
        int key, dx, dy;
    } cases[] = {
        {VAL_UP_ARROW_VKEY, 0, -1},   {'8', 0, -1},  {VAL_DOWN_ARROW_VKEY, 0, 1},  {'2', 0, 1},
        {VAL_LEFT_ARROW_VKEY, -1, 0}, {'4', -1, 0},  {VAL_RIGHT_ARROW_VKEY, 1, 0}, {'6', 1, 0},
        {VAL_HOME_VKEY, -1, -1},      {'7', -1, -1}, {VAL_PAGE_UP_VKEY, 1, -1},    {'9', 1, -1},
        {VAL_END_VKEY, -1, 1},        {'1', -1, 1},  {VAL_PAGE_DOWN_VKEY, 1, 1},   {'3', 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key));
        Xcenter = Ycenter = 500;
        // Places the region about the centre so every case starts from the same view.
        DisplayBox();
        NeedViewUpdate = 0;
        Reads.clear();
        ASSERT_EQ(Key(c.key), 1);
        EXPECT_EQ(Xcenter, 500 + c.dx * h);
        EXPECT_EQ(Ycenter, 500 + c.dy * v);
        // The region stays centred on the moved centre, 40 to its left.
        EXPECT_EQ(Xmin, Xcenter - h) << "the region follows at once";
        EXPECT_EQ(Ymin, Ycenter - v);
        // The control window's field shows the new left edge at once.
        EXPECT_EQ(CtrlVal(PnlCtrl, CTRL_XMIN), Xmin);
        // AutoUpdate off: the view is marked stale and not read.
        EXPECT_EQ(NeedViewUpdate, 1);
        EXPECT_TRUE(Reads.empty());
    }
}

TEST_F(ViewWindowTest, ZoomKeysHalveAndDoubleWithinTheirLimits)
{
    // No file needed: the zoom keys read nothing with AutoUpdate off.
    ApplyPixelMode(8);
    // A 5000-pixel image leaves room for the largest zoom in the cases.
    Width = Height = 5000;
    SizeWindow(2, 2);
    struct Case {
        int key, before, after;
    } cases[] = {
        {'+', 8, 4}, {'+', 3, 1}, {'+', 1, 1}, {'-', 1, 2}, {'-', 1024, 2048}, {'-', 2048, 2048},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + " from "
                     + std::to_string(c.before));
        SetZoom(c.before);
        NeedViewUpdate = 0;
        ASSERT_EQ(Key(c.key), 1);
        EXPECT_EQ(Zoom, c.after);
        // A key that leaves the zoom unchanged does not mark the view stale.
        EXPECT_EQ(NeedViewUpdate, c.after != c.before ? 1 : 0) << "only a change refreshes";
    }
}

TEST_F(ViewWindowTest, FiveRedrawsWithoutPlacingTheView)
{
    DescribeLarge();
    SizeWindow(20, 10);
    Xcenter = Ycenter = 500;
    // Places the region about (500, 500); its left edge is kept for the check below.
    DisplayBox();
    const int xmin = Xmin;
    Xcenter = 100;  // a centre not yet placed stays unplaced
    NeedViewUpdate = 0;
    ASSERT_EQ(Key('5'), 1);
    EXPECT_EQ(Xmin, xmin);
    EXPECT_EQ(Xcenter, 100);
    // The redraw reads the region at once, so the stale flag stays cleared.
    EXPECT_EQ(NeedViewUpdate, 0) << "read again at once";
}

// "5" rebuilds with AutoUpdate off, an arrow does not.
TEST_F(ViewWindowTest, FiveRebuildsTheViewWithAutoUpdateOff)
{
    DescribeLarge();
    SizeWindow(20, 10);
    AutoUpdate = 0;
    Reads.clear();
    // With AutoUpdate off, an arrow only marks the view stale.
    Key(VAL_LEFT_ARROW_VKEY);
    EXPECT_TRUE(Reads.empty());
    EXPECT_EQ(NeedViewUpdate, 1);
    // '5' reads the region and clears the stale flag in the same step.
    Key('5');
    EXPECT_FALSE(Reads.empty());
    EXPECT_EQ(NeedViewUpdate, 0);
}

TEST_F(ViewWindowTest, MBringsThePictureForwardOrSwapsWithAMappedView)
{
    auto Front = [] { return FrontViewCanvas() == VIEW_CANVAS ? "picture" : "mapped"; };
    // Without a mapping file the picture always comes forward.
    SetCtrlAttribute(PnlView, VIEW_MAPPED_CANVAS, ATTR_ZPLANE_POSITION, 0);
    ASSERT_STREQ(Front(), "mapped");
    // Upper and lower case M act alike.
    EXPECT_EQ(Key('M'), 1);
    EXPECT_STREQ(Front(), "picture");
    EXPECT_EQ(Key('m'), 1);
    EXPECT_STREQ(Front(), "picture");
    // With one, each press swaps.
    MapFile = 99;
    const char *expected[] = {"mapped", "picture", "mapped"};
    for (const char *e : expected) {
        EXPECT_EQ(Key('m'), 1);
        EXPECT_STREQ(Front(), e);
    }
}

TEST_F(ViewWindowTest, CopyTakesTheCanvasInFrontAndPrintAlwaysThePicture)
{
    // Fills the whole 512 x 512 canvas, so the clipboard picture's top-left pixel alone tells
    // which canvas was copied.
    auto Fill = [](int canvas, int color) {
        SetCtrlAttribute(PnlView, canvas, ATTR_PEN_FILL_COLOR, color);
        SetCtrlAttribute(PnlView, canvas, ATTR_PEN_COLOR, color);
        CanvasDrawRect(PnlView, canvas, MakeRect(0, 0, 512, 512), VAL_DRAW_FRAME_AND_INTERIOR);
    };
    Fill(VIEW_CANVAS, 0x102030);
    Fill(VIEW_MAPPED_CANVAS, 0x405060);
    // The colour of the clipboard picture's top-left pixel, or -1 without a picture.
    auto Clipboard = [] {
        int bitmap = 0, available = 0;
        if (ClipboardGetBitmap(&bitmap, &available) < 0 || !available)
            return -1;
        unsigned char *bits = nullptr;
        AllocBitmapData(bitmap, nullptr, &bits, nullptr);
        GetBitmapData(bitmap, nullptr, nullptr, nullptr, nullptr, nullptr, bits, nullptr);
        // The bitmap data stores blue, green, red in that order, so the bytes are passed to
        // MakeColor reversed.
        const int color = bits ? MakeColor(bits[2], bits[1], bits[0]) : -1;
        std::free(bits);
        DiscardBitmap(bitmap);
        return color;
    };
    // Something else on the clipboard before each copy.
    auto PutMarker = [] {
        const unsigned char rgb[3] = {1, 2, 3};
        int marker = 0;
        NewBitmap(3, 24, 1, 1, nullptr, rgb, nullptr, &marker);
        ClipboardPutBitmap(marker);
        DiscardBitmap(marker);
    };
    std::vector<PrintJob> jobs;
    // Print jobs are collected here and reported as done instead of going to a printer.
    SetPrintSinkForTesting([&jobs](const PrintJob &job) {
        jobs.push_back(job);
        return 0;
    });

    MapFile = 99;
    struct Case {
        int front, copied;
    } cases[] = {{VIEW_CANVAS, 0x102030}, {VIEW_MAPPED_CANVAS, 0x405060}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.front == VIEW_CANVAS ? "picture in front" : "mapped in front");
        // Brings this case's canvas to the front before the copy keys.
        SetCtrlAttribute(PnlView, c.front, ATTR_ZPLANE_POSITION, 0);
        for (int key : {VAL_MENUKEY_MODIFIER | 'C', VAL_MENUKEY_MODIFIER | 'c'}) {
            PutMarker();
            ASSERT_EQ(Key(key), 1);
            EXPECT_EQ(Clipboard(), c.copied);
            // The copy ends with the wait cursor off.
            EXPECT_EQ(GetWaitCursorState(), 0);
        }
        jobs.clear();
        for (int key : {VAL_MENUKEY_MODIFIER | 'P', VAL_MENUKEY_MODIFIER | 'p'})
            ASSERT_EQ(Key(key), 1);
        ASSERT_EQ(jobs.size(), 2u);
        for (const PrintJob &job : jobs) {
            EXPECT_EQ(job.panel, PnlView);
            // The print job always names the picture canvas, even while the mapped one is in
            // front.
            EXPECT_EQ(job.control, VIEW_CANVAS);
            EXPECT_EQ(job.outputFile, "");
            EXPECT_EQ(job.scaling, 1);
            EXPECT_EQ(job.confirmDialog, 1);
        }
    }
}

TEST_F(ViewWindowTest, F1ShowsTheWindowsHelp)
{
    // The help popup's answer is queued before the key.
    QueueMessageOk();
    ASSERT_EQ(Key(VAL_F1_VKEY), 1);
    ASSERT_EQ(ShownPopups().size(), 1u);
    EXPECT_EQ(ShownPopups()[0].title, "View Window Help");
    EXPECT_EQ(ShownPopups()[0].message,
              "Click to center the image.\nDouble-click to center the image and redraw.\n"
              "Right-click to find the X/Y coordinate and the file value.\nDouble-right-click to "
              "center the image, zoom-in and redraw.\nArrows or numeric keypad to move around the "
              "view window\n[+]/[-] to zoom in/out\n[5] to redraw the view window\n[Ctrl-Tab] to "
              "cycle between windows.\n[M] to switch between normal view and mapping view.\nIf "
              "using a 3D mapping, press [M] to shift between normal and mapped view.");
}

TEST_F(ViewWindowTest, RingKeysWalkTheVisibleWindows)
{
    // With the view and histogram windows shown, the ring walks between them and the control
    // window.
    DisplayPanel(PnlView);
    DisplayPanel(PnlHist);
    struct Case {
        int key;
        int *active;
    } cases[] = {
        {VAL_MENUKEY_MODIFIER | VAL_TAB_VKEY, &PnlHist},
        {VAL_SHIFT_AND_MENUKEY | VAL_RIGHT_ARROW_VKEY, &PnlHist},
        {VAL_SHIFT_AND_MENUKEY | VAL_TAB_VKEY, &PnlCtrl},
        {VAL_SHIFT_AND_MENUKEY | VAL_LEFT_ARROW_VKEY, &PnlCtrl},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // Each case starts from the view window. Ctrl+Tab and Ctrl+Shift+Right go forward to the
        // histogram; Ctrl+Shift+Tab and Ctrl+Shift+Left go back to the control window.
        SetActivePanel(PnlView);
        ASSERT_EQ(Key(c.key), 1);
        EXPECT_EQ(GetActivePanel(), *c.active);
    }
}

TEST_F(ViewWindowTest, OtherKeysAreReplayedOnTheControlWindow)
{
    DisplayPanel(PnlView);
    InstallPanelCallback(PnlCtrl, RecordControlKeys, nullptr);
    ControlWindowKeys.clear();
    // The letter o and a Ctrl+Shift+C, which is no copy key.
    for (int key : {int{'o'}, VAL_SHIFT_AND_MENUKEY | 'C'}) {
        SCOPED_TRACE(key);
        SetActivePanel(PnlView);
        // The view returns 1 for keys it only passes on.
        ASSERT_EQ(Key(key), 1) << "the view swallows every key";
        EXPECT_EQ(GetActivePanel(), PnlCtrl);
        // The replayed key reaches the control window's callback only once pending events are
        // processed.
        ProcessSystemEvents();
        ASSERT_FALSE(ControlWindowKeys.empty());
        EXPECT_EQ(ControlWindowKeys.back(), key);
    }
    // Each key was replayed once, no more.
    EXPECT_EQ(ControlWindowKeys.size(), 2u);
}

TEST_F(ViewWindowTest, TheControlWindowsShortcutsWorkFromTheView)
{
    // Ctrl+O is the open command's shortcut: its file dialog comes up.
    DisplayPanel(PnlView);
    SetActivePanel(PnlView);
    // Declines the file dialog so the open command ends without opening anything.
    QueueFileSelection(VAL_NO_FILE_SELECTED);
    ASSERT_EQ(Key(VAL_MENUKEY_MODIFIER | 'O'), 1);
    // The shortcut runs on the control window only once events are processed; the popup check
    // below depends on this step.
    ProcessSystemEvents();
    ASSERT_EQ(ShownPopups().size(), 1u);
    EXPECT_EQ(ShownPopups()[0].kind, PopupRequest::FileSelect);
}

// Ctrl+S is the view's save command.
TEST_F(ViewWindowTest, CtrlSSavesTheView)
{
    for (int key : {VAL_MENUKEY_MODIFIER | 'S', VAL_MENUKEY_MODIFIER | 's'}) {
        const std::size_t before = ShownPopups().size();
        QueueFileSelection(VAL_NO_FILE_SELECTED);
        ASSERT_EQ(Key(key), 1);
        // Unlike Ctrl+O, the save dialog is up as soon as the key callback returns.
        ASSERT_EQ(ShownPopups().size(), before + 1);
        EXPECT_EQ(ShownPopups().back().kind, PopupRequest::FileSelect);
    }
}

// The close box quits as the quit button does.
TEST_F(ViewWindowTest, TheCloseBoxQuitsThroughTheQuitRoutine)
{
    const int quits = UserInterfaceQuitCount();
    // The close event returns 0 and triggers one quit with code 0.
    EXPECT_EQ(cbp_View(PnlView, EVENT_CLOSE, nullptr, 0, 0), 0);
    EXPECT_EQ(UserInterfaceQuitCount(), quits + 1);
    EXPECT_EQ(UserInterfaceLastQuitCode(), 0);
    int visible = 0;
    // GetPanelAttribute fails on a discarded panel, which is how the test sees that the waypoint
    // window is gone.
    const bool discarded = GetPanelAttribute(PnlWP, ATTR_VISIBLE, &visible) < 0;
    EXPECT_TRUE(discarded) << "the waypoint window is discarded first";
    // Zeroed only when the panel is gone, leaving no stale handle.
    if (discarded)
        PnlWP = 0;
}

// Printing the view is offered after every build, in every
// mode (the build's dimming of item 15 by the scaling switch falls on no item).
TEST_F(ViewWindowTest, AViewBuildOffersPrintingInEveryMode)
{
    for (int mode : {8, 16, 30, 24, 32, 9, 11}) {
        SCOPED_TRACE(mode);
        // 8 * 8 * 8 bytes cover an 8 x 8 image at up to 8 bytes per sample, enough for the double
        // mode.
        Describe(std::string(8 * 8 * 8, '\0'), mode, 8, 8);
        SizeWindow(4, 4);
        // The print item is dimmed first, so the check shows that CreateView enabled it.
        SetMenuBarAttribute(Menu, MENU_PRINT_VIEW, ATTR_DIMMED, 1);
        CreateView();
        // Starts at -1 so a failed query cannot pass as "not dimmed".
        int dimmed = -1;
        GetMenuBarAttribute(Menu, MENU_PRINT_VIEW, ATTR_DIMMED, &dimmed);
        EXPECT_EQ(dimmed, 0);
        CloseRawFile();
    }
}

// ---------------------------------------------------------------------------------------
// The window's size, the view's size and its buffer

TEST_F(ViewWindowTest, TheWindowSizeGivesTheViewSizeCutToTheImage)
{
    // Worked: at zoom 4 a 1000-wide image covers 250 window pixels. A 400-wide window is cut to
    // 250, while 4000 / 4 = 1000 rows leaves the 300 height as is. Row bytes are the view width
    // times the bytes per pixel: 10 * 3 = 30 for RGB, 10 * 4 = 40 for RGBA.
    struct Case {
        const char *name;
        int mode;
        uint32_t width, height;
        int zoom, left, top, windowWidth, windowHeight;
        uint32_t viewWidth, viewHeight;
        int windowWidthAfter, windowHeightAfter;
        uint32_t rowBytes;
    } cases[] = {
        {"zoom 4, width 1000, window 400", 8, 1000, 4000, 4, 0, 0, 400, 300, 250, 300, 250, 300,
         250},
        {"fits", 8, 1000, 1000, 1, 0, 0, 400, 300, 400, 300, 400, 300, 400},
        {"both cut, offset kept", 8, 100, 50, 1, 10, 5, 400, 300, 100, 50, 110, 55, 100},
        {"no image", 8, 0, 0, 1, 10, 5, 400, 300, 0, 0, 10, 5, 0},
        // A window narrower than the canvas offset: no view, not a wrapped huge one.
        {"narrower than the offset", 8, 1000, 1000, 1, 30, 20, 25, 15, 0, 0, 25, 15, 0},
        {"RGB rows", 24, 1000, 1000, 1, 0, 0, 10, 4, 10, 4, 10, 4, 30},
        {"RGBA rows", 32, 1000, 1000, 1, 0, 0, 10, 4, 10, 4, 10, 4, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ApplyPixelMode(c.mode));
        Width = c.width;
        Height = c.height;
        SetZoom(c.zoom);
        // Both canvases get the same offset before the resize.
        for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
            SetCtrlAttribute(PnlView, canvas, ATTR_LEFT, c.left);
            SetCtrlAttribute(PnlView, canvas, ATTR_TOP, c.top);
        }
        // A window narrower than its canvas offset, such as 25 against 30, yields a view of 0
        // rather than a wrapped unsigned size.
        SizeWindow(c.windowWidth, c.windowHeight);
        EXPECT_EQ(ViewWidth, c.viewWidth);
        EXPECT_EQ(ViewHeight, c.viewHeight);
        EXPECT_EQ(ViewRowBytes, c.rowBytes);
        // A view cut to the image shrinks the window to the view plus the old canvas offset, as in
        // 100 + 10 = 110.
        EXPECT_EQ(PanelAttr(PnlView, ATTR_WIDTH), c.windowWidthAfter);
        EXPECT_EQ(PanelAttr(PnlView, ATTR_HEIGHT), c.windowHeightAfter);
        EXPECT_EQ(Text(PnlCtrl, CTRL_VIEW_SIZE), "View " + std::to_string(c.viewWidth) + "x"
                                                     + std::to_string(c.viewHeight) + " pix");
        for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
            // After the resize both canvases sit at (0, 0) with the view's size.
            EXPECT_EQ(CtrlAttr(PnlView, canvas, ATTR_LEFT), 0);
            EXPECT_EQ(CtrlAttr(PnlView, canvas, ATTR_TOP), 0);
            EXPECT_EQ(CtrlAttr(PnlView, canvas, ATTR_WIDTH), static_cast<int>(c.viewWidth));
            EXPECT_EQ(CtrlAttr(PnlView, canvas, ATTR_HEIGHT), static_cast<int>(c.viewHeight));
        }
        // A view of no pixels still gets its (empty) buffer: that is no failure.
        EXPECT_NE(ViewBits, nullptr);
        // No resize here raised an error popup, including the empty views.
        EXPECT_EQ(ShownPopups().size(), 0u);
    }
}

TEST_F(ViewWindowTest, EachResizeReplacesTheBufferWithAZeroFilledOne)
{
    DescribeLarge();
    SizeWindow(16, 8);
    ASSERT_NE(ViewBits, nullptr);
    // Marks every byte of the 16 x 8 buffer so the check below can see that the new buffer was
    // filled with zeros.
    std::memset(ViewBits, 0xAB, 16 * 8);
    SizeWindow(12, 6);
    ASSERT_NE(ViewBits, nullptr);
    // Copies the 12 x 6 bytes of the new 8-bit view for comparison.
    const std::vector<unsigned char> bits(ViewBits, ViewBits + 12 * 6);
    EXPECT_EQ(bits, std::vector<unsigned char>(12 * 6, 0));
    // A resize marks the view stale rather than reading it.
    EXPECT_EQ(NeedViewUpdate, 1);
    // The resize placed the view: the region is Zoom x the view inside the image.
    EXPECT_EQ(Xmax - Xmin + 1, 12);
    EXPECT_EQ(Ymax - Ymin + 1, 6);
}

TEST_F(ViewWindowTest, ShowingTheViewWindowRunsNoResizeHandler)
{
    DescribeLarge();
    // Set directly, so any later change would come from a resize handler.
    ViewWidth = 7;
    ViewHeight = 3;
    // Sentinel text the size readout would overwrite if a resize ran.
    SetCtrlVal(PnlCtrl, CTRL_VIEW_SIZE, "untouched");
    DisplayPanel(PnlView);
    // Processes pending events so any resize queued by showing the panel would have run before the
    // checks.
    ProcessSystemEvents();
    EXPECT_EQ(ViewWidth, 7u);
    EXPECT_EQ(ViewHeight, 3u);
    // Still null from ResetViewState, since no resize allocated a buffer.
    EXPECT_EQ(ViewBits, nullptr);
    EXPECT_EQ(Text(PnlCtrl, CTRL_VIEW_SIZE), "untouched");
}

}  // namespace
