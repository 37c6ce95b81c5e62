// Popups on the X server: each box and dialog comes up above the program's windows and takes
// the keyboard focus, with no window manager to raise or focus it; the first 3D view of a view
// too large for a whole grid among them, which says so in a box.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/AppTestSupport.h"
#include "app/gl/Described16BitFile.h"
#include "app/OglWindow.h"
#include "app/ViewWindow.h"
#include "app/WaypointWindow.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "platform/OglPlot.h"
#include "platform/testing/DialogInput.h"
#include "platform/testing/MenuInput.h"
#include "platform/testing/Stacking.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/OglView.h"

namespace {

// What a popup found on the server while it was up.
struct Seen {
    int popups = 0;
    std::string title;
    bool inFront = false;
    bool focused = false;
    bool windowFocused = false;  // one of the program's windows instead
};

class PopupsInFrontTest : public ProgramPanelsTest {
protected:
    void SetUp() override
    {
        ProgramPanelsTest::SetUp();
        StopScriptingPopups();
        WatchDialogsForTesting([this](void *dialog) {
            ++seen.popups;
            if (around)
                around();
            seen.focused = WaitForInputFocusForTesting(dialog, 2000);
            // As a person finds it a moment later, once the events of its coming up are handled.
            for (int i = 0; i < 30; ++i) {
                ProcessSystemEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            seen.inFront = WindowAbovePanelsForTesting(dialog, MainWindows());
            seen.focused = seen.focused && WaitForInputFocusForTesting(dialog, 0);
            for (int panel : MainWindows())
                seen.windowFocused =
                    seen.windowFocused
                    || WaitForInputFocusForTesting(PanelWidgetForTesting(panel), 0);
            seen.title = DescribeDialog(dialog).title;
        });
    }
    void TearDown() override
    {
        WatchDialogsForTesting(nullptr);
        ProgramPanelsTest::TearDown();
    }
    static std::vector<int> MainWindows()
    {
        return {PnlCtrl, PnlView, PnlHist, PnlOgl, PnlPrf, PnlWP};
    }
    // The control and view windows on the server, the view in front, as after a build.
    static void ShowWindows()
    {
        DisplayPanel(PnlCtrl);
        DisplayPanel(PnlView);
        ProcessSystemEvents();
        ASSERT_EQ(PanelsBottomToTopForTesting({PnlCtrl, PnlView}).size(), 2u);
    }
    // The panel's window made the active one, with the keyboard on the server, and the events
    // of the keyboard's earlier moves handled, so that none of them changes the active panel.
    static void MakeActive(int panel)
    {
        for (int i = 0; i < 10; ++i) {
            SetActivePanel(panel);
            if (WaitForInputFocusForTesting(PanelWidgetForTesting(panel), 2000)) {
                for (int j = 0; j < 5; ++j) {
                    ProcessSystemEvents();
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            if (GetActivePanel() == panel
                && WaitForInputFocusForTesting(PanelWidgetForTesting(panel), 0))
                return;
        }
        FAIL() << "panel " << panel << " not made the active one";
    }
    Seen seen;
    std::function<void()> around;  // what the program does while a popup is up
};

TEST_F(PopupsInFrontTest, EveryPopupComesUpInFrontWithTheFocus)
{
    ShowWindows();
    struct Case {
        const char *what;
        std::function<void()> ask;
    } cases[] = {
        {"message", [] { MessagePopup("Note", "A message."); }},
        {"confirmation", [] { ConfirmPopup("Question", "Go on ?"); }},
        {"file",
         [] {
             std::string path;
             FileSelectPopup("/tmp", "*.raw", "*.raw", "Open", VAL_LOAD_BUTTON, 0, 0, 1, 0, path);
         }},
        {"colour",
         [] {
             int color = 0;
             ColorPopup("Colour", 0xFF0000, &color);
         }},
        {"font",
         [] {
             int size = 10;
             FontSelectPopup("Font", "Sample", 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, &size, 6, 48, 0, 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int active : {PnlCtrl, PnlView}) {
            SCOPED_TRACE(active == PnlCtrl ? "from the control window" : "from the view window");
            MakeActive(active);
            seen = Seen();
            c.ask();
            EXPECT_EQ(seen.popups, 1);
            EXPECT_TRUE(seen.inFront) << "above the program's windows";
            EXPECT_TRUE(seen.focused) << "with the keyboard focus";
            EXPECT_FALSE(seen.windowFocused);
            EXPECT_TRUE(WaitForInputFocusForTesting(PanelWidgetForTesting(active), 2000))
                << "the keyboard back to the window it came from once the popup is gone";
        }
    }
}

// Windows raised while a box is up, as a build that shows its windows raises them, or a window
// made the active one: the box stays in front with the keyboard.
TEST_F(PopupsInFrontTest, APopupStaysInFrontOfTheWindowsRaisedWhileItIsUp)
{
    ShowWindows();
    struct Case {
        const char *what;
        std::function<void()> raise;
    } cases[] = {
        {"windows shown",
         [] {
             DisplayPanel(PnlView);
             DisplayPanel(PnlCtrl);
         }},
        {"a window made the active one", [] { SetActivePanel(PnlCtrl); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MakeActive(PnlView);
        seen = Seen();
        around = c.raise;
        MessagePopup("Note", "A message.");
        EXPECT_TRUE(seen.inFront) << "above the program's windows";
        EXPECT_TRUE(seen.focused) << "with the keyboard focus";
        EXPECT_FALSE(seen.windowFocused);
    }
}

// A dialog of the program's own (a panel installed as a popup) comes up in front with the
// keyboard, and gives it back to the window it came from when it goes.
TEST_F(PopupsInFrontTest, APanelInstalledAsAPopupGivesTheKeyboardBack)
{
    ShowWindows();
    for (int active : {PnlCtrl, PnlView}) {
        SCOPED_TRACE(active == PnlCtrl ? "from the control window" : "from the view window");
        MakeActive(active);
        ASSERT_EQ(InstallPopup(PnlOpt), 0);
        ProcessSystemEvents();
        EXPECT_TRUE(WaitForInputFocusForTesting(PanelWidgetForTesting(PnlOpt), 2000));
        EXPECT_EQ(PanelsBottomToTopForTesting({PnlCtrl, PnlView, PnlOpt}).back(), PnlOpt);
        ASSERT_EQ(RemovePopup(0), 0);
        EXPECT_TRUE(WaitForInputFocusForTesting(PanelWidgetForTesting(active), 2000))
            << "the keyboard back to the window it came from";
    }
}

// With no window manager no window has the keyboard until the program gives it one: after a
// dialog of the start (the properties of the file opened) none has. A dialog of a window's
// menu gives the keyboard to that window when it goes, so that its keys reach it.
TEST_F(PopupsInFrontTest, ADialogOfAWindowsMenuGivesTheKeyboardToThatWindow)
{
    ShowWindows();
    ASSERT_EQ(InstallPopup(PnlProp), 0);
    ProcessSystemEvents();
    ASSERT_EQ(RemovePopup(0), 0);
    ProcessSystemEvents();
    ASSERT_FALSE(WaitForInputFocusForTesting(PanelWidgetForTesting(PnlCtrl), 0));

    ASSERT_EQ(ChooseMenuItem(Menu, MENU_OPTIONS), 0);  // File > Options...
    ASSERT_TRUE(WaitForInputFocusForTesting(PanelWidgetForTesting(PnlOpt), 2000));
    ASSERT_EQ(ClickCtrl(PnlOpt, OPT_CANCEL), 0);
    EXPECT_TRUE(WaitForInputFocusForTesting(PanelWidgetForTesting(PnlCtrl), 2000))
        << "the keyboard to the control window, whose menu showed the dialog";
}

// A window that has the keyboard and goes (the 3D window's Close, say) gives it to the window
// that was active before it: with no window manager the keys would otherwise reach none.
TEST_F(PopupsInFrontTest, AWindowHiddenWithTheKeyboardGivesItToTheOneActiveBefore)
{
    ShowWindows();
    for (int before : {PnlCtrl, PnlView}) {
        SCOPED_TRACE(before == PnlCtrl ? "the control window before" : "the view window before");
        MakeActive(before);
        DisplayPanel(PnlHist);
        MakeActive(PnlHist);
        ASSERT_EQ(HidePanel(PnlHist), 0);
        EXPECT_TRUE(WaitForInputFocusForTesting(PanelWidgetForTesting(before), 2000))
            << "the keyboard to the window active before the one hidden";
    }
}

// A person's click on a window's Close button while another window has the keyboard (the
// control window, after a click on its Redraw): the click itself gives the server's keyboard to
// the clicked window before the program hears of it, and the window goes at once. The keyboard
// goes back to the window the person was in, not to the root window.
TEST_F(PopupsInFrontTest, AWindowClosedByAClickInItGivesTheKeyboardBack)
{
    ShowWindows();
    for (int before : {PnlCtrl, PnlView}) {
        SCOPED_TRACE(before == PnlCtrl ? "the control window before" : "the view window before");
        DisplayPanel(PnlPrf);
        MakeActive(PnlPrf);
        MakeActive(before);
        ASSERT_EQ(ClickCtrlInItsWindow(PnlPrf, PRF_CLOSE), 0);
        ASSERT_EQ(PanelAttr(PnlPrf, ATTR_VISIBLE), 0);
        EXPECT_TRUE(WaitForInputFocusForTesting(PanelWidgetForTesting(before), 2000))
            << "the keyboard to the window active before the click";
    }
}

// A dialog asked by a click in a window that was not the active one (the waypoint window's
// Save while the control window had the keyboard) gives the keyboard to that window when it
// goes: the person was in it.
TEST_F(PopupsInFrontTest, ADialogAskedByAClickInAWindowGivesTheKeyboardToIt)
{
    ShowWindows();
    DisplayPanel(PnlWP);
    for (int before : {PnlCtrl, PnlView}) {
        SCOPED_TRACE(before == PnlCtrl ? "the control window before" : "the view window before");
        MakeActive(before);
        seen = Seen();
        ASSERT_EQ(ClickCtrlInItsWindow(PnlWP, WP_SAVE), 0);
        EXPECT_EQ(seen.popups, 1);
        EXPECT_TRUE(seen.focused) << "the file dialog has the keyboard";
        EXPECT_TRUE(WaitForInputFocusForTesting(PanelWidgetForTesting(PnlWP), 2000))
            << "the keyboard to the waypoint window once the dialog is gone";
    }
}

// The boxes a file dialog asks from (a name typed that names no file, a file to replace) give
// the keyboard back to the dialog when they go, so that Esc and the keys reach it at once.
TEST_F(PopupsInFrontTest, AFileDialogHasTheKeyboardAgainAfterItsBoxes)
{
    ShowWindows();
    const std::string existing = WriteFile("there.png", std::size_t{4});
    struct Case {
        const char *what;
        int button;
        std::string typed;
        const char *accept;  // the label of the button that takes the name
        DialogKey boxKey;    // the answer to the box
    } cases[] = {
        {"a missing file to open", VAL_LOAD_BUTTON, "missing.raw", "Open", DialogKey::Return},
        {"a file not to replace", VAL_SAVE_BUTTON, existing, "Save", DialogKey::Escape},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MakeActive(PnlCtrl);
        int boxes = 0;
        bool stayed = false, focused = false;
        AnswerDialogsByInput(
            [&](const ShownDialog &d) {
                if (d.kind != ShownDialog::FileSelect) {
                    ++boxes;
                    PressDialogKey(d, c.boxKey);
                    return;
                }
                TypeIntoDialog(d, c.typed);
                // As a person sees it once the dialog has looked the name up (the folders of
                // the path are read in the background): its button takes the name.
                for (int i = 0; i < 200; ++i) {
                    const std::vector<std::string> labels = DialogButtons(d);
                    if (std::find(labels.begin(), labels.end(), c.accept) != labels.end())
                        break;
                    ProcessSystemEvents();
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                PressDialogKey(d, DialogKey::Return);
                stayed = DialogIsOpen(d);
                focused = WaitForInputFocusForTesting(d.widget, 2000);
                PressDialogKey(d, DialogKey::Escape);
            },
            [](const std::string &failure) { ADD_FAILURE() << failure; });
        std::string path;
        EXPECT_EQ(
            FileSelectPopup(std::string(), "*.raw", "*.raw", "Choose", c.button, 0, 0, 1, 1, path),
            VAL_NO_FILE_SELECTED);
        EXPECT_EQ(boxes, 1);
        EXPECT_TRUE(stayed) << "the dialog stays after its box";
        EXPECT_TRUE(focused) << "with the keyboard on the server";
        EXPECT_TRUE(WaitForInputFocusForTesting(PanelWidgetForTesting(PnlCtrl), 2000))
            << "and the keyboard back to the control window once the dialog is gone";
        StopAnsweringDialogs();
    }
}

TEST_F(PopupsInFrontTest, TheProgressWindowComesUpInFront)
{
    ShowWindows();
    const int dialog = CreateProgressDialog("Percent Complete", "Percent Complete", 1, 0, "");
    ASSERT_GT(dialog, 0);
    // It shows at the first value given once the work has lasted a while.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    UpdateProgressDialog(dialog, 50, 0);
    void *window = ProgressDialogWidgetForTesting(dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(WindowAbovePanelsForTesting(window, MainWindows()));
    DiscardProgressDialog(dialog);
}

// The first 3D view of a view over 1,048,576 pixels says that its grid is reduced: the box is
// in front of the control, view and 3D windows, and the keys reach it.
TEST_F(PopupsInFrontTest, TheReducedGridMessageOfThe3DViewIsInFront)
{
    const uint32_t width = 1100, height = 1000;
    Describe16BitFileFor3D(WriteFile("large.raw", std::size_t{width} * height * 2, '\x10'),
                           "large.raw", width, height);
    SetPanelSize(PnlView, static_cast<int>(height), static_cast<int>(width));
    cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);
    ShowWindows();

    // Ctrl+D typed in the view window, which hands it on to the control window's menu.
    ASSERT_EQ(ActivatePanelWindow(PnlView), 0);
    ASSERT_EQ(PressKey(PnlView, 0, VAL_MENUKEY_MODIFIER | 'D'), 0);
    for (int i = 0; i < 20 && seen.popups == 0; ++i)
        ProcessSystemEvents();
    ASSERT_EQ(DoOgl, 1);
    EXPECT_EQ(seen.popups, 1);
    EXPECT_EQ(seen.title, "3D View");
    EXPECT_TRUE(seen.inFront) << "above the control, view and 3D windows";
    EXPECT_TRUE(seen.focused) << "with the keyboard focus";
    EXPECT_FALSE(seen.windowFocused);

    ActivateOGL(0);
    OGLDiscardCtrl(PnlOgl, OglCtrl);
}

// SIGTERM while a file dialog is up, with a waypoint unsaved: the dialog is closed, and the
// waypoint question comes up once, above the program's windows and with the keyboard, so that the
// person at the screen sees it; answered, the loop ends.
TEST_F(PopupsInFrontTest, TheWaypointQuestionOfASignalComesUpInFrontOnceItsDialogIsClosed)
{
    ShowWindows();
    SetWaypoint(12, 34);
    MakeActive(PnlCtrl);
    std::vector<std::string> titles;
    bool fileDialogClosed = false;
    WatchDialogsForTesting([&](void *dialog) {
        const ShownDialog d = DescribeDialog(dialog);
        titles.push_back(d.title);
        if (d.kind == ShownDialog::FileSelect) {
            kill(getpid(), SIGTERM);
            for (int i = 0; i < 1000 && DialogIsOpen(d); ++i) {
                ProcessSystemEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            fileDialogClosed = !DialogIsOpen(d);
            return;
        }
        seen.focused = WaitForInputFocusForTesting(dialog, 2000);
        for (int i = 0; i < 30; ++i) {
            ProcessSystemEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        seen.inFront = WindowAbovePanelsForTesting(dialog, MainWindows());
        seen.focused = seen.focused && WaitForInputFocusForTesting(dialog, 0);
        ClickDialogButton(d, "No");
    });
    RunInNextLoopForTesting([&] {
        std::string path;
        FileSelectPopup("/tmp", "*.raw", "*.raw", "Select the image file to view", VAL_LOAD_BUTTON,
                        0, 0, 1, 0, path);
        // The end goes on from the loop once the dialog's code has returned.
        for (int i = 0; i < 1000 && titles.size() < 2; ++i) {
            ProcessSystemEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    EXPECT_EQ(RunUserInterface(), 0) << "the signal ends the loop";
    EXPECT_TRUE(fileDialogClosed) << "the signal was held back by the file dialog";
    EXPECT_EQ(titles, (std::vector<std::string>{"Select the image file to view",
                                                "Save current waypoints ?"}));
    EXPECT_TRUE(seen.inFront) << "the question above the program's windows";
    EXPECT_TRUE(seen.focused) << "with the keyboard focus";
    EXPECT_EQ(WaypointsChanged, 0) << "offered once";
}

}  // namespace
