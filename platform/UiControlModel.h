#pragma once

// The control model of the platform layer, for the sources that implement control types.
//
// Every control of a panel is a Control record; what a resource file's "type" makes of it
// is a ControlType: how the type reads its own fields, builds its widget, keeps its value
// and answers its own attributes. The common attributes (position, size, visibility,
// dimming, label, z-plane order, callback) are handled once for all types.
//
// Adding a control type: write its source file with a Register...ControlType() function
// that passes its ControlType row (designated initializers, the fields it uses) to
// RegisterControlType, and add that function to the list in RegisterBuiltInControlTypes
// (UiControls.cpp). The resource loader then accepts its name.

#include "platform/UserInterface.h"

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <any>
#include <initializer_list>
#include <string>
#include <vector>

class QTimer;

namespace tvui {

struct ControlType;

struct ListItem {
    QString label;
    UiValue value;
};

// A callback chained in front of a control's own (ChainCtrlCallback).
struct ChainLink {
    std::string typeName;
    CtrlCallbackPtr fn = nullptr;
    void *data = nullptr;
};

struct Control {
    int panel = 0;
    int id = 0;
    int style = 0;  // CTRL_..., from the type
    const ControlType *type = nullptr;
    QString constName;
    std::string callbackName;
    CtrlCallbackPtr callback = nullptr;
    void *callbackData = nullptr;
    std::vector<ChainLink> chain;  // run last to first, before callback

    QPointer<QWidget> widget;  // null for controls without one (timers)
    QPointer<QLabel> label;    // the label beside the control, for types that show one
    QTimer *timer = nullptr;

    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool dimmed = false;
    QString labelText;
    QString tooltip;
    int shortcutKey = 0;  // a command button's key ("shortcut" in the resource file), 0 = none
    int labelColor = VAL_BLACK, labelPointSize = 0;
    bool labelBold = false, labelItalic = false, labelUnderline = false, labelStrikeOut = false;

    // Fields of the built-in value controls (numerics, strings, texts, toggles, rings,
    // lists, colours, timers).
    int dataType = VAL_INTEGER;
    double minValue = 0, maxValue = 0, incrValue = 1;
    int precision = 2;
    int checkRange = VAL_COERCE;
    int format = VAL_DECIMAL_FORMAT;
    int mode = VAL_HOT;
    int maxEntryLength = -1;
    UiValue value;
    std::vector<ListItem> items;
    int index = -1;
    int textColor = VAL_BLACK;
    int textBgColor = -1;  // -1: the style's own background
    int textPointSize = 0;
    bool textBold = false;
    double interval = 1.0;
    bool enabled = false;

    // Whatever else a type keeps for its controls (for example a canvas's picture and pens).
    std::any data;
};

struct ControlType {
    QString name;                // "type" in the resource file
    int style = 0;               // what ATTR_CTRL_STYLE reports
    bool labelOnWidget = false;  // the label is the widget's own text (buttons, check boxes)
    bool showsLabel = true;      // otherwise a label beside the control, when it has text
    // Reads the type's own fields of the resource entry; may be null.
    void (*read)(Control &c, const QJsonObject &json) = nullptr;
    // Builds the widget as a child of parent; null for controls without a widget.
    QWidget *(*create)(Control &c, QWidget *parent) = nullptr;
    // Connects the widget to the control's events; may be null. owner is the panel's window.
    void (*wire)(Control &c, QWidget *owner) = nullptr;
    // The value; null when the type has none (the value calls then report UIEWrongType).
    int (*setValue)(Control &c, const UiValue &value) = nullptr;
    int (*getValue)(Control &c, UiValue &value) = nullptr;
    // Shows the model's value in the widget, raising no event; may be null.
    void (*showValue)(Control &c) = nullptr;
    // The type's own attributes: UIEInvalidAttribute for those it does not know.
    int (*setAttribute)(Control &c, int attribute, const UiValue &value) = nullptr;
    int (*getAttribute)(Control &c, int attribute, UiValue &value) = nullptr;
    // After the control's look (dimming, visibility, colours) or its size changed.
    void (*look)(Control &c) = nullptr;
    void (*resized)(Control &c) = nullptr;
    // Before the control goes.
    void (*discarded)(Control &c) = nullptr;
    // What the control shows, for its bitmap, its printing and the savers; null: its widget
    // drawn.
    QImage (*picture)(Control &c) = nullptr;
};

void RegisterControlType(const ControlType &type);
// Gives an existing control another type (a placeholder turned into what it stands for, and
// back): the old widget goes, the new type's widget takes its place, position, size,
// visibility and dimming; the control's id, label and callback stay.
void ChangeControlType(Control &c, const ControlType *type);
const ControlType *FindControlType(const QString &name);
void RegisterBuiltInControlTypes();

// The built-in type files.
void RegisterValueControlTypes();
void RegisterCanvasControlType();
void RegisterPlaceholderControlTypes();
void RegisterGraphControlType();
void RegisterTableControlType();
void RegisterTabControlType();

// What the type files use.
Control *FindCtrl(int panel, int control);
// The control for a call that names it: 0 with *out set, or the error the call reports
// (UIEBadPanelHandle, UIEBadControlId).
int FindCtrlOrError(int panel, int control, Control **out);
// The same for a call that works on one kind of control only (CTRL_...), or on one of a few:
// UIEWrongType for a control of another kind.
int FindCtrlOfStyle(int panel, int control, int style, Control **out);
int FindCtrlOfStyle(int panel, int control, std::initializer_list<int> styles, Control **out);
// A call that reads one thing of a control of the style (a count, an index): what read(c)
// gives goes into *out when out is given; 0, or the error of the look-up.
template <typename T, typename Read>
int ReadCtrlOfStyle(int panel, int control, std::initializer_list<int> styles, T *out, Read read)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, styles, &c); rc < 0)
        return rc;
    if (out)
        *out = read(*c);
    return 0;
}
// Runs the control's chained callbacks and then its own, as an event of the control.
int CallCtrl(int panel, int control, int event, int eventData1, int eventData2);
bool LoopEventsAllowed(int panel);
// A change the user made: EVENT_VAL_CHANGED, then EVENT_COMMIT (when events may run).
void UserChanged(int panel, int control);
double CoerceToType(int dataType, double v);
QString FromLocal(const char *text);
QString FromLocal(const std::string &text);
std::string ToLocal(const QString &text);
QColor ToQColor(int color);
int FromQColor(const QColor &color);

// Whether a number given for a position or size lies within the int range (not-a-number
// does not); numbers outside it are refused rather than wrapped round.
inline bool WithinIntRange(double v)
{
    return v >= -2147483648.0 && v <= 2147483647.0;
}

// The check on a value given for a position or a size: UIEWrongType for what is no number,
// UIEBadAttributeValue for a number outside the int range, else 0.
inline int PlaceValueError(const UiValue &v)
{
    if (v.kind != UiValue::Number)
        return UIEWrongType;
    return WithinIntRange(v.number) ? 0 : UIEBadAttributeValue;
}

// Whether two values are the same: of one kind, and equal numbers or equal texts (how rings
// and lists find an item by its value, and a numeric tells a change).
inline bool SameValue(const UiValue &a, const UiValue &b)
{
    if (a.kind != b.kind)
        return false;
    return a.kind == UiValue::Number ? a.number == b.number : a.text == b.text;
}

// The index of the first item of a ring or list whose value is the same as v; -1 when none is.
inline int ItemIndexOf(const Control &c, const UiValue &v)
{
    for (size_t i = 0; i < c.items.size(); ++i)
        if (SameValue(c.items[i].value, v))
            return static_cast<int>(i);
    return -1;
}

// The state a control type keeps for a control in its data, made on first use, and made anew
// where the data holds another type's state (a control whose type was changed).
template <typename T> T &TypeState(Control &c)
{
    if (!std::any_cast<T>(&c.data))
        c.data = T{};
    return *std::any_cast<T>(&c.data);
}

// Reading resource fields.
int JsonInt(const QJsonValue &v, int fallback);
double JsonDouble(const QJsonValue &v, double fallback);
bool JsonBool(const QJsonValue &v, bool fallback);

// The full range of a numeric data type (VAL_INTEGER, ...), as the limits of a numeric or a
// table cell without limits of its own (UiValueControls.cpp).
void DataTypeRange(int dataType, double *lo, double *hi);

}  // namespace tvui
