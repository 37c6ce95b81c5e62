// The view window's callbacks: its size and buffer, its keys, its close box, and the pointer
// readout of the picture canvas.

#include "app/ViewWindow.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/ControlWindow.h"
#include "app/PictureCommands.h"
#include "app/ProfileWindow.h"
#include "app/WaypointWindow.h"
#include "app/WindowRing.h"
#include "display/Annotations.h"
#include "display/Box.h"
#include "display/Buffers.h"
#include "display/Units.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "geo/Grid.h"
#include "geo/Waypoints.h"
#include "platform/ProcessExit.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/Mapping.h"

int ClickX = 0;
int ClickY = 0;

namespace {

const char ViewWindowHelp[] =
    "Click to center the image.\nDouble-click to center the image and redraw.\nRight-click to "
    "find the X/Y coordinate and the file value.\nDouble-right-click to center the image, "
    "zoom-in and redraw.\nArrows or numeric keypad to move around the view window\n[+]/[-] to "
    "zoom in/out\n[5] to redraw the view window\n[Ctrl-Tab] to cycle between windows.\n[M] to "
    "switch between normal view and mapping view.\nIf using a 3D mapping, press [M] to shift "
    "between normal and mapped view.";

const char CanvasHelp[] =
    "NumPad/Arrows to move\n[5] to redraw\n[+]/[-] to zoom in/out\n[Ctrl][Tab] to Cycle "
    "Panels\n\n[Left-Click] to get coordinates and pixel properties\n[Double-left-click] to "
    "recenter and redraw\n[Ctrl][double-click] to zoom in\n[Shift][double-click] to zoom "
    "out\n[Alt][left-Click] and [Alt][right-click] to select start and end profile points";

int CtrlInt(int panel, int control, int attribute)
{
    int value = 0;
    GetCtrlAttribute(panel, control, attribute, &value);
    return value;
}

int PanelInt(int panel, int attribute)
{
    int value = 0;
    GetPanelAttribute(panel, attribute, &value);
    return value;
}

// After a move or a zoom: place the view, mark it stale, rebuild it when the user asked for
// rebuilds at once.
void Refresh()
{
    DisplayBox();
    NeedViewUpdate = 1;
    if (AutoUpdate)
        CreateView();
}

// One axis of the window: the view size is the window's size less the canvas's offset, never
// below 0, and never more than the image at the current zoom; the window is cut to fit.
uint32_t FitAxis(int windowSize, int offset, uint32_t imageSize, int sizeAttribute)
{
    const long long room = static_cast<long long>(windowSize) - offset;
    uint32_t view = room > 0 ? static_cast<uint32_t>(room) : 0;
    const uint32_t zoom = static_cast<uint32_t>(Zoom);
    if (view * zoom > imageSize) {
        view = imageSize / zoom;
        SetPanelAttribute(PnlView, sizeAttribute, static_cast<int>(view) + offset);
    }
    return view;
}

void ResizeView()
{
    const int left = CtrlInt(PnlView, VIEW_CANVAS, ATTR_LEFT);
    const int top = CtrlInt(PnlView, VIEW_CANVAS, ATTR_TOP);
    ViewWidth = FitAxis(PanelInt(PnlView, ATTR_WIDTH), left, Width, ATTR_WIDTH);
    ViewHeight = FitAxis(PanelInt(PnlView, ATTR_HEIGHT), top, Height, ATTR_HEIGHT);

    char size[64];
    std::snprintf(size, sizeof size, "View %ux%u pix", ViewWidth, ViewHeight);
    SetCtrlVal(PnlCtrl, CTRL_VIEW_SIZE, size);

    for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
        SetCtrlAttribute(PnlView, canvas, ATTR_WIDTH, static_cast<int>(ViewWidth));
        SetCtrlAttribute(PnlView, canvas, ATTR_HEIGHT, static_cast<int>(ViewHeight));
        SetCtrlAttribute(PnlView, canvas, ATTR_LEFT, 0);
        SetCtrlAttribute(PnlView, canvas, ATTR_TOP, 0);
    }

    AllocateViewBits();  // ends the program itself when memory runs out
    Refresh();
}

void CopyFrontCanvas()
{
    SetWaitCursor(1);
    int bitmap = 0;
    if (GetCtrlBitmap(PnlView, FrontViewCanvas(), 0, &bitmap) >= 0 && bitmap > 0) {
        ClipboardPutBitmap(bitmap);
        DiscardBitmap(bitmap);
    }
    SetWaitCursor(0);
}

// "M": without a mapping file the picture canvas comes to the front; with one the two swap.
void SwapCanvases()
{
    int canvas = VIEW_CANVAS;
    if (MapFile != NoMapFile)
        canvas = FrontViewCanvas() == VIEW_CANVAS ? VIEW_MAPPED_CANVAS : VIEW_CANVAS;
    SetCtrlAttribute(PnlView, canvas, ATTR_ZPLANE_POSITION, 0);
}

void HandleKey(int panel, int key)
{
    // The arrows, the paging keys and the keypad around "5": where the centre moves.
    struct Move {
        int vkey, digit, dx, dy;
    };
    static const Move moves[] = {
        {VAL_UP_ARROW_VKEY, '8', 0, -1},   {VAL_DOWN_ARROW_VKEY, '2', 0, 1},
        {VAL_LEFT_ARROW_VKEY, '4', -1, 0}, {VAL_RIGHT_ARROW_VKEY, '6', 1, 0},
        {VAL_HOME_VKEY, '7', -1, -1},      {VAL_PAGE_UP_VKEY, '9', 1, -1},
        {VAL_END_VKEY, '1', -1, 1},        {VAL_PAGE_DOWN_VKEY, '3', 1, 1},
    };
    for (const Move &m : moves) {
        if (key == m.vkey || key == m.digit) {
            Xcenter = MovedCentre(Xcenter, m.dx, ViewWidth);
            Ycenter = MovedCentre(Ycenter, m.dy, ViewHeight);
            Refresh();
            return;
        }
    }
    switch (key) {
    case '+':
        if (Zoom > 1) {
            SetZoom(Zoom / 2);
            Refresh();
        }
        return;
    case '-':
        if (Zoom < 2048) {
            SetZoom(Zoom * 2);
            Refresh();
        }
        return;
    case '5':
        NeedViewUpdate = 1;
        CreateView();
        return;
    case 'M':
    case 'm':
        SwapCanvases();
        return;
    case VAL_F1_VKEY:
        MessagePopup("View Window Help", ViewWindowHelp);
        return;
    case VAL_MENUKEY_MODIFIER | 'C':
    case VAL_MENUKEY_MODIFIER | 'c':
        CopyFrontCanvas();
        return;
    case VAL_MENUKEY_MODIFIER | 'P':
    case VAL_MENUKEY_MODIFIER | 'p':
        PrintCtrl(PnlView, VIEW_CANVAS, "", 1, 1);
        return;
    case VAL_MENUKEY_MODIFIER | 'S':
    case VAL_MENUKEY_MODIFIER | 's':
        cbm_SaveViewAs(0, 0, nullptr, 0);
        return;
    default:
        if (HandleRingKey(panel, key))
            return;
        // The control window's keys and its menu bar's shortcuts work from here too.
        SetActivePanel(PnlCtrl);
        FakeKeystroke(key);
        return;
    }
}

bool Held(int virtualKey)
{
    return (GetAsyncKeyState(virtualKey) & 0xFF00) != 0;
}

// The file position under a pointer at panel position (x, y), in image coordinates.
void ClickedPosition(int x, int y, int &fileX, int &fileY)
{
    const long long left = CtrlInt(PnlView, VIEW_CANVAS, ATTR_LEFT);
    const long long top = CtrlInt(PnlView, VIEW_CANVAS, ATTR_TOP);
    // Signed 32-bit arithmetic, wrapping as such.
    fileX = static_cast<int32_t>(static_cast<uint32_t>(Xmin + (x - left) * Zoom));
    fileY = static_cast<int32_t>(static_cast<uint32_t>(Ymin + (y - top) * Zoom));
}

void ShowPosition(int fileX, int fileY)
{
    ClickX = fileX;
    ClickY = fileY;
    SetCtrlVal(PnlCtrl, CTRL_CLICK_X, fileX);
    SetCtrlVal(PnlCtrl, CTRL_CLICK_Y, fileY);
    SetGridClick(fileX, fileY, nullptr, nullptr);
}

// The readout's text of a stored sample and the colour it is shown on.
struct ReadoutText {
    std::string text;
    int color;
};

ReadoutText FormatReadout(const unsigned char *sample)
{
    const char *unit = VertUnit.c_str();
    const unsigned b0 = sample[0], b1 = sample[1], b2 = sample[2], b3 = sample[3];
    const uint32_t word = b0 | (b1 << 8) | (b2 << 16) | (static_cast<uint32_t>(b3) << 24);
    char text[320] = "";
    int color = ReadoutBackground;
    switch (FilePixDepth) {
    case 8:
        if (Signed)
            std::snprintf(text, sizeof text, "%d%s", static_cast<int>(static_cast<int8_t>(b0)),
                          unit);
        else
            std::snprintf(text, sizeof text, "%u%s", b0, unit);
        color = MakeColor(b0, b0, b0);
        break;
    case 16: {
        const uint16_t value = static_cast<uint16_t>(b0 | (b1 << 8));
        if (Signed)
            std::snprintf(text, sizeof text, "%d%s", static_cast<int>(static_cast<int16_t>(value)),
                          unit);
        else
            std::snprintf(text, sizeof text, "%u%s", static_cast<unsigned>(value), unit);
        break;
    }
    case 24:
        color = MakeColor(b0, b1, b2);
        std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(color));
        break;
    case 32:
        if (ImgPixDepth == 32) {
            // The stored word as text; the swatch shows the colour the picture shows.
            std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(word));
            color = MakeColor(b0, b1, b2);
        } else if (FromFloat) {
            float value;
            std::memcpy(&value, &word, sizeof value);
            std::snprintf(text, sizeof text, "%.3e%s", static_cast<double>(value), unit);
        } else if (Signed) {
            std::snprintf(text, sizeof text, "%d%s", static_cast<int>(static_cast<int32_t>(word)),
                          unit);
        } else {
            std::snprintf(text, sizeof text, "%u%s", static_cast<unsigned>(word), unit);
        }
        break;
    case 64: {
        uint64_t bits = 0;
        for (int i = 7; i >= 0; i--)
            bits = (bits << 8) | sample[i];
        double value;
        std::memcpy(&value, &bits, sizeof value);
        std::snprintf(text, sizeof text, "%.3e%s", value, unit);
        break;
    }
    default:
        break;
    }
    return {text, color};
}

// The stored sample under the clicked image position, bytes in file order (reversed when the
// file is swapped); all zero when it cannot be read whole.
void ReadClickedSample(int fileX, int fileY, unsigned char sample[SampleBufferSize])
{
    std::memset(sample, 0, SampleBufferSize);
    const int bytes = FilePixDepth / 8;
    if (bytes <= 0 || static_cast<std::size_t>(bytes) > SampleBufferSize)
        return;
    const long long c =
        (Effect & EffectFlipHorizontal) ? static_cast<long long>(Width) - 1 - fileX : fileX;
    const long long r =
        (Effect & EffectFlipVertical) ? static_cast<long long>(Height) - 1 - fileY : fileY;
    const long long position =
        static_cast<long long>(Skip) + r * FileRowBytes + (c * FilePixDepth) / 8;
    // A position before the start of the file cannot be reached: the sample counts as zero.
    if (position < 0 || ReadAt64(static_cast<uint64_t>(position), sample, bytes, 1) != bytes) {
        std::memset(sample, 0, SampleBufferSize);
        return;
    }
    if (Swapped && bytes > 1)
        std::memcpy(sample, SwapEndian(sample, bytes), bytes);
}

}  // namespace

int FrontViewCanvas()
{
    const int picture = CtrlInt(PnlView, VIEW_CANVAS, ATTR_ZPLANE_POSITION);
    const int mapped = CtrlInt(PnlView, VIEW_MAPPED_CANVAS, ATTR_ZPLANE_POSITION);
    return mapped < picture ? VIEW_MAPPED_CANVAS : VIEW_CANVAS;
}

int cbp_View(int panel, int event, void *, int eventData1, int)
{
    switch (event) {
    case EVENT_KEYPRESS:
        HandleKey(panel, eventData1);
        return 1;
    case EVENT_CLOSE:
        QuitTessaview();
        return 0;
    case EVENT_PANEL_SIZE:
        ResizeView();
        return 0;
    default:
        return 0;
    }
}

int cb_View(int, int, int event, void *, int eventData1, int eventData2)
{
    const bool shift = Held(0x10), ctrl = Held(0x11), alt = Held(0x12);
    int fileX = 0, fileY = 0;
    switch (event) {
    case EVENT_LEFT_CLICK: {
        ClickedPosition(eventData2, eventData1, fileX, fileY);
        ShowPosition(fileX, fileY);
        unsigned char sample[SampleBufferSize];
        ReadClickedSample(fileX, fileY, sample);
        const ReadoutText readout = FormatReadout(sample);
        SetCtrlVal(PnlCtrl, CTRL_CLICK_VALUE, readout.text);
        SetCtrlAttribute(PnlCtrl, CTRL_CLICK_VALUE, ATTR_TEXT_BGCOLOR, readout.color);
        if (alt && shift && ctrl) {
            SetWaypoint(fileX, fileY);
        } else if (alt) {
            ProfileX[0] = fileX;
            ProfileY[0] = fileY;
            SetCtrlAttribute(PnlPrf, PRF_HINT, ATTR_VISIBLE, 1);
            ComputeProfile();
        }
        break;
    }
    case EVENT_LEFT_DOUBLE_CLICK:
        Xcenter = ClickX;
        Ycenter = ClickY;
        if (ctrl && Zoom > 1) {
            DisplayBox();
            SetZoom(Zoom / 2);
        } else if (shift) {
            DisplayBox();
            SetZoom(Zoom * 2);
        }
        DisplayBox();
        NeedViewUpdate = 1;
        CreateView();
        break;
    case EVENT_RIGHT_CLICK:
        if (alt) {
            ClickedPosition(eventData2, eventData1, fileX, fileY);
            ShowPosition(fileX, fileY);
            ProfileX[1] = fileX;
            ProfileY[1] = fileY;
            SetCtrlAttribute(PnlPrf, PRF_HINT, ATTR_VISIBLE, 0);
            ComputeProfile();
        } else {
            MessagePopup("View help", CanvasHelp);
        }
        break;
    default:
        break;
    }
    return 0;
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cbp_View", .panel = cbp_View},
    {.name = "cb_View", .ctrl = cb_View},
};
}  // namespace
const CallbackTable ViewWindowCallbacks = MakeCallbackTable(Rows);
