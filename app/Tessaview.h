#pragma once
// Start-up and shut-down of the viewer, and the handles every window's code shares.

#include <string>

#include "engine/Panels.h"

// Resource numbers of the panels, controls and menus the start-up code uses.
enum {
    RES_PNL_CTRL = 1, RES_PNL_GRID = 2, RES_PNL_HIST = 3, RES_PNL_MAP = 4, RES_PNL_OGL = 5,
    RES_PNL_OPT = 6, RES_PNL_PRF = 8, RES_PNL_PROP = 9, RES_PNL_VIEW = 10, RES_PNL_WP = 11,
};
enum { CTRL_STARTUP_TIMER = 25, CTRL_THUMBNAIL = 19, CTRL_OGL_PLACEHOLDER = 4 };
enum { MENU_FILTERS = 24 };

// A path to open without asking: the first command-line argument or the first dropped
// file; the open command takes it and sets it back to none (null).
extern const char *ArgvFile;

// The first item of each filter submenu, checked at start.
extern int Filter1x1FirstItem, Filter1CFirstItem, Filter3x3FirstItem, Filter5x5FirstItem;

// The program's entry point: loads the panels, runs the event loop, stores the settings.
// 0 after a normal end, -1 when the user interface cannot start or a panel cannot be loaded.
int TessaviewMain(int argc, char *argv[]);

// Appends the four filter submenus to the Filters menu.
void CreateFilterMenus();

// Registers every callback named in the resource files (done by TessaviewMain before the
// panels are loaded).
void RegisterTessaviewCallbacks();

int cb_Argv(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
