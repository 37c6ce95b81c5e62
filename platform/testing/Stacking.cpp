// The stacking order of top-level windows and the input focus, read from the X server over
// Qt's own connection, so that every request the program made before (a raise among them) has
// been handled.

#include "platform/testing/Stacking.h"

#include "platform/UiTesting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Null without a QGuiApplication or when the platform is not xcb; every function below then
// returns false or empty.
xcb_connection_t *Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The X window of the widget's top-level window, 0 when it has none or it is hidden.
xcb_window_t TopLevelWindow(const QWidget *w)
{
    if (!w)
        return 0;
    const QWidget *top = w->window();
    // windowHandle is null until the window has been created, so a panel that was never shown also
    // yields 0.
    if (!top->isVisible() || !top->windowHandle())
        return 0;
    // Under xcb the QWindow's winId is the X window id.
    return static_cast<xcb_window_t>(top->windowHandle()->winId());
}

// The children of the root window, from the bottom of the stack to its top.
std::vector<xcb_window_t> RootStack(xcb_connection_t *c)
{
    std::vector<xcb_window_t> stack;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // A failed reply gives an empty stack, which every caller treats as nothing mapped.
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return stack;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    stack.assign(children, children + xcb_query_tree_children_length(tree));
    std::free(tree);
    return stack;
}

// The window and its ancestors up to the root.
std::vector<xcb_window_t> WithAncestors(xcb_connection_t *c, xcb_window_t w)
{
    // Each level costs one round trip. The root itself is never included: for a child C of a
    // top-level T that sits on the root, the result is C, T.
    std::vector<xcb_window_t> line;
    while (w != XCB_NONE) {
        line.push_back(w);
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree)
            break;
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        std::free(tree);
        // Stops at the root's child, at a window with no parent, or when the query fails because
        // the window went away.
        if (parent == root || parent == XCB_NONE)
            break;
        w = parent;
    }
    return line;
}

}  // namespace

std::vector<int> PanelsBottomToTopForTesting(const std::vector<int> &panels)
{
    std::vector<int> order;
    xcb_connection_t *c = Connection();
    if (!c)
        return order;
    // Panels without a shown top-level window are dropped here, so they never appear in the
    // result.
    std::vector<std::pair<xcb_window_t, int>> windows;
    for (int panel : panels) {
        if (const xcb_window_t id =
                TopLevelWindow(static_cast<QWidget *>(PanelWidgetForTesting(panel))))
            windows.emplace_back(id, panel);
    }
    // Walking the root stack in the outer loop gives the server's order; a panel whose window is
    // not a direct child of the root never matches. Two panels that share one top-level window
    // both appear at its place, in list order.
    for (xcb_window_t child : RootStack(c))
        for (const auto &[id, panel] : windows)
            if (child == id)
                order.push_back(panel);
    return order;
}

bool PanelRectOnServerForTesting(int panel, ServerRect *rect)
{
    xcb_connection_t *c = Connection();
    const xcb_window_t window =
        TopLevelWindow(static_cast<QWidget *>(PanelWidgetForTesting(panel)));
    if (!c || !window)
        return false;
    // The geometry gives the size; its x and y are relative to the parent, so the position comes
    // from translating the window's origin into root coordinates.
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!geometry)
        return false;
    xcb_translate_coordinates_reply_t *at = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, geometry->root, 0, 0), nullptr);
    const bool known = at != nullptr;
    if (known)
        *rect = {at->dst_x, at->dst_y, geometry->width, geometry->height};
    std::free(at);
    std::free(geometry);
    return known;
}

bool ScreenOnServerForTesting(ServerRect *rect)
{
    xcb_connection_t *c = Connection();
    if (!c)
        return false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    *rect = {0, 0, screen->width_in_pixels, screen->height_in_pixels};
    return true;
}

bool WindowAbovePanelsForTesting(void *widget, const std::vector<int> &panels)
{
    xcb_connection_t *c = Connection();
    const xcb_window_t window = TopLevelWindow(static_cast<QWidget *>(widget));
    if (!c || !window)
        return false;
    const std::vector<xcb_window_t> stack = RootStack(c);
    // The widget's window has to be a direct child of the root to be found in the stack.
    const auto at = std::find(stack.begin(), stack.end(), window);
    if (at == stack.end())
        return false;
    for (int panel : panels) {
        const xcb_window_t id =
            TopLevelWindow(static_cast<QWidget *>(PanelWidgetForTesting(panel)));
        // The search starts at the widget's own position, so a panel that shares its top-level
        // window counts as not below it. Example: stack P1, W, P2 gives false because P2 lies
        // after W.
        if (id && std::find(at, stack.end(), id) != stack.end())
            return false;
    }
    return true;
}

bool WaitForInputFocusForTesting(void *widget, int milliseconds)
{
    xcb_connection_t *c = Connection();
    const QWidget *w = static_cast<QWidget *>(widget);
    QElapsedTimer waited;
    waited.start();
    // A null connection returns false at once, without waiting. The window is looked up again on
    // each pass, because it may be created or shown while events are processed.
    while (c) {
        const xcb_window_t window = TopLevelWindow(w);
        xcb_get_input_focus_reply_t *focus =
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        const xcb_window_t focused = focus ? focus->focus : XCB_NONE;
        std::free(focus);
        if (window && focused != XCB_NONE) {
            const std::vector<xcb_window_t> line = WithAncestors(c, focused);
            if (std::find(line.begin(), line.end(), window) != line.end())
                return true;
        }
        // With milliseconds 0 the focus is checked once; each pass handles events for up to 10 ms
        // and sleeps 5 ms before it polls again.
        if (waited.elapsed() >= milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return false;
}
