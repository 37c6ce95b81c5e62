// The histogram window's callbacks and its menu command.

#include "app/HistogramWindow.h"

#include "app/HelpBox.h"
#include "app/WindowRing.h"
#include "display/Histograms.h"
#include "display/Thumbnail.h"
#include "display/ViewActions.h"
#include "filters/GraphicFilter.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

// Indexes HistGraphs; only NextHistogram changes it, always to a value in 0..2.
int HistMode = 2;

namespace {

// One graph of the window: its control, the window title while it is shown, and the title and text
// of its help box.
struct HistGraph {
    int control;
    const char *title;
    const char *helpTitle;
    const char *help;
};
// Indexed by HistMode: 0 thumbnail, 1 view before the filters, 2 view after them. cb_HistT,
// cb_HistV and cb_HistF pass these same indices to GraphEvent.
const HistGraph HistGraphs[3] = {
    {HIST_THUMBNAIL, "Thumbnail Histogram", "Thumbnail Histogram Help",
     "This is the histogram window of the Thumbnail image.\nThe horizontal axis is the color, "
     "from black to white/red/green/blue/alpha.\nAnd the vertical axis is the density.\n\nUse "
     "the left click to display the View histogram."},
    {HIST_UNFILTERED, "View Histogram (pre-filter)", "Unfiltered View Histogram",
     "This is the histogram window of the View window (before application of the filter).\nThe "
     "horizontal axis is the color, from black to white/red/green/blue/alpha.\nAnd the vertical "
     "axis is the density.\n\nUse the left click to display the histogram of the filtered "
     "view.\nThe purple bars that you see show the limits of the histogram (0.5% "
     "tolerance)\nwhich are used by the [Filter][Histogram Stretch], the left one becomes black "
     "while\nthe right one becomes white."},
    {HIST_FILTERED, "View Histogram (post-filter)", "Filtered View Histogram Help",
     "This is the histogram window of the View window AFTER\nthe application of the selected "
     "filter (if any).\nThe horizontal axis is the color, from black to "
     "white/red/green/blue/alpha.\nAnd the vertical axis is the density.\n\nUse the left click "
     "to display the Thumbnail histogram."},
};

// The graphs' events: clicks cycle, a right click helps, and a commit (a cursor let go) helps
// on the view graphs only.
int GraphEvent(int mode, int event, bool helpOnCommit)
{
    // The help of the graph that raised the event, whichever graph is currently shown.
    const Help help = {HistGraphs[mode].helpTitle, HistGraphs[mode].help};
    if (ShowHelp(event, help))
        return 0;
    // A click or a double click each advance the cycle one step: 0 to 1, 1 to 2, 2 to 0.
    switch (event) {
    case EVENT_LEFT_CLICK:
    case EVENT_LEFT_DOUBLE_CLICK:
        NextHistogram();
        break;
    // Only the two view graphs, which show the histogram-limit bars, repeat their help when a
    // cursor is let go.
    case EVENT_COMMIT:
        if (helpOnCommit)
            MessagePopup(help.title, help.text);
        break;
    default:
        break;
    }
    return 0;
}

// A side of the window below 20 pixels is set back to 20.
int AtLeast20(int attribute)
{
    // For example, a window dragged to 12 pixels wide is set back to 20, and the graphs are then
    // sized to 20.
    int size = 0;
    GetPanelAttribute(PnlHist, attribute, &size);
    if (size < 20) {
        size = 20;
        SetPanelAttribute(PnlHist, attribute, size);
    }
    return size;
}

}  // namespace

// For example, with HistMode at 2 it becomes 0: HIST_THUMBNAIL is made visible and the other two
// are hidden, and the title becomes "Thumbnail Histogram". After each call exactly one graph is
// visible.
void NextHistogram()
{
    HistMode = (HistMode + 1) % 3;
    for (int mode = 0; mode < 3; mode++)
        SetCtrlAttribute(PnlHist, HistGraphs[mode].control, ATTR_VISIBLE, mode == HistMode ? 1 : 0);
    SetPanelAttribute(PnlHist, ATTR_TITLE, HistGraphs[HistMode].title);
}

// A toggle, so it also serves cb_CloseHist. The off path only hides the panel; the on path shows
// it first, so the rebuilds below count histograms.
void cbm_Histograms(int, int, void *, int)
{
    HistVisible = !HistVisible;
    SetMenuBarAttribute(Menu, MENU_HISTOGRAMS, ATTR_CHECKED, HistVisible);
    if (!HistVisible) {
        HidePanel(PnlHist);
        return;
    }
    DisplayPanel(PnlHist);
    // Both rebuilds run at once, so that all three graphs have data as soon as the window opens.
    CreateThumbnail();
    RebuildView();
    // The build shows the view window in front: the window just asked for comes first.
    if (HistVisible)
        SetActivePanel(PnlHist);
}

void SizeHistograms()
{
    const int width = AtLeast20(ATTR_WIDTH);
    const int height = AtLeast20(ATTR_HEIGHT);
    // All three graphs get the same size and sit at the window's top left, stacked; only the
    // visible one is seen.
    for (const HistGraph &g : HistGraphs) {
        SetCtrlAttribute(PnlHist, g.control, ATTR_WIDTH, width);
        SetCtrlAttribute(PnlHist, g.control, ATTR_HEIGHT, height);
        SetCtrlAttribute(PnlHist, g.control, ATTR_LEFT, 0);
        SetCtrlAttribute(PnlHist, g.control, ATTR_TOP, 0);
    }
}

int cbp_Histograms(int panel, int event, void *, int eventData1, int)
{
    switch (event) {
    case EVENT_KEYPRESS:
        return HandleRingKey(panel, eventData1);
    case EVENT_CLOSE:
        // The stretch takes its bounds from the histograms counted while the window is shown.
        if (CurFilter1x1 == &FilterHistStretch)
            return 0;
        // The same state as the menu command's off path: the flag, the check mark and the hidden
        // panel.
        HistVisible = 0;
        SetMenuBarAttribute(Menu, MENU_HISTOGRAMS, ATTR_CHECKED, 0);
        HidePanel(PnlHist);
        return 0;
    case EVENT_PANEL_SIZE:
        SizeHistograms();
        return 0;
    default:
        return 0;
    }
}

// Goes through cbm_Histograms's toggle, so the close box's check for the histogram stretch does
// not apply to this button.
int cb_CloseHist(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        cbm_Histograms(0, 0, nullptr, 0);
    return 0;
}

// Each graph's callback passes its own index into HistGraphs; only the two view graphs ask for
// help on commit.
int cb_HistT(int, int, int event, void *, int, int)
{
    return GraphEvent(0, event, false);
}

int cb_HistV(int, int, int event, void *, int, int)
{
    return GraphEvent(1, event, true);
}

int cb_HistF(int, int, int event, void *, int, int)
{
    return GraphEvent(2, event, true);
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cbm_Histograms", .menu = cbm_Histograms},
    {.name = "cbp_Histograms", .panel = cbp_Histograms},
    {.name = "cb_CloseHist", .ctrl = cb_CloseHist},
    {.name = "cb_HistT", .ctrl = cb_HistT},
    {.name = "cb_HistV", .ctrl = cb_HistV},
    {.name = "cb_HistF", .ctrl = cb_HistF},
};
}  // namespace
const CallbackTable HistogramWindowCallbacks = MakeCallbackTable(Rows);
