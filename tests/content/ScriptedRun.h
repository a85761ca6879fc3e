#pragma once
// Plays an input script against a runtime in process, as the headless runner
// does: each event is pushed at the start of the first frame whose unscaled
// time reaches its time; frames of 1/60 s run until `seconds` of unscaled
// time. Returns the dump's "state" at the end (empty after a bad script,
// which fails the test with its file:line reason).
#include "platform/core/InputScript.h"
#include "platform/core/Runtime.h"
#include "platform/core/StateDump.h"
#include "platform/input/Input.h"
#include "platform/input/SdlKeyNames.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <variant>

namespace hf::test
{

inline nlohmann::json runScript(Runtime& rt, Input& input, const std::string& script, double seconds,
                                const std::function<void()>& afterFrame = {})
{
    auto parsed = parseInputScript(script, "test", sdlKeyName);
    if (auto* error = std::get_if<std::string>(&parsed))
    {
        ADD_FAILURE() << *error;
        return {};
    }
    InputScriptPlayer events(std::get<InputScript>(parsed));
    while (rt.clock().unscaledTimeAsDouble() < seconds)
    {
        for (const ScriptEvent* e : events.take(rt.clock().unscaledTimeAsDouble()))
            if (e->action == ScriptAction::Input)
                input.push(e->input);
        rt.frame(1.0 / 60.0);
        if (afterFrame)
            afterFrame();
    }
    return dumpRuntime(rt)["state"];
}

} // namespace hf::test
