// Popups answered by a person's keys and clicks: every kind closes with its buttons and its
// keys while a panel's window owns it, also with a popup panel installed behind it; the panel
// takes input again afterwards; message boxes are wide enough for their lines.

#include "PlatformTestSupport.h"

#include "platform/testing/DialogInput.h"
#include "platform/testing/TestResponder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

class DialogInputTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        StopScriptingPopups();
        Show();
        AnswerDialogsByInput(
            [this](const ShownDialog &d) {
                ++shown;
                last = d;
                owner = static_cast<QDialog *>(d.widget)->parentWidget();
                if (answer)
                    answer(d);
            },
            [](const std::string &failure) { ADD_FAILURE() << failure; });
    }
    void TearDown() override
    {
        StopAnsweringDialogs();
        SetPrintSinkForTesting(nullptr);
        PanelTest::TearDown();
    }
    QWidget *Window() { return static_cast<QWidget *>(PanelWidgetForTesting(panel)); }
    // Opens each kind of popup over the panel's window and closes it in each of its ways.
    void RunPopupCases(int ownerPanel);

    std::function<void(const ShownDialog &)> answer;
    int shown = 0;
    ShownDialog last;
    QWidget *owner = nullptr;
};

// The input that closes a dialog, given as a person gives it.
struct Closing {
    const char *what;
    std::function<void(const ShownDialog &)> input;
};

std::function<void(const ShownDialog &)> Key(DialogKey key)
{
    return [key](const ShownDialog &d) { PressDialogKey(d, key); };
}

std::function<void(const ShownDialog &)> Click(const std::string &label)
{
    return [label](const ShownDialog &d) {
        EXPECT_EQ(ClickDialogButton(d, label), 0)
            << "no button \"" << label << "\" in \"" << d.title << "\"";
    };
}

// Each kind of popup, with the input that closes it and what the popup then returns.
struct PopupCase {
    const char *what;
    ShownDialog::Kind kind;
    std::function<int()> open;
    std::vector<std::pair<Closing, int>> closings;
};

std::vector<PopupCase> PopupCases()
{
    auto openFile = [] {
        char path[1024];
        return FileSelectPopup("", "*.raw", "*.raw;*.bin", "Open raw file", VAL_LOAD_BUTTON, 0, 0,
                               1, 0, path);
    };
    auto saveFile = [] {
        char path[1024];
        return FileSelectPopup("", "*.png", "*.png;*.jpg", "Save View As...", VAL_SAVE_BUTTON, 0, 0,
                               1, 1, path);
    };
    auto color = [] {
        int c = 0;
        return ColorPopup("Colour", 0x336699, &c);
    };
    auto font = [] {
        std::string face = "Sans";
        int bold = 0, size = 10;
        return FontSelectPopup("Label font", "Sample", 0, &face, &bold, nullptr, nullptr, nullptr,
                               nullptr, nullptr, &size, 6, 48, 0, 0);
    };
    return {
        {"message box",
         ShownDialog::Message,
         [] { return MessagePopup("Position Help", "Position and value of the point"); },
         {{{"OK", Click("OK")}, 0},
          {{"Return", Key(DialogKey::Return)}, 0},
          {{"Esc", Key(DialogKey::Escape)}, 0}}},
        {"confirm box",
         ShownDialog::Confirm,
         [] { return ConfirmPopup("Waypoints", "Save current waypoints ?"); },
         {{{"Yes", Click("Yes")}, 1},
          {{"No", Click("No")}, 0},
          {{"Esc", Key(DialogKey::Escape)}, 0}}},
        {"open dialog",
         ShownDialog::FileSelect,
         openFile,
         {{{"Cancel", Click("Cancel")}, VAL_NO_FILE_SELECTED},
          {{"Esc", Key(DialogKey::Escape)}, VAL_NO_FILE_SELECTED}}},
        {"save dialog",
         ShownDialog::FileSelect,
         saveFile,
         {{{"Cancel", Click("Cancel")}, VAL_NO_FILE_SELECTED},
          {{"Esc", Key(DialogKey::Escape)}, VAL_NO_FILE_SELECTED}}},
        {"colour box",
         ShownDialog::Color,
         color,
         {{{"OK", Click("OK")}, 1},
          {{"Cancel", Click("Cancel")}, 0},
          {{"Esc", Key(DialogKey::Escape)}, 0}}},
        {"font box",
         ShownDialog::Font,
         font,
         {{{"OK", Click("OK")}, 1},
          {{"Cancel", Click("Cancel")}, 0},
          {{"Esc", Key(DialogKey::Escape)}, 0}}},
    };
}

void DialogInputTest::RunPopupCases(int ownerPanel)
{
    QWidget *ownerWindow = static_cast<QWidget *>(PanelWidgetForTesting(ownerPanel));
    for (const PopupCase &c : PopupCases()) {
        for (const auto &[closing, result] : c.closings) {
            SCOPED_TRACE(std::string(c.what) + " closed by " + closing.what);
            shown = 0;
            bool closed = false;
            answer = [&](const ShownDialog &d) {
                closing.input(d);
                closed = !DialogIsOpen(d);
            };
            EXPECT_EQ(c.open(), result);
            ASSERT_EQ(shown, 1);
            EXPECT_EQ(last.kind, c.kind);
            EXPECT_EQ(owner, ownerWindow) << "the panel's window owns the dialog";
            EXPECT_TRUE(closed) << "the input closed the dialog";
        }
    }
}

TEST_F(DialogInputTest, EveryKindOfPopupClosesWithItsButtonsAndKeys)
{
    RunPopupCases(panel);
}

TEST_F(DialogInputTest, PopupsOverAnInstalledPopupPanelCloseWithTheirButtonsAndKeys)
{
    const int popup = LoadPanel(0, TestUir().c_str(), 2);
    ASSERT_GT(popup, 0);
    ASSERT_EQ(InstallPopup(popup), 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(static_cast<QWidget *>(PanelWidgetForTesting(popup))));
    RunPopupCases(popup);
    // The popup panel takes a click again: its OK quits the loop.
    const int quits = UserInterfaceQuitCount();
    auto *ok = static_cast<QWidget *>(CtrlWidgetForTesting(popup, 2));
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
    EXPECT_EQ(UserInterfaceQuitCount(), quits + 1);
    RemovePopup(0);
    DiscardPanel(popup);
}

TEST_F(DialogInputTest, ANameTypedIntoAFileDialogIsTheChoice)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string existing =
        QDir(dir.path()).filePath(QStringLiteral("terrain.raw")).toStdString();
    QFile file(QString::fromStdString(existing));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0123456789");
    file.close();
    const std::string fresh = QDir(dir.path()).filePath(QStringLiteral("view.png")).toStdString();
    struct Case {
        const char *what;
        int button;
        std::string typed;
        const char *clicked;  // the button that takes the name, or nullptr for Return
        int result;
    } cases[] = {
        {"a new name saved with Return", VAL_SAVE_BUTTON, fresh, nullptr, VAL_NEW_FILE_SELECTED},
        {"a new name saved with the Save button", VAL_SAVE_BUTTON, fresh, "Save",
         VAL_NEW_FILE_SELECTED},
        {"a file opened with Return", VAL_LOAD_BUTTON, existing, nullptr,
         VAL_EXISTING_FILE_SELECTED},
        {"a file opened with the Open button", VAL_LOAD_BUTTON, existing, "Open",
         VAL_EXISTING_FILE_SELECTED},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        answer = [&c](const ShownDialog &d) {
            TypeIntoDialog(d, c.typed);
            if (c.clicked)
                EXPECT_EQ(ClickDialogButton(d, c.clicked), 0);
            else
                PressDialogKey(d, DialogKey::Return);
        };
        char path[1024] = "untouched";
        EXPECT_EQ(
            FileSelectPopup("", "*.png;*.raw", "*.png;*.raw", "Choose", c.button, 0, 0, 1, 1, path),
            c.result);
        EXPECT_EQ(std::string(path), c.typed);
    }
}

TEST_F(DialogInputTest, ThePrintDialogClosesWithCancelAndEsc)
{
    for (const Closing &closing :
         {Closing{"Cancel", Click("Cancel")}, Closing{"Esc", Key(DialogKey::Escape)}}) {
        SCOPED_TRACE(closing.what);
        shown = 0;
        bool closed = false;
        answer = [&](const ShownDialog &d) {
            closing.input(d);
            closed = !DialogIsOpen(d);
        };
        EXPECT_EQ(PrintCtrl(panel, 19, "", 1, 1), UIEUserCancelled);
        ASSERT_EQ(shown, 1);
        EXPECT_EQ(last.kind, ShownDialog::Print);
        EXPECT_EQ(owner, Window());
        EXPECT_TRUE(closed);
    }
}

TEST_F(DialogInputTest, APrintToAFileTypedIntoThePrintDialogWritesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = QDir(dir.path()).filePath(QStringLiteral("canvas.pdf"));
    bool toFile = false;
    answer = [&](const ShownDialog &d) {
        auto *dialog = static_cast<QDialog *>(d.widget);
        // Only where no printer is installed does the dialog offer the file alone; a real
        // printer is never printed on.
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        toFile = printers && name && printers->count() == 1 && name->isVisible();
        if (!toFile) {
            PressDialogKey(d, DialogKey::Escape);
            return;
        }
        name->setFocus();
        TypeIntoDialog(d, target.toStdString());
        EXPECT_EQ(ClickDialogButton(d, "Print"), 0);
    };
    const int rc = PrintCtrl(panel, 19, "", 1, 1);
    if (!toFile)
        GTEST_SKIP() << "a printer is installed: nothing is printed on it";
    EXPECT_EQ(rc, 0);
    QFile pdf(target);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
}

TEST_F(DialogInputTest, WhileABoxIsUpThePanelBehindTakesNoInputAndAfterwardsItDoes)
{
    Rec().panelKeyResult = 1;
    answer = [this](const ShownDialog &d) {
        QTest::keyClick(Window(), Qt::Key_F5);
        QTest::mouseClick(static_cast<QWidget *>(CtrlWidgetForTesting(panel, 2)), Qt::LeftButton);
        EXPECT_TRUE(Rec().events.empty()) << "the owner's callbacks ran under the box";
        PressDialogKey(d, DialogKey::Return);
    };
    Rec().Clear();
    MessagePopup("Warning !", "The width and height that you've set will try to read past the "
                              "end of the file !");
    ASSERT_EQ(shown, 1);
    QTest::keyClick(Window(), Qt::Key_F5);
    EXPECT_EQ(Rec().Of('p', EVENT_KEYPRESS).size(), 1u);
    auto *up = static_cast<QWidget *>(CtrlWidgetForTesting(panel, 2));
    QTest::mouseClick(up, Qt::LeftButton, Qt::NoModifier, up->rect().center());
    EXPECT_EQ(Rec().Of('c', EVENT_COMMIT).size(), 1u);
}

TEST_F(DialogInputTest, AMessageBoxIsWideEnoughForEachLineOfItsText)
{
    const std::vector<std::string> texts = {
        "The width and height that you've set will try to read past the end of the file !",
        "This is a thumbnail view of the entire file.\nThe red box shows the location of the View "
        "Window.\nDouble-click to center and redraw.",
        "Could not read file",
    };
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        answer = [](const ShownDialog &d) {
            auto *box = static_cast<QMessageBox *>(d.widget);
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            const QFontMetrics metrics(label->font());
            const QStringList lines = label->text().split(QLatin1Char('\n'));
            for (const QString &line : lines)
                EXPECT_GE(label->width(), metrics.horizontalAdvance(line)) << line.toStdString();
            // No line wrapped: the label is as high as its lines.
            EXPECT_LT(label->height(), (lines.size() + 1) * metrics.lineSpacing());
            EXPECT_LE(box->frameGeometry().width(), box->screen()->availableGeometry().width());
            PressDialogKey(d, DialogKey::Return);
        };
        MessagePopup("Warning !", text.c_str());
    }
    // A line longer than the screen wraps within it rather than running off it.
    answer = [](const ShownDialog &d) {
        auto *box = static_cast<QMessageBox *>(d.widget);
        EXPECT_LE(box->frameGeometry().width(), box->screen()->availableGeometry().width());
        PressDialogKey(d, DialogKey::Escape);
    };
    std::string longLine;
    for (int i = 0; i < 60; ++i)
        longLine += "word" + std::to_string(i) + " ";
    MessagePopup("Help", longLine.c_str());
}

TEST_F(DialogInputTest, AMessageIsShownAsWrittenNotAsMarkup)
{
    answer = [](const ShownDialog &d) {
        auto *label = static_cast<QWidget *>(d.widget)->findChild<QLabel *>(
            QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        PressDialogKey(d, DialogKey::Return);
    };
    MessagePopup("Error", "<b>map.raw</b> could not be read");
    EXPECT_EQ(last.text, "<b>map.raw</b> could not be read");
}

}  // namespace
