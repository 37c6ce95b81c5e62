// Where the windows that commands show open: at the resource file's places and default sizes
// none lies over another (with room for a window manager's frames), the control window as tall
// as a thin image's thumbnail makes it included; and on the X server each window a command
// shows comes up in front, on the screen, and clear of those already shown where the screen is
// large enough to hold the windows at their places.

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "app/gl/Described16BitFile.h"
#include "app/ControlWindow.h"
#include "app/OglWindow.h"
#include "app/ViewWindow.h"
#include "display/View.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "platform/OglPlot.h"
#include "platform/testing/MenuInput.h"
#include "platform/testing/Stacking.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/OglView.h"

namespace {

// A window manager's frame: a border at each side, and a title bar above the window.
constexpr int Border = 8;
constexpr int TitleBar = 32;

bool Apart(const ServerRect &a, const ServerRect &b, int side, int title)
{
    return a.left >= b.left + b.width + side || b.left >= a.left + a.width + side
           || a.top >= b.top + b.height + title || b.top >= a.top + a.height + title;
}

// Whether a window from `start`, `size` long, lies on a screen `room` long: wholly where it
// fits, its start at least where it is longer.
bool OnScreen(int start, int size, int room)
{
    return start >= 0 && (size <= room ? start + size <= room : start < room);
}

std::string Describe(const ServerRect &r)
{
    return std::to_string(r.left) + ", " + std::to_string(r.top) + " " + std::to_string(r.width)
           + " x " + std::to_string(r.height);
}

class WindowPlacementTest : public ProgramPanelsTest {
protected:
    void TearDown() override
    {
        if (DoOgl)
            ActivateOGL(0);
        if (OglCtrl > 0)
            OGLDiscardCtrl(PnlOgl, OglCtrl);
        ProgramPanelsTest::TearDown();
    }
    static std::vector<int> MainWindows()
    {
        return {PnlCtrl, PnlView, PnlHist, PnlOgl, PnlPrf, PnlWP};
    }
};

TEST_F(WindowPlacementTest, TheResourceFilesPlacesKeepTheWindowsApart)
{
    struct Window {
        const char *what;
        int resource;
    } windows[] = {{"control", RES_PNL_CTRL},    {"view", RES_PNL_VIEW},
                   {"histograms", RES_PNL_HIST}, {"3D", RES_PNL_OGL},
                   {"profile", RES_PNL_PRF},     {"waypoints", RES_PNL_WP}};
    std::vector<ServerRect> boxes;
    for (const Window &w : windows) {
        const int panel = LoadProgramPanel(w.resource);
        ServerRect r{PanelAttr(panel, ATTR_LEFT), PanelAttr(panel, ATTR_TOP),
                     PanelAttr(panel, ATTR_WIDTH), PanelAttr(panel, ATTR_HEIGHT)};
        DiscardPanel(panel);
        // The control window grows down with its thumbnail, up to thousands of pixels.
        if (w.resource == RES_PNL_CTRL)
            r.height = INT_MAX / 2;
        boxes.push_back(r);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_TRUE(Apart(boxes[i], boxes[j], Border, TitleBar))
                << windows[i].what << " " << Describe(boxes[i]) << "; " << windows[j].what << " "
                << Describe(boxes[j]);
}

// A thin image, 40 x 4000 pixels: its thumbnail makes the control window 4000 pixels taller
// than its controls. Each command's window comes up in front and on nothing shown before.
TEST_F(WindowPlacementTest, EachWindowACommandShowsComesUpInFrontClearOfTheOthers)
{
    const uint32_t width = 40, height = 4000;
    Describe16BitFileFor3D(WriteFile("thin.raw", std::size_t{width} * height * 2, '\x20'),
                           "thin.raw", width, height);
    DisplayPanel(PnlCtrl);
    cbp_Ctrl(PnlCtrl, EVENT_PANEL_SIZE, nullptr, 0, 0);
    ASSERT_GT(PanelAttr(PnlCtrl, ATTR_HEIGHT), 4000) << "the control window follows the thumbnail";
    cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);

    // Where the resource file puts each window, before any is shown.
    std::map<int, ServerRect> placed;
    for (int panel : MainWindows())
        placed[panel] = {PanelAttr(panel, ATTR_LEFT), PanelAttr(panel, ATTR_TOP), 0, 0};
    ServerRect screen;
    ASSERT_TRUE(ScreenOnServerForTesting(&screen));
    const auto atItsPlace = [&](int panel, const ServerRect &r) {
        return r.left == placed[panel].left && r.top == placed[panel].top;
    };

    struct Command {
        const char *what;
        const int *shows;
        std::function<void()> run;
    } commands[] = {
        {"Redraw", &PnlView, [] { ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0); }},
        {"View > Histograms", &PnlHist,
         [] { ASSERT_EQ(ChooseMenuItem(Menu, MENU_HISTOGRAMS), 0); }},
        {"View > Waypoints", &PnlWP, [] { ASSERT_EQ(ChooseMenuItem(Menu, MENU_WAYPOINTS), 0); }},
        {"the profile's two points", &PnlPrf,
         [] {
             ASSERT_EQ(ClickCtrlAt(PnlView, VIEW_CANVAS, 2, 2, false, 4), 0);
             ASSERT_EQ(ClickCtrlAt(PnlView, VIEW_CANVAS, 30, 300, true, 4), 0);
         }},
        {"3D > 3D View", &PnlOgl, [] { ASSERT_EQ(ChooseMenuItem(Menu, MENU_OGL_VIEW), 0); }},
        {"Redraw again", &PnlView, [] { ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0); }},
        {"View > Waypoints again", &PnlWP,
         [] {
             ASSERT_EQ(ChooseMenuItem(Menu, MENU_WAYPOINTS), 0);  // hides it
             ASSERT_EQ(ChooseMenuItem(Menu, MENU_WAYPOINTS), 0);
         }},
    };
    for (const Command &c : commands) {
        SCOPED_TRACE(c.what);
        c.run();
        ProcessSystemEvents();
        const std::vector<int> order = PanelsBottomToTopForTesting(MainWindows());
        ASSERT_FALSE(order.empty()) << "windows on the X server";
        EXPECT_EQ(order.back(), *c.shows) << "the window shown in front";
        ServerRect shown;
        ASSERT_TRUE(PanelRectOnServerForTesting(*c.shows, &shown));
        // On the screen: wholly where the window fits, at its place where it fits there too,
        // else its top-left corner at least.
        EXPECT_TRUE(OnScreen(shown.left, shown.width, screen.width)
                    && OnScreen(shown.top, shown.height, screen.height))
            << "panel " << *c.shows << " at " << Describe(shown) << " on a screen "
            << Describe(screen);
        if (OnScreen(placed[*c.shows].left, shown.width, screen.width)
            && OnScreen(placed[*c.shows].top, shown.height, screen.height)) {
            EXPECT_TRUE(atItsPlace(*c.shows, shown)) << Describe(shown);
        }
        // Clear of the others, where the screen is large enough to leave them at their places.
        for (int other : order) {
            ServerRect r;
            if (other == *c.shows || !PanelRectOnServerForTesting(other, &r)
                || !atItsPlace(*c.shows, shown) || !atItsPlace(other, r))
                continue;
            EXPECT_TRUE(Apart(shown, r, 0, 0)) << "panel " << *c.shows << " at " << Describe(shown)
                                               << " over panel " << other << " at " << Describe(r);
        }
    }
}

}  // namespace
