#pragma once
// The sewer's and the basement's own sounds; GameSounds.cpp lists them.
#include "content/sounds/SoundKit.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

#include <initializer_list>
#include <string>

namespace hf
{
class Scene;

// A looping sound standing at a place in the level, heard from near it.
struct PlacedLoop
{
    const char* clip;
    Vec3 at;
    float volume = 1.0f;
};
void placeLoops(Scene& scene, std::initializer_list<PlacedLoop> loops);
} // namespace hf

namespace hf::sounds
{

// A loop of water running along a channel.
AudioClipRef waterFlow(const std::string& name, Dice& d);
// A loop of a few drops falling into shallow water at uneven times.
AudioClipRef waterDrip(const std::string& name, Dice& d);
// A loop of a failing tube light's mains hum and buzz.
AudioClipRef lightHum(const std::string& name, Dice& d);

} // namespace hf::sounds
