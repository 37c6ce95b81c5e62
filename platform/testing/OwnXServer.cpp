// An Xvfb of a test's own and the titles of the windows it shows.

#include "platform/testing/OwnXServer.h"

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

// Forks a child that runs Xvfb and learns the display number through a pipe; on any failure
// reason_ is set and display_ stays empty, which is what callers check.
OwnXServer::OwnXServer()
{
    int fds[2];
    if (pipe(fds) != 0) {
        reason_ = "no pipe for Xvfb";
        return;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        reason_ = "fork failed";
        return;
    }
    if (pid == 0) {
        // The child keeps only the write end, whose descriptor number is handed to -displayfd.
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        // -noreset: the server stays as it is when its last client goes (a look at its windows
        // between the program's runs), rather than resetting while the next one connects.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", static_cast<char *>(nullptr));
        // Reached only when execlp fails; _exit leaves the copied parent state (stdio buffers,
        // atexit handlers) alone, and the parent then reads an empty number.
        _exit(127);
    }
    // Unless the parent closes its own copy of the write end, the read below would never see end
    // of file when Xvfb dies without writing.
    close(fds[1]);
    pid_ = pid;
    // Xvfb writes the number of the display it took once it accepts connections.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) {
        // The child may still be running or may have exited; Kill reaps it either way.
        Kill();
        reason_ = "Xvfb could not be started (is the xvfb package installed?)";
        return;
    }
    display_ = ":" + number;
}

OwnXServer::~OwnXServer()
{
    Kill();
}

void OwnXServer::Kill()
{
    // pid_ is zeroed afterwards, so after an explicit Kill the destructor does nothing; waitpid
    // reaps the child so no zombie stays.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
}

std::vector<std::string> MappedWindowTitles(const std::string &display)
{
    std::vector<std::string> titles;
    xcb_connection_t *c = xcb_connect(display.c_str(), nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return titles;
    }
    // Only the first screen's root is looked at.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
        const xcb_window_t *children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        for (int i = 0; i < count; ++i) {
            xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
                c, xcb_get_window_attributes(c, children[i]), nullptr);
            // attributes is null when the window went away after the tree was read; such a window
            // is skipped.
            const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (!mapped)
                continue;
            // WM_NAME is read up to 1024 four-byte units; windows without a name are left out.
            xcb_get_property_reply_t *name =
                xcb_get_property_reply(c,
                                       xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME,
                                                        XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                       nullptr);
            if (name && xcb_get_property_value_length(name) > 0)
                titles.emplace_back(static_cast<const char *>(xcb_get_property_value(name)),
                                    static_cast<std::size_t>(xcb_get_property_value_length(name)));
            std::free(name);
        }
        std::free(tree);
    }
    xcb_disconnect(c);
    return titles;
}
