#pragma once
// Bakes its object's NavMeshSurface at the first frame: a level's colliders
// join the physics world only when the load ends, after the builder ran.
// Created before the level's agents, so they find the mesh at their start.
#include "platform/core/Component.h"

namespace hf
{

class BakeNavMeshOnStart : public Component
{
    HF_COMPONENT(BakeNavMeshOnStart)
public:
    void start() override;
};

} // namespace hf
