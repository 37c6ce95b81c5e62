// Controls: their widgets, values and attributes.

#include "platform/UiInternal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

namespace tvui {

namespace {

bool IsIntegral(int dataType) { return dataType != VAL_FLOAT && dataType != VAL_DOUBLE; }

// The full range of a data type, as the limits of a numeric without its own.
void TypeRange(int dataType, double *lo, double *hi)
{
    switch (dataType) {
    case VAL_CHAR: *lo = SCHAR_MIN; *hi = SCHAR_MAX; break;
    case VAL_UNSIGNED_CHAR: *lo = 0; *hi = UCHAR_MAX; break;
    case VAL_SHORT_INTEGER: *lo = SHRT_MIN; *hi = SHRT_MAX; break;
    case VAL_UNSIGNED_SHORT_INTEGER: *lo = 0; *hi = USHRT_MAX; break;
    case VAL_UNSIGNED_INTEGER: *lo = 0; *hi = UINT_MAX; break;
    case VAL_FLOAT: *lo = -FLT_MAX; *hi = FLT_MAX; break;
    case VAL_DOUBLE: *lo = -DBL_MAX; *hi = DBL_MAX; break;
    default: *lo = INT_MIN; *hi = INT_MAX; break;
    }
}

class NumericBox : public QDoubleSpinBox {
public:
    explicit NumericBox(QWidget *parent) : QDoubleSpinBox(parent) {}
    bool hex = false;

protected:
    QString textFromValue(double v) const override
    {
        if (hex) return QString::number(static_cast<quint32>(static_cast<qint64>(v)), 16).toUpper();
        return QDoubleSpinBox::textFromValue(v);
    }
    double valueFromText(const QString &text) const override
    {
        if (!hex) return QDoubleSpinBox::valueFromText(text);
        bool ok = false;
        qulonglong v = text.trimmed().toULongLong(&ok, 16);
        return ok ? static_cast<double>(v) : value();
    }
    QValidator::State validate(QString &text, int &pos) const override
    {
        if (!hex) return QDoubleSpinBox::validate(text, pos);
        QString t = text.trimmed();
        if (t.isEmpty()) return QValidator::Intermediate;
        if (t.size() > 8) return QValidator::Invalid;
        for (QChar ch : t) {
            if (!ch.isDigit() && !(ch.toUpper() >= QLatin1Char('A') && ch.toUpper() <= QLatin1Char('F')))
                return QValidator::Invalid;
        }
        return QValidator::Acceptable;
    }
};

// The colour numeric: a swatch that opens the colour picker.
class ColorButton : public QPushButton {
public:
    explicit ColorButton(QWidget *parent) : QPushButton(parent) {}
    int color = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPushButton::paintEvent(event);
        QPainter painter(this);
        painter.fillRect(rect().adjusted(4, 4, -4, -4), ToQColor(color));
    }
};

void PreventContextMenus(QWidget *w)
{
    w->setContextMenuPolicy(Qt::PreventContextMenu);
    for (QWidget *child : w->findChildren<QWidget *>()) child->setContextMenuPolicy(Qt::PreventContextMenu);
}

bool ValuesEqual(const UiValue &a, const UiValue &b)
{
    if (a.kind != b.kind) return false;
    if (a.kind == UiValue::Number) return a.number == b.number;
    if (a.kind == UiValue::Text) return a.text == b.text;
    return a.pointer == b.pointer;
}

// After the user changed a value: the two events, as the library sends them.
void UserChanged(int panel, int control)
{
    if (!LoopEventsAllowed(panel)) return;
    CallCtrl(panel, control, EVENT_VAL_CHANGED, 0, 0);
    CallCtrl(panel, control, EVENT_COMMIT, 0, 0);
}

} // namespace

double CoerceToType(int dataType, double v)
{
    if (std::isnan(v)) return IsIntegral(dataType) ? 0 : v;
    if (IsIntegral(dataType)) {
        // Integers convert as C does: truncation, then the bits of the narrower type.
        double t = std::trunc(std::clamp(v, -9.2e18, 9.2e18));
        long long i = static_cast<long long>(t);
        switch (dataType) {
        case VAL_CHAR: return static_cast<signed char>(i);
        case VAL_UNSIGNED_CHAR: return static_cast<unsigned char>(i);
        case VAL_SHORT_INTEGER: return static_cast<short>(i);
        case VAL_UNSIGNED_SHORT_INTEGER: return static_cast<unsigned short>(i);
        case VAL_UNSIGNED_INTEGER: return static_cast<unsigned int>(i);
        default: return static_cast<int>(static_cast<unsigned int>(i));
        }
    }
    if (dataType == VAL_FLOAT) return static_cast<float>(v);
    return v;
}

int SetNumeric(Control &c, double v, bool fromUser)
{
    v = CoerceToType(c.dataType, v);
    if (c.style == CTRL_NUMERIC && !fromUser && c.checkRange != VAL_IGNORE && c.minValue <= c.maxValue) {
        if (v < c.minValue || v > c.maxValue) {
            if (c.checkRange == VAL_NOTIFY) return UIEOutOfRange;
            v = std::clamp(v, c.minValue, c.maxValue);
        }
    }
    c.value = UiValue::Of(v);
    return 0;
}

void ApplyGeometry(Control &c)
{
    if (c.widget) c.widget->setGeometry(c.left, c.top, std::max(0, c.width), std::max(0, c.height));
    ApplyLabel(c);
    if (c.style == CTRL_CANVAS) ResizeCanvas(c);
}

void ApplyLabel(Control &c)
{
    if (c.style == CTRL_COMMAND || c.style == CTRL_TOGGLE) {
        if (auto *b = qobject_cast<QAbstractButton *>(c.widget.data())) b->setText(c.labelText);
        return;
    }
    if (!c.label) return;
    c.label->setText(c.labelText);
    QFont f = c.label->font();
    f.setBold(c.labelBold);
    f.setItalic(c.labelItalic);
    f.setUnderline(c.labelUnderline);
    f.setStrikeOut(c.labelStrikeOut);
    if (c.labelPointSize > 0) f.setPointSize(c.labelPointSize);
    c.label->setFont(f);
    QPalette pal = c.label->palette();
    pal.setColor(QPalette::WindowText, ToQColor(c.labelColor));
    c.label->setPalette(pal);
    const int h = c.label->fontMetrics().height();
    const int w = std::max(c.width, c.label->fontMetrics().horizontalAdvance(c.labelText) + 2);
    c.label->setGeometry(c.left, c.top - h - 1, w, h);
    c.label->setVisible(c.visible && !c.labelText.isEmpty());
}

void ApplyLook(Control &c)
{
    QWidget *w = c.widget;
    if (!w) return;
    w->setEnabled(!c.dimmed);
    w->setVisible(c.visible);
    w->setToolTip(c.tooltip);
    if (c.label) {
        c.label->setEnabled(!c.dimmed);
        c.label->setVisible(c.visible && !c.labelText.isEmpty());
    }
    if (c.style == CTRL_TEXT_MSG || c.style == CTRL_STRING || c.style == CTRL_NUMERIC) {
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
        if (c.textPointSize > 0) f.setPointSize(c.textPointSize);
        w->setFont(f);
    }
    if (auto *box = dynamic_cast<NumericBox *>(w)) {
        const bool indicator = c.mode == VAL_INDICATOR;
        box->setReadOnly(indicator);
        box->setButtonSymbols(indicator ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
        box->hex = c.format == VAL_HEX_FORMAT;
        QSignalBlocker block(box);
        box->setDecimals(IsIntegral(c.dataType) || box->hex ? 0 : std::clamp(c.precision, 0, 15));
        double lo, hi;
        TypeRange(c.dataType, &lo, &hi);
        if (c.checkRange != VAL_IGNORE && c.minValue <= c.maxValue) {
            lo = c.minValue;
            hi = c.maxValue;
        }
        box->setRange(std::max(lo, -1e15), std::min(hi, 1e15));
        box->setSingleStep(c.incrValue > 0 ? c.incrValue : 1);
    }
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setReadOnly(c.mode == VAL_INDICATOR);
        edit->setMaxLength(c.maxEntryLength > 0 ? c.maxEntryLength : 32767);
    }
}

void ApplyValueToWidget(Control &c)
{
    QWidget *w = c.widget;
    if (!w) return;
    QSignalBlocker block(w);
    switch (c.style) {
    case CTRL_NUMERIC:
        if (auto *box = dynamic_cast<NumericBox *>(w)) box->setValue(c.value.number);
        break;
    case CTRL_STRING:
        if (auto *edit = qobject_cast<QLineEdit *>(w)) edit->setText(FromLocal(c.value.text));
        break;
    case CTRL_TEXT_MSG:
        if (auto *label = qobject_cast<QLabel *>(w)) label->setText(FromLocal(c.value.text));
        break;
    case CTRL_TOGGLE:
        if (auto *box = qobject_cast<QCheckBox *>(w)) box->setChecked(c.value.number != 0);
        break;
    case CTRL_COLOR:
        if (auto *b = dynamic_cast<ColorButton *>(w)) {
            b->color = static_cast<int>(c.value.number);
            b->update();
        }
        break;
    case CTRL_RING:
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->count() != static_cast<int>(c.items.size())) {
                combo->clear();
                for (auto &item : c.items) combo->addItem(item.label);
            } else {
                for (int i = 0; i < combo->count(); ++i) combo->setItemText(i, c.items[i].label);
            }
            combo->setCurrentIndex(c.index);
        }
        break;
    case CTRL_LIST:
        if (auto *list = qobject_cast<QListWidget *>(w)) {
            if (list->count() != static_cast<int>(c.items.size())) {
                list->clear();
                for (auto &item : c.items) list->addItem(item.label);
            } else {
                for (int i = 0; i < list->count(); ++i) list->item(i)->setText(c.items[i].label);
            }
            list->setCurrentRow(c.index);
        }
        break;
    default:
        break;
    }
}

void ApplyZOrder(Panel &p)
{
    for (auto it = p.zorder.rbegin(); it != p.zorder.rend(); ++it) {
        auto found = p.controls.find(*it);
        if (found == p.controls.end()) continue;
        Control &c = *found->second;
        if (c.widget) c.widget->raise();
        if (c.label) c.label->raise();
    }
}

QWidget *CreateControlWidget(Panel &p, Control &c, const QJsonObject &)
{
    QWidget *parent = p.client;
    QWidget *w = nullptr;
    switch (c.style) {
    case CTRL_COMMAND: w = new QPushButton(parent); break;
    case CTRL_NUMERIC: w = new NumericBox(parent); break;
    case CTRL_STRING: w = new QLineEdit(parent); break;
    case CTRL_TEXT_MSG: {
        auto *label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        w = label;
        break;
    }
    case CTRL_TOGGLE: w = new QCheckBox(parent); break;
    case CTRL_RING: w = new QComboBox(parent); break;
    case CTRL_LIST: w = new QListWidget(parent); break;
    case CTRL_COLOR: w = new ColorButton(parent); break;
    case CTRL_CANVAS: w = CreateCanvasWidget(parent, c); break;
    case CTRL_TABLE: {
        auto *table = new QTableWidget(parent);
        table->verticalHeader()->setVisible(true);
        w = table;
        break;
    }
    case CTRL_GRAPH:
    case CTRL_PLACEHOLDER: {
        auto *frame = new QFrame(parent);
        frame->setFrameShape(QFrame::StyledPanel);
        w = frame;
        break;
    }
    case CTRL_DECORATION: {
        auto *frame = new QFrame(parent);
        frame->setFrameShape(QFrame::Box);
        w = frame;
        break;
    }
    case CTRL_TIMER:
    default:
        return nullptr;
    }
    w->setProperty("tvCtrl", c.id);
    PreventContextMenus(w);
    if (c.style != CTRL_COMMAND && c.style != CTRL_TOGGLE && c.style != CTRL_TEXT_MSG &&
        c.style != CTRL_DECORATION) {
        c.label = new QLabel(parent);
        c.label->setProperty("tvCtrl", c.id);
    }
    return w;
}

// The widgets' signals, turned into the library's events.
void WireControl(Panel &p, Control &c)
{
    const int panel = p.handle, id = c.id;
    QWidget *w = c.widget;
    if (c.style == CTRL_TIMER) {
        c.timer = new QTimer(p.window);
        c.timer->setInterval(static_cast<int>(std::lround(std::max(0.0, c.interval) * 1000.0)));
        QObject::connect(c.timer, &QTimer::timeout, [panel, id] {
            Control *t = FindCtrl(panel, id);
            if (t && t->enabled && !t->dimmed && LoopEventsAllowed(panel)) CallCtrl(panel, id, EVENT_TIMER_TICK, 0, 0);
        });
        if (c.enabled) c.timer->start();
        return;
    }
    if (!w) return;
    switch (c.style) {
    case CTRL_COMMAND:
        QObject::connect(static_cast<QPushButton *>(w), &QPushButton::clicked, [panel, id] {
            if (LoopEventsAllowed(panel)) CallCtrl(panel, id, EVENT_COMMIT, 0, 0);
        });
        break;
    case CTRL_NUMERIC: {
        auto *box = static_cast<NumericBox *>(w);
        box->setKeyboardTracking(false);
        QObject::connect(box, &QDoubleSpinBox::valueChanged, [panel, id](double v) {
            Control *n = FindCtrl(panel, id);
            if (!n) return;
            UiValue before = n->value;
            SetNumeric(*n, v, true);
            if (!ValuesEqual(before, n->value)) UserChanged(panel, id);
        });
        break;
    }
    case CTRL_STRING:
        QObject::connect(static_cast<QLineEdit *>(w), &QLineEdit::editingFinished, [panel, id] {
            Control *s = FindCtrl(panel, id);
            if (!s || !s->widget) return;
            std::string text = ToLocal(static_cast<QLineEdit *>(s->widget.data())->text());
            if (s->value.kind == UiValue::Text && s->value.text == text) return;
            s->value = UiValue::Of(text);
            UserChanged(panel, id);
        });
        break;
    case CTRL_TOGGLE:
        QObject::connect(static_cast<QCheckBox *>(w), &QCheckBox::clicked, [panel, id](bool on) {
            Control *t = FindCtrl(panel, id);
            if (!t) return;
            t->value = UiValue::Of(on ? 1 : 0);
            UserChanged(panel, id);
        });
        break;
    case CTRL_RING:
        QObject::connect(static_cast<QComboBox *>(w), &QComboBox::activated, [panel, id](int index) {
            Control *r = FindCtrl(panel, id);
            if (!r || index < 0 || index >= static_cast<int>(r->items.size()) || !LoopEventsAllowed(panel)) return;
            const bool changed = r->index != index;
            r->index = index;
            if (changed) CallCtrl(panel, id, EVENT_VAL_CHANGED, 0, 0);
            CallCtrl(panel, id, EVENT_COMMIT, 0, 0);
        });
        break;
    case CTRL_LIST:
        QObject::connect(static_cast<QListWidget *>(w), &QListWidget::currentRowChanged, [panel, id](int row) {
            Control *l = FindCtrl(panel, id);
            if (!l || row < 0 || row >= static_cast<int>(l->items.size()) || row == l->index) return;
            l->index = row;
            UserChanged(panel, id);
        });
        break;
    case CTRL_COLOR:
        QObject::connect(static_cast<QPushButton *>(w), &QPushButton::clicked, [panel, id] {
            Control *k = FindCtrl(panel, id);
            if (!k || !LoopEventsAllowed(panel)) return;
            int chosen = 0;
            std::string title = ToLocal(k->labelText);
            if (ColorPopup(title.c_str(), static_cast<int>(k->value.number), &chosen) != 1) return;
            k = FindCtrl(panel, id);
            if (!k) return;
            k->value = UiValue::Of(chosen);
            ApplyValueToWidget(*k);
            UserChanged(panel, id);
        });
        break;
    default:
        break;
    }
}

} // namespace tvui

using namespace tvui;

// ---------------------------------------------------------------------------------------
// Values

int SetCtrlValue(int panel, int control, const UiValue &value)
{
    if (!FindPanel(panel)) return UIEBadPanelHandle;
    Control *c = FindCtrl(panel, control);
    if (!c) return UIEBadControlId;
    switch (c->style) {
    case CTRL_NUMERIC:
    case CTRL_COLOR:
    case CTRL_TOGGLE: {
        if (value.kind != UiValue::Number) return UIEWrongType;
        if (c->style == CTRL_TOGGLE) {
            c->value = UiValue::Of(value.number != 0 ? 1 : 0);
        } else if (c->style == CTRL_COLOR) {
            c->value = UiValue::Of(CoerceToType(VAL_INTEGER, value.number));
        } else {
            int rc = SetNumeric(*c, value.number, false);
            if (rc < 0) return rc;
        }
        break;
    }
    case CTRL_STRING:
    case CTRL_TEXT_MSG:
        if (value.kind != UiValue::Text) return UIEWrongType;
        c->value = value;
        if (c->style == CTRL_STRING && c->maxEntryLength > 0 &&
            c->value.text.size() > static_cast<size_t>(c->maxEntryLength))
            c->value.text.resize(c->maxEntryLength);
        break;
    case CTRL_RING:
    case CTRL_LIST: {
        int found = -1;
        for (size_t i = 0; i < c->items.size(); ++i) {
            const UiValue &v = c->items[i].value;
            if (v.kind == value.kind &&
                ((v.kind == UiValue::Number && v.number == value.number) ||
                 (v.kind == UiValue::Text && v.text == value.text))) {
                found = static_cast<int>(i);
                break;
            }
        }
        if (found < 0) return UIEValueNotInList;
        c->index = found;
        break;
    }
    default:
        return UIEWrongType;
    }
    ApplyValueToWidget(*c);
    return 0;
}

int GetCtrlValue(int panel, int control, UiValue &value)
{
    if (!FindPanel(panel)) return UIEBadPanelHandle;
    Control *c = FindCtrl(panel, control);
    if (!c) return UIEBadControlId;
    switch (c->style) {
    case CTRL_NUMERIC:
    case CTRL_COLOR:
    case CTRL_TOGGLE:
    case CTRL_STRING:
    case CTRL_TEXT_MSG:
        value = c->value;
        if (value.kind == UiValue::None)
            value = (c->style == CTRL_STRING || c->style == CTRL_TEXT_MSG) ? UiValue::Of(std::string()) : UiValue::Of(0.0);
        return 0;
    case CTRL_RING:
    case CTRL_LIST:
        if (c->index < 0 || c->index >= static_cast<int>(c->items.size())) return UIEIndexOutOfRange;
        value = c->items[c->index].value;
        return 0;
    default:
        return UIEWrongType;
    }
}

std::string GetCtrlString(int panel, int control)
{
    UiValue v;
    if (GetCtrlValue(panel, control, v) < 0 || v.kind != UiValue::Text) return std::string();
    return v.text;
}

// ---------------------------------------------------------------------------------------
// Control attributes

namespace {
bool IsNumberLike(const UiValue &v) { return v.kind == UiValue::Number; }
} // namespace

int SetCtrlAttributeValue(int panel, int control, int attribute, const UiValue &v)
{
    Panel *p = FindPanel(panel);
    if (!p) return UIEBadPanelHandle;
    Control *c = FindCtrl(panel, control);
    if (!c) return UIEBadControlId;
    auto number = [&](int *out) {
        if (!IsNumberLike(v)) return false;
        *out = static_cast<int>(static_cast<long long>(v.number));
        return true;
    };
    int n = 0;
    switch (attribute) {
    case ATTR_CTRL_VAL:
        return SetCtrlValue(panel, control, v);
    case ATTR_DIMMED:
        if (!number(&n)) return UIEWrongType;
        c->dimmed = n != 0;
        ApplyLook(*c);
        return 0;
    case ATTR_VISIBLE:
        if (!number(&n)) return UIEWrongType;
        c->visible = n != 0;
        ApplyLook(*c);
        return 0;
    case ATTR_LEFT:
    case ATTR_TOP:
    case ATTR_WIDTH:
    case ATTR_HEIGHT:
        if (!number(&n)) return UIEWrongType;
        if ((attribute == ATTR_WIDTH || attribute == ATTR_HEIGHT) && n < 0) return UIEBadAttributeValue;
        (attribute == ATTR_LEFT ? c->left : attribute == ATTR_TOP ? c->top : attribute == ATTR_WIDTH ? c->width : c->height) = n;
        ApplyGeometry(*c);
        return 0;
    case ATTR_ZPLANE_POSITION: {
        if (!number(&n)) return UIEWrongType;
        auto &z = p->zorder;
        z.erase(std::remove(z.begin(), z.end(), control), z.end());
        n = std::clamp(n, 0, static_cast<int>(z.size()));
        z.insert(z.begin() + n, control);
        ApplyZOrder(*p);
        return 0;
    }
    case ATTR_CALLBACK_DATA:
        if (v.kind == UiValue::Pointer) c->callbackData = v.pointer;
        else if (v.kind == UiValue::Number && v.number == 0) c->callbackData = nullptr;
        else return UIEWrongType;
        return 0;
    case ATTR_CALLBACK_FUNCTION_POINTER:
        if (v.kind == UiValue::Pointer) c->callback = reinterpret_cast<CtrlCallbackPtr>(v.pointer);
        else if (v.kind == UiValue::Number && v.number == 0) c->callback = nullptr;
        else return UIEWrongType;
        c->callbackName.clear();
        return 0;
    case ATTR_LABEL_TEXT:
        if (v.kind != UiValue::Text) return UIEWrongType;
        c->labelText = FromLocal(v.text);
        ApplyLabel(*c);
        return 0;
    case ATTR_LABEL_COLOR:
    case ATTR_LABEL_POINT_SIZE:
    case ATTR_LABEL_BOLD:
    case ATTR_LABEL_ITALIC:
    case ATTR_LABEL_UNDERLINE:
    case ATTR_LABEL_STRIKEOUT:
        if (!number(&n)) return UIEWrongType;
        if (attribute == ATTR_LABEL_COLOR) c->labelColor = n;
        if (attribute == ATTR_LABEL_POINT_SIZE) c->labelPointSize = n;
        if (attribute == ATTR_LABEL_BOLD) c->labelBold = n != 0;
        if (attribute == ATTR_LABEL_ITALIC) c->labelItalic = n != 0;
        if (attribute == ATTR_LABEL_UNDERLINE) c->labelUnderline = n != 0;
        if (attribute == ATTR_LABEL_STRIKEOUT) c->labelStrikeOut = n != 0;
        ApplyLabel(*c);
        return 0;
    case ATTR_TOOLTIP_TEXT:
        if (v.kind != UiValue::Text) return UIEWrongType;
        c->tooltip = FromLocal(v.text);
        ApplyLook(*c);
        return 0;
    default:
        break;
    }

    if (c->style == CTRL_TEXT_MSG || c->style == CTRL_STRING || c->style == CTRL_NUMERIC) {
        switch (attribute) {
        case ATTR_TEXT_COLOR:
        case ATTR_TEXT_BGCOLOR:
        case ATTR_TEXT_POINT_SIZE:
        case ATTR_TEXT_BOLD:
            if (!number(&n)) return UIEWrongType;
            if (attribute == ATTR_TEXT_COLOR) c->textColor = n;
            if (attribute == ATTR_TEXT_BGCOLOR) c->textBgColor = n;
            if (attribute == ATTR_TEXT_POINT_SIZE) c->textPointSize = n;
            if (attribute == ATTR_TEXT_BOLD) c->textBold = n != 0;
            ApplyLook(*c);
            return 0;
        default:
            break;
        }
    }
    if (c->style == CTRL_NUMERIC) {
        switch (attribute) {
        case ATTR_DATA_TYPE:
            if (!number(&n)) return UIEWrongType;
            if (n < VAL_CHAR || n > VAL_UNSIGNED_CHAR || n == VAL_STRING) return UIEBadAttributeValue;
            c->dataType = n;
            c->minValue = CoerceToType(n, c->minValue);
            c->maxValue = CoerceToType(n, c->maxValue);
            c->value = UiValue::Of(CoerceToType(n, c->value.number));
            break;
        case ATTR_MIN_VALUE:
        case ATTR_MAX_VALUE:
        case ATTR_INCR_VALUE:
            if (!IsNumberLike(v)) return UIEWrongType;
            if (attribute == ATTR_MIN_VALUE) c->minValue = CoerceToType(c->dataType, v.number);
            if (attribute == ATTR_MAX_VALUE) c->maxValue = CoerceToType(c->dataType, v.number);
            if (attribute == ATTR_INCR_VALUE) c->incrValue = v.number;
            if (c->checkRange != VAL_IGNORE && c->minValue <= c->maxValue)
                c->value = UiValue::Of(std::clamp(c->value.number, c->minValue, c->maxValue));
            break;
        case ATTR_PRECISION:
            if (!number(&n)) return UIEWrongType;
            if (n < 0 || n > 15) return UIEBadAttributeValue;
            c->precision = n;
            break;
        case ATTR_CHECK_RANGE:
            if (!number(&n)) return UIEWrongType;
            if (n < VAL_IGNORE || n > VAL_COERCE) return UIEBadAttributeValue;
            c->checkRange = n;
            break;
        case ATTR_FORMAT:
            if (!number(&n)) return UIEWrongType;
            c->format = n;
            break;
        case ATTR_CTRL_MODE:
            if (!number(&n)) return UIEWrongType;
            c->mode = n;
            break;
        default:
            return UIEInvalidAttribute;
        }
        ApplyLook(*c);
        ApplyValueToWidget(*c);
        return 0;
    }
    if (c->style == CTRL_STRING) {
        switch (attribute) {
        case ATTR_MAX_ENTRY_LENGTH:
            if (!number(&n)) return UIEWrongType;
            c->maxEntryLength = n;
            break;
        case ATTR_CTRL_MODE:
            if (!number(&n)) return UIEWrongType;
            c->mode = n;
            break;
        default:
            return UIEInvalidAttribute;
        }
        ApplyLook(*c);
        return 0;
    }
    if (c->style == CTRL_TIMER) {
        switch (attribute) {
        case ATTR_INTERVAL:
            if (!IsNumberLike(v) || v.number < 0) return UIEBadAttributeValue;
            c->interval = v.number;
            c->timer->setInterval(static_cast<int>(std::lround(c->interval * 1000.0)));
            return 0;
        case ATTR_ENABLED:
            if (!number(&n)) return UIEWrongType;
            c->enabled = n != 0;
            if (c->enabled) c->timer->start();
            else c->timer->stop();
            return 0;
        default:
            return UIEInvalidAttribute;
        }
    }
    if (c->style == CTRL_CANVAS) {
        switch (attribute) {
        case ATTR_PEN_COLOR: if (!number(&n)) return UIEWrongType; c->canvas.penColor = n; return 0;
        case ATTR_PEN_FILL_COLOR: if (!number(&n)) return UIEWrongType; c->canvas.penFillColor = n; return 0;
        case ATTR_PEN_MODE: if (!number(&n)) return UIEWrongType; c->canvas.penMode = n; return 0;
        case ATTR_PEN_STYLE: if (!number(&n)) return UIEWrongType; c->canvas.penStyle = n; return 0;
        case ATTR_PEN_WIDTH:
            if (!number(&n)) return UIEWrongType;
            if (n < 1 || n > 255) return UIEBadAttributeValue;
            c->canvas.penWidth = n;
            return 0;
        case ATTR_PICT_BGCOLOR: if (!number(&n)) return UIEWrongType; c->canvas.bgColor = n; return 0;
        default:
            return UIEInvalidAttribute;
        }
    }
    return UIEInvalidAttribute;
}

int GetCtrlAttributeValue(int panel, int control, int attribute, UiValue &v)
{
    if (!FindPanel(panel)) return UIEBadPanelHandle;
    Control *c = FindCtrl(panel, control);
    if (!c) return UIEBadControlId;
    Panel *p = FindPanel(panel);
    switch (attribute) {
    case ATTR_CTRL_VAL: return GetCtrlValue(panel, control, v);
    case ATTR_CTRL_STYLE: v = UiValue::Of(c->style); return 0;
    case ATTR_CONSTANT_NAME: v = UiValue::Of(ToLocal(c->constName)); return 0;
    case ATTR_CALLBACK_NAME: v = UiValue::Of(c->callbackName); return 0;
    case ATTR_CALLBACK_DATA: v = UiValue::Ptr(c->callbackData); return 0;
    case ATTR_CALLBACK_FUNCTION_POINTER: v = UiValue::Ptr(reinterpret_cast<void *>(c->callback)); return 0;
    case ATTR_DIMMED: v = UiValue::Of(c->dimmed ? 1 : 0); return 0;
    case ATTR_VISIBLE: v = UiValue::Of(c->visible ? 1 : 0); return 0;
    case ATTR_LEFT: v = UiValue::Of(c->left); return 0;
    case ATTR_TOP: v = UiValue::Of(c->top); return 0;
    case ATTR_WIDTH: v = UiValue::Of(c->width); return 0;
    case ATTR_HEIGHT: v = UiValue::Of(c->height); return 0;
    case ATTR_ZPLANE_POSITION: {
        auto it = std::find(p->zorder.begin(), p->zorder.end(), control);
        v = UiValue::Of(static_cast<double>(it - p->zorder.begin()));
        return 0;
    }
    case ATTR_LABEL_TEXT: v = UiValue::Of(ToLocal(c->labelText)); return 0;
    case ATTR_LABEL_COLOR: v = UiValue::Of(c->labelColor); return 0;
    case ATTR_LABEL_POINT_SIZE:
        v = UiValue::Of(c->labelPointSize > 0 ? c->labelPointSize : QApplication::font().pointSize());
        return 0;
    case ATTR_LABEL_BOLD: v = UiValue::Of(c->labelBold ? 1 : 0); return 0;
    case ATTR_LABEL_ITALIC: v = UiValue::Of(c->labelItalic ? 1 : 0); return 0;
    case ATTR_LABEL_UNDERLINE: v = UiValue::Of(c->labelUnderline ? 1 : 0); return 0;
    case ATTR_LABEL_STRIKEOUT: v = UiValue::Of(c->labelStrikeOut ? 1 : 0); return 0;
    case ATTR_TOOLTIP_TEXT: v = UiValue::Of(ToLocal(c->tooltip)); return 0;
    default: break;
    }
    if (c->style == CTRL_TEXT_MSG || c->style == CTRL_STRING || c->style == CTRL_NUMERIC) {
        switch (attribute) {
        case ATTR_TEXT_COLOR: v = UiValue::Of(c->textColor); return 0;
        case ATTR_TEXT_BGCOLOR: v = UiValue::Of(c->textBgColor >= 0 ? c->textBgColor : VAL_WHITE); return 0;
        case ATTR_TEXT_POINT_SIZE:
            v = UiValue::Of(c->textPointSize > 0 ? c->textPointSize : QApplication::font().pointSize());
            return 0;
        case ATTR_TEXT_BOLD: v = UiValue::Of(c->textBold ? 1 : 0); return 0;
        default: break;
        }
    }
    if (c->style == CTRL_NUMERIC) {
        switch (attribute) {
        case ATTR_DATA_TYPE: v = UiValue::Of(c->dataType); return 0;
        case ATTR_MIN_VALUE: v = UiValue::Of(c->minValue); return 0;
        case ATTR_MAX_VALUE: v = UiValue::Of(c->maxValue); return 0;
        case ATTR_INCR_VALUE: v = UiValue::Of(c->incrValue); return 0;
        case ATTR_PRECISION: v = UiValue::Of(c->precision); return 0;
        case ATTR_CHECK_RANGE: v = UiValue::Of(c->checkRange); return 0;
        case ATTR_FORMAT: v = UiValue::Of(c->format); return 0;
        case ATTR_CTRL_MODE: v = UiValue::Of(c->mode); return 0;
        default: return UIEInvalidAttribute;
        }
    }
    if (c->style == CTRL_STRING) {
        switch (attribute) {
        case ATTR_MAX_ENTRY_LENGTH: v = UiValue::Of(c->maxEntryLength); return 0;
        case ATTR_CTRL_MODE: v = UiValue::Of(c->mode); return 0;
        default: return UIEInvalidAttribute;
        }
    }
    if (c->style == CTRL_TIMER) {
        switch (attribute) {
        case ATTR_INTERVAL: v = UiValue::Of(c->interval); return 0;
        case ATTR_ENABLED: v = UiValue::Of(c->enabled ? 1 : 0); return 0;
        default: return UIEInvalidAttribute;
        }
    }
    if (c->style == CTRL_CANVAS) {
        switch (attribute) {
        case ATTR_PEN_COLOR: v = UiValue::Of(c->canvas.penColor); return 0;
        case ATTR_PEN_FILL_COLOR: v = UiValue::Of(c->canvas.penFillColor); return 0;
        case ATTR_PEN_MODE: v = UiValue::Of(c->canvas.penMode); return 0;
        case ATTR_PEN_STYLE: v = UiValue::Of(c->canvas.penStyle); return 0;
        case ATTR_PEN_WIDTH: v = UiValue::Of(c->canvas.penWidth); return 0;
        case ATTR_PICT_BGCOLOR: v = UiValue::Of(c->canvas.bgColor); return 0;
        default: return UIEInvalidAttribute;
        }
    }
    return UIEInvalidAttribute;
}

int InstallCtrlCallback(int panel, int control, CtrlCallbackPtr fn, void *callbackData)
{
    if (!FindPanel(panel)) return UIEBadPanelHandle;
    Control *c = FindCtrl(panel, control);
    if (!c) return UIEBadControlId;
    c->callback = fn;
    c->callbackData = callbackData;
    c->callbackName.clear();
    return 0;
}

int DiscardCtrl(int panel, int control)
{
    Panel *p = FindPanel(panel);
    if (!p) return UIEBadPanelHandle;
    if (!FindCtrl(panel, control)) return UIEBadControlId;
    CallCtrl(panel, control, EVENT_DISCARD, 0, 0);
    p = FindPanel(panel);
    Control *c = FindCtrl(panel, control);
    if (!p || !c) return 0;
    if (c->timer) {
        c->timer->stop();
        c->timer->deleteLater();
    }
    if (c->widget) {
        c->widget->hide();
        c->widget->deleteLater();
    }
    if (c->label) c->label->deleteLater();
    auto &z = p->zorder;
    z.erase(std::remove(z.begin(), z.end(), control), z.end());
    p->controls.erase(control);
    return 0;
}

int SetActiveCtrl(int panel, int control)
{
    if (!FindPanel(panel)) return UIEBadPanelHandle;
    Control *c = FindCtrl(panel, control);
    if (!c) return UIEBadControlId;
    if (c->widget) c->widget->setFocus(Qt::OtherFocusReason);
    return 0;
}

int GetActiveCtrl(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p) return UIEBadPanelHandle;
    QWidget *focus = p->window ? p->window->focusWidget() : nullptr;
    int fp = 0, fc = 0;
    if (focus && LocateWidget(focus, &fp, &fc) && fp == panel) return fc;
    return 0;
}

int SetCtrlPos(int panel, int control, int top, int left)
{
    int rc = SetCtrlAttribute(panel, control, ATTR_TOP, top);
    return rc < 0 ? rc : SetCtrlAttribute(panel, control, ATTR_LEFT, left);
}

int SetCtrlSize(int panel, int control, int height, int width)
{
    int rc = SetCtrlAttribute(panel, control, ATTR_HEIGHT, height);
    return rc < 0 ? rc : SetCtrlAttribute(panel, control, ATTR_WIDTH, width);
}

// ---------------------------------------------------------------------------------------
// Rings and list boxes

namespace {
int ListCtrl(int panel, int control, Control **out)
{
    if (!FindPanel(panel)) return UIEBadPanelHandle;
    Control *c = FindCtrl(panel, control);
    if (!c) return UIEBadControlId;
    if (c->style != CTRL_RING && c->style != CTRL_LIST) return UIEWrongType;
    *out = c;
    return 0;
}
} // namespace

int ClearListCtrl(int panel, int control)
{
    Control *c;
    if (int rc = ListCtrl(panel, control, &c); rc < 0) return rc;
    c->items.clear();
    c->index = -1;
    ApplyValueToWidget(*c);
    return 0;
}

int GetNumListItems(int panel, int control, int *count)
{
    Control *c;
    if (int rc = ListCtrl(panel, control, &c); rc < 0) return rc;
    if (count) *count = static_cast<int>(c->items.size());
    return 0;
}

int InsertListItemValue(int panel, int control, int index, const char *label, const UiValue &value)
{
    Control *c;
    if (int rc = ListCtrl(panel, control, &c); rc < 0) return rc;
    const int n = static_cast<int>(c->items.size());
    if (index < 0 || index > n) index = n;
    c->items.insert(c->items.begin() + index, ListItem{FromLocal(label), value});
    if (c->index < 0) c->index = 0;
    else if (index <= c->index && n > 0) ++c->index;
    // The widget is rebuilt when its count differs from the model's.
    if (QWidget *w = c->widget) {
        QSignalBlocker block(w);
        if (auto *combo = qobject_cast<QComboBox *>(w)) combo->insertItem(index, FromLocal(label));
        if (auto *list = qobject_cast<QListWidget *>(w)) list->insertItem(index, FromLocal(label));
    }
    ApplyValueToWidget(*c);
    return 0;
}

int DeleteListItem(int panel, int control, int index, int count)
{
    Control *c;
    if (int rc = ListCtrl(panel, control, &c); rc < 0) return rc;
    const int n = static_cast<int>(c->items.size());
    if (index < 0 || index >= n) return UIEIndexOutOfRange;
    if (count < 0 || index + count > n) count = n - index;
    c->items.erase(c->items.begin() + index, c->items.begin() + index + count);
    const int left = n - count;
    if (left == 0) c->index = -1;
    else if (c->index >= index + count) c->index -= count;
    else if (c->index >= index) c->index = std::min(index, left - 1);
    if (QWidget *w = c->widget) {
        QSignalBlocker block(w);
        if (auto *combo = qobject_cast<QComboBox *>(w)) combo->clear();
        if (auto *list = qobject_cast<QListWidget *>(w)) list->clear();
    }
    ApplyValueToWidget(*c);
    return 0;
}

int GetCtrlIndex(int panel, int control, int *index)
{
    Control *c;
    if (int rc = ListCtrl(panel, control, &c); rc < 0) return rc;
    if (index) *index = c->index;
    return 0;
}

int SetCtrlIndex(int panel, int control, int index)
{
    Control *c;
    if (int rc = ListCtrl(panel, control, &c); rc < 0) return rc;
    if (index < 0 || index >= static_cast<int>(c->items.size())) return UIEIndexOutOfRange;
    c->index = index;
    ApplyValueToWidget(*c);
    return 0;
}

int GetLabelFromIndex(int panel, int control, int index, char *label)
{
    Control *c;
    if (int rc = ListCtrl(panel, control, &c); rc < 0) return rc;
    if (index < 0 || index >= static_cast<int>(c->items.size())) return UIEIndexOutOfRange;
    std::string s = ToLocal(c->items[index].label);
    if (label) std::memcpy(label, s.c_str(), s.size() + 1);
    return 0;
}

int GetValueFromIndexValue(int panel, int control, int index, UiValue &value)
{
    Control *c;
    if (int rc = ListCtrl(panel, control, &c); rc < 0) return rc;
    if (index < 0 || index >= static_cast<int>(c->items.size())) return UIEIndexOutOfRange;
    value = c->items[index].value;
    return 0;
}

int GetIndexFromValueOf(int panel, int control, int *index, const UiValue &value)
{
    Control *c;
    if (int rc = ListCtrl(panel, control, &c); rc < 0) return rc;
    for (size_t i = 0; i < c->items.size(); ++i) {
        const UiValue &v = c->items[i].value;
        if (ValuesEqual(v, value)) {
            if (index) *index = static_cast<int>(i);
            return 0;
        }
    }
    return UIEValueNotInList;
}
