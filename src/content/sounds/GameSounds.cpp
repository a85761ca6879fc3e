/*
 * Joins the recipes to the runtime's sound registry and looks clips up there by name. A lookup
 * first makes sure that the runtime has an audio service, then that the game's set is registered,
 * and only then asks for the clip, so callers need no set-up of their own. Recipes that want
 * randomness get dice seeded by the registry, while the enemies' and a few fixed sounds ignore
 * them.
 */
#include "content/sounds/GameSounds.h"

#include <functional>
#include <string>

#include "content/levels/LevelSounds.h"
#include "content/sounds/CardSounds.h"
#include "content/sounds/SoundRecipes.h"
#include "content/sounds/SoundShapes.h"
#include "platform/audio/AudioService.h"

namespace hf
{
namespace
{
using sounds::Dice;
using Maker = std::function<AudioClipRef(const std::string& name, Dice& dice)>;

// Adapts a maker that wants dice to a registry recipe that is given a seed. The dice are built
// anew inside each call, so what a sound draws depends on its own seed and not on which sounds
// were made before it.
void add(SoundRegistry& registry, const std::string& name, Maker make)
{
    sounds::addRecipe(registry, name, [make = std::move(make)](const std::string& n, uint64_t seed) {
        Dice dice(seed);
        return make(n, dice);
    });
}

void addSurfaceSounds(SoundRegistry& r)
{
    for (Surface surface : kSurfaces)
    {
        // The names built here must match those footstepSounds() puts together, with variants
        // counted from 1.
        const std::string s = surfaceName(surface);
        for (int v = 1; v <= kFootstepVariants; ++v)
            add(r, "footstep_" + s + "_" + std::to_string(v),
                [surface, v](const std::string& n, Dice& d) { return sounds::footstep(n, d, surface, v); });
        add(r, "land_" + s, [surface](const std::string& n, Dice& d) { return sounds::land(n, d, surface); });
    }
}

// The enemies' sounds keep their own noise whatever the run's seed.
void addEnemySounds(SoundRegistry& r)
{
    using Voiced = AudioClipRef (*)(const std::string&, const sounds::EnemyVoice&);
    const std::pair<const char*, Voiced> parts[] = {{"_chase_loop", sounds::chaseLoop},
                                                    {"_sting_kill", sounds::killSting},
                                                    {"_sting_escape", sounds::escapeSting},
                                                    {"_attack_hit", sounds::attackHit}};
    // Each voice is paired with each suffix, giving names such as "Crazy_chase_loop". The closures
    // hold the voice by reference, which is sound only because enemyVoices() returns a static
    // table. The maker is copied, since the loop's own variable is gone by the time the recipe
    // runs.
    for (const sounds::EnemyVoice& voice : sounds::enemyVoices())
        for (auto [suffix, make] : parts)
            add(r, voice.enemy + std::string(suffix),
                [&voice, make = make](const std::string& n, Dice&) { return make(n, voice); });
    add(r, "spikes_hit", [](const std::string& n, Dice&) { return sounds::spikeHit(n); });
}

void addRecipes(SoundRegistry& r)
{
    addSurfaceSounds(r);
    addEnemySounds(r);
    addCardSounds(r);
    add(r, "heartbeat", sounds::heartbeat);
    add(r, "breath", sounds::breath);
    add(r, "breath_heavy", sounds::breathHeavy);
    add(r, "jump", sounds::jump);
    add(r, "jingle_win", sounds::winJingle);
    add(r, "jingle_lose", sounds::loseJingle);
    add(r, "pickup_document", sounds::documentPickup);
    add(r, "pickup_coin", sounds::coinPickup);
    // The decay time sets the character: over 0.16 s a tau of 10 loses under 2 percent, a flat
    // pip, while beep_go's 0.25 over 0.6 s dies to about 9 percent and rings out.
    add(r, "beep_countdown", [](const std::string& n, Dice&) { return sounds::beep(n, 880.0f, 0.16f, 10.0f); });
    add(r, "beep_go", [](const std::string& n, Dice&) { return sounds::beep(n, 1320.0f, 0.6f, 0.25f); });
    add(r, "connection_lost", [](const std::string& n, Dice&) { return sounds::beep(n, 330.0f, 0.7f, 0.3f); });
    add(r, "ambience_drone", sounds::droneAmbience);
    add(r, "water_flow", sounds::waterFlow);
    add(r, "water_drip", sounds::waterDrip);
    add(r, "light_hum", sounds::lightHum);
    add(r, "music_world", sounds::worldMusic);
    add(r, "music_intro", sounds::introMusic);
}

// Runs on each lookup and relies on a repeated addGameSounds() adding nothing.
SoundRegistry& gameRegistry(Runtime& runtime)
{
    AudioService::engineOf(runtime); // adds a headless service where there is none
    SoundRegistry& registry = runtime.service<AudioService>()->sounds();
    addGameSounds(registry);
    return registry;
}
} // namespace

void addGameSounds(SoundRegistry& registry) { registry.addSet("game", addRecipes); }

AudioClipRef gameSound(Runtime& runtime, std::string_view name) { return gameRegistry(runtime).get(name); }

std::vector<AudioClipRef> footstepSounds(Runtime& runtime, Surface surface)
{
    // A take that yields no clip is skipped, so the result can be shorter than kFootstepVariants
    // or empty. Callers should go by its size.
    std::vector<AudioClipRef> out;
    for (int v = 1; v <= kFootstepVariants; ++v)
        if (AudioClipRef clip =
                gameSound(runtime, "footstep_" + std::string(surfaceName(surface)) + "_" + std::to_string(v)))
            out.push_back(std::move(clip));
    return out;
}

} // namespace hf
