/*
 * Keeps a scene's objects in creation order and carries them from creation through lookup to
 * freeing. While a batch is open, new objects are also noted in pendingAwake_, which is drained
 * when the outermost batch closes. Destroy requests go to the runtime's queue, and freeDestroyed()
 * later takes the dead objects out of objects_ and frees them. Systems sit in a list of their own,
 * sorted by order(), and outlive the objects when the scene is torn down.
 */
#include "platform/core/Scene.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <algorithm>

namespace hf
{

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(&runtime), name_(std::move(name)), buildIndex_(buildIndex)
{}

Scene::~Scene()
{
    // Objects go before the systems they may still talk to in onDestroy().
    unload();
    systems_.clear();
}

GameObject& Scene::createObject(std::string name, Transform* parent)
{
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    // The reference stays valid as objects_ grows, because only the owning pointers move and not
    // the object itself.
    GameObject& o = *owned;
    objects_.push_back(std::move(owned));
    if (parent)
        o.transform().setParent(parent, false);
    if (batchDepth_ > 0)
        pendingAwake_.push_back(&o);
    return o;
}

GameObject& Scene::instantiate(const ObjectTemplate& recipe, Vec3 position, Quat rotation, Transform* parent)
{
    // The batch spans the recipe's build, so the components it adds are awoken once the root is
    // placed and complete. Inside an outer batch, such as a scene's own build, they wait for that
    // one to close.
    Batch batch(*this);
    GameObject& root = createObject(recipe.name, parent);
    root.transform().setPositionAndRotation(position, rotation);
    if (recipe.build)
        recipe.build(root);
    return root;
}

GameObject& Scene::instantiate(const ObjectTemplate& recipe, Transform* parent)
{
    Batch batch(*this);
    GameObject& root = createObject(recipe.name, parent);
    if (recipe.build)
        recipe.build(root);
    return root;
}

Scene::Batch::Batch(Scene& scene) : scene_(scene) { ++scene_.batchDepth_; }
Scene::Batch::~Batch() { scene_.closeBatch(); }

void Scene::closeBatch()
{
    // Batches nest by count: closing an inner one takes the depth from 2 to 1 and returns, and
    // only the step from 1 to 0 awakens objects.
    if (--batchDepth_ > 0)
        return;
    // Awakening may create objects or open batches that append to pendingAwake_, so the list is
    // moved out before it is walked.
    std::vector<GameObject*> pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (GameObject* o : pending)
        if (!o->destroyed_ && o->activeInHierarchy())
            o->awakeComponents();
}

void Scene::destroy(GameObject& object, float delaySeconds) { runtime_->queueDestroy(object, delaySeconds); }
void Scene::destroy(Component& component, float delaySeconds) { runtime_->queueDestroy(component, delaySeconds); }

void Scene::dontDestroyOnLoad(GameObject& object)
{
    Scene& keep = runtime_->scenes().persistentScene();
    if (&object.scene() == &keep)
        return;
    if (object.transform().parent())
    {
        // The recursive call receives the root, which has no parent, so it goes one level deep at
        // most.
        Log::warning("dontDestroyOnLoad: '" + object.name() + "' is not a root object; its root is kept instead");
        dontDestroyOnLoad(object.transform().root()->gameObject());
        return;
    }
    // Move the whole hierarchy, keeping creation order within it.
    std::vector<GameObject*> moving;
    for (auto& o : objects_)
        if (o->transform().isChildOf(object.transform()))
            moving.push_back(o.get());
    // Collected first and moved second, since release() erases from objects_ and would upset a
    // loop over it. It cannot return null here, as these pointers were just read from that list.
    for (GameObject* o : moving)
    {
        std::unique_ptr<GameObject> owned = release(*o);
        owned->scene_ = &keep;
        keep.adopt(std::move(owned));
    }
}

void Scene::adopt(std::unique_ptr<GameObject> object) { objects_.push_back(std::move(object)); }

// Hands ownership to the caller and keeps the order of the remaining objects. Returns null when
// this scene does not own the object.
std::unique_ptr<GameObject> Scene::release(GameObject& object)
{
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& o) { return o.get() == &object; });
    if (it == objects_.end())
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

void Scene::freeDestroyed(const std::vector<GameObject*>& dead)
{
    // The binary search is why `dead` must be sorted by address.
    auto isDead = [&](const GameObject* o) { return std::binary_search(dead.begin(), dead.end(), o); };
    // Detach first so no live parent keeps a pointer to a freed child.
    for (GameObject* o : dead)
    {
        Transform& t = o->transform();
        if (&o->scene() == this && t.parent() && !t.parent()->gameObject().destroyed_)
            t.detachFromParent();
    }
    // By address only: the objects that stay are not touched.
    std::vector<std::unique_ptr<GameObject>> owned;
    // Moving the owners out leaves null slots, which the erase closes in one pass without
    // reordering the survivors. The objects are freed only after that, so objects_ holds no null
    // entry while their destructors run.
    for (auto& o : objects_)
        if (isDead(o.get()))
            owned.push_back(std::move(o));
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    owned.clear();
}

void Scene::unload()
{
    if (!loaded_)
        return;
    // Cleared first so that a second call does nothing: SceneManager unloads a scene before
    // resetting it, and the destructor then calls unload() again.
    loaded_ = false;
    for (auto& o : objects_)
        if (!o->transform().parent())
            runtime_->queueDestroy(*o, 0.0f);
    // Flushed at once instead of at the end of the frame, because the destructor clears the
    // systems right after this.
    runtime_->flushDestroyed();
}

namespace
{
bool matchesPath(const GameObject& o, std::string_view path)
{
    // "a/b/c" names an object c whose parent is b whose parent is the root a;
    // a leading '/' is allowed.
    if (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    // Compares from the last name upwards. For "a/b/c" it checks c, then the parent against b,
    // then the grandparent against a, which must have no parent. "b/c" does not match that same
    // object, because b is not a root.
    const Transform* t = &o.transform();
    while (true)
    {
        size_t slash = path.rfind('/');
        std::string_view leaf = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (t->gameObject().name() != leaf)
            return false;
        if (slash == std::string_view::npos)
            return t->parent() == nullptr;
        path = path.substr(0, slash);
        t = t->parent();
        // The path names more levels than the object has ancestors, as with "x/a" tested on a root
        // called a.
        if (!t)
            return false;
    }
}

// Visits this scene and then the persistent one, so an object of this scene is found before a kept
// one. The walk ends as soon as f returns true.
template <class F>
void forEachLive(const Scene& scene, F&& f)
{
    auto visit = [&](const Scene& s) {
        for (auto& o : s.objects())
            if (o->alive() && o->activeInHierarchy())
                if (f(*o))
                    return true;
        return false;
    };
    if (visit(scene))
        return;
    Scene& keep = scene.runtime().scenes().persistentScene();
    if (&keep != &scene)
        visit(keep);
}
} // namespace

GameObject* Scene::find(std::string_view nameOrPath) const
{
    GameObject* found = nullptr;
    // Any slash makes this a path lookup: "a" matches an object at any depth, while "/a" matches
    // only a root.
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    forEachLive(*this, [&](GameObject& o) {
        if (isPath ? matchesPath(o, nameOrPath) : o.name() == nameOrPath)
        {
            found = &o;
            return true;
        }
        return false;
    });
    return found;
}

GameObject* Scene::findWithTag(std::string_view tag) const
{
    GameObject* found = nullptr;
    forEachLive(*this, [&](GameObject& o) {
        if (o.tag() == tag)
        {
            found = &o;
            return true;
        }
        return false;
    });
    return found;
}

std::vector<GameObject*> Scene::findGameObjectsWithTag(std::string_view tag) const
{
    std::vector<GameObject*> out;
    forEachLive(*this, [&](GameObject& o) {
        if (o.tag() == tag)
            out.push_back(&o);
        // Returning false keeps the walk going, so matches from both scenes are gathered.
        return false;
    });
    return out;
}

std::vector<GameObject*> Scene::roots() const
{
    std::vector<GameObject*> out;
    // Covers this scene only and, unlike the lookups above, does not ask whether a root is active.
    for (auto& o : objects_)
        if (o->alive() && !o->transform().parent())
            out.push_back(o.get());
    return out;
}

void Scene::addSystem(std::type_index type, std::unique_ptr<SceneSystem> system)
{
    // upper_bound places a new system after those of equal order, so ties run in the order they
    // were added. With orders 0 and 5 present, another 0 goes between them. The sorting holds only
    // if order() keeps returning the same value.
    auto it = std::upper_bound(systems_.begin(), systems_.end(), system->order(),
                               [](int order, const SystemEntry& e) { return order < e.system->order(); });
    systems_.insert(it, SystemEntry{type, std::move(system)});
}

void Scene::forEachSystem(void (SceneSystem::*hook)())
{
    // Walks by index and rereads the size, because a hook may add a system through system<T>() and
    // so invalidate iterators.
    for (size_t i = 0; i < systems_.size(); ++i)
        (systems_[i].system.get()->*hook)();
}

} // namespace hf
