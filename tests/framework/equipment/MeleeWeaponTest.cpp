/*
 * Checks melee swings: which swing comes next, when its damage lands, what it can reach and
 * whether a held button repeats it. The knife tests build an OtherWeaponsRig with their own
 * swings, place a target ahead, fire and run past the cast delay before they read the recorded
 * hits or the target's health. The BareHands tests share a fixture and cover the extra step of
 * fists that have to be raised before a press punches.
 */
#include "OtherWeaponsRig.h"

#include "framework/player/EntityDamageDealer.h"
#include "framework/player/GenericVitals.h"
#include "framework/world/Hitbox.h"

#include <gtest/gtest.h>

using namespace Travane;

namespace
{

using fwtest::OtherWeapons;
using fwtest::OtherWeaponsRig;

// Damage of every recorded hit, as positive amounts.
std::vector<float> Damages(const OtherWeaponsRig& r)
{
    // Hits carry damage as a negative Delta, so the sign is turned to compare with the swings'
    // amounts.
    std::vector<float> amounts;
    for (const DamageInfo& hit : r.hits)
        amounts.push_back(-hit.Delta);
    return amounts;
}

TEST(MeleeWeapon, AfterAPauseLongerThanTheResetDelayTheFirstSwingComesAgain)
{
    struct Case
    {
        bool resetIfNotUsed;
        std::vector<float> damages;
    };
    // Presses 0.5 s, 1.5 s and 0.5 s apart; the swings deal 10, 20 and 30.
    const Case cases[] = {
        {true, {10, 20, 10, 20}},
        {false, {10, 20, 30, 10}},
    };
    for (const Case& c : cases)
    {
        OtherWeaponsRig r([&](OtherWeapons& w) {
            auto& melee = w.knifeInfo->MeleeSettings;
            melee.ResetSwingsIfNotUsed = c.resetIfNotUsed;
            melee.ResetSwingsDelay = 1.0f;
            melee.SwingSelection = ItemSelection::Method::Sequence;
            melee.Swings = {OtherWeapons::Swing("A", 10), OtherWeapons::Swing("B", 20), OtherWeapons::Swing("C", 30)};
        });
        r.Target(0.5f);
        r.Hold("Knife", 0);
        // The presses come at 0, 0.5, 2 and 2.5 s. The 1.5 s gap exceeds the 1 s delay, so with
        // the reset the third press deals 10 again; without it the sequence goes on to 30 and
        // wraps to 10. The swings' 0.3 s cooldown is shorter than each gap, so no press is
        // refused.
        for (float pause : {0.0f, 0.5f, 1.5f, 0.5f})
        {
            r.run(pause);
            EXPECT_TRUE(r.Fire());
        }
        // The last swing still needs its 0.1 s cast delay before its hit is recorded.
        r.run(0.2f);
        EXPECT_EQ(Damages(r), c.damages) << "reset " << c.resetIfNotUsed;
    }
}

TEST(MeleeWeapon, TheKnifesSlashAndStabDealTheirAmountsAfterTheirCastDelays)
{
    OtherWeaponsRig r([](OtherWeapons& w) {
        auto& melee = w.knifeInfo->MeleeSettings;
        melee.SwingSelection = ItemSelection::Method::Sequence;
        melee.DamageType = DamageType::Cut;
        melee.Swings = {OtherWeapons::Swing("Slash", 25, 0.6f, 0.3f), OtherWeapons::Swing("Stab", 40, 0.8f, 0.4f)};
    });
    // A target with vitals behind a hitbox, reached through the player's
    // damage dealer as every weapon's hit is.
    hf::GameObject& target = r.Target(0.5f, "Dummy");
    auto& entity = target.addComponent<Entity>();
    // No regeneration and no resistance keep the arithmetic exact: 100 - 25 = 75, then 75 - 40 =
    // 35.
    target.addComponent<GenericVitals>([](GenericVitals& v) {
        v.m_HealthStat.m_RegenEnabled = false;
        v.m_DamageResistance = {0, 0, 0, 0, 0};
    });
    target.addComponent<Hitbox>();
    r.body->addComponent<EntityDamageDealer>();
    r.Hold("Knife", 0);

    ASSERT_TRUE(r.Fire());
    r.run(0.2f);
    EXPECT_EQ(entity.Health.Get(), 100.0f) << "the slash lands after its cast delay";
    EXPECT_FALSE(r.Fire()) << "within the slash's cooldown";
    r.run(0.2f);
    EXPECT_EQ(entity.Health.Get(), 75.0f);

    // Now 0.7 s after the slash, past its 0.6 s cooldown. The stab then lands between 0.3 and 0.5
    // s, around its own delay of 0.4 s.
    r.run(0.3f);
    ASSERT_TRUE(r.Fire());
    r.run(0.3f);
    EXPECT_EQ(entity.Health.Get(), 75.0f);
    r.run(0.2f);
    EXPECT_EQ(entity.Health.Get(), 35.0f);
}

TEST(MeleeWeapon, NothingOutOfReachOrOffTheHitMaskIsHit)
{
    struct Case
    {
        float distance;
        uint32_t mask;
        bool hit;
    };
    // The first two rows bracket the default reach, and the third repeats the distance that hits
    // with a mask holding no layer.
    const Case cases[] = {
        {1.2f, hf::LayerMask::Everything, true},
        {1.8f, hf::LayerMask::Everything, false},
        {1.2f, 0u, false},
    };
    for (const Case& c : cases)
    {
        OtherWeaponsRig r([&](OtherWeapons& w) {
            w.knifeInfo->MeleeSettings.HitMask = c.mask;
            w.knifeInfo->MeleeSettings.Swings = {OtherWeapons::Swing("Slash", 25)};
        });
        r.Target(c.distance);
        r.Hold("Knife", 0);
        ASSERT_TRUE(r.Fire());
        r.run(0.3f);
        EXPECT_EQ(r.hits.size(), c.hit ? 1u : 0u) << c.distance << " m, mask " << c.mask;
    }
}

TEST(MeleeWeapon, AHeldButtonSwingsAgainOnlyWhenContinuousAttacksAreOn)
{
    for (bool continuous : {false, true})
    {
        OtherWeaponsRig r([&](OtherWeapons& w) {
            w.knifeInfo->MeleeSettings.CanContinuouslyAttack = continuous;
            w.knifeInfo->MeleeSettings.Swings = {OtherWeapons::Swing("Slash", 25)};
        });
        r.Hold("Knife", 0);
        // The held button comes with no press before it, so the result depends on the setting
        // alone.
        EXPECT_EQ(r.Fire(true), continuous);
    }
}

// GoogleTest builds a new fixture for each test, so every one starts with a fresh rig, lowered
// fists and no hits.
struct BareHands : ::testing::Test, OtherWeaponsRig
{
    void SetUp() override
    {
        Target(0.5f);
        handler->EquipItem(nullptr);
        run(1.1f); // past the equip time and the first punch's cooldown
    }
    // True means a punch. A press that merely raises the fists returns false, as does one refused
    // in the air.
    bool Press() { return handler->TryUse(false, 0); }
};

TEST_F(BareHands, APressInTheAirDoesNothing)
{
    player->IsGrounded.Set(false);
    EXPECT_FALSE(Press());
    EXPECT_FALSE(unarmed->ArmsAreVisible());
    run(0.3f);
    EXPECT_TRUE(hits.empty());
}

TEST_F(BareHands, TheFirstPressRaisesTheFistsAndASecondWithinTheShowTimePunches)
{
    EXPECT_FALSE(Press());
    EXPECT_TRUE(unarmed->ArmsAreVisible());
    run(0.5f);
    EXPECT_TRUE(hits.empty()) << "raising the fists is not a punch";

    // 2.5 s after the first press the fists are still up, so this press punches, and 0.2 s covers
    // the punch's 0.1 s cast delay.
    run(2.0f);
    ASSERT_TRUE(Press());
    run(0.2f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Delta, -5.0f);
}

TEST_F(BareHands, TheFistsGoDownAfterTheShowTimeWithoutAPress)
{
    EXPECT_FALSE(Press());
    // 2.9 s and 3.1 s bracket the show time.
    run(2.9f);
    EXPECT_TRUE(unarmed->ArmsAreVisible());
    run(0.2f);
    EXPECT_FALSE(unarmed->ArmsAreVisible());
    EXPECT_FALSE(Press()) << "lowered, the next press raises them again";
    EXPECT_TRUE(unarmed->ArmsAreVisible());
}

TEST_F(BareHands, StoppingARunLowersTheFists)
{
    EXPECT_FALSE(Press());
    player->Run.ForceStart();
    // The fists are checked without running a frame, so the stop itself has to lower them rather
    // than a later update.
    player->Run.ForceStop();
    EXPECT_FALSE(unarmed->ArmsAreVisible());
}

} // namespace
