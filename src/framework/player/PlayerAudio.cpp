/*
 * Subscribes to the player's messages, activities and values, and to the global shake event, and
 * answers each with a sound. Body sounds go through m_AudioSource, while footsteps and landings
 * cast a ray down and ask the SurfaceManager for an effect at the hit. Stored times keep the hurt
 * and breathing sounds from repeating too soon. An explosion lowers the listener volume, and
 * update raises it again over the following frames.
 */
#include "framework/player/PlayerAudio.h"

#include "framework/core/FrameworkContext.h"
#include "framework/world/SurfaceManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace Travane
{

namespace
{
// Compared with a squared length, so the speed limit is about 0.32.
constexpr float MovingSpeedSquared = 0.1f;
// Starts the ray a little above the feet, so that it does not begin in the ground it should hit.
// This takes 0.1 off the reach below the feet.
constexpr float ProbeLift = 0.1f;
} // namespace

float PlayerAudio::Now() const { return FrameworkContext::Of(*this).Now(); }

void PlayerAudio::OnEntityStart()
{
    Travane::Player* player = Player();
    if (!player)
        return;
    player->MoveCycleEnded.AddListener({this, &PlayerAudio::On_MoveCycleEnded});
    player->FallImpact.AddListener({this, &PlayerAudio::On_FallImpact});
    player->Death.AddListener({this, &PlayerAudio::On_Death});
    player->Jump.AddStartListener({this, &PlayerAudio::On_Jump});
    player->Crouch.AddStartListener({this, &PlayerAudio::On_Crouch});
    player->Crouch.AddStopListener({this, &PlayerAudio::On_StandUp});
    player->Prone.AddStartListener({this, &PlayerAudio::On_Prone});
    player->Prone.AddStopListener({this, &PlayerAudio::On_StandUp});
    player->Health.AddChangeListener({this, &PlayerAudio::OnChanged_Health});
    player->Stamina.AddChangeListener({this, &PlayerAudio::OnChanged_Stamina});
    ShakeManager::ShakeEvent().AddListener({this, &PlayerAudio::On_Shake});
    // OnEntityStart can return before subscribing; the flag lets onDestroy remove only a listener
    // that was added.
    m_ListeningToShakes = true;
}

void PlayerAudio::onDestroy()
{
    if (m_ListeningToShakes)
        ShakeManager::ShakeEvent().RemoveListener({this, &PlayerAudio::On_Shake});
}

void PlayerAudio::PlayOwn(SoundPlayer& sound, ItemSelection::Method method, float volume)
{
    sound.Play(method, m_AudioSource.get(), volume);
}

std::optional<hf::RaycastHit> PlayerAudio::CheckGround()
{
    hf::RaycastHit hit;
    const hf::Vec3 origin = transform().position() + hf::Vec3::up() * ProbeLift;
    // Triggers are ignored, so an invisible volume cannot pass for the ground.
    if (scene().system<hf::PhysicsWorld>().raycast(origin, -hf::Vec3::up(), hit, m_PlayerFootsteps.RaycastDistance,
                                                   m_PlayerFootsteps.GroundMask, hf::QueryTriggerInteraction::Ignore))
        return hit;
    return std::nullopt;
}

// The first active state wins: crouching, then prone, then running, with walking as the fallback.
float PlayerAudio::FootstepVolume(const Travane::Player& player) const
{
    if (player.Crouch.Active())
        return m_PlayerFootsteps.CrouchVolume;
    if (player.Prone.Active())
        return m_PlayerFootsteps.ProneVolume;
    if (player.Run.Active())
        return m_PlayerFootsteps.RunVolume;
    return m_PlayerFootsteps.WalkVolume;
}

void PlayerAudio::On_MoveCycleEnded()
{
    Travane::Player* player = Player();
    // A cycle that ends while the player is almost still makes no footstep.
    if (!player || player->Velocity.Get().sqrLength() <= MovingSpeedSquared)
        return;
    // Only running is hard; walking, crouching and prone share the soft effect and differ by
    // volume.
    const SurfaceEffects effect = player->Run.Active() ? SurfaceEffects::HardFootstep : SurfaceEffects::SoftFootstep;
    const float volume = FootstepVolume(*player);
    // With no ground in reach or no surface manager the step stays silent.
    if (auto hit = CheckGround())
        if (auto* surfaces = FrameworkContext::Of(*this).Find<SurfaceManager>())
            surfaces->SpawnEffect(*hit, effect, volume);
}

void PlayerAudio::On_FallImpact(const float& speed)
{
    // Either sign of the speed counts. The return also skips the fall damage sound below.
    if (std::abs(speed) < m_PlayerFootsteps.FallImpactThreeshold)
        return;
    if (auto hit = CheckGround())
        if (auto* surfaces = FrameworkContext::Of(*this).Find<SurfaceManager>())
            surfaces->SpawnEffect(*hit, SurfaceEffects::FallImpact, 1.0f);
    // The vitals hear the landing first, so a lower health means it hurt.
    if (Travane::Player* player = Player(); player && player->Health.GetPreviousValue() > player->Health.Get())
        PlayOwn(m_PlayerVitalsAudio.FallDamageAudio, ItemSelection::Method::Random);
}

void PlayerAudio::On_Death() { PlayOwn(m_PlayerVitalsAudio.DeathAudio); }
void PlayerAudio::On_Jump() { PlayOwn(m_PlayerMovementAudio.JumpAudio); }
void PlayerAudio::On_Crouch() { PlayOwn(m_PlayerMovementAudio.CrouchAudio); }
void PlayerAudio::On_Prone() { PlayOwn(m_PlayerMovementAudio.ProneAudio); }
void PlayerAudio::On_StandUp() { PlayOwn(m_PlayerMovementAudio.StandUpAudio); }

void PlayerAudio::OnChanged_Health(const float& health)
{
    Travane::Player* player = Player();
    // Only a loss passes: healing gives a positive difference. With TimeBetweenScreams at 0.5, a
    // scream at 10 s silences further hits up to and including 10.5 s.
    if (!player || health - player->Health.GetPreviousValue() >= 0.0f || Now() <= m_NextTimeCanScream)
        return;
    PlayOwn(m_PlayerVitalsAudio.HurtAudio);
    m_NextTimeCanScream = Now() + m_PlayerVitalsAudio.TimeBetweenScreams;
}

void PlayerAudio::OnChanged_Stamina(const float& stamina)
{
    Travane::Player* player = Player();
    // Passes only on the step from some stamina to none, not while it stays at 0.
    if (!player || stamina != 0.0f || player->Stamina.GetPreviousValue() == 0.0f)
        return;
    // Running out again within this time is silent and does not restart the wait.
    if (Now() - m_LastHeavyBreathTime <= m_PlayerVitalsAudio.BreathingHeavyDuration)
        return;
    m_LastHeavyBreathTime = Now();
    PlayOwn(m_PlayerVitalsAudio.BreathingHeavyAudio);
}

void PlayerAudio::On_Shake(const ShakeEventData& shake)
{
    if (shake.ShakeType != ShakeType::Explosion)
        return;
    const float distanceSquared = (transform().position() - shake.Position).sqrLength();
    const float radiusSquared = shake.Radius * shake.Radius;
    // Falls off with the squared distance: for radius 10 at distance 5, f is 1 - 25/100 = 0.75.
    // With EarRingVolumeDecrease at 0.8 the volume then becomes 0.4. A radius of 0 gives 0 instead
    // of a division by zero.
    const float f = radiusSquared > 0.0f ? 1.0f - std::min(distanceSquared / radiusSquared, 1.0f) : 0.0f;
    hf::AudioListener::setVolume(runtime(), 1.0f - m_PlayerVitalsAudio.EarRingVolumeDecrease * f);
    PlayOwn(m_PlayerVitalsAudio.EarRingingAudio, ItemSelection::Method::RandomExcludeLast, f);
}

void PlayerAudio::update()
{
    const float volume = hf::AudioListener::volume(runtime());
    // The exact comparison works because moveTowards stops at its target without overshooting.
    // From 0.4 at a gain speed of 0.2 the climb takes 3 seconds.
    if (volume != 1.0f)
        hf::AudioListener::setVolume(
            runtime(),
            hf::Mathf::moveTowards(volume, 1.0f, m_PlayerVitalsAudio.EarRingVolumeGainSpeed * time().deltaTime()));
}

} // namespace Travane
