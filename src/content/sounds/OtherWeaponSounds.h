#pragma once
// The melee, launched and thrown weapons' synthesised sounds, registered
// once per registry as the set "other_weapons":
//
//   knife_swing_1..2, knife_hit_1..2, hatchet_swing_1..2, hatchet_hit_1..2,
//   crossbow_shot, crossbow_reload, grenade_pin, grenade_throw,
//   bottle_throw.
#include "platform/audio/AudioClip.h"

#include <string_view>

namespace hf
{

class Runtime;
class SoundRegistry;

void addOtherWeaponSounds(SoundRegistry& registry);
// A runtime without an audio service gets a headless one.
AudioClipRef otherWeaponSound(Runtime& runtime, std::string_view name);

} // namespace hf
