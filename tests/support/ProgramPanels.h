#pragma once
// The program's panels for tests that draw into them or drive them: every panel of Tessaview.uir
// loaded into its handle, and a positioned read that counts its calls.

#include <cstddef>
#include <cstdint>

// Registers a do-nothing callback of each kind for every callback name Tessaview.uir uses, for
// the tests of the floors below the windows (the windows are tested with the program's own).
void RegisterInertCallbacks();

// Loads every panel of Tessaview.uir into its handle, in the program's order, and takes the
// control window's menu bar into Menu; a panel that does not load fails the test. The callbacks
// the file names must be registered first.
void LoadProgramPanels();
// Discards the loaded panels; every handle and Menu back to 0.
void DiscardProgramPanels();

// A positioned read that counts its calls in ReadsSeen (install it as RawPositionedRead; put
// SystemPositionedRead back afterwards).
extern int ReadsSeen;
long long CountReads(int fd, void *buffer, size_t count, int64_t offset);
