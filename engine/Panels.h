#pragma once
// Handles of the program's panels and of the control window's menu bar, shared by all the
// code that draws into them or fills them. The start-up code loads the panels and sets them
// (negative: not loaded).

extern int PnlView;   // view window
extern int PnlCtrl;   // control window, owner of the menu bar
extern int PnlHist;   // histogram window
extern int PnlOpt;    // options dialog
extern int PnlOgl;    // 3D window
extern int PnlMap;    // mapping dialog
extern int PnlPrf;    // profile window
extern int PnlGrid;   // Grid dialog
extern int PnlWP;     // waypoint window
extern int PnlProp;   // image-properties dialog
extern int Menu;      // menu bar of the control window
