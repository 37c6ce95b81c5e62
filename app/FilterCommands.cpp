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

// A submenu's item chosen: the check moves to it and its record becomes the current filter of its
// kind; the custom record then opens its dialog (`open`). A dialog that cannot be opened (its
// resource file could not be loaded, which it said) puts the submenu's choice back as it was.
template <typename Record, typename Open>
void Choose(int &lastItem, int firstItem, int chosen, Record *&current, void *record,
            const Record &custom, Open open)
{
    const int previousItem = lastItem;
    Record *const previous = current;
    MoveCheck(lastItem, firstItem, chosen);
    current = static_cast<Record *>(record);
    if (current != &custom || open(current) >= 0)
        return;
    MoveCheck(lastItem, firstItem, previousItem ? previousItem : firstItem);
    lastItem = previousItem;
    current = previous;
}

}  // namespace

void cbm_Filter1x1(int, int menuItem, void *callbackData, int)
{
    Choose(Filter1x1Item, Filter1x1FirstItem, menuItem, CurFilter1x1, callbackData, FilterCustom1x1,
           Filter1x1Popup);
    // The stretch takes its bounds from the histograms, counted only while their window is
    // shown: showing it rebuilds the pictures with them.
    if (CurFilter1x1 == &FilterHistStretch && !HistVisible)
        cbm_Histograms(0, 0, nullptr, 0);
}

void cbm_Filter1C(int, int menuItem, void *callbackData, int)
{
    Choose(Filter1CItem, Filter1CFirstItem, menuItem, CurFilter1C, callbackData, FilterCustom1C,
           [](Filter1CDef *record) { return Filter1CPopup(record, ImgPixDepth == 32); });
}

void cbm_Filter3x3(int, int menuItem, void *callbackData, int)
{
    Choose(Filter3x3Item, Filter3x3FirstItem, menuItem, CurFilter3x3, callbackData, FilterCustom3x3,
           Filter3x3Popup);
}

void cbm_Filter5x5(int, int menuItem, void *callbackData, int)
{
    Choose(Filter5x5Item, Filter5x5FirstItem, menuItem, CurFilter5x5, callbackData, FilterCustom5x5,
           Filter5x5Popup);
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
