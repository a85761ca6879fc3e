#pragma once
// The shareable description an animator runs: parameters with defaults,
// layers with default weights, each layer's states (clip, speed, loop) and
// the transitions between them. Many animators may run one controller; their
// running values live in hf::Animator.
//
// Edit a controller only through its methods: every edit bumps revision(),
// and the animators running it rebind on their next step.
//
// AnimatorOverrideController pairs a base controller with clip replacements
// by original clip name (a sword's swing replacing the fist's swing clip in
// the same arms controller).
#include "platform/animation/AnimationClip.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hf
{

// FNV-1a of a parameter or state name; stable across runs, so game code may
// take the hash once and use it every frame.
constexpr int32_t animatorHash(std::string_view name)
{
    uint32_t h = 2166136261u;
    for (char c : name)
    {
        h ^= uint8_t(c);
        h *= 16777619u;
    }
    return int32_t(h);
}

enum class AnimatorParameterType
{
    Float,
    Int,
    Bool,
    Trigger,
};

struct AnimatorParameter
{
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
    int32_t hash = 0;
};

enum class ConditionMode
{
    If,       // bool or trigger is set
    IfNot,    // bool is clear
    Greater,  // float or int > threshold
    Less,     // float or int < threshold
    Equals,   // int == threshold
    NotEqual, // int != threshold
};

struct AnimatorCondition
{
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition
{
    std::string from; // empty: from any state of the layer
    std::string to;
    std::vector<AnimatorCondition> conditions; // all must hold
    bool hasExitTime = false;
    // Normalised time of the source state at which the transition may fire.
    // Below 1 on a looping state it is checked once per loop pass.
    float exitTime = 1.0f;
    float duration = 0.0f;            // cross-fade, seconds
    float offset = 0.0f;              // normalised start time of the destination
    bool canTransitionToSelf = false; // for transitions from any state
};

struct AnimatorState
{
    std::string name;
    std::shared_ptr<const AnimationClip> clip; // may be empty: a state that only holds time
    float speed = 1.0f;
    // Unset: the clip's own loop flag.
    std::optional<bool> loop;
    // Name of a float parameter that multiplies `speed` ("Equip Speed").
    std::string speedParameter;
    int32_t hash = 0;
};

struct AnimatorLayer
{
    std::string name;
    float defaultWeight = 1.0f;
    std::vector<AnimatorState> states;
    int defaultState = 0; // index into states
    std::vector<AnimatorTransition> transitions;
};

class AnimatorController
{
public:
    AnimatorController() = default;
    explicit AnimatorController(std::string name) : name_(std::move(name)) {}

    static std::shared_ptr<AnimatorController> make(std::string name = {})
    {
        return std::make_shared<AnimatorController>(std::move(name));
    }

    const std::string& name() const { return name_; }
    uint32_t revision() const { return revision_; }

    // Parameters. A name used twice keeps the first definition.
    AnimatorController& addFloat(std::string name, float defaultValue = 0.0f);
    AnimatorController& addInt(std::string name, int defaultValue = 0);
    AnimatorController& addBool(std::string name, bool defaultValue = false);
    AnimatorController& addTrigger(std::string name);
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    int parameterIndex(int32_t hash) const;

    // Layers and states. Returns the index of the new layer.
    int addLayer(std::string name, float defaultWeight = 1.0f);
    // Adds a state to a layer; the first state of a layer is its default.
    AnimatorController& addState(int layer, AnimatorState state);
    AnimatorController& addState(int layer, std::string name, std::shared_ptr<const AnimationClip> clip,
                                 float speed = 1.0f, std::string speedParameter = {});
    AnimatorController& setDefaultState(int layer, std::string_view stateName);
    AnimatorController& addTransition(int layer, AnimatorTransition transition);
    // On conditions alone; `from` empty: from any state.
    AnimatorController& addTransition(int layer, std::string from, std::string to,
                                      std::vector<AnimatorCondition> conditions, float durationSeconds = 0.0f);
    // When `from` reaches its exit time (and the conditions, if any, hold).
    AnimatorController& addExitTransition(int layer, std::string from, std::string to, float exitTime = 1.0f,
                                          float durationSeconds = 0.0f, std::vector<AnimatorCondition> conditions = {});
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    int layerIndex(std::string_view name) const;
    int stateIndex(int layer, int32_t hash) const;

    // Every distinct clip of every state, in layer and state order.
    std::vector<std::shared_ptr<const AnimationClip>> clips() const;

private:
    AnimatorController& addParameter(AnimatorParameter p);
    bool validLayer(int layer, std::string_view what) const;

    std::string name_;
    uint32_t revision_ = 0;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
};

struct ClipOverride
{
    std::string original;                      // name of the clip the controller's states use
    std::shared_ptr<const AnimationClip> clip; // empty: back to the original
};

class AnimatorOverrideController
{
public:
    explicit AnimatorOverrideController(std::shared_ptr<const AnimatorController> base = {})
        : controller_(std::move(base))
    {}

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    void setController(std::shared_ptr<const AnimatorController> base) { controller_ = std::move(base); }

    // Replaces (or with an empty clip, clears) the override of one original clip.
    void set(std::string_view originalClipName, std::shared_ptr<const AnimationClip> clip);
    std::shared_ptr<const AnimationClip> get(std::string_view originalClipName) const;
    const std::vector<ClipOverride>& overrides() const { return overrides_; }

private:
    std::shared_ptr<const AnimatorController> controller_;
    std::vector<ClipOverride> overrides_;
};

} // namespace hf
