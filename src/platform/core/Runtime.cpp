/*
 * Drives each frame in a fixed order: clock, starts, fixed steps, updates, sequences, invokes,
 * late updates, rendering, then destruction and scene loading. Components sit as raw pointers in
 * one list per phase they ask for, and wait in a start queue before their first call. Destruction
 * has two stages: marking makes handles read as absent at once, while callbacks and freeing wait
 * for flushDestroyed. That flush must drop the raw pointers from the phase and invoke lists before
 * it frees what they point to.
 */
#include "platform/core/Runtime.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <algorithm>

namespace hf
{

Runtime::Runtime(RuntimeConfig config) : config_(std::move(config)), scenes_(std::make_unique<SceneManager>(*this))
{
    // The random source is process-wide, so constructing another Runtime reseeds the draws of an
    // existing one.
    Random::setSeed(config_.seed);
}

Runtime::~Runtime()
{
    // Quit callbacks and scene unloading run while the services and sequences still exist.
    // Services then go last-added first, so a later one may still use an earlier one as it is
    // destroyed.
    shutdown();
    scenes_.reset();
    sequences_.stopEverything();
    while (!services_.empty())
        services_.pop_back();
}

void Runtime::shutdown()
{
    if (shutDown_)
        return;
    // Set before any callback, so a nested call, or the destructor's call after an explicit one,
    // returns at once.
    shutDown_ = true;
    scenes_->forEachScene([](Scene& s) {
        for (auto& o : s.objects())
            for (auto& c : o->components())
                if (c->awoken_ && !c->destroyed_)
                    c->onApplicationQuit();
    });
    for (auto& s : services_)
        s.service->onQuit();
    scenes_->unloadAll();
}

void Runtime::registerComponent(Component& c)
{
    ++live_;
    if (c.phases_ & PhaseFixedUpdate)
        fixedUpdates_.push_back(&c);
    if (c.phases_ & PhaseUpdate)
        updates_.push_back(&c);
    if (c.phases_ & PhaseLateUpdate)
        lateUpdates_.push_back(&c);
}

void Runtime::queueStart(Component& c)
{
    c.queuedForStart_ = true;
    // The queue holds a weak handle, so a component destroyed before its turn reads as null and is
    // skipped.
    startQueue_.emplace_back(c);
}

void Runtime::runStarts()
{
    // Starts may create objects whose starts are due before the same update.
    while (!startQueue_.empty())
    {
        // The batch is moved out because start() may queue more and reallocate the queue; the
        // outer loop then picks those up.
        std::vector<Ref<Component>> batch = std::move(startQueue_);
        startQueue_.clear();
        for (auto& ref : batch)
        {
            Component* c = ref.get();
            if (!c)
                continue;
            c->queuedForStart_ = false;
            if (c->started_ || !c->runnable_)
                continue; // re-queued when it becomes runnable
            // Set before the call, so a component queued again from inside its own start() is not
            // started twice.
            c->started_ = true;
            c->start();
        }
    }
}

void Runtime::runPhase(std::vector<Component*>& list, void (Component::*fn)())
{
    // Components added during the phase wait for the next one: they have not
    // started yet anyway.
    const size_t n = list.size();
    // Indexing survives the list reallocating when a callback adds a component. Destroyed
    // components stay listed until the flush, which is why the flags are checked right before each
    // call.
    for (size_t i = 0; i < n; ++i)
    {
        Component* c = list[i];
        if (c->runnable_ && c->started_ && !c->destroyed_)
            (c->*fn)();
    }
}

void Runtime::runFixedStep()
{
    // Repeated on every step so that objects created in one fixed step have started before the
    // next one's fixedUpdate.
    runStarts();
    runPhase(fixedUpdates_, &Component::fixedUpdate);
    scenes_->forEachScene([](Scene& s) { s.forEachSystem(&SceneSystem::fixedStep); });
    sequences_.runFixedStepPass();
}

void Runtime::runUpdate()
{
    runStarts();
    runPhase(updates_, &Component::update);
}

void Runtime::runLateUpdate()
{
    runPhase(lateUpdates_, &Component::lateUpdate);
    scenes_->forEachScene([](Scene& s) { s.forEachSystem(&SceneSystem::afterLateUpdate); });
}

void Runtime::frame(double unscaledDelta)
{
    clock_.beginFrame(unscaledDelta);
    for (size_t i = 0; i < services_.size(); ++i)
        services_[i].service->beginFrame();
    runStarts();
    // Runs zero or more times per frame, as the clock decides, so per-frame work does not belong
    // in a fixed step.
    while (clock_.beginFixedStep())
    {
        runFixedStep();
        clock_.endFixedStep();
    }
    runUpdate();
    sequences_.runFramePass();
    runInvokes();
    scenes_->forEachScene([](Scene& s) { s.forEachSystem(&SceneSystem::afterUpdate); });
    runLateUpdate();
    for (size_t i = 0; i < services_.size(); ++i)
        services_[i].service->render();
    sequences_.runEndOfFramePass();
    // Comes after rendering and the end-of-frame pass, so objects destroyed during the frame keep
    // their memory until the phase loops are done with them. A pending scene load is applied only
    // afterwards.
    flushDestroyed();
    scenes_->applyPendingLoad();
    for (size_t i = 0; i < services_.size(); ++i)
        services_[i].service->endFrame();
}

// --- Destruction -------------------------------------------------------------

void Runtime::queueDestroy(GameObject& o, float delay)
{
    if (!o.alive())
        return;
    if (delay > 0.0f)
    {
        // The weak handle lets the entry lapse if the object dies before the delay ends. A delay
        // of zero or less skips this list and marks the object now.
        delayedDestroys_.push_back({Ref<GameObject>(o), {}, clock_.timeAsDouble() + delay});
        return;
    }
    markDestroyed(o, true);
}

void Runtime::queueDestroy(Component& c, float delay)
{
    if (!c.alive())
        return;
    if (delay > 0.0f)
    {
        delayedDestroys_.push_back({{}, Ref<Component>(c), clock_.timeAsDouble() + delay});
        return;
    }
    c.destroyed_ = true;
    c.life_.kill();
    destroyedComponents_.push_back(&c);
}

void Runtime::markDestroyed(GameObject& o, bool isRoot)
{
    // Stops an object being listed twice, and skips a subtree that was already destroyed on its
    // own.
    if (o.destroyed_)
        return;
    o.destroyed_ = true;
    o.life_.kill();
    for (auto& c : o.components_)
    {
        c->destroyed_ = true;
        c->life_.kill();
    }
    // Only the root is queued, because retire and collectDestroyed walk down to the children
    // themselves.
    if (isRoot)
        destroyedObjects_.push_back(&o);
    for (Transform* child : o.transform().children())
        markDestroyed(child->gameObject(), false);
}

// Children first, so a parent's onDestroy sees its children already gone.
void Runtime::retire(GameObject& o)
{
    // Copied because callbacks may change the hierarchy during the walk.
    std::vector<Transform*> children = o.transform().children();
    for (Transform* child : children)
        retire(child->gameObject());
    for (size_t i = 0; i < o.components().size(); ++i)
        retireComponent(*o.components()[i]);
}

void Runtime::retireComponent(Component& c)
{
    // A component can be reached both by itself and through its object; this keeps its callbacks
    // to one run.
    if (c.retired_)
        return;
    c.retired_ = true;
    sequences_.stopAll(c);
    cancelInvokes(c);
    if (c.runnable_)
    {
        c.runnable_ = false;
        c.onDisable();
    }
    // A component that never awoke gets no onDestroy, which keeps the two calls paired.
    if (c.awoken_)
        c.onDestroy();
}

void Runtime::flushDestroyed()
{
    const double now = clock_.timeAsDouble();
    for (size_t i = 0; i < delayedDestroys_.size();)
    {
        if (delayedDestroys_[i].due > now)
        {
            ++i;
            continue;
        }
        // Moved out before the erase shifts the list. The index stays put, since the next entry
        // slides into this slot.
        DelayedDestroy d = std::move(delayedDestroys_[i]);
        delayedDestroys_.erase(delayedDestroys_.begin() + long(i));
        if (GameObject* o = d.object.get())
            queueDestroy(*o, 0.0f);
        if (Component* c = d.component.get())
            queueDestroy(*c, 0.0f);
    }
    if (destroyedObjects_.empty() && destroyedComponents_.empty())
        return;
    // Callbacks may destroy more; loop until nothing new is queued.
    std::vector<Scene*> touched;
    std::vector<GameObject*> dead;
    while (!destroyedObjects_.empty() || !destroyedComponents_.empty())
    {
        // Taking the lists into locals lets callbacks queue further destruction into empty ones,
        // which the next pass handles.
        std::vector<GameObject*> objects = std::move(destroyedObjects_);
        destroyedObjects_.clear();
        std::vector<Component*> components = std::move(destroyedComponents_);
        destroyedComponents_.clear();
        dead.clear();
        for (GameObject* o : objects)
        {
            retire(*o);
            if (std::find(touched.begin(), touched.end(), &o->scene()) == touched.end())
                touched.push_back(&o->scene());
            collectDestroyed(*o, dead);
        }
        // What goes is known: a scene of many objects is not searched for it.
        std::sort(dead.begin(), dead.end());
        // A child destroyed before its parent is collected twice, once as its own root and once
        // under the parent. Without this, its components would be subtracted from live_ twice.
        dead.erase(std::unique(dead.begin(), dead.end()), dead.end());
        for (Component* c : components)
            retireComponent(*c);
        // Must come before any erasing or freeing: it reads destroyed_ through the raw pointers it
        // removes.
        forgetDestroyed();
        for (Component* c : components)
        {
            // Singly destroyed components leave their owner first, while the owner still exists.
            // For a dying object with three components, one of them also destroyed alone, live_
            // drops by 1 here and by 2 below.
            auto& list = c->owner_->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end())
            {
                list.erase(it);
                --live_;
            }
        }
        for (GameObject* o : dead)
            live_ -= o->components().size();
        for (Scene* s : touched)
            s->freeDestroyed(dead);
        touched.clear();
    }
}

void Runtime::collectDestroyed(GameObject& o, std::vector<GameObject*>& out)
{
    if (!o.destroyed_)
        return;
    out.push_back(&o);
    for (Transform* child : o.transform().children())
        collectDestroyed(child->gameObject(), out);
}

void Runtime::forgetDestroyed()
{
    auto prune = [](std::vector<Component*>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](Component* c) { return c->destroyed_; }), list.end());
    };
    prune(fixedUpdates_);
    prune(updates_);
    prune(lateUpdates_);
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const Invocation& i) { return i.cancelled || i.owner->destroyed_; }),
                   invokes_.end());
}

// --- Invoke ------------------------------------------------------------------

void Runtime::addInvoke(Component& owner, std::string method, float delay, float repeat)
{
    // Recording the current frame means that even a zero delay fires no earlier than the next
    // frame. A repeat of zero marks a one-shot call.
    invokes_.push_back({&owner, std::move(method), clock_.timeAsDouble() + std::max(0.0f, delay),
                        std::max(0.0f, repeat), clock_.frameCount(), false});
}

void Runtime::cancelInvokes(const Component& owner, std::string_view method)
{
    // Only flags the entry, because this may run from inside runInvokes, where erasing would shift
    // the entries being walked.
    for (auto& i : invokes_)
        if (i.owner == &owner && i.method == method)
            i.cancelled = true;
}

void Runtime::cancelInvokes(const Component& owner)
{
    for (auto& i : invokes_)
        if (i.owner == &owner)
            i.cancelled = true;
}

bool Runtime::isInvoking(const Component& owner, std::string_view method) const
{
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](auto& i) { return i.owner == &owner && i.method == method && !i.cancelled; });
}

bool Runtime::isInvoking(const Component& owner) const
{
    return std::any_of(invokes_.begin(), invokes_.end(), [&](auto& i) { return i.owner == &owner && !i.cancelled; });
}

void Runtime::runInvokes()
{
    // The small margin keeps a call from slipping a frame when rounding puts its due time just
    // above the clock.
    const double now = clock_.timeAsDouble() + 1e-6;
    const uint64_t frame = clock_.frameCount();
    const size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i)
    {
        Invocation& inv = invokes_[i];
        if (inv.cancelled || inv.owner->destroyed_ || inv.armedFrame >= frame || now < inv.due)
            continue;
        // The due time is left alone, so an overdue call fires on the first pass after the object
        // is active again.
        if (!inv.owner->gameObject().activeInHierarchy())
            continue; // held while inactive
        // Advances from the due time rather than from now, so lateness does not add up: due at 1.0
        // with a repeat of 0.5 and run at 1.03, the next is due at 1.5. An entry fires at most
        // once per pass, so a long frame is caught up over later ones.
        if (inv.repeat > 0.0)
            inv.due += inv.repeat;
        else
            inv.cancelled = true;
        Component* owner = inv.owner;
        std::string method = inv.method; // the call may grow the list
        owner->callMethod(method);
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invocation& i) { return i.cancelled; }),
                   invokes_.end());
}

} // namespace hf
