// The control window's callbacks: its size, the keys, the drops, the move, zoom and bound
// controls, the clicks on the thumbnail, the latitude/longitude readout, the redraw and quit
// buttons.

#include "app/ControlWindow.h"

#include <climits>
#include <cmath>
#include <string>

#include "app/Commands.h"
#include "app/HelpBox.h"
#include "app/PictureCommands.h"
#include "app/WindowKeys.h"
#include "app/WindowRing.h"
#include "app/WindowSizes.h"
#include "display/Box.h"
#include "display/Buffers.h"
#include "display/View.h"
#include "display/ViewActions.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Geometry.h"
#include "geo/Grid.h"
#include "platform/ProcessExit.h"
#include "platform/Saturation.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// The file dropped last, which ArgvFile points into until the open command takes it.
std::string DroppedFile;

// The help of the controls, shown on a right click.
const Help MoveHelp = {"Move view window Help",
                       "Moves the view window by half its size within the thumbnail."};
const Help ZoomHelp = {
    "View reduction Help",
    "This is the reduction factor for the view window.\nFor instance a reduction of 3 "
    "will display only one pixel out of 9\nof the source image, thus reducing it.\nThe "
    "reduction can happen two ways, as controled by the Skip/Resample menu:\n - Skip "
    "will only use one pixel out of those possible (1 out of 9 is reduction is 3)\n - "
    "Resample will average all 9 pixels to produce the final pixel (much slower).\n\n"
    "Note that you cannot zoom-in / enlarge the source image.\nThe view window is shown "
    "as a red box on the thumbnail view."};
const Help MinMaxHelp = {"Min/Max Coordinates Help",
                         "Those are the coordinates of the View Window\ninside the large file."};
const Help ThumbnailHelp = {
    "Thumbnail View Help",
    "This is a thumbnail view of the entire file.\nThe red box shows the "
    "location of the View Window.\nDouble-click to center and redraw.\n[+]/[-] "
    "to zoom in/out.\nIf this displays only garbage, then you have to try other "
    "values\nin the Properties box."};
const Help UpdateViewHelp = {"Redraw View Window Help",
                             "Click this if you want to automatically redraw the view window."};
const Help ExtremaHelp = {
    "Extrema Help", "Those are the highest and lowest values encountered in the file\nwhile "
                    "elaborating the Thumbnail.\nThose indications are displayed only if you use "
                    "the [Scaling] option\nfrom the [Properties] menu."};
const Help ClickHelp = {"Position Help",
                        "Position and value of the point\nwhen you right-click in the View panel."};

// A product of a click position and a ratio as a centre: truncated toward zero, held within
// int, 0 for not-a-number.
int TruncatedInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(v);
}

// The thumbnail's picture keys.
const PictureKeys ThumbnailKeys = {
    .copy = [] { CopyCanvasToClipboard(PnlCtrl, CTRL_THUMBNAIL); },
    .print =
        [] {
            SetWaitCursor(1);
            PrintCtrl(PnlCtrl, CTRL_THUMBNAIL, "", 1, 1);
            SetWaitCursor(0);
        },
    .save = [] { SaveAs(PnlCtrl, CTRL_THUMBNAIL, "Save Thumbnail as..."); },
};

// The keys of the control window; 1 for a key handled here.
int HandleKey(int panel, int key)
{
    switch (key) {
    case '+':
        ZoomIn();
        return 1;
    case '-':
        ZoomOut();
        return 1;
    default:
        if (HandlePictureKey(key, ThumbnailKeys))
            return 1;
        return HandleRingKey(panel, key);
    }
}

// The first dropped file is opened at once; the others are ignored.
void OpenDroppedFile(int dropId)
{
    char **files = GetDroppedFiles(dropId);
    if (!files || !files[0])
        return;
    DroppedFile = files[0];
    ArgvFile = DroppedFile.c_str();
    cbm_Open(0, 0, nullptr, 0);
}

}  // namespace

void SetGridClick(int px, int py, double *lat, double *lon)
{
    const GridClick click = GridClickAt(px, py);
    SetCtrlAttribute(PnlCtrl, CTRL_CLICK_LATLON, ATTR_VISIBLE, click.active);
    if (lat)
        *lat = click.lat;
    if (lon)
        *lon = click.lon;
    if (click.active)
        SetCtrlVal(PnlCtrl, CTRL_CLICK_LATLON, GridClickReadout(click));
}

void QuitTessaview()
{
    DiscardPanel(PnlWP);
    QuitUserInterface(0);
}

int cbp_Ctrl(int panel, int event, void *, int eventData1, int)
{
    switch (event) {
    case EVENT_KEYPRESS:
        return HandleKey(panel, eventData1);
    case EVENT_CLOSE:
        QuitTessaview();
        return 0;
    case EVENT_PANEL_SIZE:
        SizeThumbnail(panel);
        return 0;
    case EVENT_FILES_DROPPED:
        OpenDroppedFile(eventData1);
        return 0;
    default:
        return 0;
    }
}

int cb_Move(int, int control, int event, void *, int, int)
{
    if (ShowHelp(event, MoveHelp))
        return 0;
    if (event != EVENT_COMMIT || control < CTRL_MOVE_UP_LEFT || control > CTRL_MOVE_DOWN_RIGHT)
        return 0;
    // The buttons lie in a 3 x 3 grid, row by row: up, level, down; left, still, right.
    const int row = (control - CTRL_MOVE_UP_LEFT) / 3 - 1;
    const int column = (control - CTRL_MOVE_UP_LEFT) % 3 - 1;
    MoveView(column, row);
    return 0;
}

int cb_Zoom(int panel, int control, int event, void *, int, int)
{
    if (ShowHelp(event, ZoomHelp))
        return 0;
    if (event != EVENT_COMMIT)
        return 0;
    int zoom = 1;
    GetCtrlVal(panel, control, &zoom);
    SetZoom(zoom);
    RefreshView();
    return 0;
}

int cb_MinMax(int panel, int control, int event, void *, int, int)
{
    if (ShowHelp(event, MinMaxHelp))
        return 0;
    if (event != EVENT_COMMIT)
        return 0;
    int value = 0;
    GetCtrlVal(panel, control, &value);
    // The centre moves so that the edited edge takes the typed value.
    const int64_t v = value;
    if (control == CTRL_XMIN)
        Xcenter = SaturatedInt(v + HalfRegion(ViewWidth));
    else if (control == CTRL_XMAX)
        Xcenter = SaturatedInt(v - HalfRegion(ViewWidth) + 1);
    else if (control == CTRL_YMIN)
        Ycenter = SaturatedInt(v + HalfRegion(ViewHeight));
    else if (control == CTRL_YMAX)
        Ycenter = SaturatedInt(v - HalfRegion(ViewHeight) + 1);
    else
        return 0;
    RefreshView();
    return 0;
}

int cb_Thumbnail(int, int, int event, void *, int eventData1, int eventData2)
{
    if (ShowHelp(event, ThumbnailHelp))
        return 0;
    switch (event) {
    case EVENT_LEFT_CLICK: {
        if (ThumbWidth == 0)
            return 0;
        // The canvas starts at the window's left edge: x needs no offset. A single click only
        // moves the frame; the view is rebuilt by a double click.
        CentreView(TruncatedInt(eventData2 * ThumbRatioX),
                   TruncatedInt((static_cast<double>(eventData1) - CanvasTop()) * ThumbRatioY),
                   IsKeyHeld(KEY_CTRL), IsKeyHeld(KEY_SHIFT));
        return 0;
    }
    case EVENT_LEFT_DOUBLE_CLICK:
        CreateView();
        return 0;
    default:
        return 0;
    }
}

int cb_UpdateView(int, int, int event, void *, int, int)
{
    if (ShowHelp(event, UpdateViewHelp))
        return 0;
    if (event == EVENT_COMMIT)
        CreateView();
    return 0;
}

int cb_Extrema(int, int, int event, void *, int, int)
{
    ShowHelp(event, ExtremaHelp);
    return 0;
}

int cb_Click(int, int, int event, void *, int, int)
{
    ShowHelp(event, ClickHelp);
    return 0;
}

int cb_Quit(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        QuitTessaview();
    return 0;
}

void cbm_Quit(int, int, void *, int)
{
    QuitTessaview();
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cb_Click", .ctrl = cb_Click},
    {.name = "cb_Extrema", .ctrl = cb_Extrema},
    {.name = "cb_MinMax", .ctrl = cb_MinMax},
    {.name = "cb_Move", .ctrl = cb_Move},
    {.name = "cb_Quit", .ctrl = cb_Quit},
    {.name = "cb_Thumbnail", .ctrl = cb_Thumbnail},
    {.name = "cb_UpdateView", .ctrl = cb_UpdateView},
    {.name = "cb_Zoom", .ctrl = cb_Zoom},
    {.name = "cbm_Quit", .menu = cbm_Quit},
    {.name = "cbp_Ctrl", .panel = cbp_Ctrl},
};
}  // namespace
const CallbackTable ControlWindowCallbacks = MakeCallbackTable(Rows);
