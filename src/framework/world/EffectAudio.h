#pragma once
// A named sound shared by the scene's objects: the first EffectAudio created
// under a name registers its sound player for the runtime, and every one of
// that name plays the registered one (bound to scene events).
#include "framework/core/SoundPlayer.h"
#include "platform/core/Component.h"

#include <string>

namespace Travane
{

class EffectAudio : public hf::Component
{
    HF_COMPONENT(EffectAudio)

public:
    std::string m_EffectName;
    SoundPlayer m_SoundPlayer;

    void awake() override;

    // One clip, not the one played last, at this object's position.
    void PlayAudio3D(float volume);
    // The same without position.
    void PlayAudio2D(float volume);

    // The sound registered under that name in this object's runtime, or none.
    SoundPlayer* RegisteredSound(const std::string& effectName);
};

} // namespace Travane
