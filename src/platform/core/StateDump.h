#pragma once
// The JSON state snapshot written by --dump and by a script's `dump`.
//
// Top-level keys, stable because tools read them:
//   scene   {name, index}           the active scene (index -1: by name only)
//   frame   frames run so far
//   time    game time in seconds
//   objects [{path, tag, layer, active, position}, ...] every live object of
//           the scene kept across loads, then of the active scene, each
//           scene's roots in order and their children depth first
//   state   {} filled by state contributors
//   prefs   {key: value} every preference, ints as integers
//   log     {warnings, errors, lines}
//
// Modules add fields without editing the dump: they register contributors on
// the DumpRegistry service. An object contributor sees every object and adds
// keys to its entry (a label its "text", a slider its "value"); a state
// contributor adds keys to "state". Keys are sorted in the output.
//
// Floats are written as their shortest float spelling (0.1f as 0.1, not
// 0.10000000149011612), -0 as 0, and non-finite values as the strings "NaN",
// "Infinity" and "-Infinity", so identical runs give byte-identical files.
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace hf
{

class GameObject;
class LogCapture;
class KeyValueView;

class DumpRegistry : public RuntimeService
{
public:
    using ObjectContributor = std::function<void(const GameObject& object, nlohmann::json& entry)>;
    using StateContributor = std::function<void(nlohmann::json& state)>;
    using Id = int;

    // Contributors run in the order they were added. Remove one whose
    // captures may die before the runtime (a scene's component).
    Id addObjectContributor(ObjectContributor contributor);
    Id addStateContributor(StateContributor contributor);
    void remove(Id id);

    void contributeObject(const GameObject& object, nlohmann::json& entry) const;
    void contributeState(nlohmann::json& state) const;

private:
    struct Entry
    {
        Id id;
        ObjectContributor object;
        StateContributor state;
    };
    std::vector<Entry> entries_;
    Id lastId_ = 0;
};

// Writing helpers for contributors, so their numbers follow the same rules.
nlohmann::json dumpFloat(float value);
nlohmann::json dumpVec3(Vec3 value);
nlohmann::json dumpColor(Color value);
// Names from the root down, joined by '/'.
std::string objectPath(const GameObject& object);

// The parts that need live scenes: scene, frame, time, objects, state.
// Contributors come from the runtime's DumpRegistry, if it has one.
nlohmann::json dumpRuntime(Runtime& runtime);
nlohmann::json dumpPreferences(const KeyValueView* prefs);
nlohmann::json dumpLog(const LogCapture* log, size_t lastLines = 20);
nlohmann::json makeStateDump(Runtime& runtime, const KeyValueView* prefs, const LogCapture* log);

// Indented, with a final newline.
std::string formatStateDump(const nlohmann::json& dump);
// `path` "-" writes to `standardOutput`. Returns the reason on failure.
std::optional<std::string> writeStateDump(const nlohmann::json& dump, const std::string& path,
                                          std::ostream& standardOutput);

} // namespace hf
