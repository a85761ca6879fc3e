/*
 * Looks up a sound's channels, sample rate and frame count by name in a fixed table, and hands
 * them to the registry along with the recipe. A name missing from the table is still registered,
 * only without a shape. The lookup is a binary search, so a row added out of order can make its
 * own or other names impossible to find.
 */
#include "content/sounds/SoundShapes.h"

#include <algorithm>
#include <iterator>

namespace hf::sounds
{
namespace
{
struct NamedShape
{
    std::string_view name;
    // For a mono row, frames over rate gives the length: "beep_countdown" has 7680 / 48000 = 0.16
    // s.
    ClipShape shape; // channels, sample rate, frames
};

// Sorted by name.
constexpr NamedShape kShapes[] = {
    {"Butcher_attack_hit", {1, 48000, 14400}},
    {"Butcher_chase_loop", {1, 48000, 221538}},
    {"Butcher_sting_escape", {1, 48000, 124800}},
    {"Butcher_sting_kill", {1, 48000, 124800}},
    {"Crazy_attack_hit", {1, 48000, 14400}},
    {"Crazy_chase_loop", {1, 48000, 174545}},
    {"Crazy_sting_escape", {1, 48000, 124800}},
    {"Crazy_sting_kill", {1, 48000, 124800}},
    {"FATMAN_attack_hit", {1, 48000, 14400}},
    {"FATMAN_chase_loop", {1, 48000, 240000}},
    {"FATMAN_sting_escape", {1, 48000, 124800}},
    {"FATMAN_sting_kill", {1, 48000, 124800}},
    {"Mechanics_attack_hit", {1, 48000, 14400}},
    {"Mechanics_chase_loop", {1, 48000, 185806}},
    {"Mechanics_sting_escape", {1, 48000, 124800}},
    {"Mechanics_sting_kill", {1, 48000, 124800}},
    {"Prisoner_attack_hit", {1, 48000, 14400}},
    {"Prisoner_chase_loop", {1, 48000, 195254}},
    {"Prisoner_sting_escape", {1, 48000, 124800}},
    {"Prisoner_sting_kill", {1, 48000, 124800}},
    {"ambience_drone", {2, 32000, 384000}},
    {"beep_countdown", {1, 48000, 7680}},
    {"beep_go", {1, 48000, 28800}},
    {"breath", {1, 48000, 110400}},
    {"breath_heavy", {1, 48000, 100800}},
    {"connection_lost", {1, 48000, 33600}},
    {"heartbeat", {1, 48000, 41143}},
    {"jingle_lose", {2, 48000, 226560}},
    {"jingle_win", {2, 48000, 172800}},
    {"jump", {1, 48000, 16800}},
    {"light_hum", {1, 32000, 128000}},
    {"music_intro", {2, 32000, 512000}},
    {"music_speedup", {2, 32000, 204800}},
    {"music_world", {2, 32000, 512000}},
    {"pickup_coin", {1, 48000, 36066}},
    {"pickup_document", {1, 48000, 59771}},
    {"pickup_speedup", {1, 48000, 56284}},
    {"reveal_hide", {2, 48000, 110400}},
    {"reveal_show", {2, 48000, 134400}},
    {"spikes_hit", {1, 48000, 43200}},
    {"water_drip", {1, 32000, 160000}},
    {"water_flow", {2, 32000, 256000}},
};
} // namespace

const ClipShape* soundShape(std::string_view name)
{
    // Finds the first row not less than the name. Names compare by character code, so capitals
    // come before lower case: "Prisoner_sting_kill" precedes "ambience_drone".
    auto it = std::lower_bound(std::begin(kShapes), std::end(kShapes), name,
                               [](const NamedShape& s, std::string_view n) { return s.name < n; });
    // A missing name lands on the next larger row or on the end, hence both checks. The pointer
    // refers to the static table, so it stays valid and the caller doesn't own it.
    return it != std::end(kShapes) && it->name == name ? &it->shape : nullptr;
}

void addRecipe(SoundRegistry& registry, const std::string& name, SoundRegistry::Recipe recipe)
{
    if (const ClipShape* shape = soundShape(name))
        registry.add(name, *shape, std::move(recipe));
    else
        registry.add(name, std::move(recipe));
}

} // namespace hf::sounds
