// The histogram window: which of its three graphs is shown.

#include "app/HistogramWindow.h"

#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

int HistMode = 2;

namespace {
struct HistGraph {
    int control;
    const char *title;
};
const HistGraph HistGraphs[3] = {
    {HIST_THUMBNAIL, "Thumbnail Histogram"},
    {HIST_UNFILTERED, "View Histogram (pre-filter)"},
    {HIST_FILTERED, "View Histogram (post-filter)"},
};
}  // namespace

void NextHistogram()
{
    HistMode = (HistMode + 1) % 3;
    for (int mode = 0; mode < 3; mode++)
        SetCtrlAttribute(PnlHist, HistGraphs[mode].control, ATTR_VISIBLE, mode == HistMode ? 1 : 0);
    SetPanelAttribute(PnlHist, ATTR_TITLE, HistGraphs[HistMode].title);
}

int cbp_Histograms(int, int, void *, int, int)
{
    return 0;
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cbp_Histograms", .panel = cbp_Histograms},
};
}  // namespace
const CallbackTable HistogramWindowCallbacks = MakeCallbackTable(Rows);
