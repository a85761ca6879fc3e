/*
 * Tests the equipment handler by calling it directly, without waiting for a controller to decide.
 * Equipping picks the matching object under the hands, shows it, hides the one before and starts a
 * delay in which uses are refused. Around that lie the run of repeated uses, the spread of use
 * rays, queued sounds, movement factors, animation and skins. Time is set with at(), and limits
 * are checked just before and just after. The last test builds its own rig to look at setup with
 * duplicate items.
 */
#include "EquipmentRig.h"

#include "framework/equipment/FPArmsHandler.h"
#include "framework/equipment/IEquipmentComponent.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Travane;

namespace
{

// The items are created on their own and put in no container, since the handler is handed them
// directly.
struct Handler : ::testing::Test, fwtest::EquipmentRig
{
    ItemPtr pistolItem = Item::Create("Pistol", 1);
    ItemPtr rifleItem = Item::Create("Rifle", 1);
};

TEST_F(Handler, NothingHeldIsTheBareHandsAndOnlyTheHeldItemShows)
{
    EXPECT_EQ(handler->EquipmentItem(), unarmed);
    // Id 0 stands for the bare hands, while an id that no object answers to gives null rather than
    // the bare hands.
    EXPECT_EQ(handler->GetEquipmentItem(0), unarmed);
    EXPECT_EQ(handler->GetEquipmentItem(100), pistol);
    EXPECT_EQ(handler->GetEquipmentItem(555), nullptr);
    EXPECT_FALSE(pistol->gameObject().activeSelf());

    handler->EquipItem(pistolItem);
    EXPECT_EQ(handler->EquipmentItem(), pistol);
    EXPECT_TRUE(pistol->gameObject().activeSelf());
    handler->EquipItem(rifleItem);
    EXPECT_FALSE(pistol->gameObject().activeSelf());
    EXPECT_TRUE(rifle->gameObject().activeSelf());

    // Unequipped, it stays out for its animation until the next equip.
    handler->UnequipItem();
    EXPECT_TRUE(rifle->gameObject().activeSelf());
    EXPECT_EQ(handler->Item(), player->EquippedItem.Get());
    handler->EquipItem(nullptr);
    EXPECT_FALSE(rifle->gameObject().activeSelf());
    EXPECT_EQ(handler->EquipmentItem(), unarmed);
    EXPECT_TRUE(unarmed->gameObject().activeSelf());
}

TEST_F(Handler, AResetPutsTheHeldItemAwaySoTheNextEquipShowsOneItem)
{
    handler->EquipItem(pistolItem);
    handler->Reset();
    EXPECT_EQ(handler->EquipmentItem(), unarmed);
    // A pistol forgotten by the reset but left visible would show up here beside the rifle.
    handler->EquipItem(rifleItem);
    EXPECT_FALSE(pistol->gameObject().activeSelf());
    EXPECT_TRUE(rifle->gameObject().activeSelf());
}

TEST_F(Handler, UsesAreRefusedUntilTheEquipTimeHasPassed)
{
    at(10.0f);
    handler->EquipItem(pistolItem); // 0.6 s by default
    // The equip began at 10.0 and ends at 10.6, so 10.5 is still inside it and 10.61 is past it.
    // Aiming waits in the same way as using.
    at(10.5f);
    EXPECT_FALSE(handler->TryUse(false, 0));
    EXPECT_FALSE(handler->TryStartAim());
    at(10.61f);
    EXPECT_TRUE(handler->TryUse(false, 0));
    EXPECT_EQ(pistol->uses, 1);

    handler->UnequipItem(); // and again for the unequip time
    // Only about 0.3 s have passed since the unequip started at 10.61.
    at(10.9f);
    EXPECT_FALSE(handler->TryUse(false, 0));
}

TEST_F(Handler, UsingItemEndsAfterTwiceTheUseIntervalButNeverLaterThanAThirdOfASecond)
{
    const struct
    {
        float betweenUses;
        float endsAfter;
    } cases[] = {{0.05f, 0.1f}, {0.5f, 0.3f}};
    float t = 20.0f;
    for (const auto& c : cases)
    {
        pistol->betweenUses = c.betweenUses;
        handler->EquipItem(pistolItem);
        // A whole second lets the 0.6 s equip delay run out before the uses below.
        at(t += 1.0f);
        ASSERT_TRUE(handler->TryUse(true, 0));
        // Both uses fall at the same moment. They raise the count to 2 but belong to one run,
        // which ends once the time since use is up.
        ASSERT_TRUE(handler->TryUse(true, 0));
        EXPECT_TRUE(handler->UsingItem.Active());
        EXPECT_EQ(handler->ContinuouslyUsedTimes(), 2);
        at(t + c.endsAfter - 0.001f);
        EXPECT_TRUE(handler->UsingItem.Active()) << c.betweenUses;
        at(t + c.endsAfter + 0.001f);
        EXPECT_FALSE(handler->UsingItem.Active()) << c.betweenUses;
        EXPECT_EQ(handler->ContinuouslyUsedTimes(), 0);
    }
    // Four uses in two runs: the gun hears of a start and an end once per run, not once per use.
    EXPECT_EQ(pistol->useStarts, 2);
    EXPECT_EQ(pistol->useEnds, 2);
}

// Standing still is no movement state: its spread is 1 whatever the factors.
TEST_F(Handler, WithoutSpreadEveryRayOfAMovingPlayerPointsAlongTheAnchor)
{
    // Walking makes the walk factor apply instead of the fixed 1 of standing still.
    player->Walk.ForceStart();
    hf::GameObject& anchor = object("Muzzle", hands);
    // Away from the origin and turned on two axes, so rays that ignored the anchor's position or
    // rotation would fail.
    anchor.transform().setPosition({1, 2, 3});
    anchor.transform().setEulerAngles({-10, 30, 0});
    const hf::Vec3 forward = anchor.transform().forward();
    for (const auto& r : handler->GenerateItemUseRays(player, anchor.transform(), 8, 1.0f))
    {
        EXPECT_NEAR((r.origin - hf::Vec3{1, 2, 3}).length(), 0.0f, 1e-5f);
        EXPECT_NEAR((r.direction - forward).length(), 0.0f, 1e-5f);
    }
}

TEST_F(Handler, TheSpreadFollowsTheFirstMatchingMovementState)
{
    // Each state has its own factor, so the width of the spread tells which one was used.
    handler->m_UseRaySpread = {.JumpSpreadMod = 4, .RunSpreadMod = 2, .WalkSpreadMod = 1, .AimSpreadMod = 0.5f};
    hf::GameObject& anchor = object("Muzzle", hands);
    const hf::Vec3 forward = anchor.transform().forward();
    // The widest deviation a spread of s degrees on both axes allows.
    const auto widest = [&](float degrees) {
        float widest = 0.0f;
        for (const auto& r : handler->GenerateItemUseRays(player, anchor.transform(), 200, 1.0f))
            widest =
                std::max(widest, std::acos(std::clamp(hf::Vec3::dot(r.direction, forward), -1.0f, 1.0f)) * 57.29578f);
        // With up to s degrees on each of two axes, the corner lies s times the square root of 2
        // away, about 1.4142 s.
        EXPECT_LE(widest, degrees * 1.4143f + 1e-3f);
        return widest;
    };
    player->Run.ForceStart();
    player->Walk.ForceStart();
    EXPECT_GT(widest(2.0f), 1.0f); // running wins over walking
    player->Aim.ForceStart();
    // Aiming multiplies the running factor: 2 * 0.5 gives 1 degree per axis.
    EXPECT_LE(widest(1.0f), 1.4143f);
    player->Jump.ForceStart();
    // Jumping comes before running, and the aim still applies: 4 * 0.5 is 2 degrees. A deviation
    // above 1.4143 would be impossible with the 1 degree of before.
    EXPECT_GT(widest(2.0f), 1.4143f);
}

TEST_F(Handler, QueuedSoundsDueInTheSameFramePlayTogetherAndAnEquipDropsThem)
{
    rt.addService<hf::AudioService>(rt);
    // 8000 samples at 8000 Hz last one second, so a sound that has just started is still among the
    // voices when they are counted.
    const auto sound = [](const std::string& name, float delay) {
        SoundPlayer s({hf::AudioClip::mono(name, 8000, std::vector<float>(8000, 0.1f))});
        return DelayedSound{delay, s};
    };
    const auto playing = [&](const std::string& name) {
        frames(1);
        int n = 0;
        for (const hf::AudioVoiceInfo& v : rt.service<hf::AudioService>()->engine().snapshot().voices)
            n += v.clip.find(name) != std::string::npos;
        return n;
    };
    at(30.0f);
    handler->PlayDelayedSounds({sound("click", 0.2f), sound("clack", 0.25f), sound("late", 2.0f)});
    at(30.1f);
    EXPECT_EQ(handler->QueuedSounds(), 3u);
    // The first two sounds were due at 30.2 and 30.25, so both have left the queue. The third is
    // due at 32.
    at(30.3f);
    EXPECT_EQ(handler->QueuedSounds(), 1u);
    EXPECT_EQ(playing("click"), 1);
    EXPECT_EQ(playing("clack"), 1);
    // The sound still waiting belongs to what was being done before the equip, so it must not play
    // afterwards.
    handler->EquipItem(pistolItem);
    EXPECT_EQ(handler->QueuedSounds(), 0u);
}

TEST_F(Handler, AimingSetsTheMovementFactorAndTheAirRefusesItUnlessAllowed)
{
    auto& aiming = pistol->EInfo().Aiming;
    aiming.Enabled = true;
    aiming.AimMovementSpeedMod = 0.5f;
    pistol->EInfo().General.MovementSpeedMod = 0.8f;
    handler->EquipItem(pistolItem);
    at(clock() + 1.0f);
    // Outside an aim the item's general factor of 0.8 applies alone. During the aim below it is
    // multiplied by 0.5, which gives 0.4.
    EXPECT_FLOAT_EQ(player->MovementSpeedFactor.Get(), 0.8f);

    player->IsGrounded.Set(false);
    // The equip delay is over and aiming is enabled, so being in the air is the reason for the
    // refusal.
    EXPECT_FALSE(handler->TryStartAim());
    aiming.AimWhileAirborne = true;
    EXPECT_TRUE(handler->TryStartAim());
    EXPECT_FLOAT_EQ(player->MovementSpeedFactor.Get(), 0.4f);
    // Called by hand because the test does not go through the player's aim activity. It has to
    // bring back 0.8 and not 1.
    handler->OnAimStop();
    EXPECT_FLOAT_EQ(player->MovementSpeedFactor.Get(), 0.8f);

    aiming.Enabled = false;
    player->IsGrounded.Set(true);
    EXPECT_FALSE(handler->TryStartAim());
}

TEST_F(Handler, AnEquipAnimatesTheItemAndTheArmsAlikeAndGivesTheArmsTheItemsFieldOfView)
{
    // One asset with the same parameters serves the gun and the arms, so a single set of names
    // works for both animators.
    auto controllerAsset = std::make_shared<hf::AnimatorController>("hands");
    controllerAsset->addTrigger("Equip").addTrigger("Unequip").addFloat("Equip Speed").addFloat("Unequip Speed");
    controllerAsset->addInt("Idle Index");
    const auto animatorOn = [&](hf::GameObject& o) {
        return &o.addComponent<hf::Animator>([&](hf::Animator& a) { a.controller = controllerAsset; });
    };
    hf::GameObject& armsObject = object("Arms", hands);
    auto armMaterial = hf::Material::create("arm");
    auto& leftArm =
        armsObject.addComponent<hf::MeshRenderer>([&](hf::MeshRenderer& r) { r.sharedMaterials = {armMaterial}; });
    auto& arms = armsObject.addComponent<FPArmsHandler>([&](FPArmsHandler& a) {
        a.m_Animator = hf::Ref<hf::Animator>(animatorOn(armsObject));
        a.m_EquipmentHandler = hf::Ref<EquipmentHandler>(handler);
        a.m_LeftArm = hf::Ref<hf::MeshRenderer>(&leftArm);
    });
    handler->m_FPArmsHandler = hf::Ref<FPArmsHandler>(&arms);
    hf::Animator* gunAnimator = animatorOn(pistol->gameObject());
    pistol->m_GeneralInfo.Animator = hf::Ref<hf::Animator>(gunAnimator);
    pistol->EInfo().Equipping.AnimationSpeed = 1.5f;
    pistol->EModel().m_FPModelSettings = std::make_shared<EquipmentModelInfo>();
    // An equip before this frame would reach the gun but not the arms.
    frames(1); // the arms listen from their start

    handler->EquipItem(pistolItem);
    // The speed of 1.5 is set on the pistol alone, so finding it on the arms shows that it was
    // passed on.
    for (hf::Animator* a : {gunAnimator, arms.Animator()})
    {
        EXPECT_TRUE(a->getBool("Equip"));
        EXPECT_FLOAT_EQ(a->getFloat("Equip Speed"), 1.5f);
    }
    // Nothing here sets 45; it comes from the model settings as they are created.
    EXPECT_FLOAT_EQ(armMaterial->getFloat("_FOV"), 45.0f);
    handler->UnequipItem();
    EXPECT_TRUE(gunAnimator->getBool("Unequip"));
    EXPECT_TRUE(arms.Animator()->getBool("Unequip"));
}

TEST_F(Handler, TheSkinPropertyPicksAClampedSkinAndTheNextSkinIsWrittenBack)
{
    auto settings = std::make_shared<EquipmentModelInfo>();
    for (const char* name : {"plain", "camo", "gold"})
        settings->Skins.push_back({name, std::make_shared<hf::Mesh>(), {hf::Material::create(name)}});
    auto& model = rifle->gameObject().addComponent<hf::MeshRenderer>();
    rifle->EModel().m_EquipmentModel = hf::Ref<hf::MeshRenderer>(&model);
    rifle->EModel().m_FPModelSettings = settings;

    // The three skins have the indices 0 to 2, so 7 is clamped to 2.
    handler->EquipItem(rifleItem); // its "Skin ID" is 7
    EXPECT_EQ(model.mesh, settings->Skins[2].SharedMesh);
    // The field of view reaches the material of the first skin even though the last one is shown.
    EXPECT_FLOAT_EQ(settings->Skins[0].SharedMaterials[0]->getFloat("_FOV"), 45.0f);
    rifle->EModel().UpdateSkin();
    // The next skin after 2 would be 3, which wraps to 0. The item's property must change as well,
    // or the next equip would go back to the old skin.
    EXPECT_EQ(model.mesh, settings->Skins[0].SharedMesh);
    EXPECT_EQ(rifleItem->GetProperty("Skin ID")->Integer(), 0);
}

// Counts the calls an extra component beside a gun receives through the equipment interface.
struct Counter : hf::Component, IEquipmentComponent
{
    int initialized = 0;
    int selected = 0;
    void Initialize(EquipmentItem&) override { ++initialized; }
    void OnSelected() override { ++selected; }
};

TEST(HandlerSetup, DuplicateItemsWarnKeepTheFirstAndEveryItemIsInitialised)
{
    fwtest::EquipmentDatabase db;
    fwtest::SceneFixture f;
    hf::GameObject& hands = f.object("Hands");
    std::vector<fwtest::TestGun*> guns;
    // Both guns must be in place before the handler is added, because it gathers the items below
    // it during its own setup.
    for (const char* name : {"First", "Second"})
        guns.push_back(&f.object(name, &hands).addComponent<fwtest::TestGun>([](fwtest::TestGun& g) {
            g.m_GeneralInfo.CorrespondingItem = "Pistol";
        }));
    Counter& counter = guns[1]->gameObject().addComponent<Counter>();
    // Capturing has to start before the handler is added, since the warning comes from within that
    // call.
    hf::LogCapture log;
    auto& h = hands.addComponent<EquipmentHandler>();
    EXPECT_TRUE(log.contains("There are multiple equipment items that correspond to the same item under 'Hands'"));
    EXPECT_EQ(h.GetEquipmentItem(100), guns[0]);
    // The second gun loses the lookup by id to the first, but it still gets its handler, has its
    // components initialised once and is hidden.
    EXPECT_EQ(guns[1]->EHandler, &h);
    EXPECT_EQ(counter.initialized, 1);
    EXPECT_FALSE(guns[1]->gameObject().activeSelf());
    // No bare hands under this rig: holding nothing holds nothing.
    EXPECT_EQ(h.EquipmentItem(), nullptr);
    h.EquipItem(nullptr);
    // With no object in hand, a use is refused rather than passed to a null item.
    EXPECT_FALSE(h.TryUse(false, 0));
}

} // namespace
