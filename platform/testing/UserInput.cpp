// Input to controls through Qt's own event delivery, as a person would give it.

#include "platform/testing/UserInput.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QLocale>
#include <QTest>
#include <QWidget>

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
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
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

int TypeIntoTableCell(int panel, int control, Point cell, const std::string &text)
{
    auto *table = qobject_cast<QTableWidget *>(Widget(panel, control));
    if (!table)
        return UIEBadControlId;
    if (!table->isEnabled() || !table->isVisible()
        || SetActiveTableCell(panel, control, cell) < 0)
        return UIEOperationFailed;
    // A person types into the window in front.
    QWidget *window = table->window();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return UIEOperationFailed;
    table->setFocus();
    QTest::keyClick(table, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!editor)
        return UIEOperationFailed;
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromUtf8(text.c_str()));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over on a posted event, and the commit follows on another.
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

int RightClickCtrl(int panel, int control)
{
    QWidget *w = Widget(panel, control);
    if (!w)
        return UIEBadControlId;
    QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, w->rect().center());
    return 0;
}
