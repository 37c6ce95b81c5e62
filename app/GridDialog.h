#pragma once
// The Grid dialog: loads a map projection description (".mpp", ".gpd"), takes the image's corners
// in map coordinates and how the latitude/longitude grid is drawn (intervals, limits, label
// positions, colours, lines and labels on or off). The grid values are stored per projection file
// under the file's bare name, the corners per data file; the colours are program settings. A
// modal popup: the menu command fills and shows it, OK takes every control and redraws, Cancel
// drops the edits (what the load button did stays).

#include <span>
#include <string>

#include "app/Settings.h"
#include "platform/Registry.h"
#include "platform/UserInterface.h"

// The key of a projection file's grid values.
RegKeyPath GridSettingsKey(const std::string &gridFileName);
// The eight grid values of a projection file, in their stored order, with the dialog's controls.
std::span<const SettingRow> GridSettings();

void cbm_Grid(int menuBar, int menuItem, void *callbackData, int panel);
int cb_Grid(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int cb_GridOK(int panel, int control, int event, void *callbackData, int eventData1,
              int eventData2);
int cb_GridCancel(int panel, int control, int event, void *callbackData, int eventData1,
                  int eventData2);
int cb_LoadGrid(int panel, int control, int event, void *callbackData, int eventData1,
                int eventData2);

extern const CallbackTable GridDialogCallbacks;
