// The window ring.

#include "app/WindowRing.h"

#include <array>
#include <cstddef>

#include "platform/UserInterface.h"
#include "resources/Panels.h"

namespace {

// The handles are read at each walk: the panels are loaded after start-up begins.
std::array<int, 6> Ring()
{
    return {PnlCtrl, PnlView, PnlHist, PnlOgl, PnlPrf, PnlWP};
}

bool Visible(int panel)
{
    int visible = 0;
    return GetPanelAttribute(panel, ATTR_VISIBLE, &visible) >= 0 && visible;
}

// Walks the ring from `panel` one window at a time, `step` +1 forwards or -1 backwards, and
// activates the first visible window it meets.
int Walk(int panel, int step)
{
    const std::array<int, 6> ring = Ring();
    const int n = static_cast<int>(ring.size());
    int at = -step;  // a panel not in the ring: the walk's first step lands on the control window
    for (int i = 0; i < n; ++i)
        if (ring[static_cast<std::size_t>(i)] == panel) {
            at = i;
            break;
        }
    for (int tried = 0; tried < n; ++tried) {
        at = (at + step + n) % n;
        const int candidate = ring[static_cast<std::size_t>(at)];
        if (Visible(candidate))
            return SetActivePanel(candidate);
    }
    return UIEOperationFailed;
}

}  // namespace

int NextPanel(int panel)
{
    return Walk(panel, 1);
}

int PreviousPanel(int panel)
{
    return Walk(panel, -1);
}

int HandleRingKey(int panel, int keyCode)
{
    switch (keyCode) {
    case VAL_MENUKEY_MODIFIER | VAL_TAB_VKEY:
    case VAL_SHIFT_AND_MENUKEY | VAL_RIGHT_ARROW_VKEY:
        NextPanel(panel);
        return 1;
    case VAL_SHIFT_AND_MENUKEY | VAL_TAB_VKEY:
    case VAL_SHIFT_AND_MENUKEY | VAL_LEFT_ARROW_VKEY:
        PreviousPanel(panel);
        return 1;
    default:
        return 0;
    }
}
