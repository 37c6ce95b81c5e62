#pragma once
// The 3D window. NOT BUILT YET: its panel callback does nothing.

#include "platform/UserInterface.h"

int cbp_OGL(int panel, int event, void *callbackData, int eventData1, int eventData2);

extern const CallbackTable OglWindowCallbacks;
