#pragma once
// A deadly obstacle: the player entering its trigger volume dies at once,
// with a sound and no kill sequence. Touches after the death do nothing.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class AudioSource;

class ObstacleCollisionManager : public Component
{
    HF_COMPONENT(ObstacleCollisionManager)
public:
    Ref<AudioSource> src;
    AudioClipRef collisionSound;

    void onTriggerEnter(Collider& other) override;
};

} // namespace hf
