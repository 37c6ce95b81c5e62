// Times, on a running X server, a key press or a click to a picture drawn on screen: presses the
// key or the mouse button (as the keyboard or the mouse would, through the XTEST extension),
// then looks at the screen every millisecond
// or so until a top-level window whose title starts with PREFIX is on screen with a picture in
// its middle (a square of 32 x 32 pixels holding at least COLOURS colours), and prints the
// seconds between. For the thumbnail as the user sees it (bench/thumbnail_ui.sh): OK pressed in
// "Image Properties" to the thumbnail drawn.
//
//   tv_ui_watch KEY|click:X,Y PREFIX [--colours N] [--timeout SECONDS] [--at X Y]
//
// KEY is a key name (Return, Escape, ...), given to the window that has the keyboard focus;
// click:X,Y clicks the left button at (X, Y) of the screen.
// --at looks at the square whose top-left is (X, Y) of the window (default: its middle).
// Prints "seconds S" and exits 0, or exits 1 when nothing was drawn in time.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <set>
#include <string>
#include <thread>

namespace {

using FakeKey = int (*)(Display *, unsigned int, Bool, unsigned long);
using FakeMotion = int (*)(Display *, int, int, int, unsigned long);

// The top-level window (a child of the root, or one level further down) on screen whose title
// starts with prefix; 0 when there is none.
Window FindWindow(Display *d, Window parent, const std::string &prefix, int depth)
{
    Window root = 0, up = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &n))
        return 0;
    Window found = 0;
    for (unsigned k = 0; k < n && !found; ++k) {
        char *name = nullptr;
        XWindowAttributes a{};
        if (XFetchName(d, children[k], &name) && name) {
            if (std::strncmp(name, prefix.c_str(), prefix.size()) == 0
                && XGetWindowAttributes(d, children[k], &a) && a.map_state == IsViewable)
                found = children[k];
            XFree(name);
        }
        if (!found && depth > 0)
            found = FindWindow(d, children[k], prefix, depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

// The number of colours in the square of side 32 at (x, y) of the window (-1: not readable).
int Colours(Display *d, Window w, int x, int y)
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
        return -1;
    if (x < 0 || y < 0) {
        x = a.width / 2 - 16;
        y = a.height / 2 - 16;
    }
    if (x < 0 || y < 0 || x + 32 > a.width || y + 32 > a.height)
        return -1;
    XImage *image = XGetImage(d, w, x, y, 32, 32, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    std::set<unsigned long> seen;
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i)
            seen.insert(XGetPixel(image, i, j));
    XDestroyImage(image);
    return static_cast<int>(seen.size());
}

int Usage()
{
    std::fprintf(stderr, "usage: tv_ui_watch KEY|click:X,Y PREFIX [--colours N] "
                         "[--timeout SECONDS] [--at X Y]\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return Usage();
    const char *keyName = argv[1];
    const std::string prefix = argv[2];
    int colours = 8, x = -1, y = -1;
    double timeout = 30;
    for (int i = 3; i < argc; ++i) {
        const std::string k = argv[i];
        if (k == "--colours" && i + 1 < argc)
            colours = std::atoi(argv[++i]);
        else if (k == "--timeout" && i + 1 < argc)
            timeout = std::atof(argv[++i]);
        else if (k == "--at" && i + 2 < argc) {
            x = std::atoi(argv[++i]);
            y = std::atoi(argv[++i]);
        } else
            return Usage();
    }
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "tv_ui_watch: no X display\n");
        return 1;
    }
    void *xtst = dlopen("libXtst.so.6", RTLD_NOW);
    const auto key = xtst ? reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent")) : nullptr;
    const auto button =
        xtst ? reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeButtonEvent")) : nullptr;
    const auto motion =
        xtst ? reinterpret_cast<FakeMotion>(dlsym(xtst, "XTestFakeMotionEvent")) : nullptr;
    int clickX = -1, clickY = -1;
    const bool click = std::sscanf(keyName, "click:%d,%d", &clickX, &clickY) == 2;
    const KeySym sym = click ? NoSymbol : XStringToKeysym(keyName);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    if (!key || !button || !motion || (!click && code == 0)) {
        std::fprintf(stderr, "tv_ui_watch: cannot press %s (XTEST: %s)\n", keyName,
                     key ? "found" : "missing");
        return 1;
    }
    const Window root = DefaultRootWindow(d);
    if (click) {
        motion(d, -1, clickX, clickY, 0);
        XSync(d, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto start = std::chrono::steady_clock::now();
    if (click) {
        button(d, 1, True, 0);
        button(d, 1, False, 0);
    } else {
        key(d, code, True, 0);
        key(d, code, False, 0);
    }
    XFlush(d);
    for (;;) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const Window w = FindWindow(d, root, prefix, 1);
        if (w && Colours(d, w, x, y) >= colours) {
            std::printf("seconds %.4f\n", seconds);
            return 0;
        }
        if (seconds > timeout) {
            std::fprintf(stderr, "tv_ui_watch: no picture in a window \"%s...\" after %.0f s\n",
                         prefix.c_str(), timeout);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}
