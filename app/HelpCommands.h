#pragma once
// The Help menu's commands: quick help, the program's web page, the About box.

#include <string>

#include "platform/UserInterface.h"

// The address of the program's web page, which the web command opens and the About box gives.
extern const char *const WebsiteAddress;

// The About box's text: the program and its version, what it is for, when it was built, and
// where to read more.
std::string AboutText();

// A message box titled "Tessaview Quick Help" with the first steps.
void cbm_QuickHelp(int menuBar, int menuItem, void *callbackData, int panel);
// Hands WebsiteAddress to the desktop's default browser (OpenWebAddress); when the desktop
// cannot take it, a message box titled "Web Page" says so and gives the address.
void cbm_Website(int menuBar, int menuItem, void *callbackData, int panel);
// A message box titled "About Tessaview" with AboutText.
void cbm_About(int menuBar, int menuItem, void *callbackData, int panel);

extern const CallbackTable HelpCommandCallbacks;
