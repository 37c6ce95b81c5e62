// Loading panels, panel attributes, showing, hiding, discarding.

#include "PlatformTestSupport.h"

#include <cmath>

#include "platform/UiControlModel.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace {

// Writes content to a file of the given name in the temporary folder and returns its path. A
// failed open is only a non-fatal expectation, so the path is still returned.
std::string WriteFile(const QTemporaryDir &dir, const char *name, const QByteArray &content)
{
    QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path.toStdString();
}

TEST_F(PanelTest, LoadsAHiddenPanelWithItsSizeTitleAndPosition)
{
    int visible = -1, width = 0, height = 0, left = 0, top = 0, resourceId = 0;
    char title[256];
    // The fixture's panel is resource 1 of the test file, loaded but not yet shown.
    ASSERT_EQ(GetPanelAttribute(panel, ATTR_VISIBLE, &visible), 0);
    EXPECT_EQ(visible, 0);
    GetPanelAttribute(panel, ATTR_WIDTH, &width);
    GetPanelAttribute(panel, ATTR_HEIGHT, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    GetPanelAttribute(panel, ATTR_TITLE, title);
    EXPECT_STREQ(title, "Main panel");
    GetPanelAttribute(panel, ATTR_LEFT, &left);
    GetPanelAttribute(panel, ATTR_TOP, &top);
    EXPECT_EQ(left, 30);
    EXPECT_EQ(top, 40);
    GetPanelAttribute(panel, ATTR_RESOURCE_ID, &resourceId);
    EXPECT_EQ(resourceId, 1);
    char name[64];
    GetPanelAttribute(panel, ATTR_CONSTANT_NAME, name);
    EXPECT_STREQ(name, "PnlMain");
}

TEST_F(PanelTest, EveryLoadMakesANewPanel)
{
    int second = LoadPanel(0, TestUir().c_str(), 1);
    ASSERT_GT(second, 0);
    EXPECT_NE(second, panel);
    // Two loads of the same resource give separate panels: setting control 11 on the second leaves
    // the first at its resource value, 1.
    SetCtrlVal(second, 11, 5);
    int a = 0, b = 0;
    GetCtrlVal(panel, 11, &a);
    GetCtrlVal(second, 11, &b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(DiscardPanel(second), 0);
}

TEST_F(PanelTest, LoadFailuresAreNegativeCodes)
{
    EXPECT_EQ(LoadPanel(0, "NoSuchFile.uir", 1), UIEFileNotFound);
    EXPECT_EQ(LoadPanel(0, TestUir().c_str(), 99), UIEPanelNotInResource);
    // Resource panel 3 names a callback the program does not have, so the whole load fails with
    // UIEUnknownCallback.
    EXPECT_EQ(LoadPanel(0, TestUir().c_str(), 3), UIEUnknownCallback);
    // 12345 is no panel handle, so it is refused as a parent.
    EXPECT_EQ(LoadPanel(12345, TestUir().c_str(), 1), UIEBadPanelHandle);
    QTemporaryDir dir;
    std::string bad = WriteFile(dir, "Bad.uir", "{ not json");
    // The following files are unreadable as resources in four ways: malformed JSON, an unknown
    // control type, a top-level array instead of an object, and an empty file. Each is reported as
    // UIEBadResourceFile.
    EXPECT_EQ(LoadPanel(0, bad.c_str(), 1), UIEBadResourceFile);
    std::string unknownType =
        WriteFile(dir, "Type.uir", R"({"panels":[{"id":1,"controls":[{"id":2,"type":"dial"}]}]})");
    EXPECT_EQ(LoadPanel(0, unknownType.c_str(), 1), UIEBadResourceFile);
    std::string notPanels = WriteFile(dir, "Array.uir", "[1, 2, 3]");
    EXPECT_EQ(LoadPanel(0, notPanels.c_str(), 1), UIEBadResourceFile);
    std::string empty = WriteFile(dir, "Empty.uir", "");
    EXPECT_EQ(LoadPanel(0, empty.c_str(), 1), UIEBadResourceFile);
}

// A resource file is read up to 16 MiB: a panel file padded with blanks to the bound loads, one
// byte more is refused as no resource file, and so is a sparse file of 3 GiB, without reading it.
TEST_F(PanelTest, ResourceFilesPastSixteenMebibytesAreRefused)
{
    QTemporaryDir dir;
    const QByteArray panelFile = R"({"panels":[{"id":1,"width":50,"height":40,"controls":[]}]})";
    // 16 MiB, the largest size that still loads.
    const qint64 bound = 16 * 1024 * 1024;
    const struct {
        const char *name;
        qint64 size;
        bool loads;
    } cases[] = {
        {"AtTheBound.uir", bound, true},
        {"OneByteOver.uir", bound + 1, false},
        {"Sparse3GiB.uir", 3LL << 30, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile(dir, c.name, panelFile);
        // The rest blanks: written for the small ones, a hole in the file for the large one.
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Files up to bound + 1 are padded with real blanks. The 3 GiB one is only grown by
        // resize, which leaves the tail unwritten.
        if (c.size <= bound + 1) {
            f.seek(f.size());
            f.write(QByteArray(c.size - f.size(), ' '));
        } else {
            ASSERT_TRUE(f.resize(c.size));
        }
        f.close();
        // The size is confirmed before loading, so a failed write cannot pass for a refused file.
        ASSERT_EQ(QFileInfo(f).size(), c.size);
        const int p = LoadPanel(0, path.c_str(), 1);
        if (c.loads) {
            EXPECT_GT(p, 0);
            DiscardPanel(p);
        } else {
            EXPECT_EQ(p, UIEBadResourceFile);
        }
    }
}

TEST_F(PanelTest, FindsResourceFilesInTheResourceFolder)
{
    QTemporaryDir dir;
    WriteFile(dir, "Found.uir", R"({"panels":[{"id":7,"width":50,"height":40,"controls":[]}]})");
    // getenv's pointer may not survive setenv, so the old value is copied into 'saved' first.
    const char *old = std::getenv("TESSAVIEW_RESOURCES");
    std::string saved = old ? old : "";
    setenv("TESSAVIEW_RESOURCES", dir.path().toLocal8Bit().constData(), 1);
    // A bare file name is looked up in the folder named by TESSAVIEW_RESOURCES.
    int p = LoadPanel(0, "Found.uir", 7);
    // The old setting is restored before any assertion, so a failure here cannot leave the
    // variable changed for later tests.
    if (old)
        setenv("TESSAVIEW_RESOURCES", saved.c_str(), 1);
    else
        unsetenv("TESSAVIEW_RESOURCES");
    ASSERT_GT(p, 0);
    int width = 0;
    GetPanelAttribute(p, ATTR_WIDTH, &width);
    EXPECT_EQ(width, 50);
    DiscardPanel(p);
}

TEST_F(PanelTest, DisplayAndHide)
{
    int visible = 0;
    EXPECT_EQ(DisplayPanel(panel), 0);
    GetPanelAttribute(panel, ATTR_VISIBLE, &visible);
    EXPECT_EQ(visible, 1);
    EXPECT_TRUE(static_cast<QWidget *>(PanelWidgetForTesting(panel))->isVisible());
    EXPECT_EQ(HidePanel(panel), 0);
    GetPanelAttribute(panel, ATTR_VISIBLE, &visible);
    EXPECT_EQ(visible, 0);
    // Setting ATTR_VISIBLE to 1 shows the panel just as DisplayPanel does.
    EXPECT_EQ(SetPanelAttribute(panel, ATTR_VISIBLE, 1), 0);
    GetPanelAttribute(panel, ATTR_VISIBLE, &visible);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(DisplayPanel(9999), UIEBadPanelHandle);
    // Queued events are processed before checking, so a late size event would still be seen.
    ProcessSystemEvents();
    EXPECT_TRUE(Rec().Of('p', EVENT_PANEL_SIZE).empty());  // showing a panel is no resize
}

TEST_F(PanelTest, LabelsSitBesideTheirControls)
{
    auto *box = static_cast<QWidget *>(CtrlWidgetForTesting(panel, 11));
    QLabel *label = nullptr;
    // The label is found by its text among the direct children of control 11's parent widget.
    for (QLabel *l : box->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (l->text() == QStringLiteral("Zoom"))
            label = l;
    ASSERT_NE(label, nullptr);
    // The label ends at or before the box's left edge, and the two vertical centres differ by at
    // most 2 pixels.
    EXPECT_LE(label->geometry().right(), box->geometry().left());
    EXPECT_LT(std::abs(label->geometry().center().y() - box->geometry().center().y()), 3);
}

// A control type added from outside the built-in files, as a later type file does.
TEST_F(PanelTest, ControlTypesAreAddedByRegistration)
{
    // The type's name matches the "type" field in the resource file, and its style is reported
    // through ATTR_CTRL_STYLE. The value functions just store and return the control's value.
    tvui::ControlType dial;
    dial.name = QStringLiteral("dial");
    dial.style = 99;
    dial.create = [](tvui::Control &, QWidget *parent) -> QWidget * {
        return new QLabel(QStringLiteral("dial"), parent);
    };
    dial.setValue = [](tvui::Control &c, const UiValue &v) {
        c.value = v;
        return 0;
    };
    dial.getValue = [](tvui::Control &c, UiValue &v) {
        v = c.value;
        return 0;
    };
    tvui::RegisterControlType(dial);
    QTemporaryDir dir;
    std::string file = WriteFile(
        dir, "Dial.uir",
        R"({"panels":[{"id":1,"controls":[{"id":2,"type":"dial","left":5,"top":6,"width":30,"height":20}]}]})");
    int p = LoadPanel(0, file.c_str(), 1);
    ASSERT_GT(p, 0);
    int style = 0, width = 0;
    GetCtrlAttribute(p, 2, ATTR_CTRL_STYLE, &style);
    GetCtrlAttribute(p, 2, ATTR_WIDTH, &width);
    EXPECT_EQ(style, 99);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(SetCtrlVal(p, 2, 42), 0);
    int v = 0;
    GetCtrlVal(p, 2, &v);
    EXPECT_EQ(v, 42);
    // Position and size come straight from the resource's left, top, width and height.
    EXPECT_EQ(static_cast<QWidget *>(CtrlWidgetForTesting(p, 2))->geometry(), QRect(5, 6, 30, 20));
    DiscardPanel(p);
}

// A type's own state is made on a control's first use and kept; a control that held another
// type's state gets a fresh one of its own.
TEST(TypeStateTest, IsMadeOnFirstUseKeptAndMadeAnewForAnotherType)
{
    struct Mine {
        int n = 7;
    };
    struct Other {
        double x = 1;
    };
    tvui::Control c;
    EXPECT_EQ(tvui::TypeState<Mine>(c).n, 7);
    tvui::TypeState<Mine>(c).n = 3;
    EXPECT_EQ(tvui::TypeState<Mine>(c).n, 3) << "kept between calls";
    // Assigning an Other to the control's std::any data makes it hold another type's state. The
    // next TypeState call replaces that with a fresh Mine, so n is 7 again.
    c.data = Other{};
    EXPECT_EQ(tvui::TypeState<Mine>(c).n, 7) << "another type's state is replaced";
    EXPECT_NE(std::any_cast<Mine>(&c.data), nullptr);
}

TEST_F(PanelTest, ProgrammaticSizesSendNoSizeEvent)
{
    DisplayPanel(panel);
    // SetPanelSize takes height and then width: 120 high, 250 wide. ATTR_WIDTH then changes the
    // width to 260.
    EXPECT_EQ(SetPanelSize(panel, 120, 250), 0);
    SetPanelAttribute(panel, ATTR_WIDTH, 260);
    ProcessSystemEvents();
    int width = 0, height = 0;
    GetPanelAttribute(panel, ATTR_WIDTH, &width);
    GetPanelAttribute(panel, ATTR_HEIGHT, &height);
    EXPECT_EQ(width, 260);
    EXPECT_EQ(height, 120);
    EXPECT_TRUE(Rec().Of('p', EVENT_PANEL_SIZE).empty());
    // The client area keeps the panel's size below the menu bar.
    auto *client = static_cast<QWidget *>(PanelClientWidgetForTesting(panel));
    EXPECT_EQ(client->width(), 260);
    EXPECT_EQ(client->height(), 120);
}

TEST_F(PanelTest, SizesAndPositionsBeyondTheIntRangeAreRefused)
{
    DisplayPanel(panel);
    SetPanelSize(panel, 120, 250);
    SetPanelPos(panel, 30, 40);
    for (int attribute : {ATTR_WIDTH, ATTR_HEIGHT, ATTR_LEFT, ATTR_TOP}) {
        // 5e9 and -5e9 are beyond the int range and NaN is no number; each is refused without
        // changing the panel.
        for (double bad : {5e9, -5e9, std::nan("")})
            EXPECT_EQ(SetPanelAttribute(panel, attribute, bad), UIEBadAttributeValue)
                << attribute << " " << bad;
        EXPECT_EQ(SetPanelAttribute(panel, attribute, "wide"), UIEWrongType) << attribute;
    }
    int width = 0, height = 0, left = 0, top = 0;
    GetPanelAttribute(panel, ATTR_WIDTH, &width);
    GetPanelAttribute(panel, ATTR_HEIGHT, &height);
    GetPanelAttribute(panel, ATTR_LEFT, &left);
    GetPanelAttribute(panel, ATTR_TOP, &top);
    // The values are still those set before the loop. SetPanelPos took top then left, so top is 30
    // and left is 40.
    EXPECT_EQ(width, 250);
    EXPECT_EQ(height, 120);
    EXPECT_EQ(left, 40);
    EXPECT_EQ(top, 30);
}

TEST_F(PanelTest, AResizeFromOutsideSendsOneSizeEvent)
{
    DisplayPanel(panel);
    auto *window = static_cast<QWidget *>(PanelWidgetForTesting(panel));
    auto *client = static_cast<QWidget *>(PanelClientWidgetForTesting(panel));
    // Height of the menu bar: the window's height less the client area's height.
    const int menu = window->height() - client->height();
    window->resize(333, 222 + menu);
    // Two resizes before events are processed give one size event. The panel reports the last
    // size, 334 by 223, which excludes the menu bar.
    window->resize(334, 223 + menu);
    ProcessSystemEvents();
    EXPECT_EQ(Rec().Of('p', EVENT_PANEL_SIZE).size(), 1u);
    int width = 0, height = 0;
    GetPanelAttribute(panel, ATTR_WIDTH, &width);
    GetPanelAttribute(panel, ATTR_HEIGHT, &height);
    EXPECT_EQ(width, 334);
    EXPECT_EQ(height, 223);
}

TEST_F(PanelTest, TheCloseBoxIsAnEventAndLeavesThePanelOpen)
{
    DisplayPanel(panel);
    auto *window = static_cast<QWidget *>(PanelWidgetForTesting(panel));
    // Closing the window raises EVENT_CLOSE for the panel but leaves the window shown.
    window->close();
    ASSERT_EQ(Rec().Of('p', EVENT_CLOSE).size(), 1u);
    EXPECT_EQ(Rec().Of('p', EVENT_CLOSE)[0].panel, panel);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(PanelTest, DiscardSendsDiscardEventsThenForgetsTheHandle)
{
    EXPECT_EQ(DiscardPanel(panel), 0);
    EXPECT_EQ(Rec().Of('p', EVENT_DISCARD).size(), 1u);
    // Every control with a callback hears of it too.
    EXPECT_GE(Rec().Of('c', EVENT_DISCARD).size(), 5u);
    int width;
    EXPECT_EQ(GetPanelAttribute(panel, ATTR_WIDTH, &width), UIEBadPanelHandle);
    EXPECT_EQ(SetCtrlVal(panel, 11, 2), UIEBadPanelHandle);
    EXPECT_EQ(DiscardPanel(panel), UIEBadPanelHandle);
    // The handle is no longer valid, so the variable is cleared.
    panel = 0;
}

TEST_F(PanelTest, ChildPanelsLiveInTheirParent)
{
    // Resource panel 4 is loaded with the main panel as its parent. Its widget sits in the
    // parent's client area, not in the window itself.
    int child = LoadPanel(panel, TestUir().c_str(), 4);
    ASSERT_GT(child, 0);
    int parent = 0;
    GetPanelAttribute(child, ATTR_PANEL_PARENT, &parent);
    EXPECT_EQ(parent, panel);
    auto *w = static_cast<QWidget *>(PanelWidgetForTesting(child));
    EXPECT_EQ(w->parentWidget(), static_cast<QWidget *>(PanelClientWidgetForTesting(panel)));
    DisplayPanel(panel);
    DisplayPanel(child);
    EXPECT_TRUE(w->isVisible());
    // Discarding the parent discards the child.
    DiscardPanel(panel);
    panel = 0;
    // Discarding the parent made the child's handle invalid as well.
    EXPECT_EQ(DisplayPanel(child), UIEBadPanelHandle);
}

TEST_F(PanelTest, NonSizablePanelsKeepTheSizeTheProgramGives)
{
    int dialog = LoadPanel(0, TestUir().c_str(), 2);
    ASSERT_GT(dialog, 0);
    auto *w = static_cast<QWidget *>(PanelWidgetForTesting(dialog));
    // Resource 2 is not sizable, so its minimum and maximum sizes are equal and the user cannot
    // resize it.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    SetPanelSize(dialog, 150, 220);
    // The program can still resize it: height 150 and width 220 give QSize(220, 150).
    EXPECT_EQ(w->size(), QSize(220, 150));
    int sizable = 1;
    GetPanelAttribute(dialog, ATTR_SIZABLE, &sizable);
    EXPECT_EQ(sizable, 0);
    DiscardPanel(dialog);
}

TEST_F(PanelTest, ActivePanel)
{
    int other = LoadPanel(0, TestUir().c_str(), 2);
    DisplayPanel(panel);
    DisplayPanel(other);
    EXPECT_EQ(SetActivePanel(panel), 0);
    EXPECT_EQ(GetActivePanel(), panel);
    EXPECT_EQ(SetActivePanel(other), 0);
    EXPECT_EQ(GetActivePanel(), other);
    DiscardPanel(other);
    // Discarding the active panel makes some other panel active.
    EXPECT_NE(GetActivePanel(), other);
    EXPECT_EQ(SetActivePanel(424242), UIEBadPanelHandle);
}

TEST_F(PanelTest, ActivatingAHiddenWindowShowsItAndLeavesAHiddenChildHidden)
{
    auto *window = static_cast<QWidget *>(PanelWidgetForTesting(panel));
    ASSERT_FALSE(window->isVisible());
    EXPECT_EQ(SetActivePanel(panel), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(GetActivePanel(), panel);
    int visible = 0;
    GetPanelAttribute(panel, ATTR_VISIBLE, &visible);
    EXPECT_EQ(visible, 1);

    // A hidden child panel of a shown window: the window is activated, the child stays hidden.
    const int child = LoadPanel(panel, TestUir().c_str(), 4);
    ASSERT_GT(child, 0);
    auto *childWidget = static_cast<QWidget *>(PanelWidgetForTesting(child));
    ASSERT_FALSE(childWidget->isVisible());
    EXPECT_EQ(SetActivePanel(child), 0);
    EXPECT_FALSE(childWidget->isVisible());
    EXPECT_EQ(GetActivePanel(), child);

    // A hidden child of a hidden window shows neither.
    HidePanel(panel);
    EXPECT_EQ(SetActivePanel(child), 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(childWidget->isVisible());
    DiscardPanel(child);
}

TEST_F(PanelTest, PopupsAreModalUntilRemoved)
{
    int dialog = LoadPanel(0, TestUir().c_str(), 2);
    DisplayPanel(panel);
    // With no popup installed, RemovePopup reports UIENoPopupInstalled.
    EXPECT_EQ(RemovePopup(0), UIENoPopupInstalled);
    EXPECT_EQ(InstallPopup(dialog), 0);
    auto *w = static_cast<QWidget *>(PanelWidgetForTesting(dialog));
    EXPECT_TRUE(w->isVisible());
    // Installing a popup shows it as application-modal; removing it hides it and makes it
    // non-modal again.
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(RemovePopup(0), 0);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->windowModality(), Qt::NonModal);
    DiscardPanel(dialog);
}

TEST_F(PanelTest, PanelCallbacksAndDataCanBeInstalledInCode)
{
    // The callback is a lambda without captures, passed as a plain function pointer, so it reports
    // through statics. 'calls' is reset because statics outlive a single run of the test.
    static int calls = 0;
    static void *seen = nullptr;
    calls = 0;
    auto cb = [](int, int event, void *data, int, int) -> int {
        if (event == EVENT_CLOSE) {
            ++calls;
            seen = data;
        }
        return 0;
    };
    int marker = 0;
    EXPECT_EQ(InstallPanelCallback(panel, cb, &marker), 0);
    DisplayPanel(panel);
    static_cast<QWidget *>(PanelWidgetForTesting(panel))->close();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, &marker);
    void *data = nullptr;
    // The data pointer given with the callback can be read back as ATTR_CALLBACK_DATA.
    GetPanelAttribute(panel, ATTR_CALLBACK_DATA, &data);
    EXPECT_EQ(data, &marker);
}

TEST_F(PanelTest, DroppedFilesReachThePanelCallback)
{
    static std::vector<std::string> got;
    got.clear();
    auto cb = [](int, int event, void *, int d1, int) -> int {
        if (event == EVENT_FILES_DROPPED)
            for (char **f = GetDroppedFiles(d1); *f; ++f)
                got.emplace_back(*f);
        return 0;
    };
    InstallPanelCallback(panel, cb, nullptr);
    EXPECT_EQ(EnableDragAndDrop(panel), 0);
    EXPECT_TRUE(static_cast<QWidget *>(PanelWidgetForTesting(panel))->acceptDrops());
    DropFilesForTesting(panel, {"/tmp/a.raw", "/tmp/b.raw", "/tmp/c.raw"});
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "/tmp/a.raw");
    static std::vector<std::string> list;
    auto listed = [](int, int event, void *, int d1, int) -> int {
        if (event == EVENT_FILES_DROPPED)
            list = GetDroppedFileList(d1);
        return 0;
    };
    // Installing a second callback replaces the first. GetDroppedFileList gives the same names as
    // a vector, and a non-ASCII name with a space arrives unchanged.
    InstallPanelCallback(panel, listed, nullptr);
    DropFilesForTesting(panel, {"/tmp/ä b.raw"});
    EXPECT_EQ(list, (std::vector<std::string>{"/tmp/ä b.raw"}));
    // For an unknown drop id the array is empty, so its first entry is the null terminator.
    EXPECT_EQ(GetDroppedFiles(12345)[0], nullptr);
}

TEST_F(PanelTest, FilesDroppedOnTheWindowArriveAsFullLocalPaths)
{
    static std::vector<std::vector<std::string>> drops;
    drops.clear();
    InstallPanelCallback(
        panel,
        [](int, int event, void *, int d1, int) -> int {
            if (event == EVENT_FILES_DROPPED)
                drops.push_back(GetDroppedFileList(d1));
            return 0;
        },
        nullptr);
    auto *window = static_cast<QWidget *>(PanelWidgetForTesting(panel));
    // Sends a drag-enter and then a drop, in the order a real drag delivers them.
    auto drop = [window](const QList<QUrl> &urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    };
    // The drop holds a local path with "..", a remote URL and a local path with a non-ASCII name.
    const QList<QUrl> urls = {QUrl::fromLocalFile(QStringLiteral("/tmp/data/../a.raw")),
                              QUrl(QStringLiteral("https://example.org/b.raw")),
                              QUrl::fromLocalFile(QString::fromUtf8("/tmp/\xC3\xA4 b.raw"))};
    drop(urls);
    EXPECT_TRUE(drops.empty()) << "drops are off until enabled";
    ASSERT_EQ(EnableDragAndDrop(panel), 0);
    drop(urls);
    ASSERT_EQ(drops.size(), 1u);
    // Only local files are passed on, with ".." resolved into a full path. The remote URL is left
    // out.
    EXPECT_EQ(drops[0], (std::vector<std::string>{"/tmp/a.raw", "/tmp/\xC3\xA4 b.raw"}));
    drop({QUrl(QStringLiteral("https://example.org/only.raw"))});
    EXPECT_EQ(drops.size(), 1u) << "a drop without local files raises nothing";
    ASSERT_EQ(DisableDragAndDrop(panel), 0);
    drop(urls);
    // After DisableDragAndDrop the window ignores drops again.
    EXPECT_EQ(drops.size(), 1u);
}

TEST(Startup, InitialisesOnceAndKeepsNumbersInTheCLocale)
{
    char *argv[] = {nullptr};
    // InitCVIRTEEx returns 1 on success.
    EXPECT_EQ(InitCVIRTEEx(nullptr, argv, nullptr), 1);
    // Numbers stay in the C locale, so decimals are read and written with a point.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

}  // namespace
