// The Help menu's commands.

#include "app/HelpCommands.h"

#ifndef TESSAVIEW_VERSION
// A build that defines no TESSAVIEW_VERSION says version "0" in the About box.
#define TESSAVIEW_VERSION "0"
#endif

const char *const WebsiteAddress = "https://www.tessaview.org/";

// __DATE__ gives the day this file was compiled, not the day the box is shown.
std::string AboutText()
{
    return std::string("Tessaview.exe version ") + TESSAVIEW_VERSION + "\n"
           + "Tessaview shows any binary file as a picture, even very large ones.\n"
           + "Last compiled on " + __DATE__ + "\n" + "More information and tutorial at "
           + WebsiteAddress;
}

// A fixed text in a message box; it reads and changes no state.
void cbm_QuickHelp(int, int, void *, int)
{
    MessagePopup(
        "Tessaview Quick Help",
        "This program allows you to quickly view binary files as images, even large files.\n"
        "First you should have an idea of the format of your file:\n"
        "- width\n"
        "- height\n"
        "- number of color channels (greyscale, RGB, RGB+A)\n"
        "- if there is any word alignement on lines...\n"
        "\n"
        "After you input those values properly\n"
        "(which may not be easy if you don't know them !),\n"
        "The program displays a thumbnail of the entire file.\n"
        "A red box represents the View Window, click [W] to display it.\n"
        "You can move the view area, change the Reduction/ZoomOut factor,\n"
        "apply basic graphic filters, save the image as JPG or PNG...\n"
        "\n"
        "Right-click on most controls to get specific HELP\n");
}

// Any nonzero result from OpenWebAddress counts as failure. On zero the desktop took the address
// and nothing more is shown.
void cbm_Website(int, int, void *, int)
{
    // Without a browser the desktop gives nothing to see: the address is shown instead.
    if (OpenWebAddress(WebsiteAddress) != 0)
        MessagePopup("Web Page", std::string("No web browser could be started for the web page.\n"
                                             "Its address is ")
                                     + WebsiteAddress);
}

void cbm_About(int, int, void *, int)
{
    MessagePopup("About Tessaview", AboutText());
}

namespace {
// Binds the three menu callback names to their functions.
const CallbackEntry Rows[] = {
    {.name = "cbm_About", .menu = cbm_About},
    {.name = "cbm_QuickHelp", .menu = cbm_QuickHelp},
    {.name = "cbm_Website", .menu = cbm_Website},
};
}  // namespace
const CallbackTable HelpCommandCallbacks = MakeCallbackTable(Rows);
