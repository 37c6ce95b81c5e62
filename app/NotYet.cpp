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
    {.name = "cb_OptionsCancel", .ctrl = NotYetCtrl},
    {.name = "cb_OptionsHelp", .ctrl = NotYetCtrl},
    {.name = "cb_OptionsOK", .ctrl = NotYetCtrl},
    {.name = "cbm_About", .menu = NotYetMenu},
    {.name = "cbm_CopyOGL", .menu = NotYetMenu},
    {.name = "cbm_GreyPalette", .menu = NotYetMenu},
    {.name = "cbm_LoadPalette", .menu = NotYetMenu},
    {.name = "cbm_OGL", .menu = NotYetMenu},
    {.name = "cbm_Options", .menu = NotYetMenu},
    {.name = "cbm_PrintOgl", .menu = NotYetMenu},
    {.name = "cbm_QuickHelp", .menu = NotYetMenu},
    {.name = "cbm_SaveOglAs", .menu = NotYetMenu},
    {.name = "cbm_Website", .menu = NotYetMenu},
};

}  // namespace

const CallbackTable NotYetCallbacks = MakeCallbackTable(Rows);
