// The menu commands that no window owns: open, properties, Skip and Resample.

#include "app/Commands.h"

#include <string>

#include "app/MappingDialog.h"
#include "app/OglWindow.h"
#include "app/PictureCommands.h"
#include "app/PropertiesDialog.h"
#include "display/Annotations.h"
#include "display/Readout.h"
#include "display/ViewActions.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Files.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/Mapping.h"
#include "view3d/OglView.h"

const char *ArgvFile = nullptr;

namespace {

// The readouts in the control window that named the previous file as they start: the click's
// (its position, its value, its latitude/longitude) and the view's value range.
void ClearFileReadouts()
{
    ViewMinMaxText.clear();
    SetCtrlVal(PnlCtrl, CTRL_VIEW_MINMAX, "");
    SetCtrlVal(PnlCtrl, CTRL_CLICK_X, 0);
    SetCtrlVal(PnlCtrl, CTRL_CLICK_Y, 0);
    SetCtrlVal(PnlCtrl, CTRL_CLICK_VALUE, "");
    SetCtrlAttribute(PnlCtrl, CTRL_CLICK_VALUE, ATTR_TEXT_BGCOLOR, ReadoutBackground);
    SetCtrlVal(PnlCtrl, CTRL_CLICK_LATLON, "");
    SetCtrlAttribute(PnlCtrl, CTRL_CLICK_LATLON, ATTR_VISIBLE, 0);
}

// Reads the description stored for FileName (PropertiesDialog.h gives the order, which decides the
// result); the switches that the mode fixes are then forced back (a stored "Swapped" of a
// 1-byte mode, say).
void ReadStoredDescription()
{
    if (FileName.empty())
        return;
    ReadFileSettings();
    int shown = 0;
    GetCtrlVal(PnlProp, PROP_PIX_DEPTH, &shown);
    EnforcePixelMode(shown);
}

}  // namespace

void cbm_Open(int, int, void *, int)
{
    std::string path;
    if (ArgvFile) {
        path = ArgvFile;
    } else {
        std::string chosen;
        const int result =
            FileSelectPopup(PathFolder(PathName), "*.raw;*.bin", "*.raw;*.bin",
                            "Select the image file to view", VAL_LOAD_BUTTON, 0, 0, 1, 0, chosen);
        // Anything but an existing file leaves everything as it was, PathName included.
        if (result != VAL_EXISTING_FILE_SELECTED || chosen.empty())
            return;
        path = chosen;
    }
    ArgvFile = nullptr;

    // The new file is opened before anything of the shown one is let go: a file that cannot be
    // read leaves the shown file open, with its pictures, its name and its description.
    if (OpenRawFile(path.c_str()) != 0) {
        MessagePopup("Error", "Could not read file");
        return;
    }
    PathName = path;

    ClearFileReadouts();
    DoOgl = 0;
    // The mapping file belongs to the previous data file: the mapping command closes it.
    if (MapFile != NoMapFile)
        cbm_ApplyMapping(0, 0, nullptr, 0);
    ProfileX[0] = ProfileX[1] = -1;
    ProfileY[0] = ProfileY[1] = -1;
    HidePanel(PnlView);
    // Until a view is built it cannot be saved, copied or printed; the view build offers them.
    for (int item : {MENU_SAVE_VIEW_AS, MENU_COPY_VIEW, MENU_PRINT_VIEW})
        SetMenuBarAttribute(Menu, item, ATTR_DIMMED, 1);
    HidePanel(PnlPrf);
    // The 3D view is off: its window hidden, 3D > 3D View unticked and the commands that need it
    // dimmed (the 3D control stays, for the next switch-on to replace).
    ShowOglState();
    SetMenuBarAttribute(Menu, MENU_OGL_VIEW, ATTR_DIMMED, 1);
    SavePath.clear();

    FileName = BareName(PathName);
    SetCtrlVal(PnlProp, PROP_FILE_NAME, FileName);
    RenewTitles();
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_LABEL_TEXT, FileName);
    // The pictures on show were made for another file: the dialog's end makes them anew.
    ForgetPicturedDescription();

    ReadStoredDescription();
    UpdateProperties();
    InstallPropertiesDialog(false);
    SetMenuBarAttribute(Menu, MENU_PROPERTIES, ATTR_DIMMED, 0);
}

void cbm_Properties(int, int, void *, int)
{
    if (FileHandle == NoFile)
        return;
    int shown = 0;
    GetPanelAttribute(PnlView, ATTR_VISIBLE, &shown);
    HidePanel(PnlView);
    // The file may have grown or been cut since it was opened: the dialog shows, and OK checks
    // against, the size it has now.
    TakeFileSize();
    UpdateProperties();
    InstallPropertiesDialog(shown != 0);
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
    RefreshViewInPlace();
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
