#pragma once
// The line-profile window. NOT BUILT YET: its size handler does nothing.

#include "platform/UserInterface.h"

int cbp_Profile(int panel, int event, void *callbackData, int eventData1, int eventData2);

extern const CallbackTable ProfileWindowCallbacks;
