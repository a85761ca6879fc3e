/*
 * Switches one sound source between the chase loop, the kill clip and the escape clip, and steers
 * the level's world music around them. NPC_Behave asks for the chase loop on each frame it runs a
 * sighting, so playChaseOnce keeps the loop from restarting until a kill, an escape or a stop
 * clears it.
 */
#include "enemy/NPC_Sounds.h"

#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace hf
{

void NPC_Sounds::start()
{
    if (GameManager* level = GameManager::instance.get())
        musicSound = level->musicWorldSrc;
}

void NPC_Sounds::PlayChaseMusic()
{
    if (playChaseOnce)
        return;
    playOnSource(chaseMusic, true);
    if (AudioSource* music = musicSound.get())
        music->pause();
    playChaseOnce = true;
}

void NPC_Sounds::PlayKillMusic()
{
    playOnSource(killClip, false);
    if (AudioSource* music = musicSound.get())
        music->stop();
    playChaseOnce = false;
}

void NPC_Sounds::PlayEscapeMusic()
{
    playOnSource(escapeClip, false);
    playChaseOnce = false;
    // Not cancelled by a new sighting: the music returns over that chase.
    startSequence(MusicWorld());
}

void NPC_Sounds::StopAllStateNPCSounds()
{
    // Touches only the enemy's own source; the world music and a pending MusicWorld are left as
    // they are.
    if (AudioSource* s = src.get())
        s->stop();
    playChaseOnce = false;
}

Sequence NPC_Sounds::MusicWorld()
{
    co_await Wait(musicReturnDelay);
    if (AudioSource* music = musicSound.get())
        music->play();
}

bool NPC_Sounds::playOnSource(const AudioClipRef& clip, bool loop)
{
    AudioSource* s = src.get();
    if (!s)
    {
        if (!warnedNoSource_)
        {
            warnedNoSource_ = true;
            Log::warning("NPC_Sounds on '" + gameObject().name() + "': no sound source");
        }
        return false;
    }
    s->setLoop(loop);
    s->setClip(clip);
    s->play();
    return true;
}

} // namespace hf
