/*
 * Checks that effect sounds are shared by name: the first object set up under a name supplies the
 * clip for later ones of that name. Three objects are made in a fixed order, two of them play, and
 * the clips are read back from the audio engine's voices.
 */
#include "framework/world/EffectAudio.h"

#include "../SceneFixture.h"
#include "framework/core/AudioUtils.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

Travane::SoundPlayer Named(const std::string& name)
{
    // 16000 samples at 8000 a second make a 2 s clip, long enough to be still playing when the
    // voices are read a frame later.
    return Travane::SoundPlayer({hf::AudioClip::mono(name, 8000, std::vector<float>(16000, 0.1f))});
}

TEST(EffectAudio, TheFirstObjectOfANameGivesEveryOneOfThatNameItsSound)
{
    fwtest::SceneFixture f;
    f.rt.addService<hf::AudioService>(f.rt);
    hf::GameObject& audio = f.object("Audio");
    hf::AudioSource& flat = audio.addComponent<hf::AudioSource>([](hf::AudioSource& s) { s.playOnAwake = false; });
    audio.addComponent<Travane::AudioUtils>(
        [&](Travane::AudioUtils& a) { a.m_2DAudioSource = hf::Ref<hf::AudioSource>(&flat); });
    auto make = [&](const char* object, const char* effect, const char* clip) -> Travane::EffectAudio& {
        return f.object(object).addComponent<Travane::EffectAudio>([&](Travane::EffectAudio& e) {
            e.m_EffectName = effect;
            e.m_SoundPlayer = Named(clip);
        });
    };
    // Order matters here: Second brings creak_b, which must stay unheard because First came before
    // it.
    make("First", "Creak", "creak_a");
    Travane::EffectAudio& second = make("Second", "Creak", "creak_b");
    Travane::EffectAudio& other = make("Other", "Bang", "bang");
    f.frames(1);
    second.PlayAudio2D(1.0f);
    other.PlayAudio3D(1.0f);
    f.frames(1);
    std::vector<std::string> clips;
    for (const auto& v : f.rt.service<hf::AudioService>()->engine().snapshot().voices)
        if (v.oneShot)
            clips.push_back(v.clip);
    // Sorted so that the check does not depend on the order of the voices.
    std::sort(clips.begin(), clips.end());
    EXPECT_EQ(clips, (std::vector<std::string>{"bang", "creak_a"}));
}

} // namespace
