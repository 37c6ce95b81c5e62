// The window ring that Ctrl+Tab walks.

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/Callbacks.h"
#include "app/WindowRing.h"
#include "resources/Panels.h"

namespace {

// All ten panels loaded with the program's callbacks, every window hidden but the control
// window, as at start-up.
class WindowRingTest : public ProgramPanelsTest {
protected:
    // Shows exactly the control window and the named ones.
    static void Show(const std::vector<int> &shown)
    {
        for (int p : {PnlView, PnlHist, PnlOgl, PnlPrf, PnlWP, PnlOpt, PnlProp})
            HidePanel(p);
        for (int p : shown)
            DisplayPanel(p);
    }
    static std::string Name(int panel)
    {
        const std::pair<int, const char *> names[] = {
            {PnlCtrl, "ctrl"}, {PnlView, "view"}, {PnlHist, "hist"}, {PnlOgl, "ogl"},
            {PnlPrf, "prf"},   {PnlWP, "wp"},     {PnlOpt, "opt"},   {PnlProp, "prop"},
        };
        for (const auto &[p, n] : names)
            if (p == panel)
                return n;
        return "panel " + std::to_string(panel);
    }
};

TEST_F(WindowRingTest, EachStartActivatesTheNextOrPreviousVisibleWindow)
{
    struct Case {
        std::vector<int *> shown;  // beside the control window
        int *from;
        int *next, *previous;
    };
    const Case cases[] = {
        // Only the control window: every walk comes back to it.
        {{}, &PnlCtrl, &PnlCtrl, &PnlCtrl},
        // The view and histogram windows hidden, the 3D window shown.
        {{&PnlOgl}, &PnlCtrl, &PnlOgl, &PnlOgl},
        {{&PnlOgl}, &PnlOgl, &PnlCtrl, &PnlCtrl},
        // Everything shown: plain neighbours, round at both ends.
        {{&PnlView, &PnlHist, &PnlOgl, &PnlPrf, &PnlWP}, &PnlCtrl, &PnlView, &PnlWP},
        {{&PnlView, &PnlHist, &PnlOgl, &PnlPrf, &PnlWP}, &PnlHist, &PnlOgl, &PnlView},
        {{&PnlView, &PnlHist, &PnlOgl, &PnlPrf, &PnlWP}, &PnlWP, &PnlCtrl, &PnlPrf},
        // Hidden windows are skipped in both directions.
        {{&PnlView, &PnlWP}, &PnlView, &PnlWP, &PnlCtrl},
        {{&PnlView, &PnlWP}, &PnlWP, &PnlCtrl, &PnlView},
        {{&PnlHist, &PnlPrf}, &PnlHist, &PnlPrf, &PnlCtrl},
        // A start that is itself hidden walks on from its place in the ring.
        {{&PnlPrf}, &PnlView, &PnlPrf, &PnlCtrl},
        // Dialogs are not in the ring: from one, the walk goes to the control window, even
        // while the dialog is shown.
        {{&PnlView, &PnlOpt}, &PnlOpt, &PnlCtrl, &PnlCtrl},
        {{&PnlView, &PnlProp}, &PnlProp, &PnlCtrl, &PnlCtrl},
    };
    for (const Case &c : cases) {
        std::vector<int> shown;
        std::string trace = "from " + Name(*c.from) + " with";
        for (int *p : c.shown) {
            shown.push_back(*p);
            trace += ' ';
            trace += Name(*p);
        }
        SCOPED_TRACE(trace);
        Show(shown);
        SetActivePanel(PnlMap);  // a dialog not in any case: seen only if nothing is activated
        EXPECT_EQ(NextPanel(*c.from), 0);
        EXPECT_EQ(Name(GetActivePanel()), Name(*c.next)) << "next";
        SetActivePanel(PnlMap);
        EXPECT_EQ(PreviousPanel(*c.from), 0);
        EXPECT_EQ(Name(GetActivePanel()), Name(*c.previous)) << "previous";
    }
}

TEST_F(WindowRingTest, FromAHandleThatIsNoPanelTheWalkStartsAtTheControlWindow)
{
    Show({PnlView});
    SetActivePanel(PnlView);
    EXPECT_EQ(NextPanel(0), 0);
    EXPECT_EQ(Name(GetActivePanel()), "ctrl");
    SetActivePanel(PnlView);
    EXPECT_EQ(PreviousPanel(-12345), 0);
    EXPECT_EQ(Name(GetActivePanel()), "ctrl");
}

TEST_F(WindowRingTest, WithNoWindowOfTheRingShownNothingIsActivated)
{
    Show({PnlOpt});
    HidePanel(PnlCtrl);
    SetActivePanel(PnlOpt);
    EXPECT_EQ(NextPanel(PnlCtrl), UIEOperationFailed);
    EXPECT_EQ(PreviousPanel(PnlHist), UIEOperationFailed);
    EXPECT_EQ(Name(GetActivePanel()), "opt");
}

}  // namespace
