/*
 * Plays input into the sandbox scene and checks what its on-screen displays report in the state
 * dump: crosshair, ammunition, health and the effects around death. Each test is one continuous
 * run cut into stages, and a stage starts from whatever the one before left, including keys still
 * held. Script times and end times are therefore points on the same running clock and must
 * increase from call to call.
 */
#include "content/SandboxRuntime.h"
#include "content/sandbox/SandboxScene.h"

#include "content/kit/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/StateDump.h"
#include "platform/input/Input.h"
#include "content/ScriptedRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace hf::test
{
namespace
{

// The sandbox's displays read from the dump while input scripts play.
struct SandboxDisplays : ::testing::Test, SandboxRuntime
{

    // Plays up to the given clock time, which is not a duration: after a call ending at 1.0, a
    // call with 2.0 runs one more second. Only the displays' part of the dump is returned.
    nlohmann::json hud(const std::string& script, double seconds)
    {
        return runScript(rt, *input, script, seconds)["FrameworkHud"];
    }
    static float spread(const nlohmann::json& hud) { return hud["Crosshair"]["spread"].get<float>(); }
};

TEST_F(SandboxDisplays, CrosshairSpreadsWhileWalkingAndClosesOnAim)
{
    nlohmann::json h = hud("", 1.0);
    ASSERT_TRUE(h.contains("Crosshair"));
    const float idle = spread(h);
    EXPECT_EQ(h["AmmunitionDisplay"]["shown"], true) << "the sandbox starts with a pistol";
    h = hud("1.1 key_down W\n", 2.0);
    const float walking = spread(h);
    EXPECT_GT(walking, idle + 8.0f);
    // W was never released, so the player is still walking and the narrower spread comes from
    // aiming alone.
    h = hud("2.1 mouse_down right\n", 3.0);
    EXPECT_LT(spread(h), walking - 8.0f);
    EXPECT_LT(h["Crosshair"]["alpha"].get<float>(), 0.05f) << "hidden while aiming";
    EXPECT_EQ(log.errors(), 0);
}

TEST_F(SandboxDisplays, ShotsEmptyTheMagazinePicturesAndAReloadFillsThem)
{
    std::string shots;
    // Twelve separate clicks of 0.05 s, one every 0.3 s: the first at 0.6 s, the last at 3.9 s,
    // well before the stage ends at 4.6 s.
    for (int i = 0; i < 12; ++i)
        shots += std::to_string(0.6 + 0.3 * i) + " mouse_down left\n" + std::to_string(0.65 + 0.3 * i) +
                 " mouse_up left\n";
    nlohmann::json h = hud(shots, 4.6);
    EXPECT_LE(h["AmmunitionDisplay"]["magazine"].get<int>(), 3);
    EXPECT_EQ(h["AmmunitionDisplay"]["reloadHint"], true);
    h = hud("4.7 key_down R\n4.8 key_up R\n", 5.0);
    EXPECT_EQ(h["AmmunitionDisplay"]["reloading"], true);
    h = hud("", 9.0);
    EXPECT_GE(h["AmmunitionDisplay"]["magazine"].get<int>(), 12);
    EXPECT_EQ(h["AmmunitionDisplay"]["reloadHint"], false);
}

TEST_F(SandboxDisplays, TheRedPadHurtsUntilTheInterfaceFadesOutAndTheColourDrains)
{
    // The walk of the sandbox's own test onto the red pad.
    nlohmann::json h = hud("0.2 key_down S\n2.7 key_up S\n2.8 key_down D\n4.6 key_up D\n", 5.4);
    EXPECT_LT(h["HealthBar"]["fill"].get<float>(), 1.0f);
    EXPECT_GT(h["BloodOverlay"]["alpha"].get<float>(), 0.3f);
    EXPECT_EQ(h["DeathFade"]["interfaceAlpha"], 1.0);
    h = hud("", 12.5);
    EXPECT_EQ(h["HealthBar"]["value"], 0.0);
    EXPECT_LT(h["DeathFade"]["interfaceAlpha"].get<float>(), 0.1f);
    EXPECT_LT(h["ScreenEffects"]["saturation"].get<float>(), -80.0f);
    EXPECT_EQ(h["ScreenFader"]["alpha"], 1.0);
    // The player comes back five seconds after dying, in colour.
    h = hud("", 18.0);
    // A player found dead at 12.5 s is back by 17.5 s at the latest, which leaves the interface at
    // least half a second to fade in again.
    EXPECT_GT(h["HealthBar"]["value"].get<float>(), 0.0f);
    EXPECT_EQ(h["ScreenEffects"]["saturation"], 0.0);
    EXPECT_GT(h["DeathFade"]["interfaceAlpha"].get<float>(), 0.8f);
}

} // namespace
} // namespace hf::test
