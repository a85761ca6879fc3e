#pragma once
// Death of an entity that is not the player: when its health reaches 0 it
// plays a sound, optionally triggers "Die" on its animator, switches parts
// off, is destroyed after m_DestroyTimer seconds and sends Death.
#include "framework/core/EntityComponent.h"
#include "framework/core/SoundPlayer.h"
#include "framework/player/DisableLists.h"

namespace hf
{
class Animator;
class AudioSource;
} // namespace hf

namespace Travane
{

class EntityDeathHandler : public EntityComponent, public DisableLists
{
    HF_COMPONENT(EntityDeathHandler)

public:
    // Set in the scene.
    hf::Ref<hf::AudioSource> m_AudioSource;
    SoundPlayer m_DeathAudio;
    // The disable lists (DisableLists): behaviours that are animators are
    // destroyed instead of disabled.
    bool m_EnableDeathAnim = false;
    hf::Ref<hf::Animator> m_Animator;
    // Seconds.
    float m_DestroyTimer = 0.0f;

    void awake() override;
    void OnChanged_Health(const float& health);

private:
    void Die();
};

} // namespace Travane
