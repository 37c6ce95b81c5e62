#pragma once
// Handles of the program's panels and of the control window's menu bar, shared by all the
// code that draws into them or fills them, and the order in which start-up loads the panels
// (negative handle: not loaded).

extern int PnlView;  // view window
extern int PnlCtrl;  // control window, owner of the menu bar
extern int PnlHist;  // histogram window
extern int PnlOpt;   // options dialog
extern int PnlOgl;   // 3D window
extern int PnlMap;   // mapping dialog
extern int PnlPrf;   // profile window
extern int PnlGrid;  // Grid dialog
extern int PnlWP;    // waypoint window
extern int PnlProp;  // image-properties dialog
extern int Menu;     // menu bar of the control window

// One panel to load from "Tessaview.uir": the handle it goes into and its resource number.
struct PanelSlot {
    int *handle;
    int resource;
};
// The ten panels in the order start-up loads them; the first failure ends the start-up.
extern const PanelSlot PanelLoadOrder[10];
