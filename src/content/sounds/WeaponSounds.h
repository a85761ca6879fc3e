#pragma once
// The hand-held items' synthesised sounds, registered once per registry as
// the set "weapons". Each gun has its own voice: a crack and body for the
// shot, a tail, the click of a dry trigger and its reload handling.
//
//   <gun>_shot_1..3, <gun>_tail, <gun>_dry, <gun>_reload, <gun>_reload_empty,
//   <gun>_insert (the revolver's and shotgun's single rounds), <gun>_mode
//   with <gun> one of pistol, revolver, rifle, shotgun; and
//   equip, unequip, casing_drop, flashlight_on, flashlight_off,
//   medkit_use, bandage_use.
#include "platform/audio/AudioClip.h"

#include <string_view>

namespace hf
{

class Runtime;
class SoundRegistry;

void addWeaponSounds(SoundRegistry& registry);
// A runtime without an audio service gets a headless one.
AudioClipRef weaponSound(Runtime& runtime, std::string_view name);

} // namespace hf
