#pragma once
// The surfaces' sounds, synthesised from their definitions' recipes and
// registered in the engine's sound registry under "<surface>_<kind>_<n>".
#include "framework/world/SurfaceText.h"
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <string>

namespace hf
{
class SoundRegistry;
}

namespace Travane
{

std::string SurfaceClipName(const std::string& surface, SurfaceEffects kind, int variant);
hf::AudioClipRef SynthesiseSurfaceSound(const std::string& name, const SurfaceSoundRecipe& recipe, uint64_t seed);
// Adds the recipes of every defined kind once; a name already registered is kept.
void RegisterSurfaceSounds(hf::SoundRegistry& registry, const SurfaceDefinition& surface);

} // namespace Travane
