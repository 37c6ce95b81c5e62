#pragma once

// The object model behind the handles of UserInterface.h; shared by the platform's sources
// only.

#include "platform/UserInterface.h"
#include "platform/UiControlModel.h"
#include "platform/UiTesting.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;

namespace tvui {

struct MenuNode {
    int id = 0;
    bool isMenu = false;  // a menu of the bar or a submenu
    bool separator = false;
    int parentMenu = 0;  // items and submenus: the menu they are in (0: the bar itself)
    int submenu = 0;     // items: their submenu
    int ownerItem = 0;   // submenus: the item they hang from
    QString text;
    int shortcut = 0;
    std::string callbackName;
    MenuCallbackPtr callback = nullptr;
    void *callbackData = nullptr;
    bool dimmed = false;
    bool checked = false;
    QPointer<QAction> action;  // items; menus: their menuAction
    QPointer<QMenu> menu;      // menus
};

struct MenuBar {
    int handle = 0;
    int panel = 0;
    QPointer<QMenuBar> bar;
    std::map<int, MenuNode> nodes;
    std::vector<int> topMenus;
    int nextId = 1;
};

class PanelWindow;

struct Panel {
    int handle = 0;
    int resourceId = 0;
    int parent = 0;
    QString constName;
    std::string callbackName;
    PanelCallbackPtr callback = nullptr;
    void *callbackData = nullptr;
    QPointer<PanelWindow> window;
    QPointer<QWidget> client;
    int menuBar = 0;
    int menuHeight = 0;
    int width = 0, height = 0;  // client area
    bool sizable = true;
    bool dragDrop = false;
    bool popup = false;
    QPointer<QWidget> keyboardFrom;  // as a popup: the window to give the keyboard back to
    bool sizePending = false;
    QSize expectedWindowSize;
    std::map<int, std::unique_ptr<Control>> controls;
    std::vector<int> zorder;  // control ids, front first
    std::vector<int> children;
};

struct Bitmap {
    int depth = 32;
    int width = 0, height = 0, rowBytes = 0;
    std::vector<unsigned char> bits;
    std::vector<int> colors;
    std::vector<unsigned char> mask;  // rows of ((width + 15) / 16) * 2 bytes
};

struct State {
    bool initialized = false;
    int argc = 0;
    std::vector<std::string> args;
    std::vector<char *> argvPtrs;
    std::map<int, std::unique_ptr<Panel>> panels;
    std::map<int, std::unique_ptr<MenuBar>> menuBars;
    std::map<int, Bitmap> bitmaps;
    int nextPanel = 1, nextMenuBar = 1, nextBitmap = 1, nextDrop = 1, nextProgress = 1;
    std::vector<QEventLoop *> loops;
    int quitCount = 0, lastQuitCode = 0;
    int activePanel = 0;
    // The top-level panels in the order they were last active, the latest last.
    std::vector<int> activeWindows;
    int callingPanel = 0;  // the panel whose callback (control, panel or menu) runs now
    // While a key or a mouse button pressed (or released) in a panel's window is handled: that
    // window, which has the keyboard on the window system before the program hears so.
    QPointer<QWidget> inputWindow;
    std::vector<int> popups;  // installed popups, innermost last
    std::map<std::string, CtrlCallbackPtr> ctrlCallbacks;
    std::map<std::string, PanelCallbackPtr> panelCallbacks;
    std::map<std::string, MenuCallbackPtr> menuCallbacks;
    std::function<int(PopupRequest &)> popupHandler;
    std::function<void(void *)> dialogWatcher;  // tests: who answers the real dialogs
    std::map<int, std::vector<std::string>> dropFiles;
    std::map<int, std::vector<char *>> dropPtrs;
    // The progress windows by their numbers, each with the window that had the keyboard as it
    // was made (given the keyboard back when a shown one goes).
    struct ProgressWindow {
        QPointer<QWidget> window;
        QPointer<QWidget> keyboardFrom;
    };
    std::map<int, ProgressWindow> progress;
    int waitCursor = 0;
    int modalBoxes = 0;          // message boxes and progress dialogs on screen
    bool noInteraction = false;  // the session manager refused leave to interact: popups answer
                                 // at once
    int testKeys = -1;
    int dispatchDepth = 0;
    Qt::KeyboardModifiers eventModifiers;
    std::map<QString, QJsonObject> resourceCache;
};

// State and lookups (UiCore.cpp)
State &S();
Panel *FindPanel(int handle);
MenuBar *FindMenuBar(int handle);
// The (panel, control) a widget belongs to; control 0 for the panel's own area.
bool LocateWidget(QWidget *widget, int *panel, int *control);

// The value given for a pointer attribute (callback data and function): a pointer, or the
// number 0 for none; false for anything else.
inline bool PointerOf(const UiValue &v, void **out)
{
    if (v.kind == UiValue::Pointer)
        *out = v.pointer;
    else if (v.kind == UiValue::Number && v.number == 0)
        *out = nullptr;
    else
        return false;
    return true;
}

// Callback dispatch (UiCore.cpp). The callbacks may discard anything, so callers go by
// handles only.
// While a callback of the panel runs (UiCore.cpp).
struct CallingPanel {
    explicit CallingPanel(int panel);
    ~CallingPanel();
    CallingPanel(const CallingPanel &) = delete;
    CallingPanel &operator=(const CallingPanel &) = delete;
    int outer;
};
int CallPanel(int panel, int event, int eventData1, int eventData2);
void CallMenu(int menuBar, int item);
bool DispatchKey(int panel, int control, int keyCode);
// While it lives, GetAsyncKeyState answers for the modifiers that came with the event being
// dispatched.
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
    ModifierScope(const ModifierScope &) = delete;
    ModifierScope &operator=(const ModifierScope &) = delete;
};
bool DispatchMenuShortcut(int menuBar, int keyCode);
// Whether the panel's window takes input (it is not dimmed).
bool PanelEnabled(int panel);
// LoopEventsAllowed (UiControlModel.h): whether events of the loop (input, signals,
// timers) may reach the panel's callbacks now: not while a message box or progress dialog
// is up, and, while popups are installed, only for the innermost popup and its child
// panels. Calls made by the program itself are not held back.

// The end of the desktop session (UiCore.cpp): EVENT_END_TASK to every top-level panel's callback
// (popups shown only when interaction is allowed); true when one of them asked to keep running.
// Then, when the session ends, every running event loop is ended.
bool RaiseEndTask(bool interactionAllowed);
void EndAllLoops();

// Keys (UiKeys.cpp)
int KeyCodeFromQt(int key, Qt::KeyboardModifiers modifiers, const QString &text);
QString ShortcutText(int keyCode);
// A key code posted to a panel window, handled there as a key typed into it (FakeKeystroke).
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

// Controls (UiControls.cpp): a control built from its resource entry into the panel;
// 0 or a negative error (an unknown type).
int BuildControl(Panel &p, const QJsonObject &json);
void ApplyZOrder(Panel &p);

// Menus (UiMenus.cpp)
int BuildMenuBar(Panel &p, const QJsonObject &json);
void DiscardMenuBar(int handle);

// Bitmaps (UiCanvas.cpp)
QImage BitmapToImage(const Bitmap &b);
int ImageToBitmap(const QImage &image, int *bitmapId);
// What a control shows: a canvas's own picture, else its widget drawn (no label).
QImage ControlPicture(Control &c);

// Resource files (UiResource.cpp)
QString FindResourceFile(const char *fileName);

// Whether the platform has no display (offscreen, minimal): no dialog can be answered
// (UiCore.cpp).
bool HeadlessPlatform();
// The window that dialogs belong to: the active panel's (UiPopups.cpp).
QWidget *DialogOwner();
// Whether a dialog can be put on screen for someone to answer: there is a display, or a
// test answers the dialogs with input (UiPopups.cpp).
bool DialogsCanBeAnswered();
// Runs a dialog modally until it is answered and returns its result (QDialog::exec), with
// the test's watcher, when one is set, called once the dialog is up (UiPopups.cpp).
int RunDialog(QDialog &dialog);
// The window that has the keyboard as a popup comes up (the dialog up, else the dialogs'
// owner), and the call that gives the keyboard back to it once the popup is gone: with no
// window manager nothing else does, and the keys typed next would go nowhere (UiPanels.cpp).
QPointer<QWidget> WindowWithKeyboard();
void GiveKeyboardBack(const QPointer<QWidget> &window);
// Raises a top-level window (nothing on the offscreen platform); a modal popup that is up
// stays in front of it, a box or dialog with the keyboard (UiPanels.cpp).
void Raise(QWidget *w);

}  // namespace tvui

namespace tvui {

// Panel windows (UiPanels.cpp)

// The window (or, for child panels, the frame) of a panel: an optional menu bar at the top
// and the client area below it, in which the controls sit at their own positions.
class PanelWindow : public QWidget {
public:
    PanelWindow(int handle, QWidget *parent);
    int handle;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool event(QEvent *event) override;
};

// Lays the menu bar and the client out in the window's current size.
void LayoutPanel(Panel &p);
// Gives the window the panel's client size plus its menu bar.
void ResizePanelWindow(Panel &p);

}  // namespace tvui
