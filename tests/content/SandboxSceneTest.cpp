#include "content/SandboxRuntime.h"
#include "content/sandbox/SandboxScene.h"

#include "content/kit/AssetRoot.h"
#include "platform/audio/AudioService.h"
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/input/Input.h"
#include "platform/input/SdlKeyNames.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <variant>

namespace hf::test
{
namespace
{

// The sandbox as a run with --scene 7 builds it, driven by input scripts and
// read from the dump.
struct SandboxRunner : SandboxRuntime
{
    std::set<std::string> footstepClips;


    // Runs the script's events at their times up to `seconds`, noting the
    // footstep clips the dump's audio shows along the way.
    nlohmann::json run(const std::string& script, double seconds)
    {
        auto parsed = parseInputScript(script, "test", sdlKeyName);
        if (auto* error = std::get_if<std::string>(&parsed))
        {
            ADD_FAILURE() << *error;
            return {};
        }
        InputScriptPlayer events(std::get<InputScript>(parsed));
        while (rt.clock().unscaledTimeAsDouble() < seconds)
        {
            for (const ScriptEvent* e : events.take(rt.clock().unscaledTimeAsDouble()))
                if (e->action == ScriptAction::Input)
                    input->push(e->input);
            rt.frame(1.0 / 60.0);
            if (rt.clock().frameCount() % 6 == 0)
                noteFootsteps(dumpRuntime(rt)["state"]);
        }
        return dumpRuntime(rt)["state"];
    }

    void noteFootsteps(const nlohmann::json& state)
    {
        for (const auto& voice : state["audio"]["voices"])
            if (const std::string clip = voice["clip"]; clip.find("Footstep") != std::string::npos)
                footstepClips.insert(clip.substr(0, clip.find('_')));
    }
};

struct SandboxRun : ::testing::Test, SandboxRunner
{};

TEST_F(SandboxRun, BuildsWithEverySurfaceAndTheInterfaceAttached)
{
    const nlohmann::json state = run("", 0.5);
    EXPECT_EQ(state["SurfaceManager"]["surfaces"],
              nlohmann::json({"Concrete", "Dirt", "Glass", "Grass", "Metal", "Water", "Wood"}));
    // Six effects per surface, and the guns' flash, tracer, casing, shell and magazine.
    EXPECT_EQ(state["PoolingManager"]["pools"], 7 * 6 + 5);
    EXPECT_EQ(state["UIManager"]["attached"], true);
    EXPECT_EQ(state["UIManager"]["openPanels"], nlohmann::json::array());
    EXPECT_EQ(state["PlayerMovement"]["grounded"], true);
    EXPECT_EQ(log.errors(), 0);
    EXPECT_EQ(log.warnings(), 0);
}

TEST_F(SandboxRun, FootstepsSoundOfTheGroundWalkedOn)
{
    const struct
    {
        const char* surface;
        const char* script;
        double seconds;
    } walks[] = {
        // Ahead along the dirt path, then right off it onto the grass: the
        // ground's terrain layers.
        {"Dirt", "0.2 key_down W\n2.2 key_up W\n", 2.2},
        // Right off the dirt path onto the grass.
        {"Grass", "0.2 key_down D\n1.2 key_up D\n1.3 key_down W\n2.3 key_up W\n", 2.3},
        // Then on along the wooden deck.
        {"Wood", "0.2 key_down D\n1.2 key_up D\n1.3 key_down W\n4.3 key_up W\n", 4.3},
        // Forward, then left across the metal floor.
        {"Metal", "0.2 key_down W\n1.5 key_up W\n1.6 key_down A\n5.0 key_up A\n", 5.0},
    };
    for (const auto& walk : walks)
    {
        SandboxRunner t;
        const nlohmann::json state = t.run(walk.script, walk.seconds);
        const nlohmann::json& recent = state["SurfaceManager"]["recentEffects"];
        ASSERT_GE(recent.size(), 3u) << walk.surface;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(recent[size_t(i)], std::string(walk.surface) + "_SoftFootstep") << walk.surface;
        EXPECT_TRUE(t.footstepClips.count(walk.surface)) << walk.surface;
    }
}

TEST_F(SandboxRun, HoldingTheSwitchForItsHoldTimeFiresItOnceAndLettingGoEarlyDoesNot)
{
    // Across the yard to the switch post, 2 m ahead.
    const std::string walk = "0.2 key_down D\n4.2 key_up D\n4.3 key_down W\n7.0 key_up W\n";
    nlohmann::json state = run(walk + "7.5 key_down F\n8.5 key_up F\n", 9.0);
    EXPECT_EQ(state["PlayerInteraction"]["inView"], "Switch");
    EXPECT_EQ(state["Sandbox"]["switchFired"], 0) << "1 s is short of the 1.5 s hold";
    EXPECT_EQ(state["PlayerInteraction"]["interacting"], "");

    state = run("9.5 key_down F\n", 12.0);
    EXPECT_EQ(state["PlayerInteraction"]["interacting"], "Switch");
    EXPECT_GT(state["PlayerInteraction"]["progress"].get<float>(), 2.0f);
    EXPECT_EQ(state["Sandbox"]["switchFired"], 1) << "held on past its time, it fires once";
    state = run("13.5 key_up F\n", 14.0);
    EXPECT_EQ(state["Sandbox"]["switchFired"], 1);
    EXPECT_EQ(state["PlayerInteraction"]["progress"], 0);
}

TEST_F(SandboxRun, TheRedPadHurtsAndTheGreenOneHeals)
{
    // Back to the red pad, then left across to the green one.
    nlohmann::json state = run("0.2 key_down S\n2.7 key_up S\n2.8 key_down D\n4.6 key_up D\n", 6.0);
    EXPECT_EQ(state["Sandbox"]["zones"]["DamageZone"], 1);
    const float hurt = state["PlayerVitals"]["health"].get<float>();
    EXPECT_LT(hurt, 90.0f);
    state = run("6.1 key_down A\n9.7 key_up A\n", 12.0);
    EXPECT_EQ(state["Sandbox"]["zones"]["HealingZone"], 1);
    EXPECT_GT(state["PlayerVitals"]["health"].get<float>(), hurt);
}

TEST_F(SandboxRun, WalkingOffTheTenMetreLedgeHurtsAndLandsWithTheGrassImpact)
{
    // Across to the ramp, up it to the top ledge and off its far end.
    nlohmann::json state = run("0.2 key_down D\n7.9 key_up D\n8.0 key_down W\n26.0 key_up W\n", 27.0);
    EXPECT_EQ(state["PlayerVitals"]["alive"], true);
    EXPECT_LT(state["PlayerVitals"]["health"].get<float>(), 100.0f);
    const nlohmann::json& recent = state["SurfaceManager"]["recentEffects"];
    EXPECT_NE(std::find(recent.begin(), recent.end(), "Grass_FallImpact"), recent.end());
    // Then east over the grass below, standing on it.
    state = run("27.1 key_down D\n29.0 key_up D\n", 30.0);
    EXPECT_EQ(state["PlayerMovement"]["grounded"], true);
    EXPECT_NEAR(state["PlayerMovement"]["position"][1].get<float>(), 0.02f, 0.02f);
    EXPECT_EQ(state["SurfaceManager"]["recentEffects"][0], "Grass_SoftFootstep");
}

TEST_F(SandboxRun, TheDoorOpensIntoTheHouseWithItsWoodenFloor)
{
    nlohmann::json state =
        run("0.2 key_down A\n3.9 key_up A\n4.0 key_down W\n7.4 key_up W\n7.8 key_down F\n7.9 key_up F\n", 8.5);
    EXPECT_EQ(state["Sandbox"]["doorOpen"], true);
    state = run("9.0 key_down W\n12.0 key_up W\n", 12.5);
    EXPECT_GT(state["PlayerMovement"]["position"][2].get<float>(), 7.0f) << "through the doorway";
    EXPECT_EQ(state["SurfaceManager"]["recentEffects"][0], "Wood_SoftFootstep");
}

TEST_F(SandboxRun, TheViewComesBackLevelAfterTurningWithTheMouse)
{
    // Half a second of turning right and pitching down, walking, a quarter
    // of a second back the other way, standing, then a second of rest.
    std::string script = "0.1 key_down W\n";
    for (int i = 0; i < 30; ++i)
        script += std::to_string(0.5 + i / 60.0) + " mouse_move 30 6\n";
    script += "1.0 key_up W\n";
    for (int i = 0; i < 15; ++i)
        script += std::to_string(1.5 + i / 60.0) + " mouse_move -30 -6\n";
    const nlohmann::json state = run(script, 3.0);
    EXPECT_GT(state["PlayerCamera"]["yaw"].get<float>(), 5.0f);
    const Camera* camera = rt.scenes().activeScene()->findObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
    // The camera's right axis level again: only the idle noise's hundredths
    // of a degree of roll remain.
    const float roll = std::asin(camera->transform().right().y) * Mathf::Rad2Deg;
    EXPECT_NEAR(roll, 0.0f, 0.2f);
}

TEST_F(SandboxRun, EscapePausesWithThePanelAndResumes)
{
    nlohmann::json state = run("0.5 key_down Escape\n0.6 key_up Escape\n", 1.0);
    EXPECT_EQ(state["Player"]["paused"], true);
    EXPECT_EQ(state["UIManager"]["openPanels"], nlohmann::json({"PausePanel"}));
    state = run("1.2 key_down Escape\n1.3 key_up Escape\n", 1.5);
    EXPECT_EQ(state["Player"]["paused"], false);
    EXPECT_EQ(state["UIManager"]["openPanels"], nlohmann::json::array());
}

} // namespace
} // namespace hf::test
