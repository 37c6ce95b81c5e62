#pragma once
// The line-profile window. NOT BUILT YET: its size handler and the profile do nothing.

#include "platform/UserInterface.h"

// Computes and plots the profile between the two profile points (display/Annotations.h) when
// both are set. Not built yet: does nothing.
void ComputeProfile();

int cbp_Profile(int panel, int event, void *callbackData, int eventData1, int eventData2);

extern const CallbackTable ProfileWindowCallbacks;
