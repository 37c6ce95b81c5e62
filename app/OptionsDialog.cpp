// The options dialog and its callbacks.

#include "app/OptionsDialog.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "app/HelpBox.h"
#include "app/OglWindow.h"
#include "app/Settings.h"
#include "app/WindowSizes.h"
#include "display/View.h"
#include "engine/Geometry.h"
#include "platform/IntValues.h"
#include "platform/OglPlot.h"
#include "platform/Saturation.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/OglView.h"

namespace {

// A size as its control can show it: within the control's range.
int64_t Held(int control, int64_t value)
{
    const int64_t low = CtrlInt(PnlOpt, control, ATTR_MIN_VALUE);
    const int64_t high = CtrlInt(PnlOpt, control, ATTR_MAX_VALUE);
    return value < low ? low : (value > high ? high : value);
}

// One picture whose size the dialog edits: the control that shows it and the two controls.
struct PictureSize {
    const int *panel;
    int control;
    int widthCtrl, heightCtrl;
};
const PictureSize Sizes[] = {
    {&PnlCtrl, CTRL_THUMBNAIL, OPT_THUMB_WIDTH, OPT_THUMB_HEIGHT},
    {&PnlView, VIEW_CANVAS, OPT_VIEW_WIDTH, OPT_VIEW_HEIGHT},
    {&PnlOgl, OGL_PLOT, OPT_OGL_WIDTH, OPT_OGL_HEIGHT},
};

// Whether the picture has the size its window gives it for what the controls hold: the 3D
// window holds its picture within what the 3D view draws (OGLBoundedRenderSize).
bool SizeGiven(const PictureSize &s)
{
    int width = CtrlValInt(PnlOpt, s.widthCtrl), height = CtrlValInt(PnlOpt, s.heightCtrl);
    if (s.panel == &PnlOgl)
        OGLBoundedRenderSize(width, height, &width, &height);
    return CtrlInt(*s.panel, s.control, ATTR_WIDTH) == width
           && CtrlInt(*s.panel, s.control, ATTR_HEIGHT) == height;
}

// Whether the picture's present size differs from what its controls hold.
bool SizeChanged(const PictureSize &s)
{
    if (SizeGiven(s))
        return false;
    const int width = CtrlInt(*s.panel, s.control, ATTR_WIDTH);
    const int height = CtrlInt(*s.panel, s.control, ATTR_HEIGHT);
    return Held(s.widthCtrl, width) != CtrlValInt(PnlOpt, s.widthCtrl)
           || Held(s.heightCtrl, height) != CtrlValInt(PnlOpt, s.heightCtrl);
}

// A window sized so that its picture control gets the controls' size (the caller lays it out).
void ResizeWindow(const PictureSize &s)
{
    const int64_t left = CtrlInt(*s.panel, s.control, ATTR_LEFT);
    const int64_t top = CtrlInt(*s.panel, s.control, ATTR_TOP);
    SetPanelAttribute(*s.panel, ATTR_WIDTH, SaturatedInt(CtrlValInt(PnlOpt, s.widthCtrl) + left));
    SetPanelAttribute(*s.panel, ATTR_HEIGHT, SaturatedInt(CtrlValInt(PnlOpt, s.heightCtrl) + top));
}

// The rows of the program settings that the dialog shows, those of `controls` only, or all.
std::vector<SettingRow> OptionRows(std::initializer_list<int> controls = {})
{
    std::vector<SettingRow> rows;
    for (const SettingRow &row : ProgramSettings()) {
        if (row.panel != &PnlOpt)
            continue;
        bool wanted = controls.size() == 0;
        for (int c : controls)
            wanted = wanted || c == row.control;
        if (wanted)
            rows.push_back(row);
    }
    return rows;
}

void CloseDialog()
{
    RemovePopup(0);
}

constexpr const char *HelpText =
    "Auto Update View  --  Will redraw the View window each time something changes\n"
    "Stretch Threshold --  Determines the amount of points to exclude from the histogram. 0 to "
    "50%. Default 0.5%.\n"
    "Stretch Ignore    --  Number of colors to ignore a the begining and end of the histogram. "
    "Default 2.\n"
    "Z box 3D          --  Flattening of the vertical axis in 3D mode. 100% gives you a cube;\n"
    "                      you can also modify it directly in the [Properties] popup, at [Z "
    "axis][3D][Plot Are][Z axis][Start and Size]\n"
    "Pixels on scale   --  Number of pixels on the displayed distance scale.\n"
    "Sizes             --  Manual sizes of the Thumbnail, View and 3D windows.\n"
    "\n"
    "JPG Quality       --  Higher quality means bigger image. From 0 to 100 (no compression). "
    "Default 75.\n"
    "\n"
    "PNG Compression   --  Default 6. Higher compression means longer time to save, but no "
    "quality difference.\n"
    "PNG Gamma         --  Gamma ratio of the image to save. Default on a PC monitor: 0.45455.\n"
    "PNG Resolution    --  Resolution of the image in pixels per cm.\n"
    "PNG Author        --  Name of the author of the image.\n"
    "PNG Description   --  Description of the image.\n"
    "PNG Interlaced    --  Wether the image is interlaced or not.\n"
    "PNG save alpha    --  If the image is 32 bit RGB, keep the Alpha channel when saving.";

}  // namespace

void cbm_Options(int, int, void *, int)
{
    // The sizes of the pictures; a size asked for the 3D window that the window holds smaller
    // stays shown as asked.
    for (const PictureSize &s : Sizes) {
        if (SizeGiven(s))
            continue;
        SetCtrlVal(PnlOpt, s.widthCtrl, CtrlInt(*s.panel, s.control, ATTR_WIDTH));
        SetCtrlVal(PnlOpt, s.heightCtrl, CtrlInt(*s.panel, s.control, ATTR_HEIGHT));
    }
    const std::vector<SettingRow> shown =
        OptionRows({OPT_SCALE_WIDTH, OPT_BOX_COLOR, OPT_ARROW_COLOR, OPT_ARROW_TEXT_COLOR,
                    OPT_ARROW_TEXT_BACKGROUND});
    ShowSettings(shown);
    InstallPopup(PnlOpt);
}

int cb_OptionsOK(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    CloseDialog();
    const std::vector<SettingRow> rows = OptionRows();
    TakeSettings(rows);
    // A re-plot for a new box runs the mapping pass: its picture is shown too.
    ShowMappedPicture(SetZBox());
    if (SizeChanged(Sizes[0])) {
        SetPanelAttribute(PnlCtrl, ATTR_WIDTH, CtrlValInt(PnlOpt, OPT_THUMB_WIDTH));
        SizeThumbnail(PnlCtrl);
    }
    if (SizeChanged(Sizes[1])) {
        ResizeWindow(Sizes[1]);
        SizeView();
    }
    if (SizeChanged(Sizes[2])) {
        ResizeWindow(Sizes[2]);
        SizeOglWindow(PnlOgl);
    }
    return 0;
}

int cb_OptionsCancel(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        CloseDialog();
    return 0;
}

int cb_OptionsHelp(int panel, int control, int event, void *, int, int)
{
    if (ShowHelp(event, {"Advanced Options Help", HelpText}))
        return 0;
    if (event != EVENT_VAL_CHANGED || (control != OPT_THUMB_WIDTH && control != OPT_THUMB_HEIGHT))
        return 0;
    const bool byWidth = control == OPT_THUMB_WIDTH;
    const uint64_t divisor = byWidth ? Width : Height;
    if (divisor == 0)
        return 0;
    const int partner = byWidth ? OPT_THUMB_HEIGHT : OPT_THUMB_WIDTH;
    const int64_t edited = CtrlValInt(PnlOpt, control);
    const uint64_t product =
        static_cast<uint64_t>(edited > 0 ? edited : 0) * (byWidth ? Height : Width);
    SetCtrlVal(panel, partner,
               static_cast<int>(Held(partner, static_cast<int64_t>(product / divisor))));
    return 0;
}

int cbp_Options(int, int event, void *, int, int)
{
    if (event == EVENT_CLOSE) {
        CloseDialog();
        return 0;
    }
    return 0;
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cb_OptionsCancel", .ctrl = cb_OptionsCancel},
    {.name = "cb_OptionsHelp", .ctrl = cb_OptionsHelp},
    {.name = "cb_OptionsOK", .ctrl = cb_OptionsOK},
    {.name = "cbm_Options", .menu = cbm_Options},
    {.name = "cbp_Options", .panel = cbp_Options},
};
}  // namespace
const CallbackTable OptionsDialogCallbacks = MakeCallbackTable(Rows);
