#pragma once
// An agent moved over the scene's navigation mesh every frame (after
// update()), turning towards its motion. setDestination() may be called
// every frame: the same target costs nothing, and a target within
// replanDistance of the one last searched for only slides the path's end
// over the surface; a new search starts when it moved further, or when the
// slide is blocked. A destination off the mesh is taken to the nearest point
// on it; an agent placed off the mesh is moved onto it with a warning.
// With autoBraking the agent slows down over the last two radii; without,
// it keeps its speed until it is within stoppingDistance.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavMeshTypes.h"

namespace hf
{

class NavigationWorld;

class NavMeshAgent : public Component
{
    HF_COMPONENT(NavMeshAgent)
public:
    // Fields a builder sets before awake(); the setters apply at run time.
    float speed = 3.5f;          // m/s
    float acceleration = 8.0f;   // m/s²
    float angularSpeed = 120.0f; // degrees/s
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f; // transform height above the mesh surface
    float replanDistance = 1.0f;
    bool updatePosition = true;
    bool updateRotation = true;

    void setSpeed(float s);
    void setAcceleration(float a);
    void setStoppingDistance(float d) { stoppingDistance = d; }

    bool setDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    bool isStopped() const { return stopped_; }
    void setIsStopped(bool stopped);
    void resetPath();
    // Moves the agent at once (snapped to the mesh); false when off it.
    bool warp(Vec3 position);

    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    // Along the known path corners to the destination (0 with no path).
    float remainingDistance() const;
    Vec3 velocity() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    // Searches started since awake (tests and the profiler read it).
    int planCount() const { return planCount_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavigationWorld;
    friend struct NavigationImpl;
    NavigationWorld* world_ = nullptr;
    int crowdIndex_ = -1;
    uint32_t lastChange_ = 0;
    bool paramsDirty_ = true;
    bool hasTarget_ = false;
    bool stopped_ = false;
    bool arrived_ = false;
    Vec3 destination_{};
    Vec3 plannedTarget_{};
    unsigned int targetRef_ = 0;
    int planCount_ = 0;
};

} // namespace hf
