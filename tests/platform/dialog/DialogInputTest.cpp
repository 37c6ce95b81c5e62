// Popups answered by a person's keys and clicks: every kind closes with its buttons and its
// keys while a panel's window owns it, also with a popup panel installed behind it; the panel
// takes input again afterwards; message boxes are wide enough for their lines.

#include "PlatformTestSupport.h"

#include "platform/testing/DialogInput.h"
#include "platform/testing/TestResponder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <climits>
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

// A folder of the temporary one whose path is `bytes` long, made on disk (names of at most 200
// bytes: every one the file system takes).
// Types `typed` into the file dialog `d` and presses Return. When the dialog stays open (the name
// refused), gives back what its name field still holds and leaves the dialog with Esc; otherwise
// gives back "".
std::string TypeAndReturn(const ShownDialog &d, const std::string &typed)
{
    TypeIntoDialog(d, typed);
    PressDialogKey(d, DialogKey::Return);
    if (!DialogIsOpen(d))
        return {};
    auto *edit =
        static_cast<QDialog *>(d.widget)->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    std::string left = edit ? edit->text().toStdString() : std::string();
    PressDialogKey(d, DialogKey::Escape);
    return left;
}

std::string FolderOfLength(const QString &base, std::size_t bytes)
{
    std::string path = base.toStdString();
    while (path.size() < bytes) {
        const std::size_t left = bytes - path.size() - 1;
        // A last name of at least one byte: the step before it leaves two at least.
        const std::size_t name = left > 200 ? std::min<std::size_t>(200, left - 2) : left;
        path += "/" + std::string(name, 'd');
    }
    EXPECT_TRUE(QDir().mkpath(QString::fromStdString(path)));
    return path;
}

// Long paths are taken whole by the dialogs; one longer than the caller can hold is refused with
// a message, and the name typed stays in the dialog. Before, the 1024-byte buffer cut the path,
// which named another file (a neighbour of the name typed, or a file in a parent folder).
TEST_F(DialogInputTest, ALongPathIsTakenWholeOrRefusedWithAMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // notes.txt in a folder of 1013 bytes; notes.txt.wpt beside it is a path of 1027.
    const std::string folder = FolderOfLength(dir.path(), 1013);
    QFile neighbour(QString::fromStdString(folder + "/notes.txt"));
    ASSERT_TRUE(neighbour.open(QIODevice::WriteOnly));
    neighbour.close();
    const std::string beside = folder + "/notes.txt.wpt";
    ASSERT_EQ(beside.size(), 1027u);
    std::string overLimit = dir.path().toStdString();
    while (overLimit.size() < PATH_MAX + 10)
        overLimit += "/" + std::string(200, 'e');
    overLimit += "/view.png";
    std::string exactLimit = folder + "/";
    exactLimit += std::string(FileSelectPathBytes - 1 - exactLimit.size(), 'n');
    ASSERT_EQ(exactLimit.size(), 1023u);

    struct Case {
        const char *what;
        std::string typed;
        bool inString;  // asked for into a string, else into a buffer of FileSelectPathBytes
        int result;
        bool refused;
    } cases[] = {
        {"1027 bytes into a string", beside, true, VAL_NEW_FILE_SELECTED, false},
        {"1023 bytes into a buffer", exactLimit, false, VAL_NEW_FILE_SELECTED, false},
        {"1027 bytes into a buffer", beside, false, VAL_NO_FILE_SELECTED, true},
        {"longer than the system takes, into a string", overLimit, true, VAL_NO_FILE_SELECTED,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        shown = 0;
        std::vector<ShownDialog> boxes;
        std::string leftTyped;
        answer = [&](const ShownDialog &d) {
            if (d.kind != ShownDialog::FileSelect) {
                boxes.push_back(d);
                PressDialogKey(d, DialogKey::Return);
                return;
            }
            leftTyped = TypeAndReturn(d, c.typed);
        };
        std::string chosen = "untouched";
        if (c.inString) {
            EXPECT_EQ(FileSelectPopup(std::string(), "*.wpt", "*.wpt", "Save", VAL_SAVE_BUTTON, 0,
                                      0, 1, 1, chosen),
                      c.result);
        } else {
            std::vector<char> path(FileSelectPathBytes, 'x');
            EXPECT_EQ(FileSelectPopup("", "*.wpt", "*.wpt", "Save", VAL_SAVE_BUTTON, 0, 0, 1, 1,
                                      path.data()),
                      c.result);
            chosen = path.data();
        }
        if (c.refused) {
            EXPECT_EQ(chosen, "");
            ASSERT_EQ(boxes.size(), 1u) << "a message says why";
            EXPECT_NE(boxes[0].text.find("longer than"), std::string::npos) << boxes[0].text;
            EXPECT_EQ(leftTyped, c.typed) << "the name typed stays for the user to mend";
        } else {
            EXPECT_EQ(chosen, c.typed);
            EXPECT_TRUE(boxes.empty());
        }
    }
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder + "/notes.txt")));
}

// A typed name is the name, double quotes and all: Qt's dialog would read them as quoting a
// list of names and take the part between them, a file in another folder.
TEST_F(DialogInputTest, ANameWithDoubleQuotesIsTakenAsTyped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    QFile existing(QString::fromStdString(folder + "/x\"y\".raw"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("0123");
    existing.close();
    QFile replaced(QString::fromStdString(folder + "/old\"name.png"));
    ASSERT_TRUE(replaced.open(QIODevice::WriteOnly));
    replaced.close();
    struct Case {
        const char *what;
        int button;
        std::string typed;
        std::vector<DialogKey> boxKeys;  // the answers to the boxes over the dialog
        int result;
        std::string chosen;
    } cases[] = {
        {"a new name saved",
         VAL_SAVE_BUTTON,
         folder + "/a\"b.png",
         {},
         VAL_NEW_FILE_SELECTED,
         folder + "/a\"b.png"},
        {"a name of quotes only saved",
         VAL_SAVE_BUTTON,
         folder + "/\"\".png",
         {},
         VAL_NEW_FILE_SELECTED,
         folder + "/\"\".png"},
        {"a name in the dialog's folder saved",
         VAL_SAVE_BUTTON,
         "c\"d.png",
         {},
         VAL_NEW_FILE_SELECTED,
         folder + "/c\"d.png"},
        {"an existing file opened",
         VAL_LOAD_BUTTON,
         folder + "/x\"y\".raw",
         {},
         VAL_EXISTING_FILE_SELECTED,
         folder + "/x\"y\".raw"},
        {"an existing file replaced",
         VAL_SAVE_BUTTON,
         folder + "/old\"name.png",
         {DialogKey::Return},
         VAL_EXISTING_FILE_SELECTED,
         folder + "/old\"name.png"},
        {"an existing file kept",
         VAL_SAVE_BUTTON,
         folder + "/old\"name.png",
         {DialogKey::Escape},
         VAL_NO_FILE_SELECTED,
         ""},
        {"a missing file not opened",
         VAL_LOAD_BUTTON,
         folder + "/no\"such.raw",
         {DialogKey::Return},
         VAL_NO_FILE_SELECTED,
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t boxes = 0;
        answer = [&](const ShownDialog &d) {
            if (d.kind != ShownDialog::FileSelect) {
                ASSERT_LT(boxes, c.boxKeys.size()) << "a box \"" << d.text << "\"";
                EXPECT_NE(d.text.find(
                              QFileInfo(QString::fromStdString(c.typed)).fileName().toStdString()),
                          std::string::npos)
                    << "the box names the file: " << d.text;
                PressDialogKey(d, c.boxKeys[boxes++]);
                return;
            }
            TypeIntoDialog(d, c.typed);
            PressDialogKey(d, DialogKey::Return);
            if (DialogIsOpen(d))
                PressDialogKey(d, DialogKey::Escape);
        };
        std::string chosen = "untouched";
        EXPECT_EQ(FileSelectPopup(folder, "*.png;*.raw", "*.png;*.raw", "Choose", c.button, 0, 0, 1,
                                  1, chosen),
                  c.result);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(boxes, c.boxKeys.size());
    }
}

// The dialog asks its questions of the file it returns: a name that reaches an existing file
// through a slash or a ".." is asked about as that file, a name ending in a slash names a folder,
// and a new name longer than a folder can hold stays in the dialog with a message.
TEST_F(DialogInputTest, ANameIsCheckedAsTheFileItNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string existing = folder + "/exists.raw";
    QFile file(QString::fromStdString(existing));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0123");
    file.close();
    const std::string longest = std::string(251, 'n') + ".png";  // 255 bytes: a name of its own
    const std::string tooLong = std::string(252, 'n') + ".png";  // 256 bytes
    struct Case {
        const char *what;
        int button;
        std::string typed;
        std::vector<std::pair<std::string, DialogKey>> boxes;  // a text each box holds, its answer
        int result;
        std::string chosen;
    } cases[] = {
        {"an existing file behind a slash, kept",
         VAL_SAVE_BUTTON,
         "exists.raw/",
         {{"Folder not found", DialogKey::Return}},
         VAL_NO_FILE_SELECTED,
         ""},
        {"an existing file behind a slash, opened",
         VAL_LOAD_BUTTON,
         "exists.raw/",
         {{"Folder not found", DialogKey::Return}},
         VAL_NO_FILE_SELECTED,
         ""},
        {"a new name ending in a slash",
         VAL_SAVE_BUTTON,
         "newdir/",
         {{"Folder not found", DialogKey::Return}},
         VAL_NO_FILE_SELECTED,
         ""},
        {"an existing file through a missing folder's .., kept",
         VAL_SAVE_BUTTON,
         "nofolder/../exists.raw",
         {{"exists.raw already exists", DialogKey::Escape}},
         VAL_NO_FILE_SELECTED,
         ""},
        {"an existing file through a missing folder's .., replaced",
         VAL_SAVE_BUTTON,
         "nofolder/../exists.raw",
         {{"exists.raw already exists", DialogKey::Return}},
         VAL_EXISTING_FILE_SELECTED,
         existing},
        {"a new name of 255 bytes",
         VAL_SAVE_BUTTON,
         longest,
         {},
         VAL_NEW_FILE_SELECTED,
         folder + "/" + longest},
        {"a new name of 256 bytes",
         VAL_SAVE_BUTTON,
         tooLong,
         {{"256 bytes long", DialogKey::Return}},
         VAL_NO_FILE_SELECTED,
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t boxes = 0;
        std::string leftTyped;
        answer = [&](const ShownDialog &d) {
            if (d.kind != ShownDialog::FileSelect) {
                ASSERT_LT(boxes, c.boxes.size()) << "a box \"" << d.text << "\"";
                EXPECT_NE(d.text.find(c.boxes[boxes].first), std::string::npos) << d.text;
                PressDialogKey(d, c.boxes[boxes++].second);
                return;
            }
            leftTyped = TypeAndReturn(d, c.typed);
        };
        std::string chosen = "untouched";
        EXPECT_EQ(FileSelectPopup(folder, "*.png;*.raw", "*.png;*.raw", "Choose", c.button, 0, 0, 1,
                                  1, chosen),
                  c.result);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(boxes, c.boxes.size());
        if (c.result == VAL_NO_FILE_SELECTED) {
            EXPECT_EQ(leftTyped, c.typed) << "the name typed stays for the user to mend";
        }
    }
    QFile kept(QString::fromStdString(existing));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("0123"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("exists.raw")})
        << "nothing was made";
}

// A folder clicked in the list after a name was typed is entered by the dialog's button (which
// then reads Open), as the dialog's own rule has it; a save then goes into that folder under the
// name typed. A file clicked in the list is that file.
TEST_F(DialogInputTest, AFolderPickedInTheListIsEnteredAndAFileIsTaken)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.path();
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/folder")));
    for (const QString &name : {QStringLiteral("top.raw"), QStringLiteral("picked.raw"),
                                QStringLiteral("folder/inner.raw")}) {
        QFile f(base + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0123");
    }
    // Clicks the item in the dialog's view of the folder (the list or the details, whichever is
    // shown), once the folder has been read from the disk.
    const auto clickItem = [](const ShownDialog &d, const QString &name) {
        QAbstractItemView *view = nullptr;
        for (auto *v : static_cast<QDialog *>(d.widget)->findChildren<QAbstractItemView *>())
            if (v->isVisible()
                && (v->objectName() == QLatin1String("listView")
                    || v->objectName() == QLatin1String("treeView")))
                view = v;
        ASSERT_NE(view, nullptr);
        QModelIndex item;
        for (int tries = 0; tries < 250 && !item.isValid(); ++tries) {
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                if (view->model()->index(row, 0, root).data().toString() == name)
                    item = view->model()->index(row, 0, root);
            if (!item.isValid())
                QTest::qWait(20);
        }
        ASSERT_TRUE(item.isValid()) << name.toStdString() << " is never listed";
        // A person's click gives the view the keyboard focus, which the test's click does not.
        view->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(item).center());
    };
    struct Case {
        const char *what;
        int button;
        std::string typed;
        QString clicked;
        const char *then;  // the button pressed after the dialog entered the folder, or nullptr
        int result;
        QString chosen;
    } cases[] = {
        {"save: the folder entered, the name saved in it", VAL_SAVE_BUTTON, "view.png",
         QStringLiteral("folder"), "Save", VAL_NEW_FILE_SELECTED,
         base + QStringLiteral("/folder/view.png")},
        {"open: the folder entered", VAL_LOAD_BUTTON, "top.raw", QStringLiteral("folder"), nullptr,
         VAL_NO_FILE_SELECTED, QString()},
        {"open: a file clicked after another was typed", VAL_LOAD_BUTTON, "top.raw",
         QStringLiteral("picked.raw"), nullptr, VAL_EXISTING_FILE_SELECTED,
         base + QStringLiteral("/picked.raw")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string entered;
        answer = [&](const ShownDialog &d) {
            if (d.kind != ShownDialog::FileSelect) {
                ADD_FAILURE() << "a box \"" << d.text << "\"";
                PressDialogKey(d, DialogKey::Escape);
                return;
            }
            auto *dialog = static_cast<QFileDialog *>(d.widget);
            TypeIntoDialog(d, c.typed);
            clickItem(d, c.clicked);
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            ASSERT_NE(buttons, nullptr);
            QAbstractButton *accept = buttons->buttons().first();
            QTest::mouseClick(accept, Qt::LeftButton, Qt::NoModifier, accept->rect().center());
            if (!DialogIsOpen(d))
                return;
            entered = dialog->directory().absolutePath().toStdString();
            if (c.then) {
                EXPECT_EQ(ClickDialogButton(d, c.then), 0);
            }
            if (DialogIsOpen(d))
                PressDialogKey(d, DialogKey::Escape);
        };
        std::string chosen = "untouched";
        EXPECT_EQ(FileSelectPopup(base.toStdString(), "*.png;*.raw", "*.png;*.raw", "Choose",
                                  c.button, 0, 0, 1, 1, chosen),
                  c.result);
        EXPECT_EQ(chosen, c.chosen.toStdString());
        if (c.clicked == QLatin1String("folder")) {
            EXPECT_EQ(entered, (base + QStringLiteral("/folder")).toStdString());
        }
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
