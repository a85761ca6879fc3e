/*
 * Keeps recipes by name and turns them into deferred clips on request. Adding only stores a
 * recipe; get() wraps it with its name and seed in a closure, gives that to AudioClip::deferred
 * and remembers the clip in made_, so later calls return the same one. The hand-out hook runs only
 * on that first call.
 */
#include "platform/audio/SoundRegistry.h"

#include "platform/audio/SoundMaker.h"
#include "platform/core/Log.h"

namespace hf
{

void SoundRegistry::add(const std::string& name, Recipe recipe) { addEntry(name, {std::move(recipe), std::nullopt}); }

void SoundRegistry::add(const std::string& name, ClipShape shape, Recipe recipe)
{
    addEntry(name, {std::move(recipe), shape});
}

void SoundRegistry::addEntry(const std::string& name, Entry entry)
{
    if (!entry.recipe)
    {
        Log::error("Sound recipe \"" + name + "\" is empty");
        return;
    }
    if (!recipes_.emplace(name, std::move(entry)).second)
        Log::error("A sound recipe called \"" + name + "\" is already registered; the first one is kept");
}

void SoundRegistry::addSet(std::string_view set, const std::function<void(SoundRegistry&)>& addRecipes)
{
    // The set's name is recorded before its recipes are added, so naming the same set again from
    // inside addRecipes does nothing.
    if (sets_.emplace(set).second)
        addRecipes(*this);
}

std::vector<std::string> SoundRegistry::names() const
{
    std::vector<std::string> out;
    for (const auto& [name, recipe] : recipes_)
        out.push_back(name);
    return out;
}

AudioClipRef SoundRegistry::get(std::string_view name)
{
    if (auto made = made_.find(name); made != made_.end())
        return made->second;
    auto recipe = recipes_.find(name);
    if (recipe == recipes_.end())
    {
        Log::error("No sound recipe is called \"" + std::string(name) + "\"");
        return nullptr;
    }
    // Made when first played or read, not now: a scene takes its sounds as
    // it is built, and most of them wait a while to play, or never do.
    const Recipe& make = recipe->second.recipe;
    // The closure holds copies of the recipe, name and seed, so it keeps no reference into the
    // registry. It reports through audioLog because the clip may be made on the SoundMaker's
    // worker.
    auto makeIt = [make, name = recipe->first, seed = streamSeed(seed_, name)] {
        AudioClipRef made = make(name, seed);
        if (!made)
            audioLog(LogLevel::Error, "Sound recipe \"" + name + "\" made no sound");
        return made;
    };
    const std::optional<ClipShape>& shape = recipe->second.shape;
    AudioClipRef clip = shape ? AudioClip::deferred(recipe->first, *shape, std::move(makeIt))
                              : AudioClip::deferred(recipe->first, std::move(makeIt));
    // Stored before the hook runs, so a get() of the same name from inside the hook finds this
    // clip.
    made_.emplace(recipe->first, clip);
    if (clip && onHandOut_)
        onHandOut_(clip);
    return clip;
}

uint64_t SoundRegistry::streamSeed(uint64_t seed, std::string_view name)
{
    // FNV-1a of the name, folded with the registry seed.
    uint64_t h = 1469598103934665603ull;
    for (char c : name)
        h = (h ^ uint8_t(c)) * 1099511628211ull;
    return h ^ (seed * 0x9E3779B97F4A7C15ull);
}

} // namespace hf
