#pragma once
// The options dialog: the program-wide settings that no other dialog edits (the view's update,
// the stretch, the scale bar, the colours, the 3D box, the PNG and JPEG values) and the sizes of
// the thumbnail, the view and the 3D plot. A modal popup; its OK changes the settings in memory,
// which reach the store at the program's end.

#include "platform/UserInterface.h"

// Shows the present sizes of the thumbnail canvas, the view canvas and the 3D plot, the scale
// bar's length and the four colours, then the dialog. The other controls keep what they hold:
// an entry cancelled earlier is still there, and a later OK takes it.
void cbm_Options(int menuBar, int menuItem, void *callbackData, int panel);

// OK: removes the dialog, takes every control into its setting, applies the 3D box height, and
// resizes the windows whose picture size differs from its controls (the control window to the
// thumbnail's width; its height follows the image), each through its resize handler.
int cb_OptionsOK(int panel, int control, int event, void *callbackData, int eventData1,
                 int eventData2);
// Cancel: removes the dialog; no setting changes.
int cb_OptionsCancel(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);
// The thumbnail's width and height follow the image's proportions while one of them is edited
// (the other is set, computed in 64 bits and held within its control's range; left as it is
// while no image is described); a right click on any option gives the dialog's help.
int cb_OptionsHelp(int panel, int control, int event, void *callbackData, int eventData1,
                   int eventData2);
// The window's close box and Esc act as Cancel.
int cbp_Options(int panel, int event, void *callbackData, int eventData1, int eventData2);

extern const CallbackTable OptionsDialogCallbacks;
