#pragma once
// The sounds of the sandbox's world objects, synthesised, registered once per
// runtime as the set "framework-world":
//
//   explosion_1..2, fire_loop, crate_break_1..2, crate_hit, barrel_hit,
//   arrow_release, arrow_twang_1..2, water_leak, body_thud_1..2, button
#include "framework/core/SoundPlayer.h"

#include <string>

namespace hf
{
class Runtime;
class SoundRegistry;
} // namespace hf

namespace hf::sandbox
{

void addWorldSounds(SoundRegistry& registry);
// A sound player of the named clips ("explosion" with 2 variants gives
// explosion_1, explosion_2); empty without an audio service.
Travane::SoundPlayer worldSound(Runtime& runtime, const std::string& name, int variants = 1);
// One clip of the set, for a looping source; none without an audio service.
AudioClipRef worldClip(Runtime& runtime, const std::string& name);

} // namespace hf::sandbox
