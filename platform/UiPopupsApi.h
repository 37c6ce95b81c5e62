#pragma once

// Popups and busy indication (platform/UserInterface.h): messages, confirmations, the file,
// colour and font dialogs, the wait cursor and the progress dialog.

#include <string>
#include "platform/UiBasics.h"

// ---------------------------------------------------------------------------------------
// Popups

int MessagePopup(const char *title, const char *message);
// 1 for yes, 0 for no.
int ConfirmPopup(const char *title, const char *message);

inline constexpr int VAL_NO_FILE_SELECTED = 0;
inline constexpr int VAL_EXISTING_FILE_SELECTED = 1;
inline constexpr int VAL_NEW_FILE_SELECTED = 2;
inline constexpr int VAL_OK_BUTTON = 0;
inline constexpr int VAL_SAVE_BUTTON = 1;
inline constexpr int VAL_SELECT_BUTTON = 2;
inline constexpr int VAL_LOAD_BUTTON = 3;
// fileTypeList: "*.raw;*.bin" and the like. pathName, of FileSelectPathBytes, receives the
// chosen path. A path that it cannot hold whole is refused with a message: VAL_NO_FILE_SELECTED
// and "". Returns one of the VAL_..._FILE_SELECTED codes.
inline constexpr int FileSelectPathBytes = 1024;
int FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec,
                    const char *fileTypeList, const char *title, int buttonLabel,
                    int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, char *pathName);
// The same, with the chosen path in a string ("" when cancelled), any path the system takes
// (up to PATH_MAX with the terminator); a longer one is refused with a message.
int FileSelectPopup(const std::string &defaultDirectory, const std::string &defaultFileSpec,
                    const std::string &fileTypeList, const std::string &title, int buttonLabel,
                    int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, std::string &pathName);
inline int MessagePopup(const std::string &title, const std::string &message)
{
    return MessagePopup(title.c_str(), message.c_str());
}
inline int ConfirmPopup(const std::string &title, const std::string &message)
{
    return ConfirmPopup(title.c_str(), message.c_str());
}
// The colour picker: 1 with *color set when chosen, 0 when cancelled.
int ColorPopup(const char *title, int initialColor, int *color);
// The font dialog: shows the style passed in and, when chosen (result 1), writes the user's
// choice back; 0 when cancelled, nothing changed. A null pointer leaves that part out of
// the dialog (typefaceName and justification may be null). The point size stays within
// minPointSize..maxPointSize; the default-font button resets to the application's font.
// anyFont offers every installed family rather than the scalable ones only.
int FontSelectPopup(const char *title, const char *sampleText, int monospacedOnly,
                    std::string *typefaceName, int *bold, int *underline, int *strikeOut,
                    int *italic, int *justification, int *textColor, int *pointSize,
                    int minPointSize, int maxPointSize, int showDefaultFontButton, int anyFont);

// On a display-less platform (offscreen, minimal) a popup is answered at once (message: OK,
// confirm: no, file, colour and font: cancelled) and reported on stderr. Tests answer
// popups through a handler of their own instead (platform/UiTesting.h).

// ---------------------------------------------------------------------------------------
// Busy indication

int SetWaitCursor(int on);
int GetWaitCursorState();

// A modal progress dialog: while it exists no other event is handled (its updates do not run
// the event loop). It appears only for work that lasts: at the first value given a short while
// (0.3 s) after it was made, then it is drawn at every new value. Returns a handle > 0.
int CreateProgressDialog(const char *title, const char *label, int modal, int style,
                         const char *cancelText);
int UpdateProgressDialog(int dialog, int percent, int processEvents);
int DiscardProgressDialog(int dialog);
