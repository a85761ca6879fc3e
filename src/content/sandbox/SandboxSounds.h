#pragma once
// The framework player's own sounds and those of the sandbox's objects,
// synthesised, registered once per runtime as the set "framework".
//
//   jump, crouch, prone, stand_up, hurt_1..3, fall_damage, death, breath_heavy,
//   ear_ringing, gaze, door, switch_click, switch_fire, note, panel
#include "framework/core/SoundPlayer.h"

#include <string>

namespace hf
{
class Runtime;
class SoundRegistry;
} // namespace hf

namespace hf::sandbox
{

void addFrameworkSounds(SoundRegistry& registry);
// A sound player of the named clips ("hurt" gives hurt_1..hurt_3); empty
// without an audio service.
Travane::SoundPlayer frameworkSound(Runtime& runtime, const std::string& name, int variants = 1);

} // namespace hf::sandbox
