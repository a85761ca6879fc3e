#pragma once
// The ability cards' sounds, among the game's (GameSounds.h): the speed-up
// pick-up "pickup_speedup" and its music "music_speedup", and the document
// reveal's "reveal_show" and "reveal_hide".
#include "platform/audio/AudioClip.h"

#include <string_view>

namespace hf
{

class Runtime;
class SoundRegistry;

// As gameSound(), for the cards' sounds.
AudioClipRef cardSound(Runtime& runtime, std::string_view name);
// Adds the cards' recipes to `registry`; a second call adds nothing.
void addCardSounds(SoundRegistry& registry);

} // namespace hf
