// Start-up and shut-down: the panels, the filter menus, the settings, the event loop.

#include "app/Tessaview.h"

#include "app/Callbacks.h"
#include "app/Commands.h"
#include "app/FilterCommands.h"
#include "app/HistogramWindow.h"
#include "app/ProfileWindow.h"
#include "app/Settings.h"
#include "app/WaypointWindow.h"
#include "display/Buffers.h"
#include "engine/Geometry.h"
#include "geo/Waypoints.h"
#include "platform/OglPlot.h"
#include "platform/ProcessExit.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/OglView.h"

#include <cstdio>

void StoreSettingsWithoutDisplay()
{
    SaveToRegistry();
    if (WaypointsChanged)
        std::fputs("Tessaview: the display went away: the settings are stored, but the unsaved "
                   "waypoints were not saved.\n",
                   stderr);
}

int TessaviewMain(int argc, char *argv[])
{
    if (!InitCVIRTEEx(nullptr, argv, nullptr))
        return -1;
    RegisterTessaviewCallbacks();

    // Panels load in PanelLoadOrder. The first handle that comes back negative ends start-up with
    // -1.
    for (const PanelSlot &p : PanelLoadOrder) {
        *p.handle = LoadPanel(0, "Tessaview.uir", p.resource);
        if (*p.handle < 0) {
            MessagePopup("Error", "File Tessaview.uir missing !");
            return -1;
        }
    }

    Menu = GetPanelMenuBar(PnlCtrl);
    DisplayPanel(PnlCtrl);
    // The timer's tick only arrives once RunUserInterface runs the event loop, and by then
    // ArgvFile has been set below.
    SetCtrlAttribute(PnlCtrl, CTRL_STARTUP_TIMER, ATTR_ENABLED, 1);
    EnableDragAndDrop(PnlCtrl);
    NextHistogram();
    SizeProfile();
    SizeWaypointWindow(PnlWP);
    CreateFilterMenus();
    // Settings are read after the panels are loaded because showing them writes into the options
    // and mapping panels' controls.
    InitFromRegistry();
    // This is registered after the read, so an unplanned exit stores the values that were read
    // rather than the variables' starting values.
    StoreAtUnplannedExit(StoreSettingsWithoutDisplay);
    ArgvFile = argc > 1 ? argv[1] : nullptr;

    OglPanel = PnlOgl;
    OglCtrl = OGLConvertCtrl(PnlOgl, OGL_PLOT);
    if (OglCtrl < 0) {
        char text[256] = "";
        // A negative OglCtrl is the error code whose text is shown. Passing one less than the
        // buffer's size leaves room for the terminating zero.
        OGLGetErrorString(OglCtrl, text, sizeof text - 1);
        MessagePopup("OGLConvertCtrl Error", text);
        ExitProgram(1);
    }
    SetOglControlAttributes();

    RunUserInterface();

    // The settings are stored once the event loop has ended, before the display resources are
    // released.
    SaveToRegistry();
    OGLDiscardCtrl(PnlOgl, OglCtrl);
    CloseRawFile();
    if (ThumbBitmap) {
        DiscardBitmap(ThumbBitmap);
        ThumbBitmap = 0;
    }
    if (ViewBitmap) {
        DiscardBitmap(ViewBitmap);
        ViewBitmap = 0;
    }
    ReleaseBuffer(ColorTable);
    ReleaseBuffer(ViewBits);
    ReleaseBuffer(FilteredBits);
    ReleaseBuffer(ThumbBits);
    DiscardPanel(PnlView);
    DiscardPanel(PnlCtrl);
    DiscardPanel(PnlProp);
    return 0;
}
