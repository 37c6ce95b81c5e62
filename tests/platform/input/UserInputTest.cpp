// Input given to controls as a person gives it: the events the platform then raises, and the
// values the controls then hold.

#include "PlatformTestSupport.h"
#include "platform/testing/TestResponder.h"
#include "platform/testing/UserInput.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QTest>

#include <string>

namespace {

using UserInputTest = PanelTest;

// The events the recording callback saw for a control, in order.
std::vector<int> EventsOf(int control)
{
    // Only records of kind 'c' for the given control are kept, in the order the recorder saw them;
    // other controls' events and other record kinds are skipped.
    std::vector<int> events;
    for (const Recorded &r : Rec().events)
        if (r.kind == 'c' && r.control == control)
            events.push_back(r.event);
    return events;
}

TEST_F(UserInputTest, TypedPickedAndClickedValuesCommitLikeAPersonsInput)
{
    // Each case names one control, the value put into it as a person would, and what the control
    // must hold afterwards; `expected` differs from `value` only where the control limits what it
    // keeps.
    struct Case {
        const char *what;
        int control;
        UiValue value;
        UiValue expected;  // the control's value afterwards
    } cases[] = {
        {"int numeric", 11, UiValue::Of(37.0), UiValue::Of(37.0)},
        {"uint numeric above 2^31", 12, UiValue::Of(4294967295.0), UiValue::Of(4294967295.0)},
        {"string", 15, UiValue::Of(std::string("xyz")), UiValue::Of(std::string("xyz"))},
        {"string past its length", 15, UiValue::Of(std::string("abcdefghij")),
         UiValue::Of(std::string("abcdefgh"))},
        {"toggle off", 17, UiValue::Of(0.0), UiValue::Of(0.0)},
        {"ring", 18, UiValue::Of(24.0), UiValue::Of(24.0)},
        {"list", 20, UiValue::Of(std::string("5x20")), UiValue::Of(std::string("5x20"))},
    };
    // The recorder is cleared per case so the events checked belong to this one operation only.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Rec().Clear();
        ASSERT_EQ(OperateCtrl(panel, c.control, c.value), 0);
        const std::vector<int> events = EventsOf(c.control);
        ASSERT_FALSE(events.empty());
        // Only the last event has to be the commit; events before it, such as a value change, are
        // allowed.
        EXPECT_EQ(events.back(), EVENT_COMMIT);
        UiValue got;
        GetCtrlValue(panel, c.control, got);
        EXPECT_EQ(got.kind, c.expected.kind);
        EXPECT_EQ(got.number, c.expected.number);
        EXPECT_EQ(got.text, c.expected.text);
    }
}

TEST_F(UserInputTest, APickOfTheShownRingItemCommitsWithoutAChange)
{
    // The ring is set to 16 first, so picking 16 again leaves the value as it was.
    SetCtrlVal(panel, 18, 16);
    Rec().Clear();
    ASSERT_EQ(OperateCtrl(panel, 18, 16), 0);
    // The whole list is compared, so a value-changed event would fail here: the pick commits and
    // nothing else.
    EXPECT_EQ(EventsOf(18), std::vector<int>{EVENT_COMMIT});
}

// Return, and Tab out of the box, confirm what a numeric shows: a commit even when the value
// stayed, with no value change reported; Tab after a new value commits it once. A key that
// confirms nothing, and a read-only box, commit nothing.
TEST_F(UserInputTest, ReturnOrTabInANumericCommitsAlsoAnUnchangedValue)
{
    // The value events only; every key also reaches the callback as a key press.
    auto ValueEvents = [](int control) {
        // Key-press events are dropped so the checks compare only value changes and commits.
        std::vector<int> events;
        for (int e : EventsOf(control))
            if (e == EVENT_VAL_CHANGED || e == EVENT_COMMIT)
                events.push_back(e);
        return events;
    };
    Show();
    // The first operation sets 37, so the second one, checked below, types a value the box already
    // holds.
    ASSERT_EQ(OperateCtrl(panel, 11, 37), 0);
    Rec().Clear();
    ASSERT_EQ(OperateCtrl(panel, 11, 37), 0) << "typed again, Return";
    EXPECT_EQ(ValueEvents(11), std::vector<int>{EVENT_COMMIT});

    Rec().Clear();
    ASSERT_EQ(TabOutOfCtrl(panel, 11), 0);
    EXPECT_EQ(ValueEvents(11), std::vector<int>{EVENT_COMMIT}) << "Tab with the value as it was";
    // Tab must both commit and move the focus; a commit without the move would still pass the line
    // above.
    EXPECT_NE(GetActiveCtrl(panel), 11) << "the focus moved on";

    Rec().Clear();
    ASSERT_EQ(PressKeyInFocus(panel, 12, VAL_SHIFT_MODIFIER | VAL_TAB_VKEY), 0);
    EXPECT_EQ(ValueEvents(12), std::vector<int>{EVENT_COMMIT})
        << "Shift+Tab with the value as it was";
    EXPECT_NE(GetActiveCtrl(panel), 12) << "the focus moved back";

    // Shift+Tab moved the focus off control 12, so it is set back before Return is pressed.
    SetActiveCtrl(panel, 12);
    Rec().Clear();
    ASSERT_EQ(PressKey(panel, 12, VAL_ENTER_VKEY), 0);
    EXPECT_EQ(ValueEvents(12), std::vector<int>{EVENT_COMMIT}) << "Return alone";

    // Typed without Return, then Tab: one commit of the new value.
    auto *box = static_cast<QAbstractSpinBox *>(CtrlWidgetForTesting(panel, 11));
    SetActiveCtrl(panel, 11);
    // Selecting all first makes the typed "42" replace the shown 37 instead of being inserted next
    // to it.
    box->selectAll();
    QTest::keyClicks(box, "42");
    // Whatever the keystrokes recorded is cleared, so the expected pair is what the Tab alone
    // raises.
    Rec().Clear();
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(ValueEvents(11), (std::vector<int>{EVENT_VAL_CHANGED, EVENT_COMMIT}));
    int zoom = 0;
    GetCtrlVal(panel, 11, &zoom);
    EXPECT_EQ(zoom, 42);

    SetActiveCtrl(panel, 11);
    Rec().Clear();
    ASSERT_EQ(PressKey(panel, 11, VAL_RIGHT_ARROW_VKEY), 0);
    EXPECT_TRUE(ValueEvents(11).empty()) << "a key that confirms nothing";

    // In indicator mode the box is read-only, so the same Return that committed above must now
    // commit nothing.
    SetCtrlAttribute(panel, 12, ATTR_CTRL_MODE, VAL_INDICATOR);
    SetActiveCtrl(panel, 12);
    Rec().Clear();
    ASSERT_EQ(PressKey(panel, 12, VAL_ENTER_VKEY), 0);
    EXPECT_TRUE(ValueEvents(12).empty()) << "an indicator commits nothing";
}

// Return, and the keypad's Enter, on a focused button press it as Space does: one commit. On the
// colour swatch they open its picker. In a field Return commits the field, and no button.
TEST_F(UserInputTest, ReturnOrEnterOnAFocusedButtonPressesIt)
{
    Show();
    struct Case {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"Space", Qt::Key_Space, Qt::NoModifier},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass activates the panel window again and puts the focus on button 2, so the key
        // goes to the button whatever the previous pass's picker did.
        ASSERT_EQ(ActivatePanelWindow(panel), 0);
        SetActiveCtrl(panel, 2);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_EQ(focus, CtrlWidgetForTesting(panel, 2));
        Rec().Clear();
        QTest::keyClick(focus, c.key, c.modifiers);
        EXPECT_EQ(EventsOf(2), (std::vector<int>{EVENT_KEYPRESS, EVENT_COMMIT}));

        SetActiveCtrl(panel, 21);
        focus = QApplication::focusWidget();
        ASSERT_EQ(focus, CtrlWidgetForTesting(panel, 21));
        // The picker's answer is queued before the key, so the popup can be answered without a
        // person; the shown-popup count then rises by exactly one.
        QueueColorChoice(1, 0x00FF00);
        const std::size_t shown = ShownPopups().size();
        QTest::keyClick(focus, c.key, c.modifiers);
        ASSERT_EQ(ShownPopups().size(), shown + 1) << "the colour picker";
        int color = 0;
        GetCtrlVal(panel, 21, &color);
        EXPECT_EQ(color, 0x00FF00);
        // Putting back a different colour means the next pass's pick of 0x00FF00 is a real change,
        // so a pick that did not happen would show.
        SetCtrlVal(panel, 21, 0xFF0000);
    }

    Rec().Clear();
    ASSERT_EQ(PressKeyInFocus(panel, 11, VAL_ENTER_VKEY), 0);
    std::vector<int> commits;
    // Collecting the ids of every committed control proves that Return in field 11 commits that
    // field and no button.
    for (const Recorded &r : Rec().Of('c', EVENT_COMMIT))
        commits.push_back(r.control);
    EXPECT_EQ(commits, std::vector<int>{11}) << "Return in a field commits the field";
}

TEST_F(UserInputTest, WhatAPersonCannotDoIsRefused)
{
    SetCtrlAttribute(panel, 11, ATTR_DIMMED, 1);
    Rec().Clear();
    EXPECT_EQ(OperateCtrl(panel, 11, 5), UIEOperationFailed) << "a dimmed control";
    EXPECT_EQ(ClickCtrl(panel, 11), UIEOperationFailed);
    EXPECT_TRUE(EventsOf(11).empty());
    int zoom = 0;
    GetCtrlVal(panel, 11, &zoom);
    // The refused operation and click leave the value at 1.
    EXPECT_EQ(zoom, 1);
    EXPECT_EQ(OperateCtrl(panel, 18, 99), UIEOperationFailed) << "no ring item holds 99";
    EXPECT_EQ(OperateCtrl(panel, 15, 3), UIEOperationFailed) << "a number into a string box";
    EXPECT_EQ(OperateCtrl(panel, 999, 3), UIEBadControlId);
}

TEST_F(UserInputTest, ButtonsCommitOnALeftClickAndReportARightClick)
{
    Rec().Clear();
    ASSERT_EQ(ClickCtrl(panel, 2), 0);
    EXPECT_EQ(EventsOf(2), std::vector<int>{EVENT_COMMIT});
    Rec().Clear();
    ASSERT_EQ(RightClickCtrl(panel, 2), 0);
    EXPECT_EQ(EventsOf(2), std::vector<int>{EVENT_RIGHT_CLICK});
    Rec().Clear();
    ASSERT_EQ(RightClickCtrl(panel, 11), 0);
    EXPECT_EQ(EventsOf(11), std::vector<int>{EVENT_RIGHT_CLICK}) << "a numeric's right click";
}

TEST(UserInputTabs, AClickOnASheetsTabBringsItToTheFront)
{
    // Panel 6 of the test resource file is loaded as a top-level dialog.
    const int dialog = LoadPanel(0, TestUir().c_str(), 6);
    ASSERT_GT(dialog, 0);
    // Canvas 2 of the dialog becomes the tab control; panels 7 and 8 are then loaded into it as
    // sheets, and their handles land in `general` and `cursors`.
    const int tabs = EasyTab_ConvertFromCanvas(dialog, 2);
    int general = 0, cursors = 0;
    ASSERT_EQ(
        EasyTab_LoadPanels(dialog, tabs, 1, TestUir().c_str(), {{7, &general}, {8, &cursors}}), 0);
    DisplayPanel(dialog);
    int front = 0;
    EasyTab_GetAttribute(dialog, tabs, ATTR_EASY_TAB_ACTIVE_PANEL, &front);
    // The sheet loaded first is in front before any click.
    EXPECT_EQ(front, general);
    ASSERT_EQ(ClickTabSheet(dialog, tabs, cursors), 0);
    EasyTab_GetAttribute(dialog, tabs, ATTR_EASY_TAB_ACTIVE_PANEL, &front);
    EXPECT_EQ(front, cursors);
    ASSERT_EQ(ClickTabSheet(dialog, tabs, general), 0);
    EasyTab_GetAttribute(dialog, tabs, ATTR_EASY_TAB_ACTIVE_PANEL, &front);
    EXPECT_EQ(front, general);
    // The dialog's own handle is not one of the tab control's sheets, so it is refused as a bad
    // panel.
    EXPECT_EQ(ClickTabSheet(dialog, tabs, dialog), UIEBadPanelHandle) << "not one of its sheets";
    EXPECT_EQ(ClickTabSheet(dialog, 3, general), UIEBadControlId) << "a button, no tab control";
    DiscardPanel(dialog);
}

struct SeenClick {
    // The coordinates start at -1 so a click that never reached the callback cannot pass for one
    // at (0, 0).
    int event = 0, y = -1, x = -1;
    bool shift = false, ctrl = false, alt = false;
};
// The callback is installed with nullptr as its data, so the clicks it sees are kept here and
// cleared before the test clicks.
std::vector<SeenClick> g_clicks;

int RecordClick(int, int, int event, void *, int eventData1, int eventData2)
{
    // eventData1 is stored as y and eventData2 as x. The modifier keys are read while the callback
    // runs: the high bit of a key's state is set while that key is held. This only works if
    // ClickCtrlAt holds the keys for as long as the event is handled.
    if (event == EVENT_LEFT_CLICK || event == EVENT_RIGHT_CLICK)
        g_clicks.push_back({event, eventData1, eventData2, (GetAsyncKeyState(0x10) & 0x8000) != 0,
                            (GetAsyncKeyState(0x11) & 0x8000) != 0,
                            (GetAsyncKeyState(0x12) & 0x8000) != 0});
    return 0;
}

TEST_F(UserInputTest, AClickAtAPointOfAControlWithTheKeysHeld)
{
    // Canvas 19 lies at (140, 144) of the panel.
    ASSERT_EQ(InstallCtrlCallback(panel, 19, RecordClick, nullptr), 0);
    Show();
    g_clicks.clear();
    // The offsets are x, y within the canvas: 10, 20 reaches the callback as x 140 + 10 = 150 and
    // y 144 + 20 = 164.
    ASSERT_EQ(ClickCtrlAt(panel, 19, 10, 20), 0);
    // `true` makes it a right click, and the key mask 4 holds Alt; the click lands at 143, 148.
    ASSERT_EQ(ClickCtrlAt(panel, 19, 3, 4, true, 4), 0);
    // Mask 1 | 2 holds Shift and Control together, with Alt not held.
    ASSERT_EQ(ClickCtrlAt(panel, 19, 0, 0, false, 1 | 2), 0);
    ASSERT_EQ(g_clicks.size(), 3u);
    EXPECT_EQ(g_clicks[0].event, EVENT_LEFT_CLICK);
    EXPECT_EQ(g_clicks[0].x, 150);
    EXPECT_EQ(g_clicks[0].y, 164);
    EXPECT_FALSE(g_clicks[0].alt || g_clicks[0].shift || g_clicks[0].ctrl);
    EXPECT_EQ(g_clicks[1].event, EVENT_RIGHT_CLICK);
    EXPECT_EQ(g_clicks[1].x, 143);
    EXPECT_EQ(g_clicks[1].y, 148);
    EXPECT_TRUE(g_clicks[1].alt);
    EXPECT_FALSE(g_clicks[1].shift || g_clicks[1].ctrl);
    EXPECT_TRUE(g_clicks[2].shift && g_clicks[2].ctrl);
    EXPECT_FALSE(g_clicks[2].alt);
    SetCtrlAttribute(panel, 19, ATTR_DIMMED, 1);
    EXPECT_EQ(ClickCtrlAt(panel, 19, 1, 1), UIEOperationFailed);
    EXPECT_EQ(ClickCtrlAt(panel, 999, 1, 1), UIEBadControlId);
}

std::vector<std::pair<int, int>> TableCommits;
// For the table, the event data carries the committed cell's row and column.
int RecordTableCommit(int, int, int event, void *, int row, int column)
{
    if (event == EVENT_COMMIT)
        TableCommits.push_back({row, column});
    return 0;
}

TEST_F(UserInputTest, TextTypedIntoATableCellCommitsThatCell)
{
    Show();
    // Two rows are inserted so the table has the cells typed into below; row 9 does not exist.
    ASSERT_EQ(InsertTableRows(panel, 27, -1, 2, VAL_USE_MASTER_CELL_TYPE), 0);
    InstallCtrlCallback(panel, 27, RecordTableCommit, nullptr);
    TableCommits.clear();
    ASSERT_EQ(TypeIntoTableCell(panel, 27, MakePoint(2, 2), "12.5"), 0);
    ASSERT_EQ(TypeIntoTableCell(panel, 27, MakePoint(1, 1), "Home"), 0);
    const std::vector<std::pair<int, int>> commits = TableCommits;
    // One commit is recorded per typed cell, in typing order.
    EXPECT_EQ(commits, (std::vector<std::pair<int, int>>{{2, 2}, {1, 1}}));  // row, column
    double lat = 0;
    std::string name;
    GetTableCellVal(panel, 27, MakePoint(2, 2), &lat);
    GetTableCellVal(panel, 27, MakePoint(1, 1), &name);
    EXPECT_EQ(lat, 12.5);
    EXPECT_EQ(name, "Home");
    EXPECT_EQ(TypeIntoTableCell(panel, 27, MakePoint(1, 9), "x"), UIEOperationFailed)
        << "no such row";
    // Control 11 is a numeric, not a table, so it is refused by id.
    EXPECT_EQ(TypeIntoTableCell(panel, 11, MakePoint(1, 1), "x"), UIEBadControlId);
}

}  // namespace
