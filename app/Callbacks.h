#pragma once
// Every callback the resource files name, as the list of the windows' callback tables.

#include <span>

#include "platform/UserInterface.h"

// The tables, one per window or command file.
std::span<const CallbackTable> TessaviewCallbackTables();

// Registers every row of every table (done by TessaviewMain before the panels are loaded).
void RegisterTessaviewCallbacks();
