#include "content/SandboxRuntime.h"
#include "content/sandbox/SandboxScene.h"

#include "content/ScriptedRun.h"
#include "content/kit/AssetRoot.h"
#include "framework/core/Player.h"
#include "framework/equipment/WeaponText.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace hf::test
{
namespace
{

const std::string kScripts = HF_TEST_ASSET_DIR "/../tests/scripts/";

std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The sandbox as a run with --scene 7 builds it, played by the scripts of
// tests/scripts and read from the dump.
struct SandboxEquipmentRunner : SandboxRuntime
{


    nlohmann::json run(const std::string& script, double seconds, const std::function<void()>& afterFrame = {})
    {
        return runScript(rt, *input, readText(kScripts + script), seconds, afterFrame);
    }
    // The script once to `seconds`, with the dump's state at each of `times`
    // (a script restarted would replay its earlier events).
    std::vector<nlohmann::json> snapshots(const std::string& script, double seconds, std::vector<double> times)
    {
        std::vector<nlohmann::json> out;
        run(script, seconds, [&] {
            if (out.size() < times.size() && now() >= times[out.size()])
                out.push_back(dumpRuntime(rt)["state"]);
        });
        out.resize(times.size());
        return out;
    }
    double now() const { return rt.clock().unscaledTimeAsDouble(); }
};

struct SandboxEquipmentRun : ::testing::Test, SandboxEquipmentRunner
{};

// Damage of one pistol hit at `distance`, from the weapon's own file.
float pistolDamageAt(float distance)
{
    std::vector<std::string> errors;
    const auto def = Travane::ParseWeaponText(readText(HF_TEST_ASSET_DIR "/Weapons/pistol.txt"), "pistol.txt", errors);
    EXPECT_TRUE(def && errors.empty());
    if (!def)
        return 0.0f;
    const auto& impact = def->gun->Projectile.RayImpact;
    return impact.m_DistanceCurve.evaluate(distance / impact.MaxDistance()) * impact.m_MaxDamage;
}

TEST_F(SandboxEquipmentRun, TheStartHoldsThePistolWithAFullMagazineAndSpareRounds)
{
    const nlohmann::json s = run("", 1.0);
    EXPECT_EQ(s["Equipment"]["item"], "Pistol");
    EXPECT_EQ(s["Equipment"]["weapon"]["magazine"], 12);
    EXPECT_EQ(s["Equipment"]["weapon"]["reserve"], 48);
    EXPECT_EQ(s["SandboxItems"]["carried"]["9mm Ammo"], 48);
    EXPECT_EQ(log.errors(), 0);
    EXPECT_EQ(log.warnings(), 0);
}

TEST(SandboxEquipment, AFullMagazineOnEachBoardScoresItsHitsAtItsDistancesDamage)
{
    const struct
    {
        const char* script;
        const char* board;
        float distance;
        int minHits; // the pistol's spread loses a few at 50 m
    } cases[] = {
        {"sandbox_pistol_10m.txt", "Target10m", 10.0f, 12},
        {"sandbox_pistol_25m.txt", "Target25m", 25.0f, 12},
        {"sandbox_pistol_50m.txt", "Target50m", 50.0f, 6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        SandboxEquipmentRunner t;
        const nlohmann::json s = t.run(c.script, 8.5);
        const nlohmann::json& board = s["ShootingRange"][c.board];
        const int hits = board["hits"];
        EXPECT_GE(hits, c.minHits) << board;
        EXPECT_LE(hits, 12);
        // Off-centre hits stand a few centimetres further off.
        const float perHit = pistolDamageAt(c.distance);
        EXPECT_NEAR(board["damage"].get<float>(), float(hits) * perHit, float(hits) * 0.01f * perHit);
        EXPECT_EQ(s["Equipment"]["weapon"]["magazine"], 0);
        for (const char* other : {"Target10m", "Target25m", "Target50m"})
            if (std::string(other) != c.board)
                EXPECT_EQ(s["ShootingRange"][other]["hits"], 0) << other;
    }
    // Further is weaker.
    EXPECT_GT(pistolDamageAt(10.0f), pistolDamageAt(25.0f));
    EXPECT_GT(pistolDamageAt(25.0f), pistolDamageAt(50.0f));
}

TEST_F(SandboxEquipmentRun, EachSurfaceWallShowsItsOwnBulletHit)
{
    // A shot at 1.9 s and every 0.7 s after, one wall each.
    std::vector<double> afterShots;
    for (int i = 0; i < 7; ++i)
        afterShots.push_back(2.1 + 0.7 * i);
    const auto s = snapshots("sandbox_surface_walls.txt", 6.5, afterShots);
    const char* walls[] = {"Concrete", "Metal", "Wood", "Glass", "Dirt", "Grass", "Water"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(s[size_t(i)]["SurfaceManager"]["recentEffects"][0], std::string(walls[i]) + "_BulletHit");
}

TEST_F(SandboxEquipmentRun, TheFlashlightsBatteryRunsDownAndItGoesOutForGood)
{
    const auto s = snapshots("sandbox_flashlight_battery.txt", 25.0, {6.0, 12.0, 23.0, 24.9});
    ASSERT_EQ(s[0]["Equipment"]["item"], "Flashlight") << "taken from the table into holster slot 2";
    EXPECT_EQ(s[0]["SandboxItems"]["Flashlight"]["switchedOn"], false);

    const nlohmann::json& on = s[1]["SandboxItems"]["Flashlight"];
    EXPECT_EQ(on["switchedOn"], true);
    EXPECT_EQ(on["lightsOn"], true);
    // Switched at 6.5 s, so some 5.5 s of a 15 s battery are gone.
    EXPECT_NEAR(on["battery"].get<float>(), 1.0f - 5.5f / 15.0f, 0.03f);

    const nlohmann::json& flat = s[2]["SandboxItems"]["Flashlight"];
    EXPECT_EQ(flat["battery"], 0.0f);
    EXPECT_EQ(flat["switchedOn"], false);
    EXPECT_EQ(flat["lightPlaying"], false);
    EXPECT_EQ(flat["lightsOn"], false) << "faded out and switched off";

    EXPECT_EQ(s[3]["SandboxItems"]["Flashlight"]["switchedOn"], false) << "a flat battery gives no light";
    EXPECT_EQ(s[3]["SandboxItems"]["Flashlight"]["lightsOn"], false);
    EXPECT_EQ(log.errors(), 0);
}

TEST_F(SandboxEquipmentRun, AMedkitHealsByItsAmountAfterItsTimeAndIsUsedUp)
{
    // The heal lands at once, far above the vitals' own slow recovery.
    float last = 100.0f, rise = 0.0f, before = 0.0f;
    double at = 0.0;
    nlohmann::json taken;
    const nlohmann::json s = run("sandbox_medkit.txt", 15.0, [&] {
        if (taken.is_null() && now() >= 10.6)
            taken = dumpRuntime(rt)["state"];
        const float health = rt.scenes().activeScene()->findObjectOfType<Travane::Player>()->Health.Get();
        if (health - last > rise)
        {
            rise = health - last;
            before = last;
            at = now();
        }
        last = health;
    });
    ASSERT_EQ(taken["SandboxItems"]["carried"]["Medkit"], 1) << "taken from the table";
    ASSERT_EQ(taken["Equipment"]["item"], "Pistol");
    // 40 to 50, as far as the maximum of 100 lets it.
    ASSERT_LT(before, 60.0f);
    EXPECT_GE(rise, 40.0f);
    EXPECT_LE(rise, std::min(50.5f, 100.0f - before));
    // Pressed at 10.7 s: the pistol goes away in 0.35 s, then the medkit's
    // use takes 2.5 s.
    EXPECT_NEAR(at, 10.7 + 0.35 + 2.5, 0.1);
    EXPECT_EQ(s["SandboxItems"]["carried"]["Medkit"], 0) << "used up";
    EXPECT_EQ(s["SandboxItems"]["Medkit"]["healing"], false);
    EXPECT_EQ(s["Equipment"]["item"], "Pistol") << "the pistol comes back";
}

} // namespace
} // namespace hf::test
