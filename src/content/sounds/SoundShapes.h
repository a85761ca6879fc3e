#pragma once
// The shape each fixed-length sound is made in, so its length is known before
// (or without) making it. A test makes every sound and holds it to this.
// Footsteps and landings draw their length from the run's seed and are not
// here: they are short, and are made when they first play.
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRegistry.h"

namespace hf::sounds
{

// None for a sound whose shape is not known up front.
const ClipShape* soundShape(std::string_view name);
// Adds the recipe with its shape where it has one.
void addRecipe(SoundRegistry& registry, const std::string& name, SoundRegistry::Recipe recipe);

} // namespace hf::sounds
