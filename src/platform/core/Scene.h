#pragma once
// A scene owns its objects (in creation order) and its systems (physics
// world, navigation, ...). Scheduling of component callbacks lives in the
// Runtime so objects can move between scenes (kept across loads) without
// changing their place in the update order.
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace hf
{

class Runtime;

// Per-scene facility stepped by the runtime at fixed points of the frame.
class SceneSystem
{
public:
    virtual ~SceneSystem() = default;
    // After every fixedUpdate() of a physics step: simulate, send contacts.
    virtual void fixedStep() {}
    // After update() and the frame's timed sequences (animation, agents).
    virtual void afterUpdate() {}
    // After lateUpdate() (sound positions, render preparation).
    virtual void afterLateUpdate() {}
    // Lower runs first.
    virtual int order() const { return 0; }
};

class Scene
{
public:
    Scene(Runtime& runtime, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Runtime& runtime() const { return *runtime_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }

    // Creation. Outside a batch, components are awoken as they are added.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    GameObject& instantiate(const ObjectTemplate& recipe, Vec3 position, Quat rotation, Transform* parent = nullptr);
    GameObject& instantiate(const ObjectTemplate& recipe, Transform* parent = nullptr);

    // Objects created while a batch is open are awoken together when the
    // outermost batch closes.
    class Batch
    {
    public:
        explicit Batch(Scene& scene);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Scene& scene_;
    };

    // Destruction takes effect at the end of the frame; handles test absent at once.
    void destroy(GameObject& object, float delaySeconds = 0.0f);
    void destroy(Component& component, float delaySeconds = 0.0f);
    // Moves a root object (with its hierarchy) into the scene kept across loads.
    void dontDestroyOnLoad(GameObject& object);

    // Lookups over live objects, in creation order.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    std::vector<GameObject*> roots() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t objectCount() const { return objects_.size(); }

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const
    {
        for (auto& o : objects_)
            if (!o->destroyed_ && (includeInactive || o->activeInHierarchy()))
                if (T* c = o->getComponent<T>())
                    return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (!o->destroyed_ && (includeInactive || o->activeInHierarchy()))
                for (T* c : o->getComponents<T>())
                    out.push_back(c);
        return out;
    }

    // Systems are created on first use and live as long as the scene.
    template <class T>
    T& system()
    {
        if (T* s = findSystem<T>())
            return *s;
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        addSystem(typeid(T), std::move(owned));
        return ref;
    }
    template <class T>
    T* findSystem() const
    {
        for (auto& s : systems_)
            if (s.type == typeid(T))
                return static_cast<T*>(s.system.get());
        return nullptr;
    }
    void forEachSystem(void (SceneSystem::*hook)());

    // Runtime side.
    void unload();
    bool batchOpen() const { return batchDepth_ > 0; }
    void adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> release(GameObject& object);
    // `dead`: the destroyed objects, sorted by address.
    void freeDestroyed(const std::vector<GameObject*>& dead);

private:
    friend class GameObject;
    void addSystem(std::type_index type, std::unique_ptr<SceneSystem> system);
    void closeBatch();

    Runtime* runtime_;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    int batchDepth_ = 0;
    std::vector<GameObject*> pendingAwake_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    struct SystemEntry
    {
        std::type_index type;
        std::unique_ptr<SceneSystem> system;
    };
    std::vector<SystemEntry> systems_;
};

} // namespace hf
