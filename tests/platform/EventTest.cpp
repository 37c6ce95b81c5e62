// Events: mouse, keys, commits, timers and the event loop.

#include "PlatformTestSupport.h"

#include "platform/testing/TestResponder.h"
#include "EventWaits.h"

#include <QAction>
#include <QApplication>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// Every test starts with the panel shown, exposed and active and the recorder empty, so nothing
// raised during setup reaches the assertions.
class EventTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        DisplayPanel(panel);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
        SetActivePanel(panel);
        Rec().Clear();
    }
    QWidget *Window() { return static_cast<QWidget *>(PanelWidgetForTesting(panel)); }
    QWidget *Ctrl(int id) { return static_cast<QWidget *>(CtrlWidgetForTesting(panel, id)); }
    // The event codes recorded for one control, in arrival order; records of kind 'c' come from
    // control callbacks.
    std::vector<int> ControlEvents(int id)
    {
        std::vector<int> out;
        for (auto &e : Rec().events)
            if (e.kind == 'c' && e.control == id)
                out.push_back(e.event);
        return out;
    }
    // The key code from data1 of each keypress recorded with the given kind, 'c' for control
    // callbacks and 'p' for panel callbacks.
    std::vector<int> KeyCodes(char kind)
    {
        std::vector<int> out;
        for (auto &e : Rec().Of(kind, EVENT_KEYPRESS))
            out.push_back(e.data1);
        return out;
    }
    // The ids of the menu items whose callbacks ran, in order; 'm' records keep the item's id in
    // their control field.
    std::vector<int> MenuItems()
    {
        std::vector<int> out;
        for (auto &e : Rec().events)
            if (e.kind == 'm')
                out.push_back(e.control);
        return out;
    }
};

TEST_F(EventTest, AButtonClickIsALeftClickThenACommit)
{
    // Clicked at (5, 6) inside the button, the click is expected as y 6 + 8 = 14 and x 5 + 8 = 13,
    // the button's offset of 8 added to each.
    QTest::mouseClick(Ctrl(2), Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    EXPECT_EQ(ControlEvents(2), (std::vector<int>{EVENT_LEFT_CLICK, EVENT_COMMIT}));
    const Recorded &click = Rec().events.front();
    EXPECT_EQ(click.panel, panel);
    EXPECT_EQ(click.data1, 8 + 6);  // y in panel coordinates
    EXPECT_EQ(click.data2, 8 + 5);  // x
}

TEST_F(EventTest, ARightClickDoesNotCommit)
{
    QTest::mouseClick(Ctrl(2), Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(ControlEvents(2), (std::vector<int>{EVENT_RIGHT_CLICK}));
}

TEST_F(EventTest, CanvasClicksCarryPanelCoordinates)
{
    // Clicked at (10, 5) inside the canvas, the click is expected at y 5 + 144 = 149 and x 10 +
    // 140 = 150, the canvas's top and left added in.
    QTest::mouseClick(Ctrl(19), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    auto clicks = Rec().Of('c', EVENT_LEFT_CLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].control, 19);
    EXPECT_EQ(clicks[0].data1, 144 + 5);
    EXPECT_EQ(clicks[0].data2, 140 + 10);
}

TEST_F(EventTest, ADoubleClickFollowsAClick)
{
    // As a person's double click reaches the widgets: a press, then a double-click press.
    QTest::mouseClick(Ctrl(19), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QTest::mouseDClick(Ctrl(19), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(ControlEvents(19), (std::vector<int>{EVENT_LEFT_CLICK, EVENT_LEFT_DOUBLE_CLICK}));
}

TEST_F(EventTest, DimmedControlsGetNoEvents)
{
    // Neither click may raise a left click, a right click or a commit on the dimmed button.
    SetCtrlAttribute(panel, 2, ATTR_DIMMED, 1);
    QTest::mouseClick(Ctrl(2), Qt::LeftButton);
    QTest::mouseClick(Ctrl(2), Qt::RightButton);
    EXPECT_TRUE(ControlEvents(2).empty());
}

TEST_F(EventTest, ClicksOnThePanelGoToThePanelCallback)
{
    // The client area is in the panel's own coordinates, so (395, 295) comes back unshifted, with
    // y in data1 and x in data2.
    QTest::mouseClick(static_cast<QWidget *>(PanelClientWidgetForTesting(panel)), Qt::RightButton,
                      Qt::NoModifier, QPoint(395, 295));
    auto clicks = Rec().Of('p', EVENT_RIGHT_CLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].data1, 295);
    EXPECT_EQ(clicks[0].data2, 395);
}

TEST_F(EventTest, ModifierStateDuringAClick)
{
    // Static, since the lambda must convert to a plain callback pointer and so cannot capture.
    static short shift, ctrl, alt;
    auto cb = [](int, int, int event, void *, int, int) -> int {
        if (event == EVENT_LEFT_CLICK) {
            // 0x10, 0x11 and 0x12 are the Windows virtual-key codes for Shift, Ctrl and Alt; bit
            // 0x8000 of the result marks a key held down.
            shift = GetAsyncKeyState(0x10);
            ctrl = GetAsyncKeyState(0x11);
            alt = GetAsyncKeyState(0x12);
        }
        return 0;
    };
    InstallCtrlCallback(panel, 19, cb, nullptr);
    QTest::mouseClick(Ctrl(19), Qt::LeftButton, Qt::ShiftModifier | Qt::AltModifier, QPoint(2, 2));
    // The modifiers sent with the click must be the ones reported as held while the callback runs.
    EXPECT_NE(shift & 0x8000, 0);
    EXPECT_EQ(ctrl & 0x8000, 0);
    EXPECT_NE(alt & 0x8000, 0);
    // With the state forced through SetKeyStateForTesting(2), Ctrl is expected held and Shift to
    // read as exactly 0.
    SetKeyStateForTesting(2);
    EXPECT_NE(GetAsyncKeyState(0x11) & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(0x10), 0);
    SetKeyStateForTesting(-1);
}

TEST_F(EventTest, IsKeyHeldNamesTheModifiersThatCameWithAClick)
{
    struct Held {
        bool shift, ctrl, alt, other;
    };
    static Held seen;
    auto cb = [](int, int, int event, void *, int, int) -> int {
        if (event == EVENT_LEFT_CLICK)
            seen = {IsKeyHeld(KEY_SHIFT), IsKeyHeld(KEY_CTRL), IsKeyHeld(KEY_ALT), IsKeyHeld(0x41)};
        return 0;
    };
    InstallCtrlCallback(panel, 19, cb, nullptr);
    const struct {
        Qt::KeyboardModifiers modifiers;
        bool shift, ctrl, alt;
    } cases[] = {
        {Qt::NoModifier, false, false, false},
        {Qt::ShiftModifier, true, false, false},
        {Qt::ControlModifier, false, true, false},
        {Qt::AltModifier, false, false, true},
        {Qt::ControlModifier | Qt::AltModifier, false, true, true},
        {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.modifiers));
        // Each field is seeded with the opposite of what is expected, so a callback that never ran
        // fails the checks.
        seen = {!c.shift, !c.ctrl, !c.alt, true};
        QTest::mouseClick(Ctrl(19), Qt::LeftButton, c.modifiers, QPoint(3, 3));
        EXPECT_EQ(seen.shift, c.shift);
        EXPECT_EQ(seen.ctrl, c.ctrl);
        EXPECT_EQ(seen.alt, c.alt);
        EXPECT_FALSE(seen.other) << "only the three modifiers have a held state";
    }
}

TEST_F(EventTest, UserEditsSendValChangedThenCommit)
{
    auto *box = static_cast<QDoubleSpinBox *>(Ctrl(11));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "25");
    // While the digits are typed the box may report keypresses, but no value change or commit
    // until Return.
    EXPECT_TRUE(ControlEvents(11).empty()
                || ControlEvents(11) == std::vector<int>(ControlEvents(11).size(), EVENT_KEYPRESS));
    QTest::keyClick(box, Qt::Key_Return);
    int zoom = 0;
    GetCtrlVal(panel, 11, &zoom);
    EXPECT_EQ(zoom, 25);
    std::vector<int> changes;
    for (int e : ControlEvents(11))
        if (e != EVENT_KEYPRESS)
            changes.push_back(e);
    // Keypresses set aside, Return must give exactly one value change followed by one commit.
    EXPECT_EQ(changes, (std::vector<int>{EVENT_VAL_CHANGED, EVENT_COMMIT}));
}

TEST_F(EventTest, ProgrammaticValuesSendNothing)
{
    // Every call takes effect, down to what the widgets show, and none raises an event.
    EXPECT_EQ(SetCtrlVal(panel, 11, 33), 0);
    EXPECT_EQ(SetCtrlAttribute(panel, 12, ATTR_CTRL_VAL, 7u), 0);
    EXPECT_EQ(SetCtrlVal(panel, 15, "x"), 0);
    EXPECT_EQ(SetCtrlVal(panel, 17, 0), 0);
    EXPECT_EQ(SetCtrlVal(panel, 18, 8), 0);
    EXPECT_EQ(InsertListItem(panel, 20, 0, "1 x 100", "1x100"), 0);
    EXPECT_EQ(SetCtrlIndex(panel, 20, 2), 0);
    EXPECT_EQ(SetCtrlAttribute(panel, 2, ATTR_LABEL_TEXT, "Down"), 0);
    EXPECT_EQ(SetCtrlAttribute(panel, 2, ATTR_WIDTH, 70), 0);
    // Queued notifications get their turn here, so an event raised late by any of the calls above
    // would still fail the empty check.
    ProcessSystemEvents();
    EXPECT_TRUE(Rec().events.empty());
    EXPECT_EQ(static_cast<QAbstractSpinBox *>(Ctrl(11))->text(), QStringLiteral("33"));
    EXPECT_EQ(static_cast<QAbstractSpinBox *>(Ctrl(12))->text(), QStringLiteral("7"));
    EXPECT_EQ(static_cast<QLineEdit *>(Ctrl(15))->text(), QStringLiteral("x"));
    EXPECT_FALSE(static_cast<QCheckBox *>(Ctrl(17))->isChecked());
    // A ring is set by value: 8 is expected at index 0, while in the next test index 2 reads back
    // as 24.
    EXPECT_EQ(static_cast<QComboBox *>(Ctrl(18))->currentIndex(), 0);
    EXPECT_EQ(static_cast<QListWidget *>(Ctrl(20))->currentRow(), 2);
    EXPECT_EQ(static_cast<QPushButton *>(Ctrl(2))->text(), QStringLiteral("Down"));
}

TEST_F(EventTest, TogglesRingsListsAndStringsCommit)
{
    // The toggle starts on; a click that turns it off must report a value change, then a commit.
    static_cast<QCheckBox *>(Ctrl(17))->click();
    int on = 1;
    GetCtrlVal(panel, 17, &on);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(ControlEvents(17), (std::vector<int>{EVENT_VAL_CHANGED, EVENT_COMMIT}));

    auto *combo = static_cast<QComboBox *>(Ctrl(18));
    combo->setCurrentIndex(2);
    // setCurrentIndex alone is a change made in code; activated is the signal Qt emits for a
    // person's pick, and it must give the value change and the commit.
    emit combo->activated(2);
    int mode = 0;
    GetCtrlVal(panel, 18, &mode);
    EXPECT_EQ(mode, 24);
    EXPECT_EQ(ControlEvents(18), (std::vector<int>{EVENT_VAL_CHANGED, EVENT_COMMIT}));

    auto *list = static_cast<QWidget *>(Ctrl(20));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    char value[16];
    GetCtrlVal(panel, 20, value);
    EXPECT_STREQ(value, "5x20");

    auto *edit = static_cast<QLineEdit *>(Ctrl(15));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "xyz");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(GetCtrlString(panel, 15), "xyz");
    // Return commits once, however many characters were typed before it.
    int commits = 0;
    for (int e : ControlEvents(15))
        commits += e == EVENT_COMMIT;
    EXPECT_EQ(commits, 1);
}

TEST_F(EventTest, KeyCodes)
{
    QWidget *w = Window();
    // Each key sent yields one panel keypress, in the order sent; the lone Shift adds none, so 13
    // keys give 12 codes.
    QTest::keyClick(w, Qt::Key_Plus, Qt::NoModifier);
    QTest::keyClick(w, Qt::Key_M, Qt::NoModifier);
    // Built by hand as a press alone with Shift and the text "M", so it yields one code and no
    // release.
    QKeyEvent shiftM(QEvent::KeyPress, Qt::Key_M, Qt::ShiftModifier, QStringLiteral("M"));
    QApplication::sendEvent(w, &shiftM);
    QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(w, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(w, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(w, Qt::Key_Up, Qt::NoModifier);
    QTest::keyClick(w, Qt::Key_PageDown, Qt::NoModifier);
    QTest::keyClick(w, Qt::Key_F1, Qt::NoModifier);
    QTest::keyClick(w, Qt::Key_8, Qt::KeypadModifier);
    QTest::keyClick(w, Qt::Key_Shift, Qt::NoModifier);  // a modifier alone is no key press
    EXPECT_EQ(KeyCodes('p'), (std::vector<int>{0x2B, 0x6D, 0x4D, 0x40043, 0x50043, 0x40400, 0x50400,
                                               0x50900, 0x600, 0xE00, 0xF00, 0x38}));
}

TEST_F(EventTest, ThePanelCallbackSeesKeysBeforeTheMenuShortcuts)
{
    QWidget *w = Window();
    // With the panel callback returning 0, Ctrl+O goes on to the menu and runs item 3.
    QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(MenuItems(), (std::vector<int>{3}));
    Rec().Clear();
    Rec().panelKeyResult = 1;
    // With the panel callback returning 1, the key is taken: no menu item runs, yet the panel
    // still recorded it.
    QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(MenuItems().empty());
    EXPECT_EQ(KeyCodes('p'), (std::vector<int>{0x4004F}));
}

TEST_F(EventTest, TheFocusedControlSeesKeysFirst)
{
    auto *box = static_cast<QDoubleSpinBox *>(Ctrl(11));
    SetCtrlVal(panel, 11, 10);
    SetActiveCtrl(panel, 11);
    EXPECT_EQ(GetActiveCtrl(panel), 11);
    // A control callback returning 1 keeps the key from the panel callback and from the spin box
    // itself.
    Rec().ctrlKeyResult = 1;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(KeyCodes('c'), (std::vector<int>{0x600}));
    EXPECT_TRUE(KeyCodes('p').empty());
    EXPECT_EQ(box->value(), 10);  // swallowed: the spin box did not step
    Rec().Clear();
    Rec().ctrlKeyResult = 0;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(KeyCodes('c'), (std::vector<int>{0x600}));
    // Returning 0 passes the key on to the panel callback and then to the spin box, which steps
    // from 10 to 11.
    EXPECT_EQ(KeyCodes('p'), (std::vector<int>{0x600}));
    EXPECT_EQ(box->value(), 11);
}

TEST_F(EventTest, FakeKeystrokesGoToTheActivePanelThroughTheLoop)
{
    SetActivePanel(panel);
    // The keystroke is only queued; nothing is delivered until the loop runs.
    EXPECT_EQ(FakeKeystroke('+'), 0);
    EXPECT_TRUE(Rec().events.empty());
    ProcessSystemEvents();
    EXPECT_EQ(KeyCodes('p'), (std::vector<int>{'+'}));
    // The same '+' also reaches the menu and runs item 5.
    EXPECT_EQ(MenuItems(), (std::vector<int>{5}));
}

TEST_F(EventTest, TimersTickInTheLoopUntilQuit)
{
    // The recorder quits after three ticks, so the loop returns 3; once the timer is disabled,
    // further processing adds no tick.
    Rec().quitAfterTicks = 3;
    EXPECT_EQ(SetCtrlAttribute(panel, 25, ATTR_ENABLED, 1), 0);
    EXPECT_EQ(RunUserInterface(), 3);
    SetCtrlAttribute(panel, 25, ATTR_ENABLED, 0);
    EXPECT_EQ(Rec().timerTicks, 3);
    double interval = 0;
    GetCtrlAttribute(panel, 25, ATTR_INTERVAL, &interval);
    // The interval reads back in seconds: 0.01, the 10 ms per tick.
    EXPECT_DOUBLE_EQ(interval, 0.01);
    ProcessSystemEvents();
    EXPECT_EQ(Rec().timerTicks, 3);
}

TEST_F(EventTest, TimerIntervalsOfWeeksDoNotWrapToShortOnes)
{
    // 2^32 + 1 milliseconds: cut to 32 bits it would be a tick every millisecond.
    EXPECT_EQ(SetCtrlAttribute(panel, 25, ATTR_INTERVAL, 4294967.297), 0);
    EXPECT_EQ(SetCtrlAttribute(panel, 25, ATTR_ENABLED, 1), 0);
    // 30 ms would hold about thirty ticks if the interval had been cut to one millisecond.
    HandleEventsFor(30);
    SetCtrlAttribute(panel, 25, ATTR_ENABLED, 0);
    EXPECT_EQ(Rec().timerTicks, 0);
    // Intervals that are no length of time are refused and change nothing.
    for (double bad : {-1.0, std::nan(""), HUGE_VAL}) {
        EXPECT_EQ(SetCtrlAttribute(panel, 25, ATTR_INTERVAL, bad), UIEBadAttributeValue) << bad;
        double interval = 0;
        GetCtrlAttribute(panel, 25, ATTR_INTERVAL, &interval);
        // Each refused value leaves the earlier interval of 4294967.297 seconds in place.
        EXPECT_DOUBLE_EQ(interval, 4294967.297) << bad;
    }
}

TEST_F(EventTest, LoopsNestAndQuitEndsTheInnermost)
{
    static int inner = -1, depthInside = -1;
    // The outer loop's timer starts an inner loop whose timer quits with 5 at depth 2; only the
    // inner loop ends, and then the outer one is quit with 6.
    QTimer::singleShot(0, [] {
        QTimer::singleShot(0, [] {
            depthInside = UserInterfaceLoopDepth();
            QuitUserInterface(5);
        });
        inner = RunUserInterface();
        QuitUserInterface(6);
    });
    EXPECT_EQ(UserInterfaceLoopDepth(), 0);
    EXPECT_EQ(RunUserInterface(), 6);
    EXPECT_EQ(inner, 5);
    EXPECT_EQ(depthInside, 2);
}

// A test's step runs once, inside the next loop to start; a loop it leaves running ends with an
// error instead of waiting for ever.
TEST_F(EventTest, AStepRunsInsideTheNextLoopOnly)
{
    int depth = -1, runs = 0;
    RunInNextLoopForTesting([&] {
        ++runs;
        depth = UserInterfaceLoopDepth();
        QuitUserInterface(3);
    });
    EXPECT_EQ(runs, 0) << "not before a loop runs";
    EXPECT_EQ(RunUserInterface(), 3);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(depth, 1);

    RunInNextLoopForTesting([&] { ++runs; });
    EXPECT_EQ(RunUserInterface(), UIEOperationFailed) << "left running";
    EXPECT_EQ(runs, 2);

    // A third loop, ended by a timer, shows the step is not run again.
    QTimer::singleShot(20, [] { QuitUserInterface(8); });
    EXPECT_EQ(RunUserInterface(), 8);
    EXPECT_EQ(runs, 2) << "once only";
}

TEST_F(EventTest, QuitOutsideALoopIsOnlyCounted)
{
    int before = UserInterfaceQuitCount();
    // Outside any loop the quit only counts and records its code; the next loop is not ended by it
    // and returns the 4 from its own quit.
    QuitUserInterface(9);
    EXPECT_EQ(UserInterfaceQuitCount(), before + 1);
    EXPECT_EQ(UserInterfaceLastQuitCode(), 9);
    QTimer::singleShot(0, [] { QuitUserInterface(4); });
    EXPECT_EQ(RunUserInterface(), 4);
}

TEST_F(EventTest, AModalDialogRunsItsOwnLoop)
{
    int dialog = LoadPanel(0, TestUir().c_str(), 2);
    ASSERT_GT(dialog, 0);
    InstallPopup(dialog);
    // Clicking the popup's control 2 from a zero-delay timer, once the loop runs, is expected to
    // end that loop with 7.
    QTimer::singleShot(
        0, [dialog] { static_cast<QPushButton *>(CtrlWidgetForTesting(dialog, 2))->click(); });
    EXPECT_EQ(RunUserInterface(), 7);
    RemovePopup(0);
    DiscardPanel(dialog);
}

// Runs the event loop for a while, as a person would leave the program running: every tick of
// the test panel's timer (10 ms) due in that time has had its turn when it returns.
void RunFor(int milliseconds)
{
    // Each pause lets processing run, so ticks due in that time are delivered unless something
    // holds them back.
    HandleEventsFor(milliseconds, [] { ProcessSystemEvents(); });
}

// Runs the event loop until the test panel's timer has reached its callback.
bool RunUntilATimerTick()
{
    return HandleEventsUntil([] { return Rec().timerTicks > 0; });
}

TEST_F(EventTest, TabReachesTheHandlersBeforeTheFocusChain)
{
    SetActiveCtrl(panel, 11);
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    Rec().panelKeyResult = 1;
    // The control callback sees Tab first, then the panel callback, whose return value of 1 keeps
    // Tab from moving the focus.
    QTest::keyClick(focus, Qt::Key_Tab);
    EXPECT_EQ(KeyCodes('c'), (std::vector<int>{VAL_TAB_VKEY}));
    EXPECT_EQ(KeyCodes('p'), (std::vector<int>{VAL_TAB_VKEY}));
    EXPECT_EQ(GetActiveCtrl(panel), 11);  // swallowed: the focus stayed
}

// Adds a second top-level panel to each test; TearDown turns the timer off before discarding it so
// no tick runs during cleanup.
class ModalTest : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        dialog = LoadPanel(0, TestUir().c_str(), 2);
        ASSERT_GT(dialog, 0);
    }
    void TearDown() override
    {
        SetCtrlAttribute(panel, 25, ATTR_ENABLED, 0);
        DiscardPanel(dialog);
        EventTest::TearDown();
    }
    int dialog = 0;
};

TEST_F(ModalTest, APopupHoldsBackOtherPanelsCallbacksAndTimers)
{
    ASSERT_EQ(InstallPopup(dialog), 0);
    SetCtrlAttribute(panel, 25, ATTR_ENABLED, 1);
    // 80 ms holds several 10 ms ticks, so zero shows they were held back and not merely late.
    RunFor(80);
    EXPECT_EQ(Rec().timerTicks, 0);
    // A mouse click, a direct button click, a menu action, a shortcut and a close request each try
    // a different route past the popup, and none may be recorded.
    QTest::mouseClick(Ctrl(2), Qt::LeftButton);
    static_cast<QAbstractButton *>(Ctrl(2))->click();
    static_cast<QAction *>(MenuItemActionForTesting(GetPanelMenuBar(panel), 3))->trigger();
    QTest::keyClick(Window(), Qt::Key_O, Qt::ControlModifier);
    static_cast<QWidget *>(PanelWidgetForTesting(panel))->close();
    EXPECT_TRUE(Rec().events.empty());
    // The popup itself still works, and once it is removed everything runs again.
    QTimer::singleShot(
        0, [this] { static_cast<QAbstractButton *>(CtrlWidgetForTesting(dialog, 2))->click(); });
    EXPECT_EQ(RunUserInterface(), 7);
    RemovePopup(0);
    // Once the popup is removed, the timer delivers again and the button commits.
    EXPECT_TRUE(RunUntilATimerTick());
    static_cast<QAbstractButton *>(Ctrl(2))->click();
    EXPECT_EQ(ControlEvents(2).back(), EVENT_COMMIT);
}

TEST_F(ModalTest, AMessageBoxHoldsBackTimersAndInput)
{
    SetCtrlAttribute(panel, 25, ATTR_ENABLED, 1);
    static int ticksDuringBox = -1, clicksDuringBox = -1;
    // The handler runs while the message box is up, so the loop time, the click and the counts it
    // takes all fall inside the box.
    SetPopupHandler([this](PopupRequest &) {
        RunFor(80);
        static_cast<QAbstractButton *>(Ctrl(2))->click();
        ticksDuringBox = Rec().timerTicks;
        clicksDuringBox = static_cast<int>(ControlEvents(2).size());
        return 0;
    });
    MessagePopup("Error", "Could not read file");
    EXPECT_EQ(ticksDuringBox, 0);
    EXPECT_EQ(clicksDuringBox, 0);
    EXPECT_TRUE(RunUntilATimerTick());
}

TEST_F(ModalTest, AProgressDialogHoldsBackTimers)
{
    SetCtrlAttribute(panel, 25, ATTR_ENABLED, 1);
    int progress = CreateProgressDialog("Preparing View", "Percent Complete", 1, 1, "");
    ASSERT_GT(progress, 0);
    for (int i = 0; i < 8; ++i) {
        UpdateProgressDialog(progress, i * 10, 1);  // even when it lets the loop run
        RunFor(10);
    }
    EXPECT_EQ(Rec().timerTicks, 0);
    DiscardProgressDialog(progress);
    EXPECT_TRUE(RunUntilATimerTick());
}

TEST_F(ModalTest, DiscardEventsComeFirstAndMayAskQuestions)
{
    static int answer = -1, widthInside = -1;
    // Both statics are read after DiscardPanel returns, so they hold what the callback saw while
    // the panel still existed.
    auto cb = [](int p, int event, void *, int, int) -> int {
        if (event == EVENT_DISCARD) {
            GetPanelAttribute(p, ATTR_WIDTH, &widthInside);
            answer = ConfirmPopup("Waypoints", "Save current waypoints ?");
        }
        return 0;
    };
    InstallPanelCallback(dialog, cb, nullptr);
    QueueConfirm(1);
    EXPECT_EQ(DiscardPanel(dialog), 0);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(widthInside, 200);  // the panel was still there
    EXPECT_EQ(ShownPopups().at(0).message, "Save current waypoints ?");
    // Loaded again so that TearDown has a live panel to discard.
    dialog = LoadPanel(0, TestUir().c_str(), 2);
}

}  // namespace

namespace {

// A callback that discards its own panel from a loop it runs itself: the widgets go while
// the event that called it is still being delivered.
int g_discardOn = 0;
// Acts only on the event chosen in g_discardOn: a zero-delay timer discards the panel inside the
// nested loop, and 5 ms later a second timer ends that loop, so the callback returns into the
// delivery of an event whose widgets are gone.
int DiscardFromANestedLoop(int panel, int, int event, void *, int, int)
{
    if (event == g_discardOn) {
        QTimer::singleShot(0, [panel] {
            DiscardPanel(panel);
            QTimer::singleShot(5, [] { QuitUserInterface(0); });
        });
        RunUserInterface();
    }
    return 0;
}

// deliver is a plain function pointer, so its lambdas cannot capture the fixture and reach
// controls through this free function.
QWidget *CtrlOf(int panel, int control)
{
    return static_cast<QWidget *>(CtrlWidgetForTesting(panel, control));
}

TEST_F(EventTest, ACallbackMayDiscardItsPanelInsideALoopOfItsOwn)
{
    struct Case {
        const char *what;
        int event;
        void (*deliver)(int panel);
    };
    const Case cases[] = {
        {"mouse press", EVENT_LEFT_CLICK,
         [](int p) { QTest::mousePress(CtrlOf(p, 2), Qt::LeftButton); }},
        {"key press", EVENT_KEYPRESS,
         [](int p) {
             SetActiveCtrl(p, 11);
             QTest::keyPress(QApplication::focusWidget(), Qt::Key_A);
         }},
        {"button commit", EVENT_COMMIT,
         [](int p) { QTest::mouseClick(CtrlOf(p, 2), Qt::LeftButton); }},
        {"toggle change", EVENT_VAL_CHANGED,
         [](int p) { QTest::mouseClick(CtrlOf(p, 17), Qt::LeftButton); }},
        {"timer tick", EVENT_TIMER_TICK, [](int p) { SetCtrlAttribute(p, 25, ATTR_ENABLED, 1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh panel for every case, since each case ends with its panel discarded.
        const int other = LoadPanel(0, TestUir().c_str(), 1);
        ASSERT_GT(other, 0);
        DisplayPanel(other);
        ASSERT_TRUE(
            QTest::qWaitForWindowExposed(static_cast<QWidget *>(PanelWidgetForTesting(other))));
        SetActivePanel(other);
        g_discardOn = c.event;
        // The callback goes on every control the cases use: the button, the spin box, the toggle
        // and the timer.
        for (int id : {2, 11, 17, 25})
            InstallCtrlCallback(other, id, DiscardFromANestedLoop, nullptr);
        c.deliver(other);
        // A timer's tick comes from the loop: that loop runs until the callback has discarded
        // the panel (the other ways deliver it at once); then the widgets that went are
        // deleted, as the program's loop would go on to do.
        EXPECT_TRUE(HandleEventsUntil([other] { return PanelWidgetForTesting(other) == nullptr; }));
        // The deleted widgets are flushed before the next case loads its panel.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

}  // namespace

namespace {

// The end of the desktop session: each top-level panel's callback is told, may ask questions and
// may keep the program running; a logout that goes on ends every running loop.
struct EndTaskSeen {
    // The panel whose callback was told of the end of the session.
    int panel;
    // The confirm popup's answer, or -1 when the callback was not set to ask.
    int popupAnswer;
};
std::vector<EndTaskSeen> g_endTasks;
int g_stayPanel = 0;  // the panel whose callback asks to keep running (0: none)
bool g_askOnEndTask = false;

int EndTaskCallback(int panel, int event, void *, int, int)
{
    if (event != EVENT_END_TASK)
        return 0;
    const int answer = g_askOnEndTask ? ConfirmPopup("Save ?", "Save current waypoints ?") : -1;
    g_endTasks.push_back({panel, answer});
    // Returning 1 asks to keep the program running.
    return panel == g_stayPanel ? 1 : 0;
}

class EndTaskTest : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        g_endTasks.clear();
        g_stayPanel = 0;
        g_askOnEndTask = false;
        // hidden is a top-level panel that is never shown; child is loaded inside the test panel.
        hidden = LoadPanel(0, TestUir().c_str(), 2);
        child = LoadPanel(panel, TestUir().c_str(), 2);
        ASSERT_GT(hidden, 0);
        ASSERT_GT(child, 0);
        for (int p : {panel, hidden, child})
            InstallPanelCallback(p, EndTaskCallback, nullptr);
    }
    void TearDown() override
    {
        DiscardPanel(hidden);
        EventTest::TearDown();
    }
    std::vector<int> PanelsTold() const
    {
        std::vector<int> out;
        for (const EndTaskSeen &e : g_endTasks)
            out.push_back(e.panel);
        return out;
    }
    int hidden = 0, child = 0;
};

TEST_F(EndTaskTest, ALogoutThatGoesOnTellsEveryTopLevelPanelAndEndsEveryLoop)
{
    static int inner = -1, result = -1;
    QTimer::singleShot(0, [] {
        // The session ends from inside a nested loop, so both the inner and the outer loop must
        // return 0.
        QTimer::singleShot(0, [] { result = EndSessionForTesting(true, true); });
        inner = RunUserInterface();
    });
    EXPECT_EQ(RunUserInterface(), 0);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(UserInterfaceLoopDepth(), 0);
    // The shown panel and the hidden one, in the order they were made; not the child panel.
    EXPECT_EQ(PanelsTold(), (std::vector<int>{panel, hidden}));
}

TEST_F(EndTaskTest, ACancelledLogoutOrAPanelThatStaysLeavesTheProgramRunning)
{
    for (bool stay : {false, true}) {
        SCOPED_TRACE(stay ? "a panel stays" : "the desktop cancels");
        g_endTasks.clear();
        g_stayPanel = stay ? panel : 0;
        static int result = -1;
        QTimer::singleShot(0, [stay] {
            // Only with stay set does the logout go on, and then the staying panel's 1 is what is
            // returned.
            result = EndSessionForTesting(true, /*logoutGoesOn=*/stay);
            // Still running: this quit is what ends the loop.
            QTimer::singleShot(0, [] { QuitUserInterface(3); });
        });
        EXPECT_EQ(RunUserInterface(), 3);
        EXPECT_EQ(result, stay ? 1 : 0);
        // A panel that stays is the last one asked.
        const std::vector<int> told =
            stay ? std::vector<int>{panel} : std::vector<int>{panel, hidden};
        EXPECT_EQ(PanelsTold(), told);
    }
}

TEST_F(EndTaskTest, QuestionsAreAskedOnlyWithLeaveToInteract)
{
    g_askOnEndTask = true;
    // One answer for each of the two top-level panels asked.
    QueueConfirm(1);
    QueueConfirm(1);
    EndSessionForTesting(true, false);
    ASSERT_EQ(g_endTasks.size(), 2u);
    EXPECT_EQ(g_endTasks[0].popupAnswer, 1);
    EXPECT_EQ(ShownPopups().size(), 2u);

    // Without leave, every question is answered at once, as no person can see it.
    g_endTasks.clear();
    EndSessionForTesting(false, false);
    ASSERT_EQ(g_endTasks.size(), 2u);
    // With no leave to interact, each question is answered 0 and no popup is added to the two
    // already shown.
    EXPECT_EQ(g_endTasks[0].popupAnswer, 0);
    EXPECT_EQ(g_endTasks[1].popupAnswer, 0);
    EXPECT_EQ(ShownPopups().size(), 2u);
    // And popups are shown again afterwards.
    QueueConfirm(1);
    EXPECT_EQ(ConfirmPopup("Later", "Shown ?"), 1);
}

}  // namespace

namespace {

class ButtonKeyTest : public LoadedPanelTest {
protected:
    ButtonKeyTest() : LoadedPanelTest(9) {}
    // The panel is shown and the recorder cleared, so only the keys each test sends are recorded.
    void SetUp() override
    {
        LoadedPanelTest::SetUp();
        Show();
        Rec().Clear();
    }
    static QWidget *Widget(int panel, int id)
    {
        return static_cast<QWidget *>(CtrlWidgetForTesting(panel, id));
    }
    // The commits the recording callback saw, as panel and control.
    static std::vector<std::pair<int, int>> Commits()
    {
        std::vector<std::pair<int, int>> out;
        for (const Recorded &e : Rec().Of('c', EVENT_COMMIT))
            out.emplace_back(e.panel, e.control);
        return out;
    }
};

}  // namespace

TEST_F(ButtonKeyTest, AButtonsKeyCommitsItFromItsPanelAndFromItsChildPanels)
{
    using Commit = std::pair<int, int>;
    // Esc typed in the text box: the control and the panel see the key, then Cancel commits.
    QWidget *name = Widget(panel, 2);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Escape);
    // Esc is bound to control 4, so it commits on the panel even though the focus is in the text
    // box.
    EXPECT_EQ(Commits(), (std::vector<Commit>{{panel, 4}}));
    ASSERT_EQ(Rec().Of('c', EVENT_KEYPRESS).size(), 1u);
    EXPECT_EQ(Rec().Of('c', EVENT_KEYPRESS)[0].data1, VAL_ESC_VKEY);
    ASSERT_EQ(Rec().Of('p', EVENT_KEYPRESS).size(), 1u);

    // A key no button has, and a key on a control that is no button: nothing commits.
    Rec().Clear();
    QTest::keyClick(name, Qt::Key_F3);
    QTest::keyClick(name, Qt::Key_F2);
    EXPECT_TRUE(Commits().empty());

    // A child panel's key reaches the parent's button.
    const int child = LoadPanel(panel, TestUir().c_str(), 4);
    ASSERT_GT(child, 0);
    DisplayPanel(child);
    Rec().Clear();
    // Esc in the child panel goes up to the parent, and the commit names the parent's control 4.
    QTest::keyClick(Widget(child, 2), Qt::Key_Escape);
    EXPECT_EQ(Commits(), (std::vector<Commit>{{panel, 4}}));
    DiscardPanel(child);
}

// Keys typed while a ring's list is open are the list's: Esc closes the list alone, as on every
// desktop, and the next Esc is the panel's again. Return picks the item and no button.
TEST_F(ButtonKeyTest, KeysOnAnOpenRingListAreTheListsAlone)
{
    using Commit = std::pair<int, int>;
    auto *ring = static_cast<QComboBox *>(Widget(panel, 6));
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Esc" : "Return");
        ring->setFocus();
        ring->showPopup();
        QWidget *list = QApplication::activePopupWidget();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
        Rec().Clear();
        // The open list may hold its focus in a child widget, so the key goes there when one
        // exists.
        QWidget *target = list->focusWidget() ? list->focusWidget() : list;
        QTest::keyClick(target, key);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list is closed";
        // Looped over because Esc may commit nothing while Return commits the ring; either way no
        // button may commit.
        for (const Commit &c : Commits())
            EXPECT_EQ(c.second, 6) << "only the ring commits (an item picked), no button";
        EXPECT_TRUE(Rec().Of('p', EVENT_KEYPRESS).empty()) << "the panel saw no key";
        EXPECT_TRUE(static_cast<QWidget *>(PanelWidgetForTesting(panel))->isVisible());
    }
    Rec().Clear();
    QTest::keyClick(ring, Qt::Key_Escape);
    EXPECT_EQ(Commits(), (std::vector<Commit>{{panel, 4}})) << "Esc on the closed ring is Cancel";
}

TEST_F(ButtonKeyTest, ACallbackThatTakesTheKeyOrADimmedOrHiddenButtonCommitsNothing)
{
    QWidget *name = Widget(panel, 2);
    name->setFocus();
    // The panel callback returns 1, so the key stops there and no button sees it.
    Rec().panelKeyResult = 1;
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_TRUE(Commits().empty()) << "the panel callback took the key";
    Rec().panelKeyResult = 0;

    SetCtrlAttribute(panel, 4, ATTR_DIMMED, 1);
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_TRUE(Commits().empty()) << "dimmed";
    SetCtrlAttribute(panel, 4, ATTR_DIMMED, 0);
    SetCtrlAttribute(panel, 4, ATTR_VISIBLE, 0);
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_TRUE(Commits().empty()) << "hidden";
    SetCtrlAttribute(panel, 4, ATTR_VISIBLE, 1);
    // With the button visible and not dimmed again, Esc commits it once more.
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_EQ(Commits().size(), 1u);
}
