// Popups, answered by a handler or unattended; busy indication.

#include "PlatformTestSupport.h"

#include "platform/ProgressSink.h"
#include "platform/testing/TestResponder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <cstdlib>
#include <cstring>

namespace {

using PopupTest = PanelTest;

// The handler gets every popup's request by reference and its return value becomes the popup's
// result; for a file selection it writes the path into r.path, and for a colour it writes r.color,
// which the popup then hands back to the caller's buffer or variable.
TEST_F(PopupTest, AHandlerAnswersEveryKindOfPopup)
{
    std::vector<PopupRequest> seen;
    SetPopupHandler([&seen](PopupRequest &r) {
        // The copy is taken before the switch changes anything, so seen[3].color still holds the
        // starting colour 0xFF0000 passed to ColorPopup, not the 0x123456 answered below.
        seen.push_back(r);
        switch (r.kind) {
        case PopupRequest::Confirm:
            return 1;
        case PopupRequest::FileSelect:
            r.path = "/data/file.raw";
            return VAL_EXISTING_FILE_SELECTED;
        case PopupRequest::Color:
            r.color = 0x123456;
            return 1;
        // Message boxes fall here, and MessagePopup returns this 0.
        default:
            return 0;
        }
    });
    EXPECT_EQ(MessagePopup("Error", "Could not read file"), 0);
    EXPECT_EQ(ConfirmPopup("Waypoints", "Save current waypoints ?"), 1);
    char path[1024] = "untouched";
    EXPECT_EQ(FileSelectPopup("", "*.raw", "*.raw;*.bin", "Open raw file", VAL_LOAD_BUTTON, 0, 0, 1,
                              0, path),
              VAL_EXISTING_FILE_SELECTED);
    EXPECT_STREQ(path, "/data/file.raw");
    int color = 0;
    EXPECT_EQ(ColorPopup("Colour", 0xFF0000, &color), 1);
    EXPECT_EQ(color, 0x123456);
    // One request per call, in call order: index 0 is the message, 1 the confirm, 2 the file
    // selection, 3 the colour.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].kind, PopupRequest::Message);
    EXPECT_EQ(seen[0].title, "Error");
    EXPECT_EQ(seen[0].message, "Could not read file");
    // FileSelectPopup's third argument becomes fileTypeList and its second becomes
    // defaultFileSpec, which is easy to swap by mistake.
    EXPECT_EQ(seen[2].fileTypeList, "*.raw;*.bin");
    EXPECT_EQ(seen[2].defaultFileSpec, "*.raw");
    EXPECT_EQ(seen[2].buttonLabel, VAL_LOAD_BUTTON);
    EXPECT_EQ(seen[3].color, 0xFF0000);
}

TEST_F(PopupTest, WithoutAHandlerHeadlessPopupsAreAnsweredAtOnce)
{
    // With scripting stopped and no handler, each kind of popup returns its cancel answer at once
    // instead of waiting for a user.
    StopScriptingPopups();
    EXPECT_EQ(MessagePopup("Title", "Text"), 0);
    EXPECT_EQ(ConfirmPopup("Title", "Question ?"), 0);
    char path[1024] = "untouched";
    EXPECT_EQ(FileSelectPopup("", "", "*.raw", "Open", VAL_OK_BUTTON, 0, 0, 1, 0, path),
              VAL_NO_FILE_SELECTED);
    // A cancelled selection empties the caller's buffer rather than leaving "untouched", so
    // callers cannot rely on an old path surviving.
    EXPECT_STREQ(path, "");
    int color = 7;
    EXPECT_EQ(ColorPopup("Colour", 1, &color), 0);
    // A cancelled colour choice leaves the out-value as it was.
    EXPECT_EQ(color, 7);
}

TEST_F(PopupTest, TheColourControlAsksThePicker)
{
    QueueColorChoice(1, 0x00FF00);
    // The click opens the colour picker and consumes the queued choice before click() returns, so
    // GetCtrlVal right after it already sees the result.
    static_cast<QAbstractButton *>(CtrlWidgetForTesting(panel, 21))->click();
    int color = 0;
    GetCtrlVal(panel, 21, &color);
    EXPECT_EQ(color, 0x00FF00);
    QueueColorChoice(0);
    static_cast<QAbstractButton *>(CtrlWidgetForTesting(panel, 21))->click();
    GetCtrlVal(panel, 21, &color);
    // QueueColorChoice(0) cancels the picker, and the control keeps its previous value.
    EXPECT_EQ(color, 0x00FF00);  // cancelled: unchanged
    ASSERT_EQ(ShownPopups().size(), 2u);
    // Each picker opened by the control is recorded like any other popup, here with the title
    // "Box".
    EXPECT_EQ(ShownPopups()[0].kind, PopupRequest::Color);
    EXPECT_EQ(ShownPopups()[0].title, "Box");
}

// Queued answers are used first in, first out, one per popup of the matching kind, and every popup
// shown is recorded in order, whatever answered it.
TEST_F(PopupTest, TheResponderAnswersInOrderAndKeepsWhatWasShown)
{
    QueueMessageOk();
    QueueConfirm(1);
    QueueConfirm(0);
    QueueFileSelection(VAL_NEW_FILE_SELECTED, "/tmp/out.png");
    EXPECT_EQ(
        MessagePopup(
            "Warning !",
            "The width and height that you've set will try to read past the end of the file !"),
        0);
    EXPECT_EQ(ConfirmPopup("Waypoints", "Save current waypoints ?"), 1);
    EXPECT_EQ(ConfirmPopup("Waypoints", "Again ?"), 0);
    char path[1024];
    EXPECT_EQ(FileSelectPopup("/tmp", "*.png", "*.png;*.jpg;*.jpeg", "Save View as...",
                              VAL_SAVE_BUTTON, 0, 0, 1, 1, path),
              VAL_NEW_FILE_SELECTED);
    EXPECT_STREQ(path, "/tmp/out.png");
    QueueFileSelection(VAL_EXISTING_FILE_SELECTED, "/tmp/in.raw");
    std::string chosen;
    // This overload writes the chosen path into a std::string instead of a char buffer.
    EXPECT_EQ(FileSelectPopup(std::string(), "*.raw", "*.raw;*.bin", "Open", VAL_LOAD_BUTTON, 0, 0,
                              1, 0, chosen),
              VAL_EXISTING_FILE_SELECTED);
    EXPECT_EQ(chosen, "/tmp/in.raw");
    ASSERT_EQ(ShownPopups().size(), 5u);
    EXPECT_EQ(ShownPopups()[0].title, "Warning !");
    EXPECT_EQ(ShownPopups()[1].message, "Save current waypoints ?");
    EXPECT_EQ(ShownPopups()[3].title, "Save View as...");
    EXPECT_EQ(ShownPopups()[3].buttonLabel, VAL_SAVE_BUTTON);
    // Zero means every queued answer was used; an answer left over would show up here.
    EXPECT_EQ(UnusedPopupAnswers(), 0);
}

TEST_F(PopupTest, AnAnswerCanLookAtTheProgramWhileItsPopupIsUp)
{
    std::vector<std::string> seen;
    PopupAnswer answer;
    answer.kind = PopupRequest::Confirm;
    answer.result = 1;
    // whileShown runs with the request while its popup is still up, before the popup returns the
    // answer's result.
    answer.whileShown = [&seen](const PopupRequest &r) { seen.push_back(r.message); };
    QueuePopupAnswer(answer);
    QueueConfirm(0);
    EXPECT_EQ(ConfirmPopup("Waypoints", "Save current waypoints ?"), 1);
    EXPECT_EQ(seen, std::vector<std::string>{"Save current waypoints ?"});
    EXPECT_EQ(ConfirmPopup("Waypoints", "Again ?"), 0);
    // The second confirm was queued by QueueConfirm without a whileShown, so seen stays at one
    // entry.
    EXPECT_EQ(seen.size(), 1u) << "only the answer that has one runs it";

    // A mismatched popup is cancelled without running the answer's look.
    std::vector<std::string> failures;
    // From here on, each scripting failure is handed to this callback as a message string.
    ScriptPopups([&failures](const std::string &f) { failures.push_back(f); });
    // The same answer, now for a file selection, meets a message box: the kinds differ, so a
    // failure is reported, the message box returns 0 and whileShown does not run.
    answer.kind = PopupRequest::FileSelect;
    QueuePopupAnswer(answer);
    EXPECT_EQ(MessagePopup("Error", "Could not read file"), 0);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(PopupTest, AnUnscriptedOrMismatchedPopupIsReportedAndCancelled)
{
    std::vector<std::string> failures;
    // With scripting on and nothing queued, the file selection below is unscripted: it is reported
    // and cancelled, and its path buffer is emptied.
    ScriptPopups([&failures](const std::string &f) { failures.push_back(f); });
    char path[1024] = "x";
    EXPECT_EQ(FileSelectPopup("", "", "*.raw", "Open", VAL_LOAD_BUTTON, 0, 0, 1, 0, path),
              VAL_NO_FILE_SELECTED);
    EXPECT_STREQ(path, "");
    QueueConfirm(1);
    // A queued confirm cannot answer a message box; the report names the queued kind and the
    // message text, and the popup is cancelled.
    EXPECT_EQ(MessagePopup("Error", "Could not read file"), 0);
    ASSERT_EQ(failures.size(), 2u);
    // These checks match substrings of the failure text, so changing the wording of these reports
    // breaks them.
    EXPECT_NE(failures[0].find("file-select box \"Open\""), std::string::npos);
    EXPECT_NE(failures[1].find("confirm box answer was queued"), std::string::npos);
    EXPECT_NE(failures[1].find("Could not read file"), std::string::npos);
}

TEST_F(PopupTest, WaitCursor)
{
    // SetWaitCursor returns the state before the call: 0 here, 1 for the repeated turn-on, and 1
    // for the turn-off.
    EXPECT_EQ(SetWaitCursor(1), 0);
    EXPECT_EQ(GetWaitCursorState(), 1);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(SetWaitCursor(1), 1);
    EXPECT_EQ(SetWaitCursor(0), 1);
    // After two turn-ons, one turn-off is enough to remove the override cursor.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PopupTest, ProgressDialogs)
{
    int dialog = CreateProgressDialog("Preparing View", "Percent Complete", 1, 1, "");
    ASSERT_GT(dialog, 0);
    for (int i = 0; i <= 100; i += 10)
        EXPECT_EQ(UpdateProgressDialog(dialog, i, 0), 0);
    EXPECT_EQ(DiscardProgressDialog(dialog), 0);
    // Once discarded, the handle is rejected with UIEBadPanelHandle.
    EXPECT_EQ(UpdateProgressDialog(dialog, 5, 0), UIEBadPanelHandle);
}

// What the progress window shows on screen, read back from the window system: nothing but
// the dialog's own calls has drawn it, for no events are processed between them and the read.
QImage OnScreen(QWidget *w)
{
    // grabWindow reads the window's pixels back from the window system rather than painting the
    // widget again.
    return w->screen()->grabWindow(w->winId()).toImage();
}

int Distance(QRgb a, QRgb b)
{
    // Sum of the channel differences, ignoring alpha, from 0 to 765; white against black gives
    // 765.
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
           + std::abs(qBlue(a) - qBlue(b));
}

// Work over before the progress window's delay never shows it.
TEST_F(PopupTest, AProgressDialogOfShortWorkNeverAppears)
{
    // Started before creation, so the elapsed time covers creating the dialog and all eleven
    // updates.
    QElapsedTimer since;
    since.start();
    const int dialog = CreateProgressDialog("Preparing View", "Percent Complete", 1, 1, "");
    ASSERT_GT(dialog, 0);
    auto *w = static_cast<QWidget *>(ProgressDialogWidgetForTesting(dialog));
    ASSERT_NE(w, nullptr);
    for (int i = 0; i <= 100; i += 10)
        ASSERT_EQ(UpdateProgressDialog(dialog, i, 0), 0);
    // On a slower run the check is skipped instead of failing.
    if (since.elapsed() < 250) {  // a machine slower than that may rightly have shown it
        EXPECT_FALSE(w->isVisible()) << "shown for work of " << since.elapsed() << " ms";
    }
    EXPECT_EQ(DiscardProgressDialog(dialog), 0);
}

// Work that lasts: the window appears at the first value after the delay, drawn, and is drawn
// again at each new value.
TEST_F(PopupTest, AProgressDialogIsDrawnWhenItAppearsAndAtEachNewValue)
{
    const int dialog = CreateProgressDialog("Preparing View", "Percent Complete", 1, 1, "");
    ASSERT_GT(dialog, 0);
    auto *w = static_cast<QWidget *>(ProgressDialogWidgetForTesting(dialog));
    ASSERT_NE(w, nullptr);
    QThread::msleep(350);  // past the delay
    ASSERT_EQ(UpdateProgressDialog(dialog, 0, 0), 0);
    ASSERT_TRUE(w->isVisible()) << "work that lasts shows the window";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Preparing View"));
    auto *label = w->findChild<QLabel *>();
    auto *bar = w->findChild<QProgressBar *>();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Percent Complete"));

    // No events are processed before the grab, so anything on screen must have been painted inside
    // UpdateProgressDialog itself.
    const QImage first = OnScreen(w);
    ASSERT_FALSE(first.isNull()) << "the window was never drawn";
    // The label's text is there: its area holds more than the background colour.
    const QRect text = label->geometry();
    // The label's top-left pixel is taken as background; more than 20 pixels differing from it by
    // over 100 count as text.
    const QRgb background = first.pixel(text.topLeft());
    int inked = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x)
            inked += Distance(first.pixel(x, y), background) > 100;
    EXPECT_GT(inked, 20) << "no text in the label";

    // Two points of the bar, near its left and its right end, away from the text in its middle.
    const QRect r = bar->geometry();
    // At 15% and 85% of the bar's width on its middle row; for a bar 200 wide starting at x 10
    // that is x 40 and x 180.
    const QPoint left(r.left() + r.width() * 15 / 100, r.center().y());
    const QPoint right(r.left() + r.width() * 85 / 100, r.center().y());
    const QRgb empty = first.pixel(left);
    EXPECT_LT(Distance(first.pixel(right), empty), 30) << "at 0 the bar is empty at both ends";

    ASSERT_EQ(UpdateProgressDialog(dialog, 50, 0), 0);
    const QImage half = OnScreen(w);
    // Across these checks, a difference above 60 counts as changed and one below 30 as unchanged.
    EXPECT_GT(Distance(half.pixel(left), empty), 60) << "at 50 the left end is filled";
    EXPECT_LT(Distance(half.pixel(right), empty), 30) << "at 50 the right end is not";
    const QRgb filled = half.pixel(left);

    ASSERT_EQ(UpdateProgressDialog(dialog, 99, 0), 0);
    const QImage full = OnScreen(w);
    // 99% fill reaches the point at 85%, so the right end now matches the filled colour.
    EXPECT_LT(Distance(full.pixel(right), filled), 60) << "at 99 the right end is filled too";
    EXPECT_GT(Distance(full.pixel(right), empty), 60);
    EXPECT_EQ(DiscardProgressDialog(dialog), 0);
}

// The sink of long work passes each percentage on to its dialog; one that passes on changes
// only drops a repeat, so that the waiting window appears only at a new value.
TEST_F(PopupTest, AProgressSinkFeedsItsDialogAndCanDropRepeats)
{
    for (const bool changesOnly : {false, true}) {
        SCOPED_TRACE(changesOnly ? "changes only" : "every value");
        ProgressSink sink;
        sink.dialog = CreateProgressDialog("Preparing View", "Percent Complete", 1, 1, "");
        sink.changesOnly = changesOnly;
        ASSERT_GT(sink.dialog, 0);
        auto *w = static_cast<QWidget *>(ProgressDialogWidgetForTesting(sink.dialog));
        ASSERT_NE(w, nullptr);
        auto *bar = w->findChild<QProgressBar *>();
        ASSERT_NE(bar, nullptr);

        // Before the delay the bar already takes the value, the window stays hidden, and
        // sink.shown records the last value passed on.
        ShowProgress(40, &sink);
        EXPECT_EQ(bar->value(), 40);
        EXPECT_EQ(sink.shown, 40);
        QThread::msleep(350);  // past the delay
        // The repeated 40 after the delay: with changesOnly it is dropped, so the dialog is not
        // updated and stays hidden; otherwise the update after the delay shows the window.
        ShowProgress(40, &sink);
        EXPECT_EQ(w->isVisible(), !changesOnly) << "a repeat after the delay";
        // 41 is new, so both modes pass it on and the window appears.
        ShowProgress(41, &sink);
        EXPECT_TRUE(w->isVisible()) << "a new value after the delay";
        EXPECT_EQ(bar->value(), 41);
        EXPECT_EQ(DiscardProgressDialog(sink.dialog), 0);
    }
}

TEST_F(PopupTest, ErrorStrings)
{
    EXPECT_STRNE(GetUILErrorString(UIEFileNotFound), GetUILErrorString(UIEBadPanelHandle));
    // An unknown code still gets a non-empty string.
    EXPECT_GT(std::strlen(GetUILErrorString(-1000)), 0u);
}

}  // namespace

#include "platform/ProcessExit.h"

namespace {

// Thrown by the test's exit handler so that FatalError's exit can be caught and its code checked
// without ending the test process.
struct ExitCalled {
    int code;
};

TEST_F(PopupTest, FatalErrorsShowTheirMessageThenExit)
{
    QueueMessageOk();
    SetExitHandlerForTesting([](int code) { throw ExitCalled{code}; });
    try {
        FatalError("Out of memory, sorry.\nApplication Exit.");
        // Reached only if FatalError returns without calling the exit handler.
        ADD_FAILURE() << "FatalError returned";
    } catch (const ExitCalled &e) {
        EXPECT_EQ(e.code, 1);
    }
    // Reset before the ASSERT below, so that a failure there does not leave a throwing exit
    // handler in place for later tests.
    SetExitHandlerForTesting(nullptr);
    // Exactly one popup, answered by the queued Ok: a message titled "Error" with FatalError's
    // text unchanged, shown before the exit with code 1.
    ASSERT_EQ(ShownPopups().size(), 1u);
    EXPECT_EQ(ShownPopups()[0].title, "Error");
    EXPECT_EQ(ShownPopups()[0].message, "Out of memory, sorry.\nApplication Exit.");
}

}  // namespace
