// Stand-ins for routines of the control window and of the picture commands that the view
// window calls and that are written alongside it; each does nothing until its own file holds
// the real one, and then this file goes.

#include "app/ControlWindow.h"
#include "app/PictureCommands.h"

void QuitTessaview() {}

void cbm_SaveViewAs(int, int, void *, int) {}
