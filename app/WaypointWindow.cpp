// The waypoint window's table and callbacks, the waypoint commands and the list files.

#include "app/WaypointWindow.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/ControlWindow.h"
#include "app/HelpBox.h"
#include "app/Settings.h"
#include "app/WindowRing.h"
#include "codecs/SafeFile.h"
#include "display/ViewActions.h"
#include "display/WaypointTable.h"
#include "engine/Files.h"
#include "engine/Geometry.h"
#include "geo/Grid.h"
#include "geo/Waypoints.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// The two colours, directly under the program's key.
const SettingRow ColorRows[] = {
    {"WaypointColor", &WaypointColor, &PnlWP, WP_COLOR},
    {"WaypointBcgColor", &WaypointBcgColor, &PnlWP, WP_BCG_COLOR},
};

// Offers unsaved changes for saving.
void AskToSave()
{
    if (!WaypointsChanged)
        return;
    if (ConfirmPopup("Save current waypoints ?",
                     "You have changed the current waypoint list,\nWould you like to save it ?"))
        cb_SaveWaypoints(0, 0, EVENT_COMMIT, nullptr, 0, 0);
}

// The largest list file that is read: lines are short (a list of 100,000 waypoints takes about
// 3 MB), and each waypoint read takes a few hundred bytes in the list and its table. A larger
// file, or one that grows past it while it is read, is refused whole; only a regular file is a
// list file (a FIFO without a writer is none, and never blocks the read).
constexpr SmallFileRule ListFile = {
    .bound = std::size_t{16} << 20, .refuseLarger = true, .devicesToo = false};

// Writes the list as a list file; the old file stays whole unless everything was written.
bool WriteListFile(const std::string &path)
{
    PendingFile file = OpenPendingFile(path.c_str());
    if (!file.fp)
        return false;
    const std::string text = FormatWaypoints(WaypointList);
    if (std::fwrite(text.data(), 1, text.size(), file.fp) != text.size()) {
        AbandonPendingFile(&file);
        return false;
    }
    return CommitPendingFile(&file, path.c_str()) == 0;
}

constexpr const char *TableHelp =
    "This is the list of waypoints\nWaypoints are referenced either by X/Y coordinates\n"
    "(dependant on the displayed file)\nor by Lat/Lon if a Grid referencing is active\n"
    "(in that case it depends only on the mpp or gpd reference file).\nWaypoints are added by "
    "doing [Shift][Ctrl][Alt][Left-click] on the view window.\n";

// A colour control: the colour taken and stored at once.
int ColorControl(int panel, int control, int event, const SettingRow &row, const char *help)
{
    if (ShowHelp(event, {"Help Color", help}))
        return 0;
    if (event != EVENT_COMMIT)
        return 0;
    GetCtrlVal(panel, control, std::get<int *>(row.variable));
    WriteSettings(RegKeyPath(RegPath), std::span(&row, 1));
    return 0;
}

}  // namespace

void OpenWaypointWindow()
{
    ReadSettings(RegKeyPath(RegPath), ColorRows);
    ShowSettings(ColorRows);
    DisplayPanel(PnlWP);
    WaypointsShown = 1;
    SetMenuBarAttribute(Menu, MENU_WAYPOINTS, ATTR_CHECKED, 1);
}

void SetWaypoint(int x, int y)
{
    double lat = 0.0, lon = 0.0;
    SetGridClick(x, y, &lat, &lon);
    WaypointList.push_back(NewWaypointAt(x, y, lat, lon));
    if (!WaypointsShown)
        OpenWaypointWindow();
    RefreshOverlays();
    DisplayPanel(PnlWP);
    // The new label is ready to be typed over: its cell is the table's current one, the table
    // has the window's keyboard focus, and the window is the one in front, so that the keys
    // typed next reach it rather than the view window that was clicked.
    SetActiveTableCell(PnlWP, WP_TABLE, MakePoint(4, static_cast<int>(WaypointList.size())));
    SetActiveCtrl(PnlWP, WP_TABLE);
    SetActivePanel(PnlWP);
    WaypointsChanged = 1;
}

void cbm_Waypoints(int, int, void *, int)
{
    OpenWaypointWindow();
}

int cb_WaypointsOK(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    WaypointsShown = 0;
    SetMenuBarAttribute(Menu, MENU_WAYPOINTS, ATTR_CHECKED, 0);
    HidePanel(PnlWP);
    return 0;
}

// The window at least 100 x 50, the table stretched over it from its own left and top, the label
// column taking what the other three leave (at least 50 pixels).
void SizeWaypointWindow(int panel)
{
    int width = 0, height = 0;
    GetPanelAttribute(panel, ATTR_WIDTH, &width);
    GetPanelAttribute(panel, ATTR_HEIGHT, &height);
    const int w = std::max(width, 100), h = std::max(height, 50);
    if (w != width || h != height)
        SetPanelSize(panel, h, w);
    int top = 0, left = 0;
    GetCtrlAttribute(panel, WP_TABLE, ATTR_TOP, &top);
    GetCtrlAttribute(panel, WP_TABLE, ATTR_LEFT, &left);
    SetCtrlAttribute(panel, WP_TABLE, ATTR_WIDTH, w - left);
    SetCtrlAttribute(panel, WP_TABLE, ATTR_HEIGHT, h - top);
    int used = 0;
    for (int column = 1; column <= 3; ++column) {
        int columnWidth = 0;
        GetTableColumnAttribute(panel, WP_TABLE, column, ATTR_COLUMN_ACTUAL_WIDTH, &columnWidth);
        used += columnWidth;
    }
    const int rest = w - used;
    SetTableColumnAttribute(panel, WP_TABLE, 4, ATTR_COLUMN_WIDTH, rest > 50 ? rest - 14 : 50);
}

int cbp_Waypoints(int panel, int event, void *, int eventData1, int)
{
    switch (event) {
    case EVENT_KEYPRESS:
        return HandleRingKey(panel, eventData1);
    case EVENT_CLOSE:
    case EVENT_END_TASK:
    case EVENT_DISCARD:
        // Whatever the answer, the changes have been offered once.
        AskToSave();
        WaypointsChanged = 0;
        return 0;
    case EVENT_PANEL_SIZE:
        SizeWaypointWindow(panel);
        return 0;
    default:
        return 0;
    }
}

int cb_Table(int panel, int control, int event, void *, int eventData1, int eventData2)
{
    if (ShowHelp(event, {"Waypoint List", TableHelp}))
        return 1;
    if (event != EVENT_COMMIT)
        return 0;
    const int row = eventData1, column = eventData2;
    if (row < 1 || static_cast<std::size_t>(row) > WaypointList.size())
        return 0;
    Waypoint w = WaypointList[static_cast<std::size_t>(row) - 1];
    const Point cell = MakePoint(column, row);
    switch (column) {
    case 1:
        GetTableCellVal(panel, control, cell, &w.Display);
        break;
    case 2:
        if (w.LatLon)
            GetTableCellVal(panel, control, cell, &w.Lat);
        else
            GetTableCellVal(panel, control, cell, &w.X);
        break;
    case 3:
        if (w.LatLon)
            GetTableCellVal(panel, control, cell, &w.Lon);
        else
            GetTableCellVal(panel, control, cell, &w.Y);
        break;
    case 4: {
        std::string text;
        GetTableCellVal(panel, control, cell, &text);
        w.Label = CutWaypointLabel(text);
        break;
    }
    default:
        break;
    }
    WaypointsChanged = 1;
    WaypointList[static_cast<std::size_t>(row) - 1] = std::move(w);
    WaypointRowTyped(static_cast<std::size_t>(row) - 1);
    RefreshOverlays();
    return 0;
}

int cb_SaveWaypoints(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    std::string path;
    const int chosen = FileSelectPopup("", "*.wpt", "*.wpt;*.csv", "Save waypoint list",
                                       VAL_SAVE_BUTTON, 0, 0, 1, 1, path);
    if (chosen != VAL_EXISTING_FILE_SELECTED && chosen != VAL_NEW_FILE_SELECTED)
        return 0;
    WaypointPathName = path;
    if (!WriteListFile(path)) {
        MessagePopup("Error", "Could not save to that file.");
        return 0;
    }
    WaypointsChanged = 0;
    return 0;
}

int cb_LoadWaypoints(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    AskToSave();
    std::string path;
    const int chosen = FileSelectPopup("", "*.wpt", "*.wpt;*.csv", "Select a waypoint list file",
                                       VAL_SELECT_BUTTON, 0, 0, 1, 0, path);
    if (chosen != VAL_EXISTING_FILE_SELECTED)
        return 0;
    WaypointPathName = path;
    WaypointList.clear();
    std::string text;
    switch (ReadSmallFile(path, ListFile, text)) {
    case SmallFileRead::Read:
        break;
    case SmallFileRead::CannotRead:
        MessagePopup("Error", "Could not read file");
        return 0;
    case SmallFileRead::TooLarge:
        MessagePopup("Error", "Could not read file: it holds more than 16 MiB, which is more than "
                              "any waypoint list.");
        return 0;
    }
    WaypointFileContent content = ParseWaypoints(text);
    text = {};
    if (content.list.empty())
        MessagePopup("Warning!", "This file holds no waypoint.\nA waypoint is a line of four "
                                 "fields: Y or N, X or Lat, Y or Lon, Label.");
    if (content.latLonLines > 0 && !UsingGrid())
        MessagePopup("Warning!", "Your Waypoint file contains Lat/Lon coordinates\nbut you haven't "
                                 "loaded a grid definition file.\nThose waypoints will be ignored");
    WaypointList = std::move(content.list);
    WaypointsChanged = 0;
    DeleteTableRows(PnlWP, WP_TABLE, 1, -1);
    RefreshOverlays();
    return 0;
}

int cb_WaypointColor(int panel, int control, int event, void *, int, int)
{
    return ColorControl(panel, control, event, ColorRows[0],
                        "Color of the text labels for the waypoints");
}

int cb_WaypointBcg(int panel, int control, int event, void *, int, int)
{
    return ColorControl(panel, control, event, ColorRows[1], "Background color for the waypoints");
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cbm_Waypoints", .menu = cbm_Waypoints},
    {.name = "cbp_Waypoints", .panel = cbp_Waypoints},
    {.name = "cb_Table", .ctrl = cb_Table},
    {.name = "cb_LoadWaypoints", .ctrl = cb_LoadWaypoints},
    {.name = "cb_SaveWaypoints", .ctrl = cb_SaveWaypoints},
    {.name = "cb_WaypointColor", .ctrl = cb_WaypointColor},
    {.name = "cb_WaypointBcg", .ctrl = cb_WaypointBcg},
    {.name = "cb_WaypointsOK", .ctrl = cb_WaypointsOK},
};
}  // namespace
const CallbackTable WaypointWindowCallbacks = MakeCallbackTable(Rows);
