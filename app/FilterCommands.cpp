// The Filters menu's commands.

#include "app/FilterCommands.h"

#include "app/FilterPopups.h"
#include "app/HistogramWindow.h"
#include "display/Histograms.h"
#include "engine/Geometry.h"
#include "filters/GraphicFilter.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

int Filter1x1FirstItem = 0, Filter1CFirstItem = 0, Filter3x3FirstItem = 0, Filter5x5FirstItem = 0;
int Filter1x1Item = 0, Filter1CItem = 0, Filter3x3Item = 0, Filter5x5Item = 0;

namespace {

// The check mark leaves the submenu's last choice (its first item before any) for the chosen
// item, which becomes the last choice.
void MoveCheck(int &lastItem, int firstItem, int chosen)
{
    SetMenuBarAttribute(Menu, lastItem ? lastItem : firstItem, ATTR_CHECKED, 0);
    lastItem = chosen;
    SetMenuBarAttribute(Menu, chosen, ATTR_CHECKED, 1);
}

}  // namespace

void cbm_Filter1x1(int, int menuItem, void *callbackData, int)
{
    MoveCheck(Filter1x1Item, Filter1x1FirstItem, menuItem);
    CurFilter1x1 = static_cast<Filter1x1Def *>(callbackData);
    if (CurFilter1x1 == &FilterCustom1x1)
        Filter1x1Popup(CurFilter1x1);
    // The stretch takes its bounds from the histograms, counted only while their window is
    // shown: showing it rebuilds the pictures with them.
    if (CurFilter1x1 == &FilterHistStretch && !HistVisible)
        cbm_Histograms(0, 0, nullptr, 0);
}

void cbm_Filter1C(int, int menuItem, void *callbackData, int)
{
    MoveCheck(Filter1CItem, Filter1CFirstItem, menuItem);
    CurFilter1C = static_cast<Filter1CDef *>(callbackData);
    if (CurFilter1C == &FilterCustom1C)
        Filter1CPopup(CurFilter1C, ImgPixDepth == 32);
}

void cbm_Filter3x3(int, int menuItem, void *callbackData, int)
{
    MoveCheck(Filter3x3Item, Filter3x3FirstItem, menuItem);
    CurFilter3x3 = static_cast<Filter3x3Def *>(callbackData);
    if (CurFilter3x3 == &FilterCustom3x3)
        Filter3x3Popup(CurFilter3x3);
}

void cbm_Filter5x5(int, int menuItem, void *callbackData, int)
{
    MoveCheck(Filter5x5Item, Filter5x5FirstItem, menuItem);
    CurFilter5x5 = static_cast<Filter5x5Def *>(callbackData);
    if (CurFilter5x5 == &FilterCustom5x5)
        Filter5x5Popup(CurFilter5x5);
}

namespace {

// One submenu of the Filters menu: an item titled `title` at the end of the menu, with a
// submenu listing the records of the table. Returns the first record's item, checked.
template <typename Record>
int AppendFilterSubmenu(const char *title, Record *const *table, int count,
                        MenuCallbackPtr callback)
{
    int item = NewMenuItem(Menu, MENU_FILTERS, title, -1, 0, nullptr, nullptr);
    int submenu = NewSubMenu(Menu, item);
    int first = 0;
    for (int i = 0; i < count; i++) {
        int id = NewMenuItem(Menu, submenu, table[i]->Name, -1, 0, callback, table[i]);
        if (i == 0)
            first = id;
    }
    SetMenuBarAttribute(Menu, first, ATTR_CHECKED, 1);
    return first;
}

}  // namespace

void CreateFilterMenus()
{
    Filter1x1FirstItem =
        AppendFilterSubmenu("1x1 Filters", Filters1x1, NbFilters1x1, cbm_Filter1x1);
    Filter1CFirstItem =
        AppendFilterSubmenu("Channel Filters", Filters1C, NbFilters1C, cbm_Filter1C);
    Filter3x3FirstItem =
        AppendFilterSubmenu("3x3 Filters", Filters3x3, NbFilters3x3, cbm_Filter3x3);
    Filter5x5FirstItem =
        AppendFilterSubmenu("5x5 Filters", Filters5x5, NbFilters5x5, cbm_Filter5x5);
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cbm_Filter1x1", .menu = cbm_Filter1x1},
    {.name = "cbm_Filter1C", .menu = cbm_Filter1C},
    {.name = "cbm_Filter3x3", .menu = cbm_Filter3x3},
    {.name = "cbm_Filter5x5", .menu = cbm_Filter5x5},
};
}  // namespace
const CallbackTable FilterCommandCallbacks = MakeCallbackTable(Rows);
