#include "platform/render/WindowLossWatch.h"

#if defined(HF_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#endif

namespace hf
{

#if defined(HF_HAVE_X11)
namespace
{

// The watched window, whether an error named it, and the handler before ours.
std::atomic<unsigned long> watched{0};
std::atomic<bool> windowGone{false};
XErrorHandler previous = nullptr;

int absorbErrorsAboutTheWindow(Display* display, XErrorEvent* error)
{
    // Whatever the request (a core draw, MIT-SHM, GLX), an error naming
    // the window means it is gone.
    const unsigned long window = watched.load();
    if (window != 0 && error->resourceid == window)
    {
        windowGone = true;
        return 0;
    }
    return previous ? previous(display, error) : 0;
}

} // namespace

WindowLossWatch::WindowLossWatch(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    windowGone = false;
    watched = static_cast<unsigned long>(info.info.x11.window);
    previous = XSetErrorHandler(absorbErrorsAboutTheWindow);
}

WindowLossWatch::~WindowLossWatch()
{
    if (watched.load() == 0)
        return;
    XSetErrorHandler(previous);
    previous = nullptr;
    watched = 0;
}

bool WindowLossWatch::lost() const { return watched.load() != 0 && windowGone.load(); }

#else

WindowLossWatch::WindowLossWatch(SDL_Window*) {}
WindowLossWatch::~WindowLossWatch() = default;
bool WindowLossWatch::lost() const { return false; }

#endif

} // namespace hf
