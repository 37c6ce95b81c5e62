#pragma once
// An int read from a control or a panel, as the call's result: the control's value, one of its
// attributes, or one of the panel's attributes. 0 when the read fails (no such panel, control
// or attribute), as the variable read into is 0 before the read.

#include "platform/UserInterface.h"

inline int CtrlValInt(int panel, int control)
{
    int value = 0;
    GetCtrlVal(panel, control, &value);
    return value;
}

inline int CtrlInt(int panel, int control, int attribute)
{
    int value = 0;
    GetCtrlAttribute(panel, control, attribute, &value);
    return value;
}

inline int PanelInt(int panel, int attribute)
{
    int value = 0;
    GetPanelAttribute(panel, attribute, &value);
    return value;
}
