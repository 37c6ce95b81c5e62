#pragma once

// Tab sheets (platform/UserInterface.h).

#include <initializer_list>
#include "platform/UiBasics.h"

// ---------------------------------------------------------------------------------------
// Tab sheets: a canvas turned into a tab control whose sheets are child panels.

inline constexpr int ATTR_EASY_TAB_ACTIVE_PANEL = 1900;  // int panel handle of the shown sheet

// Turns the canvas into a tab control at its place; returns the tab control's id (the
// canvas's own) or an error.
int EasyTab_ConvertFromCanvas(int panel, int canvas);
struct EasyTabSheet {
    int resourceId;
    int *panelHandle;  // receives the loaded panel's handle
};
// Loads the panels of the file as child panels of `panel` and adds them as sheets, in
// order (each tab shows its panel's title). On a failure the sheets loaded so far stay.
int EasyTab_LoadPanels(int panel, int tabCtrl, int row, const char *fileName,
                       std::initializer_list<EasyTabSheet> sheets);
// Adds child panels of `panel` already loaded as sheets.
int EasyTab_AddPanels(int panel, int tabCtrl, int row, std::initializer_list<int> panels);
int EasyTab_SetAttribute(int panel, int tabCtrl, int attribute, int value);
int EasyTab_GetAttribute(int panel, int tabCtrl, int attribute, int *value);
