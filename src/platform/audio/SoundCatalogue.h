#pragma once
// The game's ready-made sounds, synthesised at start-up from the building
// blocks in Synth.h. Every sound is deterministic for a seed (each one draws
// from its own stream, so adding a sound changes no other). Looping sounds
// (chase, ambiences, music, heartbeat) repeat without a seam.
//
// Names: "footstep_<surface>_<1..4>", "land_<surface>", "impact_<surface>"
// with surface concrete, metal, water, wood or dirt, and "impact_flesh";
// "heartbeat", "sting_kill", "sting_escape", "chase_loop",
// "ambience_sewer", "ambience_basement", "ambience_drone", "music_world",
// "music_intro", "music_speedup", "jingle_win", "jingle_lose",
// "pickup_document", "pickup_coin", "pickup_speed", "door_open",
// "door_close", "gunshot", "explosion", "beep_countdown", "beep_go",
// "breath", "breath_heavy", "jump", "ear_ring", "alert".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hf
{

enum class Surface
{
    Concrete,
    Metal,
    Water,
    Wood,
    Dirt
};
const char* surfaceName(Surface surface);

class SoundCatalogue
{
public:
    static constexpr int kFootstepVariants = 4;

    // Every sound of the catalogue. `threads` > 1 spreads the work; the
    // samples are the same either way.
    static SoundCatalogue generate(uint64_t seed = 1, int threads = 1);
    // One sound on its own; none (and an error logged) for an unknown name.
    static AudioClipRef make(std::string_view name, uint64_t seed = 1);
    static std::vector<std::string> names();

    // None, with a warning, for a name the catalogue does not have.
    AudioClipRef get(std::string_view name) const;
    std::vector<AudioClipRef> footsteps(Surface surface) const;
    const std::vector<AudioClipRef>& all() const { return clips_; }

private:
    std::vector<AudioClipRef> clips_;
};

} // namespace hf
