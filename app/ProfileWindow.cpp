// The line-profile window: computing and plotting the profile, and the window's callbacks.

#include "app/ProfileWindow.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "app/GraphPropertiesPopup.h"
#include "app/HelpBox.h"
#include "app/WindowRing.h"
#include "display/Annotations.h"
#include "display/Units.h"
#include "display/View.h"
#include "engine/Geometry.h"
#include "engine/Profile.h"
#include "platform/ProcessExit.h"
#include "platform/ProgressSink.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/Mapping.h"

namespace {

// The room between the graph and the strip of buttons below it.
constexpr int ProfileButtonGap = 4;

// A buffer from calloc, freed when it goes out of scope.
template <typename T> struct Curve {
    T *data = nullptr;
    explicit Curve(size_t n) : data(static_cast<T *>(std::calloc(n, sizeof(T)))) {}
    ~Curve() { std::free(data); }
    Curve(const Curve &) = delete;
    Curve &operator=(const Curve &) = delete;
};

// The mapping value of a point: its 8-bit mapping pixel, 0 where it has none.
void ReadMappingValue(size_t i, int64_t x, int64_t y, void *data)
{
    unsigned char pixel[4];
    ReadMappingPixel(x, y, pixel);
    static_cast<unsigned char *>(data)[i] = pixel[0];
}

}  // namespace

void ComputeProfile()
{
    if (ProfileX[0] == -1 || ProfileX[1] == -1 || ProfileY[0] == -1 || ProfileY[1] == -1)
        return;
    if (FileHandle == NoFile)
        return;
    SetCtrlAttribute(PnlPrf, PRF_HINT, ATTR_VISIBLE, 0);
    RedrawOverlays();  // the new line, and nothing of the last one

    const ProfileSegment segment = PlanProfile(ProfileX[0], ProfileY[0], ProfileX[1], ProfileY[1]);
    // The graph takes a point count of an int: a longer segment is as impossible to hold as
    // one whose curves cannot be allocated.
    if (segment.points > static_cast<size_t>(INT_MAX))
        FatalError("Out of Memory, exiting program");
    Curve<double> values(segment.points);
    Curve<unsigned char> mapping(segment.points);
    if (!values.data || !mapping.data)
        FatalError("Out of Memory, exiting program");
    const bool mapped = MapFile != NoMapFile && MapPixDepth == 8;

    // The progress dialog moves only when its percentage changes.
    ProgressSink progress;
    progress.changesOnly = true;
    progress.dialog = CreateProgressDialog("Computing profile", "Percent Complete", 1, 1, "");
    SampleProfile(segment, values.data, mapped ? ReadMappingValue : nullptr, mapping.data,
                  ShowProgress, &progress);
    DiscardProgressDialog(progress.dialog);

    const int n = static_cast<int>(segment.points);
    const double step = UnitsPerPixel;
    DeleteGraphPlot(PnlPrf, PRF_GRAPH, VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
    SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_ACTIVE_YAXIS, VAL_LEFT_YAXIS);
    PlotWaveform(PnlPrf, PRF_GRAPH, values.data, n, VAL_DOUBLE, 1.0, 0.0, 0.0, step, VAL_THIN_LINE,
                 VAL_NO_POINT, VAL_SOLID, 1, ProfileColor);
    if (HasPhysicalUnit()) {
        SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_XLABEL_VISIBLE, 1);
        SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_XNAME, Unit);
    } else {
        SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_XLABEL_VISIBLE, 0);
    }
    if (!VertUnit.empty()) {
        SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_YLABEL_VISIBLE, 1);
        SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_YNAME, VertUnit);
    } else {
        SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_YLABEL_VISIBLE, 0);
    }
    SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_ACTIVE_YAXIS, VAL_RIGHT_YAXIS);
    SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_YLABEL_VISIBLE, mapped ? 1 : 0);
    if (mapped)
        PlotWaveform(PnlPrf, PRF_GRAPH, mapping.data, n, VAL_UNSIGNED_CHAR, 1.0, 0.0, 0.0, step,
                     VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, MapProfileColor);

    SetActivePanel(PnlPrf);
}

void SizeProfile()
{
    // The buttons and the hint keep to a strip along the bottom edge, the close button at
    // its left; the graph fills the rest, so that nothing covers its plot or its axes.
    int width = 0, height = 0, buttonHeight = 0, hintHeight = 0;
    GetPanelAttribute(PnlPrf, ATTR_WIDTH, &width);
    GetPanelAttribute(PnlPrf, ATTR_HEIGHT, &height);
    GetCtrlAttribute(PnlPrf, PRF_CLOSE, ATTR_HEIGHT, &buttonHeight);
    GetCtrlAttribute(PnlPrf, PRF_HINT, ATTR_HEIGHT, &hintHeight);
    const int strip = buttonHeight + ProfileButtonGap;
    SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_WIDTH, width);
    SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_HEIGHT, std::max(1, height - strip));
    SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_LEFT, 0);
    SetCtrlAttribute(PnlPrf, PRF_GRAPH, ATTR_TOP, 0);
    SetCtrlAttribute(PnlPrf, PRF_CLOSE, ATTR_LEFT, 0);
    SetCtrlAttribute(PnlPrf, PRF_CLOSE, ATTR_TOP, height - buttonHeight);
    SetCtrlAttribute(PnlPrf, PRF_PROPERTIES, ATTR_TOP, height - buttonHeight);
    SetCtrlAttribute(PnlPrf, PRF_HINT, ATTR_TOP, height - (buttonHeight + hintHeight) / 2);
}

int cbp_Profile(int panel, int event, void *, int eventData1, int)
{
    switch (event) {
    case EVENT_KEYPRESS:
        return HandleRingKey(panel, eventData1);
    case EVENT_PANEL_SIZE:
        SizeProfile();
        return 0;
    default:
        return 0;
    }
}

int cb_ProfileClose(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        HidePanel(PnlPrf);
        ProfileX[0] = ProfileX[1] = -1;
        ProfileY[0] = ProfileY[1] = -1;
        RedrawOverlays();  // without the line
    }
    return 0;
}

int cb_ProfileProperties(int, int, int event, void *, int, int)
{
    if (ShowHelp(event, {"Help", "This opens up a popup that enables you to change the graph "
                                 "parameters"}))
        return 0;
    if (event == EVENT_COMMIT)
        GraphPropertiesPopup(PnlPrf, PRF_GRAPH, 0);
    return 0;
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cbp_Profile", .panel = cbp_Profile},
    {.name = "cb_ProfileClose", .ctrl = cb_ProfileClose},
    {.name = "cb_ProfileProperties", .ctrl = cb_ProfileProperties},
};
}  // namespace
const CallbackTable ProfileWindowCallbacks = MakeCallbackTable(Rows);
