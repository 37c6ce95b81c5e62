#pragma once
// Handles of the two dialogs whose possible-size lists the engine fills. They are set by the
// start-up code when it loads the panels.
extern int PnlProp;  // image-properties dialog
extern int PnlMap;   // mapping dialog
