#pragma once
// The enemy's chase, kill and escape sounds on its own source, and the
// level's world music paused, stopped and replayed around a chase. The
// chase loop starts once per chase however often it is asked for.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace hf
{

class AudioSource;

class NPC_Sounds : public Component
{
    HF_COMPONENT(NPC_Sounds)
public:
    // Seconds from an escape to the world music playing again.
    static constexpr float musicReturnDelay = 3.0f;

    Ref<AudioSource> src;
    AudioClipRef chaseMusic;
    AudioClipRef killClip;
    AudioClipRef escapeClip;
    Ref<AudioSource> musicSound; // the level's world music, taken on start
    bool playChaseOnce = false;

    void start() override;

    void PlayChaseMusic();
    void PlayKillMusic();
    void PlayEscapeMusic();
    void StopAllStateNPCSounds();

private:
    // Plays `clip` on src; false (warned once) without a source.
    bool playOnSource(const AudioClipRef& clip, bool loop);
    Sequence MusicWorld();
    bool warnedNoSource_ = false;
};

} // namespace hf
