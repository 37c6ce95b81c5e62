// The 3D window's callbacks and commands.

#include "app/OglWindow.h"

#include <string>

#include "app/PictureCommands.h"
#include "app/WindowKeys.h"
#include "display/View.h"
#include "display/ViewActions.h"
#include "platform/OglPlot.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/OglView.h"

namespace {

const char *const OglHelpText =
    "This is available for monochrome files only (byte, word, long, float, double).\n"
    "The area represented is the same as the View window.\n"
    "The data used is the raw data from the file,\n"
    "with possible byte swap and nothing else.\n"
    "Actions:\n"
    "  Rotate = Mouse Move\n"
    "  Zoom = Ctrl + Mouse Move\n"
    "  Pan = Shift + Mouse Move\n"
    "  Properties = Right Click (many options in there).";

// The window has been held smaller than asked and said so.
bool HeldTold = false;

void DiscardOglCtrl()
{
    OGLDiscardCtrl(PnlOgl, OglCtrl);
    OglCtrl = 0;
    OglPlot = 0;
}

void CopyOgl()
{
    SetWaitCursor(1);
    OGLCopyScaledCtrlBitmap(PnlOgl, OglCtrl, 0, -1, -1, -1, -1);
    SetWaitCursor(0);
    CopyCanvasToClipboard(PnlOgl, OglCtrl);
}

void SaveOgl()
{
    SetWaitCursor(1);
    OGLCopyScaledCtrlBitmap(PnlOgl, OglCtrl, 0, -1, -1, -1, -1);
    SetWaitCursor(0);
    SaveAs(PnlOgl, OglCtrl, "Save 3D view as...");
}

}  // namespace

std::string OglHeldText(int askedWidth, int askedHeight, int width, int height)
{
    return "The 3D picture asked for is " + std::to_string(askedWidth) + " x "
           + std::to_string(askedHeight)
           + " pixels, more than the 3D view can draw.\nIts window is held to "
           + std::to_string(width) + " x " + std::to_string(height)
           + " pixels, in the same proportions.";
}

void ShowOglState()
{
    if (DoOgl)
        DisplayPanel(PnlOgl);
    else
        HidePanel(PnlOgl);
    SetMenuBarAttribute(Menu, MENU_OGL_VIEW, ATTR_CHECKED, DoOgl);
    for (int item : {MENU_SAVE_OGL_AS, MENU_PRINT_OGL, MENU_COPY_OGL, MENU_APPLY_MAPPING})
        SetMenuBarAttribute(Menu, item, ATTR_DIMMED, DoOgl ? 0 : 1);
}

void ActivateOGL(int on)
{
    if (on && OGLCheckContext() < 0) {
        char text[256] = "";
        OGLGetErrorString(OGLE_NoContext, text, sizeof text - 1);
        MessagePopup("OGLConvertCtrl Error", text);
        DoOgl = 0;
        ShowOglState();
        DiscardOglCtrl();
        return;
    }
    DoOgl = on ? 1 : 0;
    if (DoOgl) {
        // A control still converted (the start-up's) goes first, with its surfaces; the new
        // one is made before the window shows, so that only it makes an OpenGL window.
        DiscardOglCtrl();
        OglPanel = PnlOgl;
        OglCtrl = OGLConvertCtrl(PnlOgl, OGL_PLOT);
        SetOglControlAttributes();
    }
    ShowOglState();
    if (DoOgl) {
        RebuildView();
        // The build shows the view window in front: the window just asked for comes first.
        if (DoOgl)
            SetActivePanel(PnlOgl);
    } else {
        DiscardOglCtrl();
    }
}

void PrintOgl()
{
    SetWaitCursor(1);
    OGLCopyScaledCtrlBitmap(PnlOgl, OglCtrl, 0, -1, -1, -1, -1);
    PrintCtrl(PnlOgl, OglCtrl, "", 1, 1);
    SetWaitCursor(0);
}

void SizeOglWindow(int panel)
{
    int height = 0, width = 0, top = 0, left = 0;
    GetPanelAttribute(panel, ATTR_HEIGHT, &height);
    GetPanelAttribute(panel, ATTR_WIDTH, &width);
    GetCtrlAttribute(panel, OGL_PLOT, ATTR_TOP, &top);
    GetCtrlAttribute(panel, OGL_PLOT, ATTR_LEFT, &left);
    const int askedW = width - left, askedH = height - top;
    int w = askedW, h = askedH;
    OGLBoundedRenderSize(askedW, askedH, &w, &h);
    const bool held = w != askedW || h != askedH;
    if (held) {
        // The window's own picture (its backing store) would otherwise take 4 bytes for
        // each pixel of the asked size, for a picture drawn at the bound.
        SetPanelAttribute(panel, ATTR_WIDTH, w + left);
        SetPanelAttribute(panel, ATTR_HEIGHT, h + top);
    }
    SetCtrlAttribute(panel, OGL_PLOT, ATTR_WIDTH, w);
    SetCtrlAttribute(panel, OGL_PLOT, ATTR_HEIGHT, h);
    OGLSetCtrlAttribute(panel, OglCtrl, OGLATTR_RENDER_TOP, top);
    OGLSetCtrlAttribute(panel, OglCtrl, OGLATTR_RENDER_LEFT, left);
    OGLSetCtrlAttribute(panel, OglCtrl, OGLATTR_RENDER_WIDTH, w);
    OGLSetCtrlAttribute(panel, OglCtrl, OGLATTR_RENDER_HEIGHT, h);
    if (DoOgl)
        OGLRefreshGraph(panel, OglCtrl);
    if (held && !HeldTold) {
        HeldTold = true;
        MessagePopup("3D View", OglHeldText(askedW, askedH, w, h));
    }
}

int cbp_OGL(int panel, int event, void *, int eventData1, int)
{
    switch (event) {
    case EVENT_PANEL_SIZE:
        SizeOglWindow(panel);
        return 0;
    case EVENT_KEYPRESS:
        break;
    default:
        return 0;  // the close box (EVENT_CLOSE) included: the close button switches off
    }
    const int key = eventData1;
    switch (key) {
    case VAL_MENUKEY_MODIFIER | 'R':
    case VAL_MENUKEY_MODIFIER | 'r':
        // The reset: the fixed look again, and a surface that starts from a first surface's
        // settings. The current surface goes first, so that one surface stays drawn.
        SetOglControlAttributes();
        if (OglPlot)
            OGLDeletePlot(PnlOgl, OglCtrl, OglPlot, 0);
        OglPlot = 0;
        if (DoOgl)
            ReplotOgl();
        return 1;
    case VAL_F1_VKEY:
        MessagePopup("OpenGL 3D View Help", OglHelpText);
        return 1;
    default:
        break;
    }
    if (!HandlePictureKey(key, {.copy = CopyOgl, .print = PrintOgl, .save = SaveOgl}))
        PassKeyOn(panel, key);
    return 1;
}

int cb_OglClose(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        ActivateOGL(0);
    return 0;
}

int cb_OglProperties(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        OGLPropertiesPopup(PnlOgl, OglCtrl);
    return 0;
}

void cbm_OGL(int, int, void *, int)
{
    ActivateOGL(DoOgl ? 0 : 1);
}

void cbm_PrintOgl(int, int, void *, int)
{
    PrintOgl();
}

void cbm_SaveOglAs(int, int, void *, int)
{
    SaveOgl();
}

void cbm_CopyOGL(int, int, void *, int)
{
    CopyOgl();
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cbp_OGL", .panel = cbp_OGL},
    {.name = "cb_OglClose", .ctrl = cb_OglClose},
    {.name = "cb_OglProperties", .ctrl = cb_OglProperties},
    {.name = "cbm_OGL", .menu = cbm_OGL},
    {.name = "cbm_PrintOgl", .menu = cbm_PrintOgl},
    {.name = "cbm_SaveOglAs", .menu = cbm_SaveOglAs},
    {.name = "cbm_CopyOGL", .menu = cbm_CopyOGL},
};
}  // namespace
const CallbackTable OglWindowCallbacks = MakeCallbackTable(Rows);
