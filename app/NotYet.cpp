// The callbacks still to come, each answering nothing.

#include "app/NotYet.h"

namespace {

int NotYetCtrl(int, int, int, void *, int, int)
{
    return 0;
}
void NotYetMenu(int, int, void *, int) {}

const CallbackEntry Rows[] = {
    {.name = "cb_OglClose", .ctrl = NotYetCtrl},
    {.name = "cb_OglProperties", .ctrl = NotYetCtrl},
    {.name = "cbm_CopyOGL", .menu = NotYetMenu},
    {.name = "cbm_OGL", .menu = NotYetMenu},
    {.name = "cbm_PrintOgl", .menu = NotYetMenu},
    {.name = "cbm_SaveOglAs", .menu = NotYetMenu},
};

}  // namespace

const CallbackTable NotYetCallbacks = MakeCallbackTable(Rows);
