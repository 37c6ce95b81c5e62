#pragma once

// Panels (platform/UserInterface.h): loading, showing and placing them, their callbacks and
// attributes, modal popups, and the files dropped on them.

#include <string>
#include <vector>
#include "platform/UiBasics.h"
#include "platform/UiValue.h"

// ---------------------------------------------------------------------------------------
// Panels

// Loads panel resourceId of the file as a new hidden panel: a window when parent is 0,
// else a child panel placed in the parent's client area. The file name is taken as given
// when it exists, else looked up in $TESSAVIEW_RESOURCES and then beside the executable.
// A file of over 16 MiB is not read: UIEBadResourceFile.
int LoadPanel(int parent, const char *fileName, int resourceId);
int DisplayPanel(int panel);
int HidePanel(int panel);
// Sends EVENT_DISCARD to the panel's callback and to its controls' callbacks, then
// discards its child panels and the panel.
int DiscardPanel(int panel);
// Makes the panel the active one and raises its window; a hidden top-level panel is shown
// first. A child panel activates its window, which stays hidden when it is.
int SetActivePanel(int panel);
int GetActivePanel();
int SetPanelPos(int panel, int top, int left);
int SetPanelSize(int panel, int height, int width);
int InstallPanelCallback(int panel, PanelCallbackPtr fn, void *callbackData);
// Modal popups: the panel is shown and blocks input to every other window until it is
// removed. Removing hides it again.
int InstallPopup(int panel);
int RemovePopup(int removeAll);

int SetPanelAttributeValue(int panel, int attribute, const UiValue &value);
int GetPanelAttributeValue(int panel, int attribute, UiValue &value);
template <typename T> inline int SetPanelAttribute(int panel, int attribute, T value)
{
    return SetPanelAttributeValue(panel, attribute, tv_ui_detail::ToValue(value));
}
template <typename T> inline int GetPanelAttribute(int panel, int attribute, T *out)
{
    UiValue v;
    return tv_ui_detail::Take(GetPanelAttributeValue(panel, attribute, v), v, out);
}

// The files of an EVENT_FILES_DROPPED, as a null-terminated array of full paths, valid
// until the callback returns. Unknown ids give an array holding only the terminator.
char **GetDroppedFiles(int eventData1);
// The same files as a list.
std::vector<std::string> GetDroppedFileList(int eventData1);
// Lets files be dropped on the panel; 0 or an error code.
int EnableDragAndDrop(int panel);
int DisableDragAndDrop(int panel);
