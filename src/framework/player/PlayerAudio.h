#pragma once
// Voices the player's body from the bus: footsteps and landings as surface
// effects of the ground below, jump and stance sounds, pain, fall damage,
// death and out-of-breath sounds, and the ear ringing of a nearby explosion,
// which dips the global volume; the volume climbs back to 1 every frame.
// Nothing calls it.
#include "framework/core/PlayerComponent.h"
#include "framework/core/SoundPlayer.h"
#include "framework/player/ShakeManager.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <optional>

namespace hf
{
class AudioSource;
struct RaycastHit;
} // namespace hf

namespace Travane
{

struct PlayerMovementAudio
{
    SoundPlayer JumpAudio;
    SoundPlayer CrouchAudio;
    SoundPlayer ProneAudio;
    SoundPlayer StandUpAudio;
};

struct PlayerVitalsAudio
{
    SoundPlayer HurtAudio;
    float TimeBetweenScreams = 0.0f;
    SoundPlayer FallDamageAudio;
    SoundPlayer EarRingingAudio;
    float EarRingVolumeDecrease = 0.0f;
    float EarRingVolumeGainSpeed = 0.0f;
    SoundPlayer DeathAudio;
    SoundPlayer BreathingHeavyAudio;
    float BreathingHeavyDuration = 0.0f;
};

struct PlayerFootstepsAudio
{
    uint32_t GroundMask = 0;
    float RaycastDistance = 0.0f;
    float FallImpactThreeshold = 0.0f;
    float WalkVolume = 0.0f;
    float CrouchVolume = 0.0f;
    float ProneVolume = 0.0f;
    float RunVolume = 0.0f;
};

class PlayerAudio : public PlayerComponent
{
    HF_COMPONENT(PlayerAudio)

public:
    // Set in the scene.
    hf::Ref<hf::AudioSource> m_AudioSource;
    PlayerMovementAudio m_PlayerMovementAudio;
    PlayerVitalsAudio m_PlayerVitalsAudio;
    PlayerFootstepsAudio m_PlayerFootsteps;

    void OnEntityStart() override;
    void update() override;
    void onDestroy() override;

private:
    std::optional<hf::RaycastHit> CheckGround();
    float FootstepVolume(const Travane::Player& player) const;
    float Now() const;

    void On_MoveCycleEnded();
    void On_FallImpact(const float& speed);
    void On_Death();
    void On_Jump();
    void On_Crouch();
    void On_Prone();
    void On_StandUp();
    void OnChanged_Health(const float& health);
    void OnChanged_Stamina(const float& stamina);
    void On_Shake(const ShakeEventData& shake);

    void PlayOwn(SoundPlayer& sound, ItemSelection::Method method = ItemSelection::Method::RandomExcludeLast,
                 float volume = 1.0f);

    float m_LastHeavyBreathTime = 0.0f;
    float m_NextTimeCanScream = 0.0f;
    bool m_ListeningToShakes = false;
};

} // namespace Travane
