// The histogram window: which of its three graphs is shown.

#include "app/Commands.h"
#include "app/Tessaview.h"
#include "platform/UserInterface.h"

int HistMode = 2;  // 0 thumbnail (graph 4), 1 view before filters (graph 3), 2 view after (graph 2)

namespace {
struct HistGraph {
    int control;
    const char *title;
};
const HistGraph HistGraphs[3] = {
    {4, "Thumbnail Histogram"},
    {3, "View Histogram (pre-filter)"},
    {2, "View Histogram (post-filter)"},
};
} // namespace

void NextHistogram()
{
    HistMode = (HistMode + 1) % 3;
    for (int mode = 0; mode < 3; mode++)
        SetCtrlAttribute(PnlHist, HistGraphs[mode].control, ATTR_VISIBLE, mode == HistMode ? 1 : 0);
    SetPanelAttribute(PnlHist, ATTR_TITLE, HistGraphs[HistMode].title);
}
