// The Grid dialog and the loading of a projection file.

#include "app/GridDialog.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "app/FileSettings.h"
#include "app/HelpBox.h"
#include "display/Overlays.h"
#include "display/ViewActions.h"
#include "engine/Files.h"
#include "engine/Geometry.h"
#include "geo/Grid.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// The eight grid values, each with its stored name, its variable and the control on PnlGrid that
// shows and takes it. HoldStoredGridValues pairs these rows by position with its own table of
// start values, so the order here must not change; its static_assert checks only that the counts
// match.
const SettingRow GridRows[] = {
    {"LatInterval", &LatInterval, &PnlGrid, GRID_LAT_INTERVAL},
    {"LonInterval", &LonInterval, &PnlGrid, GRID_LON_INTERVAL},
    {"LatMin", &LatMin, &PnlGrid, GRID_LAT_MIN},
    {"LonMin", &LonMin, &PnlGrid, GRID_LON_MIN},
    {"LatMax", &LatMax, &PnlGrid, GRID_LAT_MAX},
    {"LonMax", &LonMax, &PnlGrid, GRID_LON_MAX},
    {"LatPref", &LatPref, &PnlGrid, GRID_LAT_PREF},
    {"LonPref", &LonPref, &PnlGrid, GRID_LON_PREF},
};

// The dialog's other controls and the variables they edit (stored elsewhere, or not at all).
const SettingRow ColorControls[] = {
    {"GridColor", &GridColor, &PnlGrid, GRID_COLOR},
    {"GridBcgColor", &GridBcgColor, &PnlGrid, GRID_BCG_COLOR},
};
// The line and label switches. OK takes them from their boxes through this table, but cbm_Grid
// shows them through ShowSwitches instead, which shows them off while no projection is loaded.
const SettingRow SwitchControls[] = {
    {"DoGrid", &DoGrid, &PnlGrid, GRID_DRAW_LINES},
    {"DoGridLabel", &DoGridLabel, &PnlGrid, GRID_DRAW_LABELS},
};
// The image's corners. OK takes them here, but stores FileCornerSettings under the data file's
// key, not these rows under the projection file's key.
const SettingRow CornerControls[] = {
    {"UpLeftX", &UpLeftX, &PnlGrid, GRID_UP_LEFT_X},
    {"UpLeftY", &UpLeftY, &PnlGrid, GRID_UP_LEFT_Y},
    {"LowRightX", &LowRightX, &PnlGrid, GRID_LOW_RIGHT_X},
    {"LowRightY", &LowRightY, &PnlGrid, GRID_LOW_RIGHT_Y},
};

// The two switches as the boxes show them, dimmed while no projection is loaded.
void ShowSwitches(int lines, int labels)
{
    // 1 (dimmed) while GridLoaded reports no projection, 0 otherwise. The values shown are
    // whatever the caller passes; each caller passes 0 for a switch when nothing is loaded.
    const int dimmed = GridLoaded() ? 0 : 1;
    SetCtrlVal(PnlGrid, GRID_DRAW_LINES, lines);
    SetCtrlVal(PnlGrid, GRID_DRAW_LABELS, labels);
    SetCtrlAttribute(PnlGrid, GRID_DRAW_LINES, ATTR_DIMMED, dimmed);
    SetCtrlAttribute(PnlGrid, GRID_DRAW_LABELS, ATTR_DIMMED, dimmed);
}

// The grid values as a projection's stored settings gave them, held to what the dialog's controls
// can hold (a damaged or hand-edited store may give anything): an interval that is not positive,
// or a value that is not a number, is read as its start value.
void HoldStoredGridValues()
{
    const double start[] = {StartLatInterval, StartLonInterval, StartLatMin,  StartLonMin,
                            StartLatMax,      StartLonMax,      StartLatPref, StartLonPref};
    static_assert(std::size(start) == std::size(GridRows));
    for (std::size_t i = 0; i < std::size(GridRows); ++i) {
        // Each row's variable is reached through its double pointer and corrected in place, so the
        // global grid value itself changes, not a copy.
        double &v = **std::get_if<double *>(&GridRows[i].variable);
        const bool interval =
            GridRows[i].control == GRID_LAT_INTERVAL || GridRows[i].control == GRID_LON_INTERVAL;
        // For example, a stored LatInterval of 0, -5 or NaN becomes StartLatInterval. A negative
        // minimum, maximum or preferred value (say -90) passes this test, since only the two
        // intervals must be positive.
        if (!std::isfinite(v) || (interval && !(v > 0)))
            v = start[i];
        // The control's own range then bounds the value: with a range of -90 to 90, a stored 120
        // becomes 90.
        double lowest = 0, highest = 0;
        GetCtrlAttribute(PnlGrid, GridRows[i].control, ATTR_MIN_VALUE, &lowest);
        GetCtrlAttribute(PnlGrid, GridRows[i].control, ATTR_MAX_VALUE, &highest);
        // std::clamp requires its low bound not above its high bound, so a control whose minimum
        // reads above its maximum leaves the value unclamped.
        if (lowest <= highest)
            v = std::clamp(v, lowest, highest);
    }
}

// The help texts that cb_Grid shows on a right click, picked per control by ControlHelp.
constexpr const char *IntervalHelp =
    "The interval and Min/Max boxes\ncontrol the drawing of the grid.\nInterval is the instance in "
    "\xC2\xB0 between each line\nMin/Max are the limits to draw: +-90 for lat, +-180 for lon";
constexpr const char *PrefHelp =
    "Those are the prefered parallels and meridians\nwhere the grid labels should be displayed.\n"
    "In case they are outside the screen, other positions will be tried\ntrying to stay close.";
constexpr const char *ColorHelp = "Color of the grid, its text and the background behind";
constexpr const char *CornerHelp =
    "Corners of the image in metric\nThis should be specified in the .hdr file";
constexpr const char *SwitchHelp = "Wether to draw the grid and/or the associated labels";

// Maps each control of the dialog that has help to its text. Any other control gives nullptr, so
// cb_Grid shows nothing for it.
const char *ControlHelp(int control)
{
    switch (control) {
    case GRID_LAT_INTERVAL:
    case GRID_LON_INTERVAL:
    case GRID_LAT_MIN:
    case GRID_LON_MIN:
    case GRID_LAT_MAX:
    case GRID_LON_MAX:
        return IntervalHelp;
    case GRID_LAT_PREF:
    case GRID_LON_PREF:
        return PrefHelp;
    case GRID_COLOR:
    case GRID_BCG_COLOR:
        return ColorHelp;
    case GRID_UP_LEFT_X:
    case GRID_UP_LEFT_Y:
    case GRID_LOW_RIGHT_X:
    case GRID_LOW_RIGHT_Y:
        return CornerHelp;
    case GRID_DRAW_LABELS:
    case GRID_DRAW_LINES:
        return SwitchHelp;
    default:
        return nullptr;
    }
}

}  // namespace

// The key is RegPath with the projection file's bare name below it. Two projection files with the
// same bare name in different folders therefore share one set of grid values.
RegKeyPath GridSettingsKey(const std::string &gridFileName)
{
    return RegKey(RegKeyPath(RegPath), gridFileName);
}

// A view of GridRows, in the order the values are stored.
std::span<const SettingRow> GridSettings()
{
    return GridRows;
}

// Fills the dialog in this order: colours, switches, grid values, corners; InstallPopup then shows
// it.
void cbm_Grid(int, int, void *, int)
{
    ShowSettings(ColorControls);
    const int loaded = GridLoaded();
    // Only the boxes show off while nothing is loaded; DoGrid and DoGridLabel keep their values
    // until OK takes the boxes back into them.
    ShowSwitches(DoGrid && loaded ? 1 : 0, DoGridLabel && loaded ? 1 : 0);
    ShowSettings(GridRows);
    ShowSettings(CornerControls);
    InstallPopup(PnlGrid);
}

// A right click shows help and nothing else. A commit closes the popup, takes all four tables from
// their controls, stores what has a name to store under, then redraws.
int cb_GridOK(int, int, int event, void *, int, int)
{
    if (ShowHelp(event, {"Grid Help", "Right click on the various controls to get help on the "
                                      "Grid parameters"}))
        return 0;
    if (event != EVENT_COMMIT)
        return 0;
    RemovePopup(0);
    TakeSettings(ColorControls);
    TakeSettings(SwitchControls);
    TakeSettings(GridRows);
    TakeSettings(CornerControls);
    // An empty name means no projection file was chosen. The grid values are then not stored but
    // still take effect for this session; the same holds for the corners when no data file is
    // open.
    if (!GridFileName.empty())
        WriteSettings(GridSettingsKey(GridFileName), GridRows);
    if (!FileName.empty())
        WriteSettings(FileSettingsKey(FileName), FileCornerSettings());
    // Both calls run after every take, so they work on the edited values.
    AnnounceGridCuts();
    RefreshOverlays();
    return 0;
}

// Only closes. The variables keep their old values, and the next cbm_Grid shows those again, so
// the edits are lost.
int cb_GridCancel(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        RemovePopup(0);
    return 0;
}

int cb_LoadGrid(int, int, int event, void *, int, int)
{
    if (ShowHelp(event,
                 {"Help Grid", "Select a Map Projection Parameters (.mpp) or\nGrid "
                               "Parameter Definition (.gpd) file.\n(see mapx documentation)"}))
        return 0;
    if (event != EVENT_COMMIT)
        return 0;
    // Everything is reset before the file dialog opens. A cancelled choice therefore leaves no
    // projection loaded, both switches and the menu check off, and the name box empty.
    UnloadGridMap();
    DoGrid = 0;
    DoGridLabel = 0;
    SetCtrlVal(PnlGrid, GRID_DRAW_LINES, 0);
    SetCtrlVal(PnlGrid, GRID_DRAW_LABELS, 0);
    SetMenuBarAttribute(Menu, MENU_GRID, ATTR_CHECKED, 0);
    SetCtrlVal(PnlGrid, GRID_FILE_NAME, "");

    std::string path;
    const int chosen = FileSelectPopup("", "*.mpp;*.gpd", "*.mpp;*.gpd",
                                       "Select a map projection or grid parameters file",
                                       VAL_SELECT_BUTTON, 0, 0, 1, 0, path);
    // The path is kept even when the choice is cancelled or is not an existing file.
    GridPathName = path;
    if (chosen != VAL_EXISTING_FILE_SELECTED)
        return 0;

    LoadGridMap(GridPathName);
    // DoGrid, DoGridLabel and the menu check all follow the load's result: all on after a load
    // that worked, all off when LoadGridMap left nothing loaded.
    const int loaded = GridLoaded();
    SetMenuBarAttribute(Menu, MENU_GRID, ATTR_CHECKED, loaded);
    DoGrid = loaded;
    DoGridLabel = loaded;
    ShowSwitches(DoGrid, DoGridLabel);
    // The bare name is both what the dialog shows and the key the grid values are stored under.
    GridFileName = BareName(GridPathName);
    SetCtrlVal(PnlGrid, GRID_FILE_NAME, GridFileName);
    if (!GridFileName.empty()) {
        // Stored values replace the current ones only when there is a name to look them up by.
        // HoldStoredGridValues corrects them before AnnounceGridCuts uses them.
        ReadSettings(GridSettingsKey(GridFileName), GridRows);
        HoldStoredGridValues();
        AnnounceGridCuts();
    }
    // Shown in every case, so the boxes match the variables whether or not stored values were
    // read.
    ShowSettings(GridRows);
    return 0;
}

// Help only: a right click on any control that ControlHelp knows opens its text. Commits do
// nothing here, because every value is taken at OK.
int cb_Grid(int, int control, int event, void *, int, int)
{
    if (const char *help = ControlHelp(control))
        ShowHelp(event, {"Help Grid", help});
    return 0;
}

namespace {
// Binds each callback name to its function: .menu entries are menu-item callbacks, .ctrl entries
// are control callbacks.
const CallbackEntry Rows[] = {
    {.name = "cbm_Grid", .menu = cbm_Grid},       {.name = "cb_Grid", .ctrl = cb_Grid},
    {.name = "cb_GridOK", .ctrl = cb_GridOK},     {.name = "cb_GridCancel", .ctrl = cb_GridCancel},
    {.name = "cb_LoadGrid", .ctrl = cb_LoadGrid},
};
}  // namespace
const CallbackTable GridDialogCallbacks = MakeCallbackTable(Rows);
