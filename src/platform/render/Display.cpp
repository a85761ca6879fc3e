/*
 * Opens a window, offscreen or null backend and installs it as the runtime service that the free
 * functions at the end look up. A drawing backend is handed over only after its open() has
 * succeeded. In each frame the window first turns its events into input, then render() goes
 * through the shared drawFrame, which gathers the scenes, debug lines and 2D list and gives them
 * to one GlRenderer. Captures and statistics are read back from that same renderer. Its GL objects
 * depend on the context, so both GL backends release the renderer before the context, on quit or
 * on destruction, whichever comes first.
 */
#include "platform/render/Display.h"

#include "platform/core/InputEvent.h"
#include "platform/core/Log.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Font.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/WindowLossWatch.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <SDL.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace hf
{

namespace
{

// Common face of the three backends, found by saveScreenshot and friends.
class DisplayService : public RuntimeService
{
public:
    // These defaults are the whole behaviour of the headless backend: no picture, statistics with
    // drawing false, nothing to wait for and no shaders built.
    virtual bool capture(Image&) { return false; }
    virtual DisplayStats stats() const { return {}; }
    virtual void finish() {}
    virtual bool prepareShaders() { return false; }
};

class NullDisplay final : public DisplayService
{};

// Shared by the window and the offscreen context: draws the runtime's
// scenes, the 2D layer and the overlays with the GL renderer.
class GlDisplay : public DisplayService
{
public:
    explicit GlDisplay(Runtime& runtime) : runtime_(runtime) {}

    // False until drawFrame has finished once. hasFrame_ is not cleared at shutdown, so the test
    // of renderer_ is what refuses a capture after quit.
    bool capture(Image& out) override { return hasFrame_ && renderer_ && renderer_->readPixels(out); }
    DisplayStats stats() const override
    {
        // After shutdown the display reports itself as not drawing instead of repeating old
        // numbers.
        if (!renderer_)
            return {};
        const GlFrameStats& s = renderer_->stats();
        return {true, width_, height_, s.drawCalls, s.batches, s.triangles, frameMs_};
    }

    void finish() override
    {
        // After a successful open() a live renderer_ also means a live context, since shut() drops
        // both together; glFinish needs that context.
        if (renderer_)
            glFinish();
    }

    bool prepareShaders() override { return renderer_ && renderer_->buildAllVariants(); }

protected:
    bool initRenderer()
    {
        // Last step of both open() methods. The context must already be current, because the
        // version and renderer strings are read from it.
        const bool es = !epoxy_is_desktop_gl(); // an ES version string names itself
        Log::info(std::string(es ? "Render: " : "Render: OpenGL ") +
                  reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        // epoxy gives the version as ten times the major number plus the minor one: desktop 3.2 is
        // 32 and refused, 4.6 is 46 and accepted, while ES 3.0 is 30 and just enough.
        if (epoxy_gl_version() < (es ? 30 : 33))
        {
            Log::error(es ? "Render: OpenGL ES 3.0 is required" : "Render: OpenGL 3.3 is required");
            return false;
        }
        return renderer_->init(es ? GlDialect::Es30 : GlDialect::Desktop33);
    }

    void drawFrame(int w, int h)
    {
        // The renderer is gone once shut() has run, so a late render step draws nothing.
        if (!renderer_)
            return;
        auto now = std::chrono::steady_clock::now();
        // A zero time point marks the first frame, which has no predecessor, so frameMs_ stays 0
        // until the second. The time runs from start to start and so includes everything between
        // two draws, also the wait for vsync.
        if (lastFrame_.time_since_epoch().count() != 0)
            frameMs_ = std::chrono::duration<double, std::milli>(now - lastFrame_).count();
        lastFrame_ = now;
        width_ = w;
        height_ = h;
        Overlay2D* overlay = runtime_.service<Overlay2D>();
        // The offscreen backend has no beginFrame of its own, so this is where its size reaches
        // the overlay each frame.
        if (overlay)
            overlay->setScreenSize(w, h);
        RenderFrame frame = buildRenderFrame(runtime_, w, h);
        DebugLines* debug = runtime_.service<DebugLines>();
        // A null pointer tells the renderer that there are no lines to draw, whether the service
        // is absent or switched off.
        const std::vector<DebugLine>* lines = debug && debug->enabled() ? &debug->lines() : nullptr;
        const Draw2DList* list = overlay ? &overlay->list() : nullptr;
        // The statistics go into a copy, so the overlay's own list still holds just the quads of
        // the game after the frame. The copy is declared out here because list may point to it
        // until render() returns.
        Draw2DList withStats;
        if (showStats_ && overlay)
        {
            withStats = overlay->list();
            addStatsOverlay(withStats, *overlay);
            list = &withStats;
        }
        renderer_->render(frame, lines, list, overlay ? &overlay->textures() : nullptr, w, h);
        hasFrame_ = true;
        // F12 only notes a path; the picture is taken here, once the frame is complete. The path
        // is cleared even when saving failed, so one key press makes one attempt.
        if (!pendingShot_.empty())
        {
            saveTo(pendingShot_);
            pendingShot_.clear();
        }
    }

    void addStatsOverlay(Draw2DList& list, Overlay2D& overlay)
    {
        // The font is loaded the first time the statistics are shown. When that fails they are
        // switched off again, which avoids a new attempt in every frame; the next F3 tries once
        // more.
        if (!font_)
        {
            font_ = Font::load(Font::defaultPath(), 32.0f);
            if (!font_)
            {
                showStats_ = false;
                return;
            }
            // Registering gives the font its atlas texture, without which the text quads below
            // would have no glyph picture.
            overlay.registerFont(*font_);
        }
        // This runs before the renderer draws the current frame, so the counts belong to the
        // previous one.
        const GlFrameStats& s = renderer_->stats();
        char text[160];
        // 20 ms shows as 50 fps. While frameMs_ is still 0 in the first frame, the rate is printed
        // as 0 instead of dividing by it.
        std::snprintf(text, sizeof text, "%.2f ms  (%.0f fps)   draw calls %d   batches %d   triangles %d", frameMs_,
                      frameMs_ > 0 ? 1000.0 / frameMs_ : 0.0, s.drawCalls, s.batches, s.triangles);
        Vec2 size = font_->measure(text, 18.0f);
        // Bottom left: the game's counters and timer hold the top of the screen.
        const float top = std::max(6.0f, float(height_) - size.y - 14.0f);
        // With a height of 720 and text 22 high, top is 684 and the panel, 30 high, ends at 714,
        // six pixels above the lower edge. On a very low screen top stops at 6.
        list.quad({6, top, size.x + 12, size.y + 8}, Color(0, 0, 0, 0.6f));
        list.text(*font_, text, {12, top + 4, size.x, size.y}, 18.0f, Color(0.9f, 1.0f, 0.6f), TextAlign::UpperLeft);
    }

    bool saveTo(const std::string& path)
    {
        // drawFrame calls this right after rendering, so hasFrame_ needs no test here.
        Image img;
        if (!renderer_ || !renderer_->readPixels(img))
        {
            Log::error("Render: no frame to save to '" + path + "'");
            return false;
        }
        return writePng(path, img);
    }

    // Function keys shared by every drawing backend.
    bool handleKey(const std::string& key)
    {
        // The return value tells whether the key was used here; the window passes the key on as
        // input either way.
        if (key == "F3")
            showStats_ = !showStats_;
        else if (key == "F4")
        {
            if (!runtime_.service<DebugLines>())
                runtime_.addService<DebugLines>();
            // Fetched after the possible addService above, so the pointer is valid in both cases.
            // The switch lives in the service, where drawFrame reads it.
            DebugLines* d = runtime_.service<DebugLines>();
            d->setEnabled(!d->enabled());
        }
        else if (key == "F12")
        {
            // Into the run's data directory when it has one, else the working one.
            const std::string& dir = runtime_.config().dataDir;
            // Only the name is set here, as no frame is being drawn while keys are handled. With
            // the data directory "run" the first picture becomes "run/hushfall-1.png".
            pendingShot_ =
                (dir.empty() ? std::string() : dir + "/") + "hushfall-" + std::to_string(++shotCount_) + ".png";
        }
        else
            return false;
        return true;
    }

    Runtime& runtime_;
    // Created before there is a context; initRenderer() calls its init() once one is current. Null
    // after a shutdown, which the methods above test for.
    std::unique_ptr<GlRenderer> renderer_ = std::make_unique<GlRenderer>();
    std::shared_ptr<Font> font_;
    bool showStats_ = false;
    bool hasFrame_ = false;
    // Empty when no F12 picture is waiting.
    std::string pendingShot_;
    int shotCount_ = 0;
    int width_ = 0, height_ = 0;
    double frameMs_ = 0.0;
    std::chrono::steady_clock::time_point lastFrame_{};
};

// Surfaceless EGL context on Mesa: draws without any screen or window system.
class OffscreenDisplay final : public GlDisplay
{
public:
    // Sizes below one are raised to one, so there is at least a single pixel to draw.
    OffscreenDisplay(Runtime& runtime, const DisplayConfig& config)
        : GlDisplay(runtime), w_(std::max(1, config.width)), h_(std::max(1, config.height)), es_(config.openGlEs)
    {}
    // renderer_ belongs to the base class and would be destroyed after this class, with the
    // context already out of reach, so shut() has to release it here.
    ~OffscreenDisplay() override { shut(); }

    bool open()
    {
        // Asking with EGL_NO_DISPLAY queries the client extensions, which are known before any
        // display exists. Without the extension, or when it yields no display, the default display
        // is tried next.
        if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
            display_ = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY)
            display_ = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr))
            return fail("no EGL display");
        // eglCreateContext makes a context for the API bound at that moment, so this has to come
        // before it.
        if (!eglBindAPI(es_ ? EGL_OPENGL_ES_API : EGL_OPENGL_API))
            return fail(es_ ? "EGL cannot bind OpenGL ES" : "EGL cannot bind OpenGL");
        // A surface type of 0 asks for no kind of surface. Left out, EGL would assume window
        // support and drop configs that lack it.
        const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, es_ ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                        EGL_SURFACE_TYPE, 0, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display_, configAttribs, &config, 1, &count) || count == 0)
            config = nullptr; // surfaceless contexts may go without a config
        const EGLint desktop[] = {
            EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        const EGLint embedded[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, es_ ? embedded : desktop);
        if (context_ == EGL_NO_CONTEXT)
            return fail(es_ ? "cannot create an OpenGL ES 3.0 context" : "cannot create an OpenGL 3.3 core context");
        // Without a surface there is no default framebuffer, so the picture exists only in what
        // the renderer itself holds, and render() has nothing to swap.
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
            return fail("cannot make the context current without a surface");
        return initRenderer();
    }

    void render() override { drawFrame(w_, h_); }
    void onQuit() override { shut(); }

private:
    bool fail(const char* why)
    {
        // A warning rather than an error, because installDisplay may still succeed with a hidden
        // window. Whatever open() had already made is left for shut().
        Log::warning(std::string("Render: offscreen EGL: ") + why);
        return false;
    }
    void shut()
    {
        // Quit and destructor both come here; the second call finds no display and returns.
        if (display_ == EGL_NO_DISPLAY)
            return;
        if (context_ != EGL_NO_CONTEXT)
        {
            renderer_.reset(); // GL objects go while their context is current
            // EGL puts off destroying a context that is still current, so it is unbound first.
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display_, context_);
        }
        // The display stays initialised: terminating unloads Mesa's driver,
        // which strands its own bookkeeping, and the next context reuses it.
        display_ = EGL_NO_DISPLAY;
        context_ = EGL_NO_CONTEXT;
    }

    int w_, h_;
    bool es_;
    // The EGL_NO_ values tell shut() how far open() got.
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};

// SDL2 window with a GL 3.3 core context; turns window events into input.
class WindowDisplay final : public GlDisplay
{
public:
    WindowDisplay(Runtime& runtime, const DisplayConfig& config) : GlDisplay(runtime), config_(config) {}
    ~WindowDisplay() override { shut(); }

    // A failed step returns at once and leaves what exists to shut(), which tests each part
    // separately.
    bool open(bool hidden)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        {
            Log::error(std::string("Render: cannot start video: ") + SDL_GetError());
            return false;
        }
        // Noted straight after the start, so shut() balances it even when a later step fails.
        videoStarted_ = true;
        // SDL chooses the window's pixel format from these attributes, so they must be set before
        // the window is created.
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        askForContext(config_.openGlEs);
        // High DPI: the drawable has the screen's pixels (a phone's browser
        // reports a CSS size a fraction of them).
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
        window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(1, config_.width), std::max(1, config_.height), flags);
        if (!window_)
        {
            Log::error(std::string("Render: cannot open a window: ") + SDL_GetError());
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        // Only a desktop request gets a second try; when ES was asked for, the same request would
        // just be repeated. The window is kept and only the context attributes change.
        if (!context_ && !config_.openGlEs)
        {
            // No desktop GL (a browser's WebGL 2, an ES-only device): the
            // shaders are built for OpenGL ES 3.0 as well.
            askForContext(true);
            context_ = SDL_GL_CreateContext(window_);
        }
        if (!context_)
        {
            Log::error(std::string("Render: cannot create an OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError());
            return false;
        }
        // The swap interval belongs to the current context, and SDL_GL_CreateContext has just made
        // the new one current.
        SDL_GL_SetSwapInterval(config_.vsync ? 1 : 0);
        hidden_ = hidden;
        // Until this point the watch is null and windowLost() answers false.
        lossWatch_ = std::make_unique<WindowLossWatch>(window_);
        return initRenderer();
    }

    void beginFrame() override
    {
        // The queue is emptied before the size is read below, so a resize waiting in it already
        // counts for this frame's layout.
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handle(e);
        // Destroyed by another client: a close request, never drawn to again.
        if (windowLost() && !lossReported_)
        {
            // Keeps the warning and the quit request to one each, although the following frames
            // may still find the window lost.
            lossReported_ = true;
            Log::warning("Render: the window was closed by the window system");
            runtime_.requestQuit();
        }
        // The UI lays itself out during the frame, so it needs this frame's size now.
        if (Overlay2D* overlay = runtime_.service<Overlay2D>(); overlay && window_ && !hidden_)
        {
            // A hidden window is skipped because its frames are drawn at the configured size, not
            // at the window's own. The minimum of one covers a window without any area.
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window_, &w, &h);
            overlay->setScreenSize(std::max(1, w), std::max(1, h));
        }
    }

    void render() override
    {
        // After a loss, frames may still come until the requested quit takes effect, and they must
        // leave the window alone.
        if (!renderer_ || windowLost())
            return;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        // The offscreen fallback draws at the requested size, whatever size the window system gave
        // the window.
        if (hidden_)
            w = config_.width, h = config_.height;
        drawFrame(std::max(1, w), std::max(1, h));
        renderer_->present(w, h);
        // With double buffering nothing shows before the swap, so it comes after drawing and
        // present().
        SDL_GL_SwapWindow(window_);
    }

    void onQuit() override { shut(); }

private:
    static void askForContext(bool es)
    {
        // These are only requests, used by the next context creation. All three are set each time,
        // so the ES retry replaces the minor version 3 of the desktop request with 0.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    }

    // Drawable pixels per window unit: pointer positions come in window
    // units, the UI lays out in drawable pixels.
    Vec2 pixelScale() const
    {
        // A window of 800 by 600 units with a drawable of 1600 by 1200 gives a scale of 2, so a
        // click at (100, 50) becomes (200, 100). An empty size gives 1 and avoids a division by
        // zero.
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0)
            return {1.0f, 1.0f};
        return {float(dw) / float(w), float(dh) / float(h)};
    }

    void push(const InputEvent& e)
    {
        // Without an InputSink in the runtime the event is dropped.
        if (InputSink* input = runtime_.service<InputSink>())
            input->push(e);
    }

    static int buttonOf(Uint8 sdlButton)
    {
        // SDL counts middle before right, while input events use 0 for left, 1 for right and 2 for
        // middle.
        return sdlButton == SDL_BUTTON_RIGHT ? 1 : sdlButton == SDL_BUTTON_MIDDLE ? 2 : 0;
    }

    void toggleFullscreen()
    {
        // The desktop flag includes the plain fullscreen bit, so either kind of fullscreen counts
        // as full and the toggle leads back to a window.
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    void handle(const SDL_Event& e)
    {
        InputEvent ev;
        switch (e.type)
        {
        case SDL_QUIT: runtime_.requestQuit(); return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        {
            // A held key repeats its down event. Dropping the repeats gives one down per press and
            // keeps F3, F4 and F11 from flipping back and forth; repeated typing still arrives as
            // text input.
            if (e.key.repeat)
                return;
            // The name comes from the keycode, so it follows the keyboard layout. handleKey
            // compares these same names.
            ev.key = SDL_GetKeyName(e.key.keysym.sym);
            ev.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
            if (e.type == SDL_KEYDOWN)
            {
                // Fullscreen needs a window, so it is handled here and not among the keys shared
                // with the other backend.
                if (ev.key == "F11")
                    toggleFullscreen();
                else
                    handleKey(ev.key);
            }
            push(ev);
            return;
        }
        case SDL_TEXTINPUT:
            ev.type = InputEventType::TextInput;
            // UTF-8 text that may hold several characters, unlike the key name in a key event.
            ev.key = e.text.text;
            push(ev);
            return;
        case SDL_MOUSEMOTION:
            ev.type = InputEventType::MouseMove;
            // The delta stays in window units; only the absolute position below is scaled to
            // drawable pixels.
            ev.x = float(e.motion.xrel);
            ev.y = float(e.motion.yrel);
            push(ev);
            // Absolute position after the delta, so the pointer stays exact.
            ev.type = InputEventType::MouseMoveTo;
            ev.x = float(e.motion.x) * pixelScale().x;
            ev.y = float(e.motion.y) * pixelScale().y;
            push(ev);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID)
                return; // touches arrive as finger events
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown : InputEventType::MouseUp;
            ev.button = buttonOf(e.button.button);
            ev.x = float(e.button.x) * pixelScale().x;
            ev.y = float(e.button.y) * pixelScale().y;
            push(ev);
            return;
        case SDL_MOUSEWHEEL:
            ev.type = InputEventType::MouseWheel;
            ev.x = float(e.wheel.x);
            ev.y = float(e.wheel.y);
            push(ev);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            int w = 0, h = 0;
            // SDL gives finger positions as fractions of the window, so they are multiplied by the
            // drawable size instead of pixelScale(): 0.5 across a width of 1600 is 800.
            SDL_GL_GetDrawableSize(window_, &w, &h);
            ev.type = e.type == SDL_FINGERDOWN ? InputEventType::TouchDown
                      : e.type == SDL_FINGERUP ? InputEventType::TouchUp
                                               : InputEventType::TouchMove;
            ev.id = int(e.tfinger.fingerId);
            ev.x = e.tfinger.x * float(w);
            ev.y = e.tfinger.y * float(h);
            push(ev);
            return;
        }
        default: return;
        }
    }

    void shut()
    {
        // Takes down in reverse what open() built. Each part is tested and then cleared, so a
        // half-finished open() and a second call both work.
        if (context_)
        {
            renderer_.reset(); // GL objects go while their context is current
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        }
        if (window_)
            SDL_DestroyWindow(window_);
        window_ = nullptr;
        // Freeing a destroyed window fails too: heard while the watch listens.
        if (lossWatch_)
            lossWatch_->settle();
        // SDL counts the users of a subsystem, so this gives back only the start made in open().
        if (videoStarted_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted_ = false;
        lossWatch_.reset();
    }

    bool windowLost() const { return lossWatch_ && lossWatch_->lost(); }

    DisplayConfig config_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoStarted_ = false;
    bool hidden_ = false;
    std::unique_ptr<WindowLossWatch> lossWatch_;
    bool lossReported_ = false;
};

// An Overlay2D that is already there keeps its textures and only takes the new size.
void addCompanions(Runtime& runtime, const DisplayConfig& config)
{
    if (Overlay2D* overlay = runtime.service<Overlay2D>())
        overlay->setScreenSize(config.width, config.height);
    else
        runtime.addService<Overlay2D>(config.width, config.height);
    if (!runtime.service<DebugLines>())
        runtime.addService<DebugLines>();
}

} // namespace

bool installDisplay(Runtime& runtime, const DisplayConfig& config)
{
    if (runtime.service<DisplayService>())
    {
        Log::error("Render: a display is already installed");
        return false;
    }
    // The 2D layer and debug lines come first so they are cleared before the
    // display draws in the same frame.
    addCompanions(runtime, config);
    // The companions stay in the runtime even when no backend can be opened below.
    std::unique_ptr<DisplayService> display;
    // headless wins over offscreen and is true by default, so a caller must clear it to get any
    // drawing backend.
    if (config.headless)
        display = std::make_unique<NullDisplay>();
    else if (config.offscreen)
    {
        auto egl = std::make_unique<OffscreenDisplay>(runtime, config);
        if (egl->open())
            display = std::move(egl);
        else if (config.openGlEs)
        {
            // A request for ES does not fall back to a hidden window; the failure goes to the
            // caller.
            Log::error("Render: no offscreen OpenGL ES 3.0 context");
            return false;
        }
        else
        {
            // The failed attempt may still hold a current context, for instance when its GL
            // version was too low, so it is released before SDL makes its own.
            egl.reset();
            // No surfaceless EGL: a hidden window (under Xvfb on CI) serves instead.
            auto window = std::make_unique<WindowDisplay>(runtime, config);
            if (!window->open(true))
            {
                Log::error("Render: no offscreen OpenGL context (neither EGL surfaceless nor a hidden window)");
                return false;
            }
            display = std::move(window);
        }
    }
    else
    {
        auto window = std::make_unique<WindowDisplay>(runtime, config);
        if (!window->open(false))
            return false;
        display = std::move(window);
    }
    // Opened first, so a backend that cannot open is never installed.
    runtime.adoptService(std::move(display));
    return true;
}

bool captureFrame(Runtime& runtime, Image& out)
{
    DisplayService* d = runtime.service<DisplayService>();
    // False without a display, with the headless one, before the first frame and after shutdown.
    return d && d->capture(out);
}

DisplayStats displayStats(Runtime& runtime)
{
    DisplayService* d = runtime.service<DisplayService>();
    return d ? d->stats() : DisplayStats{};
}

void finishFrames(Runtime& runtime)
{
    if (DisplayService* d = runtime.service<DisplayService>())
        d->finish();
}

bool prepareShaders(Runtime& runtime)
{
    DisplayService* d = runtime.service<DisplayService>();
    if (!d || !d->prepareShaders())
    {
        Log::error("Render: the shader variants cannot be built (no drawing display, or one does not compile)");
        return false;
    }
    return true;
}

bool writePng(const std::string& path, const Image& image)
{
    // empty() is also true when the buffer is shorter than its size demands, which keeps the
    // writer from reading past its end.
    if (image.empty())
    {
        Log::error("Render: no picture to write to '" + path + "'");
        return false;
    }
    // Four channels per pixel with no padding between rows, so a row of 1280 pixels takes 5120
    // bytes.
    if (!stbi_write_png(path.c_str(), image.w, image.h, 4, image.rgba.data(), image.w * 4))
    {
        Log::error("Render: cannot write '" + path + "'");
        return false;
    }
    return true;
}

bool saveScreenshot(Runtime& runtime, const std::string& pngPath)
{
    DisplayService* d = runtime.service<DisplayService>();
    if (!d)
    {
        Log::error("Render: no display to take a screenshot from");
        return false;
    }
    Image img;
    // The headless display ends here too, as its capture() gives false.
    if (!d->capture(img))
    {
        Log::error("Render: the display has drawn no frame to save to '" + pngPath + "'");
        return false;
    }
    return writePng(pngPath, img);
}

} // namespace hf
