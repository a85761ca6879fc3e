#pragma once
// Runs an AnimatorController on a scene object: parameter values, layer
// weights, the playing state of each layer, cross-fades, animation events and
// the pose of the object's animated parts.
//
// Stepped once per frame by the scene's AnimatorSystem after update() and the
// frame's timed sequences, so parameters set and states switched in update()
// take effect in the same frame. Order within a step, per layer: advance the
// playing state(s), fire the events crossed, finish a cross-fade that is
// done, take at most one transition; then the pose of every layer is blended
// and written to the parts.
//
// Time. A state's normalised time counts clip passes: 0 at the start, 1 at
// the end of the first pass, 2.5 halfway through the third. It keeps counting
// past 1 on a state that does not loop (the pose holds the last frame).
//
// Switching. play() to the state a layer already plays (or is fading into)
// keeps it running from where it is: callers may re-issue a switch every
// frame. Only an explicit normalised time restarts or moves it.
//
// Events fire once per pass at their time while their state plays on a layer
// of weight above 0 (both states fire during a cross-fade), including passes
// wrapped within one frame, and call GameObject::sendMessage(function,
// argument). A function no component handles is logged once per animator.
//
// Overrides replace a state's clip by the replaced clip's name, at run time;
// states keep playing, only the clip they read changes.
//
// Deactivating the object resets the animator to its defaults on the next
// activation unless keepStateOnDisable is set.
#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hf
{

struct AnimatorStateInfo
{
    std::string_view name; // empty when the layer plays nothing
    int32_t hash = 0;
    double normalizedTime = 0.0;
    float length = 0.0f; // seconds of the clip, 0 without one
    float speed = 0.0f;  // effective: animator × state × speed parameter
    bool loop = false;

    bool valid() const { return !name.empty(); }
    // Seconds into the clip: wrapped when looping, held at the ends otherwise.
    float clipTime() const;
};

class Animator : public Component
{
    HF_COMPONENT(Animator)

public:
    // --- Fields set on the object ---
    // Bound at awake; a later assignment takes effect at the next step (or
    // at once through setController()).
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;
    bool unscaledTime = false; // step with unscaled time (menus while paused)
    bool applyPose = true;     // write clip channels to the parts
    bool keepStateOnDisable = false;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Controller and clips. A different controller resets every value to its
    // defaults; applying an override set over the controller already running
    // only swaps clips.
    void setController(std::shared_ptr<const AnimatorController> c);
    void applyOverrides(const AnimatorOverrideController& overrides);
    void overrideClip(std::string_view originalClipName, std::shared_ptr<const AnimationClip> clip);
    void clearOverrides();
    // Distinct clips the states play now (overrides applied).
    std::vector<std::shared_ptr<const AnimationClip>> runtimeClips() const;
    // Length in seconds of the clip of that name among the runtime clips (or
    // of the clip overriding one of that name); 0, logged once, when none.
    float clipLength(std::string_view clipName);

    // --- Parameters (by name, or by animatorHash(name)) ---
    static constexpr int32_t stringToHash(std::string_view name) { return animatorHash(name); }
    void setFloat(std::string_view name, float value) { setFloat(animatorHash(name), value, name); }
    void setFloat(int32_t hash, float value) { setFloat(hash, value, {}); }
    float getFloat(std::string_view name) { return getFloat(animatorHash(name), name); }
    float getFloat(int32_t hash) { return getFloat(hash, {}); }
    void setInteger(std::string_view name, int value) { setInteger(animatorHash(name), value, name); }
    void setInteger(int32_t hash, int value) { setInteger(hash, value, {}); }
    int getInteger(std::string_view name) { return getInteger(animatorHash(name), name); }
    int getInteger(int32_t hash) { return getInteger(hash, {}); }
    // Bools; a trigger reads and writes as a bool too.
    void setBool(std::string_view name, bool value) { setBool(animatorHash(name), value, name); }
    void setBool(int32_t hash, bool value) { setBool(hash, value, {}); }
    bool getBool(std::string_view name) { return getBool(animatorHash(name), name); }
    bool getBool(int32_t hash) { return getBool(hash, {}); }
    // A trigger stays set until a transition that tests it is taken.
    void setTrigger(std::string_view name) { setBool(animatorHash(name), true, name); }
    void setTrigger(int32_t hash) { setBool(hash, true, {}); }
    void resetTrigger(std::string_view name) { setBool(animatorHash(name), false, name); }
    void resetTrigger(int32_t hash) { setBool(hash, false, {}); }

    // --- States ---
    // Layer -1: the first layer that has the state.
    void play(std::string_view stateName, int layer = -1, std::optional<float> normalizedTime = std::nullopt);
    void crossFade(std::string_view stateName, float durationSeconds, int layer = -1,
                   std::optional<float> normalizedTime = std::nullopt);

    int layerCount() const { return int(layers_.size()); }
    int getLayerIndex(std::string_view layerName) const;
    void setLayerWeight(int layer, float weight);
    float getLayerWeight(int layer) const;

    // The state a layer plays; during a cross-fade, the one fading out.
    AnimatorStateInfo currentStateInfo(int layer) const;
    // During a cross-fade, the state fading in; otherwise invalid.
    AnimatorStateInfo nextStateInfo(int layer) const;
    bool isInTransition(int layer) const;
    // 0 to 1 through the cross-fade; 0 when none.
    float transitionProgress(int layer) const;
    std::string_view currentStateName(int layer) const { return currentStateInfo(layer).name; }
    bool isInState(int layer, std::string_view stateName) const;
    double normalizedTime(int layer) const { return currentStateInfo(layer).normalizedTime; }
    // The highest layer of weight above 0 that plays a state, or -1: the one
    // whose state shows on top (for figures posed by the renderer).
    int topLayer() const;

    // One step of `deltaSeconds` (the system passes the frame time).
    void advance(float deltaSeconds);

private:
    friend class AnimatorSystem;

    struct ParamValue
    {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Playback
    {
        int state = -1;
        double time = 0.0;  // normalised
        bool fresh = false; // entered since the last step: events at its start time fire
    };
    struct LayerRun
    {
        float weight = 0.0f;
        Playback current;
        Playback next;
        float fadeDuration = 0.0f;
        float fadeElapsed = 0.0f;
        uint32_t generation = 0; // bumped by every change of state
    };
    struct PartBinding
    {
        std::string name;
        Ref<Transform> target;
        Vec3 restPosition, restScale;
        Quat restRotation;
        uint8_t written = 0; // properties animated at some point: written every step since
        // Blend scratch.
        Vec3 position, scale;
        Quat rotation;
        Vec3 layerValue[3];
        Quat layerRotation;
        float layerWeight[3] = {0, 0, 0};
    };
    struct StateRun
    {
        std::shared_ptr<const AnimationClip> clip; // overrides applied
        float length = 1.0f;                       // a state without a clip lasts 1 s
        bool loop = false;
        int speedParameter = -1;
    };
    struct TransitionRun
    {
        const AnimatorTransition* source = nullptr;
        int from = -1; // -1: any state
        int to = -1;
        std::vector<int> parameters; // per condition
        bool usable = false;         // target and parameters exist
    };
    struct ClipBinding
    {
        std::shared_ptr<const AnimationClip> clip; // held so the address stays unique
        std::vector<int> parts;                    // part per channel, -1 when missing
    };

    void setFloat(int32_t hash, float value, std::string_view name);
    float getFloat(int32_t hash, std::string_view name);
    void setInteger(int32_t hash, int value, std::string_view name);
    int getInteger(int32_t hash, std::string_view name);
    void setBool(int32_t hash, bool value, std::string_view name);
    bool getBool(int32_t hash, std::string_view name);
    ParamValue* parameter(int32_t hash, std::string_view name, AnimatorParameterType a, AnimatorParameterType b);

    bool ensureBound();
    void bind(bool keepValues);
    void resetToDefaults();
    void resolveClips();
    void resolveTransitions();
    AnimatorStateInfo infoOf(int layer, const Playback& p) const;
    float effectiveSpeed(int layer, int state) const;
    // Layer holding the state (and the state's index), or -1, logged once.
    int findState(std::string_view stateName, int layer, int& state);

    void startState(int layer, int state, double normalizedTime, float fadeSeconds);
    void stepLayer(int layer, float dt);
    double advancePlayback(int layer, Playback& p, float dt);
    bool fireEvents(int layer, int state, double from, double to, bool inclusiveStart);
    void takeTransition(int layer, double previousTime);
    bool conditionsHold(const TransitionRun& t) const;
    void consumeTriggers(const TransitionRun& t);

    void writePose();
    const ClipBinding& bindingOf(const std::shared_ptr<const AnimationClip>& clip);
    int bindPart(const std::string& partName, const AnimationClip& clip);
    void blendClip(int layer, const Playback& p, float weight);

    bool warnOnce(std::string key, std::string_view message);
    std::string label() const;

    std::shared_ptr<const AnimatorController> bound_;
    uint32_t boundRevision_ = 0;
    uint32_t bindGeneration_ = 0;
    bool resetOnEnable_ = false;
    uint64_t steppedFrame_ = ~uint64_t(0); // frame of the system's last step
    bool hasChannels_ = false;
    std::vector<ParamValue> params_;
    std::vector<LayerRun> layers_;
    std::vector<std::vector<StateRun>> states_;           // per layer, per state
    std::vector<std::vector<TransitionRun>> transitions_; // per layer
    std::vector<ClipOverride> overrides_;
    std::vector<PartBinding> parts_;
    std::vector<ClipBinding> clipBindings_;
    std::vector<std::string> warned_;
};

} // namespace hf
