// The stacking order of top-level windows, read from the X server over Qt's own connection,
// so that every request the program made before (a raise among them) has been handled.

#include "platform/testing/Stacking.h"

#include "platform/UiTesting.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

std::vector<int> PanelsBottomToTopForTesting(const std::vector<int> &panels)
{
    std::vector<int> order;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return order;
    xcb_connection_t *c = x11->connection();
    std::vector<std::pair<xcb_window_t, int>> windows;
    for (int panel : panels) {
        auto *w = static_cast<QWidget *>(PanelWidgetForTesting(panel));
        if (w && w->isVisible() && w->windowHandle())
            windows.emplace_back(static_cast<xcb_window_t>(w->windowHandle()->winId()), panel);
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return order;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    for (int i = 0; i < count; ++i)
        for (const auto &[id, panel] : windows)
            if (children[i] == id)
                order.push_back(panel);
    std::free(tree);
    return order;
}
