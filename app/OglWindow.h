#pragma once
// The 3D window: switching the 3D view on and off, the window's size, its keys and its
// print, save and copy commands, the control's properties dialog.

#include <string>

#include "platform/UserInterface.h"

// Switches the 3D view on (non-zero) or off. Switching on first makes sure an OpenGL
// context can be made; without one it shows "OGLConvertCtrl Error" with the reason and
// leaves the 3D view off. Switched on, the view is built and the 3D window is brought in front
// of the others and made the active window.
void ActivateOGL(int on);
// The window and the menu as the 3D view's state says: the window shown and 3D > 3D View ticked
// while on, the items that need the 3D view (Save, Print and Copy 3D View, Apply Mapping File)
// dimmed while off.
void ShowOglState();
// Prints the 3D picture as the control shows it now.
void PrintOgl();
// The 3D window, at every size it is given (cbp_OGL), is never larger than its picture is
// drawn: a size that would give the control more than OGLBoundedRenderSize allows is held to
// that bound plus the control's margins, and the first window held in a run says so in a
// message box titled "3D View" with this text. Smaller sizes stay as they are.
std::string OglHeldText(int askedWidth, int askedHeight, int width, int height);

// Lays the 3D window (panel) out at its present size as said above, and draws the graph again
// while the 3D view is on. Its panel-size event runs this, and so do the image-properties and
// options dialogs' OK.
void SizeOglWindow(int panel);

int cbp_OGL(int panel, int event, void *callbackData, int eventData1, int eventData2);
int cb_OglClose(int panel, int control, int event, void *callbackData, int eventData1,
                int eventData2);
int cb_OglProperties(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);
void cbm_OGL(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_PrintOgl(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_SaveOglAs(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_CopyOGL(int menuBar, int menuItem, void *callbackData, int panel);

extern const CallbackTable OglWindowCallbacks;
