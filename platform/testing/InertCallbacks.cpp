// Callbacks that answer nothing.

#include "platform/testing/InertCallbacks.h"

#include "platform/UserInterface.h"

namespace {

// Each ignores its arguments and returns 0, so events routed to the name do nothing.
int InertCtrl(int, int, int, void *, int, int)
{
    return 0;
}
int InertPanel(int, int, void *, int, int)
{
    return 0;
}
void InertMenu(int, int, void *, int) {}

}  // namespace

void RegisterInertCallback(const char *name)
{
    // All three kinds go under the one name, so whichever kind the resource file asks for is
    // found.
    RegisterCtrlCallback(name, InertCtrl);
    RegisterPanelCallback(name, InertPanel);
    RegisterMenuCallback(name, InertMenu);
}
