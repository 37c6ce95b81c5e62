// The panel handles and the panels' load order.

#include "resources/Panels.h"

#include "resources/TessaviewIds.h"

// Every handle starts at -1, the not-loaded mark, until loading through PanelLoadOrder stores a
// real one.
int PnlView = -1, PnlCtrl = -1, PnlHist = -1, PnlOpt = -1, PnlOgl = -1, PnlMap = -1, PnlPrf = -1,
    PnlGrid = -1, PnlWP = -1, PnlProp = -1;
int Menu = 0;

// Slots hold the handles' addresses, so loading writes each handle variable in place.
const PanelSlot PanelLoadOrder[10] = {
    {&PnlView, RES_PNL_VIEW}, {&PnlCtrl, RES_PNL_CTRL}, {&PnlHist, RES_PNL_HIST},
    {&PnlOpt, RES_PNL_OPT},   {&PnlOgl, RES_PNL_OGL},   {&PnlMap, RES_PNL_MAP},
    {&PnlPrf, RES_PNL_PRF},   {&PnlGrid, RES_PNL_GRID}, {&PnlWP, RES_PNL_WP},
    {&PnlProp, RES_PNL_PROP},
};
