/*
 * Checks which sounds a player's audio component makes, and how loudly, for steps, landings, pain,
 * lost breath and explosions. The fixture builds a metal floor, one surface and clips with known
 * names; the tests then send messages or set values on the player by hand. Results are read in
 * three ways: effect names kept by the surface manager, voices in the audio engine's snapshot, and
 * the listener volume. Each query for voices also moves time on by one frame.
 */
#include "framework/player/PlayerAudio.h"

#include "framework/core/Player.h"
#include "framework/player/ShakeManager.h"
#include "framework/SceneFixture.h"
#include "framework/world/PoolingManager.h"
#include "framework/world/SurfaceIdentity.h"
#include "framework/world/SurfaceManager.h"
#include "framework/world/SurfaceText.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using Travane::SoundPlayer;

// Three seconds of samples (8000 * 3) keep a voice sounding while a test counts it, so a later
// count shows new sounds added to old ones. Equal ends of the volume range remove chance from the
// gain.
SoundPlayer Named(const std::string& name)
{
    SoundPlayer s({hf::AudioClip::mono(name, 8000, std::vector<float>(8000 * 3, 0.1f))});
    s.m_VolumeRange = {1.0f, 1.0f};
    return s;
}

// A player standing on a metal floor (top at y = 0) in a scene with surfaces.
struct Audio : ::testing::Test
{
    // Must stay first: the members below are initialised from it in order of declaration.
    fwtest::SceneFixture f;
    hf::GameObject& body = f.object("Body");
    Travane::Player* player = &body.addComponent<Travane::Player>();
    Travane::PlayerAudio* audio = nullptr;
    Travane::SurfaceManager* surfaces = nullptr;

    Audio()
    {
        f.rt.addService<hf::AudioService>(f.rt);
        hf::GameObject& floor = f.object("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<hf::BoxCollider>([](hf::BoxCollider& b) { b.size = {20, 1, 20}; });
        floor.addComponent<Travane::SurfaceIdentity>([](Travane::SurfaceIdentity& s) { s.m_Surface = "Metal"; });
        hf::GameObject& managers = f.object("Managers");
        managers.addComponent<Travane::PoolingManager>();
        // With no files at that path, the surface handed to Build is the one in use; its name must
        // match m_Surface on the floor.
        surfaces = &managers.addComponent<Travane::SurfaceManager>(
            [](Travane::SurfaceManager& m) { m.m_ResourceDirectory = "/nonexistent/"; });
        std::vector<std::string> errors;
        surfaces->Build(
            {*Travane::ParseSurfaceText("surface Metal\nSoftFootstep\nHardFootstep\nFallImpact", "m", errors)});
        hf::AudioSource& own = body.addComponent<hf::AudioSource>([](hf::AudioSource& s) { s.playOnAwake = false; });
        audio = &body.addComponent<Travane::PlayerAudio>([&](Travane::PlayerAudio& a) {
            a.m_AudioSource = hf::Ref<hf::AudioSource>(&own);
            a.m_PlayerVitalsAudio.HurtAudio = Named("hurt");
            a.m_PlayerVitalsAudio.TimeBetweenScreams = 0.5f;
            a.m_PlayerVitalsAudio.FallDamageAudio = Named("fall");
            a.m_PlayerVitalsAudio.BreathingHeavyAudio = Named("breath");
            a.m_PlayerVitalsAudio.BreathingHeavyDuration = 2.0f;
            a.m_PlayerVitalsAudio.EarRingingAudio = Named("ring");
            a.m_PlayerVitalsAudio.EarRingVolumeDecrease = 0.8f;
            a.m_PlayerVitalsAudio.EarRingVolumeGainSpeed = 0.5f;
            a.m_PlayerFootsteps = {.GroundMask = ~0u,
                                   .RaycastDistance = 0.5f,
                                   .FallImpactThreeshold = 4.0f,
                                   .WalkVolume = 1.0f,
                                   .CrouchVolume = 0.1f,
                                   .ProneVolume = 0.05f,
                                   .RunVolume = 0.5f};
        });
        f.frames(2);
    }

    // The engine takes new plays at the start of a frame.
    std::vector<hf::AudioVoiceInfo> voices(const std::string& clip)
    {
        f.frames(1);
        std::vector<hf::AudioVoiceInfo> out;
        for (const hf::AudioVoiceInfo& v : f.rt.service<hf::AudioService>()->engine().snapshot().voices)
            if (v.clip.find(clip) != std::string::npos)
                out.push_back(v);
        return out;
    }
    float loudest(const std::string& clip)
    {
        float gain = 0.0f;
        for (const hf::AudioVoiceInfo& v : voices(clip))
            gain = std::max(gain, v.gain);
        return gain;
    }
    void step() { player->MoveCycleEnded.Send(); }
    float listener() { return hf::AudioListener::volume(f.rt); }
};

TEST_F(Audio, AStepWhileStandingStillMakesNoSound)
{
    player->Velocity.Set({0.3f, 0, 0});
    step();
    EXPECT_EQ(surfaces->EffectsPlayed(), 0);
    player->Velocity.Set({2, 0, 0});
    step();
    EXPECT_EQ(surfaces->RecentEffects(), std::vector<std::string>{"Metal_SoftFootstep"});
}

TEST_F(Audio, RunningChoosesTheHardStepButCrouchingChoosesTheVolume)
{
    player->Velocity.Set({2, 0, 0});
    step();
    const float walk = loudest("SoftFootstep");
    // Three activities are forced at once to show the priority: the run picks the effect, while
    // the crouch picks the volume.
    player->Run.ForceStart();
    player->Crouch.ForceStart();
    player->Prone.ForceStart();
    step();
    EXPECT_EQ(surfaces->RecentEffects().front(), "Metal_HardFootstep");
    const float crouchedRun = loudest("HardFootstep");
    EXPECT_GT(crouchedRun, 0.0f);
    // The crouch volume (0.1), not the run's (0.5) nor the prone one (0.05).
    EXPECT_NEAR(crouchedRun / walk, 0.1f, 0.03f);
}

TEST_F(Audio, AHurtingLandingWithNoGroundBelowStillSoundsTheFallDamage)
{
    // Five metres up, the 0.5 m ray cannot reach the floor, so no surface effect plays, yet the
    // fall clip does.
    body.transform().setPosition({0, 5, 0});
    f.frames(1);
    player->Health.Set(80.0f);
    player->FallImpact.Send(9.0f);
    EXPECT_EQ(surfaces->EffectsPlayed(), 0);
    EXPECT_EQ(voices("fall").size(), 1u);
    player->FallImpact.Send(3.0f); // below the threshold
    EXPECT_EQ(voices("fall").size(), 1u);
}

TEST_F(Audio, PainIsSpacedAndHealingIsSilent)
{
    // One point is lost per frame for 60 frames, about 1 s. With 0.5 s between screams, the first
    // sounds at once, the second about 30 frames on, and a third would fall due after the last
    // loss.
    for (int i = 0; i < 60; ++i)
    {
        player->Health.Set(player->Health.Get() - 1.0f);
        f.frames(1);
    }
    EXPECT_EQ(voices("hurt").size(), 2u);
    player->Health.Set(100.0f);
    f.frames(40);
    player->Health.Set(100.0f - 0.0f); // no change: nothing sent
    EXPECT_EQ(voices("hurt").size(), 2u);
}

TEST_F(Audio, RunningOutOfBreathSoundsOnceAndNotAgainWithinItsDuration)
{
    f.frames(150); // the first breath may come 2 s into the game
    player->Stamina.Set(0.0f);
    player->Stamina.Set(0.0f);
    EXPECT_EQ(voices("breath").size(), 1u);
    // Breath comes back and runs out again, which is a real change, but the 2 s duration is still
    // running.
    player->Stamina.Set(30.0f);
    player->Stamina.Set(0.0f);
    EXPECT_EQ(voices("breath").size(), 1u);
}

TEST_F(Audio, AnExplosionDipsTheVolumeByDistanceAndItRecoversEveryFrame)
{
    const struct
    {
        float distance;
        float volume;
    } cases[] = {{0.0f, 0.2f}, {10.0f, 1.0f}, {15.0f, 1.0f}, {5.0f, 0.4f}};
    // At half the radius the volume is 0.4, below the 0.6 of a straight line from 0.2 to 1. From
    // the radius outward nothing changes. The volume is reset before each case, and no frame runs
    // before the check, so no recovery mixes in.
    for (const auto& c : cases)
    {
        hf::AudioListener::setVolume(f.rt, 1.0f);
        Travane::ShakeManager::ShakeEvent().Send({{c.distance, 0, 0}, 10.0f, 1.0f, Travane::ShakeType::Explosion});
        EXPECT_NEAR(listener(), c.volume, 1e-4f) << c.distance;
    }
    // Recovery adds 0.5 per second: 0.2 + 0.5 = 0.7 after 60 frames. The other 0.3 needs 36
    // frames, so after 120 more the volume must have stopped at exactly 1.
    hf::AudioListener::setVolume(f.rt, 0.2f);
    f.frames(60);
    EXPECT_NEAR(listener(), 0.7f, 0.02f);
    f.frames(120);
    EXPECT_EQ(listener(), 1.0f);
}

} // namespace
