#pragma once
// The commands of the menu bar that no window owns: open, and (to come) save, print, copy and
// the palettes; with the settings they follow.

#include <string>

#include "platform/UserInterface.h"

// A path to open without asking: the first command-line argument or the first dropped
// file; the open command takes it and sets it back to none (null).
extern const char *ArgvFile;

extern std::string PathName;   // full path of the last opened file (at most 259 bytes)
extern std::string TxtAuthor;  // PNG author text (at most 255 bytes)
extern int JpgComp;            // JPEG quality 0..100
extern int PngComp;            // PNG compression level 0..9
extern float PngGamma;
extern float PngResolution;  // pixels per millimetre
extern int PngInterlace;
extern int PngAlpha32;

void cbm_Open(int menuBar, int menuItem, void *callbackData, int panel);

// The path the last open command took ("" until one took a file).
const std::string &OpenedPath();
// Forgets it (for a fresh start of the program in the same process).
void ForgetOpenedPath();

extern const CallbackTable CommandCallbacks;
