// The look control's cursor lock as a real window applies it: the runner in
// a window (on the session's X display, or a private Xvfb when there is
// none), the tutorial played from its start button.
#include "app/App.h"
#include "app/TempDir.h"
#include "level/GameManager.h"
#include "platform/core/InputEvent.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace hf::test
{
namespace
{

// Starts Xvfb on a free display number when DISPLAY is not set.
class XDisplay
{
public:
    XDisplay()
    {
        if (const char* d = std::getenv("DISPLAY"); d && *d)
        {
            ready_ = true;
            return;
        }
        if (::access("/usr/bin/Xvfb", X_OK) != 0)
            return;
        for (int n = 90 + ::getpid() % 50; n < 200 && !ready_; ++n)
            if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                ready_ = start(n);
    }
    ~XDisplay()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        ::unsetenv("DISPLAY");
    }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;
    bool ready() const { return ready_; }

private:
    bool start(int n)
    {
        const std::string name = ":" + std::to_string(n);
        pid_ = ::fork();
        if (pid_ == 0)
        {
            ::execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        for (int i = 0; i < 100; ++i)
        {
            if (std::filesystem::exists(socket))
            {
                ::setenv("DISPLAY", name.c_str(), 1);
                return true;
            }
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_)
                break; // it could not start on this number
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return false;
    }

    pid_t pid_ = -1;
    bool ready_ = false;
};

bool cursorLocked() { return SDL_GetRelativeMouseMode() == SDL_TRUE; }
bool cursorShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

TEST(CursorLock, PlayLocksAndHidesTheWindowsCursorAndEscapeFreesIt)
{
    XDisplay display;
    if (!display.ready())
        GTEST_SKIP() << "no X display and no Xvfb";
    // No sound card is needed to lock a cursor.
    const bool quietAudio = !std::getenv("SDL_AUDIODRIVER");
    if (quietAudio)
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    CommandLine c;
    c.scene = "Tutorial";
    c.seed = 1;
    c.width = 640;
    c.height = 360;
    c.dataDir = dir.file("data");
    c.inputScript = dir.write("start.txt", "0.5 click StartButton\n");
    std::ostringstream out;
    Application app(std::move(c), out);
    ASSERT_TRUE(app.start()) << app.failure();
    Input& input = *app.runtime()->service<Input>();
    // Frames of the window's own clock, until `done` or a wall-clock limit.
    auto stepUntil = [&](const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < limit && app.step())
        {}
        return done();
    };

    app.step();
    EXPECT_FALSE(cursorLocked()) << "free for the tour's start panel";
    ASSERT_TRUE(stepUntil([] { return GameManager::instance && GameManager::instance->isGameStart; }));
    for (int i = 0; i < 3; ++i)
        app.step();
    EXPECT_TRUE(cursorLocked());
    EXPECT_FALSE(cursorShown());

    InputEvent escape;
    escape.type = InputEventType::KeyDown;
    escape.key = "Escape";
    input.push(escape);
    app.step();
    escape.type = InputEventType::KeyUp;
    input.push(escape);
    for (int i = 0; i < 3; ++i)
        app.step();
    EXPECT_FALSE(cursorLocked());
    EXPECT_TRUE(cursorShown());
    app.finish();
    if (quietAudio)
        ::unsetenv("SDL_AUDIODRIVER");
}

} // namespace
} // namespace hf::test
