// xwin.cpp — sky_xwin: the window manager's part in the desktop tests, which run on a bare X
// server without one.
//
//   sky_xwin close WINDOW      ask WINDOW to close, as a close button does (WM_DELETE_WINDOW)
//   sky_xwin cover WINDOW      put a plain window over WINDOW and keep it until killed
//   sky_xwin above UPPER LOWER exit 0 when UPPER is stacked above LOWER, 1 when below
//   sky_xwin gone WINDOW       print "ready" once watching, then, when WINDOW is unmapped or
//                              destroyed, the wall-clock time of that in milliseconds since the
//                              epoch (as `date +%s%3N`); exit 1 when that takes over 10 s
#include <X11/Xlib.h>
#include <sys/select.h>
#include <unistd.h>

#include <ctime>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int closeWindow(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return sent != 0 ? 0 : 1;
}

int coverWindow(Display* display, Window window) {
    XWindowAttributes under{};
    if (XGetWindowAttributes(display, window, &under) == 0) return 1;
    const int screen = DefaultScreen(display);
    const Window cover = XCreateSimpleWindow(
        display, RootWindow(display, screen), under.x, under.y, static_cast<unsigned>(under.width),
        static_cast<unsigned>(under.height), 0, BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, cover, "sky_xwin cover");
    XMapRaised(display, cover);
    XSync(display, False);
    std::printf("%lu\n", cover);
    std::fflush(stdout);
    for (;;) pause();
}

// The position of `window` among the root's children, bottom first; -1 when it is not one.
int stackIndex(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return -1;
    int index = -1;
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == window) index = static_cast<int>(i);
    }
    if (children != nullptr) XFree(children);
    return index;
}

// Waits for the window's unmap or destruction. Nothing of the window is read first: it may go
// the moment it is watched, and an error for a window that has gone already is no failure.
int watchGone(Display* display, Window window) {
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XSelectInput(display, window, StructureNotifyMask);
    XWindowAttributes attributes{};
    bool mapped =
        XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state != IsUnmapped;
    std::printf("ready\n");
    std::fflush(stdout);
    const int fd = ConnectionNumber(display);
    timespec now{};
    for (int waited = 0; mapped && waited < 10000;) {
        while (XPending(display) > 0) {
            XEvent event{};
            XNextEvent(display, &event);
            if ((event.type == UnmapNotify && event.xunmap.window == window) ||
                (event.type == DestroyNotify && event.xdestroywindow.window == window)) {
                mapped = false;
                break;
            }
        }
        if (!mapped) break;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval tick{0, 10000};
        select(fd + 1, &readable, nullptr, nullptr, &tick);
        waited += 10;
    }
    if (mapped) return 1;
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    const bool cover = argc == 3 && std::strcmp(argv[1], "cover") == 0;
    const bool above = argc == 4 && std::strcmp(argv[1], "above") == 0;
    const bool gone = argc == 3 && std::strcmp(argv[1], "gone") == 0;
    if (!close && !cover && !above && !gone) {
        std::fprintf(stderr,
                     "usage: sky_xwin close WINDOW | cover WINDOW | above UPPER LOWER | gone WINDOW\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "sky_xwin: no X display\n");
        return 2;
    }
    const Window first = std::strtoul(argv[2], nullptr, 0);
    int result = 2;
    if (close) {
        result = closeWindow(display, first);
    } else if (cover) {
        result = coverWindow(display, first);
    } else if (gone) {
        result = watchGone(display, first);
    } else {
        const int upper = stackIndex(display, first);
        const int lower = stackIndex(display, std::strtoul(argv[3], nullptr, 0));
        result = upper < 0 || lower < 0 ? 2 : (upper > lower ? 0 : 1);
    }
    XCloseDisplay(display);
    return result;
}
