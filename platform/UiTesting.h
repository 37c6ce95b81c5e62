#pragma once

// The platform's test seams: the Qt objects behind the handles, input delivered as if a
// person had made it, and handlers that take the place of a person answering popups, of the
// printer, and of the process's end. For tests only: outside the platform's own sources this
// header builds only in targets that link tv_platform_testing.

#if !defined(TV_PLATFORM_TEST_SEAMS)
#error "platform/UiTesting.h holds test seams: link tv_platform_testing to use it"
#endif

#include "platform/UserInterface.h"

#include <functional>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------
// The objects behind the handles

// The Qt objects behind the handles, as opaque pointers (QWidget * / QAction *), or null.
// Tests include <QWidget> themselves and static_cast.
void *PanelWidgetForTesting(int panel);
void *PanelClientWidgetForTesting(int panel);
void *CtrlWidgetForTesting(int panel, int control);
void *MenuItemActionForTesting(int menuBar, int menuItemId);

// The plots of a graph in the order they are drawn (the last on top): their points (point i
// at x = x0 + i dx), how they are drawn and the Y axis they belong to. Empty for a control that
// is no graph.
struct PlottedSeries {
    std::vector<double> y;
    PlotSpec spec;
    double x0 = 0, dx = 1;
    int yaxis = VAL_LEFT_YAXIS;
};
std::vector<PlottedSeries> GraphPlotsForTesting(int panel, int control);
// The plot area of a graph as it is drawn now, in the control's pixels: the first column and
// row that data reaches and the number of columns and rows (the frame lies just outside). All
// 0 for a control that is no graph.
struct GraphArea {
    int left = 0, top = 0, width = 0, height = 0;
};
GraphArea GraphPlotAreaForTesting(int panel, int control);

// How many times the view of a table has been told that its rows or cells changed (rows
// inserted, rows removed, cells shown anew) since the table was made; -1 for a control that is
// no table.
long long TableViewNoticesForTesting(int panel, int control);

// ---------------------------------------------------------------------------------------
// Input

// While set (non-negative), GetAsyncKeyState reports these held keys: bits 1 Shift, 2 Ctrl,
// 4 Alt. -1 returns to the real state.
void SetKeyStateForTesting(int heldKeys);
// Delivers files to the panel as a drop would.
int DropFilesForTesting(int panel, const std::vector<std::string> &paths);

// The desktop's end of session as the platform receives it: the commit-data request
// (EVENT_END_TASK to every top-level panel; popups are shown when `interactionAllowed`, else
// answered at once as on a display-less platform, the popup handler not asked), then, when
// `logoutGoesOn` and no panel asked to stay, the session manager's quit, which ends every running
// event loop. Returns 1 when a panel asked to stay (the logout cancelled), else 0.
int EndSessionForTesting(bool interactionAllowed, bool logoutGoesOn);

// ---------------------------------------------------------------------------------------
// Popups answered by a handler instead of a person

// What a popup asks, as the handler receives it; the handler writes the answer back into it.
struct PopupRequest {
    enum Kind { Message, Confirm, FileSelect, Color, Font } kind = Message;
    std::string title;
    std::string message;
    // FileSelect
    std::string defaultDirectory, defaultFileSpec, fileTypeList;
    int buttonLabel = 0;
    int restrictDirectory = 0, restrictExtension = 0, allowCancel = 1, allowMakeDirectory = 0;
    std::string path;  // the answer: the chosen path
    // Color
    int color = 0;  // in: the initial colour; the answer: the chosen colour
    // Font: in, the shown font (color above is its colour); the answer, the chosen one.
    // message holds the sample text.
    std::string typeface;
    int bold = 0, underline = 0, strikeOut = 0, italic = 0, pointSize = 10;
    int minPointSize = 1, maxPointSize = 72;
    bool editTypeface = false;  // a typeface was passed: the dialog offers the choice
    bool monospacedOnly = false, defaultFontButton = false, anyFont = false;
};
// While set, every popup is handed to the handler instead of being shown; the handler
// returns what the popup returns. An empty function removes the handler.
void SetPopupHandler(std::function<int(PopupRequest &)> handler);

// ---------------------------------------------------------------------------------------
// Popups answered by input

// While set, every popup (message, confirm, file-select, colour and font boxes, and the print
// dialog) comes up as its real dialog, also on a platform without a display, and the watcher
// is called with the dialog (a QDialog *) once it is up, from inside the loop that the dialog
// holds; it answers the dialog with key and mouse events. A dialog still open when the watcher
// returns is rejected then, so that no test waits on it for ever. While a watcher is set, no
// popup is handed to the popup handler. An empty function removes the watcher.
// platform/testing/DialogInput.h gives the input.
void WatchDialogsForTesting(std::function<void(void *dialog)> watcher);

// The next RunUserInterface to start runs the step once from inside its loop, as soon as the loop
// handles events: a test works a dialog that runs a loop of its own from there. When the step
// returns and that loop is still running, the loop ends with UIEOperationFailed.
void RunInNextLoopForTesting(std::function<void()> step);

// The window of a progress dialog (a QWidget *), or null.
void *ProgressDialogWidgetForTesting(int dialog);

// ---------------------------------------------------------------------------------------
// Printing into a sink instead of a printer

// A page PrintCtrl would print.
struct PrintJob {
    int panel = 0, control = 0;
    std::string outputFile;
    int scaling = 0, confirmDialog = 0;
    int width = 0, height = 0;
    std::vector<unsigned char> bits;  // the page's picture, 32-bit rows of 4 x width bytes
};
// While set, the sink takes the printer's place: it receives every job that PrintCtrl makes
// (outputFile "" included) and its result is PrintCtrl's. An empty function removes it.
void SetPrintSinkForTesting(std::function<int(const PrintJob &)> sink);
// Writes the job's page to a PDF file as PrintCtrl writes a file; 0 or an error code.
int WritePrintJobToPdf(const PrintJob &job, const std::string &path);

// ---------------------------------------------------------------------------------------
// The browser

// While set, OpenWebAddress hands each address it accepts to the opener instead of the desktop,
// and returns what the opener returns. An empty function removes it.
void SetWebAddressOpenerForTesting(std::function<int(const std::string &address)> opener);

// ---------------------------------------------------------------------------------------
// The end of the process (ExitProgram, platform/ProcessExit.h)

// The handler receives the exit code instead of the process ending; to stop the exit it
// must leave by throwing. An empty function restores the real exit.
void SetExitHandlerForTesting(std::function<void(int code)> handler);

// ---------------------------------------------------------------------------------------
// The 3D plot control (platform/OglPlot.h)

// The handles of the 3D control's surfaces, in the order they were made.
std::vector<int> OglPlotsForTesting(int panel, int control);
// A surface of the 3D control as it was given: its columns and rows, where they stand, and its
// heights (row-major). All 0 and no heights for a surface that does not exist.
struct OglSurfaceShape {
    int columns = 0, rows = 0;
    double xSpacing = 0, xFirst = 0, ySpacing = 0, yFirst = 0;
    std::vector<float> heights;
};
OglSurfaceShape OglSurfaceForTesting(int panel, int control, int plot);
// The window the 3D control renders in (a QWindow *), or null before it exists (no context,
// never shown or drawn).
void *OglGraphWindowForTesting(int panel, int control);
// How long the control's last frame on screen took at full detail, in milliseconds; setting
// it stands for a slow renderer, so that the next turn uses the reduced mesh.
long long OglFrameTimeForTesting(int panel, int control);
void SetOglFrameTimeForTesting(int panel, int control, long long ms);
// Renders one frame of the control into a picture at its size, the reduced mesh when asked
// (as a turn of a slow surface draws it); false without a rendering.
bool OglRenderForTesting(int panel, int control, bool reducedMesh);
// The points of the mesh the control draws now for its surfaces (the reduced one while a slow
// surface is turned).
long long OglDrawnPointsForTesting(int panel, int control);
// Which mesh the control draws for the surface: a number of its own for each mesh made (the same
// while the mesh is kept), 0 for none.
long long OglMeshForTesting(int panel, int control, int plot);
// The frames the control's window has drawn on screen since it was made.
long long OglScreenFramesForTesting(int panel, int control);
