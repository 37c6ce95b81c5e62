// The 3D window's callbacks; the 3D view comes later.

#include "app/OglWindow.h"

int cbp_OGL(int, int, void *, int, int)
{
    return 0;
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cbp_OGL", .panel = cbp_OGL},
};
}  // namespace
const CallbackTable OglWindowCallbacks = MakeCallbackTable(Rows);
