// The Filters menu's commands.

#include "app/FilterCommands.h"

#include "app/FilterPopups.h"
#include "app/HistogramWindow.h"
#include "app/Tessaview.h"
#include "display/Histograms.h"
#include "engine/Geometry.h"
#include "filters/GraphicFilter.h"
#include "resources/Panels.h"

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
const CallbackEntry Rows[] = {
    {.name = "cbm_Filter1x1", .menu = cbm_Filter1x1},
    {.name = "cbm_Filter1C", .menu = cbm_Filter1C},
    {.name = "cbm_Filter3x3", .menu = cbm_Filter3x3},
    {.name = "cbm_Filter5x5", .menu = cbm_Filter5x5},
};
}  // namespace
const CallbackTable FilterCommandCallbacks = MakeCallbackTable(Rows);
