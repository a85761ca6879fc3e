/*
 * Builds up, piece by piece, the state machine data that an Animator runs, and keeps the clip
 * replacements of an override set. A layer has to be added before its states and transitions, and
 * a state before it can be made the default. Parameters and states are looked up by a hash of
 * their name, layers and overrides by the name itself. An edit that is refused logs a warning and
 * changes nothing. An accepted one raises revision_, so a value remembered earlier shows whether
 * the controller has been edited since.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace hf
{

AnimatorController& AnimatorController::addParameter(AnimatorParameter p)
{
    // Computed here whatever the caller put in the field, since parameterIndex() compares nothing
    // but the hash. Two different names with the same hash therefore count as one parameter.
    p.hash = animatorHash(p.name);
    // The first definition wins: a repeat is dropped even if its type or default value differs.
    if (parameterIndex(p.hash) >= 0)
    {
        Log::warning("AnimatorController '" + name_ + "': parameter '" + p.name + "' is defined twice");
        return *this;
    }
    parameters_.push_back(std::move(p));
    ++revision_;
    return *this;
}

AnimatorController& AnimatorController::addFloat(std::string name, float defaultValue)
{
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Float;
    p.defaultFloat = defaultValue;
    return addParameter(std::move(p));
}

AnimatorController& AnimatorController::addInt(std::string name, int defaultValue)
{
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Int;
    p.defaultInt = defaultValue;
    return addParameter(std::move(p));
}

AnimatorController& AnimatorController::addBool(std::string name, bool defaultValue)
{
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Bool;
    p.defaultBool = defaultValue;
    return addParameter(std::move(p));
}

AnimatorController& AnimatorController::addTrigger(std::string name)
{
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Trigger;
    return addParameter(std::move(p));
}

// Nothing here removes or reorders parameters, so an index stays valid as more are added.
int AnimatorController::parameterIndex(int32_t hash) const
{
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].hash == hash)
            return int(i);
    return -1;
}

// Returns the new layer's index, 0 for the first, to pass to the calls that fill it. Names are not
// compared, so a repeated name makes a second layer that layerIndex() cannot reach.
int AnimatorController::addLayer(std::string name, float defaultWeight)
{
    AnimatorLayer layer;
    layer.name = std::move(name);
    // A weight of 1.5 is stored as 1, and -0.2 as 0.
    layer.defaultWeight = Mathf::clamp01(defaultWeight);
    layers_.push_back(std::move(layer));
    ++revision_;
    return int(layers_.size()) - 1;
}

bool AnimatorController::validLayer(int layer, std::string_view what) const
{
    if (layer >= 0 && layer < int(layers_.size()))
        return true;
    Log::warning("AnimatorController '" + name_ + "': " + std::string(what) + " on missing layer " +
                 std::to_string(layer));
    return false;
}

AnimatorController& AnimatorController::addState(int layer, AnimatorState state)
{
    // The joined text is a temporary that lives until the call returns, long enough for the
    // string_view parameter.
    if (!validLayer(layer, "state '" + state.name + "'"))
        return *this;
    state.hash = animatorHash(state.name);
    // Names must be unique within a layer only; two layers may each have a state of the same name.
    if (stateIndex(layer, state.hash) >= 0)
    {
        Log::warning("AnimatorController '" + name_ + "': state '" + state.name + "' is defined twice on layer " +
                     std::to_string(layer));
        return *this;
    }
    layers_[layer].states.push_back(std::move(state));
    ++revision_;
    return *this;
}

AnimatorController& AnimatorController::addState(int layer, std::string name, std::shared_ptr<const AnimationClip> clip,
                                                 float speed, std::string speedParameter)
{
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.speed = speed;
    s.speedParameter = std::move(speedParameter);
    return addState(layer, std::move(s));
}

AnimatorController& AnimatorController::setDefaultState(int layer, std::string_view stateName)
{
    if (!validLayer(layer, "default state '" + std::string(stateName) + "'"))
        return *this;
    int index = stateIndex(layer, animatorHash(stateName));
    // An unknown name leaves the earlier default in place.
    if (index < 0)
    {
        Log::warning("AnimatorController '" + name_ + "': no state '" + std::string(stateName) + "' on layer " +
                     std::to_string(layer));
        return *this;
    }
    layers_[layer].defaultState = index;
    ++revision_;
    return *this;
}

// Checks the layer but not the state names or the condition parameters, so a transition may be
// added before the states it names. Transitions keep the order in which they were added, repeats
// included.
AnimatorController& AnimatorController::addTransition(int layer, AnimatorTransition transition)
{
    if (!validLayer(layer, "transition to '" + transition.to + "'"))
        return *this;
    layers_[layer].transitions.push_back(std::move(transition));
    ++revision_;
    return *this;
}

AnimatorController& AnimatorController::addTransition(int layer, std::string from, std::string to,
                                                      std::vector<AnimatorCondition> conditions, float durationSeconds)
{
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    t.duration = durationSeconds;
    return addTransition(layer, std::move(t));
}

AnimatorController& AnimatorController::addExitTransition(int layer, std::string from, std::string to, float exitTime,
                                                          float durationSeconds,
                                                          std::vector<AnimatorCondition> conditions)
{
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    t.hasExitTime = true;
    t.exitTime = exitTime;
    t.duration = durationSeconds;
    return addTransition(layer, std::move(t));
}

int AnimatorController::layerIndex(std::string_view name) const
{
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name)
            return int(i);
    return -1;
}

// Unlike validLayer(), a bad layer is not logged: it gives -1, the same as an unknown state.
int AnimatorController::stateIndex(int layer, int32_t hash) const
{
    if (layer < 0 || layer >= int(layers_.size()))
        return -1;
    const auto& states = layers_[layer].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash)
            return int(i);
    return -1;
}

std::vector<std::shared_ptr<const AnimationClip>> AnimatorController::clips() const
{
    std::vector<std::shared_ptr<const AnimationClip>> out;
    for (const AnimatorLayer& l : layers_)
        for (const AnimatorState& s : l.states)
            if (s.clip && std::find(out.begin(), out.end(), s.clip) == out.end())
                out.push_back(s.clip);
    return out;
}

void AnimatorOverrideController::set(std::string_view originalClipName, std::shared_ptr<const AnimationClip> clip)
{
    auto it = std::find_if(overrides_.begin(), overrides_.end(),
                           [&](const ClipOverride& o) { return o.original == originalClipName; });
    // A null clip removes the override, and does nothing if there is none.
    if (!clip)
    {
        if (it != overrides_.end())
            overrides_.erase(it);
        return;
    }
    // Replacing in place keeps one entry per original name, which get() relies on as it returns
    // the first match.
    if (it != overrides_.end())
        it->clip = std::move(clip);
    else
        overrides_.push_back({std::string(originalClipName), std::move(clip)});
}

// Null means the clip is not overridden; set() never stores a null clip, so the two cases cannot
// be confused.
std::shared_ptr<const AnimationClip> AnimatorOverrideController::get(std::string_view originalClipName) const
{
    for (const ClipOverride& o : overrides_)
        if (o.original == originalClipName)
            return o.clip;
    return {};
}

} // namespace hf
