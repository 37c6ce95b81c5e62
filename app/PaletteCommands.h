#pragma once
// The View menu's palette commands: 8-bit pictures shown through a palette loaded from a ".pal"
// file (display/Palette.h), or through the grey ramp again. The check marks of the two items
// show which is in force; both items are dimmed unless the pictures are 8-bit.

#include "platform/UserInterface.h"

// Asks for a ".pal" file and makes its 256 colours the colour table; the view is marked stale
// and rebuilt at once when AutoUpdate is on (the thumbnail keeps its colours until its next
// build). A cancelled dialog changes nothing; a file that cannot be opened says "Could not open
// Palette file, sorry" and keeps the palette in force. An invalid file says so, and the grey
// ramp is in force afterwards, with the check marks saying so (shown at the next build). Only
// the first 16 MiB of a file are read.
void cbm_LoadPalette(int menuBar, int menuItem, void *callbackData, int panel);
// Back to the grey ramp: the colour table is freed (the next build makes the ramp), the grey
// item checked, the view marked stale and rebuilt at once when AutoUpdate is on.
void cbm_GreyPalette(int menuBar, int menuItem, void *callbackData, int panel);

extern const CallbackTable PaletteCommandCallbacks;
