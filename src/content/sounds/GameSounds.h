#pragma once
// The game's synthesised sounds, by name, from the runtime's audio service:
// the one way content asks for a sound. Each is made the first time any
// scene asks for it and shared after. A name no recipe has logs an error
// and gives none, which a source plays as silence.
//
// Names: "footstep_<surface>_<1..4>" and "land_<surface>" (see
// SurfaceSounds.h); "heartbeat", "breath", "breath_heavy", "jump";
// "jingle_win", "jingle_lose", "pickup_document", "pickup_coin",
// "beep_countdown", "beep_go"; "ambience_drone", "music_world",
// "music_intro"; and per enemy "<enemy>_chase_loop", "<enemy>_sting_kill",
// "<enemy>_sting_escape", "<enemy>_attack_hit"; "spikes_hit"; and the
// cards' (CardSounds.h).
#include <string_view>
#include <vector>

#include "content/sounds/SurfaceSounds.h"
#include "platform/audio/AudioClip.h"

namespace hf
{

class Runtime;
class SoundRegistry;

// A runtime without an audio service gets a headless one, as components do.
AudioClipRef gameSound(Runtime& runtime, std::string_view name);
// The footstep takes of one surface, in order.
std::vector<AudioClipRef> footstepSounds(Runtime& runtime, Surface surface);

// Adds the game's recipes to `registry`; a second call adds nothing.
void addGameSounds(SoundRegistry& registry);

} // namespace hf
