#pragma once
// Navigation of one scene (scene.system<NavigationWorld>()): the baked mesh,
// queries over it, and a crowd that moves every NavMeshAgent after update().
// Long path searches requested with requestPath() run sliced, a few hundred
// microseconds a frame at most.
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshTypes.h"
#include "platform/physics/DebugLineSink.h"

#include <functional>
#include <memory>

namespace hf
{

class NavMeshData;
class NavMeshAgent;
struct NavigationImpl;

class NavigationWorld : public SceneSystem
{
public:
    explicit NavigationWorld(Scene& scene);
    ~NavigationWorld() override;

    void afterUpdate() override;
    int order() const override { return 10; }

    // Installs a baked mesh (replacing the last); agents are placed on it.
    void setNavMesh(std::shared_ptr<NavMeshData> data);
    void clearNavMesh();
    bool hasNavMesh() const;
    const NavMeshData* navMesh() const;

    // Nearest point on the mesh within maxDistance of source.
    bool samplePosition(Vec3 source, NavMeshHit& hit, float maxDistance) const;
    // A full search at once; an end off the mesh is taken to its nearest point.
    bool calculatePath(Vec3 from, Vec3 to, NavMeshPath& path) const;
    using PathCallback = std::function<void(const NavMeshPath&)>;
    // The same search spread over frames; `done` runs in afterUpdate().
    void requestPath(Vec3 from, Vec3 to, PathCallback done);
    // Search time allowed per frame for requestPath(), milliseconds.
    void setSearchBudget(double milliseconds);

    void drawDebug(DebugLineSink& sink) const;

    NavigationImpl& impl() { return *impl_; }

private:
    friend class NavMeshAgent;
    void addAgent(NavMeshAgent& a);
    void removeAgent(NavMeshAgent& a);

    Scene* scene_;
    std::unique_ptr<NavigationImpl> impl_;
};

// Scene-level helpers for game code.
namespace NavMesh
{
bool samplePosition(Scene& scene, Vec3 source, NavMeshHit& hit, float maxDistance);
bool calculatePath(Scene& scene, Vec3 from, Vec3 to, NavMeshPath& path);
} // namespace NavMesh

} // namespace hf
