#pragma once
// The commands of the menu bar that no window owns: open, properties, and the Skip and Resample
// reductions, with the settings they follow (the palettes: app/PaletteCommands.h).

#include "platform/UserInterface.h"

// A path to open without asking: the first command-line argument or the first dropped
// file; the open command takes it and sets it back to none (null).
extern const char *ArgvFile;

// Makes a raw file the open data file: ArgvFile when set, else the one chosen in a file dialog
// ("*.raw;*.bin"; a cancelled dialog changes nothing). Closes the previous file, resets what
// belongs to it (3D view, profile points, view, profile and 3D windows, SavePath), opens the
// file ("Could not read file" on failure, leaving no file open and the properties command
// dimmed), reads the settings stored for its name and shows the image-properties dialog.
void cbm_Open(int menuBar, int menuItem, void *callbackData, int panel);

// Shows the image-properties dialog again, as it was left, after hiding the view window, which
// its Cancel shows again when it was shown. Does nothing while no file is open: its OK would
// store a description under a file that failed to open.
void cbm_Properties(int menuBar, int menuItem, void *callbackData, int panel);

// The reduction of the view: Skip takes one sample per block, Resample the block's mean. The
// check mark moves to the chosen item, the view is marked stale and rebuilt at once when
// AutoUpdate is on; choosing the current reduction changes nothing.
void cbm_Skip(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_Resample(int menuBar, int menuItem, void *callbackData, int panel);

extern const CallbackTable CommandCallbacks;
