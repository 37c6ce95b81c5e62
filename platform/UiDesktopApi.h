#pragma once

// The desktop's services (platform/UserInterface.h): a web address opened in the browser, a
// control's picture printed.

#include "platform/UiBasics.h"

// ---------------------------------------------------------------------------------------
// The desktop

// Opens a web address in the desktop's default browser, through the desktop's own services: no
// shell and no command line are involved, so nothing in the address can run a program. Only
// absolute http and https addresses are taken. Returns 0, UIEBadAttributeValue for any other
// address, or UIEOperationFailed when the desktop could not open it.
int OpenWebAddress(const char *address);

// ---------------------------------------------------------------------------------------
// Printing

// Prints the control's on-screen picture (a canvas's own picture) on one page. outputFile
// "" prints on a printer: the print dialog first when confirmDialog is set (cancelled:
// UIEUserCancelled), else the default printer; a file name writes the page as a PDF file
// there instead. scaling 1 fits the picture to the page keeping its proportions, 0 prints it
// at 96 pixels to the inch. On a display-less platform without a print sink (tests print
// into one, platform/UiTesting.h) there is no printer: the call reports UIEOperationFailed.
int PrintCtrl(int panel, int control, const char *outputFile, int scaling, int confirmDialog);
