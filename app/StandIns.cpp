// Shell commands that the start-up code calls, in their first form: the open command only
// takes the file to open (the file named on the command line, or one chosen in the file
// dialog); the histogram and profile windows and the filter choices come later.

#include "app/Commands.h"
#include "app/Settings.h"
#include "app/Tessaview.h"
#include "platform/UserInterface.h"

#include <string>

// The file the last open command took (for the start-up test and the window title).
std::string OpenedPath;

void cbm_Open(int, int, void *, int)
{
    if (ArgvFile) {
        OpenedPath = ArgvFile;
        ArgvFile = nullptr;
        return;
    }
    char path[1024] = "";
    int chosen = FileSelectPopup(PathName.c_str(), "*.raw;*.bin", "*.raw;*.bin", "Open raw file",
                                 VAL_LOAD_BUTTON, 0, 0, 1, 0, path);
    if (chosen == VAL_EXISTING_FILE_SELECTED)
        OpenedPath = path;
}

int cbp_Profile(int, int, void *, int, int) { return 0; }
void cbm_Filter1x1(int, int, void *, int) {}
void cbm_Filter1C(int, int, void *, int) {}
void cbm_Filter3x3(int, int, void *, int) {}
void cbm_Filter5x5(int, int, void *, int) {}
