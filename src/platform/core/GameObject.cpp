/*
 * Carries activation through the object tree and drives component callbacks from it. setActive()
 * changes the object's own flag, and refreshActiveInHierarchy() then derives the effective state,
 * wakes or refreshes components and recurses into children. While the scene has a batch open,
 * waking is put off by queuing the object in the scene's pending list.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace hf
{

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), instanceId_(scene.runtime().nextInstanceId()), name_(std::move(name)), transform_(*this)
{}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer)
{
    if (layer < 0 || layer > 31)
    {
        Log::error("GameObject::setLayer: layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0..31");
        return;
    }
    if (layer_ == layer)
        return;
    layer_ = layer;
    transform_.notifyWatcher();
}

void GameObject::setActive(bool active)
{
    // Calls on a destroyed object are ignored, so it can't be reactivated.
    if (active == activeSelf_ || destroyed_)
        return;
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    hierarchyActivationChanged(was);
}

void GameObject::hierarchyActivationChanged(bool /*wasActiveInHierarchy*/) { refreshActiveInHierarchy(); }

void GameObject::refreshActiveInHierarchy()
{
    const Transform* parent = transform_.parent();
    bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
    bool now = activeSelf_ && parentActive && !destroyed_;
    // Children depend on this object only through this value, so an unchanged one ends the walk.
    // Switching a child off under an inactive parent stops here, for example.
    if (now == activeInHierarchy_)
        return;
    // Must be stored before the callbacks and the recursion, since both the components and the
    // children read it.
    activeInHierarchy_ = now;
    if (now)
    {
        if (scene_->batchOpen())
            scene_->pendingAwake_.push_back(this);
        else
            awakeComponents();
    }
    Runtime& rt = scene_->runtime();
    // Indexed because callbacks may add components and reallocate the vector. Components just
    // awoken above were already refreshed, so refreshRunnable() finds no change for them.
    for (size_t i = 0; i < components_.size(); ++i)
    {
        Component& c = *components_[i];
        c.refreshRunnable();
        if (!now)
            rt.sequences().stopAll(c);
    }
    // Copy: callbacks above may reparent.
    std::vector<Transform*> children = transform_.children();
    for (Transform* child : children)
        child->gameObject().refreshActiveInHierarchy();
}

void GameObject::attach(std::unique_ptr<Component> component, uint32_t phases)
{
    Component& c = *component;
    c.owner_ = this;
    c.phases_ = phases;
    components_.push_back(std::move(component));
    scene_->runtime().registerComponent(c);
    // If the batch is open or the object inactive, the component stays unawoken until
    // awakeComponents() reaches it.
    if (!scene_->batchOpen() && activeInHierarchy_ && !destroyed_)
    {
        c.awoken_ = true;
        c.awake();
        c.refreshRunnable();
    }
}

void GameObject::awakeComponents()
{
    // Index loop: awake() may add components, which are then awoken here too.
    for (size_t i = 0; i < components_.size(); ++i)
    {
        // Tested on each pass because an earlier awake() may have deactivated or destroyed this
        // object. The remaining components keep awoken_ false and can be picked up by a later
        // activation.
        if (!activeInHierarchy_ || destroyed_)
            return;
        Component& c = *components_[i];
        // Makes repeated calls harmless: a component awoken by attach() or an earlier pass is not
        // awoken again.
        if (c.awoken_ || c.destroyed_)
            continue;
        c.awoken_ = true;
        c.awake();
        c.refreshRunnable();
    }
}

bool GameObject::sendMessage(std::string_view method, const std::any& argument)
{
    bool any = false;
    // The operation may add components, so the loop uses an index and reads the size afresh.
    for (size_t i = 0; i < components_.size(); ++i)
    {
        Component& c = *components_[i];
        if (!c.destroyed_ && c.callMethod(method, argument))
            any = true;
    }
    return any;
}

// Counts the parentless objects listed before this one. With roots A and C and a child B of A
// between them, C gets 1. An object not in the scene's list gives -1.
int GameObject::rootIndex() const
{
    int index = 0;
    for (auto& o : scene_->objects())
    {
        if (o.get() == this)
            return index;
        if (!o->transform().parent())
            ++index;
    }
    return -1;
}

} // namespace hf
