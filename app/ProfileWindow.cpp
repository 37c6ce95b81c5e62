// The line-profile window's callbacks; the profile itself comes later.

#include "app/ProfileWindow.h"

void ComputeProfile() {}

int cbp_Profile(int, int, void *, int, int)
{
    return 0;
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cbp_Profile", .panel = cbp_Profile},
};
}  // namespace
const CallbackTable ProfileWindowCallbacks = MakeCallbackTable(Rows);
