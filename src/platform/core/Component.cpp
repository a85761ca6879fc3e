/*
 * Implements the part of a component that tracks whether it may run, and forwards its timed work
 * to the runtime. Activation changes from setEnabled() or the owning object meet in
 * refreshRunnable(), which fires the enable and disable callbacks. Named operations are kept in a
 * small list here, while sequences and delayed calls are held by the runtime and keyed by this
 * component. Most calls go through owner_, so the component must be attached first.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace hf
{

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Runtime& Component::runtime() const { return owner_->scene().runtime(); }
const Clock& Component::time() const { return runtime().clock(); }

void Component::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    refreshRunnable();
}

void Component::refreshRunnable()
{
    if (destroyed_)
        return;
    // Before awake() this stays false, so enabling a component early only records the flag and
    // fires no callback.
    bool runnable = awoken_ && enabled_ && owner_->activeInHierarchy();
    if (runnable == runnable_)
        return;
    // Stored before the callbacks, so a nested call made from onEnable() or onDisable() compares
    // against the new state and doesn't repeat them.
    runnable_ = runnable;
    if (runnable)
    {
        onEnable();
        // Later re-enables skip this once start() has run or is already queued, which keeps
        // start() to a single call.
        if (!started_ && !queuedForStart_)
            runtime().queueStart(*this);
    }
    else
    {
        onDisable();
    }
}

SequenceHandle Component::startSequence(Sequence sequence, std::string name)
{
    // Tests the object's activation, not enabled_, so a disabled component on an active object can
    // still start sequences.
    if (destroyed_ || !owner_->activeInHierarchy())
    {
        Log::warning("sequence '" + name + "' not started: '" + owner_->name() + "' is inactive");
        return {};
    }
    return runtime().sequences().start(*this, std::move(sequence), std::move(name));
}

void Component::stopSequence(std::string_view name) { runtime().sequences().stop(*this, name); }
void Component::stopSequence(SequenceHandle handle) { runtime().sequences().stop(handle); }
void Component::stopAllSequences() { runtime().sequences().stopAll(*this); }

void Component::registerMethod(std::string name, std::function<void()> fn)
{
    // Wraps the plain function in the general signature; a message argument is accepted and
    // dropped.
    registerMethod(std::move(name), Method([f = std::move(fn)](const std::any&) { f(); }));
}

void Component::registerMethod(std::string name, Method fn)
{
    // Names are unique per component: registering one again replaces its function and keeps its
    // place.
    for (auto& m : methods_)
        if (m.name == name)
        {
            m.fn = std::move(fn);
            return;
        }
    methods_.push_back({std::move(name), std::move(fn)});
}

bool Component::hasMethod(std::string_view name) const
{
    for (auto& m : methods_)
        if (m.name == name)
            return true;
    return false;
}

bool Component::callMethod(std::string_view name, const std::any& argument)
{
    for (auto& m : methods_)
        if (m.name == name)
        {
            // Copy: the operation may register more methods.
            Method fn = m.fn;
            fn(argument);
            return true;
        }
    return false;
}

void Component::invoke(std::string_view method, float delaySeconds) { invokeRepeating(method, delaySeconds, 0.0f); }

void Component::invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds)
{
    // Checked at scheduling time, so a misspelt name is logged here and nothing is queued.
    if (!hasMethod(method))
    {
        Log::warning("Invoke: '" + std::string(typeName()) + "' on '" + owner_->name() + "' has no operation named '" +
                     std::string(method) + "'");
        return;
    }
    runtime().addInvoke(*this, std::string(method), delaySeconds, repeatSeconds);
}

void Component::cancelInvoke(std::string_view method) { runtime().cancelInvokes(*this, method); }
void Component::cancelInvoke() { runtime().cancelInvokes(*this); }
bool Component::isInvoking(std::string_view method) const { return runtime().isInvoking(*this, method); }
bool Component::isInvoking() const { return runtime().isInvoking(*this); }

} // namespace hf
