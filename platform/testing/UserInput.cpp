// Input to controls through Qt's own event delivery, as a person would give it.

#include "platform/testing/UserInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QLocale>
#include <QTest>
#include <QWindow>
#include <QWidget>

#include <utility>

namespace {

QWidget *Widget(int panel, int control)
{
    return static_cast<QWidget *>(CtrlWidgetForTesting(panel, control));
}

// The item of a ring or list that holds the value, or -1.
int ItemIndex(int panel, int control, const UiValue &value)
{
    int index = -1;
    if (GetIndexFromValueOf(panel, control, &index, value) < 0)
        return -1;
    return index;
}

// Each character pressed and released as a key on the widget (null: on whichever widget holds
// the keyboard focus at that moment), '\n' as Return; letters beyond ASCII as the key of their
// own (Latin-1) or as a key Qt does not name, with the character as the key's text.
bool TypeKeys(QWidget *target, const QString &text)
{
    for (const QChar ch : text) {
        QWidget *w = target ? target : QApplication::focusWidget();
        if (!w)
            w = QApplication::activeWindow();  // a window whose widgets take no focus
        if (!w)
            return false;
        if (ch == QLatin1Char('\n')) {
            QTest::keyClick(w, Qt::Key_Return);
            continue;
        }
        const char16_t code = ch.toUpper().unicode();
        const auto key = code < 0x100 ? static_cast<Qt::Key>(code) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, w, key, QString(ch), Qt::NoModifier);
    }
    return true;
}

// The window brought to the front and made the active one, as a person's click makes it;
// false when it does not become active.
bool MadeActive(QWidget *window)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    // The offscreen platform keeps a window that was hidden and shown again as its focus window
    // without telling the application, which then has no active window for the focus to follow.
    if (QApplication::activeWindow() != window) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(window);
        QT_WARNING_POP
    }
    return QApplication::activeWindow() == window;
}

QString NumberText(double v)
{
    return QLocale::c().toString(v, 'g', 17);
}

void TypeAndEnter(QWidget *target, const QString &text)
{
    target->setFocus();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(target, ch.toLatin1());
        else  // a key of a keyboard layout that types the character
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    QTest::keyClick(target, Qt::Key_Return);
}

}  // namespace

int OperateCtrl(int panel, int control, const UiValue &value)
{
    QWidget *w = Widget(panel, control);
    if (!w)
        return UIEBadControlId;
    if (!w->isEnabled())
        return UIEOperationFailed;
    if (auto *box = qobject_cast<QAbstractSpinBox *>(w)) {
        if (value.kind != UiValue::Number)
            return UIEOperationFailed;
        TypeAndEnter(box, NumberText(value.number));
        return 0;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        if (value.kind != UiValue::Text)
            return UIEOperationFailed;
        TypeAndEnter(edit, QString::fromUtf8(value.text.c_str()));
        return 0;
    }
    if (auto *check = qobject_cast<QCheckBox *>(w)) {
        if (value.kind != UiValue::Number)
            return UIEOperationFailed;
        if (check->isChecked() != (value.number != 0))
            check->click();
        return 0;
    }
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        const int index = ItemIndex(panel, control, value);
        if (index < 0)
            return UIEOperationFailed;
        // What picking an item in the open list does.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        return 0;
    }
    if (auto *list = qobject_cast<QListWidget *>(w)) {
        const int index = ItemIndex(panel, control, value);
        if (index < 0)
            return UIEOperationFailed;
        list->setCurrentRow(index);
        return 0;
    }
    return UIEOperationFailed;
}

int ClickTabSheet(int panel, int tabCtrl, int sheet)
{
    auto *tabs = qobject_cast<QTabWidget *>(Widget(panel, tabCtrl));
    if (!tabs)
        return UIEBadControlId;
    auto *sheetWidget = static_cast<QWidget *>(PanelWidgetForTesting(sheet));
    if (!sheetWidget)
        return UIEBadPanelHandle;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i) != sheetWidget->parentWidget())
            continue;
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
        return 0;
    }
    return UIEBadPanelHandle;
}

int TypeIntoTableCell(int panel, int control, Point cell, const std::string &text)
{
    auto *table = qobject_cast<QTableView *>(Widget(panel, control));
    if (!table)
        return UIEBadControlId;
    if (!table->isEnabled() || !table->isVisible() || SetActiveTableCell(panel, control, cell) < 0)
        return UIEOperationFailed;
    // A person types into the window in front.
    if (!MadeActive(table->window()))
        return UIEOperationFailed;
    table->setFocus();
    QTest::keyClick(table, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!editor)
        return UIEOperationFailed;
    editor->selectAll();
    TypeKeys(editor, QString::fromUtf8(text.c_str()));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over on a posted event, and the commit follows on another.
    for (int i = 0; i < 5; ++i)
        ProcessSystemEvents();
    return 0;
}

int TabOutOfCtrl(int panel, int control)
{
    return PressKeyInFocus(panel, control, VAL_TAB_VKEY);
}

int ActivatePanelWindow(int panel)
{
    auto *window = static_cast<QWidget *>(PanelWidgetForTesting(panel));
    if (!window)
        return UIEBadPanelHandle;
    return MadeActive(window->window()) ? 0 : UIEOperationFailed;
}

int TypeIntoActiveWindow(const std::string &text)
{
    // A person's keys come after what the last action posted, a change of window included.
    for (int i = 0; i < 5; ++i)
        ProcessSystemEvents();
    if (!QApplication::activeWindow())
        return UIEOperationFailed;
    if (!TypeKeys(nullptr, QString::fromUtf8(text.c_str())))
        return UIEOperationFailed;
    for (int i = 0; i < 5; ++i)
        ProcessSystemEvents();
    return 0;
}

int ClickCtrl(int panel, int control)
{
    QWidget *w = Widget(panel, control);
    if (!w)
        return UIEBadControlId;
    if (!w->isEnabled())
        return UIEOperationFailed;
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        button->click();
        return 0;
    }
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    return 0;
}

int ClickCloseBox(int panel)
{
    auto *window = static_cast<QWidget *>(PanelWidgetForTesting(panel));
    if (!window || !window->isWindow())
        return UIEBadPanelHandle;
    window->close();
    return 0;
}

int MouseClickCtrl(int panel, int control)
{
    QWidget *w = Widget(panel, control);
    if (!w)
        return UIEBadControlId;
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    return 0;
}

int ClickCtrlInItsWindow(int panel, int control)
{
    QWidget *w = Widget(panel, control);
    if (!w)
        return UIEBadControlId;
    if (QWindow *window = w->window()->windowHandle())
        window->requestActivate();
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    return 0;
}

int RightClickCtrl(int panel, int control)
{
    QWidget *w = Widget(panel, control);
    if (!w)
        return UIEBadControlId;
    QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, w->rect().center());
    return 0;
}

namespace {

// The Qt key of one of the VAL_..._VKEY keys, or 0.
int QtVirtualKey(int vkey)
{
    static const std::pair<int, Qt::Key> keys[] = {
        {VAL_BACKSPACE_VKEY, Qt::Key_Backspace}, {VAL_FWD_DELETE_VKEY, Qt::Key_Delete},
        {VAL_INSERT_VKEY, Qt::Key_Insert},       {VAL_TAB_VKEY, Qt::Key_Tab},
        {VAL_ENTER_VKEY, Qt::Key_Return},        {VAL_UP_ARROW_VKEY, Qt::Key_Up},
        {VAL_DOWN_ARROW_VKEY, Qt::Key_Down},     {VAL_LEFT_ARROW_VKEY, Qt::Key_Left},
        {VAL_RIGHT_ARROW_VKEY, Qt::Key_Right},   {VAL_ESC_VKEY, Qt::Key_Escape},
        {VAL_HOME_VKEY, Qt::Key_Home},           {VAL_END_VKEY, Qt::Key_End},
        {VAL_PAGE_UP_VKEY, Qt::Key_PageUp},      {VAL_PAGE_DOWN_VKEY, Qt::Key_PageDown},
    };
    for (const auto &[code, key] : keys) {
        if (code == vkey)
            return key;
    }
    if (vkey >= VAL_F1_VKEY && vkey <= VAL_F1_VKEY + 11 * 0x100 && vkey % 0x100 == 0)
        return Qt::Key_F1 + (vkey - VAL_F1_VKEY) / 0x100;
    return 0;
}

}  // namespace

namespace {

// The key code pressed and released on the widget.
int SendKeyCode(QWidget *w, int keyCode)
{
    Qt::KeyboardModifiers modifiers;
    if (keyCode & VAL_MENUKEY_MODIFIER)
        modifiers |= Qt::ControlModifier;
    if (keyCode & VAL_SHIFT_MODIFIER)
        modifiers |= Qt::ShiftModifier;
    if (keyCode & VAL_UNDERLINE_MODIFIER)
        modifiers |= Qt::AltModifier;
    const int base = keyCode & 0xFFFF;
    if (base > 0x20 && base < 0x7F) {
        // A character: Qt names a letter's key by its capital.
        const char ch = static_cast<char>(base);
        const int key = (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : ch;
        const QString text = (modifiers & (Qt::ControlModifier | Qt::AltModifier))
                                 ? QString()
                                 : QString(QLatin1Char(ch));
        QTest::sendKeyEvent(QTest::Click, w, static_cast<Qt::Key>(key), text, modifiers);
        return 0;
    }
    // Shift+Tab reaches a widget as the key of its own that the window system makes of it.
    const int key = base == VAL_TAB_VKEY && (modifiers & Qt::ShiftModifier) ? Qt::Key_Backtab
                                                                            : QtVirtualKey(base);
    if (!key)
        return UIEBadAttributeValue;
    QTest::keyClick(w, static_cast<Qt::Key>(key), modifiers);
    return 0;
}

}  // namespace

int PressKey(int panel, int control, int keyCode)
{
    QWidget *w = control ? Widget(panel, control)
                         : static_cast<QWidget *>(PanelClientWidgetForTesting(panel));
    if (!w)
        return UIEBadControlId;
    return SendKeyCode(w, keyCode);
}

int PressKeyInFocus(int panel, int control, int keyCode)
{
    QWidget *w = Widget(panel, control);
    if (!w)
        return UIEBadControlId;
    if (!w->isEnabled() || !w->isVisible())
        return UIEOperationFailed;
    // Keys go to the focus of the active window only.
    if (!MadeActive(w->window()))
        return UIEOperationFailed;
    w->setFocus(Qt::OtherFocusReason);
    QWidget *focus = QApplication::focusWidget();
    if (!focus || (focus != w && !w->isAncestorOf(focus) && focus->focusProxy() != w))
        return UIEOperationFailed;
    return SendKeyCode(focus, keyCode);
}

int ClickCtrlAt(int panel, int control, int x, int y, bool right, int held)
{
    QWidget *w = Widget(panel, control);
    if (!w)
        return UIEBadControlId;
    if (!w->isEnabled())
        return UIEOperationFailed;
    Qt::KeyboardModifiers modifiers;
    if (held & 1)
        modifiers |= Qt::ShiftModifier;
    if (held & 2)
        modifiers |= Qt::ControlModifier;
    if (held & 4)
        modifiers |= Qt::AltModifier;
    QTest::mouseClick(w, right ? Qt::RightButton : Qt::LeftButton, modifiers, QPoint(x, y));
    return 0;
}
