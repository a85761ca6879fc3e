/*
 * Checks the guns' ammunition, reloads, fire modes, rate of fire and hitscan damage. Each test
 * builds a GunRig, changes a gun's info where the defaults will not do, puts reserve ammunition in
 * the inventory and holds the gun with a given magazine and mode. It then fires or reloads, runs
 * the clock and compares the item's Ammo property, the reserve, the recorded hits or the shots in
 * a ShotLog. Rounds live on the item and the reserve in the inventory, so many tests check both to
 * show that none are lost.
 */
#include "GunRig.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Travane;

namespace
{

// Plain ints, because the item's Fire Mode property and the weapon's Modes setting hold them. The
// modes are separate bits, so a set of offered modes is written as kSafety | kSemi.
constexpr int kSafety = int(FireMode::Safety);
constexpr int kSemi = int(FireMode::SemiAuto);
constexpr int kBurst = int(FireMode::Burst);
constexpr int kFull = int(FireMode::FullAuto);

// The property is used unchecked, so the item has to have one called Ammo.
int Magazine(const ItemPtr& item) { return item->GetProperty("Ammo")->Integer(); }

// Times of the shots the gun fires.
struct ShotLog
{
    // times and points grow together, one entry per shot: index i in both is the same shot, and a
    // shotgun's pellets share a single entry.
    std::vector<float> times;
    std::vector<std::vector<hf::Vec3>> points;
    fwtest::GunRig* rig;

    ShotLog(fwtest::GunRig& r, Gun& gun) : rig(&r)
    {
        gun.FireHitPoints.AddListener({this, [this](const std::span<const hf::Vec3>& p) {
                                           times.push_back(rig->clock());
                                           points.emplace_back(p.begin(), p.end());
                                       }});
    }
};

// The first numbers set the gun up and the After fields are expected once the reload is over.
// starts says whether the reload is accepted at all; when it is not, both amounts stay as they
// were.
struct ReloadCase
{
    const char* name;
    bool roundInChamber;
    int magazine;
    int reserve;
    bool starts;
    int magazineAfter;
    int reserveAfter;
};

TEST(ProjectileWeaponReload, LoadsWhatTheMagazineAndTheChamberTakeFromTheReserve)
{
    // The magazine holds 12, and a chambered round makes room for one more. With 5 in the gun and
    // a chamber, 13 - 5 = 8 rounds leave the reserve: 30 - 8 = 22. From empty there is no
    // chambered round, so 12 are loaded and 18 stay. With a reserve of 2, the gun gets 5 + 2 = 7.
    const ReloadCase cases[] = {
        {"a round chambered gives the magazine + 1", true, 5, 30, true, 13, 22},
        {"an empty gun has no round chambered", true, 0, 30, true, 12, 18},
        {"without a chamber the magazine fills", false, 5, 30, true, 12, 23},
        {"the reserve limits the load", true, 5, 2, true, 7, 0},
        {"a full magazine and chamber take nothing", true, 13, 30, false, 13, 30},
        {"no reserve, no reload", false, 5, 0, false, 5, 0},
    };
    for (const ReloadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        fwtest::GunRig r([&](fwtest::GunInfos& i) {
            i.pistol->Reloading.RoundInChamber = c.roundInChamber;
            i.pistol->Reloading.ReloadDuration = 1.5f;
            i.pistol->Reloading.HasEmptyReload = true;
            i.pistol->Reloading.EmptyReloadDuration = 2.0f;
        });
        r.Ammo("9mm", c.reserve);
        const ItemPtr pistol = r.Hold("Pistol", c.magazine);
        EXPECT_EQ(r.player->Reload.TryStart(), c.starts);
        // 1.4 s is before either reload ends, the normal one at 1.5 s or the empty one at 2 s; 2.2
        // s is past both. The rounds arrive together at the end, not along the way.
        r.run(1.4f);
        EXPECT_EQ(Magazine(pistol), c.magazine) << "loaded before the reload ends";
        r.run(0.8f);
        EXPECT_FALSE(r.player->Reload.Active());
        EXPECT_EQ(Magazine(pistol), c.magazineAfter);
        EXPECT_EQ(r.Reserve("9mm"), c.reserveAfter);
        EXPECT_EQ(r.pistol->CurrentAmmoInfo.Get(), (ProjectileWeapon::AmmoInfo{c.magazineAfter, c.reserveAfter}));
    }
}

TEST(ProjectileWeaponReload, AProgressiveReloadLoadsOneCartridgePerPhaseAndAStopKeepsWhatIsIn)
{
    auto progressive = [](fwtest::GunInfos& i) {
        i.revolver->Reloading.ReloadType = ReloadType::Progressive;
        i.revolver->Reloading.ReloadStartDuration = 0.5f;
        i.revolver->Reloading.ReloadDuration = 0.4f;
        i.revolver->Reloading.ReloadEndDuration = 0.3f;
    };
    {
        fwtest::GunRig r(progressive);
        r.Ammo(".357", 10);
        const ItemPtr revolver = r.Hold("Revolver", 3);
        ASSERT_TRUE(r.player->Reload.TryStart());
        // The first cartridge is due after the start phase and one loading phase, 0.5 + 0.4 = 0.9
        // s. At 0.85 s nothing is in yet, and each further 0.4 s brings one more.
        r.run(0.85f);
        EXPECT_EQ(Magazine(revolver), 3);
        const int expected[] = {4, 5, 6};
        for (int loaded : expected)
        {
            r.run(0.4f);
            EXPECT_EQ(Magazine(revolver), loaded);
            EXPECT_TRUE(r.player->Reload.Active()) << "the end phase follows the last cartridge";
        }
        r.run(0.4f);
        EXPECT_FALSE(r.player->Reload.Active());
        // Three cartridges went from 3 to 6 in the gun, so 10 - 3 = 7 are left.
        EXPECT_EQ(r.Reserve(".357"), 7);
    }
    {
        fwtest::GunRig r(progressive);
        r.Ammo(".357", 10);
        const ItemPtr revolver = r.Hold("Revolver", 3);
        ASSERT_TRUE(r.player->Reload.TryStart());
        // At 1 s the first cartridge is in and the second is not due until about 1.3 s. The stop
        // keeps the loaded one, and the 2 s that follow would reveal a reload still running.
        r.run(1.0f);
        ASSERT_EQ(Magazine(revolver), 4);
        r.player->Reload.ForceStop();
        r.run(2.0f);
        EXPECT_EQ(Magazine(revolver), 4);
        EXPECT_EQ(r.Reserve(".357"), 9);
    }
}

TEST(ProjectileWeaponReload, SwitchingWeaponsMidReloadCancelsItWithoutLosingRounds)
{
    fwtest::GunRig r([](fwtest::GunInfos& i) { i.pistol->Reloading.ReloadDuration = 1.5f; });
    r.Ammo("9mm", 30);
    const ItemPtr pistol = r.Hold("Pistol", 3);
    const ItemPtr shotgun = r.Holster("Shotgun");
    ASSERT_TRUE(r.player->Reload.TryStart());
    // Two thirds into the 1.5 s reload. Rounds move when it ends, so cancelling here has nothing
    // to give back.
    r.run(1.0f);
    ASSERT_TRUE(r.player->EquipItem.Try(shotgun, false));
    EXPECT_FALSE(r.player->Reload.Active());
    // Long enough for the old reload to have ended, so a timer left running would change the
    // pistol's rounds.
    r.run(2.0f);
    EXPECT_EQ(r.handler->EquipmentItem(), r.shotgun);
    EXPECT_EQ(Magazine(pistol), 3);
    EXPECT_EQ(r.Reserve("9mm"), 30);

    ASSERT_TRUE(r.player->EquipItem.Try(pistol, false));
    r.run(1.5f);
    ASSERT_EQ(r.handler->EquipmentItem(), r.pistol);
    ASSERT_TRUE(r.player->Reload.TryStart()) << "the cancelled reload does not block the next";
    r.run(1.6f);
    // This reload fills the magazine from 3 to 12, so 9 rounds leave the reserve: 30 - 9 = 21.
    EXPECT_EQ(Magazine(pistol), 12);
    EXPECT_EQ(r.Reserve("9mm"), 21);
}

struct RateCase
{
    const char* name;
    int mode;
    float rate;
    float expected;
};

TEST(ProjectileWeaponFire, TheTimeBetweenShotsFollowsTheModeAndTheRateCurveWithinItsClamp)
{
    // The interval is the mode's base time divided by the curve's rate, with the rate held between
    // 0.1 and 10. Full auto has a base of 60 / 450, about 0.133 s: rate 2 gives 0.067 s, rate 40
    // counts as 10 and gives 0.013 s, and 0.01 counts as 0.1 and gives 1.33 s.
    const RateCase cases[] = {
        {"semi-automatic", kSemi, 1.0f, 0.22f},
        {"fully automatic at 450 a minute", kFull, 1.0f, 60.0f / 450.0f},
        {"a rate of 2 halves the interval", kFull, 2.0f, 60.0f / 450.0f / 2.0f},
        {"a rate above 10 counts as 10", kFull, 40.0f, 60.0f / 450.0f * 0.1f},
        {"a rate below 0.1 counts as 0.1", kFull, 0.01f, 60.0f / 450.0f * 10.0f},
        {"a burst with its pause", kBurst, 1.0f, 0.65f},
    };
    for (const RateCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        fwtest::GunRig r([&](fwtest::GunInfos& i) {
            i.rifle->Shooting.Modes = int(FireMode::All);
            // A constant curve gives the same rate at any point, so the case does not depend on
            // how long the gun has fired.
            i.rifle->Shooting.FireRateOverTime = hf::AnimationCurve::constant(0.0f, 1.0f, c.rate);
        });
        r.Hold("Rifle", 30, c.mode);
        EXPECT_NEAR(r.rifle->GetTimeBetweenUses(), c.expected, 1e-5f);
    }
}

TEST(ProjectileWeaponFire, AHeldTriggerFiresOnlyInFullAutoAtItsRate)
{
    for (int mode : {kSemi, kFull})
    {
        SCOPED_TRACE(mode);
        fwtest::GunRig r;
        const ItemPtr rifle = r.Hold("Rifle", 30, mode);
        ShotLog log(r, *r.rifle);
        EXPECT_TRUE(r.Fire(false));
        // The trigger is held for one second of frames. Semi-automatic fire ignores it after the
        // first press, so the log keeps one shot.
        for (int frame = 0; frame < 60; ++frame)
        {
            r.Fire(true);
            r.run(1.0f / 60.0f);
        }
        if (mode == kSemi)
        {
            EXPECT_EQ(log.times.size(), 1u);
            continue;
        }
        // The interval is 8 frames, and a shot may slip one frame late. Even at 9 frames apart,
        // shots fall on frames 0, 9 and so on up to 54, which makes 7.
        ASSERT_GE(log.times.size(), 7u);
        for (std::size_t i = 1; i < log.times.size(); ++i)
        {
            const float gap = log.times[i] - log.times[i - 1];
            EXPECT_GE(gap, 60.0f / 450.0f - 1e-4f);
            // Shots happen on whole frames, so a gap may run up to one frame over the interval but
            // not under it.
            EXPECT_LE(gap, 60.0f / 450.0f + 1.0f / 60.0f + 1e-4f);
        }
        EXPECT_EQ(Magazine(rifle), 30 - int(log.times.size()));
    }
}

TEST(ProjectileWeaponFire, ABurstFiresItsShotsApartThenBlocksUntilItsPauseIsOver)
{
    fwtest::GunRig r([](fwtest::GunInfos& i) { i.rifle->Shooting.Modes = kSemi | kBurst; });
    const ItemPtr rifle = r.Hold("Rifle", 30, kBurst);
    ShotLog log(r, *r.rifle);
    const float start = r.clock();
    ASSERT_TRUE(r.Fire(false));
    // The burst's three shots are 0.1 s apart, so 0.5 s covers them all from a single press. The
    // gun is still blocked, as its pause runs to 0.65 s from the first shot.
    r.run(0.5f);
    ASSERT_EQ(log.times.size(), 3u);
    EXPECT_NEAR(log.times[1] - log.times[0], 0.1f, 1.0f / 60.0f + 1e-4f);
    EXPECT_NEAR(log.times[2] - log.times[0], 0.2f, 1.0f / 60.0f + 1e-4f);
    EXPECT_EQ(Magazine(rifle), 27);
    EXPECT_FALSE(r.Fire(false)) << "0.5 s after the first shot";
    // at takes a time on the clock, so the wait is measured from the press and not from the checks
    // above.
    r.at(start + 0.66f);
    EXPECT_TRUE(r.Fire(false));
}

TEST(ProjectileWeaponFire, ABurstStopsWhenTheMagazineRunsOut)
{
    fwtest::GunRig r([](fwtest::GunInfos& i) { i.rifle->Shooting.Modes = kBurst; });
    const ItemPtr rifle = r.Hold("Rifle", 2, kBurst);
    ShotLog log(r, *r.rifle);
    ASSERT_TRUE(r.Fire(false));
    // The third shot would be due at 0.2 s, but the 2 rounds are gone by then.
    r.run(0.5f);
    EXPECT_EQ(log.times.size(), 2u);
    EXPECT_EQ(Magazine(rifle), 0);
}

TEST(ProjectileWeaponFire, AnEmptyGunOrOneOnSafetyDryFiresAndWaitsATenthOfASecond)
{
    // Two different reasons not to shoot: an empty magazine, and a full one with the safety on.
    // The second shows that a dry fire takes no round.
    for (const auto& [magazine, mode] : {std::pair{0, kSemi}, std::pair{12, kSafety}})
    {
        SCOPED_TRACE(mode);
        fwtest::GunRig r([](fwtest::GunInfos& i) { i.pistol->Shooting.Modes = kSafety | kSemi; });
        const ItemPtr pistol = r.Hold("Pistol", magazine, mode);
        int dryFires = 0;
        ShotLog log(r, *r.pistol);
        r.pistol->DryFire.AddListener({&dryFires, [&] { ++dryFires; }});
        EXPECT_FALSE(r.Fire(false));
        // Refused like the first press but without another DryFire event, because the 0.1 s block
        // is still on.
        EXPECT_FALSE(r.Fire(false));
        EXPECT_EQ(dryFires, 1) << "blocked for 0.1 s";
        r.run(0.12f);
        EXPECT_FALSE(r.Fire(false));
        EXPECT_EQ(dryFires, 2);
        EXPECT_TRUE(log.times.empty());
        EXPECT_EQ(Magazine(pistol), magazine);
    }
}

TEST(ProjectileWeaponFire, TheFireModeCyclesThroughTheModesTheWeaponOffers)
{
    struct Case
    {
        int modes;
        int from;
        int next;
    };
    // The next mode is the next higher one on offer, wrapping round to the lowest. Modes not
    // offered are skipped: semi goes straight to full when there is no burst. A lone mode returns
    // itself.
    const Case cases[] = {
        {kSemi | kFull, kSemi, kFull},       {kSemi | kFull, kFull, kSemi},        {int(FireMode::All), kSafety, kSemi},
        {int(FireMode::All), kBurst, kFull}, {int(FireMode::All), kFull, kSafety}, {kSemi, kSemi, kSemi},
    };
    fwtest::GunRig r;
    for (const Case& c : cases)
    {
        r.infos.rifle->Shooting.Modes = c.modes;
        EXPECT_EQ(r.rifle->GetNextFireModeIndex(c.from), c.next) << c.modes << " from " << c.from;
    }

    r.infos.rifle->Shooting.Modes = kSemi | kFull;
    const ItemPtr rifle = r.Hold("Rifle", 30, kSemi);
    ASSERT_TRUE(r.player->ChangeUseMode.Try());
    EXPECT_EQ(r.rifle->SelectedFireMode, kFull);
    // The mode is written to the item as well as the weapon component, so both have to agree after
    // a change.
    EXPECT_EQ(rifle->GetProperty("Fire Mode")->Integer(), kFull);
    EXPECT_FALSE(r.player->ChangeUseMode.Try()) << "within 0.3 s of the last change";
    // The gun is loaded and in a working mode; the recent mode change is what holds the shot back.
    EXPECT_FALSE(r.Fire(false)) << "nor a shot";
    r.run(0.35f);
    ASSERT_TRUE(r.player->ChangeUseMode.Try());
    EXPECT_EQ(r.rifle->SelectedFireMode, kSemi);

    r.Hold("Pistol", 12);
    EXPECT_FALSE(r.player->ChangeUseMode.Try()) << "a single mode has nothing to change to";
}

struct DistanceCase
{
    float distance;
    float damage;
};

TEST(GunHitscan, DamageAndImpulseFallOffWithDistanceAlongTheCurve)
{
    // Default curve: 1 at 0, 0.5 at 0.8, 0 at 1, straight between.
    const DistanceCase cases[] = {{10.0f, 93.75f}, {40.0f, 75.0f}, {80.0f, 50.0f}, {90.0f, 25.0f}};
    for (const DistanceCase& c : cases)
    {
        SCOPED_TRACE(c.distance);
        fwtest::GunRig r([](fwtest::GunInfos& i) {
            i.pistol->Projectile.RayImpact.m_MaxDamage = 100.0f;
            i.pistol->Projectile.RayImpact.m_MaxImpulse = 10.0f;
            i.pistol->Projectile.RayImpact.m_MaxDistance = 100.0f;
        });
        hf::GameObject& target = r.Target(c.distance);
        r.Hold("Pistol", 12);
        ASSERT_TRUE(r.Fire(false));
        ASSERT_EQ(r.hits.size(), 1u);
        const DamageInfo& hit = r.hits[0];
        EXPECT_NEAR(hit.Delta, -c.damage, 0.01f);
        // The maximum impulse is a tenth of the maximum damage and falls along the same curve, so
        // the expected value is the damage divided by 10.
        EXPECT_NEAR(hit.HitImpulse, c.damage / 10.0f, 0.01f);
        EXPECT_EQ(hit.DamageType, DamageType::Bullet);
        EXPECT_EQ(hit.HitObject.get(), &target.transform());
        EXPECT_EQ(hit.Source.get(), r.player);
        EXPECT_NEAR(hit.HitPoint.z, c.distance, 1e-3f);
        // The normal points back at the shooter, who fires along +z.
        EXPECT_NEAR(hit.HitNormal.z, -1.0f, 1e-3f);
    }
}

TEST(GunHitscan, ARayBeyondItsReachHitsNothingAndReportsAPointTenMetresAhead)
{
    fwtest::GunRig r([](fwtest::GunInfos& i) { i.pistol->Projectile.RayImpact.m_MaxDistance = 50.0f; });
    r.Target(60.0f);
    r.Hold("Pistol", 12);
    ShotLog log(r, *r.pistol);
    ASSERT_TRUE(r.Fire(false));
    EXPECT_TRUE(r.hits.empty());
    // A miss still counts as a shot for the listeners: they get one point, 10 m along the ray,
    // even though nothing was hit.
    ASSERT_EQ(log.points.size(), 1u);
    ASSERT_EQ(log.points[0].size(), 1u);
    EXPECT_NEAR(log.points[0][0].z, 10.0f, 1e-3f);
}

TEST(GunHitscan, AShotgunShellSendsEightPelletsInOneShot)
{
    fwtest::GunRig r([](fwtest::GunInfos& i) {
        i.shotgun->Projectile.RayCount = 8;
        i.shotgun->Projectile.RayImpact.m_MaxImpulse = 6.0f;
    });
    r.Target(5.0f);
    const ItemPtr shotgun = r.Hold("Shotgun", 6);
    ShotLog log(r, *r.shotgun);
    ASSERT_TRUE(r.Fire(false));
    ASSERT_EQ(log.points.size(), 1u);
    EXPECT_EQ(log.points[0].size(), 8u);
    ASSERT_EQ(r.hits.size(), 8u);
    // 0.05 / 1.5 is the same share as 5 / 150: the target's 5 m within a reach of 150 m. On the
    // default curve the factor is about 0.979, so a pellet's hit carries 6 * 0.979 * 8, about 47.
    const float factor = r.infos.shotgun->Projectile.RayImpact.m_DistanceCurve.evaluate(0.05f / 1.5f);
    EXPECT_NEAR(r.hits[0].HitImpulse, 6.0f * factor * 8.0f, 1e-3f) << "the pellets' impulse times their count";
    // Eight pellets take one round, so the magazine goes from 6 to 5.
    EXPECT_EQ(Magazine(shotgun), 5);
}

TEST(ProjectileWeaponAmmo, TheAmmoInfoFollowsShotsAndTheInventory)
{
    fwtest::GunRig r;
    r.Ammo("9mm", 20);
    r.Hold("Pistol", 12);
    EXPECT_EQ(r.pistol->CurrentAmmoInfo.Get(), (ProjectileWeapon::AmmoInfo{12, 20}));
    EXPECT_EQ(r.pistol->CurrentAmmoInfo.Get().ToString(), "Ammo In Mag: 12. Total Ammo: 20");
    ASSERT_TRUE(r.Fire(false));
    EXPECT_EQ(r.pistol->CurrentAmmoInfo.Get(), (ProjectileWeapon::AmmoInfo{11, 20}));
    // New ammunition adds to the reserve, 20 + 5 = 25, and the info follows without a shot or a
    // reload.
    r.Ammo("9mm", 5);
    EXPECT_EQ(r.pistol->CurrentAmmoInfo.Get(), (ProjectileWeapon::AmmoInfo{11, 25}));
}

TEST(ProjectileWeaponAmmo, AMagazineAboveItsSizeOnEquipPutsTheRestIntoTheInventory)
{
    fwtest::GunRig r;
    // No reserve was given, so all 10 rounds found there afterwards come from the magazine: 40 -
    // 30.
    const ItemPtr rifle = r.Hold("Rifle", 40);
    EXPECT_EQ(Magazine(rifle), 30);
    EXPECT_EQ(r.Reserve("9mm"), 10);
}

TEST(ProjectileWeaponAmmo, AGunWithAmmoButNoAmmoPropertyReportsItOnEquip)
{
    // Capture starts before the rig is built, so a message logged at any point up to the equip is
    // caught.
    hf::LogCapture log;
    fwtest::GunRig r;
    r.Hold("Blank Gun", 0);
    EXPECT_TRUE(
        log.contains("Equipment item with name 'Blank Gun' has ammo enabled but no ammo property found on the item."));
    EXPECT_FALSE(r.blank->CanBeUsed());
}

} // namespace
