#pragma once
// The filter choices of the Filters menu and the custom-filter dialogs.
// NOT BUILT YET: choosing a filter does nothing.

// The callbacks of the four filter submenus' items (set in code, with the item's filter
// record as callback data).
void cbm_Filter1x1(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_Filter1C(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_Filter3x3(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_Filter5x5(int menuBar, int menuItem, void *callbackData, int panel);
