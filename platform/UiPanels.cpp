// Panels: their windows, showing, hiding, discarding, placing and sizing them, popups
// installed over the others, panel attributes, and files dropped on a panel.

#include "platform/UiInternal.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace tvui {

namespace {

class SizeDispatchEvent : public QEvent {
public:
    static QEvent::Type Kind()
    {
        static int type = QEvent::registerEventType();
        return static_cast<QEvent::Type>(type);
    }
    SizeDispatchEvent() : QEvent(Kind()) {}
};

bool IsProgressWindow(const QWidget *w)
{
    for (const auto &kv : S().progress)
        if (kv.second.window == w)
            return true;
    return false;
}

// Moves a top-level window into its screen's available area: wholly where it fits, its
// top-left corner on screen where it is larger. A window placed on screen stays where it is;
// the offscreen platform's screen is nobody's, and its windows stay at their places.
void KeepOnScreen(QWidget *w)
{
    if (!w->isWindow() || HeadlessPlatform())
        return;
    const QRect frame = w->frameGeometry();
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const auto within = [](int start, int size, int first, int roomSize) {
        return std::max(first, std::min(start, first + roomSize - size));
    };
    const QPoint at(within(frame.left(), frame.width(), room.left(), room.width()),
                    within(frame.top(), frame.height(), room.top(), room.height()));
    if (at != frame.topLeft())
        w->move(w->pos() + (at - frame.topLeft()));
}

// Shows a top-level window on screen, in front.
void ShowInFront(QWidget *w)
{
    KeepOnScreen(w);
    w->show();
    Raise(w);
}

}  // namespace

// The offscreen platform cannot raise windows and says so at every call.
void Raise(QWidget *w)
{
    if (HeadlessPlatform())
        return;
    w->raise();
    // A raise made while a popup is up (a window a build shows, say) leaves the popup in front.
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == w->window() || !modal->isVisible())
        return;
    modal->raise();
    if (!IsProgressWindow(modal))
        modal->activateWindow();
}

QPointer<QWidget> WindowWithKeyboard()
{
    // A popup asked from a dialog up comes from it; any other from the active panel's window,
    // which the program sets at once where the window system tells the application later.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && !IsProgressWindow(modal))
        return modal;
    // One asked by a key or a click: from the window it was in, active or not yet.
    if (QWidget *input = S().inputWindow; input && input->isVisible())
        return input;
    if (QWidget *owner = DialogOwner())
        return owner;
    // No window active yet (with no window manager none is until the program makes one so):
    // the window whose command asks for the popup.
    const Panel *p = FindPanel(S().callingPanel);
    QWidget *window = p && p->window ? p->window->window() : nullptr;
    return window && window->isVisible() ? window : nullptr;
}

void GiveKeyboardBack(const QPointer<QWidget> &window)
{
    if (!window || !window->isVisible())
        return;
    // Another popup still up keeps the keyboard.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != window->window())
        return;
    window->activateWindow();
}

namespace {
// A window that had the keyboard is gone (hidden): with no window manager to choose another,
// the keys would reach no window at all. The one of the program's windows shown that was active
// last before it takes the keyboard.
void GiveKeyboardToLastActive(int gone)
{
    if (HeadlessPlatform() || QApplication::activeModalWidget())
        return;
    const auto &order = S().activeWindows;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Panel *p = FindPanel(*it);
        if (*it != gone && p && p->window && p->window->isVisible()) {
            p->window->activateWindow();
            return;
        }
    }
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Panel windows

PanelWindow::PanelWindow(int handle, QWidget *parent) : QWidget(parent), handle(handle)
{
    setProperty("tvPanel", handle);
}

void LayoutPanel(Panel &p)
{
    if (!p.window)
        return;
    const QSize size = p.window->size();
    MenuBar *mb = FindMenuBar(p.menuBar);
    if (mb && mb->bar)
        mb->bar->setGeometry(0, 0, size.width(), p.menuHeight);
    if (p.client)
        p.client->setGeometry(0, p.menuHeight, size.width(),
                              std::max(0, size.height() - p.menuHeight));
}

void ResizePanelWindow(Panel &p)
{
    p.expectedWindowSize = QSize(p.width, p.height + p.menuHeight);
    if (!p.sizable && p.window->isWindow())
        p.window->setFixedSize(p.expectedWindowSize);
    else
        p.window->resize(p.expectedWindowSize);
    LayoutPanel(p);
}

void PanelWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Panel *p = FindPanel(handle);
    if (!p)
        return;
    LayoutPanel(*p);
    if (event->size() == p->expectedWindowSize)
        return;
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
    if (FindPanel(handle) && PanelEnabled(handle) && LoopEventsAllowed(handle))
        CallPanel(handle, EVENT_CLOSE, 0, 0);
}

void PanelWindow::dragEnterEvent(QDragEnterEvent *event)
{
    Panel *p = FindPanel(handle);
    if (p && p->dragDrop && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PanelWindow::dragMoveEvent(QDragMoveEvent *event)
{
    Panel *p = FindPanel(handle);
    if (p && p->dragDrop && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PanelWindow::dropEvent(QDropEvent *event)
{
    Panel *p = FindPanel(handle);
    if (!p || !p->dragDrop)
        return;
    std::vector<std::string> paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.push_back(ToLocal(QFileInfo(url.toLocalFile()).absoluteFilePath()));
    }
    if (paths.empty() || !LoopEventsAllowed(handle))
        return;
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
        if (focus && LocateWidget(focus, &fp, &fc) && fp == handle)
            control = fc;
        DispatchKey(panel, control, code);
        return true;
    }
    if (event->type() == SizeDispatchEvent::Kind()) {
        Panel *p = FindPanel(handle);
        if (p && !LoopEventsAllowed(handle)) {
            // Held back until the popup or box is gone; the sizes coalesce meanwhile.
            QPointer<PanelWindow> self(this);
            QTimer::singleShot(50, [self] {
                if (self)
                    QCoreApplication::postEvent(self, new SizeDispatchEvent);
            });
        } else if (p) {
            p->sizePending = false;
            CallPanel(handle, EVENT_PANEL_SIZE, 0, 0);
        }
        return true;
    }
    if (event->type() == QEvent::WindowActivate && isWindow() && FindPanel(handle)) {
        S().activePanel = handle;
        auto &order = S().activeWindows;
        order.erase(std::remove(order.begin(), order.end(), handle), order.end());
        order.push_back(handle);
    }
    return QWidget::event(event);
}

}  // namespace tvui

using namespace tvui;

// ---------------------------------------------------------------------------------------
// Panels

int DisplayPanel(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window)
        return UIEBadPanelHandle;
    ShowInFront(p->window);
    return 0;
}

int HidePanel(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window)
        return UIEBadPanelHandle;
    auto &popups = S().popups;
    for (auto it = popups.begin(); it != popups.end(); ++it) {
        if (*it == panel) {
            popups.erase(it);
            break;
        }
    }
    const bool wasPopup = p->popup;
    // A window that a key or a click in it hides had the keyboard: a click in a window that is
    // not the active one gives it the keyboard on the window system at once, and the program
    // hears of it only after the click's callbacks.
    const bool hadKeyboard =
        p->window->isWindow()
        && (p->window->isActiveWindow() || (S().inputWindow && S().inputWindow == p->window));
    p->popup = false;
    p->window->hide();
    if (p->window->isWindow())
        p->window->setWindowModality(Qt::NonModal);
    if (wasPopup)
        GiveKeyboardBack(std::exchange(p->keyboardFrom, nullptr));
    else if (hadKeyboard)
        GiveKeyboardToLastActive(panel);
    return 0;
}

int DiscardPanel(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p)
        return UIEBadPanelHandle;
    CallPanel(panel, EVENT_DISCARD, 0, 0);
    p = FindPanel(panel);
    if (!p)
        return 0;  // the callback discarded it itself
    std::vector<int> ids;
    for (auto &kv : p->controls)
        ids.push_back(kv.first);
    for (int id : ids)
        CallCtrl(panel, id, EVENT_DISCARD, 0, 0);
    p = FindPanel(panel);
    if (!p)
        return 0;
    std::vector<int> children = p->children;
    for (int child : children)
        DiscardPanel(child);
    p = FindPanel(panel);
    if (!p)
        return 0;
    HidePanel(panel);
    if (Panel *parent = FindPanel(p->parent)) {
        auto &c = parent->children;
        c.erase(std::remove(c.begin(), c.end(), panel), c.end());
    }
    for (auto &kv : p->controls) {
        if (kv.second->timer)
            kv.second->timer->stop();
    }
    if (p->menuBar)
        DiscardMenuBar(p->menuBar);
    if (p->window) {
        p->window->hide();
        p->window->deleteLater();
    }
    if (S().activePanel == panel)
        S().activePanel = 0;
    auto &order = S().activeWindows;
    order.erase(std::remove(order.begin(), order.end(), panel), order.end());
    S().panels.erase(panel);
    return 0;
}

int SetActivePanel(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window)
        return UIEBadPanelHandle;
    // A child panel activates its top-level window.
    Panel *top = p;
    while (top->parent && FindPanel(top->parent))
        top = FindPanel(top->parent);
    S().activePanel = panel;
    // A hidden window is shown first; a hidden child panel stays hidden.
    if (p == top && top->window && !top->window->isVisible()) {
        KeepOnScreen(top->window);
        top->window->show();
    }
    if (top->window && top->window->isVisible()) {
        top->window->activateWindow();
        Raise(top->window);  // after: a popup up meanwhile keeps the keyboard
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
    if (!p || !p->window)
        return UIEBadPanelHandle;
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
    if (!p || !p->window)
        return UIEBadPanelHandle;
    if (height < 0 || width < 0)
        return UIEBadAttributeValue;
    p->width = width;
    p->height = height;
    ResizePanelWindow(*p);
    return 0;
}

int InstallPanelCallback(int panel, PanelCallbackPtr fn, void *callbackData)
{
    Panel *p = FindPanel(panel);
    if (!p)
        return UIEBadPanelHandle;
    p->callback = fn;
    p->callbackData = callbackData;
    p->callbackName.clear();
    return 0;
}

int InstallPopup(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window || !p->window->isWindow())
        return UIEBadPanelHandle;
    HidePanel(panel);
    p->keyboardFrom = WindowWithKeyboard();
    p->popup = true;
    p->window->setWindowModality(Qt::ApplicationModal);
    ShowInFront(p->window);
    S().popups.push_back(panel);
    SetActivePanel(panel);
    return 0;
}

int RemovePopup(int removeAll)
{
    if (S().popups.empty())
        return UIENoPopupInstalled;
    do {
        HidePanel(S().popups.back());
    } while (removeAll && !S().popups.empty());
    return 0;
}

// ---------------------------------------------------------------------------------------
// Files dropped on a panel

int EnableDragAndDrop(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window)
        return UIEBadPanelHandle;
    p->dragDrop = true;
    p->window->setAcceptDrops(true);
    return 0;
}

int DisableDragAndDrop(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window)
        return UIEBadPanelHandle;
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
    if (!FindPanel(panel))
        return UIEBadPanelHandle;
    int id = S().nextDrop++;
    auto &files = S().dropFiles[id];
    files = paths;
    auto &ptrs = S().dropPtrs[id];
    for (auto &f : files)
        ptrs.push_back(f.data());
    ptrs.push_back(nullptr);
    CallPanel(panel, EVENT_FILES_DROPPED, id, 0);
    S().dropPtrs.erase(id);
    S().dropFiles.erase(id);
    return 0;
}

// ---------------------------------------------------------------------------------------
// Panel attributes

int SetPanelAttributeValue(int panel, int attribute, const UiValue &v)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window)
        return UIEBadPanelHandle;
    const bool isNumber = v.kind == UiValue::Number;
    const int n = isNumber ? static_cast<int>(tv_ui_detail::WholeOf(v.number)) : 0;
    switch (attribute) {
    case ATTR_TITLE:
        if (v.kind != UiValue::Text)
            return UIEWrongType;
        p->window->setWindowTitle(FromLocal(v.text));
        return 0;
    case ATTR_VISIBLE:
        if (!isNumber)
            return UIEWrongType;
        return n ? DisplayPanel(panel) : HidePanel(panel);
    case ATTR_DIMMED:
        if (!isNumber)
            return UIEWrongType;
        p->window->setEnabled(n == 0);
        return 0;
    case ATTR_WIDTH:
    case ATTR_HEIGHT:
    case ATTR_LEFT:
    case ATTR_TOP: {
        if (int rc = PlaceValueError(v); rc < 0)
            return rc;
        if (attribute == ATTR_WIDTH)
            return SetPanelSize(panel, p->height, n);
        if (attribute == ATTR_HEIGHT)
            return SetPanelSize(panel, n, p->width);
        UiValue left, top;
        GetPanelAttributeValue(panel, ATTR_LEFT, left);
        GetPanelAttributeValue(panel, ATTR_TOP, top);
        return attribute == ATTR_LEFT ? SetPanelPos(panel, static_cast<int>(top.number), n)
                                      : SetPanelPos(panel, n, static_cast<int>(left.number));
    }
    case ATTR_SIZABLE:
        if (!isNumber)
            return UIEWrongType;
        p->sizable = n != 0;
        if (p->window->isWindow()) {
            if (p->sizable) {
                p->window->setMinimumSize(0, 0);
                p->window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            } else {
                p->window->setFixedSize(p->window->size());
            }
        }
        return 0;
    case ATTR_CALLBACK_DATA:
        return PointerOf(v, &p->callbackData) ? 0 : UIEWrongType;
    case ATTR_CALLBACK_FUNCTION_POINTER: {
        void *fn;
        if (!PointerOf(v, &fn))
            return UIEWrongType;
        p->callback = reinterpret_cast<PanelCallbackPtr>(fn);
        p->callbackName.clear();
        return 0;
    }
    default:
        return UIEInvalidAttribute;
    }
}

int GetPanelAttributeValue(int panel, int attribute, UiValue &v)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->window)
        return UIEBadPanelHandle;
    switch (attribute) {
    case ATTR_TITLE:
        v = UiValue::Of(ToLocal(p->window->windowTitle()));
        return 0;
    case ATTR_VISIBLE:
        v = UiValue::Of(p->window->isHidden() ? 0 : 1);
        return 0;
    case ATTR_DIMMED:
        v = UiValue::Of(p->window->isEnabled() ? 0 : 1);
        return 0;
    case ATTR_WIDTH:
        v = UiValue::Of(p->width);
        return 0;
    case ATTR_HEIGHT:
        v = UiValue::Of(p->height);
        return 0;
    case ATTR_LEFT:
    case ATTR_TOP: {
        QPoint pos = p->window->isWindow() ? p->window->geometry().topLeft() : p->window->pos();
        if (p->window->isWindow() && p->window->isHidden())
            pos = p->window->pos();
        v = UiValue::Of(attribute == ATTR_LEFT ? pos.x() : pos.y());
        return 0;
    }
    case ATTR_SIZABLE:
        v = UiValue::Of(p->sizable ? 1 : 0);
        return 0;
    case ATTR_CONSTANT_NAME:
        v = UiValue::Of(ToLocal(p->constName));
        return 0;
    case ATTR_CALLBACK_NAME:
        v = UiValue::Of(p->callbackName);
        return 0;
    case ATTR_CALLBACK_DATA:
        v = UiValue::Ptr(p->callbackData);
        return 0;
    case ATTR_CALLBACK_FUNCTION_POINTER:
        v = UiValue::Ptr(reinterpret_cast<void *>(p->callback));
        return 0;
    case ATTR_PANEL_PARENT:
        v = UiValue::Of(p->parent);
        return 0;
    case ATTR_PANEL_MENU_BAR:
        v = UiValue::Of(p->menuBar);
        return 0;
    case ATTR_RESOURCE_ID:
        v = UiValue::Of(p->resourceId);
        return 0;
    case ATTR_ACTIVE:
        v = UiValue::Of(GetActivePanel() == panel ? 1 : 0);
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

// ---------------------------------------------------------------------------------------
// For tests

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
