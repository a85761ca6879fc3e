#pragma once
// Named sound recipes. Asking for a sound gives a deferred clip, kept and
// handed out again after; its recipe runs the first time the clip is played
// or read, so a run pays only for the sounds it plays, and for each once. The engine knows no sounds of its own: whoever has
// sounds (the game, the framework) adds a set of recipes, once.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hf
{

class SoundRegistry
{
public:
    // Makes the sound called `name`. `seed` is the sound's own random
    // stream: the same for the same registry seed and name, whatever else is
    // registered or made first.
    using Recipe = std::function<AudioClipRef(const std::string& name, uint64_t seed)>;

    explicit SoundRegistry(uint64_t seed = 1) : seed_(seed) {}

    // A second recipe under a name already taken is refused with an error.
    // A recipe that declares the shape of what it makes gives a clip whose
    // length is known without making it.
    void add(const std::string& name, Recipe recipe);
    void add(const std::string& name, ClipShape shape, Recipe recipe);
    // Runs `addRecipes` the first time `set` is named and never again.
    void addSet(std::string_view set, const std::function<void(SoundRegistry&)>& addRecipes);
    bool has(std::string_view name) const { return recipes_.find(name) != recipes_.end(); }
    std::vector<std::string> names() const;

    // The sound. None, with an error logged, for a name no recipe has; a
    // recipe that makes nothing logs an error when the clip is first read,
    // and the clip stays silent.
    AudioClipRef get(std::string_view name);
    // How many sounds have been handed out so far.
    std::size_t handedOut() const { return made_.size(); }
    // Called with each sound the first time it is handed out (while a scene
    // is built, mostly): where the sounds can be made ahead of their playing.
    void onHandOut(std::function<void(const AudioClipRef&)> hook) { onHandOut_ = std::move(hook); }

    static uint64_t streamSeed(uint64_t seed, std::string_view name);

private:
    struct Entry
    {
        Recipe recipe;
        std::optional<ClipShape> shape;
    };
    void addEntry(const std::string& name, Entry entry);

    uint64_t seed_;
    std::function<void(const AudioClipRef&)> onHandOut_;
    std::map<std::string, Entry, std::less<>> recipes_;
    std::map<std::string, AudioClipRef, std::less<>> made_;
    std::set<std::string, std::less<>> sets_;
};

} // namespace hf
