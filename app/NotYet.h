#pragma once
// The callbacks that the resource file names but whose windows, dialogs and commands are still
// to come: each answers nothing, so that the panels load with every control in place. A row
// leaves this table for its window's table when that window is built.

#include "platform/UserInterface.h"

extern const CallbackTable NotYetCallbacks;
