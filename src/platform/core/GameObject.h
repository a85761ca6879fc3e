/*
 * Holds an object's identity, activation state, transform and owned components, and offers typed
 * lookups over them. addComponent() builds a component, lets the caller fill it in and passes it
 * to attach(), which links it to the object and registers it with the runtime. Lookups match by
 * dynamic_cast and skip components marked destroyed. The parent and child searches walk the
 * transform tree and, unless told otherwise, pass over inactive objects.
 */
#pragma once
// A scene object: name, tag, layer, activation, a transform and components.
// Owned by its scene; reach it from elsewhere through Ref<GameObject>.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace hf
{

class Scene;

class GameObject
{
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Liveness* liveness() const { return life_.get(); }
    bool alive() const { return life_.alive(); }
    uint64_t instanceId() const { return instanceId_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    // True only if this object and its ancestors are switched on; activeSelf() reports just the
    // object's own flag. It is a stored value, updated when activation changes are propagated.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Adds a component; `init` sets its fields before awake() runs. Outside a
    // construction batch awake()/onEnable() run before this returns.
    template <class T, class Init>
    T& addComponent(Init&& init)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>();
        T& c = *owned;
        // Runs before attach(), so owner_ is still null: init may set fields but must not call
        // gameObject(), transform() or anything else that needs the owner.
        init(c);
        // The phase mask is worked out here because T is known only at this point; attach() sees
        // just a Component. The unique_ptr moves but the component doesn't, so c stays valid.
        attach(std::move(owned), phaseMaskOf<T>());
        return c;
    }
    template <class T>
    T& addComponent()
    {
        return addComponent<T>([](T&) {});
    }

    // First match in the order components were added. T may be a base class or interface, since
    // the test is a dynamic_cast.
    template <class T>
    T* getComponent() const
    {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const
    {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
        return out;
    }
    // Self, then ancestors.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const
    {
        for (const Transform* t = &transform_; t; t = t->parent())
        {
            const GameObject& o = t->gameObject();
            // Skips this level and keeps climbing: an inactive object can still have an active
            // ancestor that holds the component.
            if (!includeInactive && !o.activeInHierarchy())
                continue;
            if (T* c = o.getComponent<T>())
                return c;
        }
        return nullptr;
    }
    // Self, then descendants depth first in child order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const
    {
        // The whole branch can be dropped, because nothing below an inactive object is active in
        // the hierarchy.
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        if (T* c = getComponent<T>())
            return c;
        for (Transform* child : transform_.children())
            if (T* c = child->gameObject().getComponentInChildren<T>(includeInactive))
                return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // Unfiltered: unlike the lookups above, it can include components already marked destroyed.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation on every component that registered it.
    // Returns whether any did.
    bool sendMessage(std::string_view method, const std::any& argument = {});

    // Internal to the runtime.
    void hierarchyActivationChanged(bool wasActiveInHierarchy);
    int rootIndex() const;

private:
    friend class Scene;
    friend class Component;
    friend class Runtime;

    // Appends to one shared vector during the recursion, so no lists are merged on the way up. An
    // object's own matches come before those of its children.
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !activeInHierarchy())
            return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().collectInChildren<T>(out, includeInactive);
    }
    // Takes ownership and sets the owner and phases before any callback can run. Outside a batch,
    // on an active object, it also awakens the component.
    void attach(std::unique_ptr<Component> component, uint32_t phases);
    // Recomputes activeInHierarchy_ from the parent and passes a change on to components and
    // children. Call it when the object's own flag or its parent's state changes.
    void refreshActiveInHierarchy();
    // Awakens components that haven't been awoken yet, including those added during the loop.
    void awakeComponents();

    // A plain pointer that doesn't own the scene; the scene must outlive this object's use of it.
    Scene* scene_;
    LifeToken life_;
    uint64_t instanceId_;
    std::string name_;
    std::string tag_ = "Untagged";
    // setLayer() keeps this within 0..31 and leaves the old value in place when given anything
    // else.
    int layer_ = 0;
    bool activeSelf_ = true;
    // Starts true, so a new object without a parent counts as active before any refresh has run.
    bool activeInHierarchy_ = true;
    bool awoken_ = false;
    // Once set, the object counts as inactive on the next refresh, and setActive() no longer has
    // an effect.
    bool destroyed_ = false;
    Transform transform_;
    // Held by pointer so that references to components survive growth of the vector. Declared
    // last, so it is destroyed first and component destructors run while the name, transform and
    // life token still exist.
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace hf
