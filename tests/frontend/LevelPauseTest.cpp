/*
 * Drives a level's pause through a small scene and checks what it does to state outside the panel:
 * the clock's time scale, the static MouseLook::canLook and the cursor. Each test builds a Level,
 * whose constructor loads the scene and runs one frame, and then sets the GameManager flags that
 * decide whether Escape may pause. Key presses are queued on the input and take effect as frames
 * run, while Pause and ShowOptions are called directly.
 */
#include "frontend/LevelPauseManager.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "player/MouseLook.h"

#include <gtest/gtest.h>

namespace hf::test
{
namespace
{

// A level's controller, the pause panel with its options and the pause.
struct Level
{
    Runtime rt;
    Input& input = rt.addService<Input>(rt);
    GameManager* game = nullptr;
    LevelPauseManager* pause = nullptr;
    GameObject *panel = nullptr, *options = nullptr;

    Level()
    {
        MouseLook::canLook = true;
        // The builder runs inside loadSceneNow and fills the pointers, so they are null until that
        // call and belong to the scene, not to Level.
        rt.scenes().registerScene({"level", -1, [this](Scene& s) {
                                       game = &s.createObject("Game").addComponent<GameManager>();
                                       panel = &s.createObject("PauseMenu");
                                       options = &s.createObject("Options", &panel->transform());
                                       panel->setActive(false);
                                       pause = &s.createObject("Pause").addComponent<LevelPauseManager>(
                                           [&](LevelPauseManager& p) {
                                               p.pausePanel = Ref<GameObject>(panel);
                                               p.optionsPanel = Ref<GameObject>(options);
                                           });
                                   }});
        rt.scenes().loadSceneNow("level");
        rt.frame(1.0 / 60.0);
    }
    // canLook is static and outlives the runtime, so a test that ends while paused would otherwise
    // hand a false value to the next one.
    ~Level() { MouseLook::canLook = true; }
    // Press and release each get their own frame, so that two calls in a row count as two separate
    // presses.
    void escape()
    {
        input.push({.type = InputEventType::KeyDown, .key = "Escape"});
        rt.frame(1.0 / 60.0);
        input.push({.type = InputEventType::KeyUp, .key = "Escape"});
        rt.frame(1.0 / 60.0);
    }
    bool paused() const { return pause->isPaused(); }
};

TEST(LevelPause, EscapeStopsGameTimeFreesTheCursorAndEscapeAgainGoesBack)
{
    Level l;
    l.game->isGameStart = true;
    l.input.setCursorLockState(CursorLockMode::Locked);
    l.escape();
    ASSERT_TRUE(l.paused());
    EXPECT_TRUE(l.panel->activeSelf());
    EXPECT_FLOAT_EQ(l.rt.clock().timeScale(), 0.0f);
    EXPECT_FALSE(MouseLook::canLook);
    EXPECT_EQ(l.input.cursorLockState(), CursorLockMode::None);
    EXPECT_TRUE(l.input.cursorVisible());

    l.pause->ShowOptions();
    l.escape();
    EXPECT_TRUE(l.paused()) << "the first Escape closes the options";
    EXPECT_FALSE(l.options->activeSelf());
    l.escape();
    EXPECT_FALSE(l.paused());
    EXPECT_FALSE(l.panel->activeSelf());
    EXPECT_FLOAT_EQ(l.rt.clock().timeScale(), 1.0f);
    EXPECT_TRUE(MouseLook::canLook);
}

TEST(LevelPause, ThereIsNoPauseOutsidePlay)
{
    struct Case
    {
        const char* when;
        bool started, dead, won;
    };
    // Each case breaks one condition for pausing. The first lacks the start; the other two keep it
    // true, so that only the death or the win can hold the pause back.
    for (Case c : {Case{"during the intro tour", false, false, false}, Case{"after the death", true, true, false},
                   Case{"after the win", true, false, true}})
    {
        SCOPED_TRACE(c.when);
        Level l;
        l.game->isGameStart = c.started;
        l.game->isPlayerDead = c.dead;
        l.game->isPlayerWin = c.won;
        l.escape();
        EXPECT_FALSE(l.paused());
        EXPECT_FLOAT_EQ(l.rt.clock().timeScale(), 1.0f);
    }
}

// Leaving the level from the pause must not leave the next scene frozen.
TEST(LevelPause, GameTimeRunsAgainWhenThePausedLevelGoes)
{
    Level l;
    l.game->isGameStart = true;
    l.pause->Pause();
    ASSERT_FLOAT_EQ(l.rt.clock().timeScale(), 0.0f);
    l.rt.scenes().registerScene({"next", -1, {}});
    // The load is only requested here; the frame that follows carries out the change and with it
    // the end of the paused level.
    l.rt.scenes().loadScene("next");
    l.rt.frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(l.rt.clock().timeScale(), 1.0f);
}

} // namespace
} // namespace hf::test
