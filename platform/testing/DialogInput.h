#pragma once
// Popups answered by a person's input, for tests: while a test answers dialogs, every popup
// (message, confirm, file-select, colour and font boxes, the print dialog) comes up as its real
// dialog, also without a display, and the test gives it keys and clicks that travel through
// Qt's event delivery and the platform's routing, as a person's do. Unlike the popup script
// (TestResponder.h), nothing here answers in the dialog's place.
// Built in tv_platform_testing; like platform/UiTesting.h, for targets that link it.

#include "platform/UiTesting.h"

#include <functional>
#include <string>
#include <vector>

// A dialog that is up.
struct ShownDialog {
    void *widget = nullptr;  // the QDialog
    enum Kind { Message, Confirm, FileSelect, Color, Font, Print, Other } kind = Other;
    std::string title;
    std::string text;  // message and confirm boxes: their text
};

// What the dialog is (a QDialog that a dialog watcher was handed, WatchDialogsForTesting).
ShownDialog DescribeDialog(void *dialog);

// Starts answering: each dialog that comes up is handed to `answer` from inside the loop that
// the dialog holds, once it is on screen and has the keyboard focus. A dialog that `answer`
// leaves open is reported through `failure` and then closed as cancelled.
void AnswerDialogsByInput(std::function<void(const ShownDialog &)> answer,
                          std::function<void(const std::string &failure)> failure);
// Back to the popups' unanswered behaviour.
void StopAnsweringDialogs();

enum class DialogKey { Return, Escape, Tab };
// The key pressed and released on the widget of the dialog that has the keyboard focus.
void PressDialogKey(const ShownDialog &dialog, DialogKey key);
// Typed into the text field of the dialog that has the focus: its old text selected (Ctrl+A)
// and replaced key by key.
void TypeIntoDialog(const ShownDialog &dialog, const std::string &text);
// A left mouse click in the middle of the dialog's button of that label ("OK", "Cancel",
// "Save"; the mnemonic's & left out). UIEBadControlId when the dialog shows no such button.
int ClickDialogButton(const ShownDialog &dialog, const std::string &label);
// The labels of the buttons that the dialog shows, mnemonics left out.
std::vector<std::string> DialogButtons(const ShownDialog &dialog);
bool DialogIsOpen(const ShownDialog &dialog);
