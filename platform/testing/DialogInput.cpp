// Popups answered with keys and clicks through Qt's own event delivery.

#include "platform/testing/DialogInput.h"

#include <QAbstractButton>
#include <QAbstractPrintDialog>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

namespace {

// Casts without checking, so the widget must be the QDialog that a dialog watcher handed over; a
// null widget stays null, which DialogIsOpen relies on.
QDialog *Dialog(const ShownDialog &d)
{
    return static_cast<QDialog *>(d.widget);
}

// The kind stays Other unless a case below matches; a font dialog is recognised only by its object
// name "fontDialog".
ShownDialog Describe(QDialog *dialog)
{
    ShownDialog d;
    d.widget = dialog;
    d.title = dialog->windowTitle().toStdString();
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        // A message box that has a Yes button counts as a confirm box: one with Yes and No becomes
        // Confirm, one with only OK becomes Message.
        d.kind = box->button(QMessageBox::Yes) ? ShownDialog::Confirm : ShownDialog::Message;
        d.text = box->text().toStdString();
    } else if (qobject_cast<QFileDialog *>(dialog)) {
        d.kind = ShownDialog::FileSelect;
    } else if (qobject_cast<QColorDialog *>(dialog)) {
        d.kind = ShownDialog::Color;
    } else if (qobject_cast<QAbstractPrintDialog *>(dialog)) {
        d.kind = ShownDialog::Print;
    } else if (dialog->objectName() == QLatin1String("fontDialog")) {
        d.kind = ShownDialog::Font;
    }
    return d;
}

// Where a person's keys go: the dialog's focus widget.
QWidget *KeyTarget(QDialog *dialog)
{
    // Prefers the application's focus widget when it lies in this dialog's window, then the widget
    // the dialog itself would focus, and falls back to the dialog.
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->window() == dialog)
        return focus;
    if (QWidget *own = dialog->focusWidget())
        return own;
    return dialog;
}

QString WithoutMnemonic(QString text)
{
    // Every '&' is removed, so "&Save" compares equal to "Save".
    return text.remove(QLatin1Char('&'));
}

}  // namespace

ShownDialog DescribeDialog(void *dialog)
{
    return Describe(static_cast<QDialog *>(dialog));
}

void AnswerDialogsByInput(std::function<void(const ShownDialog &)> answer,
                          std::function<void(const std::string &)> failure)
{
    WatchDialogsForTesting([answer, failure](void *widget) {
        // A QPointer becomes null if the dialog is deleted while `answer` runs, so the visibility
        // check after it never touches a destroyed widget.
        QPointer<QDialog> dialog(static_cast<QDialog *>(widget));
        const ShownDialog shown = Describe(dialog);
        // The dialog must first be exposed, then active, so that the keys `answer` sends reach a
        // shown window that has the focus; either wait failing is reported and `answer` is not
        // called.
        if (!QTest::qWaitForWindowExposed(dialog)) {
            failure("the dialog \"" + shown.title + "\" never came on screen");
            return;
        }
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog)) {
            failure("the dialog \"" + shown.title + "\" never got the keyboard focus");
            return;
        }
        answer(shown);
        // If the dialog is still visible after `answer`, the input did not close it, and that is
        // reported.
        if (dialog && dialog->isVisible())
            failure("the dialog \"" + shown.title + "\" took the input and stayed open");
    });
}

void StopAnsweringDialogs()
{
    WatchDialogsForTesting(nullptr);
}

void PressDialogKey(const ShownDialog &dialog, DialogKey key)
{
    // Any key other than Return or Escape is sent as Tab.
    const Qt::Key qtKey = key == DialogKey::Return   ? Qt::Key_Return
                          : key == DialogKey::Escape ? Qt::Key_Escape
                                                     : Qt::Key_Tab;
    QTest::keyClick(KeyTarget(Dialog(dialog)), qtKey);
}

void TypeIntoDialog(const ShownDialog &dialog, const std::string &text)
{
    QWidget *target = KeyTarget(Dialog(dialog));
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(target, QString::fromStdString(text));
}

int ClickDialogButton(const ShownDialog &dialog, const std::string &label)
{
    const QString wanted = QString::fromStdString(label);
    // Hidden buttons are skipped, and the first matching button in findChildren order gets the
    // click.
    for (QAbstractButton *button : Dialog(dialog)->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && WithoutMnemonic(button->text()) == wanted) {
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
            return 0;
        }
    }
    return UIEBadControlId;
}

std::vector<std::string> DialogButtons(const ShownDialog &dialog)
{
    std::vector<std::string> labels;
    for (QAbstractButton *button : Dialog(dialog)->findChildren<QAbstractButton *>()) {
        // Hidden buttons and buttons with empty text, such as icon-only ones, are left out of the
        // list.
        if (button->isVisible() && !button->text().isEmpty())
            labels.push_back(WithoutMnemonic(button->text()).toStdString());
    }
    return labels;
}

bool DialogIsOpen(const ShownDialog &dialog)
{
    // False both for a null widget and for a dialog that is hidden.
    return Dialog(dialog) && Dialog(dialog)->isVisible();
}
