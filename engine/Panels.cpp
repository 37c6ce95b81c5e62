/*
 * Shared panel handles, all -1 until loaded; the menu bar starts at 0.
 */
#include "engine/Panels.h"

int PnlView = -1, PnlCtrl = -1, PnlHist = -1, PnlOpt = -1, PnlOgl = -1, PnlMap = -1,
    PnlPrf = -1, PnlGrid = -1, PnlWP = -1, PnlProp = -1;
int Menu = 0;
