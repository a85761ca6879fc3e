#pragma once
// Base of every behaviour attached to a scene object.
//
// Callbacks, in the order the runtime makes them (see Runtime.h for a frame):
//   awake()        the object is being created or activated for the first
//                  time; the whole template or scene batch it came with
//                  exists, fields set by the builder are in place. Once.
//   onEnable()     right after awake() and whenever the component becomes
//                  active and enabled again.
//   start()        before the component's first fixedUpdate/update, once,
//                  when it is active and enabled. Every object created in the
//                  same batch has been awoken.
//   fixedUpdate()  every physics step (Δt is the step length).
//   update()       every frame.
//   lateUpdate()   every frame, after every update() and the frame's
//                  timed sequences.
//   contacts       during the physics phase, after the step.
//   onDisable()    when it stops being active and enabled, and before
//                  onDestroy() if it was.
//   onDestroy()    when its object is destroyed (end of the frame), if awoken.
//   onApplicationQuit()  once, when the application is about to stop.
// Only the phases a class overrides are scheduled (see GameObject::addComponent).
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hf
{

class GameObject;
class Transform;
class Scene;
class Runtime;
class Clock;
class Collider;
struct Collision;
struct ControllerHit;

enum Phase : uint32_t
{
    PhaseFixedUpdate = 1u << 0,
    PhaseUpdate = 1u << 1,
    PhaseLateUpdate = 1u << 2,
};

class Component
{
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Runtime& runtime() const;
    const Clock& time() const;
    Liveness* liveness() const { return life_.get(); }
    bool alive() const { return life_.alive(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return runnable_; }
    // Type name for logs and the dump.
    virtual std::string_view typeName() const { return "Component"; }

    // --- Callbacks (called by the runtime only) ---
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onControllerColliderHit(const ControllerHit&) {}

    // --- Timed sequences ---
    // Runs the sequence at once up to its first wait. A named sequence can be
    // stopped by that name; all stop when the component is destroyed or its
    // object deactivated.
    SequenceHandle startSequence(Sequence sequence, std::string name = {});
    void stopSequence(std::string_view name);
    void stopSequence(SequenceHandle handle);
    void stopAllSequences();

    // --- Named operations, delayed calls and messages ---
    // An operation registered by name can be invoked later, repeated, or
    // reached by a message (animation events, UI bindings).
    using Method = std::function<void(const std::any& argument)>;
    void registerMethod(std::string name, std::function<void()> fn);
    void registerMethod(std::string name, Method fn);
    bool hasMethod(std::string_view name) const;
    bool callMethod(std::string_view name, const std::any& argument = {});

    void invoke(std::string_view method, float delaySeconds);
    void invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;
    bool isInvoking() const;

private:
    friend class GameObject;
    friend class Scene;
    friend class Runtime;
    void refreshRunnable();

    GameObject* owner_ = nullptr;
    LifeToken life_;
    uint32_t phases_ = 0;
    bool enabled_ = true;
    bool runnable_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool queuedForStart_ = false;
    bool destroyed_ = false;
    bool retired_ = false;
    struct NamedMethod
    {
        std::string name;
        Method fn;
    };
    std::vector<NamedMethod> methods_;
};

// Phase mask from the overrides a class declares.
template <class T>
constexpr uint32_t phaseMaskOf()
{
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), decltype(&Component::fixedUpdate)>)
        m |= PhaseFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::update), decltype(&Component::update)>)
        m |= PhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), decltype(&Component::lateUpdate)>)
        m |= PhaseLateUpdate;
    return m;
}

// For typeName(): HF_COMPONENT(GameManager) inside the class body.
#define HF_COMPONENT(Name)                                                                                             \
public:                                                                                                                \
    std::string_view typeName() const override { return #Name; }

} // namespace hf
