/*
 * Runs a real window display over a one-camera scene and checks what comes out: captured pixels,
 * draw statistics, function keys and the window's close event. The fixture gives each test a fresh
 * runtime whose camera clears to green. Tests push events into SDL's queue and then run a frame,
 * since the effect is looked for only after that frame. Where no window can be opened, setup skips
 * the test.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Display.h"
#include "platform/render/Draw2D.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <SDL.h>

namespace hf
{

namespace
{
// The window backend needs some video driver: X (Xvfb on CI) or SDL's
// offscreen one. Without any, these tests are skipped with the reason.
class WindowDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DisplayConfig cfg;
        cfg.headless = false;
        cfg.width = 200;
        cfg.height = 100;
        cfg.vsync = false;
        rt.scenes().registerScene({"w", -1, [](Scene& s) {
                                       // The pixel checks rest on this green: the first test wants
                                       // channel 1 above 240, the second wants it below 200 where
                                       // a panel covers it.
                                       s.createObject("Camera").addComponent<Camera>(
                                           [](Camera& c) { c.backgroundColor = Color(0, 1, 0); });
                                   }});
        rt.scenes().loadSceneNow("w");
        if (!installDisplay(rt, cfg))
            GTEST_SKIP() << "no video driver for a window here";
    }
    static void pushKey(SDL_Keycode key)
    {
        // Value initialisation zeroes the event, so the fields not set here hold no stray data.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    static std::string tempDir()
    {
        std::string d = ::testing::TempDir() + "hf-window-test";
        std::filesystem::create_directories(d);
        return d;
    }
    // tempDir is static, so it can run while the fixture is still being constructed.
    Runtime rt{RuntimeConfig{true, 0, false, tempDir()}};
};
} // namespace

TEST_F(WindowDisplay, DrawsIntoTheWindowAndReportsItsSize)
{
    rt.frame(1.0 / 60);
    Image img;
    ASSERT_TRUE(captureFrame(rt, img));
    EXPECT_GT(img.pixel(10, 10)[1], 240);
    DisplayStats s = displayStats(rt);
    EXPECT_TRUE(s.drawing);
    EXPECT_EQ(rt.service<Overlay2D>()->screenWidth(), s.width);
    EXPECT_GT(s.drawCalls, 0);
}

TEST_F(WindowDisplay, FunctionKeysAndWindowCloseAreHandled)
{
    DebugLines* lines = rt.service<DebugLines>();
    ASSERT_TRUE(lines);
    EXPECT_FALSE(lines->enabled());
    pushKey(SDLK_F4);
    rt.frame(1.0 / 60);
    EXPECT_TRUE(lines->enabled()) << "F4 shows debug lines";
    // The same key again must switch the lines off, so F4 is a toggle.
    pushKey(SDLK_F4);
    rt.frame(1.0 / 60);
    EXPECT_FALSE(lines->enabled());

    pushKey(SDLK_F3);
    rt.frame(1.0 / 60);
    rt.frame(1.0 / 60);
    Image img;
    ASSERT_TRUE(captureFrame(rt, img));
    // Rows count from the top, so h - 8 lies near the bottom edge.
    EXPECT_LT(img.pixel(8, img.h - 8)[1], 200) << "the frame-time panel darkens the bottom-left corner";

    std::string shot = rt.config().dataDir + "/hushfall-1.png";
    // The directory keeps its name between runs, so a picture left by an earlier run would pass
    // the check without F12 doing anything.
    std::filesystem::remove(shot);
    pushKey(SDLK_F12);
    rt.frame(1.0 / 60);
    EXPECT_TRUE(std::filesystem::exists(shot)) << "F12 saves the frame";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    rt.frame(1.0 / 60);
    EXPECT_TRUE(rt.quitRequested());
}

} // namespace hf
