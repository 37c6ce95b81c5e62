#pragma once
// The program's panels for tests that draw into them or drive them: every panel of Tessaview.uir
// loaded into its handle, and a positioned read that counts its calls.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "resources/Panels.h"
#include "support/ControlValues.h"

// Registers a do-nothing callback of each kind for every callback name Tessaview.uir uses, for
// the tests of the floors below the windows (the windows are tested with the program's own).
void RegisterInertCallbacks();

// Loads the panels of Tessaview.uir into their handles, in the program's order: every one, or
// only those of the resources given (RES_PNL_...); with the control window, takes its menu bar
// into Menu. A panel that does not load fails the test. The callbacks the file names must be
// registered first: RegisterInertCallbacks, or the program's own.
void LoadProgramPanels(std::initializer_list<int> only = {});
// Discards the loaded panels; every handle and Menu back to 0.
void DiscardProgramPanels();
// One panel of Tessaview.uir as the file lays it out, loaded afresh into a handle of its own
// (not the program's; the caller discards it). A panel that does not load fails the test.
int LoadProgramPanel(int resource);

// An attribute of an item of the program's menu bar (Menu): an int unless asked for another type.
template <typename T = int> T MenuItemAttr(int item, int attribute)
{
    return MenuBarAttr<T>(Menu, item, attribute);
}

// A positioned read that counts its calls in ReadsSeen (install it as RawPositionedRead; put
// SystemPositionedRead back afterwards).
extern int ReadsSeen;
long long CountReads(int fd, void *buffer, size_t count, int64_t offset);
