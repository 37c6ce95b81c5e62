// The platform tests' main: starts the user interface once under the offscreen platform.

#include "PlatformTestSupport.h"

#include <QTest>
#include <QWidget>

#include "platform/testing/TestResponder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
// Logs every control event as kind 'c' and, only for a key press, returns the ctrlKeyResult the
// test stored (0 after a reset); every other event returns 0.
int cb_Record(int panel, int control, int event, void *data, int d1, int d2)
{
    Rec().events.push_back({'c', panel, control, event, d1, d2, data});
    return event == EVENT_KEYPRESS ? Rec().ctrlKeyResult : 0;
}

int cbp_Record(int panel, int event, void *data, int d1, int d2)
{
    Rec().events.push_back({'p', panel, 0, event, d1, d2, data});
    return event == EVENT_KEYPRESS ? Rec().panelKeyResult : 0;
}

// Menu callbacks carry no event code, so the record stores 0 as the event, the item in the control
// slot and the menu bar in data1.
void cbm_Record(int menuBar, int item, void *data, int panel)
{
    Rec().events.push_back({'m', panel, item, 0, menuBar, 0, data});
}

// Quits once the pre-incremented tick count equals quitAfterTicks, passing that count; with the
// default -1 a count that starts at 0 and only grows never matches, so the timer just records.
int cb_Timer(int panel, int control, int event, void *data, int d1, int d2)
{
    Rec().events.push_back({'c', panel, control, event, d1, d2, data});
    if (event == EVENT_TIMER_TICK && ++Rec().timerTicks == Rec().quitAfterTicks)
        QuitUserInterface(Rec().timerTicks);
    return 0;
}

// Ends the user interface with 7, and only on a commit.
int cb_Quit(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        QuitUserInterface(7);
    return 0;
}
}  // namespace

// A function-local static gives one recorder for the whole run, which SetUp resets by assigning a
// fresh one.
Recorder &Rec()
{
    static Recorder r;
    return r;
}

namespace {
std::string g_uir;
}

std::string TestUir()
{
    return g_uir;
}

void LoadedPanelTest::SetUp()
{
    Rec() = Recorder();
    ScriptPopups([](const std::string &failure) { ADD_FAILURE() << "popup: " << failure; });
    panel = LoadPanel(0, TestUir().c_str(), resourcePanel);
    ASSERT_GT(panel, 0) << GetUILErrorString(panel);
}

void LoadedPanelTest::Show()
{
    DisplayPanel(panel);
    SetActivePanel(panel);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(static_cast<QWidget *>(PanelWidgetForTesting(panel))));
}

void LoadedPanelTest::TearDown()
{
    EXPECT_EQ(UnusedPopupAnswers(), 0) << "answers queued for popups that never came";
    StopScriptingPopups();
    SetKeyStateForTesting(-1);
    if (panel > 0)
        DiscardPanel(panel);
    ProcessSystemEvents();
}

int main(int argc, char **argv)
{
    // The tests run without a display; test discovery runs without CTest's environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    if (InitCVIRTEEx(nullptr, argv, nullptr) != 1)
        return 1;
    // The folder and the file written into it last until main returns after RUN_ALL_TESTS, so
    // every test can load the path kept in g_uir.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    QFile file(QDir(dir.path()).filePath(QStringLiteral("PlatformTest.uir")));
    if (!file.open(QIODevice::WriteOnly) || file.write(TestResourceText()) < 0)
        return 1;
    file.close();
    g_uir = file.fileName().toStdString();
    RegisterCtrlCallback("cb_Record", cb_Record);
    RegisterCtrlCallback("cb_Timer", cb_Timer);
    RegisterCtrlCallback("cb_Quit", cb_Quit);
    RegisterPanelCallback("cbp_Record", cbp_Record);
    RegisterMenuCallback("cbm_Record", cbm_Record);
    return RUN_ALL_TESTS();
}
