/*
 * Builds the navigation mesh of the surface on its own object once, in start(); without a surface
 * it just logs a warning.
 */
#include "content/BakeNavMeshOnStart.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshSurface.h"

namespace hf
{

void BakeNavMeshOnStart::start()
{
    if (NavMeshSurface* surface = gameObject().getComponent<NavMeshSurface>())
        surface->buildNavMesh();
    else
        Log::warning("BakeNavMeshOnStart '" + gameObject().name() + "': no NavMeshSurface to bake");
}

} // namespace hf
