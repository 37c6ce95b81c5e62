// Controls: the type registry, building a control from its resource entry, and the value
// and attribute calls common to every type.

#include "platform/UiInternal.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>

#include <cstring>
#include <map>

namespace tvui {

// ---------------------------------------------------------------------------------------
// Types

namespace {
// Each registered type lives in this function-local map, keyed by its name and built on first use.
// Pointers handed out by FindControlType point into the map's nodes, which std::map keeps in place
// as more types are inserted.
std::map<QString, ControlType> &Types()
{
    static std::map<QString, ControlType> types;
    return types;
}
}  // namespace

void RegisterControlType(const ControlType &type)
{
    // The type is copied into the map. Registering a name a second time overwrites the earlier
    // type, and controls that already hold a pointer to that entry see the new contents.
    Types()[type.name] = type;
}

const ControlType *FindControlType(const QString &name)
{
    // The built-in types are registered on the first lookup, so BuildControl needs no separate
    // start-up call before reading a resource.
    RegisterBuiltInControlTypes();
    auto it = Types().find(name);
    // An unknown name gives nullptr, which BuildControl turns into UIEBadResourceFile.
    return it == Types().end() ? nullptr : &it->second;
}

void RegisterBuiltInControlTypes()
{
    static bool done = false;
    if (done)
        return;
    // The flag is set before the registration calls, so a register function that looks a type up
    // again returns here at once instead of recursing.
    done = true;
    RegisterValueControlTypes();
    RegisterCanvasControlType();
    RegisterPlaceholderControlTypes();
    RegisterGraphControlType();
    RegisterTableControlType();
    RegisterTabControlType();
}

// ---------------------------------------------------------------------------------------
// Helpers of the type files

void UserChanged(int panel, int control)
{
    // While a modal box is up, or a popup panel outside this panel's parent chain is on top, a
    // user edit raises no events.
    if (!LoopEventsAllowed(panel))
        return;
    // The value-changed event always comes before the commit, and both carry zero event data.
    CallCtrl(panel, control, EVENT_VAL_CHANGED, 0, 0);
    CallCtrl(panel, control, EVENT_COMMIT, 0, 0);
}

int JsonInt(const QJsonValue &v, int fallback)
{
    // Numbers are made whole by tv_ui_detail::WholeOf and booleans become 1 or 0. A missing key,
    // null, array or object gives the fallback.
    if (v.isDouble())
        return static_cast<int>(tv_ui_detail::WholeOf(v.toDouble()));
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    if (v.isString()) {
        bool ok = false;
        // Base 0 follows the C prefixes: "0x1F" reads 31, "017" reads 15 (octal) and " 12 " reads
        // 12 after trimming. A string that does not parse gives the fallback.
        long long n = v.toString().trimmed().toLongLong(&ok, 0);
        return ok ? static_cast<int>(n) : fallback;
    }
    return fallback;
}

double JsonDouble(const QJsonValue &v, double fallback)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        QString s = v.toString().trimmed();
        if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
            qulonglong n = s.mid(2).toULongLong(&ok, 16);
            return ok ? static_cast<double>(n) : fallback;
        }
        double d = s.toDouble(&ok);
        return ok ? d : fallback;
    }
    // Booleans are not read here, unlike JsonInt, so true gives the fallback.
    return fallback;
}

// Numbers count as true when they are non-zero (0.5 is true). Strings such as "true" are not read
// and give the fallback.
bool JsonBool(const QJsonValue &v, bool fallback)
{
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0;
    return fallback;
}

// ---------------------------------------------------------------------------------------
// Look and place

namespace {

void PreventContextMenus(QWidget *w)
{
    // Only the widget and the children it has at this point are covered. Children that a type
    // creates later keep their own policy.
    w->setContextMenuPolicy(Qt::PreventContextMenu);
    for (QWidget *child : w->findChildren<QWidget *>())
        child->setContextMenuPolicy(Qt::PreventContextMenu);
}

void ApplyLabel(Control &c)
{
    // Types that carry the label on the widget itself take the text as the button's caption. No
    // QLabel exists for them, so the label font, colour and placement below are not applied.
    if (c.type && c.type->labelOnWidget) {
        if (auto *b = qobject_cast<QAbstractButton *>(c.widget.data()))
            b->setText(c.labelText);
        return;
    }
    // BuildControl makes a QLabel only for types that show a label beside the widget, so every
    // other type ends here.
    if (!c.label) {
        // Types that draw their own label (graphs) show the change at their next paint.
        if (c.widget)
            c.widget->update();
        return;
    }
    c.label->setText(c.labelText);
    QFont f = c.label->font();
    f.setBold(c.labelBold);
    f.setItalic(c.labelItalic);
    f.setUnderline(c.labelUnderline);
    f.setStrikeOut(c.labelStrikeOut);
    if (c.labelPointSize > 0)
        f.setPointSize(c.labelPointSize);
    c.label->setFont(f);
    QPalette pal = c.label->palette();
    pal.setColor(QPalette::WindowText, ToQColor(c.labelColor));
    c.label->setPalette(pal);
    // Beside a one-line control on its left, right-aligned and centred on its line; above
    // taller controls (lists, canvases, graphs, tables) and where the left has no room.
    const QFontMetrics fm = c.label->fontMetrics();
    // The two extra pixels are a margin. For example, text 40 px wide and 16 px high gives w = 42
    // and h = 16.
    const int w = fm.horizontalAdvance(c.labelText) + 2, h = fm.height();
    const int lineHeight = std::max(c.height, h);
    // For a control at left 100, top 50, height 22: 100 - 42 - 6 = 52 ≥ 0, so the label sits at x
    // 52, y 50 + (22 - 16) / 2 = 53. At left 30 the left has no room, so the label goes above at y
    // max(0, 50 - 16 - 2) = 32, as wide as max(42, the control's width).
    if (c.height <= 30 && c.left - w - 6 >= 0) {
        c.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c.label->setGeometry(c.left - w - 6, c.top + (lineHeight - h) / 2, w, h);
    } else {
        c.label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        c.label->setGeometry(c.left, std::max(0, c.top - h - 2), std::max(w, c.width), h);
    }
    // An empty label text keeps the QLabel hidden even while the control is visible.
    c.label->setVisible(c.visible && !c.labelText.isEmpty());
}

void ApplyGeometry(Control &c)
{
    // Negative sizes are clamped to 0 only for the widget. The stored width and height keep their
    // values, and the label is then placed from those stored values.
    if (c.widget)
        c.widget->setGeometry(c.left, c.top, std::max(0, c.width), std::max(0, c.height));
    ApplyLabel(c);
    if (c.type && c.type->resized)
        c.type->resized(c);
}

void ApplyLook(Control &c)
{
    // Dimming maps to Qt's disabled state. The label follows the widget in both dimming and
    // visibility.
    if (QWidget *w = c.widget) {
        w->setEnabled(!c.dimmed);
        w->setVisible(c.visible);
        // Set again, the same tip would still be announced to the widget: only a new one goes.
        if (w->toolTip() != c.tooltip)
            w->setToolTip(c.tooltip);
    }
    if (c.label) {
        c.label->setEnabled(!c.dimmed);
        c.label->setVisible(c.visible && !c.labelText.isEmpty());
    }
    if (c.type && c.type->look)
        c.type->look(c);
}

void ShowValue(Control &c)
{
    // Types without a showValue hook have nothing to redisplay.
    if (c.type && c.type->showValue)
        c.type->showValue(c);
}

}  // namespace

void ApplyZOrder(Panel &p)
{
    // The front of zorder is the topmost control. Raising from the back forward leaves the front
    // one raised last, so it ends on top. Each label is raised right after its widget, so it stays
    // just above it. Ids with no control are skipped.
    for (auto it = p.zorder.rbegin(); it != p.zorder.rend(); ++it) {
        auto found = p.controls.find(*it);
        if (found == p.controls.end())
            continue;
        Control &c = *found->second;
        if (c.widget)
            c.widget->raise();
        if (c.label)
            c.label->raise();
    }
}

void ChangeControlType(Control &c, const ControlType *type)
{
    Panel *p = FindPanel(c.panel);
    if (!p || !type)
        return;
    // deleteLater defers the deletion to the event loop, so code still on the stack that holds the
    // old widget does not see it freed. The control's QLabel is kept.
    if (c.widget) {
        c.widget->hide();
        c.widget->deleteLater();
        c.widget = nullptr;
    }
    c.type = type;
    c.style = type->style;
    // The style falls back to the new type's default. The type's read hook is not called here, so
    // only fields the control already holds shape the new widget.
    if (type->create)
        c.widget = type->create(c, p->client);
    if (c.widget) {
        // The tvCtrl property is how LocateWidget maps a widget or any of its children back to
        // this control id.
        c.widget->setProperty("tvCtrl", c.id);
        PreventContextMenus(c.widget);
    }
    if (type->wire)
        type->wire(c, p->window);
    ApplyLook(c);
    ApplyGeometry(c);
    ApplyZOrder(*p);
}

int BuildControl(Panel &p, const QJsonObject &json)
{
    // Order of building: the common keys, then the type's read hook for its own keys, then the
    // widget and label, then the panel's tables, wiring, look, geometry and value.
    const ControlType *type = FindControlType(json.value(QLatin1String("type")).toString());
    if (!type)
        return UIEBadResourceFile;
    auto owned = std::make_unique<Control>();
    Control &c = *owned;
    c.panel = p.handle;
    c.id = JsonInt(json.value(QLatin1String("id")), 0);
    c.type = type;
    c.style = type->style;
    c.constName = json.value(QLatin1String("name")).toString();
    c.labelText = json.value(QLatin1String("label")).toString();
    c.left = JsonInt(json.value(QLatin1String("left")), 0);
    c.top = JsonInt(json.value(QLatin1String("top")), 0);
    // Without these keys a control is 80 by 22 at the client's top-left corner, visible and not
    // dimmed.
    c.width = JsonInt(json.value(QLatin1String("width")), 80);
    c.height = JsonInt(json.value(QLatin1String("height")), 22);
    c.visible = JsonBool(json.value(QLatin1String("visible")), true);
    c.dimmed = JsonBool(json.value(QLatin1String("dimmed")), false);
    c.tooltip = json.value(QLatin1String("tooltip")).toString();
    const QJsonValue shortcut = json.value(QLatin1String("shortcut"));
    // Only command buttons keep a shortcut key. DispatchButtonShortcut compares this code with the
    // key codes of key presses.
    if (shortcut.isString() && type->style == CTRL_COMMAND)
        c.shortcutKey = ParseShortcutKey(ToLocal(shortcut.toString()).c_str());
    const QJsonValue callback = json.value(QLatin1String("callback"));
    if (callback.isString() && !callback.toString().isEmpty()) {
        c.callbackName = ToLocal(callback.toString());
        // The pointer is looked up once, at build time, so a callback registered under this name
        // afterwards does not reach the control. The name is still kept for ATTR_CALLBACK_NAME.
        c.callback = S().ctrlCallbacks[c.callbackName];
    }
    if (type->read)
        type->read(c, json);
    if (type->create)
        c.widget = type->create(c, p.client);
    if (c.widget) {
        c.widget->setProperty("tvCtrl", c.id);
        PreventContextMenus(c.widget);
        if (!type->labelOnWidget && type->showsLabel) {
            c.label = new QLabel(p.client);
            c.label->setProperty("tvCtrl", c.id);
        }
    }
    // The id is read before the move, which empties owned. c still refers to the object that the
    // map now owns.
    const int id = c.id;
    p.controls[id] = std::move(owned);
    // A newly built control goes to the front of zorder, on top of the controls built before it.
    p.zorder.insert(p.zorder.begin(), id);
    if (type->wire)
        type->wire(c, p.window);
    ApplyLook(c);
    ApplyGeometry(c);
    ShowValue(c);
    return 0;
}

}  // namespace tvui

using namespace tvui;

// ---------------------------------------------------------------------------------------
// Values

int SetCtrlValue(int panel, int control, const UiValue &value)
{
    Control *c;
    if (int rc = FindCtrlOrError(panel, control, &c); rc < 0)
        return rc;
    // The type's setValue stores the value and may refuse it. On a negative result nothing is
    // redisplayed.
    if (!c->type->setValue)
        return UIEWrongType;
    if (int rc = c->type->setValue(*c, value); rc < 0)
        return rc;
    ShowValue(*c);
    return 0;
}

int GetCtrlValue(int panel, int control, UiValue &value)
{
    Control *c;
    if (int rc = FindCtrlOrError(panel, control, &c); rc < 0)
        return rc;
    if (!c->type->getValue)
        return UIEWrongType;
    return c->type->getValue(*c, value);
}

std::string GetCtrlString(int panel, int control)
{
    UiValue v;
    // Any error, and any value that is not text, gives an empty string, so a caller cannot tell an
    // error apart from an empty text.
    if (GetCtrlValue(panel, control, v) < 0 || v.kind != UiValue::Text)
        return std::string();
    return v.text;
}

// ---------------------------------------------------------------------------------------
// Attributes

int SetCtrlAttributeValue(int panel, int control, int attribute, const UiValue &v)
{
    Control *c;
    if (int rc = FindCtrlOrError(panel, control, &c); rc < 0)
        return rc;
    Panel *p = FindPanel(panel);
    const bool isNumber = v.kind == UiValue::Number;
    // A value that is not a number yields n = 0. Each case below checks the value's kind itself
    // before using n.
    const int n = isNumber ? static_cast<int>(tv_ui_detail::WholeOf(v.number)) : 0;
    switch (attribute) {
    case ATTR_CTRL_VAL:
        return SetCtrlValue(panel, control, v);
    case ATTR_DIMMED:
    case ATTR_VISIBLE:
        if (!isNumber)
            return UIEWrongType;
        (attribute == ATTR_DIMMED ? c->dimmed : c->visible) = n != 0;
        ApplyLook(*c);
        return 0;
    case ATTR_LEFT:
    case ATTR_TOP:
    case ATTR_WIDTH:
    case ATTR_HEIGHT:
        if (int rc = PlaceValueError(v); rc < 0)
            return rc;
        // Negative width or height is refused, while negative left and top are accepted. Geometry,
        // label placement and the type's resize hook are all reapplied.
        if ((attribute == ATTR_WIDTH || attribute == ATTR_HEIGHT) && n < 0)
            return UIEBadAttributeValue;
        (attribute == ATTR_LEFT    ? c->left
         : attribute == ATTR_TOP   ? c->top
         : attribute == ATTR_WIDTH ? c->width
                                   : c->height) = n;
        ApplyGeometry(*c);
        return 0;
    case ATTR_ZPLANE_POSITION: {
        if (!isNumber)
            return UIEWrongType;
        auto &z = p->zorder;
        // Position 0 is the top. For zorder [5, 3, 9], setting 9 to 1 removes it to give [5, 3]
        // and inserts it, giving [5, 9, 3]. An n of 10 clamps to 2, the bottom.
        z.erase(std::remove(z.begin(), z.end(), control), z.end());
        z.insert(z.begin() + std::clamp(n, 0, static_cast<int>(z.size())), control);
        ApplyZOrder(*p);
        return 0;
    }
    case ATTR_CALLBACK_DATA:
        return PointerOf(v, &c->callbackData) ? 0 : UIEWrongType;
    case ATTR_CALLBACK_FUNCTION_POINTER: {
        void *fn;
        if (!PointerOf(v, &fn))
            return UIEWrongType;
        c->callback = reinterpret_cast<CtrlCallbackPtr>(fn);
        // A pointer set directly no longer matches a registered name, so the name is cleared and
        // ATTR_CALLBACK_NAME reads empty.
        c->callbackName.clear();
        return 0;
    }
    case ATTR_LABEL_TEXT:
        if (v.kind != UiValue::Text)
            return UIEWrongType;
        c->labelText = FromLocal(v.text);
        ApplyLabel(*c);
        return 0;
    case ATTR_LABEL_COLOR:
    case ATTR_LABEL_POINT_SIZE:
    case ATTR_LABEL_BOLD:
    case ATTR_LABEL_ITALIC:
    case ATTR_LABEL_UNDERLINE:
    case ATTR_LABEL_STRIKEOUT:
        if (!isNumber)
            return UIEWrongType;
        // Exactly one of these tests matches. The colour is stored as a packed int that ToQColor
        // reads as 0xRRGGBB. A point size of 0 or less leaves the label at the default font size.
        if (attribute == ATTR_LABEL_COLOR)
            c->labelColor = n;
        if (attribute == ATTR_LABEL_POINT_SIZE)
            c->labelPointSize = n;
        if (attribute == ATTR_LABEL_BOLD)
            c->labelBold = n != 0;
        if (attribute == ATTR_LABEL_ITALIC)
            c->labelItalic = n != 0;
        if (attribute == ATTR_LABEL_UNDERLINE)
            c->labelUnderline = n != 0;
        if (attribute == ATTR_LABEL_STRIKEOUT)
            c->labelStrikeOut = n != 0;
        ApplyLabel(*c);
        return 0;
    case ATTR_TOOLTIP_TEXT:
        if (v.kind != UiValue::Text)
            return UIEWrongType;
        c->tooltip = FromLocal(v.text);
        ApplyLook(*c);
        return 0;
    default:
        break;
    }
    // Attributes that are not common to all types go to the type's own hook. After success both
    // look and value are reapplied, since the type's attribute may change either.
    if (!c->type->setAttribute)
        return UIEInvalidAttribute;
    int rc = c->type->setAttribute(*c, attribute, v);
    if (rc >= 0) {
        ApplyLook(*c);
        ShowValue(*c);
    }
    return rc;
}

int GetCtrlAttributeValue(int panel, int control, int attribute, UiValue &v)
{
    Control *c;
    if (int rc = FindCtrlOrError(panel, control, &c); rc < 0)
        return rc;
    Panel *p = FindPanel(panel);
    switch (attribute) {
    case ATTR_CTRL_VAL:
        return GetCtrlValue(panel, control, v);
    case ATTR_CTRL_STYLE:
        v = UiValue::Of(c->style);
        return 0;
    case ATTR_CONSTANT_NAME:
        v = UiValue::Of(ToLocal(c->constName));
        return 0;
    case ATTR_CALLBACK_NAME:
        v = UiValue::Of(c->callbackName);
        return 0;
    case ATTR_CALLBACK_DATA:
        v = UiValue::Ptr(c->callbackData);
        return 0;
    case ATTR_CALLBACK_FUNCTION_POINTER:
        v = UiValue::Ptr(reinterpret_cast<void *>(c->callback));
        return 0;
    case ATTR_DIMMED:
        v = UiValue::Of(c->dimmed ? 1 : 0);
        return 0;
    case ATTR_VISIBLE:
        v = UiValue::Of(c->visible ? 1 : 0);
        return 0;
    case ATTR_LEFT:
        v = UiValue::Of(c->left);
        return 0;
    case ATTR_TOP:
        v = UiValue::Of(c->top);
        return 0;
    case ATTR_WIDTH:
        v = UiValue::Of(c->width);
        return 0;
    case ATTR_HEIGHT:
        v = UiValue::Of(c->height);
        return 0;
    case ATTR_ZPLANE_POSITION: {
        // The control is known to exist here, so its id is in zorder and the result is its
        // distance from the top.
        auto it = std::find(p->zorder.begin(), p->zorder.end(), control);
        v = UiValue::Of(static_cast<double>(it - p->zorder.begin()));
        return 0;
    }
    case ATTR_LABEL_TEXT:
        v = UiValue::Of(ToLocal(c->labelText));
        return 0;
    case ATTR_LABEL_COLOR:
        v = UiValue::Of(c->labelColor);
        return 0;
    case ATTR_LABEL_POINT_SIZE:
        // With no size of its own, the label reports the application font's point size, which is
        // the size its QLabel shows.
        v = UiValue::Of(c->labelPointSize > 0 ? c->labelPointSize
                                              : QApplication::font().pointSize());
        return 0;
    case ATTR_LABEL_BOLD:
        v = UiValue::Of(c->labelBold ? 1 : 0);
        return 0;
    case ATTR_LABEL_ITALIC:
        v = UiValue::Of(c->labelItalic ? 1 : 0);
        return 0;
    case ATTR_LABEL_UNDERLINE:
        v = UiValue::Of(c->labelUnderline ? 1 : 0);
        return 0;
    case ATTR_LABEL_STRIKEOUT:
        v = UiValue::Of(c->labelStrikeOut ? 1 : 0);
        return 0;
    case ATTR_TOOLTIP_TEXT:
        v = UiValue::Of(ToLocal(c->tooltip));
        return 0;
    default:
        break;
    }
    if (!c->type->getAttribute)
        return UIEInvalidAttribute;
    return c->type->getAttribute(*c, attribute, v);
}

int InstallCtrlCallback(int panel, int control, CtrlCallbackPtr fn, void *callbackData)
{
    Control *c;
    if (int rc = FindCtrlOrError(panel, control, &c); rc < 0)
        return rc;
    // A direct install replaces both the pointer and its data. Chained callbacks are left as they
    // are.
    c->callback = fn;
    c->callbackData = callbackData;
    c->callbackName.clear();
    return 0;
}

int DiscardCtrl(int panel, int control)
{
    Panel *p = FindPanel(panel);
    if (!p)
        return UIEBadPanelHandle;
    if (!FindCtrl(panel, control))
        return UIEBadControlId;
    // EVENT_DISCARD goes out while the control still exists. Its handler may discard the control
    // or the whole panel, so both are looked up again and 0 is returned if either is gone.
    CallCtrl(panel, control, EVENT_DISCARD, 0, 0);
    p = FindPanel(panel);
    Control *c = FindCtrl(panel, control);
    if (!p || !c)
        return 0;
    if (c->type->discarded)
        c->type->discarded(*c);
    // Timer, widget and label are released with deleteLater. Erasing the map entry then destroys
    // the Control itself.
    if (c->timer) {
        c->timer->stop();
        c->timer->deleteLater();
    }
    if (c->widget) {
        c->widget->hide();
        c->widget->deleteLater();
    }
    if (c->label)
        c->label->deleteLater();
    auto &z = p->zorder;
    z.erase(std::remove(z.begin(), z.end(), control), z.end());
    p->controls.erase(control);
    return 0;
}

int SetActiveCtrl(int panel, int control)
{
    Control *c;
    if (int rc = FindCtrlOrError(panel, control, &c); rc < 0)
        return rc;
    // A control without a widget reports success without moving the focus.
    if (c->widget)
        c->widget->setFocus(Qt::OtherFocusReason);
    return 0;
}

int GetActiveCtrl(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p)
        return UIEBadPanelHandle;
    QWidget *focus = p->window ? p->window->focusWidget() : nullptr;
    int fp = 0, fc = 0;
    // The result is 0 when the focus is outside this panel's window, in another panel, or in a
    // widget with no tvCtrl property in its parent chain.
    if (focus && LocateWidget(focus, &fp, &fc) && fp == panel)
        return fc;
    return 0;
}

int SetCtrlPos(int panel, int control, int top, int left)
{
    // Top is set before left. If setting top fails, left is untouched; if setting left fails, top
    // has already changed.
    int rc = SetCtrlAttribute(panel, control, ATTR_TOP, top);
    return rc < 0 ? rc : SetCtrlAttribute(panel, control, ATTR_LEFT, left);
}

int SetCtrlSize(int panel, int control, int height, int width)
{
    // Height goes first, then width, with the same partial-change behaviour as SetCtrlPos.
    int rc = SetCtrlAttribute(panel, control, ATTR_HEIGHT, height);
    return rc < 0 ? rc : SetCtrlAttribute(panel, control, ATTR_WIDTH, width);
}

// ---------------------------------------------------------------------------------------
// Rings and list boxes

namespace {
// Rings and lists share the item calls: the call's work, body(c), on the ring or list it names;
// body's result, or the error of the look-up.
template <typename Body> int OnList(int panel, int control, Body body)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, {CTRL_RING, CTRL_LIST}, &c); rc < 0)
        return rc;
    return body(*c);
}

// The same for a call that names one of its items by index: UIEIndexOutOfRange for an index
// past its items.
template <typename Body> int OnListItem(int panel, int control, int index, Body body)
{
    return OnList(panel, control, [&](Control &c) {
        // The range check runs before the body, so each body below can index items without
        // checking again.
        if (index < 0 || index >= static_cast<int>(c.items.size()))
            return UIEIndexOutOfRange;
        return body(c);
    });
}

// A call that reads one thing of a ring or list into *out (when out is given).
template <typename T, typename Read> int ReadList(int panel, int control, T *out, Read read)
{
    return ReadCtrlOfStyle(panel, control, {CTRL_RING, CTRL_LIST}, out, read);
}
}  // namespace

int ClearListCtrl(int panel, int control)
{
    return OnList(panel, control, [](Control &c) {
        // An index of -1 marks a list with no items and no selection.
        c.items.clear();
        c.index = -1;
        ShowValue(c);
        return 0;
    });
}

int GetNumListItems(int panel, int control, int *count)
{
    return ReadList(panel, control, count,
                    [](Control &c) { return static_cast<int>(c.items.size()); });
}

int InsertListItemValue(int panel, int control, int index, const char *label, const UiValue &value)
{
    return OnList(panel, control, [&](Control &c) {
        if (value.kind != UiValue::Number && value.kind != UiValue::Text)
            return UIEWrongType;
        const int n = static_cast<int>(c.items.size());
        // A negative index, or one past the end, appends. For [a, b, c] with b selected (index 1),
        // inserting at 1 gives [a, x, b, c] with index 2, so b stays selected. Inserting at 2
        // leaves index 1.
        const int at = index < 0 || index > n ? n : index;
        c.items.insert(c.items.begin() + at, ListItem{FromLocal(label), value});
        // The first item put into an empty list becomes selected.
        if (c.index < 0)
            c.index = 0;
        else if (at <= c.index)
            ++c.index;
        ShowValue(c);
        return 0;
    });
}

int DeleteListItem(int panel, int control, int index, int count)
{
    return OnListItem(panel, control, index, [&](Control &c) {
        const int n = static_cast<int>(c.items.size());
        // A negative count, or one past the end, deletes to the end. With n = 5, index 1 and count
        // 10: gone = 4 and left = 1.
        const int gone = count < 0 || count > n - index ? n - index : count;
        c.items.erase(c.items.begin() + index, c.items.begin() + index + gone);
        const int left = n - gone;
        // Selection after deleting items 1 and 2 of five: selected 4 moves to 2, selected 0 stays,
        // and selected 2 goes to min(1, left - 1) = 1.
        if (left == 0)
            c.index = -1;
        else if (c.index >= index + gone)
            c.index -= gone;
        else if (c.index >= index)
            c.index = std::min(index, left - 1);
        ShowValue(c);
        return 0;
    });
}

int GetCtrlIndex(int panel, int control, int *index)
{
    return ReadList(panel, control, index, [](Control &c) { return c.index; });
}

int SetCtrlIndex(int panel, int control, int index)
{
    return OnListItem(panel, control, index, [&](Control &c) {
        // Only an existing index is accepted, so a list with items cannot be set back to -1.
        c.index = index;
        ShowValue(c);
        return 0;
    });
}

int GetLabelFromIndex(int panel, int control, int index, char *label)
{
    return OnListItem(panel, control, index, [&](Control &c) {
        const std::string s = ToLocal(c.items[index].label);
        // The label buffer must hold s.size() + 1 bytes, including the terminator. With a null
        // buffer the call only checks the index.
        if (label)
            std::memcpy(label, s.c_str(), s.size() + 1);
        return 0;
    });
}

std::string GetLabelFromIndex(int panel, int control, int index)
{
    std::string label;
    // Every error is dropped here and the empty label is returned.
    OnListItem(panel, control, index, [&](Control &c) {
        label = ToLocal(c.items[index].label);
        return 0;
    });
    return label;
}

int GetValueFromIndexValue(int panel, int control, int index, UiValue &value)
{
    return OnListItem(panel, control, index, [&](Control &c) {
        value = c.items[index].value;
        return 0;
    });
}

int GetIndexFromValueOf(int panel, int control, int *index, const UiValue &value)
{
    return OnList(panel, control, [&](Control &c) {
        // index may be null, to test only whether the value is in the list.
        const int found = ItemIndexOf(c, value);
        if (found < 0)
            return UIEValueNotInList;
        if (index)
            *index = found;
        return 0;
    });
}

// ---------------------------------------------------------------------------------------
// Callback chaining

int ChainCtrlCallback(int panel, int control, CtrlCallbackPtr fn, void *callbackData,
                      const char *typeName)
{
    Control *c;
    if (int rc = FindCtrlOrError(panel, control, &c); rc < 0)
        return rc;
    // A null function, or a missing or empty name, is refused.
    if (!fn || !typeName || !*typeName)
        return UIEBadAttributeValue;
    // Each name may appear at most once per control, so the lookups below find at most one link.
    for (const ChainLink &link : c->chain)
        if (link.typeName == typeName)
            return UIEBadAttributeValue;
    c->chain.push_back(ChainLink{typeName, fn, callbackData});
    return 0;
}

int UnchainCtrlCallback(int panel, int control, const char *typeName)
{
    Control *c;
    if (int rc = FindCtrlOrError(panel, control, &c); rc < 0)
        return rc;
    auto &chain = c->chain;
    auto it = std::find_if(chain.begin(), chain.end(),
                           [&](const ChainLink &l) { return typeName && l.typeName == typeName; });
    if (it == chain.end())
        return UIEBadAttributeValue;
    chain.erase(it);
    return 0;
}

int GetChainedCallbackData(int panel, int control, const char *typeName, void **callbackData)
{
    Control *c;
    if (int rc = FindCtrlOrError(panel, control, &c); rc < 0)
        return rc;
    for (const ChainLink &link : c->chain) {
        // callbackData may be null, which tests only whether the name is chained.
        if (typeName && link.typeName == typeName) {
            if (callbackData)
                *callbackData = link.data;
            return 0;
        }
    }
    return UIEBadAttributeValue;
}

// ---------------------------------------------------------------------------------------
// For tests

void *CtrlWidgetForTesting(int panel, int control)
{
    Control *c = FindCtrl(panel, control);
    // The result is null when the control, or its widget, does not exist.
    return c ? c->widget.data() : nullptr;
}
