/*
 * Builds a JSON snapshot of the running game and writes it out as text. makeStateDump joins the
 * live scenes from dumpRuntime with the preferences and the captured log; formatStateDump turns
 * the result into text, and writeStateDump sends that text to a stream or a file. While the object
 * tree is walked, contributors held by the registry add keys to each object's entry, and the state
 * contributors run once after the walk. The sections built here pass their floats through
 * dumpFloat, so a number has one spelling throughout.
 */
#include "platform/core/StateDump.h"

#include "platform/core/GameObject.h"
#include "platform/core/KeyValueView.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>

namespace hf
{

// --- Registry ----------------------------------------------------------------

DumpRegistry::Id DumpRegistry::addObjectContributor(ObjectContributor contributor)
{
    // Ids come from a counter that only grows, starting at 1, so a removed id is not handed out
    // again. The function left empty here is how the contribute methods tell the two kinds of
    // entry apart.
    entries_.push_back({++lastId_, std::move(contributor), {}});
    return lastId_;
}

DumpRegistry::Id DumpRegistry::addStateContributor(StateContributor contributor)
{
    entries_.push_back({++lastId_, {}, std::move(contributor)});
    return lastId_;
}

void DumpRegistry::remove(Id id)
{
    // An id that is not registered matches nothing, and the remaining entries keep their order.
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void DumpRegistry::contributeObject(const GameObject& object, nlohmann::json& entry) const
{
    // A contributor must not add or remove contributors from inside its call, since that could
    // invalidate this iteration over entries_.
    for (const Entry& e : entries_)
        if (e.object)
            e.object(object, entry);
}

void DumpRegistry::contributeState(nlohmann::json& state) const
{
    for (const Entry& e : entries_)
        if (e.state)
            e.state(state);
}

// --- Values --------------------------------------------------------------------

nlohmann::json dumpFloat(float value)
{
    // JSON has no number for NaN or infinity and the library would write null, so these values
    // become strings.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // The comparison also holds for -0.0f, so both zeros come out as 0.0.
    if (value == 0.0f)
        return 0.0;
    // The shortest text that reads back as this float, widened to the double
    // it names, so the JSON writer prints that same short text.
    char text[32];
    // A float's shortest spelling, such as -1.1754944e-38, is far below 32 characters, so the
    // buffer cannot run out.
    auto written = std::to_chars(text, text + sizeof text, value);
    double wide = value;
    std::from_chars(text, written.ptr, wide);
    return wide;
}

nlohmann::json dumpVec3(Vec3 v) { return nlohmann::json::array({dumpFloat(v.x), dumpFloat(v.y), dumpFloat(v.z)}); }

nlohmann::json dumpColor(Color c)
{
    return nlohmann::json::array({dumpFloat(c.r), dumpFloat(c.g), dumpFloat(c.b), dumpFloat(c.a)});
}

std::string objectPath(const GameObject& object)
{
    // Built from the leaf upwards: "c", then "b/c", then "a/b/c".
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// --- Sections ------------------------------------------------------------------

namespace
{

void dumpObjectTree(const GameObject& object, const DumpRegistry* registry, nlohmann::json& out)
{
    // A dead object ends the walk here, so its children are left out with it.
    if (!object.alive())
        return;
    nlohmann::json entry = {
        {"path", objectPath(object)},
        {"tag", object.tag()},
        {"layer", object.layer()},
        {"active", object.activeInHierarchy()},
        {"position", dumpVec3(object.transform().position())},
    };
    // Runs after the built-in fields are set, so a contributor can read or replace them.
    if (registry)
        registry->contributeObject(object, entry);
    // Added before the recursion, which puts a parent ahead of its children in the list.
    out.push_back(std::move(entry));
    for (const Transform* child : object.transform().children())
        dumpObjectTree(child->gameObject(), registry, out);
}

const char* levelPrefix(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info: return "info: ";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    }
    return "";
}

} // namespace

nlohmann::json dumpRuntime(Runtime& runtime)
{
    // Null when the runtime has no registry; the dump then holds only the built-in keys and an
    // empty "state".
    const DumpRegistry* registry = runtime.service<DumpRegistry>();
    nlohmann::json out;
    const Scene* active = runtime.scenes().activeScene();
    out["scene"] = {{"name", active ? active->name() : std::string()}, {"index", active ? active->buildIndex() : -1}};
    out["frame"] = runtime.clock().frameCount();
    out["time"] = dumpFloat(runtime.clock().time());

    nlohmann::json objects = nlohmann::json::array();
    runtime.scenes().forEachScene([&](Scene& scene) {
        for (GameObject* root : scene.roots())
            dumpObjectTree(*root, registry, objects);
    });
    out["objects"] = std::move(objects);

    // Made an object explicitly, because a default json value is null and would be written as such
    // when nobody contributes.
    nlohmann::json state = nlohmann::json::object();
    if (registry)
        registry->contributeState(state);
    out["state"] = std::move(state);
    return out;
}

nlohmann::json dumpPreferences(const KeyValueView* prefs)
{
    nlohmann::json out = nlohmann::json::object();
    if (!prefs)
        return out;
    for (const std::string& key : prefs->keys())
    {
        // A key without a readable value is left out rather than written as null.
        auto value = prefs->value(key);
        if (!value)
            continue;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Only floats need the short spelling; the other types keep their own JSON form,
                // so an int stays an integer.
                if constexpr (std::is_same_v<T, float>)
                    out[key] = dumpFloat(v);
                else
                    out[key] = v;
            },
            *value);
    }
    return out;
}

nlohmann::json dumpLog(const LogCapture* log, size_t lastLines)
{
    nlohmann::json lines = nlohmann::json::array();
    if (log)
    {
        const auto& kept = log->lines();
        const size_t first = kept.size() > lastLines ? kept.size() - lastLines : 0;
        for (size_t i = first; i < kept.size(); ++i)
            lines.push_back(levelPrefix(kept[i].level) + kept[i].text);
    }
    // Without a log the keys are still present, with zero counts and an empty list.
    return {
        {"warnings", log ? log->warnings() : 0},
        {"errors", log ? log->errors() : 0},
        {"lines", std::move(lines)},
    };
}

nlohmann::json makeStateDump(Runtime& runtime, const KeyValueView* prefs, const LogCapture* log)
{
    nlohmann::json out = dumpRuntime(runtime);
    out["prefs"] = dumpPreferences(prefs);
    out["log"] = dumpLog(log);
    return out;
}

std::string formatStateDump(const nlohmann::json& dump)
{
    // Replace invalid UTF-8 rather than throw: object names come from content.
    return dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<std::string> writeStateDump(const nlohmann::json& dump, const std::string& path,
                                          std::ostream& standardOutput)
{
    const std::string text = formatStateDump(dump);
    if (path == "-")
    {
        // Flushed before the check, so that a write error held back by buffering shows in the
        // stream state.
        standardOutput << text << std::flush;
        if (!standardOutput)
            return std::string("cannot write the state dump to standard output");
        return std::nullopt;
    }
    // Written beside the target and renamed over it, so a reader never sees
    // half a file.
    const std::filesystem::path target(path);
    // Staying in the target's directory matters because a rename cannot move a file between file
    // systems.
    std::filesystem::path temp = target;
    temp += ".tmp";
    // Removes the temporary file and builds the message; the target itself is not touched.
    const auto failed = [&](const std::string& reason) {
        std::error_code ignored; // the first error is the one to report
        std::filesystem::remove(temp, ignored);
        return "cannot write the state dump to '" + path + "': " + reason;
    };
    {
        // Streams do not reset errno, so an older error could otherwise be reported as the reason.
        errno = 0;
        // Binary mode keeps "\n" as one byte on Windows too. The enclosing block closes the stream
        // before the rename, which Windows may refuse for an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out)
            return failed(errno ? std::strerror(errno) : "write failed");
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec)
        return failed(ec.message());
    return std::nullopt;
}

} // namespace hf
