#pragma once
// The Filters menu's commands: choosing the view's point, inter-channel, 3x3 or 5x5 filter.
// A choice moves its submenu's check mark to the chosen item and makes the item's record the
// current filter of its kind; nothing is rebuilt, the view shows the filter at its next build.
// Choosing the histogram stretch while the histogram window is hidden shows that window, which
// rebuilds the pictures so that the stretch gets its bounds. Choosing a custom filter opens its
// dialog (app/FilterPopups.h), which returns once it has ended; its values, too, show at the
// next build. A custom filter whose dialog cannot be loaded leaves the submenu's check and
// current filter as they were.

#include "platform/UserInterface.h"

// The first item of each filter submenu, checked at start (CreateFilterMenus).
extern int Filter1x1FirstItem, Filter1CFirstItem, Filter3x3FirstItem, Filter5x5FirstItem;

// The item last chosen in each submenu, 0 before the first choice (the submenu's first item,
// Filter1x1FirstItem and the like, holds the check mark until then).
extern int Filter1x1Item;
extern int Filter1CItem;
extern int Filter3x3Item;
extern int Filter5x5Item;

// The callbacks of the four submenus' items, given in code with the item's record as callback
// data (CreateFilterMenus).
void cbm_Filter1x1(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_Filter1C(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_Filter3x3(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_Filter5x5(int menuBar, int menuItem, void *callbackData, int panel);

// Appends the four filter submenus to the Filters menu, each listing its table of records
// (filters/GraphicFilter.h) with the record as its item's callback data, the first one checked.
void CreateFilterMenus();

extern const CallbackTable FilterCommandCallbacks;
