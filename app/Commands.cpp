// The menu commands that no window owns. The open command, in its first form, only takes the
// file to open (the file named on the command line, or one chosen in the file dialog).

#include "app/Commands.h"

const char *ArgvFile = nullptr;

std::string PathName;
std::string TxtAuthor;
int JpgComp = 75;
int PngComp = 6;
float PngGamma = 0.45455f;
float PngResolution = 28.0f;
int PngInterlace = 0;
int PngAlpha32 = 1;

namespace {
std::string LastOpenedPath;
}  // namespace

const std::string &OpenedPath()
{
    return LastOpenedPath;
}

void ForgetOpenedPath()
{
    LastOpenedPath.clear();
}

void cbm_Open(int, int, void *, int)
{
    if (ArgvFile) {
        LastOpenedPath = ArgvFile;
        ArgvFile = nullptr;
        return;
    }
    char path[1024] = "";
    int chosen = FileSelectPopup(PathName.c_str(), "*.raw;*.bin", "*.raw;*.bin", "Open raw file",
                                 VAL_LOAD_BUTTON, 0, 0, 1, 0, path);
    if (chosen == VAL_EXISTING_FILE_SELECTED)
        LastOpenedPath = path;
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cbm_Open", .menu = cbm_Open},
};
}  // namespace
const CallbackTable CommandCallbacks = MakeCallbackTable(Rows);
