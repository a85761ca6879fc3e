// close_window delete|destroy NAME: waits up to ten seconds for a top-level
// window called NAME on $DISPLAY, then asks it to close (WM_DELETE_WINDOW,
// as a window manager's close button does) or destroys it (as any client
// may). Exit 0 once done, 1 when no such window showed up.
#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace
{

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

Window findNamed(Display* d, Window w, const std::string& name)
{
    char* title = nullptr;
    if (XFetchName(d, w, &title) && title)
    {
        const bool match = name == title;
        XFree(title);
        if (match)
            return w;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count))
    {
        for (unsigned i = 0; i < count && !found; ++i)
            found = findNamed(d, children[i], name);
        if (children)
            XFree(children);
    }
    return found;
}

void askToClose(Display* d, Window w)
{
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return 2;
    XSetErrorHandler(ignoreErrors); // windows come and go while we look
    Window w = 0;
    for (int i = 0; i < 100 && !w; ++i)
    {
        w = findNamed(d, DefaultRootWindow(d), argv[2]);
        if (!w)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (w)
    {
        // A few frames drawn first, so the close lands in a running loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (std::string(argv[1]) == "destroy")
            XDestroyWindow(d, w);
        else
            askToClose(d, w);
        XSync(d, False);
    }
    XCloseDisplay(d);
    return w ? 0 : 1;
}
