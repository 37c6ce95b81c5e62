// The callbacks still to come, each answering nothing.

#include "app/NotYet.h"

namespace {

int NotYetCtrl(int, int, int, void *, int, int)
{
    return 0;
}
void NotYetMenu(int, int, void *, int) {}

const CallbackEntry Rows[] = {
    {.name = "cb_MappingAlign", .ctrl = NotYetCtrl},
    {.name = "cb_MappingCancel", .ctrl = NotYetCtrl},
    {.name = "cb_MappingEffect", .ctrl = NotYetCtrl},
    {.name = "cb_MappingHeight", .ctrl = NotYetCtrl},
    {.name = "cb_MappingInterpolate", .ctrl = NotYetCtrl},
    {.name = "cb_MappingOK", .ctrl = NotYetCtrl},
    {.name = "cb_MappingPixDepth", .ctrl = NotYetCtrl},
    {.name = "cb_MappingPossibleWH", .ctrl = NotYetCtrl},
    {.name = "cb_MappingSkip", .ctrl = NotYetCtrl},
    {.name = "cb_MappingSkipF", .ctrl = NotYetCtrl},
    {.name = "cb_MappingSwap", .ctrl = NotYetCtrl},
    {.name = "cb_MappingTransform", .ctrl = NotYetCtrl},
    {.name = "cb_MappingWidth", .ctrl = NotYetCtrl},
    {.name = "cb_MissingColor", .ctrl = NotYetCtrl},
    {.name = "cb_OglClose", .ctrl = NotYetCtrl},
    {.name = "cb_OglProperties", .ctrl = NotYetCtrl},
    {.name = "cbm_ApplyMapping", .menu = NotYetMenu},
    {.name = "cbm_CopyOGL", .menu = NotYetMenu},
    {.name = "cbm_OGL", .menu = NotYetMenu},
    {.name = "cbm_PrintOgl", .menu = NotYetMenu},
    {.name = "cbm_SaveOglAs", .menu = NotYetMenu},
};

}  // namespace

const CallbackTable NotYetCallbacks = MakeCallbackTable(Rows);
