#pragma once

// Scripted answers to popups, for tests: every message, confirm, file-select or colour box
// takes the next queued answer instead of waiting for a person, and is kept for the test to
// read back. A popup that finds no answer queued, or one queued for another kind of popup,
// is reported through the failure function at once and answered as cancelled (0).

// Built in tv_platform_testing; like platform/UiTesting.h, for targets that link it.

#include "platform/UiTesting.h"

#include <functional>
#include <string>
#include <vector>

// What a font box answers: the style the "user" leaves in the dialog.
struct FontChoice {
    std::string typeface;
    int bold = 0, underline = 0, strikeOut = 0, italic = 0;
    int color = 0, pointSize = 10;
};

struct PopupAnswer {
    PopupRequest::Kind kind = PopupRequest::Message;
    int result = 0;    // what the popup returns
    std::string path;  // file-select boxes: the chosen path
    int color = 0;     // colour boxes: the chosen colour
    FontChoice font;   // font boxes
    // Run while the popup is up, just before it answers: a test looks at the program's state
    // from inside the event loop the popup holds (and may end that loop from here).
    std::function<void(const PopupRequest &)> whileShown;
};

// Starts scripting (again: the queue and the record are emptied). failure receives a
// description of each popup that had no fitting answer.
void ScriptPopups(std::function<void(const std::string &failure)> failure);
// Back to the unscripted behaviour; answers still queued are dropped.
void StopScriptingPopups();

void QueuePopupAnswer(const PopupAnswer &answer);
// Shorthands: a message box's OK, a confirm box's yes (1) or no (0), a file-select box's
// choice (VAL_EXISTING_FILE_SELECTED, VAL_NEW_FILE_SELECTED or VAL_NO_FILE_SELECTED).
void QueueMessageOk();
void QueueConfirm(int yes);
void QueueFileSelection(int result, const std::string &path = std::string());
void QueueColorChoice(int chosen, int color = 0);
// A font box's OK with the font (chosen 1) or its Cancel (chosen 0).
void QueueFontChoice(int chosen, const FontChoice &font = FontChoice());

// The popups shown since scripting started, in order, as they were asked.
const std::vector<PopupRequest> &ShownPopups();
// How many queued answers no popup has taken yet.
int UnusedPopupAnswers();
