#pragma once
// The game's sound recipes. Each makes one named sound from its own random
// stream; GameSounds.cpp lists them under their names.
#include <cstdint>
#include <span>
#include <string>

#include "content/sounds/SoundKit.h"
#include "content/sounds/SurfaceSounds.h"
#include "platform/audio/AudioClip.h"

namespace hf::sounds
{

AudioClipRef footstep(const std::string& name, Dice& d, Surface surface, int variant);
AudioClipRef land(const std::string& name, Dice& d, Surface surface);

AudioClipRef heartbeat(const std::string& name, Dice& d);
AudioClipRef breath(const std::string& name, Dice& d);
AudioClipRef breathHeavy(const std::string& name, Dice& d);
AudioClipRef jump(const std::string& name, Dice& d);

AudioClipRef winJingle(const std::string& name, Dice& d);
AudioClipRef loseJingle(const std::string& name, Dice& d);
AudioClipRef documentPickup(const std::string& name, Dice& d);
AudioClipRef coinPickup(const std::string& name, Dice& d);
AudioClipRef beep(const std::string& name, float hz, float seconds, float tau);

AudioClipRef droneAmbience(const std::string& name, Dice& d);
AudioClipRef worldMusic(const std::string& name, Dice& d);
AudioClipRef introMusic(const std::string& name, Dice& d);

// An enemy's voice: the pitch, tempo and timbre its sounds share.
struct EnemyVoice
{
    const char* enemy; // the enemy's name, the start of its sounds' names
    float root;        // semitones from A4
    float bpm;
    synth::Waveform wave;
    float cutoff;  // drone low-pass, Hz
    uint64_t seed; // its own noise, whatever the run's seed
};
std::span<const EnemyVoice> enemyVoices();

AudioClipRef chaseLoop(const std::string& name, const EnemyVoice& v);
AudioClipRef killSting(const std::string& name, const EnemyVoice& v);
AudioClipRef escapeSting(const std::string& name, const EnemyVoice& v);
AudioClipRef attackHit(const std::string& name, const EnemyVoice& v);
AudioClipRef spikeHit(const std::string& name);

} // namespace hf::sounds
