// The view window's callbacks: its size and buffer, its keys, its close box, and the pointer
// readout of the picture canvas.

#include "app/ViewWindow.h"

#include "app/ControlWindow.h"
#include "app/PictureCommands.h"
#include "app/ProfileWindow.h"
#include "app/WaypointWindow.h"
#include "app/WindowKeys.h"
#include "app/WindowSizes.h"
#include "display/Annotations.h"
#include "display/Readout.h"
#include "display/View.h"
#include "display/ViewActions.h"
#include "geo/Grid.h"
#include "geo/Waypoints.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

// The file position of the last click, set by ShowPosition. A double click recentres the view on
// it.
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

// The view's picture keys: those of the view's menu commands.
const PictureKeys ViewKeys = {
    .copy = [] { cbm_CopyView(0, 0, nullptr, 0); },
    .print = [] { cbm_PrintView(0, 0, nullptr, 0); },
    .save = [] { cbm_SaveViewAs(0, 0, nullptr, 0); },
};

// Checks the movement table first: a key matches either its virtual key or its keypad digit, so
// '9' and Page Up both move the centre by (1, -1). Because '5' is not in the table, it reaches the
// redraw. Keys nothing here handles go to the picture keys and then on to PassKeyOn.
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
            MoveView(m.dx, m.dy);
            return;
        }
    }
    switch (key) {
    case '+':
        ZoomIn();
        return;
    case '-':
        ZoomOut();
        return;
    case '5':
        RebuildView();
        return;
    case 'M':
    case 'm':
        SwapCanvases();
        return;
    case VAL_F1_VKEY:
        MessagePopup("View Window Help", ViewWindowHelp);
        return;
    default:
        if (!HandlePictureKey(key, ViewKeys))
            PassKeyOn(panel, key);
        return;
    }
}

// The clicked position becomes the one the next double click recentres on, and is shown.
void ShowPosition(FilePoint point)
{
    ClickX = point.x;
    ClickY = point.y;
    SetCtrlVal(PnlCtrl, CTRL_CLICK_X, point.x);
    SetCtrlVal(PnlCtrl, CTRL_CLICK_Y, point.y);
    SetGridClick(point.x, point.y, nullptr, nullptr);
}

}  // namespace

// Returns 1 for every key press, which the event loop takes as the key being handled. The other
// events return 0 and keep their default handling.
int cbp_View(int panel, int event, void *, int eventData1, int)
{
    switch (event) {
    case EVENT_KEYPRESS:
        HandleKey(panel, eventData1);
        return 1;
    // Closing the view window ends the program rather than only hiding the window.
    case EVENT_CLOSE:
        QuitTessaview();
        return 0;
    case EVENT_PANEL_SIZE:
        SizeView();
        return 0;
    default:
        return 0;
    }
}

// The modifier keys are read once, when the event arrives. Mouse events carry the vertical
// position in eventData1 and the horizontal one in eventData2, so the two are swapped when passed
// to ViewPointToFile as x, y.
int cb_View(int, int, int event, void *, int eventData1, int eventData2)
{
    const bool shift = IsKeyHeld(KEY_SHIFT), ctrl = IsKeyHeld(KEY_CTRL), alt = IsKeyHeld(KEY_ALT);
    switch (event) {
    case EVENT_LEFT_CLICK: {
        const FilePoint point = ViewPointToFile(eventData2, eventData1);
        ShowPosition(point);
        const Readout readout = ReadoutAt(point);
        SetCtrlVal(PnlCtrl, CTRL_CLICK_VALUE, readout.text);
        SetCtrlAttribute(PnlCtrl, CTRL_CLICK_VALUE, ATTR_TEXT_BGCOLOR, readout.color);
        // Alt with Shift and Ctrl sets a waypoint. Alt with any other combination sets the
        // profile's start point and shows the hint; this order is why the triple check has to come
        // first.
        if (alt && shift && ctrl) {
            SetWaypoint(point.x, point.y);
        } else if (alt) {
            ProfileX[0] = point.x;
            ProfileY[0] = point.y;
            SetCtrlAttribute(PnlPrf, PRF_HINT, ATTR_VISIBLE, 1);
            ComputeProfile();
        }
        break;
    }
    case EVENT_LEFT_DOUBLE_CLICK:
        // The click that precedes every double click has stored its position.
        CentreView(ClickX, ClickY, ctrl, shift);
        CreateView();
        break;
    case EVENT_RIGHT_CLICK:
        // Alt with a right click sets the profile's end point and hides the hint that the start
        // point showed. A plain right click only shows the canvas help.
        if (alt) {
            const FilePoint point = ViewPointToFile(eventData2, eventData1);
            ShowPosition(point);
            ProfileX[1] = point.x;
            ProfileY[1] = point.y;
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
// The table maps the callback names used in the panel file to these two functions.
const CallbackTable ViewWindowCallbacks = MakeCallbackTable(Rows);
