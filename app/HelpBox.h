#pragma once
// The help of a control, in a window or a dialog: a message box on a right click, the one way
// every control of the program explains itself.

#include "platform/UserInterface.h"

struct Help {
    const char *title;
    const char *text;
};

// Shows the help of a control on a right click; true when the event was one.
inline bool ShowHelp(int event, const Help &help)
{
    if (event != EVENT_RIGHT_CLICK)
        return false;
    MessagePopup(help.title, help.text);
    return true;
}
