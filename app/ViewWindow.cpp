// The view window's callbacks.

#include "app/ViewWindow.h"

// Closing the view window ends the program.
int cbp_View(int, int event, void *, int, int)
{
    if (event == EVENT_CLOSE)
        QuitUserInterface(0);
    return 0;
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cbp_View", .panel = cbp_View},
};
}  // namespace
const CallbackTable ViewWindowCallbacks = MakeCallbackTable(Rows);
