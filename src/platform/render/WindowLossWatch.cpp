#include "platform/render/WindowLossWatch.h"

#if defined(HF_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>
#endif

namespace hf
{

#if defined(HF_HAVE_X11)
namespace
{

// Xlib calls its error handler with no context, so the watched windows are
// kept here. Xlib reports errors on the thread that made the failing call:
// the main thread, the only one that touches the window.
struct Watched
{
    std::vector<unsigned long> windows; // every window ever watched
    unsigned long gone = 0;             // the last one an error named
    XErrorHandler previous = nullptr;
};

Watched& watched()
{
    static Watched w;
    return w;
}

int absorbErrorsAboutTheWindow(Display* display, XErrorEvent* error)
{
    // Whatever the request (a core draw, MIT-SHM, GLX), an error naming a
    // watched window means it is gone.
    Watched& w = watched();
    if (std::find(w.windows.begin(), w.windows.end(), error->resourceid) != w.windows.end())
    {
        w.gone = error->resourceid;
        return 0;
    }
    return w.previous ? w.previous(display, error) : 0;
}

} // namespace

WindowLossWatch::WindowLossWatch(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    display_ = info.info.x11.display;
    window_ = static_cast<unsigned long>(info.info.x11.window);
    Watched& w = watched();
    if (std::find(w.windows.begin(), w.windows.end(), window_) == w.windows.end())
        w.windows.push_back(window_);
    if (w.gone == window_)
        w.gone = 0;
    // SDL puts back the handler it found when video shuts down, so ours is
    // installed again for every window.
    if (XErrorHandler found = XSetErrorHandler(absorbErrorsAboutTheWindow); found != absorbErrorsAboutTheWindow)
        watched().previous = found;
}

WindowLossWatch::~WindowLossWatch() = default;

bool WindowLossWatch::lost() const { return window_ != 0 && watched().gone == window_; }

void WindowLossWatch::settle()
{
    if (display_)
        XSync(static_cast<Display*>(display_), False);
    display_ = nullptr; // the connection closes with video
}

#else

WindowLossWatch::WindowLossWatch(SDL_Window*) {}
WindowLossWatch::~WindowLossWatch() = default;
bool WindowLossWatch::lost() const { return false; }
void WindowLossWatch::settle() {}

#endif

} // namespace hf
