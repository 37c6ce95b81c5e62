// The value controls: command buttons, numerics, strings, text messages, check boxes,
// rings, list boxes, colour numerics and timers.

#include "platform/UiControlModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cfloat>
#include <climits>
#include <cmath>

namespace tvui {

namespace {

// Gives a panel's value controls their behaviour as tables of callbacks that
// RegisterValueControlTypes hands to RegisterControlType: read fills a Control from its JSON
// description, create makes the Qt widget, wire connects its signals, and the value, show,
// attribute and look callbacks keep model and widget in step. Values set by the program live in
// Control::value and reach the widget with signals blocked, so showing a value raises no event.
// User input returns through lambdas that capture only the panel and id and look the control up
// again with FindCtrl, skipping a removed one. Numbers are narrowed to the data type by
// CoerceToType and range-checked.
bool IsIntegral(int dataType)
{
    return dataType != VAL_FLOAT && dataType != VAL_DOUBLE;
}

// Maps the JSON "datatype" name to a data type; any other name, or none, gives VAL_INTEGER.
int DataTypeOf(const QString &name)
{
    if (name == QLatin1String("uint"))
        return VAL_UNSIGNED_INTEGER;
    if (name == QLatin1String("float"))
        return VAL_FLOAT;
    if (name == QLatin1String("double"))
        return VAL_DOUBLE;
    if (name == QLatin1String("short"))
        return VAL_SHORT_INTEGER;
    if (name == QLatin1String("ushort"))
        return VAL_UNSIGNED_SHORT_INTEGER;
    if (name == QLatin1String("char"))
        return VAL_CHAR;
    if (name == QLatin1String("uchar"))
        return VAL_UNSIGNED_CHAR;
    return VAL_INTEGER;
}

// Reads an int out of a number value, truncated through WholeOf, so 3.9 gives 3 and NaN gives 0;
// any other kind returns false and leaves *out untouched.
bool Number(const UiValue &v, int *out)
{
    if (v.kind != UiValue::Number)
        return false;
    *out = static_cast<int>(tv_ui_detail::WholeOf(v.number));
    return true;
}

// Spin box behind a numeric control. In hex format it shows and parses the value as hex digits. It
// also commits on Return and Tab when the value did not change, which valueChanged alone would not
// report.
class NumericBox : public QDoubleSpinBox {
public:
    explicit NumericBox(QWidget *parent) : QDoubleSpinBox(parent) {}
    // Set by NumericLook from the control's format; switches text conversion and validation to
    // hex.
    bool hex = false;
    // The control the box belongs to, and the commits of a changed value counted by the box's
    // wiring: Return or Tab with the value as it was commits all the same.
    int panel = 0, control = 0;
    // Compared before and after a key is handled: a counter that moved means the wiring already
    // committed this edit.
    unsigned changedCommits = 0;

protected:
    // With keyboard tracking off, the base class emits valueChanged on Return when the text
    // changed, so the counter taken before that call tells whether the wiring already committed.
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const unsigned before = changedCommits;
        // The QPointer notices the box being deleted while the base call runs, for instance by a
        // callback reached through the commit; nothing is touched afterwards when it is gone.
        QPointer<NumericBox> self(this);
        QDoubleSpinBox::keyPressEvent(event);
        if (enter && self)
            CommitUnchanged(before);
    }
    // Only focus leaving by Tab or Backtab commits an unchanged value; a mouse click elsewhere
    // does not.
    void focusOutEvent(QFocusEvent *event) override
    {
        const bool tab =
            event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        const unsigned before = changedCommits;
        QPointer<NumericBox> self(this);
        QDoubleSpinBox::focusOutEvent(event);
        if (tab && self)
            CommitUnchanged(before);
    }
    // In hex the value is truncated through a 64-bit integer and shown as its low 32 bits in upper
    // case: 255 shows as FF and -1 as FFFFFFFF.
    QString textFromValue(double v) const override
    {
        if (hex)
            return QString::number(static_cast<quint32>(static_cast<qint64>(v)), 16).toUpper();
        return QDoubleSpinBox::textFromValue(v);
    }
    // A text that does not parse as hex keeps the current value, so an unreadable entry changes
    // nothing.
    double valueFromText(const QString &text) const override
    {
        if (!hex)
            return QDoubleSpinBox::valueFromText(text);
        bool ok = false;
        qulonglong v = text.trimmed().toULongLong(&ok, 16);
        return ok ? static_cast<double>(v) : value();
    }
    // Empty is Intermediate so that the user can clear the field and retype. More than eight
    // characters, or any character that is neither a digit nor A to F, is Invalid and the
    // keystroke is refused, which keeps entries within 32 bits.
    QValidator::State validate(QString &text, int &pos) const override
    {
        if (!hex)
            return QDoubleSpinBox::validate(text, pos);
        QString t = text.trimmed();
        if (t.isEmpty())
            return QValidator::Intermediate;
        if (t.size() > 8)
            return QValidator::Invalid;
        for (QChar ch : t) {
            if (!ch.isDigit()
                && !(ch.toUpper() >= QLatin1Char('A') && ch.toUpper() <= QLatin1Char('F')))
                return QValidator::Invalid;
        }
        return QValidator::Acceptable;
    }

private:
    // The key confirmed what the box shows: when that was no change, which the wiring would
    // have committed, the control gets its commit here.
    void CommitUnchanged(unsigned before)
    {
        // No commit when the wiring already committed (the counter moved), when the box is
        // read-only as an indicator, when the control is gone, or when the panel's loop does not
        // take events now.
        if (changedCommits != before || isReadOnly() || !FindCtrl(panel, control)
            || !LoopEventsAllowed(panel))
            return;
        CallCtrl(panel, control, EVENT_COMMIT, 0, 0);
    }
};

// A push button of a panel: Return or Enter presses it as Space does. A panel is no dialog of
// the window system's, where only a dialog's buttons take Return.
class PanelButton : public QPushButton {
public:
    explicit PanelButton(QWidget *parent) : QPushButton(parent) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Only a bare Return or Enter, the keypad's included, clicks; with Shift, Ctrl or Alt held
        // the key goes to QPushButton as usual.
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// The colour numeric: a swatch that opens the colour picker.
class ColorButton : public PanelButton {
public:
    explicit ColorButton(QWidget *parent) : PanelButton(parent) {}
    // The swatch colour in the library's integer form, converted by ToQColor; ShowColor sets it
    // from the model.
    int color = 0;

protected:
    // Draws the swatch over the button face, inset four pixels on each side so that the button's
    // frame stays visible.
    void paintEvent(QPaintEvent *event) override
    {
        PanelButton::paintEvent(event);
        QPainter painter(this);
        painter.fillRect(rect().adjusted(4, 4, -4, -4), ToQColor(color));
    }
};

// ---------------------------------------------------------------------------------------
// Numbers: numerics, check boxes and colours keep a number

int SetNumeric(Control &c, double v)
{
    // The value is narrowed to the data type first, so the range check sees what will be stored:
    // with VAL_UNSIGNED_CHAR, 300 becomes 44 and only then is checked.
    v = CoerceToType(c.dataType, v);
    // Checking applies only when checkRange is not VAL_IGNORE and min is not above max. VAL_NOTIFY
    // refuses an out-of-range value and keeps the old one; the other modes clamp it, so 12 with
    // range 0..10 stores 10.
    if (c.checkRange != VAL_IGNORE && c.minValue <= c.maxValue
        && (v < c.minValue || v > c.maxValue)) {
        if (c.checkRange == VAL_NOTIFY)
            return UIEOutOfRange;
        v = std::clamp(v, c.minValue, c.maxValue);
    }
    c.value = UiValue::Of(v);
    return 0;
}

// A control whose value is not a number reads as 0 rather than failing.
int GetNumber(Control &c, UiValue &v)
{
    v = c.value.kind == UiValue::Number ? c.value : UiValue::Of(0.0);
    return 0;
}

// Missing min and max default to the data type's whole range, and both are narrowed to the type.
void ReadNumeric(Control &c, const QJsonObject &json)
{
    c.dataType = DataTypeOf(json.value(QLatin1String("datatype")).toString());
    double lo, hi;
    DataTypeRange(c.dataType, &lo, &hi);
    c.minValue = CoerceToType(c.dataType, JsonDouble(json.value(QLatin1String("min")), lo));
    c.maxValue = CoerceToType(c.dataType, JsonDouble(json.value(QLatin1String("max")), hi));
    c.incrValue = JsonDouble(json.value(QLatin1String("increment")), 1);
    c.precision = JsonInt(json.value(QLatin1String("precision")), 2);
    c.format = json.value(QLatin1String("format")).toString() == QLatin1String("hex")
                   ? VAL_HEX_FORMAT
                   : VAL_DECIMAL_FORMAT;
    c.mode = JsonBool(json.value(QLatin1String("indicator")), false) ? VAL_INDICATOR : VAL_HOT;
    // Set first so that a start value SetNumeric refuses under VAL_NOTIFY leaves a number, not the
    // None kind.
    c.value = UiValue::Of(0.0);
    // A missing value falls back to 0 clamped into min..max: with range 5..9 the control starts at
    // 5. The start value goes through SetNumeric, so it too is narrowed and range-checked.
    SetNumeric(
        c, JsonDouble(json.value(QLatin1String("value")), std::clamp(0.0, c.minValue, c.maxValue)));
}

// Keyboard tracking off makes the box emit valueChanged only when an edit is finished (Return or
// focus lost), so the model and its callbacks see whole numbers as typed, not each digit.
QWidget *CreateNumeric(Control &, QWidget *parent)
{
    auto *box = new NumericBox(parent);
    box->setKeyboardTracking(false);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

void WireNumeric(Control &c, QWidget *)
{
    // The box learns its panel and id here, for CommitUnchanged.
    const int panel = c.panel, id = c.id;
    auto *box = static_cast<NumericBox *>(c.widget.data());
    box->panel = panel;
    box->control = id;
    QObject::connect(box, &QDoubleSpinBox::valueChanged, [panel, id](double v) {
        Control *n = FindCtrl(panel, id);
        if (!n)
            return;
        // The box's value is compared with the model's after coercion: typing 3.2 into an integer
        // control that already holds 3 raises no event and moves no counter.
        const UiValue before = n->value;
        // The box keeps the user inside the range; its value only needs the type.
        n->value = UiValue::Of(CoerceToType(n->dataType, v));
        if (SameValue(before, n->value))
            return;
        // Counted before UserChanged, whose callbacks may remove the control and its box.
        if (auto *b = dynamic_cast<NumericBox *>(n->widget.data()))
            ++b->changedCommits;
        UserChanged(panel, id);
    });
}

// Only a number is taken; a text or pointer gives UIEWrongType and leaves the value.
int SetNumericValue(Control &c, const UiValue &v)
{
    if (v.kind != UiValue::Number)
        return UIEWrongType;
    return SetNumeric(c, v.number);
}

// Signals are blocked so that putting the model's value into the box raises no valueChanged, hence
// no user event; setValue clamps to the range that NumericLook gave the box.
void ShowNumeric(Control &c)
{
    auto *box = dynamic_cast<NumericBox *>(c.widget.data());
    if (!box)
        return;
    QSignalBlocker block(box);
    box->setValue(c.value.number);
}

void NumericLook(Control &c);

// The text colour goes to both WindowText and Text, so one setting serves labels and edit fields.
// A negative textBgColor means no background of its own, and only a text message fills its
// background. A point size of 0 or less keeps the widget's font size.
void TextLook(Control &c)
{
    QWidget *w = c.widget;
    if (!w)
        return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, ToQColor(c.textColor));
    pal.setColor(QPalette::Text, ToQColor(c.textColor));
    if (c.textBgColor >= 0) {
        pal.setColor(QPalette::Window, ToQColor(c.textBgColor));
        pal.setColor(QPalette::Base, ToQColor(c.textBgColor));
    }
    w->setPalette(pal);
    w->setAutoFillBackground(c.style == CTRL_TEXT_MSG && c.textBgColor >= 0);
    QFont f = w->font();
    f.setBold(c.textBold);
    if (c.textPointSize > 0)
        f.setPointSize(c.textPointSize);
    w->setFont(f);
}

void NumericLook(Control &c)
{
    TextLook(c);
    auto *box = dynamic_cast<NumericBox *>(c.widget.data());
    if (!box)
        return;
    // An indicator is read-only and shows no arrows.
    const bool indicator = c.mode == VAL_INDICATOR;
    box->setReadOnly(indicator);
    box->setButtonSymbols(indicator ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
    box->hex = c.format == VAL_HEX_FORMAT;
    QSignalBlocker block(box);
    // Hex and the integer types show no decimals; the others show precision held to 0..15.
    box->setDecimals(IsIntegral(c.dataType) || box->hex ? 0 : std::clamp(c.precision, 0, 15));
    double lo, hi;
    // The box's range is the type's, narrowed to min..max when range checking is on and the bounds
    // are ordered, then held within ±1e15: a VAL_DOUBLE box spans -1e15..1e15.
    DataTypeRange(c.dataType, &lo, &hi);
    if (c.checkRange != VAL_IGNORE && c.minValue <= c.maxValue) {
        lo = c.minValue;
        hi = c.maxValue;
    }
    box->setRange(std::max(lo, -1e15), std::min(hi, 1e15));
    // A step of zero or less would leave the arrows doing nothing, so 1 is used.
    box->setSingleStep(c.incrValue > 0 ? c.incrValue : 1);
}

// The text attributes of numerics, strings and text messages.
int SetTextAttribute(Control &c, int attribute, const UiValue &v)
{
    int n;
    switch (attribute) {
    case ATTR_TEXT_COLOR:
    case ATTR_TEXT_BGCOLOR:
    case ATTR_TEXT_POINT_SIZE:
    case ATTR_TEXT_BOLD:
        // All four take a whole number, so a point size of 12.7 gives 12; any other kind of value
        // gives UIEWrongType.
        if (!Number(v, &n))
            return UIEWrongType;
        if (attribute == ATTR_TEXT_COLOR)
            c.textColor = n;
        if (attribute == ATTR_TEXT_BGCOLOR)
            c.textBgColor = n;
        if (attribute == ATTR_TEXT_POINT_SIZE)
            c.textPointSize = n;
        if (attribute == ATTR_TEXT_BOLD)
            c.textBold = n != 0;
        return 0;
    // UIEInvalidAttribute tells the callers below to try their own attributes.
    default:
        return UIEInvalidAttribute;
    }
}

int GetTextAttribute(Control &c, int attribute, UiValue &v)
{
    switch (attribute) {
    case ATTR_TEXT_COLOR:
        v = UiValue::Of(c.textColor);
        return 0;
    case ATTR_TEXT_BGCOLOR:
        // A control without a background colour of its own reports VAL_WHITE.
        v = UiValue::Of(c.textBgColor >= 0 ? c.textBgColor : VAL_WHITE);
        return 0;
    case ATTR_TEXT_POINT_SIZE:
        // Without an explicit size the widget's current font size is reported, or 9 when there is
        // no widget yet.
        v = UiValue::Of(c.textPointSize > 0 ? c.textPointSize
                                            : (c.widget ? c.widget->font().pointSize() : 9));
        return 0;
    case ATTR_TEXT_BOLD:
        v = UiValue::Of(c.textBold ? 1 : 0);
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

// The attributes that numerics and strings share: the text's look and the control mode.
int SetEntryAttribute(Control &c, int attribute, const UiValue &v)
{
    // Text attributes are tried first; only UIEInvalidAttribute passes on, so a text attribute
    // with a wrong type stops here with UIEWrongType.
    if (int rc = SetTextAttribute(c, attribute, v); rc != UIEInvalidAttribute)
        return rc;
    if (attribute != ATTR_CTRL_MODE)
        return UIEInvalidAttribute;
    int n;
    if (!Number(v, &n))
        return UIEWrongType;
    c.mode = n;
    return 0;
}

int GetEntryAttribute(Control &c, int attribute, UiValue &v)
{
    if (attribute != ATTR_CTRL_MODE)
        return GetTextAttribute(c, attribute, v);
    v = UiValue::Of(c.mode);
    return 0;
}

int SetNumericAttribute(Control &c, int attribute, const UiValue &v)
{
    if (int rc = SetEntryAttribute(c, attribute, v); rc != UIEInvalidAttribute)
        return rc;
    int n;
    switch (attribute) {
    case ATTR_DATA_TYPE:
        if (!Number(v, &n))
            return UIEWrongType;
        // Only the numeric types are taken: VAL_CHAR through VAL_UNSIGNED_CHAR, leaving out
        // VAL_STRING.
        if (n < VAL_CHAR || n > VAL_UNSIGNED_CHAR || n == VAL_STRING)
            return UIEBadAttributeValue;
        c.dataType = n;
        // Changing the type narrows min, max and the value at once: an int of 70000 becomes 4464
        // as a VAL_SHORT_INTEGER.
        c.minValue = CoerceToType(n, c.minValue);
        c.maxValue = CoerceToType(n, c.maxValue);
        c.value = UiValue::Of(CoerceToType(n, c.value.number));
        return 0;
    case ATTR_MIN_VALUE:
    case ATTR_MAX_VALUE:
    case ATTR_INCR_VALUE:
        if (v.kind != UiValue::Number)
            return UIEWrongType;
        if (attribute == ATTR_MIN_VALUE)
            c.minValue = CoerceToType(c.dataType, v.number);
        if (attribute == ATTR_MAX_VALUE)
            c.maxValue = CoerceToType(c.dataType, v.number);
        if (attribute == ATTR_INCR_VALUE)
            c.incrValue = v.number;
        // With range checking on and ordered bounds, the current value is clamped into the new
        // bounds at once, under VAL_NOTIFY too; inverted bounds leave it as it is.
        if (c.checkRange != VAL_IGNORE && c.minValue <= c.maxValue)
            c.value = UiValue::Of(std::clamp(c.value.number, c.minValue, c.maxValue));
        return 0;
    case ATTR_PRECISION:
        if (!Number(v, &n))
            return UIEWrongType;
        // Held to 0..15, the range NumericLook gives the box's decimals.
        if (n < 0 || n > 15)
            return UIEBadAttributeValue;
        c.precision = n;
        return 0;
    case ATTR_CHECK_RANGE:
        if (!Number(v, &n))
            return UIEWrongType;
        if (n < VAL_IGNORE || n > VAL_COERCE)
            return UIEBadAttributeValue;
        c.checkRange = n;
        return 0;
    case ATTR_FORMAT:
        if (!Number(v, &n))
            return UIEWrongType;
        // Stored as given; NumericLook treats only VAL_HEX_FORMAT as hex and anything else as
        // decimal.
        c.format = n;
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

int GetNumericAttribute(Control &c, int attribute, UiValue &v)
{
    if (int rc = GetEntryAttribute(c, attribute, v); rc != UIEInvalidAttribute)
        return rc;
    switch (attribute) {
    case ATTR_DATA_TYPE:
        v = UiValue::Of(c.dataType);
        return 0;
    case ATTR_MIN_VALUE:
        v = UiValue::Of(c.minValue);
        return 0;
    case ATTR_MAX_VALUE:
        v = UiValue::Of(c.maxValue);
        return 0;
    case ATTR_INCR_VALUE:
        v = UiValue::Of(c.incrValue);
        return 0;
    case ATTR_PRECISION:
        v = UiValue::Of(c.precision);
        return 0;
    case ATTR_CHECK_RANGE:
        v = UiValue::Of(c.checkRange);
        return 0;
    case ATTR_FORMAT:
        v = UiValue::Of(c.format);
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

// ---------------------------------------------------------------------------------------
// Texts: strings and text messages keep a text

int GetText(Control &c, UiValue &v)
{
    // A control whose value is not text reads as an empty string.
    v = c.value.kind == UiValue::Text ? c.value : UiValue::Of(std::string());
    return 0;
}

void ReadString(Control &c, const QJsonObject &json)
{
    // A missing maxlen gives -1, no limit of its own, for which StringLook gives the edit 32767.
    c.maxEntryLength = JsonInt(json.value(QLatin1String("maxlen")), -1);
    c.mode = JsonBool(json.value(QLatin1String("indicator")), false) ? VAL_INDICATOR : VAL_HOT;
    c.value = UiValue::Of(ToLocal(json.value(QLatin1String("value")).toString()));
}

int SetStringValue(Control &c, const UiValue &v)
{
    if (v.kind != UiValue::Text)
        return UIEWrongType;
    QString text = FromLocal(v.text);
    // The limit counts the UTF-16 units of the text decoded by FromLocal, not the bytes given.
    if (c.maxEntryLength > 0 && text.size() > c.maxEntryLength)
        text.truncate(c.maxEntryLength);
    c.value = UiValue::Of(ToLocal(text));
    return 0;
}

// editingFinished fires on Return and when focus is lost; an unchanged text raises no event, so
// leaving the field without typing is silent.
void WireString(Control &c, QWidget *)
{
    const int panel = c.panel, id = c.id;
    QObject::connect(
        static_cast<QLineEdit *>(c.widget.data()), &QLineEdit::editingFinished, [panel, id] {
            Control *s = FindCtrl(panel, id);
            if (!s || !s->widget)
                return;
            std::string text = ToLocal(static_cast<QLineEdit *>(s->widget.data())->text());
            if (s->value.kind == UiValue::Text && s->value.text == text)
                return;
            s->value = UiValue::Of(text);
            UserChanged(panel, id);
        });
}

void ShowString(Control &c)
{
    if (auto *edit = qobject_cast<QLineEdit *>(c.widget.data())) {
        QSignalBlocker block(edit);
        // Signals blocked, so that the program's value raises no event.
        edit->setText(FromLocal(c.value.text));
    }
}

void StringLook(Control &c)
{
    TextLook(c);
    if (auto *edit = qobject_cast<QLineEdit *>(c.widget.data())) {
        // An indicator is read-only; a maximum of 0 or less leaves QLineEdit's default of 32767
        // characters.
        edit->setReadOnly(c.mode == VAL_INDICATOR);
        edit->setMaxLength(c.maxEntryLength > 0 ? c.maxEntryLength : 32767);
    }
}

int SetStringAttribute(Control &c, int attribute, const UiValue &v)
{
    if (int rc = SetEntryAttribute(c, attribute, v); rc != UIEInvalidAttribute)
        return rc;
    int n;
    switch (attribute) {
    case ATTR_MAX_ENTRY_LENGTH:
        if (!Number(v, &n))
            return UIEWrongType;
        // Stored as given; it limits later SetStringValue calls and, through StringLook, typing,
        // but the text already held in the model is not cut here.
        c.maxEntryLength = n;
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

int GetStringAttribute(Control &c, int attribute, UiValue &v)
{
    if (int rc = GetEntryAttribute(c, attribute, v); rc != UIEInvalidAttribute)
        return rc;
    switch (attribute) {
    case ATTR_MAX_ENTRY_LENGTH:
        v = UiValue::Of(c.maxEntryLength);
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

void ReadTextMessage(Control &c, const QJsonObject &json)
{
    c.value = UiValue::Of(ToLocal(json.value(QLatin1String("value")).toString()));
    // Text colour defaults to black; a message without bgcolor gets -1, so TextLook leaves its
    // background unfilled.
    c.textColor = JsonInt(json.value(QLatin1String("textcolor")), VAL_BLACK);
    c.textBgColor = json.contains(QLatin1String("bgcolor"))
                        ? JsonInt(json.value(QLatin1String("bgcolor")), -1)
                        : -1;
}

QWidget *CreateTextMessage(Control &, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Plain text, so that a value holding markup characters shows as written rather than as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

int SetTextMessageValue(Control &c, const UiValue &v)
{
    if (v.kind != UiValue::Text)
        return UIEWrongType;
    // Any text is taken as given, with no length limit.
    c.value = v;
    return 0;
}

void ShowTextMessage(Control &c)
{
    if (auto *label = qobject_cast<QLabel *>(c.widget.data()))
        label->setText(FromLocal(c.value.text));
}

// ---------------------------------------------------------------------------------------
// Buttons, check boxes, colours

void WireCommand(Control &c, QWidget *)
{
    // A command button has no value: a click only raises EVENT_COMMIT, and only while the panel's
    // loop takes events.
    const int panel = c.panel, id = c.id;
    QObject::connect(static_cast<QPushButton *>(c.widget.data()), &QPushButton::clicked,
                     [panel, id] {
                         if (LoopEventsAllowed(panel))
                             CallCtrl(panel, id, EVENT_COMMIT, 0, 0);
                     });
}

void ReadToggle(Control &c, const QJsonObject &json)
{
    // Any nonzero JSON value reads as 1, so the stored value is 0 or 1.
    c.value = UiValue::Of(JsonInt(json.value(QLatin1String("value")), 0) != 0 ? 1 : 0);
}

int SetToggleValue(Control &c, const UiValue &v)
{
    if (v.kind != UiValue::Number)
        return UIEWrongType;
    // Nonzero, NaN included, gives 1: 0.5 checks the box.
    c.value = UiValue::Of(v.number != 0 ? 1 : 0);
    return 0;
}

void WireToggle(Control &c, QWidget *)
{
    const int panel = c.panel, id = c.id;
    // clicked, unlike toggled, fires only on the user's click, not on setChecked from ShowToggle.
    QObject::connect(static_cast<QCheckBox *>(c.widget.data()), &QCheckBox::clicked,
                     [panel, id](bool on) {
                         Control *t = FindCtrl(panel, id);
                         if (!t)
                             return;
                         t->value = UiValue::Of(on ? 1 : 0);
                         UserChanged(panel, id);
                     });
}

void ShowToggle(Control &c)
{
    if (auto *box = qobject_cast<QCheckBox *>(c.widget.data())) {
        QSignalBlocker block(box);
        box->setChecked(c.value.number != 0);
    }
}

void ReadColor(Control &c, const QJsonObject &json)
{
    // Defaults to VAL_BLACK.
    c.value = UiValue::Of(JsonInt(json.value(QLatin1String("value")), VAL_BLACK));
}

int SetColorValue(Control &c, const UiValue &v)
{
    if (v.kind != UiValue::Number)
        return UIEWrongType;
    // Narrowed as a C int: 4294967295 becomes -1.
    c.value = UiValue::Of(CoerceToType(VAL_INTEGER, v.number));
    return 0;
}

void WireColor(Control &c, QWidget *)
{
    const int panel = c.panel, id = c.id;
    QObject::connect(
        static_cast<QPushButton *>(c.widget.data()), &QPushButton::clicked, [panel, id] {
            // Does nothing unless the control exists and the panel's loop takes events.
            Control *k = FindCtrl(panel, id);
            if (!k || !LoopEventsAllowed(panel))
                return;
            int chosen = 0;
            const std::string title = ToLocal(k->labelText);
            // Only a result of 1, a colour chosen, changes the value; cancelling or failing leaves
            // it.
            if (ColorPopup(title.c_str(), static_cast<int>(k->value.number), &chosen) != 1)
                return;
            // The popup runs while the control may be removed, so it is looked up again rather
            // than using k.
            k = FindCtrl(panel, id);
            if (!k)
                return;
            k->value = UiValue::Of(chosen);
            // The swatch is redrawn through the type's show callback before UserChanged runs.
            if (k->type->showValue)
                k->type->showValue(*k);
            UserChanged(panel, id);
        });
}

void ShowColor(Control &c)
{
    if (auto *b = dynamic_cast<ColorButton *>(c.widget.data())) {
        b->color = static_cast<int>(c.value.number);
        // update schedules a repaint, which paintEvent draws with the new colour.
        b->update();
    }
}

// ---------------------------------------------------------------------------------------
// Rings and list boxes: the value is the chosen item's

void ReadItems(Control &c, const QJsonObject &json)
{
    // Each item is a JSON array [label, value]; without a value the item's value is its position,
    // so [["a"],["b"]] gives values 0 and 1. A string value stays text; anything else is read as a
    // number.
    for (const QJsonValue &item : json.value(QLatin1String("items")).toArray()) {
        const QJsonArray pair = item.toArray();
        ListItem li;
        li.label = pair.size() > 0 ? pair.at(0).toString() : QString();
        const QJsonValue v =
            pair.size() > 1 ? pair.at(1) : QJsonValue(static_cast<double>(c.items.size()));
        li.value =
            v.isString() ? UiValue::Of(ToLocal(v.toString())) : UiValue::Of(JsonDouble(v, 0));
        c.items.push_back(li);
    }
    // The first item is chosen, or -1 when there are none; a JSON value then chooses the item
    // whose value matches, and a value matching no item keeps the first.
    c.index = c.items.empty() ? -1 : 0;
    const QJsonValue value = json.value(QLatin1String("value"));
    if (value.isUndefined() || value.isNull())
        return;
    const UiValue wanted = value.isString() ? UiValue::Of(ToLocal(value.toString()))
                                            : UiValue::Of(JsonDouble(value, 0));
    if (const int found = ItemIndexOf(c, wanted); found >= 0)
        c.index = found;
}

int SetItemValue(Control &c, const UiValue &v)
{
    // Matched against the items' values by ItemIndexOf, not by label or position.
    const int found = ItemIndexOf(c, v);
    if (found < 0)
        return UIEValueNotInList;  // the choice stays as it was
    c.index = found;
    return 0;
}

int GetItemValue(Control &c, UiValue &v)
{
    // An empty control, whose index is -1, gives UIEIndexOutOfRange and leaves v as it was.
    if (c.index < 0 || c.index >= static_cast<int>(c.items.size()))
        return UIEIndexOutOfRange;
    v = c.items[c.index].value;
    return 0;
}

void WireRing(Control &c, QWidget *)
{
    const int panel = c.panel, id = c.id;
    // activated fires on each choice the user makes, the current item included: a new choice
    // raises EVENT_VAL_CHANGED then EVENT_COMMIT, and picking the current item again raises only
    // EVENT_COMMIT.
    QObject::connect(static_cast<QComboBox *>(c.widget.data()), &QComboBox::activated,
                     [panel, id](int index) {
                         Control *r = FindCtrl(panel, id);
                         if (!r || index < 0 || index >= static_cast<int>(r->items.size())
                             || !LoopEventsAllowed(panel))
                             return;
                         const bool changed = r->index != index;
                         r->index = index;
                         if (changed)
                             CallCtrl(panel, id, EVENT_VAL_CHANGED, 0, 0);
                         CallCtrl(panel, id, EVENT_COMMIT, 0, 0);
                     });
}

// Rings and lists show their items' labels and the chosen one alike, raising no event; only
// the call that marks the chosen row differs.
template <typename W, void (W::*choose)(int)> void ShowItems(Control &c)
{
    // Rebuilds the whole item list with signals blocked, so clearing and adding rows raises no
    // event, then marks c.index, which is -1 for no choice.
    auto *w = qobject_cast<W *>(c.widget.data());
    if (!w)
        return;
    QSignalBlocker block(w);
    w->clear();
    for (auto &item : c.items)
        w->addItem(item.label);
    (w->*choose)(c.index);
}

void WireList(Control &c, QWidget *)
{
    const int panel = c.panel, id = c.id;
    // currentRowChanged also fires when the row moves by keyboard; a row equal to the model's
    // index is skipped, so a choice the model already holds raises no event.
    QObject::connect(static_cast<QListWidget *>(c.widget.data()), &QListWidget::currentRowChanged,
                     [panel, id](int row) {
                         Control *l = FindCtrl(panel, id);
                         if (!l || row < 0 || row >= static_cast<int>(l->items.size())
                             || row == l->index)
                             return;
                         l->index = row;
                         UserChanged(panel, id);
                     });
}

// ---------------------------------------------------------------------------------------
// Timers: no widget; a tick is EVENT_TIMER_TICK

void ReadTimer(Control &c, const QJsonObject &json)
{
    // The interval is in seconds, one by default; a timer starts disabled unless the JSON enables
    // it.
    c.interval = JsonDouble(json.value(QLatin1String("interval")), 1.0);
    c.enabled = JsonBool(json.value(QLatin1String("enabled")), false);
}

// The interval in whole milliseconds, held within what a Qt timer takes: an interval of
// weeks must not wrap round to a short one.
int IntervalMs(double seconds)
{
    // Negative intervals count as 0 and 2.5 s gives 2500 ms; 3e6 s would be 3e9 ms, beyond
    // INT_MAX, so it is held at INT_MAX.
    const double ms = std::round(std::max(0.0, seconds) * 1000.0);
    return ms >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(ms);
}

void WireTimer(Control &c, QWidget *owner)
{
    const int panel = c.panel, id = c.id;
    // The QTimer is parented to owner and so is deleted with it; the control keeps a plain pointer
    // to it.
    c.timer = new QTimer(owner);
    c.timer->setInterval(IntervalMs(c.interval));
    QObject::connect(c.timer, &QTimer::timeout, [panel, id] {
        Control *t = FindCtrl(panel, id);
        // A tick is raised only while the timer is enabled, the control not dimmed and the panel's
        // loop takes events; a dimmed timer keeps running but its ticks are dropped.
        if (t && t->enabled && !t->dimmed && LoopEventsAllowed(panel))
            CallCtrl(panel, id, EVENT_TIMER_TICK, 0, 0);
    });
    if (c.enabled)
        c.timer->start();
}

int SetTimerAttribute(Control &c, int attribute, const UiValue &v)
{
    int n;
    switch (attribute) {
    case ATTR_INTERVAL:
        // Negative, NaN (which fails v >= 0) and infinite intervals, and any value that is no
        // number, give UIEBadAttributeValue.
        if (v.kind != UiValue::Number || !(v.number >= 0) || std::isinf(v.number))
            return UIEBadAttributeValue;
        c.interval = v.number;
        c.timer->setInterval(IntervalMs(c.interval));
        return 0;
    case ATTR_ENABLED:
        if (!Number(v, &n))
            return UIEWrongType;
        c.enabled = n != 0;
        // start on a running timer stops and restarts its countdown.
        if (c.enabled)
            c.timer->start();
        else
            c.timer->stop();
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

int GetTimerAttribute(Control &c, int attribute, UiValue &v)
{
    switch (attribute) {
    case ATTR_INTERVAL:
        v = UiValue::Of(c.interval);
        return 0;
    case ATTR_ENABLED:
        v = UiValue::Of(c.enabled ? 1 : 0);
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

// Makes a widget that needs no setup beyond its constructor.
template <typename W> QWidget *Make(Control &, QWidget *parent)
{
    return new W(parent);
}

}  // namespace

// The values the data type holds, as doubles; VAL_INTEGER and any unknown type get int's range. It
// gives the default min and max and the spin box's range.
void DataTypeRange(int dataType, double *lo, double *hi)
{
    switch (dataType) {
    case VAL_CHAR:
        *lo = SCHAR_MIN;
        *hi = SCHAR_MAX;
        break;
    case VAL_UNSIGNED_CHAR:
        *lo = 0;
        *hi = UCHAR_MAX;
        break;
    case VAL_SHORT_INTEGER:
        *lo = SHRT_MIN;
        *hi = SHRT_MAX;
        break;
    case VAL_UNSIGNED_SHORT_INTEGER:
        *lo = 0;
        *hi = USHRT_MAX;
        break;
    case VAL_UNSIGNED_INTEGER:
        *lo = 0;
        *hi = UINT_MAX;
        break;
    case VAL_FLOAT:
        *lo = -FLT_MAX;
        *hi = FLT_MAX;
        break;
    case VAL_DOUBLE:
        *lo = -DBL_MAX;
        *hi = DBL_MAX;
        break;
    default:
        *lo = INT_MIN;
        *hi = INT_MAX;
        break;
    }
}

double CoerceToType(int dataType, double v)
{
    // NaN becomes 0 for the integer types and stays NaN for the floating ones.
    if (std::isnan(v))
        return IsIntegral(dataType) ? 0 : v;
    if (IsIntegral(dataType)) {
        // Integers convert as C does: truncation, then the bits of the narrower type.
        long long i = static_cast<long long>(std::trunc(std::clamp(v, -9.2e18, 9.2e18)));
        switch (dataType) {
        case VAL_CHAR:
            return static_cast<signed char>(i);
        case VAL_UNSIGNED_CHAR:
            return static_cast<unsigned char>(i);
        case VAL_SHORT_INTEGER:
            return static_cast<short>(i);
        case VAL_UNSIGNED_SHORT_INTEGER:
            return static_cast<unsigned short>(i);
        case VAL_UNSIGNED_INTEGER:
            return static_cast<unsigned int>(i);
        default:
            // An int goes through unsigned int so that values beyond int's range wrap: 3000000000
            // gives -1294967296.
            return static_cast<int>(static_cast<unsigned int>(i));
        }
    }
    // A float is rounded to float precision but kept as a double: 0.1 is stored as
    // 0.100000001490116...
    if (dataType == VAL_FLOAT)
        return static_cast<float>(v);
    return v;
}

void RegisterValueControlTypes()
{
    // Designated initialisers leave unnamed callbacks null: the command has no read or value
    // callbacks, the text message no wire callback, and the timer no create callback since it has
    // no widget. labelOnWidget puts the label on the button or check box itself; showsLabel false
    // shows none.
    const ControlType types[] = {
        {.name = QStringLiteral("command"),
         .style = CTRL_COMMAND,
         .labelOnWidget = true,
         .create = Make<PanelButton>,
         .wire = WireCommand},
        {.name = QStringLiteral("numeric"),
         .style = CTRL_NUMERIC,
         .read = ReadNumeric,
         .create = CreateNumeric,
         .wire = WireNumeric,
         .setValue = SetNumericValue,
         .getValue = GetNumber,
         .showValue = ShowNumeric,
         .setAttribute = SetNumericAttribute,
         .getAttribute = GetNumericAttribute,
         .look = NumericLook},
        {.name = QStringLiteral("string"),
         .style = CTRL_STRING,
         .read = ReadString,
         .create = Make<QLineEdit>,
         .wire = WireString,
         .setValue = SetStringValue,
         .getValue = GetText,
         .showValue = ShowString,
         .setAttribute = SetStringAttribute,
         .getAttribute = GetStringAttribute,
         .look = StringLook},
        {.name = QStringLiteral("text"),
         .style = CTRL_TEXT_MSG,
         .showsLabel = false,
         .read = ReadTextMessage,
         .create = CreateTextMessage,
         .setValue = SetTextMessageValue,
         .getValue = GetText,
         .showValue = ShowTextMessage,
         .setAttribute = SetTextAttribute,
         .getAttribute = GetTextAttribute,
         .look = TextLook},
        {.name = QStringLiteral("toggle"),
         .style = CTRL_TOGGLE,
         .labelOnWidget = true,
         .read = ReadToggle,
         .create = Make<QCheckBox>,
         .wire = WireToggle,
         .setValue = SetToggleValue,
         .getValue = GetNumber,
         .showValue = ShowToggle},
        {.name = QStringLiteral("color"),
         .style = CTRL_COLOR,
         .read = ReadColor,
         .create = Make<ColorButton>,
         .wire = WireColor,
         .setValue = SetColorValue,
         .getValue = GetNumber,
         .showValue = ShowColor},
        // Rings and lists keep the same items and value; only their widget differs.
        {.name = QStringLiteral("ring"),
         .style = CTRL_RING,
         .read = ReadItems,
         .create = Make<QComboBox>,
         .wire = WireRing,
         .setValue = SetItemValue,
         .getValue = GetItemValue,
         .showValue = ShowItems<QComboBox, &QComboBox::setCurrentIndex>},
        {.name = QStringLiteral("list"),
         .style = CTRL_LIST,
         .read = ReadItems,
         .create = Make<QListWidget>,
         .wire = WireList,
         .setValue = SetItemValue,
         .getValue = GetItemValue,
         .showValue = ShowItems<QListWidget, &QListWidget::setCurrentRow>},
        {.name = QStringLiteral("timer"),
         .style = CTRL_TIMER,
         .showsLabel = false,
         .read = ReadTimer,
         .wire = WireTimer,
         .setAttribute = SetTimerAttribute,
         .getAttribute = GetTimerAttribute},
    };
    for (const ControlType &t : types)
        RegisterControlType(t);
}

}  // namespace tvui
