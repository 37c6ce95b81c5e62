#pragma once
// The open command, with the settings it follows.

#include <string>

#include "platform/UserInterface.h"

// A path to open without asking: the first command-line argument or the first dropped
// file; the open command takes it and sets it back to none (null).
extern const char *ArgvFile;

extern std::string PathName;  // full path of the last opened file (at most 259 bytes stored)

// Makes a raw file the open data file: ArgvFile when set, else the one chosen in a file dialog
// ("*.raw;*.bin"; a cancelled dialog changes nothing). Closes the previous file, resets what
// belongs to it (3D view, profile points, view, profile and 3D windows, SavePath), opens the
// file ("Could not read file" on failure, leaving no file open and the properties command
// dimmed), reads the settings stored for its name and shows the image-properties dialog.
void cbm_Open(int menuBar, int menuItem, void *callbackData, int panel);

extern const CallbackTable CommandCallbacks;
