/*
 * Connects the physics scene to the navigation mesh. buildNavMesh gathers triangles from the
 * colliders, has them baked, and gives the result to the scene's NavigationWorld. A failed bake
 * returns before that last step, so it does not replace the mesh installed earlier.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <chrono>

namespace hf
{

void NavMeshSurface::collectGeometry(PhysicsWorld& world, uint32_t layerMask, NavGeometry& out)
{
    std::vector<Vec3> verts;
    std::vector<int> indices;
    for (Collider* c : world.colliders())
    {
        if (!c->isActiveAndEnabled() || c->isTrigger || !(LayerMask::layerBit(c->gameObject().layer()) & layerMask))
            continue;
        if (dynamic_cast<CharacterController*>(c))
            continue;
        // Kinematic bodies pass this test and are baked in where they stand now.
        if (Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic)
            continue;
        // The buffers are reused between colliders. Left uncleared, they would make out.add()
        // store earlier colliders' triangles again.
        verts.clear();
        indices.clear();
        c->appendTriangles(verts, indices);
        out.add(verts, indices);
    }
}

bool NavMeshSurface::buildNavMesh()
{
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    NavGeometry geometry;
    collectGeometry(scene().system<PhysicsWorld>(), layerMask, geometry);
    double collect = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    // Cleared first because the baker leaves the stats alone when it gives up early, and old
    // figures would otherwise remain.
    stats_ = {};
    auto data = buildNavMeshData(geometry, settings, &stats_);
    stats_.collectMilliseconds = collect;
    if (!data)
    {
        Log::warning("NavMeshSurface '" + gameObject().name() + "' found nothing walkable to bake");
        return false;
    }
    scene().system<NavigationWorld>().setNavMesh(std::move(data));
    return true;
}

void NavMeshSurface::removeData() { scene().system<NavigationWorld>().clearNavMesh(); }

} // namespace hf
