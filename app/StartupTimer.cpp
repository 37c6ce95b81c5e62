// The start-up timer's callback and its table.

#include "app/StartupTimer.h"

#include "app/Commands.h"

int cb_Argv(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_TIMER_TICK)
        return 0;
    // Disabling the timer before the open command stops later ticks from running it again, so the
    // command-line file is opened only once.
    SetCtrlAttribute(panel, control, ATTR_ENABLED, 0);
    cbm_Open(0, 0, nullptr, 0);
    return 0;
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cb_Argv", .ctrl = cb_Argv},
};
}  // namespace
const CallbackTable StartupCallbacks = MakeCallbackTable(Rows);
