/*
 * Plays the tutorial level in process and checks its layout, start, movement, crouch, look, deaths
 * and replay. A shared fixture sets up the runtime and its services, loads the real scene, and
 * then advances time only when a test asks for frames. Tests push key and mouse events into the
 * input service, step the clock, and read the result from scene objects found by name. Several
 * settings are statics that outlive a fixture, so tests that change them put them back at the end.
 */
#include "app/SceneList.h"
#include "cards/InvisibleCardManager.h"
#include "content/kit/AssetRoot.h"
#include "content/kit/LevelLayout.h"
#include "enemy/NPC_Behave.h"
#include "frontend/BuildIndex.h"
#include "frontend/LoadingManager.h"
#include "frontend/ProgressKeys.h"
#include "generation/SpawnNPCManager.h"
#include "level/CoinsCollectedManager.h"
#include "level/GameManager.h"
#include "level/GamePlayUI.h"
#include "level/SharedState.h"
#include "platform/core/InputEvent.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/StateDump.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "player/MouseLook.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace hf::test
{
namespace
{

// Joins the service base to the preferences store, so the runtime can own it while tests read
// saved progress through the pointer kept in the fixture.
struct Store : RuntimeService, PreferencesStore
{};

struct Tutorial
{
    // Declared ahead of the runtime, so it is built first and destroyed last, and covers messages
    // logged while the runtime starts and shuts down.
    LogCapture log;
    Runtime rt;
    Input* input = nullptr;
    Store* store = nullptr;

    // Parsed apart from the scene, so tests can compare what was built with what the map asks for.
    // It stays default-constructed when the file does not load.
    LevelLayout layout;

    explicit Tutorial(std::string assets = HF_TEST_ASSET_DIR)
    {
        // A failed parse passes quietly here, which lets the malformed-layout test construct the
        // fixture and look at how the scene load itself reacts.
        if (auto r = loadLevelLayout(assets + "/levels/tutorial.txt"); std::holds_alternative<LevelLayout>(r))
            layout = std::get<LevelLayout>(r);
        // The path is moved from here on, so the layout above has to be read first.
        rt.addService<AssetRoot>(std::move(assets));
        store = &rt.addService<Store>();
        rt.addService<DumpRegistry>();
        input = &installInput(rt);
        installLevelDump(rt);
        registerScenes(rt.scenes());
        // Comes last, once the services, the input, the dump and the scene list are registered.
        rt.scenes().loadSceneNow(BuildIndex::Tutorial);
    }
    // The start control, then the countdown.
    void startPlay()
    {
        // The press ends the tour, and 4.1 s (246 frames) outlasts the countdown. A failed ASSERT
        // leaves only this helper, not the test that called it.
        named("StartButton").getComponent<Button>()->press();
        seconds(4.1f);
        ASSERT_TRUE(gm().isGameStart);
    }

    // This and the accessors below look their target up on each call, so they follow a scene
    // change; a reference kept across a load would not.
    Scene& scene() { return *rt.scenes().activeScene(); }
    GameManager& gm() { return *GameManager::instance; }
    GamePlayUI& hud() { return *gm().gamePlayUI; }
    void seconds(float s)
    {
        // Adding a half rounds to the nearest frame: 0.1 s is about 6 frames, and plain truncation
        // could drop one when the float product falls just short.
        for (int i = 0, n = int(s * 60.0f + 0.5f); i < n; ++i)
            rt.frame(1.0 / 60.0);
    }
    void key(bool down, const std::string& name)
    {
        InputEvent e;
        e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
        e.key = name;
        input->push(e);
    }
    // Active or not.
    GameObject& named(const std::string& name)
    {
        for (auto& o : scene().objects())
            if (o->alive() && o->name() == name)
                return *o;
        // A reference cannot stand for a missing object, so after recording the failure the lookup
        // throws and ends the test.
        ADD_FAILURE() << "no object " << name;
        throw std::runtime_error(name);
    }
    Transform& player() { return named("Player").transform(); }
    std::string text(const std::string& name) { return named(name).getComponent<Label>()->text(); }
    nlohmann::json state() { return makeStateDump(rt, store, &log)["state"]; }
};

TEST(TutorialLevel, TheLayoutHoldsWhatTheLevelNeeds)
{
    LayoutResult r = loadLevelLayout(std::string(HF_TEST_ASSET_DIR) + "/levels/tutorial.txt");
    // The streamed part is evaluated only on failure, so the error alternative is not touched when
    // the layout loaded.
    ASSERT_TRUE(std::holds_alternative<LevelLayout>(r)) << std::get<LayoutError>(r).message();
    const LevelLayout& l = std::get<LevelLayout>(r);
    EXPECT_GE(l.count(CellKind::Document), 3);
    EXPECT_GE(l.count(CellKind::Coin), 3);
    EXPECT_GE(l.count(CellKind::PatrolPoint), 2);
    EXPECT_GE(l.count(CellKind::Lamp), 3);
}

TEST(TutorialLevel, WaitsForTheTourAndHoldsThePlayerUntilPlayBegins)
{
    Tutorial t;
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(t.scene().buildIndex(), BuildIndex::Tutorial);
    // Longer than the wait in startPlay, so a countdown that began without the button would show
    // up here.
    t.seconds(6.0f);
    EXPECT_FALSE(t.gm().isGameStart);
    EXPECT_EQ(t.gm().docNumber, t.layout.count(CellKind::Document));
    EXPECT_EQ(t.gm().coinNumber, t.layout.count(CellKind::Coin));
    EXPECT_EQ(t.scene().findGameObjectsWithTag("npcpatrolpoint").size(), size_t(t.layout.count(CellKind::PatrolPoint)));
    EXPECT_EQ(t.scene().findGameObjectsWithTag("Obstacle").size(), size_t(t.layout.count(CellKind::Obstacle)));
    EXPECT_EQ(t.scene().findObjectsOfType<InvisibleCardManager>().size(), 1u);
    ASSERT_TRUE(NPC_Behave::instance);
    EXPECT_TRUE(NPC_Behave::instance->gameObject().activeInHierarchy());
    const Vec3 before = t.player().position();
    t.key(true, "W");
    t.seconds(1.0f);
    t.key(false, "W");
    EXPECT_LT((t.player().position() - before).length(), 0.01f);
    t.startPlay();
    EXPECT_TRUE(t.gm().isGameStart);
    EXPECT_TRUE(t.named("GamePlayPanel").activeSelf());
    EXPECT_TRUE(t.named("Music").activeSelf());
    t.seconds(2.0f);
    EXPECT_EQ(t.text("TimerText"), "00:02");
    EXPECT_EQ(t.log.errors(), 0);
}

TEST(TutorialLevel, WalksAndRunsDownTheLineOfDoorsAtTheLevelsSpeeds)
{
    struct Case
    {
        bool run;
        float metres;
    };
    // Over 2 s, 16 m means 8 m/s walking and 24 m means 12 m/s running; the 1 m tolerance leaves
    // room for getting up to speed.
    for (Case c : {Case{false, 16.0f}, Case{true, 24.0f}})
    {
        SCOPED_TRACE(c.run ? "run" : "walk");
        Tutorial t;
        t.startPlay();
        if (c.run)
            t.key(true, "Left Shift");
        const Vec3 from = t.player().position();
        t.key(true, "W");
        t.seconds(2.0f);
        const Vec3 moved = t.player().position() - from;
        EXPECT_NEAR(moved.x, c.metres, 1.0f) << "the start faces east down the doors";
        EXPECT_NEAR(moved.z, 0.0f, 0.05f);
        EXPECT_NEAR(moved.y, 0.0f, 0.05f);
    }
}

TEST(TutorialLevel, LeftControlTogglesTheCrouch)
{
    Tutorial t;
    t.startPlay();
    auto* body = t.named("Player").getComponent<CharacterController>();
    ASSERT_NE(body, nullptr);
    Transform& camera = t.named("MainCamera").transform();
    // The first press crouches to half height (0.875 of 1.75) and the second stands up again. The
    // key is released in between, so each pass is a fresh press, and the extra second lets the
    // camera settle.
    for (auto [height, eye] : {std::pair{0.875f, 0.239f}, std::pair{1.75f, 0.8f}})
    {
        t.key(true, "Left Control");
        t.seconds(0.1f);
        t.key(false, "Left Control");
        t.seconds(1.0f);
        EXPECT_FLOAT_EQ(body->height, height);
        EXPECT_NEAR(camera.localPosition().y, eye, 0.06f) << "with the head bob at rest";
    }
}

// The desktop "Mouse X" axis is a tenth of the pixels: at sensitivity 0.2 a
// 100 px move turns 2 degrees (a touch drag turns 20, covered with the
// touch controls).
TEST(TutorialLevel, AHundredPixelMouseMoveAtSensitivityPointTwoTurnsTheBodyRight)
{
    Tutorial t;
    MouseLook::xSensOption = MouseLook::ySensOption = 0.2f;
    t.startPlay();
    const float yaw = t.player().eulerAngles().y;
    InputEvent e;
    e.type = InputEventType::MouseMove;
    e.x = 100;
    t.input->push(e);
    t.seconds(0.2f);
    // deltaAngle takes the short way round, so a turn from 359 to 1 degrees counts as 2, not -358.
    EXPECT_NEAR(Mathf::deltaAngle(yaw, t.player().eulerAngles().y), 2.0f, 0.05f);
    MouseLook::xSensOption = MouseLook::ySensOption = 0.0f;
}

TEST(TutorialLevel, ASpikeBedKillsWithoutTurningTheView)
{
    const int chosen = SpawnNPCManager::npcIndex;
    // Set before the fixture is constructed, because the constructor already loads the scene.
    SpawnNPCManager::npcIndex = -1; // the spikes lie in the enemy's hall
    Tutorial t;
    t.startPlay();
    GameObject* spikes = t.scene().findWithTag("Obstacle");
    ASSERT_NE(spikes, nullptr);
    // Stand two metres north of the bed, then step south onto it.
    t.player().setPosition(spikes->transform().position() + Vec3{0, 0.9f, 2.2f});
    t.seconds(0.1f);
    // The start view faces east, so D steps south, toward negative z. At the walking speed of 8
    // m/s, one second is ample for the 2.2 m to the bed's centre.
    t.key(true, "D");
    t.seconds(1.0f);
    t.key(false, "D");
    ASSERT_TRUE(t.gm().isPlayerDead);
    // The death pose (looking up from the floor) and nothing turning it after.
    t.seconds(0.1f);
    const Quat pose = t.named("MainCamera").transform().rotation();
    t.seconds(1.5f);
    EXPECT_LT(Quat::angle(pose, t.named("MainCamera").transform().rotation()), 0.5f);
    EXPECT_TRUE(MouseLook::canLook) << "the kill's view turn closes the look";
    SpawnNPCManager::npcIndex = chosen;
}

TEST(TutorialLevel, DeathShowsTheDeadScreenAndItsButtonsBankAndReplay)
{
    Tutorial t;
    t.startPlay();
    GamePlayUI::collectedCoinNum = 3;
    t.gm().isPlayerDead = true;
    // Brackets the delay: still hidden after 2.4 s, shown by 2.6 s.
    t.seconds(2.4f);
    EXPECT_FALSE(t.named("DeadScreen").activeSelf());
    t.seconds(0.2f);
    ASSERT_TRUE(t.named("DeadScreen").activeSelf());
    EXPECT_FALSE(t.named("GamePlayPanel").activeSelf());

    // Doubling turns the 3 coins seeded above into 6 on the label; the stored total is read only
    // after the replay button is pressed.
    t.named("DeadDoubleCoins").getComponent<Button>()->press();
    EXPECT_EQ(t.text("DeadCoinsValue"), "6");
    t.named("DeadReplay").getComponent<Button>()->press();
    EXPECT_EQ(progress::read(*t.store, progress::Coins), 6);
    // Through the loading scene, which waits for a tap.
    t.seconds(0.1f);
    ASSERT_EQ(t.scene().buildIndex(), BuildIndex::Loading);
    EXPECT_EQ(LoadingManager::loadingSceneIndex, BuildIndex::Tutorial);
    t.key(true, "Space");
    t.seconds(0.1f);
    t.key(false, "Space");
    t.seconds(0.2f);
    ASSERT_EQ(t.scene().buildIndex(), BuildIndex::Tutorial);
    EXPECT_FALSE(t.gm().isPlayerDead);
}

TEST(TutorialLevel, AMalformedLayoutStopsTheLoad)
{
    const auto dir = std::filesystem::temp_directory_path() / "hf-level-layout-test";
    std::filesystem::create_directories(dir / "levels");
    std::ofstream(dir / "levels" / "tutorial.txt") << "cell 2\nmap\n#P#\n#%#\nend\n";
    Tutorial t(dir.string());
    EXPECT_TRUE(t.log.contains((dir / "levels" / "tutorial.txt").string() + ":4: unknown map character '%'"));
    EXPECT_TRUE(t.rt.quitRequested());
    EXPECT_EQ(t.scene().objectCount(), 0u);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace hf::test
