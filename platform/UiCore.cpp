// Start-up, the event loop, event dispatch, panels and popups.

#include "platform/UiInternal.h"

#include <QCloseEvent>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>

namespace tvui {

// ---------------------------------------------------------------------------------------
// Texts: UTF-8 on our side of the layer.

QString FromLocal(const char *text) { return text ? QString::fromUtf8(text) : QString(); }
QString FromLocal(const std::string &text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string ToLocal(const QString &text) { return text.toStdString(); }

QColor ToQColor(int color) { return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF); }
int FromQColor(const QColor &color) { return MakeColor(color.red(), color.green(), color.blue()); }

// ---------------------------------------------------------------------------------------
// State and lookups

State &S()
{
    static State state;
    return state;
}

Panel *FindPanel(int handle)
{
    auto it = S().panels.find(handle);
    return it == S().panels.end() ? nullptr : it->second.get();
}

Control *FindCtrl(int panel, int control)
{
    Panel *p = FindPanel(panel);
    if (!p) return nullptr;
    auto it = p->controls.find(control);
    return it == p->controls.end() ? nullptr : it->second.get();
}

MenuBar *FindMenuBar(int handle)
{
    auto it = S().menuBars.find(handle);
    return it == S().menuBars.end() ? nullptr : it->second.get();
}

bool LocateWidget(QWidget *widget, int *panel, int *control)
{
    int ctrl = 0;
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (ctrl == 0) {
            QVariant vc = w->property("tvCtrl");
            if (vc.isValid()) ctrl = vc.toInt();
        }
        QVariant vp = w->property("tvPanel");
        if (vp.isValid()) {
            *panel = vp.toInt();
            *control = ctrl;
            return FindPanel(*panel) != nullptr;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Dispatch

namespace {
struct ModifierScope {
    Qt::KeyboardModifiers saved;
    explicit ModifierScope(Qt::KeyboardModifiers m) : saved(S().eventModifiers)
    {
        S().eventModifiers = m;
        ++S().dispatchDepth;
    }
    ~ModifierScope()
    {
        S().eventModifiers = saved;
        --S().dispatchDepth;
    }
};

bool PanelEnabled(int panel)
{
    Panel *p = FindPanel(panel);
    return p && p->window && p->window->isEnabled();
}
} // namespace

int CallCtrl(int panel, int control, int event, int eventData1, int eventData2)
{
    Control *c = FindCtrl(panel, control);
    if (!c) return 0;
    // A link may unchain itself or discard the control: go by copies and look again.
    const std::vector<ChainLink> chain = c->chain;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!it->fn) continue;
        if (int rc = it->fn(panel, control, event, it->data, eventData1, eventData2)) return rc;
        c = FindCtrl(panel, control);
        if (!c) return 0;
    }
    if (!c->callback) return 0;
    CtrlCallbackPtr fn = c->callback;
    void *data = c->callbackData;
    return fn(panel, control, event, data, eventData1, eventData2);
}

int CallPanel(int panel, int event, int eventData1, int eventData2)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->callback) return 0;
    PanelCallbackPtr fn = p->callback;
    void *data = p->callbackData;
    return fn(panel, event, data, eventData1, eventData2);
}

bool LoopEventsAllowed(int panel)
{
    const State &s = S();
    if (s.modalBoxes > 0) return false;
    if (s.popups.empty()) return true;
    for (Panel *p = FindPanel(panel); p; p = FindPanel(p->parent)) {
        if (p->handle == s.popups.back()) return true;
    }
    return false;
}

bool DispatchKey(int panel, int control, int keyCode)
{
    if (!LoopEventsAllowed(panel)) return true;
    if (!PanelEnabled(panel)) return false;
    if (control) {
        Control *c = FindCtrl(panel, control);
        if (c && !c->dimmed && CallCtrl(panel, control, EVENT_KEYPRESS, keyCode, 0)) return true;
    }
    if (CallPanel(panel, EVENT_KEYPRESS, keyCode, 0)) return true;
    // The shortcuts of the panel's menu bar, or of the nearest parent panel's.
    for (Panel *p = FindPanel(panel); p; p = FindPanel(p->parent)) {
        if (p->menuBar) return DispatchMenuShortcut(p->menuBar, keyCode);
    }
    return false;
}

int KeyCodeFromQt(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    int mods = 0;
    if (modifiers & Qt::ControlModifier) mods |= VAL_MENUKEY_MODIFIER;
    if (modifiers & Qt::AltModifier) mods |= VAL_UNDERLINE_MODIFIER;
    const int shift = (modifiers & Qt::ShiftModifier) ? VAL_SHIFT_MODIFIER : 0;
    int vkey = 0;
    switch (key) {
    case Qt::Key_Backspace: vkey = VAL_BACKSPACE_VKEY; break;
    case Qt::Key_Delete: vkey = VAL_FWD_DELETE_VKEY; break;
    case Qt::Key_Insert: vkey = VAL_INSERT_VKEY; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: vkey = VAL_TAB_VKEY; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: vkey = VAL_ENTER_VKEY; break;
    case Qt::Key_Up: vkey = VAL_UP_ARROW_VKEY; break;
    case Qt::Key_Down: vkey = VAL_DOWN_ARROW_VKEY; break;
    case Qt::Key_Left: vkey = VAL_LEFT_ARROW_VKEY; break;
    case Qt::Key_Right: vkey = VAL_RIGHT_ARROW_VKEY; break;
    case Qt::Key_Escape: vkey = VAL_ESC_VKEY; break;
    case Qt::Key_Home: vkey = VAL_HOME_VKEY; break;
    case Qt::Key_End: vkey = VAL_END_VKEY; break;
    case Qt::Key_PageUp: vkey = VAL_PAGE_UP_VKEY; break;
    case Qt::Key_PageDown: vkey = VAL_PAGE_DOWN_VKEY; break;
    default:
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12) vkey = VAL_F1_VKEY + (key - Qt::Key_F1) * 0x100;
        break;
    }
    if (vkey) return vkey | mods | shift;
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
        key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
        return 0;
    if (mods) {
        // With Ctrl or Alt the text is a control character or nothing: go by the key.
        if (key >= 0x20 && key < 0x7F) return mods | shift | key;
        if (key >= 0xA0 && key <= 0xFF) return mods | shift | key;
        return 0;
    }
    if (!text.isEmpty()) {
        // Characters as their code point (Latin-1 range); others are no key code.
        const char16_t ch = text[0].unicode();
        if (ch >= 0x20 && ch != 0x7F && ch <= 0xFF) return ch;
        return 0;
    }
    if (key >= 0x20 && key < 0x7F) {
        if (key >= 'A' && key <= 'Z' && !shift) return key + ('a' - 'A');
        return key;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// The application: every key press and mouse press passes here once, before the widget
// that receives it, so that the callbacks see it first and can swallow it.

namespace {
class Application : public QApplication {
public:
    Application(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // The callback may discard the receiver's panel and run a loop of its own, in
            // which the widgets are deleted: then the event has nowhere left to go.
            const QPointer<QObject> alive(receiver);
            const bool swallowed = event->type() == QEvent::KeyPress
                                       ? HandleKey(receiver, static_cast<QKeyEvent *>(event))
                                       : HandleMouse(receiver, static_cast<QMouseEvent *>(event));
            if (swallowed || !alive) return true;
            break;
        }
        default:
            break;
        }
        return QApplication::notify(receiver, event);
    }

private:
    static bool Ours(QObject *receiver, QWidget **widget, int *panel, int *control)
    {
        if (!receiver->isWidgetType()) return false;
        QWidget *w = static_cast<QWidget *>(receiver);
        if (qobject_cast<QMenu *>(w) || qobject_cast<QMenuBar *>(w)) return false;
        if (!LocateWidget(w, panel, control)) return false;
        *widget = w;
        return true;
    }

    static bool HandleKey(QObject *receiver, QKeyEvent *event)
    {
        QWidget *w;
        int panel, control;
        if (!Ours(receiver, &w, &panel, &control)) return false;
        int code = KeyCodeFromQt(event->key(), event->modifiers(), event->text());
        if (!code) return false;
        ModifierScope scope(event->modifiers());
        return DispatchKey(panel, control, code);
    }

    static bool HandleMouse(QObject *receiver, QMouseEvent *event)
    {
        QWidget *w;
        int panel, control;
        if (!Ours(receiver, &w, &panel, &control)) return false;
        const bool dbl = event->type() == QEvent::MouseButtonDblClick;
        int ev;
        if (event->button() == Qt::LeftButton)
            ev = dbl ? EVENT_LEFT_DOUBLE_CLICK : EVENT_LEFT_CLICK;
        else if (event->button() == Qt::RightButton)
            ev = dbl ? EVENT_RIGHT_DOUBLE_CLICK : EVENT_RIGHT_CLICK;
        else
            return false;
        Panel *p = FindPanel(panel);
        if (!LoopEventsAllowed(panel)) return true;
        if (!p->client || !PanelEnabled(panel)) return false;
        QPoint pos = (w == p->client || p->client->isAncestorOf(w))
                         ? w->mapTo(p->client, event->position().toPoint())
                         : p->client->mapFromGlobal(event->globalPosition().toPoint());
        ModifierScope scope(event->modifiers());
        if (control) {
            Control *c = FindCtrl(panel, control);
            if (!c || c->dimmed) return false;
            return CallCtrl(panel, control, ev, pos.y(), pos.x()) != 0;
        }
        return CallPanel(panel, ev, pos.y(), pos.x()) != 0;
    }
};

class KeyDispatchEvent : public QEvent {
public:
    static QEvent::Type Kind()
    {
        static int type = QEvent::registerEventType();
        return static_cast<QEvent::Type>(type);
    }
    explicit KeyDispatchEvent(int code) : QEvent(Kind()), code(code) {}
    int code;
};

class SizeDispatchEvent : public QEvent {
public:
    static QEvent::Type Kind()
    {
        static int type = QEvent::registerEventType();
        return static_cast<QEvent::Type>(type);
    }
    SizeDispatchEvent() : QEvent(Kind()) {}
};

} // namespace

bool HeadlessPlatform()
{
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

namespace {

// The offscreen platform cannot raise windows and says so at every call.
void Raise(QWidget *w)
{
    if (!HeadlessPlatform()) w->raise();
}

QtMessageHandler g_previousHandler = nullptr;
void FilterMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (g_previousHandler) g_previousHandler(type, context, message);
    else std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

QWidget *DialogOwner()
{
    Panel *p = FindPanel(S().activePanel);
    return p && p->window && p->window->isVisible() ? p->window.data() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Panel windows

PanelWindow::PanelWindow(int handle, QWidget *parent) : QWidget(parent), handle(handle)
{
    setProperty("tvPanel", handle);
}

void LayoutPanel(Panel &p)
{
    if (!p.window) return;
    const QSize size = p.window->size();
    MenuBar *mb = FindMenuBar(p.menuBar);
    if (mb && mb->bar) mb->bar->setGeometry(0, 0, size.width(), p.menuHeight);
    if (p.client) p.client->setGeometry(0, p.menuHeight, size.width(), std::max(0, size.height() - p.menuHeight));
}

void ResizePanelWindow(Panel &p)
{
    p.expectedWindowSize = QSize(p.width, p.height + p.menuHeight);
    if (!p.sizable && p.window->isWindow()) p.window->setFixedSize(p.expectedWindowSize);
    else p.window->resize(p.expectedWindowSize);
    LayoutPanel(p);
}

void PanelWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Panel *p = FindPanel(handle);
    if (!p) return;
    LayoutPanel(*p);
    if (event->size() == p->expectedWindowSize) return;
    // A size the program did not set: the user (or the window system) resized the panel.
    p->expectedWindowSize = event->size();
    p->width = event->size().width();
    p->height = std::max(0, event->size().height() - p->menuHeight);
    if (!p->sizePending) {
        p->sizePending = true;
        QCoreApplication::postEvent(this, new SizeDispatchEvent);
    }
}

void PanelWindow::closeEvent(QCloseEvent *event)
{
    // A panel is only ever closed by the program; the close box is an event for it.
    event->ignore();
    if (FindPanel(handle) && PanelEnabled(handle) && LoopEventsAllowed(handle)) CallPanel(handle, EVENT_CLOSE, 0, 0);
}

void PanelWindow::dragEnterEvent(QDragEnterEvent *event)
{
    Panel *p = FindPanel(handle);
    if (p && p->dragDrop && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void PanelWindow::dragMoveEvent(QDragMoveEvent *event)
{
    Panel *p = FindPanel(handle);
    if (p && p->dragDrop && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void PanelWindow::dropEvent(QDropEvent *event)
{
    Panel *p = FindPanel(handle);
    if (!p || !p->dragDrop) return;
    std::vector<std::string> paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile()) paths.push_back(ToLocal(QFileInfo(url.toLocalFile()).absoluteFilePath()));
    }
    if (paths.empty() || !LoopEventsAllowed(handle)) return;
    event->acceptProposedAction();
    DropFilesForTesting(handle, paths);
}

bool PanelWindow::event(QEvent *event)
{
    if (event->type() == KeyDispatchEvent::Kind()) {
        int code = static_cast<KeyDispatchEvent *>(event)->code;
        int panel = handle, control = 0;
        QWidget *focus = QApplication::focusWidget();
        int fp = 0, fc = 0;
        if (focus && LocateWidget(focus, &fp, &fc) && fp == handle) control = fc;
        DispatchKey(panel, control, code);
        return true;
    }
    if (event->type() == SizeDispatchEvent::Kind()) {
        Panel *p = FindPanel(handle);
        if (p && !LoopEventsAllowed(handle)) {
            // Held back until the popup or box is gone; the sizes coalesce meanwhile.
            QPointer<PanelWindow> self(this);
            QTimer::singleShot(50, [self] {
                if (self) QCoreApplication::postEvent(self, new SizeDispatchEvent);
            });
        } else if (p) {
            p->sizePending = false;
            CallPanel(handle, EVENT_PANEL_SIZE, 0, 0);
        }
        return true;
    }
    if (event->type() == QEvent::WindowActivate && isWindow() && FindPanel(handle)) {
        S().activePanel = handle;
    }
    return QWidget::event(event);
}

} // namespace tvui

using namespace tvui;

// ---------------------------------------------------------------------------------------
// Callback registry

void RegisterCtrlCallback(const char *name, CtrlCallbackPtr fn) { S().ctrlCallbacks[name] = fn; }
void RegisterPanelCallback(const char *name, PanelCallbackPtr fn) { S().panelCallbacks[name] = fn; }
void RegisterMenuCallback(const char *name, MenuCallbackPtr fn) { S().menuCallbacks[name] = fn; }

void RegisterCallbacks(CallbackTable table)
{
    for (std::size_t i = 0; i < table.count; i++) {
        const CallbackEntry &row = table.rows[i];
        if (row.ctrl)
            RegisterCtrlCallback(row.name, row.ctrl);
        else if (row.panel)
            RegisterPanelCallback(row.name, row.panel);
        else if (row.menu)
            RegisterMenuCallback(row.name, row.menu);
    }
}

// ---------------------------------------------------------------------------------------
// Start-up and the loop

int InitCVIRTEEx(void *, char *argv[], void *)
{
    State &s = S();
    if (s.initialized) return 1;
    if (!QCoreApplication::instance()) {
        s.args.clear();
        if (argv) {
            for (char **a = argv; *a; ++a) s.args.emplace_back(*a);
        }
        if (s.args.empty()) s.args.emplace_back("tessaview");
        for (auto &a : s.args) s.argvPtrs.push_back(a.data());
        s.argvPtrs.push_back(nullptr);
        s.argc = static_cast<int>(s.args.size());
        new Application(s.argc, s.argvPtrs.data());
    } else if (!dynamic_cast<Application *>(QCoreApplication::instance())) {
        // An application made elsewhere would not route input to the callbacks.
        return 0;
    }
    // Qt switches the C library to the user's locale; numbers are read and written in C.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    g_previousHandler = qInstallMessageHandler(FilterMessages);
    s.initialized = true;
    return 1;
}

int RunUserInterface()
{
    if (!S().initialized) return UIENotInitialized;
    QEventLoop loop;
    S().loops.push_back(&loop);
    int rc = loop.exec();
    auto &loops = S().loops;
    for (auto it = loops.begin(); it != loops.end(); ++it) {
        if (*it == &loop) {
            loops.erase(it);
            break;
        }
    }
    return rc;
}

int QuitUserInterface(int code)
{
    ++S().quitCount;
    S().lastQuitCode = code;
    if (!S().loops.empty()) S().loops.back()->exit(code);
    return 0;
}

int ProcessSystemEvents()
{
    if (!S().initialized) return UIENotInitialized;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return 0;
}

int UserInterfaceLoopDepth() { return static_cast<int>(S().loops.size()); }
int UserInterfaceQuitCount() { return S().quitCount; }
int UserInterfaceLastQuitCode() { return S().lastQuitCode; }

// ---------------------------------------------------------------------------------------
// Panels

int DisplayPanel(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window) return UIEBadPanelHandle;
    p->window->show();
    Raise(p->window);
    return 0;
}

int HidePanel(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window) return UIEBadPanelHandle;
    auto &popups = S().popups;
    for (auto it = popups.begin(); it != popups.end(); ++it) {
        if (*it == panel) {
            popups.erase(it);
            break;
        }
    }
    p->popup = false;
    p->window->hide();
    if (p->window->isWindow()) p->window->setWindowModality(Qt::NonModal);
    return 0;
}

int DiscardPanel(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p) return UIEBadPanelHandle;
    CallPanel(panel, EVENT_DISCARD, 0, 0);
    p = FindPanel(panel);
    if (!p) return 0;  // the callback discarded it itself
    std::vector<int> ids;
    for (auto &kv : p->controls) ids.push_back(kv.first);
    for (int id : ids) CallCtrl(panel, id, EVENT_DISCARD, 0, 0);
    p = FindPanel(panel);
    if (!p) return 0;
    std::vector<int> children = p->children;
    for (int child : children) DiscardPanel(child);
    p = FindPanel(panel);
    if (!p) return 0;
    HidePanel(panel);
    if (Panel *parent = FindPanel(p->parent)) {
        auto &c = parent->children;
        c.erase(std::remove(c.begin(), c.end(), panel), c.end());
    }
    for (auto &kv : p->controls) {
        if (kv.second->timer) kv.second->timer->stop();
    }
    if (p->menuBar) DiscardMenuBar(p->menuBar);
    if (p->window) {
        p->window->hide();
        p->window->deleteLater();
    }
    if (S().activePanel == panel) S().activePanel = 0;
    S().panels.erase(panel);
    return 0;
}

int SetActivePanel(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window) return UIEBadPanelHandle;
    // A child panel activates its top-level window.
    Panel *top = p;
    while (top->parent && FindPanel(top->parent)) top = FindPanel(top->parent);
    S().activePanel = panel;
    if (top->window && top->window->isVisible()) {
        Raise(top->window);
        top->window->activateWindow();
    }
    return 0;
}

int GetActivePanel()
{
    return FindPanel(S().activePanel) ? S().activePanel : 0;
}

int SetPanelPos(int panel, int top, int left)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window) return UIEBadPanelHandle;
    if (p->window->isWindow()) {
        QPoint frameOffset = p->window->geometry().topLeft() - p->window->frameGeometry().topLeft();
        p->window->move(QPoint(left, top) - frameOffset);
    } else {
        p->window->move(left, top);
    }
    return 0;
}

int SetPanelSize(int panel, int height, int width)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window) return UIEBadPanelHandle;
    if (height < 0 || width < 0) return UIEBadAttributeValue;
    p->width = width;
    p->height = height;
    ResizePanelWindow(*p);
    return 0;
}

int InstallPanelCallback(int panel, PanelCallbackPtr fn, void *callbackData)
{
    Panel *p = FindPanel(panel);
    if (!p) return UIEBadPanelHandle;
    p->callback = fn;
    p->callbackData = callbackData;
    p->callbackName.clear();
    return 0;
}

int InstallPopup(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window || !p->window->isWindow()) return UIEBadPanelHandle;
    HidePanel(panel);
    p->popup = true;
    p->window->setWindowModality(Qt::ApplicationModal);
    p->window->show();
    Raise(p->window);
    S().popups.push_back(panel);
    SetActivePanel(panel);
    return 0;
}

int RemovePopup(int removeAll)
{
    if (S().popups.empty()) return UIENoPopupInstalled;
    do {
        HidePanel(S().popups.back());
    } while (removeAll && !S().popups.empty());
    return 0;
}

int EnableDragAndDrop(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window) return UIEBadPanelHandle;
    p->dragDrop = true;
    p->window->setAcceptDrops(true);
    return 0;
}

int DisableDragAndDrop(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window) return UIEBadPanelHandle;
    p->dragDrop = false;
    p->window->setAcceptDrops(false);
    return 0;
}

char **GetDroppedFiles(int eventData1)
{
    static char *empty[1] = {nullptr};
    auto it = S().dropPtrs.find(eventData1);
    return it == S().dropPtrs.end() ? empty : it->second.data();
}

std::vector<std::string> GetDroppedFileList(int eventData1)
{
    auto it = S().dropFiles.find(eventData1);
    return it == S().dropFiles.end() ? std::vector<std::string>() : it->second;
}

int DropFilesForTesting(int panel, const std::vector<std::string> &paths)
{
    if (!FindPanel(panel)) return UIEBadPanelHandle;
    int id = S().nextDrop++;
    auto &files = S().dropFiles[id];
    files = paths;
    auto &ptrs = S().dropPtrs[id];
    for (auto &f : files) ptrs.push_back(f.data());
    ptrs.push_back(nullptr);
    CallPanel(panel, EVENT_FILES_DROPPED, id, 0);
    S().dropPtrs.erase(id);
    S().dropFiles.erase(id);
    return 0;
}

// ---------------------------------------------------------------------------------------
// Keys

int FakeKeystroke(int keyCode)
{
    Panel *p = FindPanel(GetActivePanel());
    if (!p || !p->window) return UIEBadPanelHandle;
    QCoreApplication::postEvent(p->window, new KeyDispatchEvent(keyCode));
    return 0;
}

short GetAsyncKeyState(int virtualKey)
{
    int held = 0;
    if (S().testKeys >= 0) {
        held = S().testKeys;
    } else {
        Qt::KeyboardModifiers m = S().dispatchDepth > 0 ? S().eventModifiers
                                  : S().initialized     ? QGuiApplication::queryKeyboardModifiers()
                                                        : Qt::NoModifier;
        if (m & Qt::ShiftModifier) held |= 1;
        if (m & Qt::ControlModifier) held |= 2;
        if (m & Qt::AltModifier) held |= 4;
    }
    int bit = virtualKey == 0x10 ? 1 : virtualKey == 0x11 ? 2 : virtualKey == 0x12 ? 4 : 0;
    return (held & bit) ? static_cast<short>(0x8000) : static_cast<short>(0);
}

void SetKeyStateForTesting(int heldKeys) { S().testKeys = heldKeys; }

// ---------------------------------------------------------------------------------------
// Popups

void SetPopupHandler(std::function<int(PopupRequest &)> handler) { S().popupHandler = std::move(handler); }

namespace {
int AnswerUnattended(PopupRequest &r)
{
    static const char *kinds[] = {"message", "confirm", "file", "colour", "font"};
    std::fprintf(stderr, "[%s popup answered unattended] %s: %s\n", kinds[r.kind], r.title.c_str(),
                 r.message.c_str());
    return 0;
}

int Ask(PopupRequest &r, const std::function<int(PopupRequest &)> &real)
{
    struct Up {
        Up() { ++S().modalBoxes; }
        ~Up() { --S().modalBoxes; }
    } up;
    if (S().popupHandler) return S().popupHandler(r);
    if (!S().initialized || HeadlessPlatform()) return AnswerUnattended(r);
    return real(r);
}

QString FilterFromList(const std::string &list)
{
    QStringList patterns;
    for (const QString &p : FromLocal(list).split(QLatin1Char(';'), Qt::SkipEmptyParts)) patterns << p.trimmed();
    QStringList filters;
    if (!patterns.isEmpty()) filters << QStringLiteral("Files (%1)").arg(patterns.join(QLatin1Char(' ')));
    filters << QStringLiteral("All files (*)");
    return filters.join(QStringLiteral(";;"));
}
} // namespace

int MessagePopup(const char *title, const char *message)
{
    PopupRequest r;
    r.kind = PopupRequest::Message;
    r.title = title ? title : "";
    r.message = message ? message : "";
    return Ask(r, [](PopupRequest &q) {
        QMessageBox box(QMessageBox::NoIcon, FromLocal(q.title), FromLocal(q.message), QMessageBox::Ok,
                        DialogOwner());
        box.exec();
        return 0;
    });
}

int ConfirmPopup(const char *title, const char *message)
{
    PopupRequest r;
    r.kind = PopupRequest::Confirm;
    r.title = title ? title : "";
    r.message = message ? message : "";
    return Ask(r, [](PopupRequest &q) {
        QMessageBox box(QMessageBox::Question, FromLocal(q.title), FromLocal(q.message),
                        QMessageBox::Yes | QMessageBox::No, DialogOwner());
        return box.exec() == QMessageBox::Yes ? 1 : 0;
    });
}

int FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec, const char *fileTypeList,
                    const char *title, int buttonLabel, int restrictDirectory, int restrictExtension,
                    int allowCancel, int allowMakeDirectory, char *pathName)
{
    PopupRequest r;
    r.kind = PopupRequest::FileSelect;
    r.title = title ? title : "";
    r.defaultDirectory = defaultDirectory ? defaultDirectory : "";
    r.defaultFileSpec = defaultFileSpec ? defaultFileSpec : "";
    r.fileTypeList = fileTypeList ? fileTypeList : "";
    r.buttonLabel = buttonLabel;
    r.restrictDirectory = restrictDirectory;
    r.restrictExtension = restrictExtension;
    r.allowCancel = allowCancel;
    r.allowMakeDirectory = allowMakeDirectory;
    int rc = Ask(r, [](PopupRequest &q) {
        QFileDialog dlg(DialogOwner(), FromLocal(q.title), FromLocal(q.defaultDirectory));
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        dlg.setNameFilter(FilterFromList(q.fileTypeList));
        const bool save = q.buttonLabel == VAL_SAVE_BUTTON;
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        QString pattern = FromLocal(q.defaultFileSpec);
        if (!pattern.isEmpty() && !pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?')))
            dlg.selectFile(pattern);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return VAL_NO_FILE_SELECTED;
        QString path = dlg.selectedFiles().first();
        q.path = ToLocal(QFileInfo(path).absoluteFilePath());
        return QFileInfo::exists(path) ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
    });
    if (pathName) {
        if (rc == VAL_NO_FILE_SELECTED) {
            pathName[0] = '\0';
        } else {
            size_t n = std::min<size_t>(r.path.size(), 1023);
            std::memcpy(pathName, r.path.data(), n);
            pathName[n] = '\0';
        }
    }
    return rc;
}

int FileSelectPopup(const std::string &defaultDirectory, const std::string &defaultFileSpec,
                    const std::string &fileTypeList, const std::string &title, int buttonLabel, int restrictDirectory,
                    int restrictExtension, int allowCancel, int allowMakeDirectory, std::string &pathName)
{
    std::vector<char> path(1024, '\0');
    int rc = FileSelectPopup(defaultDirectory.c_str(), defaultFileSpec.c_str(), fileTypeList.c_str(), title.c_str(),
                             buttonLabel, restrictDirectory, restrictExtension, allowCancel, allowMakeDirectory,
                             path.data());
    pathName = path.data();
    return rc;
}

int ColorPopup(const char *title, int initialColor, int *color)
{
    PopupRequest r;
    r.kind = PopupRequest::Color;
    r.title = title ? title : "";
    r.color = initialColor;
    int rc = Ask(r, [](PopupRequest &q) {
        QColor c = QColorDialog::getColor(ToQColor(q.color), DialogOwner(), FromLocal(q.title));
        if (!c.isValid()) return 0;
        q.color = FromQColor(c);
        return 1;
    });
    if (rc == 1 && color) *color = r.color;
    return rc;
}

namespace {
// The font dialog of FontSelectPopup: the style as check boxes, the colour as a button, the
// size within its range and a sample that shows the result.
int RunFontDialog(PopupRequest &q)
{
    QDialog dialog(DialogOwner());
    dialog.setWindowTitle(FromLocal(q.title));
    auto *form = new QFormLayout;
    QFontComboBox *family = nullptr;
    if (q.editTypeface) {
        family = new QFontComboBox(&dialog);
        QFontComboBox::FontFilters filters = q.anyFont ? QFontComboBox::AllFonts : QFontComboBox::ScalableFonts;
        if (q.monospacedOnly) filters |= QFontComboBox::MonospacedFonts;
        family->setFontFilters(filters);
        if (!q.typeface.empty()) family->setCurrentFont(QFont(FromLocal(q.typeface)));
        form->addRow(QStringLiteral("Font:"), family);
    }
    auto *size = new QSpinBox(&dialog);
    size->setRange(std::max(1, q.minPointSize), std::max(q.minPointSize, q.maxPointSize));
    size->setValue(q.pointSize);
    form->addRow(QStringLiteral("Size:"), size);
    auto *styles = new QHBoxLayout;
    auto *bold = new QCheckBox(QStringLiteral("Bold"), &dialog);
    auto *italic = new QCheckBox(QStringLiteral("Italic"), &dialog);
    auto *underline = new QCheckBox(QStringLiteral("Underline"), &dialog);
    auto *strike = new QCheckBox(QStringLiteral("Strike out"), &dialog);
    bold->setChecked(q.bold);
    italic->setChecked(q.italic);
    underline->setChecked(q.underline);
    strike->setChecked(q.strikeOut);
    for (QCheckBox *b : {bold, italic, underline, strike}) styles->addWidget(b);
    form->addRow(QStringLiteral("Style:"), styles);
    int color = q.color;
    auto *colorButton = new QPushButton(&dialog);
    colorButton->setFixedSize(48, 22);
    form->addRow(QStringLiteral("Colour:"), colorButton);
    auto *sample = new QLabel(FromLocal(q.message.empty() ? std::string("Sample Text") : q.message), &dialog);
    sample->setMinimumHeight(48);
    sample->setAlignment(Qt::AlignCenter);
    sample->setFrameShape(QFrame::StyledPanel);
    auto refresh = [&] {
        QFont f = family ? family->currentFont() : QApplication::font();
        f.setPointSize(size->value());
        f.setBold(bold->isChecked());
        f.setItalic(italic->isChecked());
        f.setUnderline(underline->isChecked());
        f.setStrikeOut(strike->isChecked());
        sample->setFont(f);
        sample->setStyleSheet(QStringLiteral("color: %1").arg(ToQColor(color).name()));
        colorButton->setStyleSheet(QStringLiteral("background: %1").arg(ToQColor(color).name()));
    };
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        QColor c = QColorDialog::getColor(ToQColor(color), &dialog, QStringLiteral("Text colour"));
        if (c.isValid()) color = FromQColor(c);
        refresh();
    });
    for (QCheckBox *b : {bold, italic, underline, strike}) QObject::connect(b, &QCheckBox::toggled, &dialog, refresh);
    QObject::connect(size, qOverload<int>(&QSpinBox::valueChanged), &dialog, refresh);
    if (family) QObject::connect(family, &QFontComboBox::currentFontChanged, &dialog, refresh);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    if (q.defaultFontButton) {
        QPushButton *reset = buttons->addButton(QStringLiteral("Default Font"), QDialogButtonBox::ResetRole);
        QObject::connect(reset, &QPushButton::clicked, &dialog, [&] {
            const QFont app = QApplication::font();
            if (family) family->setCurrentFont(app);
            size->setValue(std::clamp(app.pointSize(), size->minimum(), size->maximum()));
            bold->setChecked(false);
            italic->setChecked(false);
            underline->setChecked(false);
            strike->setChecked(false);
            color = VAL_BLACK;
            refresh();
        });
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(sample);
    layout->addWidget(buttons);
    refresh();
    if (dialog.exec() != QDialog::Accepted) return 0;
    if (family) q.typeface = ToLocal(family->currentFont().family());
    q.pointSize = size->value();
    q.bold = bold->isChecked();
    q.italic = italic->isChecked();
    q.underline = underline->isChecked();
    q.strikeOut = strike->isChecked();
    q.color = color;
    return 1;
}
} // namespace

int FontSelectPopup(const char *title, const char *sampleText, int monospacedOnly, std::string *typefaceName,
                    int *bold, int *underline, int *strikeOut, int *italic, int *, int *textColor,
                    int *pointSize, int minPointSize, int maxPointSize, int showDefaultFontButton, int anyFont)
{
    if (minPointSize < 1 || maxPointSize < minPointSize) return UIEBadAttributeValue;
    PopupRequest r;
    r.kind = PopupRequest::Font;
    r.title = title ? title : "";
    r.message = sampleText ? sampleText : "";
    r.monospacedOnly = monospacedOnly != 0;
    r.editTypeface = typefaceName != nullptr;
    if (typefaceName) r.typeface = *typefaceName;
    r.bold = bold ? *bold != 0 : 0;
    r.underline = underline ? *underline != 0 : 0;
    r.strikeOut = strikeOut ? *strikeOut != 0 : 0;
    r.italic = italic ? *italic != 0 : 0;
    r.color = textColor ? *textColor : VAL_BLACK;
    r.minPointSize = minPointSize;
    r.maxPointSize = maxPointSize;
    r.pointSize = std::clamp(pointSize ? *pointSize : QApplication::font().pointSize(), minPointSize, maxPointSize);
    r.defaultFontButton = showDefaultFontButton != 0;
    r.anyFont = anyFont != 0;
    int rc = Ask(r, RunFontDialog);
    if (rc != 1) return rc < 0 ? rc : 0;
    if (typefaceName) *typefaceName = r.typeface;
    if (bold) *bold = r.bold ? 1 : 0;
    if (underline) *underline = r.underline ? 1 : 0;
    if (strikeOut) *strikeOut = r.strikeOut ? 1 : 0;
    if (italic) *italic = r.italic ? 1 : 0;
    if (textColor) *textColor = r.color & 0xFFFFFF;
    if (pointSize) *pointSize = std::clamp(r.pointSize, minPointSize, maxPointSize);
    return 1;
}

// ---------------------------------------------------------------------------------------
// Busy indication

int SetWaitCursor(int on)
{
    int previous = S().waitCursor;
    if (!S().initialized) return previous;
    if (on && !previous) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!on && previous) QApplication::restoreOverrideCursor();
    S().waitCursor = on ? 1 : 0;
    return previous;
}

int GetWaitCursorState() { return S().waitCursor; }

int CreateProgressDialog(const char *title, const char *label, int modal, int, const char *)
{
    if (!S().initialized) return UIENotInitialized;
    auto *w = new QWidget(nullptr, Qt::Dialog);
    w->setWindowTitle(FromLocal(title));
    if (modal) w->setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(w);
    layout->addWidget(new QLabel(FromLocal(label), w));
    auto *bar = new QProgressBar(w);
    bar->setObjectName(QStringLiteral("bar"));
    bar->setRange(0, 100);
    layout->addWidget(bar);
    w->resize(320, 90);
    w->show();
    w->repaint();
    int id = S().nextProgress++;
    S().progress[id] = w;
    ++S().modalBoxes;
    return id;
}

int UpdateProgressDialog(int dialog, int percent, int processEvents)
{
    auto it = S().progress.find(dialog);
    if (it == S().progress.end() || !it->second) return UIEBadPanelHandle;
    if (auto *bar = it->second->findChild<QProgressBar *>(QStringLiteral("bar"))) {
        int v = std::clamp(percent, 0, 100);
        if (bar->value() != v) {
            bar->setValue(v);
            bar->repaint();
        }
    }
    if (processEvents) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return 0;
}

int DiscardProgressDialog(int dialog)
{
    auto it = S().progress.find(dialog);
    if (it == S().progress.end()) return UIEBadPanelHandle;
    if (it->second) {
        it->second->hide();
        it->second->deleteLater();
    }
    S().progress.erase(it);
    --S().modalBoxes;
    return 0;
}

// ---------------------------------------------------------------------------------------
// Errors

const char *GetUILErrorString(int errorCode)
{
    switch (errorCode) {
    case UIENoError: return "No error.";
    case UIENotInitialized: return "The user-interface library has not been initialised.";
    case UIEOutOfMemory: return "Out of memory.";
    case UIEBadPanelHandle: return "The panel handle is invalid.";
    case UIEBadControlId: return "The control does not exist.";
    case UIEBadMenuBarHandle: return "The menu bar handle is invalid.";
    case UIEBadMenuItemId: return "The menu or menu item does not exist.";
    case UIEBadBitmapHandle: return "The bitmap handle is invalid.";
    case UIEInvalidAttribute: return "The attribute is not valid for this object.";
    case UIEBadAttributeValue: return "The attribute value is not valid.";
    case UIEWrongType: return "The value is of the wrong type.";
    case UIEFileNotFound: return "The resource file was not found.";
    case UIEBadResourceFile: return "The resource file is not valid.";
    case UIEPanelNotInResource: return "The panel is not in the resource file.";
    case UIEUnknownCallback: return "The resource file names a callback that is not registered.";
    case UIEValueNotInList: return "The value is not in the list.";
    case UIEIndexOutOfRange: return "The index is out of range.";
    case UIEOutOfRange: return "The value is out of range.";
    case UIENoPopupInstalled: return "No popup is installed.";
    case UIEOperationFailed: return "The operation failed.";
    case UIEUserCancelled: return "The user cancelled the operation.";
    default: return "Unknown error.";
    }
}

// ---------------------------------------------------------------------------------------
// Tests

void *PanelWidgetForTesting(int panel)
{
    Panel *p = FindPanel(panel);
    return p ? static_cast<QWidget *>(p->window.data()) : nullptr;
}

void *PanelClientWidgetForTesting(int panel)
{
    Panel *p = FindPanel(panel);
    return p ? p->client.data() : nullptr;
}

void *CtrlWidgetForTesting(int panel, int control)
{
    Control *c = FindCtrl(panel, control);
    return c ? c->widget.data() : nullptr;
}
