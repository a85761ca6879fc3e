#pragma once
// Bakes the scene's navigation mesh at run time from the colliders present:
// every enabled, non-trigger collider on the chosen layers that is not part
// of a moving body (controllers and dynamic rigid bodies are left out).
#include "platform/core/Component.h"
#include "platform/navigation/NavMeshTypes.h"
#include "platform/physics/PhysicsTypes.h"

namespace hf
{

class PhysicsWorld;

class NavMeshSurface : public Component
{
    HF_COMPONENT(NavMeshSurface)
public:
    NavMeshBuildSettings settings;
    uint32_t layerMask = LayerMask::Everything;

    // Collects, bakes and installs the mesh; false (with a warning) when
    // nothing walkable was found.
    bool buildNavMesh();
    void removeData();
    const NavMeshBuildStats& lastBuild() const { return stats_; }

    static void collectGeometry(PhysicsWorld& world, uint32_t layerMask, NavGeometry& out);

private:
    NavMeshBuildStats stats_;
};

} // namespace hf
