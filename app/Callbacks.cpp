// The callbacks the resource files name, bound by name before the panels are loaded.

#include "app/Commands.h"
#include "app/Tessaview.h"
#include "geo/Grid.h"
#include "platform/UserInterface.h"
#include "view3d/OglView.h"

namespace {

// Commands whose windows and dialogs are still to come answer nothing yet; the names are
// bound so that the panels load and every control is in place.
int NotYetCtrl(int, int, int, void *, int, int) { return 0; }
int NotYetPanel(int, int, void *, int, int) { return 0; }
void NotYetMenu(int, int, void *, int) {}

const char *const NotYetCtrlNames[] = {
    "cb_Align", "cb_Cancel", "cb_Click", "cb_CloseHist", "cb_Effect", "cb_Extrema", "cb_Grid",
    "cb_GridCancel", "cb_GridOK", "cb_Height", "cb_HistF", "cb_HistT", "cb_HistV", "cb_LoadGrid",
    "cb_LoadWaypoints", "cb_MappingAlign", "cb_MappingCancel", "cb_MappingEffect",
    "cb_MappingHeight", "cb_MappingInterpolate", "cb_MappingOK", "cb_MappingPixDepth",
    "cb_MappingPossibleWH", "cb_MappingSkip", "cb_MappingSkipF", "cb_MappingSwap",
    "cb_MappingTransform", "cb_MappingWidth", "cb_MinMax", "cb_MissingColor", "cb_Move",
    "cb_OglClose", "cb_OglProperties", "cb_OptionsCancel", "cb_OptionsHelp", "cb_OptionsOK",
    "cb_OptionsUnit", "cb_PixDepth", "cb_PossibleWH", "cb_ProfileClose", "cb_ProfileProperties",
    "cb_PropOK", "cb_SaveWaypoints", "cb_Scaling", "cb_Signed", "cb_Skip", "cb_SkipF",
    "cb_Swap", "cb_Table", "cb_Thumbnail", "cb_UpdateView", "cb_View", "cb_WaypointBcg",
    "cb_WaypointColor", "cb_WaypointsOK", "cb_Width", "cb_Zoom",
};
const char *const NotYetPanelNames[] = {"cbp_Histograms", "cbp_Properties"};
const char *const NotYetMenuNames[] = {
    "cbm_About", "cbm_ApplyMapping", "cbm_CopyOGL", "cbm_CopyThumbnail", "cbm_CopyView",
    "cbm_GreyPalette", "cbm_Grid", "cbm_Histograms", "cbm_LoadPalette", "cbm_OGL",
    "cbm_Options", "cbm_PrintOgl", "cbm_PrintThumbnail", "cbm_PrintView", "cbm_Properties",
    "cbm_QuickHelp", "cbm_Resample", "cbm_SaveOglAs", "cbm_SaveThumbnailAs", "cbm_SaveViewAs",
    "cbm_Skip", "cbm_Waypoints", "cbm_Website",
};

} // namespace

// Ending the program. The quit button discards the waypoint window first, so that it can
// ask to save a changed list; the quit command and the close boxes of the control and view
// windows end the loop at once.
int cb_Quit(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        DiscardPanel(PnlWP);
        QuitUserInterface(0);
    }
    return 0;
}

void cbm_Quit(int, int, void *, int)
{
    QuitUserInterface(0);
}

int cbp_Ctrl(int, int event, void *, int, int)
{
    if (event == EVENT_CLOSE)
        QuitUserInterface(0);
    return 0;
}

int cbp_View(int, int event, void *, int, int)
{
    if (event == EVENT_CLOSE)
        QuitUserInterface(0);
    return 0;
}

void RegisterTessaviewCallbacks()
{
    RegisterCtrlCallback("cb_Argv", cb_Argv);
    RegisterCtrlCallback("cb_Quit", cb_Quit);
    RegisterMenuCallback("cbm_Open", cbm_Open);
    RegisterMenuCallback("cbm_Quit", cbm_Quit);
    RegisterPanelCallback("cbp_Ctrl", cbp_Ctrl);
    RegisterPanelCallback("cbp_View", cbp_View);
    RegisterPanelCallback("cbp_Profile", cbp_Profile);
    RegisterPanelCallback("cbp_Waypoints", cbp_Waypoints);
    RegisterPanelCallback("cbp_OGL", cbp_OGL);
    for (const char *name : NotYetCtrlNames)
        RegisterCtrlCallback(name, NotYetCtrl);
    for (const char *name : NotYetPanelNames)
        RegisterPanelCallback(name, NotYetPanel);
    for (const char *name : NotYetMenuNames)
        RegisterMenuCallback(name, NotYetMenu);
}
