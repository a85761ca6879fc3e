#pragma once
// Notices the window system destroying the game's window. Any X client may
// destroy any window; the next draw then fails (BadDrawable) and Xlib's
// default handler ends the process on the spot, without a dump or a flushed
// store. While a watch lives, X errors about its window are absorbed and
// lost() turns true, so the display can stop drawing and ask the runtime to
// quit as for a close request; other errors go to the previous handler.
#include <SDL.h>

namespace hf
{

class WindowLossWatch
{
public:
    // Does nothing for a window that is not on X11.
    explicit WindowLossWatch(SDL_Window* window);
    ~WindowLossWatch();
    WindowLossWatch(const WindowLossWatch&) = delete;
    WindowLossWatch& operator=(const WindowLossWatch&) = delete;

    bool lost() const;
    // Waits for the window system's answers to what was sent so far, so the
    // errors about the window (freeing a destroyed one fails too) reach the
    // watch. Call after destroying the window and before video shuts down:
    // SDL then puts back the handler it found, and the connection's last
    // errors would go to that.
    void settle();

private:
    void* display_ = nullptr;  // the X connection; null when not on X11
    unsigned long window_ = 0; // the X window id
};

} // namespace hf
