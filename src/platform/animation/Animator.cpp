/*
 * Plays a controller's states on layers and turns them into events, parameter-driven transitions
 * and a pose. Binding first resolves names to indices and clips (overrides included) into states_
 * and transitions_, which run parallel to the controller's own lists; params_ and layers_ hold the
 * playing values. advance then steps the layers in order: time moves, events fire, a finished fade
 * settles, a transition may start, and after the last layer the pose is written. Events run game
 * code in the middle of a step, so bindGeneration_ and the layers' generation counters tell the
 * step when its state has changed under it.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimatorSystem.h"
#include "platform/core/Extensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace hf
{

namespace
{

// A tiny clip under a long frame must not spin through thousands of passes.
constexpr long kMaxPassesPerStep = 64;
constexpr float kMinClipLength = 1e-4f;

const char* parameterTypeName(AnimatorParameterType t)
{
    switch (t)
    {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "integer";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// The index is also the slot in layerValue and layerWeight and the bit number in written, so
// writePose depends on this numbering.
int propertyIndex(ChannelProperty p)
{
    switch (p)
    {
    case ChannelProperty::LocalPosition: return 0;
    case ChannelProperty::LocalEulerAngles: return 1;
    case ChannelProperty::LocalScale: return 2;
    }
    return 0;
}

// Whether a transition's exit time falls within (previous, now]. Below 1 on
// a looping state the exit time recurs once per pass.
bool exitReached(double previous, double now, float exitTime, bool loop)
{
    // With exit time 0.75, a step from 1.7 to 1.8 gives k = 1 and 1.75 lies after 1.7, so it is
    // reached; the next step from 1.8 to 1.9 gives 1.75 again and is not.
    if (loop && exitTime < 1.0f)
    {
        double k = std::floor(now - exitTime);
        return k >= 0.0 && k + exitTime > previous;
    }
    return now >= exitTime;
}

} // namespace

float AnimatorStateInfo::clipTime() const
{
    if (length <= 0.0f)
        return 0.0f;
    // At 2.25 with a 2 s clip this gives 0.5 s; floor also puts a time before zero into the pass,
    // -0.25 becoming 0.75 of the clip.
    if (loop)
        return float((normalizedTime - std::floor(normalizedTime)) * length);
    return float(std::clamp(normalizedTime, 0.0, 1.0) * length);
}

// --- Lifecycle -----------------------------------------------------------------

void Animator::awake()
{
    scene().system<AnimatorSystem>().add(*this);
    ensureBound();
}

// Does the reset that onDisable asked for. It waits until now rather than running on disable, so
// the state can still be read while the animator is disabled.
void Animator::onEnable()
{
    if (resetOnEnable_)
    {
        resetOnEnable_ = false;
        if (ensureBound())
            resetToDefaults();
    }
}

void Animator::onDisable() { resetOnEnable_ = !keepStateOnDisable; }

// --- Binding -------------------------------------------------------------------

bool Animator::ensureBound()
{
    // Called at the top of operations that need the tables, so a controller assigned directly to
    // the field or extended since the last call is picked up here. A different controller starts
    // from its defaults; a new revision of the same one keeps the playing values. False means
    // there is no controller.
    if (controller != bound_)
        bind(false);
    else if (bound_ && bound_->revision() != boundRevision_)
        bind(true);
    return bound_ != nullptr;
}

void Animator::bind(bool keepValues)
{
    bound_ = controller;
    boundRevision_ = bound_ ? bound_->revision() : 0;
    ++bindGeneration_;
    if (!bound_)
    {
        params_.clear();
        layers_.clear();
        states_.clear();
        transitions_.clear();
        hasChannels_ = false;
        return;
    }
    if (!keepValues)
    {
        resetToDefaults();
        return;
    }
    // The controller only ever grows, so existing indices still name the
    // same parameters, layers and states: keep them, default the new ones.
    const auto& params = bound_->parameters();
    for (size_t i = params_.size(); i < params.size(); ++i)
        params_.push_back({params[i].defaultFloat, params[i].defaultInt, params[i].defaultBool});
    const auto& layers = bound_->layers();
    for (size_t l = layers_.size(); l < layers.size(); ++l)
        layers_.push_back(LayerRun{layers[l].defaultWeight, {}, {}, 0.0f, 0.0f, 0});
    // The resolved tables are rebuilt in full, because a TransitionRun points into the
    // controller's own lists, which may have moved as they grew.
    resolveClips();
    // Layers that already play keep their state and time; the default state starts just where
    // nothing was playing, such as on an added layer.
    for (size_t l = 0; l < layers.size(); ++l)
        if (layers_[l].current.state < 0 && !layers[l].states.empty())
            startState(int(l), layers[l].defaultState, 0.0, 0.0f);
}

// Puts parameters, weights and playback back to the controller's defaults, and needs a bound
// controller. Clips are resolved before the states start; overrides_ and the recorded rest poses
// are left alone.
void Animator::resetToDefaults()
{
    ++bindGeneration_;
    params_.clear();
    for (const AnimatorParameter& p : bound_->parameters())
        params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    layers_.clear();
    for (const AnimatorLayer& l : bound_->layers())
        layers_.push_back(LayerRun{l.defaultWeight, {}, {}, 0.0f, 0.0f, 0});
    resolveClips();
    const auto& layers = bound_->layers();
    for (size_t l = 0; l < layers.size(); ++l)
        if (!layers[l].states.empty())
            startState(int(l), layers[l].defaultState, 0.0, 0.0f);
}

// Works out for each state the clip that really plays, with its length and looping. Playback in
// layers_ is not touched, so a clip swapped halfway goes on at the same fraction: 0.5 of a 2 s
// clip becomes 0.5 of a 4 s one, from 1 s to 2 s.
void Animator::resolveClips()
{
    hasChannels_ = false;
    states_.clear();
    if (!bound_)
        return;
    for (const AnimatorLayer& layer : bound_->layers())
    {
        auto& runs = states_.emplace_back();
        for (const AnimatorState& s : layer.states)
        {
            StateRun r;
            r.clip = s.clip;
            if (s.clip)
                for (const ClipOverride& o : overrides_)
                    if (o.original == s.clip->name)
                        r.clip = o.clip;
            // A state without a clip runs as if it lasted one second, so its time still advances
            // and exit times can be reached.
            r.length = r.clip ? r.clip->length : 1.0f;
            r.loop = s.loop.value_or(r.clip ? r.clip->loop : false);
            r.speedParameter = s.speedParameter.empty() ? -1 : bound_->parameterIndex(animatorHash(s.speedParameter));
            if (!s.speedParameter.empty() && r.speedParameter < 0)
                warnOnce("param:" + s.speedParameter, label() + ": state '" + s.name +
                                                          "' reads the missing speed parameter '" + s.speedParameter +
                                                          "'");
            if (r.clip && !r.clip->channels().empty())
                hasChannels_ = true;
            runs.push_back(std::move(r));
        }
    }
    resolveTransitions();
}

// Turns names into indices once so that takeTransition compares numbers on each step. Transitions
// with a missing state or parameter stay in the table but are marked unusable.
void Animator::resolveTransitions()
{
    transitions_.clear();
    const auto& layers = bound_->layers();
    for (size_t l = 0; l < layers.size(); ++l)
    {
        auto& runs = transitions_.emplace_back();
        for (const AnimatorTransition& t : layers[l].transitions)
        {
            TransitionRun r;
            // Points into the controller's list, so it holds until the controller changes; the
            // rebinding that follows a new revision refreshes it.
            r.source = &t;
            r.from = t.from.empty() ? -1 : bound_->stateIndex(int(l), animatorHash(t.from));
            r.to = bound_->stateIndex(int(l), animatorHash(t.to));
            r.usable = r.to >= 0 && (t.from.empty() || r.from >= 0);
            if (!r.usable)
                warnOnce("transition:" + t.from + ">" + t.to, label() + ": transition '" + t.from + "' -> '" + t.to +
                                                                  "' names a missing state on layer " +
                                                                  std::to_string(l));
            for (const AnimatorCondition& c : t.conditions)
            {
                int p = bound_->parameterIndex(animatorHash(c.parameter));
                if (p < 0)
                {
                    r.usable = false;
                    warnOnce("param:" + c.parameter, label() + ": transition to '" + t.to +
                                                         "' tests the missing parameter '" + c.parameter + "'");
                }
                // Added even when missing, so parameters[i] keeps matching conditions[i].
                r.parameters.push_back(p);
            }
            runs.push_back(std::move(r));
        }
    }
}

void Animator::setController(std::shared_ptr<const AnimatorController> c)
{
    controller = std::move(c);
    ensureBound();
}

void Animator::applyOverrides(const AnimatorOverrideController& overrides)
{
    if (overrides.controller())
        controller = overrides.controller();
    overrides_ = overrides.overrides();
    // A new controller resolves its clips while binding.
    if (controller == bound_)
        resolveClips();
    ensureBound();
}

// Sets, replaces or, with a null clip, removes the override for a clip name. The tables are then
// resolved again, since states_ holds the chosen clip and not the override list.
void Animator::overrideClip(std::string_view originalClipName, std::shared_ptr<const AnimationClip> clip)
{
    auto it = std::find_if(overrides_.begin(), overrides_.end(),
                           [&](const ClipOverride& o) { return o.original == originalClipName; });
    if (!clip)
    {
        if (it != overrides_.end())
            overrides_.erase(it);
    }
    else if (it != overrides_.end())
        it->clip = std::move(clip);
    else
        overrides_.push_back({std::string(originalClipName), std::move(clip)});
    if (ensureBound())
        resolveClips();
}

void Animator::clearOverrides()
{
    overrides_.clear();
    if (ensureBound())
        resolveClips();
}

std::vector<std::shared_ptr<const AnimationClip>> Animator::runtimeClips() const
{
    std::vector<std::shared_ptr<const AnimationClip>> out;
    for (const auto& layer : states_)
        for (const StateRun& s : layer)
            if (s.clip && std::find(out.begin(), out.end(), s.clip) == out.end())
                out.push_back(s.clip);
    return out;
}

float Animator::clipLength(std::string_view clipName)
{
    if (!ensureBound())
    {
        warnOnce("nocontroller", label() + " has no controller");
        return 0.0f;
    }
    for (const auto& layer : states_)
        for (const StateRun& s : layer)
            if (s.clip && s.clip->name == clipName)
                return s.clip->length;
    // Then the controller's own names: if Walk of 1 s is overridden by Run of 0.6 s, asking for
    // Walk gives 0.6, the length that will play.
    const auto& layers = bound_->layers();
    for (size_t l = 0; l < layers.size(); ++l)
        for (size_t i = 0; i < layers[l].states.size(); ++i)
        {
            const AnimatorState& s = layers[l].states[i];
            if (s.clip && s.clip->name == clipName && states_[l][i].clip)
                return states_[l][i].clip->length;
        }
    warnOnce("clip:" + std::string(clipName), label() + ": no clip named '" + std::string(clipName) + "'");
    return 0.0f;
}

// --- Parameters ----------------------------------------------------------------

Animator::ParamValue* Animator::parameter(int32_t hash, std::string_view name, AnimatorParameterType a,
                                          AnimatorParameterType b)
{
    // The returned pointer goes into params_, so it must be used before anything rebinds.
    if (!ensureBound())
    {
        warnOnce("nocontroller", label() + " has no controller");
        return nullptr;
    }
    int i = bound_->parameterIndex(hash);
    if (i >= 0)
    {
        AnimatorParameterType t = bound_->parameters()[i].type;
        // Two types are accepted so that setBool and getBool serve triggers as well as bools.
        if (t == a || t == b)
            return &params_[i];
    }
    std::string n = name.empty() ? "#" + std::to_string(hash) : std::string(name);
    if (i < 0)
        warnOnce("param:" + n, label() + ": no parameter '" + n + "'");
    else
        warnOnce("type:" + n, label() + ": parameter '" + n + "' is of type " +
                                  parameterTypeName(bound_->parameters()[i].type) + ", not " + parameterTypeName(a));
    return nullptr;
}

void Animator::setFloat(int32_t hash, float value, std::string_view name)
{
    if (ParamValue* p = parameter(hash, name, AnimatorParameterType::Float, AnimatorParameterType::Float))
        p->f = value;
}

float Animator::getFloat(int32_t hash, std::string_view name)
{
    ParamValue* p = parameter(hash, name, AnimatorParameterType::Float, AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}

void Animator::setInteger(int32_t hash, int value, std::string_view name)
{
    if (ParamValue* p = parameter(hash, name, AnimatorParameterType::Int, AnimatorParameterType::Int))
        p->i = value;
}

int Animator::getInteger(int32_t hash, std::string_view name)
{
    ParamValue* p = parameter(hash, name, AnimatorParameterType::Int, AnimatorParameterType::Int);
    return p ? p->i : 0;
}

// On a trigger, true stays set until a transition that tests it is taken, a caller clears it or
// the animator is reset.
void Animator::setBool(int32_t hash, bool value, std::string_view name)
{
    if (ParamValue* p = parameter(hash, name, AnimatorParameterType::Bool, AnimatorParameterType::Trigger))
        p->b = value;
}

bool Animator::getBool(int32_t hash, std::string_view name)
{
    ParamValue* p = parameter(hash, name, AnimatorParameterType::Bool, AnimatorParameterType::Trigger);
    return p && p->b;
}

// --- States --------------------------------------------------------------------

int Animator::findState(std::string_view stateName, int layer, int& state)
{
    // Returns the layer and writes the state's index, or returns -1. A negative layer means
    // searching from layer 0 upwards, and the first match wins.
    if (!ensureBound())
    {
        warnOnce("nocontroller", label() + " has no controller");
        return -1;
    }
    const int32_t hash = animatorHash(stateName);
    if (layer < 0)
    {
        for (int l = 0; l < layerCount(); ++l)
            if ((state = bound_->stateIndex(l, hash)) >= 0)
                return l;
        warnOnce("state:" + std::string(stateName), label() + ": no state '" + std::string(stateName) + "'");
        return -1;
    }
    if (layer >= layerCount())
    {
        warnOnce("layer:" + std::to_string(layer), label() + ": no layer " + std::to_string(layer));
        return -1;
    }
    if ((state = bound_->stateIndex(layer, hash)) >= 0)
        return layer;
    warnOnce("state:" + std::string(stateName) + "@" + std::to_string(layer),
             label() + ": no state '" + std::string(stateName) + "' on layer " + std::to_string(layer));
    return -1;
}

// Switches a layer to a state, at once or through a cross-fade. The new generation makes
// fireEvents stop handing out events of the state that was playing.
void Animator::startState(int layer, int state, double normalizedTime, float fadeSeconds)
{
    LayerRun& l = layers_[layer];
    ++l.generation;
    // Marked fresh so that an event exactly at the starting time fires on the first step.
    Playback p{state, normalizedTime, true};
    if (fadeSeconds <= 0.0f || l.current.state < 0)
    {
        l.current = p;
        l.next = {};
        l.fadeDuration = l.fadeElapsed = 0.0f;
        return;
    }
    // Interrupting a cross-fade: the state that dominates now fades out.
    if (l.next.state >= 0 && l.fadeElapsed >= 0.5f * l.fadeDuration)
        l.current = l.next;
    // In a 0.4 s fade interrupted at 0.3 s the incoming state has become current by now; at 0.1 s
    // the outgoing one stays and the incoming one is dropped.
    l.next = p;
    l.fadeDuration = fadeSeconds;
    l.fadeElapsed = 0.0f;
}

// Without a start time, a state that is already playing or fading in carries on; with one, it
// restarts there, even at 0. An unknown state changes nothing.
void Animator::play(std::string_view stateName, int layer, std::optional<float> normalizedTime)
{
    int state = -1;
    int l = findState(stateName, layer, state);
    if (l < 0)
        return;
    LayerRun& run = layers_[l];
    if (!normalizedTime && (run.current.state == state || run.next.state == state))
    {
        // Already there: settle on it without restarting it.
        if (run.next.state >= 0)
        {
            if (run.next.state == state)
                run.current = run.next;
            run.next = {};
            run.fadeDuration = run.fadeElapsed = 0.0f;
            ++run.generation;
        }
        return;
    }
    startState(l, state, normalizedTime.value_or(0.0f), 0.0f);
}

void Animator::crossFade(std::string_view stateName, float durationSeconds, int layer,
                         std::optional<float> normalizedTime)
{
    int state = -1;
    int l = findState(stateName, layer, state);
    if (l < 0)
        return;
    LayerRun& run = layers_[l];
    if (!normalizedTime)
    {
        // Asking again for the state being faded to does not restart the fade, so this can be
        // called on every frame.
        if (run.next.state == state || (run.current.state == state && run.next.state < 0))
            return;
        if (run.current.state == state)
        {
            play(stateName, l);
            return;
        }
    }
    startState(l, state, normalizedTime.value_or(0.0f), durationSeconds);
}

int Animator::getLayerIndex(std::string_view layerName) const { return bound_ ? bound_->layerIndex(layerName) : -1; }

// The weight is limited to 0..1. At 0 a layer still advances and takes transitions, but fires no
// events and adds nothing to the pose.
void Animator::setLayerWeight(int layer, float weight)
{
    ensureBound();
    if (layer < 0 || layer >= layerCount())
    {
        warnOnce("layer:" + std::to_string(layer), label() + ": no layer " + std::to_string(layer));
        return;
    }
    layers_[layer].weight = Mathf::clamp01(weight);
}

float Animator::getLayerWeight(int layer) const
{
    return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}

// Product of the animator's speed, the state's speed and, where one is named, a parameter's float
// value: 2 * 0.5 * 1.5 gives 1.5. A negative result plays backwards.
float Animator::effectiveSpeed(int layer, int state) const
{
    const AnimatorState& s = bound_->layers()[layer].states[state];
    const StateRun& r = states_[layer][state];
    float v = speed * s.speed;
    if (r.speedParameter >= 0)
        v *= params_[r.speedParameter].f;
    return v;
}

// A state of -1 yields the default info. Length is 0 without a clip, although the playback counts
// such a state as one second long.
AnimatorStateInfo Animator::infoOf(int layer, const Playback& p) const
{
    AnimatorStateInfo info;
    if (p.state < 0)
        return info;
    const AnimatorState& s = bound_->layers()[layer].states[p.state];
    const StateRun& r = states_[layer][p.state];
    info.name = s.name;
    info.hash = s.hash;
    info.normalizedTime = p.time;
    info.length = r.clip ? r.clip->length : 0.0f;
    info.speed = effectiveSpeed(layer, p.state);
    info.loop = r.loop;
    return info;
}

AnimatorStateInfo Animator::currentStateInfo(int layer) const
{
    if (layer < 0 || layer >= layerCount())
        return {};
    return infoOf(layer, layers_[layer].current);
}

AnimatorStateInfo Animator::nextStateInfo(int layer) const
{
    if (layer < 0 || layer >= layerCount())
        return {};
    return infoOf(layer, layers_[layer].next);
}

bool Animator::isInTransition(int layer) const
{
    return layer >= 0 && layer < layerCount() && layers_[layer].next.state >= 0;
}

float Animator::transitionProgress(int layer) const
{
    if (!isInTransition(layer))
        return 0.0f;
    const LayerRun& l = layers_[layer];
    return l.fadeDuration > 0.0f ? Mathf::clamp01(l.fadeElapsed / l.fadeDuration) : 1.0f;
}

// Looks at the current state, which during a cross-fade is the one fading out; the incoming state
// matches once the fade has ended.
bool Animator::isInState(int layer, std::string_view stateName) const
{
    AnimatorStateInfo info = currentStateInfo(layer);
    return info.valid() && info.hash == animatorHash(stateName);
}

int Animator::topLayer() const
{
    for (int l = layerCount() - 1; l >= 0; --l)
        if (layers_[l].weight > 0.0f && layers_[l].current.state >= 0)
            return l;
    return -1;
}

// --- Stepping ------------------------------------------------------------------

void Animator::advance(float deltaSeconds)
{
    if (!ensureBound())
        return;
    // Remembered because game code run by an event can rebind, which leaves the layer count and
    // tables of this loop out of date.
    const uint32_t generation = bindGeneration_;
    for (int l = 0; l < layerCount(); ++l)
    {
        stepLayer(l, deltaSeconds);
        // An event may have destroyed the animator or given it a new controller.
        if (!alive() || generation != bindGeneration_)
            return;
    }
    // Written after the last layer, because layers are mixed into one pose. A step cut short above
    // writes none.
    if (applyPose && hasChannels_)
        writePose();
}

// Moves one playback on and returns its normalized time: 0.1 s at speed 1 in a 2 s clip adds 0.05.
// The number is not wrapped on a loop, so events and exit times can tell passes apart.
double Animator::advancePlayback(int layer, Playback& p, float dt)
{
    const StateRun& r = states_[layer][p.state];
    const float v = dt * effectiveSpeed(layer, p.state);
    p.fresh = false;
    if (r.length > kMinClipLength)
        p.time += double(v) / r.length;
    else if (v != 0.0f)
        p.time = r.loop ? p.time + 1.0 : 1.0; // a zero-length clip: one pass per step
    // Playing backwards, a state that does not loop stops at its start; past 1 it may run on,
    // which exit times above 1 rely on.
    if (!r.loop && p.time < 0.0)
        p.time = 0.0;
    return p.time;
}

// One step of a layer: time, then events, then the end of a fade, then transitions. The order lets
// an event handler set a parameter that a transition tests in the same step.
void Animator::stepLayer(int layer, float dt)
{
    if (layers_[layer].current.state < 0)
        return;
    LayerRun& l = layers_[layer];
    const bool fading = l.next.state >= 0;
    // Read before advancePlayback clears the flags.
    const bool freshCurrent = l.current.fresh, freshNext = l.next.fresh;
    double previousCurrent = l.current.time;
    const double previousNext = l.next.time;
    const double nowCurrent = advancePlayback(layer, l.current, dt);
    double nowNext = previousNext;
    if (fading)
    {
        nowNext = advancePlayback(layer, l.next, dt);
        // The fade runs on the animator's speed alone, not the states' speeds; fabs lets it finish
        // when playing backwards.
        l.fadeElapsed += std::fabs(dt * speed);
    }
    if (l.weight > 0.0f)
    {
        const int currentState = l.current.state, nextState = l.next.state;
        // Stop at the first event that switches state or tears the animator down.
        if (!fireEvents(layer, currentState, previousCurrent, nowCurrent, freshCurrent))
            return;
        if (fading && !fireEvents(layer, nextState, previousNext, nowNext, freshNext))
            return;
    }
    LayerRun& after = layers_[layer];
    if (fading && after.fadeElapsed >= after.fadeDuration)
    {
        after.current = after.next;
        after.next = {};
        after.fadeDuration = after.fadeElapsed = 0.0f;
        ++after.generation;
        // The exit time test must see the interval of the state that has just become current.
        previousCurrent = previousNext;
    }
    takeTransition(layer, previousCurrent);
}

// Sends the events between from and to, in playing order, and returns false once a handler has
// switched the state, rebound or destroyed the animator, after which the caller must stop working
// on the layer. The start is left out unless the playback is fresh, so an event on a step boundary
// fires once; the end is included.
bool Animator::fireEvents(int layer, int state, double from, double to, bool inclusiveStart)
{
    // Held: an override swapped by an event must not free the clip under us.
    const std::shared_ptr<const AnimationClip> clip = states_[layer][state].clip;
    if (!clip || clip->events().empty() || (from == to && !inclusiveStart))
        return true;
    const bool loop = states_[layer][state].loop;
    const auto& events = clip->events();
    const double length = clip->length;
    const bool forward = to >= from;
    const double lo = std::min(from, to), hi = std::max(from, to);
    // Occurrence of an event in pass k: k + its time over the clip length.
    long first = 0, last = 0;
    if (loop)
    {
        // One pass earlier, because an event at the very end of the clip has fraction 1: in pass 1
        // it falls on 2.0.
        first = long(std::floor(lo)) - 1;
        // Without this a loop begun at 0 would fire the end event of pass -1, which also falls on
        // 0.
        if (lo >= 0.0)
            first = std::max(first, 0L);
        last = long(std::floor(hi));
        if (last - first > kMaxPassesPerStep)
        {
            if (forward)
                first = last - kMaxPassesPerStep;
            else
                last = first + kMaxPassesPerStep;
        }
    }
    const uint32_t bindGen = bindGeneration_;
    const uint32_t layerGen = layers_[layer].generation;
    const long passes = last - first + 1;
    const long count = long(events.size());
    for (long pi = 0; pi < passes; ++pi)
    {
        // A 2 s loop with an event at 1.5 s, stepped from 0.7 to 1.8, fires at 0.75 in pass 0 and
        // at 1.75 in pass 1.
        const long k = forward ? first + pi : last - pi;
        for (long ei = 0; ei < count; ++ei)
        {
            const AnimationEvent& e = events[forward ? ei : count - 1 - ei];
            const double at = double(k) + (length > 0.0 ? std::clamp(e.time / length, 0.0, 1.0) : 0.0);
            const bool crossed = forward ? ((inclusiveStart ? at >= from : at > from) && at <= to)
                                         : ((inclusiveStart ? at <= from : at < from) && at >= to);
            if (!crossed)
                continue;
            if (!gameObject().sendMessage(e.functionName, e.argument))
                warnOnce("event:" + e.functionName,
                         label() + ": no component handles the animation event '" + e.functionName + "'");
            if (!alive() || bindGen != bindGeneration_ || layerGen != layers_[layer].generation)
                return false;
        }
    }
    return true;
}

void Animator::takeTransition(int layer, double previousTime)
{
    LayerRun& l = layers_[layer];
    if (l.current.state < 0)
        return;
    const bool fading = l.next.state >= 0;
    const StateRun& current = states_[layer][l.current.state];
    // Transitions from any state first, then those from the playing state;
    // during a cross-fade only the former may interrupt it.
    for (int pass = 0; pass < 2; ++pass)
        for (const TransitionRun& t : transitions_[layer])
        {
            if (!t.usable || (pass == 0) != (t.from < 0))
                continue;
            if (pass == 1 && (fading || t.from != l.current.state))
                continue;
            const AnimatorTransition& def = *t.source;
            // Keeps a transition from any state from restarting the state it leads to while its
            // conditions stay true.
            if (t.to == l.current.state && !def.canTransitionToSelf)
                continue;
            if (fading && t.to == l.next.state)
                continue;
            if (!def.hasExitTime && def.conditions.empty())
                continue; // would fire on every step
            if (def.hasExitTime && !exitReached(previousTime, l.current.time, def.exitTime, current.loop))
                continue;
            if (!conditionsHold(t))
                continue;
            // Cleared when the transition is taken, so a trigger that was set early waits for the
            // exit time.
            consumeTriggers(t);
            startState(layer, t.to, def.offset, def.duration);
            return;
        }
}

// All conditions must hold, and an empty list does, leaving the exit time to decide. Called for
// usable transitions, whose parameter indices are valid.
bool Animator::conditionsHold(const TransitionRun& t) const
{
    const auto& conditions = t.source->conditions;
    const auto& defs = bound_->parameters();
    for (size_t i = 0; i < conditions.size(); ++i)
    {
        const AnimatorCondition& c = conditions[i];
        const ParamValue& v = params_[t.parameters[i]];
        const AnimatorParameterType type = defs[t.parameters[i]].type;
        const bool isBool = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        const double value =
            isBool ? (v.b ? 1.0 : 0.0) : (type == AnimatorParameterType::Int ? double(v.i) : double(v.f));
        bool ok = false;
        switch (c.mode)
        {
        case ConditionMode::If: ok = value != 0.0; break;
        case ConditionMode::IfNot: ok = value == 0.0; break;
        case ConditionMode::Greater: ok = value > c.threshold; break;
        case ConditionMode::Less: ok = value < c.threshold; break;
        case ConditionMode::Equals:
            // An integer is compared with the rounded threshold: 2.6 counts as 3.
            ok = type == AnimatorParameterType::Int ? v.i == int(std::lround(c.threshold)) : value == c.threshold;
            break;
        case ConditionMode::NotEqual:
            ok = type == AnimatorParameterType::Int ? v.i != int(std::lround(c.threshold)) : value != c.threshold;
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

void Animator::consumeTriggers(const TransitionRun& t)
{
    const auto& defs = bound_->parameters();
    for (int p : t.parameters)
        if (defs[p].type == AnimatorParameterType::Trigger)
            params_[p].b = false;
}

// --- Pose ----------------------------------------------------------------------

int Animator::bindPart(const std::string& partName, const AnimationClip& clip)
{
    // Parts are shared by name across clips, so the rest pose is recorded once and not taken from
    // an already animated pose.
    for (size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].name == partName)
            return int(i);
    Transform* t = partName.empty() ? &transform() : FindDeepChild(transform(), partName);
    if (!t)
    {
        warnOnce("part:" + partName, label() + ": clip '" + clip.name + "' animates '" + partName +
                                         "', which is not below '" + gameObject().name() + "'");
        return -1;
    }
    PartBinding b;
    b.name = partName;
    b.target = Ref<Transform>(t);
    // The pose the part has before it is first animated is its rest pose:
    // properties no layer animates return to it.
    b.restPosition = b.position = t->localPosition();
    b.restRotation = b.rotation = t->localRotation();
    b.restScale = b.scale = t->localScale();
    parts_.push_back(std::move(b));
    return int(parts_.size()) - 1;
}

// Finds the parts of a clip by name on first use and remembers them in channel order, with -1 for
// a part that was not found.
const Animator::ClipBinding& Animator::bindingOf(const std::shared_ptr<const AnimationClip>& clip)
{
    for (const ClipBinding& b : clipBindings_)
        if (b.clip == clip)
            return b;
    ClipBinding b;
    b.clip = clip;
    for (const AnimationChannel& c : clip->channels())
        b.parts.push_back(bindPart(c.part, *clip));
    clipBindings_.push_back(std::move(b));
    return clipBindings_.back();
}

void Animator::blendClip(int layer, const Playback& p, float weight)
{
    if (weight <= 0.0f || p.state < 0)
        return;
    const StateRun& r = states_[layer][p.state];
    if (!r.clip || r.clip->channels().empty())
        return;
    const ClipBinding& b = bindingOf(r.clip);
    AnimatorStateInfo info;
    info.normalizedTime = p.time;
    info.length = r.clip->length;
    info.loop = r.loop;
    const float t = info.clipTime();
    const auto& channels = r.clip->channels();
    for (size_t i = 0; i < channels.size(); ++i)
    {
        if (b.parts[i] < 0)
            continue;
        PartBinding& part = parts_[b.parts[i]];
        const int k = propertyIndex(channels[i].property);
        const Vec3 v = channels[i].evaluate(t);
        const bool first = part.layerWeight[k] <= 0.0f;
        part.layerWeight[k] += weight;
        // Running weighted average of the clips this layer mixes.
        const float share = weight / part.layerWeight[k];
        // Weights 0.75 and then 0.25 give shares 1 and 0.25, so the result is 0.75 of the first
        // and 0.25 of the second. Rotations mix by slerp, as averaging Euler angles would go wrong
        // across 360 degrees.
        if (k == 1)
            part.layerRotation = first ? Quat::euler(v) : Quat::slerp(part.layerRotation, Quat::euler(v), share);
        else
            part.layerValue[k] = first ? v : Vec3::lerpUnclamped(part.layerValue[k], v, share);
    }
}

void Animator::writePose()
{
    for (PartBinding& p : parts_)
    {
        p.position = p.restPosition;
        p.rotation = p.restRotation;
        p.scale = p.restScale;
    }
    for (int l = 0; l < layerCount(); ++l)
    {
        const LayerRun& run = layers_[l];
        if (run.weight <= 0.0f || run.current.state < 0)
            continue;
        // Cleared per layer, since a weight of 0 is how blendClip knows the first clip of a mix.
        for (PartBinding& p : parts_)
            p.layerWeight[0] = p.layerWeight[1] = p.layerWeight[2] = 0.0f;
        const float fade = run.next.state >= 0 ? transitionProgress(l) : 0.0f;
        blendClip(l, run.current, 1.0f - fade);
        blendClip(l, run.next, fade);
        // Each layer overrides the ones below by its weight.
        for (PartBinding& p : parts_)
        {
            for (int k = 0; k < 3; ++k)
            {
                if (p.layerWeight[k] <= 0.0f)
                    continue;
                // The bit is not cleared here: once animated, a property goes on being written and
                // returns to rest, while one no clip has animated stays free for other code.
                p.written |= uint8_t(1u << k);
                // A part that just the outgoing clip animates has weight 0.25 when a fade is three
                // quarters done, so it moves gradually towards what lies below.
                const float w = std::min(1.0f, p.layerWeight[k]) * run.weight;
                const bool whole = w >= 1.0f;
                if (k == 1)
                    p.rotation = whole ? p.layerRotation : Quat::slerp(p.rotation, p.layerRotation, w);
                else
                {
                    Vec3& value = k == 0 ? p.position : p.scale;
                    value = whole ? p.layerValue[k] : Vec3::lerp(value, p.layerValue[k], w);
                }
            }
        }
    }
    for (PartBinding& p : parts_)
    {
        Transform* t = p.target.get();
        if (!t || !p.written)
            continue;
        if (p.written & 1u)
            t->setLocalPosition(p.position);
        if (p.written & 2u)
            t->setLocalRotation(p.rotation);
        if (p.written & 4u)
            t->setLocalScale(p.scale);
    }
}

// --- Logging -------------------------------------------------------------------

bool Animator::warnOnce(std::string key, std::string_view message)
{
    // Keys are remembered per animator, so a problem met on every frame is logged once. Different
    // callers share the key of a missing parameter.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end())
        return false;
    warned_.push_back(std::move(key));
    Log::warning(message);
    return true;
}

std::string Animator::label() const { return "Animator on '" + gameObject().name() + "'"; }

} // namespace hf
