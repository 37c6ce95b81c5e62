// The control window's callbacks.

#include "app/ControlWindow.h"

#include "resources/Panels.h"

// Ending the program. The quit button discards the waypoint window first, so that it can
// ask to save a changed list; the quit command and the close box of the control window end
// the loop at once.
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

namespace {
const CallbackEntry Rows[] = {
    {.name = "cb_Quit", .ctrl = cb_Quit},
    {.name = "cbm_Quit", .menu = cbm_Quit},
    {.name = "cbp_Ctrl", .panel = cbp_Ctrl},
};
}  // namespace
const CallbackTable ControlWindowCallbacks = MakeCallbackTable(Rows);
