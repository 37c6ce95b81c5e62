#pragma once

// Controls (platform/UserInterface.h): their callbacks, place and focus, values and
// attributes, the items of rings and list boxes, and callbacks chained in front of a control's.

#include <string>
#include "platform/UiBasics.h"
#include "platform/UiValue.h"

// ---------------------------------------------------------------------------------------
// Controls

int InstallCtrlCallback(int panel, int control, CtrlCallbackPtr fn, void *callbackData);
int DiscardCtrl(int panel, int control);
int SetActiveCtrl(int panel, int control);
int GetActiveCtrl(int panel);
int SetCtrlPos(int panel, int control, int top, int left);
int SetCtrlSize(int panel, int control, int height, int width);

int SetCtrlValue(int panel, int control, const UiValue &value);
int GetCtrlValue(int panel, int control, UiValue &value);
int SetCtrlAttributeValue(int panel, int control, int attribute, const UiValue &value);
int GetCtrlAttributeValue(int panel, int control, int attribute, UiValue &value);

// SetCtrlVal(panel, control, value): numbers of any arithmetic type, or a text.
template <typename T> inline int SetCtrlVal(int panel, int control, T value)
{
    return SetCtrlValue(panel, control, tv_ui_detail::ToValue(value));
}
// GetCtrlVal(panel, control, &variable), or a char buffer for texts.
template <typename T> inline int GetCtrlVal(int panel, int control, T *out)
{
    UiValue v;
    return tv_ui_detail::Take(GetCtrlValue(panel, control, v), v, out);
}
std::string GetCtrlString(int panel, int control);

template <typename T> inline int SetCtrlAttribute(int panel, int control, int attribute, T value)
{
    return SetCtrlAttributeValue(panel, control, attribute, tv_ui_detail::ToValue(value));
}
template <typename T> inline int GetCtrlAttribute(int panel, int control, int attribute, T *out)
{
    UiValue v;
    return tv_ui_detail::Take(GetCtrlAttributeValue(panel, control, attribute, v), v, out);
}

// Rings and list boxes: items with a label and a value (number or text).
int ClearListCtrl(int panel, int control);
int GetNumListItems(int panel, int control, int *count);
int InsertListItemValue(int panel, int control, int index, const char *label, const UiValue &value);
template <typename T>
inline int InsertListItem(int panel, int control, int index, const char *label, T value)
{
    return InsertListItemValue(panel, control, index, label, tv_ui_detail::ToValue(value));
}
int DeleteListItem(int panel, int control, int index, int count);  // count -1: to the end
int GetCtrlIndex(int panel, int control, int *index);              // -1 when empty
int SetCtrlIndex(int panel, int control, int index);
int GetLabelFromIndex(int panel, int control, int index, char *label);
std::string GetLabelFromIndex(int panel, int control, int index);  // "" when out of range
int GetValueFromIndexValue(int panel, int control, int index, UiValue &value);
template <typename T> inline int GetValueFromIndex(int panel, int control, int index, T *out)
{
    UiValue v;
    return tv_ui_detail::Take(GetValueFromIndexValue(panel, control, index, v), v, out);
}
int GetIndexFromValueOf(int panel, int control, int *index, const UiValue &value);
template <typename T> inline int GetIndexFromValue(int panel, int control, int *index, T value)
{
    return GetIndexFromValueOf(panel, control, index, tv_ui_detail::ToValue(value));
}

// ---------------------------------------------------------------------------------------
// Callback chaining: a callback of our own in front of a control's callback. The chained
// callback runs first with its own data; unless it returns non-zero (which swallows the
// event) the control's own callback runs after it. The last one chained runs first. The
// type name identifies a chain link; a name already chained on the control is refused.

int ChainCtrlCallback(int panel, int control, CtrlCallbackPtr fn, void *callbackData,
                      const char *typeName);
int UnchainCtrlCallback(int panel, int control, const char *typeName);
int GetChainedCallbackData(int panel, int control, const char *typeName, void **callbackData);
