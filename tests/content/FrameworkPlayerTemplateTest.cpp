/*
 * Checks the framework player end to end: a fixture builds it in a small scene, feeds it timed key
 * and mouse input and compares the JSON state that comes back. The scene is registered first and
 * built on load, so the player's objects are there once the fixture is constructed. The tests then
 * drive that one runtime through run(), and a second call carries on from where the first stopped.
 */
#include "content/sandbox/FrameworkPlayerTemplate.h"

#include "ScriptedRun.h"

#include "content/kit/Pieces.h"
#include "framework/core/Player.h"
#include "framework/player/FrameworkPlayerDump.h"
#include "framework/player/PlayerDeath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace hf::test
{
namespace
{

// The template on a floor at y = 0, with a crawl space (a 1.4 m gap) 6 m
// ahead, driven by an input script as a level run is; read from the dump.
struct TemplateRun : ::testing::Test
{
    // Declared ahead of the runtime, so it is constructed before it and destroyed after it.
    LogCapture log;
    Runtime rt;
    Input* input = nullptr;
    FrameworkPlayerObjects player;

    TemplateRun()
    {
        rt.addService<DumpRegistry>();
        input = &installInput(rt);
        rt.scenes().registerScene({"framework-player", -1, [this](Scene& s) {
                                       // Both boxes are placed by their centre: the floor's top is
                                       // -0.5 + 0.5 = 0, the slab's underside 1.9 - 0.5 = 1.4, and
                                       // the slab spans z from 6 to 10.
                                       GameObject& floor = kit::object(s, "Floor", nullptr, {0, -0.5f, 0});
                                       kit::solid(floor, {60, 1, 60});
                                       GameObject& slab = kit::object(s, "CrawlSlab", nullptr, {0, 1.9f, 8});
                                       kit::solid(slab, {6, 1, 4});
                                       player = buildFrameworkPlayer(s, {});
                                   }});
        rt.scenes().loadSceneNow("framework-player");
    }

    nlohmann::json run(const std::string& script, double seconds) { return runScript(rt, *input, script, seconds); }
};

} // namespace

TEST_F(TemplateRun, BuildsTheRigAndStandsOnTheFloor)
{
    const nlohmann::json state = run("", 0.5);
    EXPECT_EQ(state["PlayerMovement"]["grounded"], true);
    EXPECT_EQ(state["PlayerMovement"]["stance"], "standing");
    EXPECT_NEAR(state["PlayerMovement"]["position"][1].get<float>(), 0.0f, 0.1f);
    EXPECT_EQ(state["PlayerVitals"]["health"], 100);
    EXPECT_EQ(state["PlayerVitals"]["alive"], true);
    EXPECT_NEAR(state["PlayerCamera"]["fieldOfView"].get<float>(), 58.7f, 0.1f);
    EXPECT_EQ(player.lookRoot->transform().parent(), &player.viewRoot->transform());
    EXPECT_FALSE(player.head->gameObject().activeSelf());
    EXPECT_EQ(log.errors(), 0);
    EXPECT_EQ(log.warnings(), 0);
}

TEST_F(TemplateRun, RunsTurnsAndSpendsStamina)
{
    // The run ends at 1.2 s, before the key_up lines at 2.2 s, so the state is read with W and
    // Left Shift still held.
    const nlohmann::json state = run(R"(
0.2 key_down W
0.2 key_down Left Shift
1.0 mouse_move 60 0
2.2 key_up Left Shift
2.2 key_up W
)",
                                     1.2);
    EXPECT_EQ(state["Player"]["activities"], nlohmann::json::array({"Run"}));
    EXPECT_LT(state["PlayerVitals"]["stamina"].get<float>(), 90.0f);
    // 60 × 0.1 × 1.5 gives a yaw of 9 degrees, checked to within 1 degree.
    EXPECT_NEAR(state["PlayerCamera"]["yaw"].get<float>(), 60 * 0.1f * 1.5f, 1.0f);
    // A second of running: farther than walking (3 m/s) could get.
    EXPECT_GT(state["PlayerMovement"]["position"][2].get<float>(), 3.5f);
}

TEST_F(TemplateRun, CrawlsProneUnderTheSlabAndCannotStandThere)
{
    // Prone, crawl 8 m forward under the slab, then try to stand and to crouch.
    const nlohmann::json state = run(R"(
0.2 key_down Z
0.3 key_up Z
0.5 key_down W
9.0 key_up W
9.5 key_down Z
9.6 key_up Z
10.0 key_down C
10.1 key_up C
)",
                                     10.5);
    // With the slab over z from 6 to 10, these bounds keep the player at least 1 m past its near
    // edge and 0.5 m short of its far one.
    const float z = state["PlayerMovement"]["position"][2].get<float>();
    EXPECT_GT(z, 7.0f) << "under the slab";
    EXPECT_LT(z, 9.5f);
    EXPECT_EQ(state["PlayerMovement"]["stance"], "crouching") << "no room to stand, room to crouch";
    // A height of 1.2 m fits the 1.4 m gap.
    EXPECT_NEAR(state["PlayerMovement"]["height"].get<float>(), 1.2f, 1e-4f);
}

TEST_F(TemplateRun, DiesOnKAndComesBackWithFullHealth)
{
    nlohmann::json state = run(R"(
0.5 key_down K
0.6 key_up K
)",
                               1.0);
    EXPECT_EQ(state["PlayerVitals"]["alive"], false);
    EXPECT_EQ(player.lookRoot->transform().parent(), &player.head->transform());
    // The script is empty, so time alone has to bring the player back, and the look root must
    // return from the head to the view root.
    state = run("", 6.0);
    EXPECT_EQ(state["PlayerVitals"]["alive"], true);
    EXPECT_EQ(state["PlayerVitals"]["health"], 100);
    EXPECT_EQ(player.lookRoot->transform().parent(), &player.viewRoot->transform());
    EXPECT_EQ(log.errors(), 0);
}

} // namespace hf::test
