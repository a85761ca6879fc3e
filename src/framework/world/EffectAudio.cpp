/*
 * Plays effect sounds from a table shared by the whole runtime and keyed by effect name. awake
 * registers this component's sound, and the play methods look it up by name on each call, staying
 * silent if there is none.
 */
#include "framework/world/EffectAudio.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

#include <map>

namespace Travane
{

namespace
{
// The sounds by effect name, one set per runtime.
class EffectSounds : public hf::RuntimeService
{
public:
    std::map<std::string, SoundPlayer, std::less<>> SOUND_PLAYERS;
};

EffectSounds& SoundsOf(hf::Runtime& runtime)
{
    if (auto* sounds = runtime.service<EffectSounds>())
        return *sounds;
    return runtime.addService<EffectSounds>();
}
} // namespace

// try_emplace keeps an existing entry, so the first component to register a name decides its sound
// for later ones.
void EffectAudio::awake() { SoundsOf(runtime()).SOUND_PLAYERS.try_emplace(m_EffectName, m_SoundPlayer); }

SoundPlayer* EffectAudio::RegisteredSound(const std::string& effectName)
{
    auto& sounds = SoundsOf(runtime()).SOUND_PLAYERS;
    auto found = sounds.find(effectName);
    // Map elements do not move, so the pointer stays valid while other effects register.
    return found == sounds.end() ? nullptr : &found->second;
}

void EffectAudio::PlayAudio3D(float volume)
{
    if (SoundPlayer* sound = RegisteredSound(m_EffectName))
        sound->PlayAtPosition(ItemSelection::Method::RandomExcludeLast, transform().position(), volume);
}

void EffectAudio::PlayAudio2D(float volume)
{
    if (SoundPlayer* sound = RegisteredSound(m_EffectName))
        sound->Play2D(ItemSelection::Method::RandomExcludeLast, volume);
}

} // namespace Travane
