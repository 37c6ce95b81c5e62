// The library's core: its state and lookups, event dispatch to the callbacks, the
// application that routes input to them, start-up, the event loop, callback registration
// and the error texts.

#include "platform/UiInternal.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace tvui {

// ---------------------------------------------------------------------------------------
// Texts: UTF-8 on our side of the layer.

QString FromLocal(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}
QString FromLocal(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string ToLocal(const QString &text)
{
    return text.toStdString();
}

QColor ToQColor(int color)
{
    return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}
int FromQColor(const QColor &color)
{
    return MakeColor(color.red(), color.green(), color.blue());
}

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
    if (!p)
        return nullptr;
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
            if (vc.isValid())
                ctrl = vc.toInt();
        }
        QVariant vp = w->property("tvPanel");
        if (vp.isValid()) {
            *panel = vp.toInt();
            *control = ctrl;
            return FindPanel(*panel) != nullptr;
        }
        // A window of its own that is no panel (a message box, a file or print dialog, the
        // progress dialog) belongs to none, even when a panel's window owns it: its input is
        // the dialog's, not the owner's. Only the transient popups of a control (a ring's
        // list, a tooltip) stay part of the control they drop from.
        if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            return false;
    }
    return false;
}

int FindCtrlOrError(int panel, int control, Control **out)
{
    if (!FindPanel(panel))
        return UIEBadPanelHandle;
    Control *c = FindCtrl(panel, control);
    if (!c)
        return UIEBadControlId;
    *out = c;
    return 0;
}

int FindCtrlOfStyle(int panel, int control, std::initializer_list<int> styles, Control **out)
{
    Control *c;
    if (int rc = FindCtrlOrError(panel, control, &c); rc < 0)
        return rc;
    if (std::find(styles.begin(), styles.end(), c->style) == styles.end())
        return UIEWrongType;
    *out = c;
    return 0;
}

int FindCtrlOfStyle(int panel, int control, int style, Control **out)
{
    return FindCtrlOfStyle(panel, control, {style}, out);
}

// ---------------------------------------------------------------------------------------
// Dispatch

bool PanelEnabled(int panel)
{
    Panel *p = FindPanel(panel);
    return p && p->window && p->window->isEnabled();
}

CallingPanel::CallingPanel(int panel) : outer(std::exchange(S().callingPanel, panel)) {}

CallingPanel::~CallingPanel()
{
    S().callingPanel = outer;
}

int CallCtrl(int panel, int control, int event, int eventData1, int eventData2)
{
    Control *c = FindCtrl(panel, control);
    if (!c)
        return 0;
    const CallingPanel calling(panel);
    // A link may unchain itself or discard the control: go by copies and look again.
    const std::vector<ChainLink> chain = c->chain;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!it->fn)
            continue;
        if (int rc = it->fn(panel, control, event, it->data, eventData1, eventData2))
            return rc;
        c = FindCtrl(panel, control);
        if (!c)
            return 0;
    }
    if (!c->callback)
        return 0;
    CtrlCallbackPtr fn = c->callback;
    void *data = c->callbackData;
    return fn(panel, control, event, data, eventData1, eventData2);
}

int CallPanel(int panel, int event, int eventData1, int eventData2)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->callback)
        return 0;
    PanelCallbackPtr fn = p->callback;
    void *data = p->callbackData;
    const CallingPanel calling(panel);
    return fn(panel, event, data, eventData1, eventData2);
}

bool LoopEventsAllowed(int panel)
{
    const State &s = S();
    if (s.modalBoxes > 0)
        return false;
    if (s.popups.empty())
        return true;
    for (Panel *p = FindPanel(panel); p; p = FindPanel(p->parent)) {
        if (p->handle == s.popups.back())
            return true;
    }
    return false;
}

namespace {
// The command button of the panel, or of the nearest parent panel that has one, whose shortcut
// is the key, operated as a click would: a commit to its callback. Not while a pop-up list of the
// window system (an open ring) takes the keys.
bool DispatchButtonShortcut(int panel, int keyCode)
{
    if (QApplication::activePopupWidget())
        return false;
    for (Panel *p = FindPanel(panel); p; p = FindPanel(p->parent)) {
        for (const auto &[id, c] : p->controls) {
            if (c->style != CTRL_COMMAND || c->shortcutKey != keyCode || !c->visible || c->dimmed)
                continue;
            CallCtrl(p->handle, id, EVENT_COMMIT, 0, 0);
            return true;
        }
    }
    return false;
}
}  // namespace

bool DispatchKey(int panel, int control, int keyCode)
{
    if (!LoopEventsAllowed(panel))
        return true;
    if (!PanelEnabled(panel))
        return false;
    if (control) {
        Control *c = FindCtrl(panel, control);
        if (c && !c->dimmed && CallCtrl(panel, control, EVENT_KEYPRESS, keyCode, 0))
            return true;
    }
    if (CallPanel(panel, EVENT_KEYPRESS, keyCode, 0))
        return true;
    if (DispatchButtonShortcut(panel, keyCode))
        return true;
    // The shortcuts of the panel's menu bar, or of the nearest parent panel's.
    for (Panel *p = FindPanel(panel); p; p = FindPanel(p->parent)) {
        if (p->menuBar)
            return DispatchMenuShortcut(p->menuBar, keyCode);
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// The application: every key press and mouse press passes here once, before the widget
// that receives it, so that the callbacks see it first and can swallow it.

namespace {
class Application : public QApplication {
public:
    Application(int &argc, char **argv) : QApplication(argc, argv) {}
    // The session manager ends the program with a quit event once the logout goes on (after the
    // commit-data request): the program's loops end, so that it stores its settings on the way
    // out. Qt's own handling would close the windows first, which the program's panels refuse.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Quit) {
            EndAllLoops();
            return true;
        }
        return QApplication::event(event);
    }
    bool notify(QObject *receiver, QEvent *event) override
    {
        const InputWindowScope input(receiver, event);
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
            if (swallowed || !alive)
                return true;
            break;
        }
        default:
            break;
        }
        return QApplication::notify(receiver, event);
    }

private:
    // Keeps the window of a key or a mouse button handled in a panel's window (a pop-up list of
    // it aside) for the time it is handled.
    class InputWindowScope {
    public:
        InputWindowScope(QObject *receiver, QEvent *event) : outer(S().inputWindow)
        {
            switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                break;
            default:
                return;
            }
            QWidget *w;
            int panel, control;
            if (!Ours(receiver, &w, &panel, &control) || w->window()->windowType() == Qt::Popup)
                return;
            S().inputWindow = w->window();
            set = true;
        }
        ~InputWindowScope()
        {
            if (set)
                S().inputWindow = outer;
        }
        InputWindowScope(const InputWindowScope &) = delete;
        InputWindowScope &operator=(const InputWindowScope &) = delete;

    private:
        QPointer<QWidget> outer;
        bool set = false;
    };

    static bool Ours(QObject *receiver, QWidget **widget, int *panel, int *control)
    {
        if (!receiver->isWidgetType())
            return false;
        QWidget *w = static_cast<QWidget *>(receiver);
        if (qobject_cast<QMenu *>(w) || qobject_cast<QMenuBar *>(w))
            return false;
        if (!LocateWidget(w, panel, control))
            return false;
        *widget = w;
        return true;
    }

    static bool HandleKey(QObject *receiver, QKeyEvent *event)
    {
        QWidget *w;
        int panel, control;
        if (!Ours(receiver, &w, &panel, &control))
            return false;
        // The keys typed in a pop-up of the window system (the open list of a ring) are its
        // own: Esc closes the list alone, Return picks its item; neither reaches the panel.
        if (w->window()->windowType() == Qt::Popup)
            return false;
        int code = KeyCodeFromQt(event->key(), event->modifiers(), event->text());
        if (!code)
            return false;
        ModifierScope scope(event->modifiers());
        return DispatchKey(panel, control, code);
    }

    static bool HandleMouse(QObject *receiver, QMouseEvent *event)
    {
        QWidget *w;
        int panel, control;
        if (!Ours(receiver, &w, &panel, &control))
            return false;
        const bool dbl = event->type() == QEvent::MouseButtonDblClick;
        int ev;
        if (event->button() == Qt::LeftButton)
            ev = dbl ? EVENT_LEFT_DOUBLE_CLICK : EVENT_LEFT_CLICK;
        else if (event->button() == Qt::RightButton)
            ev = dbl ? EVENT_RIGHT_DOUBLE_CLICK : EVENT_RIGHT_CLICK;
        else
            return false;
        Panel *p = FindPanel(panel);
        if (!LoopEventsAllowed(panel))
            return true;
        if (!p->client || !PanelEnabled(panel))
            return false;
        QPoint pos = (w == p->client || p->client->isAncestorOf(w))
                         ? w->mapTo(p->client, event->position().toPoint())
                         : p->client->mapFromGlobal(event->globalPosition().toPoint());
        ModifierScope scope(event->modifiers());
        if (control) {
            Control *c = FindCtrl(panel, control);
            if (!c || c->dimmed)
                return false;
            return CallCtrl(panel, control, ev, pos.y(), pos.x()) != 0;
        }
        return CallPanel(panel, ev, pos.y(), pos.x()) != 0;
    }
};

}  // namespace

bool RaiseEndTask(bool interactionAllowed)
{
    struct Interaction {
        bool saved;
        explicit Interaction(bool allowed) : saved(S().noInteraction)
        {
            S().noInteraction = !allowed;
        }
        ~Interaction() { S().noInteraction = saved; }
    } interaction(interactionAllowed);
    // The callbacks may discard panels: go by a copy of the handles and look each one up again.
    std::vector<int> handles;
    for (const auto &[handle, panel] : S().panels) {
        if (panel->parent == 0)
            handles.push_back(handle);
    }
    for (int handle : handles) {
        if (FindPanel(handle) && CallPanel(handle, EVENT_END_TASK, 0, 0) != 0)
            return true;
    }
    return false;
}

void EndAllLoops()
{
    for (QEventLoop *loop : S().loops)
        loop->exit(0);
}

namespace {
// The desktop asks the program to end (logout): it asks for leave to interact before any popup,
// hands the end to the panels, and cancels the logout when one of them asks to stay.
void CommitData(QSessionManager &manager)
{
    const bool interaction = manager.allowsInteraction();
    if (RaiseEndTask(interaction))
        manager.cancel();
    if (interaction)
        manager.release();
}
// SIGTERM, SIGHUP and SIGINT (Ctrl+C in a terminal) end the program as the end of the desktop
// session does: EVENT_END_TASK to the panels, with popups (the display is still there), then every
// loop ends, and main shuts down and stores the settings. The handler only writes the signal's
// number into a pipe (write is async-signal-safe); the loop sees the pipe readable and ends the
// program from there.
int g_signalPipe[2] = {-1, -1};
pid_t g_signalPid = 0;  // the process whose loop reads the pipe

void OnEndSignal(int signo)
{
    if (getpid() != g_signalPid) {
        // A child forked without exec shares the pipe but runs no loop: it ends as by default.
        signal(signo, SIG_DFL);
        raise(signo);
        return;
    }
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signo);
    [[maybe_unused]] const ssize_t n = write(g_signalPipe[1], &number, 1);
    errno = saved;
}

// One end at a time, in three steps: from the first signal the dialogs that are up are closed
// until none is left (Closing); then the panels are asked, with their questions (Asking); a
// further signal while they ask closes the questions and answers any later popup at once
// (Ending). The next outermost loop starts afresh.
enum class SignalEnd { None, Closing, Asking, Ending };
SignalEnd g_signalEnd = SignalEnd::None;

// Closes the modal dialogs that are up (message boxes, file, colour, font and print dialogs, and
// the boxes those open) as their Cancel does, and a menu or list that is dropped down. The
// progress dialog, which has no Cancel, is no QDialog and stays: its work ends by itself.
void CloseOpenDialogs()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (dialog && dialog->isVisible() && dialog->windowModality() != Qt::NonModal)
            dialog->reject();
    }
}

// Ends the program for a signal once it may: a dialog that is up is closed, and the end waits
// until the code that showed it has gone on, while a progress dialog is up and until a loop runs.
void EndForSignal()
{
    if (g_signalEnd != SignalEnd::Closing)
        return;
    CloseOpenDialogs();
    if (S().modalBoxes > 0 || S().loops.empty()) {
        QTimer::singleShot(50, qApp, EndForSignal);
        return;
    }
    g_signalEnd = SignalEnd::Asking;
    RaiseEndTask(true);  // a panel cannot keep the program running past a signal
    if (g_signalEnd == SignalEnd::Ending)
        S().noInteraction = true;  // the rest of the end asks nothing
    g_signalEnd = SignalEnd::Ending;
    EndAllLoops();
}

void TakeSignals(int fd)
{
    unsigned char numbers[64];
    bool any = false;
    while (read(fd, numbers, sizeof numbers) > 0)
        any = true;
    if (!any)
        return;
    switch (g_signalEnd) {
    case SignalEnd::None:
        g_signalEnd = SignalEnd::Closing;
        EndForSignal();
        break;
    case SignalEnd::Closing:
        break;  // already closing what is up
    case SignalEnd::Asking:
    case SignalEnd::Ending:
        g_signalEnd = SignalEnd::Ending;
        S().noInteraction = true;
        CloseOpenDialogs();
        break;
    }
}

// Installs the handler for SIGTERM, SIGHUP and SIGINT; a signal the program was started with
// ignored (nohup, or a background job of a shell script) stays ignored.
void CatchEndSignals()
{
    if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("Tessaview: no pipe for the end signals");
        return;
    }
    g_signalPid = getpid();
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(
        notifier, &QSocketNotifier::activated, qApp,
        [](QSocketDescriptor, QSocketNotifier::Type) { TakeSignals(g_signalPipe[0]); });
    for (int signo : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction old {};
        if (sigaction(signo, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(signo, &action, nullptr);
    }
}
}  // namespace

bool HeadlessPlatform()
{
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

namespace {

QtMessageHandler g_previousHandler = nullptr;
void FilterMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

}  // namespace tvui

using namespace tvui;

// ---------------------------------------------------------------------------------------
// Callback registry

void RegisterCtrlCallback(const char *name, CtrlCallbackPtr fn)
{
    S().ctrlCallbacks[name] = fn;
}
void RegisterPanelCallback(const char *name, PanelCallbackPtr fn)
{
    S().panelCallbacks[name] = fn;
}
void RegisterMenuCallback(const char *name, MenuCallbackPtr fn)
{
    S().menuCallbacks[name] = fn;
}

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
    if (s.initialized)
        return 1;
    if (!QCoreApplication::instance()) {
        s.args.clear();
        if (argv) {
            for (char **a = argv; *a; ++a)
                s.args.emplace_back(*a);
        }
        if (s.args.empty())
            s.args.emplace_back("tessaview");
        for (auto &a : s.args)
            s.argvPtrs.push_back(a.data());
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
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, CommitData,
                     Qt::DirectConnection);
    CatchEndSignals();
    g_previousHandler = qInstallMessageHandler(FilterMessages);
    s.initialized = true;
    return 1;
}

namespace {
std::function<void()> &NextLoopStep()
{
    static std::function<void()> step;
    return step;
}
}  // namespace

void RunInNextLoopForTesting(std::function<void()> step)
{
    NextLoopStep() = std::move(step);
}

int RunUserInterface()
{
    if (!S().initialized)
        return UIENotInitialized;
    if (S().loops.empty() && g_signalEnd == SignalEnd::Ending)
        g_signalEnd = SignalEnd::None;  // the end a signal asked for is done: this is a new run
    QEventLoop loop;
    S().loops.push_back(&loop);
    if (NextLoopStep()) {
        // A test's step inside this loop; a loop the step leaves running ends with an error, so
        // that no test waits on it for ever.
        QTimer::singleShot(0, &loop, [&loop, step = std::move(NextLoopStep())] {
            step();
            if (loop.isRunning())  // running until exit() is called
                loop.exit(UIEOperationFailed);
        });
        NextLoopStep() = nullptr;
    }
    int rc = loop.exec();
    auto &loops = S().loops;
    for (auto it = loops.begin(); it != loops.end(); ++it) {
        if (*it == &loop) {
            loops.erase(it);
            break;
        }
    }
    // What follows the outermost loop may ask again; a further signal closes what it shows.
    if (loops.empty() && g_signalEnd == SignalEnd::Ending)
        S().noInteraction = false;
    return rc;
}

int QuitUserInterface(int code)
{
    ++S().quitCount;
    S().lastQuitCode = code;
    if (!S().loops.empty())
        S().loops.back()->exit(code);
    return 0;
}

int ProcessSystemEvents()
{
    if (!S().initialized)
        return UIENotInitialized;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return 0;
}

int UserInterfaceLoopDepth()
{
    return static_cast<int>(S().loops.size());
}
int UserInterfaceQuitCount()
{
    return S().quitCount;
}
int UserInterfaceLastQuitCode()
{
    return S().lastQuitCode;
}

int EndSessionForTesting(bool interactionAllowed, bool logoutGoesOn)
{
    if (RaiseEndTask(interactionAllowed))
        return 1;
    if (logoutGoesOn) {
        // What the session manager's end of the session delivers.
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// ---------------------------------------------------------------------------------------
// Errors

const char *GetUILErrorString(int errorCode)
{
    switch (errorCode) {
    case UIENoError:
        return "No error.";
    case UIENotInitialized:
        return "The user-interface library has not been initialised.";
    case UIEOutOfMemory:
        return "Out of memory.";
    case UIEBadPanelHandle:
        return "The panel handle is invalid.";
    case UIEBadControlId:
        return "The control does not exist.";
    case UIEBadMenuBarHandle:
        return "The menu bar handle is invalid.";
    case UIEBadMenuItemId:
        return "The menu or menu item does not exist.";
    case UIEBadBitmapHandle:
        return "The bitmap handle is invalid.";
    case UIEInvalidAttribute:
        return "The attribute is not valid for this object.";
    case UIEBadAttributeValue:
        return "The attribute value is not valid.";
    case UIEWrongType:
        return "The value is of the wrong type.";
    case UIEFileNotFound:
        return "The resource file was not found.";
    case UIEBadResourceFile:
        return "The resource file is not valid.";
    case UIEPanelNotInResource:
        return "The panel is not in the resource file.";
    case UIEUnknownCallback:
        return "The resource file names a callback that is not registered.";
    case UIEValueNotInList:
        return "The value is not in the list.";
    case UIEIndexOutOfRange:
        return "The index is out of range.";
    case UIEOutOfRange:
        return "The value is out of range.";
    case UIENoPopupInstalled:
        return "No popup is installed.";
    case UIEOperationFailed:
        return "The operation failed.";
    case UIEUserCancelled:
        return "The user cancelled the operation.";
    default:
        return "Unknown error.";
    }
}
