// The menu commands that no window owns: open, properties, Skip and Resample.

#include "app/Commands.h"

#include <filesystem>

#include "app/FileSettings.h"
#include "app/PictureCommands.h"
#include "app/PropertiesDialog.h"
#include "display/Annotations.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/OglView.h"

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

// Reads the description stored for FileName, in the order that decides the result: the mode
// and the size-list choice go through the dialog's own controls and callbacks, so they refresh
// the dialog and the possible sizes; the stored sizes and switches then override what they set,
// except the switches the mode fixes, which the mode forces back (a stored "Swapped" of a 1-byte
// mode, say).
void ReadStoredDescription()
{
    if (FileName.empty())
        return;
    const RegKeyPath key = FileSettingsKey(FileName);
    ReadSettings(key, FileUnitSettings());

    int mode = 0;
    WT_RegReadULong(HKEY_CURRENT_USER, key, "PixDepth", &mode, 1);
    // A value that is no mode leaves the ring as it was: the mode it shows is applied again.
    SetCtrlVal(PnlProp, PROP_PIX_DEPTH, mode);
    cb_PixDepth(PnlProp, PROP_PIX_DEPTH, EVENT_COMMIT, nullptr, 0, 0);

    int possible = 0;
    WT_RegReadULong(HKEY_CURRENT_USER, key, "PossibleWH", &possible, 1);
    SetCtrlVal(PnlProp, PROP_POSSIBLE_WH, possible);
    cb_PossibleWH(PnlProp, PROP_POSSIBLE_WH, EVENT_COMMIT, nullptr, 0, 0);

    ReadSettings(key, FileSizeSettings());
    ShowSettings(FileSizeSettings());
    ReadSettings(key, FileSwitchSettings());
    ReadSettings(key, FileCornerSettings());

    int shown = 0;
    GetCtrlVal(PnlProp, PROP_PIX_DEPTH, &shown);
    EnforcePixelMode(shown);
}

// The folder of the last opened file, where the next file dialog starts ("" for the dialog's
// own default).
std::string StartFolder()
{
    if (PathName.empty())
        return std::string();
    return std::filesystem::path(PathName).parent_path().string();
}

// The bare name of a path, at most 255 bytes.
std::string BareName(const std::string &path)
{
    std::string name = std::filesystem::path(path).filename().string();
    if (name.size() > 255)
        name.resize(255);
    return name;
}

}  // namespace

void cbm_Open(int, int, void *, int)
{
    if (ArgvFile) {
        PathName = ArgvFile;
    } else {
        std::string chosen;
        const int result =
            FileSelectPopup(StartFolder(), "*.raw;*.bin", "*.raw;*.bin",
                            "Select the image file to view", VAL_LOAD_BUTTON, 0, 0, 1, 0, chosen);
        // Anything but an existing file leaves everything as it was, PathName included.
        if (result != VAL_EXISTING_FILE_SELECTED || chosen.empty())
            return;
        PathName = chosen;
    }
    ArgvFile = nullptr;

    CloseRawFile();
    DoOgl = 0;
    ProfileX[0] = ProfileX[1] = -1;
    ProfileY[0] = ProfileY[1] = -1;
    HidePanel(PnlView);
    // Until a view is built it cannot be saved, copied or printed; the view build offers them.
    for (int item : {MENU_SAVE_VIEW_AS, MENU_COPY_VIEW, MENU_PRINT_VIEW})
        SetMenuBarAttribute(Menu, item, ATTR_DIMMED, 1);
    HidePanel(PnlPrf);
    HidePanel(PnlOgl);
    SetMenuBarAttribute(Menu, MENU_OGL_VIEW, ATTR_DIMMED, 1);
    SetMenuBarAttribute(Menu, MENU_OGL_VIEW, ATTR_CHECKED, 0);
    SavePath.clear();

    FileName = BareName(PathName);
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_LABEL_TEXT, FileName);
    SetCtrlVal(PnlProp, PROP_FILE_NAME, FileName);

    if (OpenRawFile(PathName.c_str()) != 0) {
        // The properties command would edit, and its OK store, a description for no file.
        SetMenuBarAttribute(Menu, MENU_PROPERTIES, ATTR_DIMMED, 1);
        MessagePopup("Error", "Could not read file");
        return;
    }

    ReadStoredDescription();
    UpdateProperties();
    InstallPopup(PnlProp);
    SetMenuBarAttribute(Menu, MENU_PROPERTIES, ATTR_DIMMED, 0);
}

void cbm_Properties(int, int, void *, int)
{
    if (FileHandle == NoFile)
        return;
    HidePanel(PnlView);
    InstallPopup(PnlProp);
}

namespace {

// A new reduction: the check marks follow, the view is stale, and rebuilt at once when the user
// asked for that. The region stays where it is.
void ChooseReduction(int resample)
{
    if (Resample == resample)
        return;
    Resample = resample;
    SetMenuBarAttribute(Menu, MENU_SKIP, ATTR_CHECKED, resample ? 0 : 1);
    SetMenuBarAttribute(Menu, MENU_RESAMPLE, ATTR_CHECKED, resample ? 1 : 0);
    NeedViewUpdate = 1;
    if (AutoUpdate)
        CreateView();
}

}  // namespace

void cbm_Skip(int, int, void *, int)
{
    ChooseReduction(0);
}

void cbm_Resample(int, int, void *, int)
{
    ChooseReduction(1);
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cbm_Open", .menu = cbm_Open},
    {.name = "cbm_Properties", .menu = cbm_Properties},
    {.name = "cbm_Skip", .menu = cbm_Skip},
    {.name = "cbm_Resample", .menu = cbm_Resample},
};
}  // namespace
const CallbackTable CommandCallbacks = MakeCallbackTable(Rows);
