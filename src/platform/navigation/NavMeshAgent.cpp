/*
 * Drives one agent through a Detour crowd. While enabled the agent is registered with
 * NavigationWorld, and crowdIndex_ is its slot in the crowd, negative while it has none.
 * setDestination picks the cheapest way to follow a target: nothing, sliding the end of the
 * current path, or a new search. Stopping, resuming and warping rely on the remembered
 * destination_, plannedTarget_ and targetRef_, while the path queries read the crowd's live agent
 * state.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/navigation/Navigation_local.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

namespace hf
{

namespace
{
// True from the moment a search is requested until the crowd has a path or gives up.
bool pending(const dtCrowdAgent& ag)
{
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}
} // namespace

void NavMeshAgent::onEnable() { scene().system<NavigationWorld>().addAgent(*this); }

void NavMeshAgent::onDisable()
{
    if (world_)
        world_->removeAgent(*this);
}

void NavMeshAgent::setSpeed(float s)
{
    if (s == speed)
        return;
    speed = s;
    // Only marks the change; the crowd's own copy of the parameters is not touched here.
    paramsDirty_ = true;
}

void NavMeshAgent::setAcceleration(float a)
{
    if (a == acceleration)
        return;
    acceleration = a;
    paramsDirty_ = true;
}

bool NavMeshAgent::setDestination(Vec3 target)
{
    if (!world_ || crowdIndex_ < 0)
    {
        // Kept: it is requested once the agent is on a mesh.
        destination_ = target;
        hasTarget_ = true;
        return false;
    }
    NavigationImpl& w = world_->impl();
    // The same target again (every frame from a chaser): nothing to do.
    if (hasTarget_ && Vec3::distance(target, destination_) < 1e-3f)
        return true;
    Vec3 onMesh;
    dtPolyRef ref = w.nearest(target, {2, 4, 2}, onMesh);
    // A rejected target leaves the previous destination and path in force.
    if (!ref)
    {
        Log::warning("NavMeshAgent '" + gameObject().name() + "': destination is far from the navigation mesh");
        return false;
    }
    // Stores the point as asked for, not the snapped one, so the repeat test above compares like
    // with like.
    destination_ = target;
    dtCrowdAgent* ag = w.crowd->getEditableAgent(crowdIndex_);
    // Measured from the last searched target, which slides do not update. With replanDistance 1, a
    // target moving 0.3 m per call slides at 0.3, 0.6 and 0.9 and is searched for again at 1.2.
    bool near = hasTarget_ && Vec3::distance(onMesh, plannedTarget_) < replanDistance;
    bool following = !arrived_ && !stopped_ && ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
                     ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY;
    if (near && following)
    {
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        {
            // The search under way takes the new end when it starts.
            if (ref == targetRef_)
            {
                dtVcopy(ag->targetPos, toDt(onMesh));
                return true;
            }
        }
        else
        {
            // Slide the end of the current path over the surface; no search
            // unless a wall is in the way.
            ag->corridor.moveTargetPosition(toDt(onMesh), w.query.get(), &w.filter);
            const float* end = ag->corridor.getTarget();
            // The slide stops at walls, so an end 5 cm or more short of the wanted point means it
            // was blocked, and a full search follows.
            if (Vec3::distance(fromDt(end), onMesh) < 0.05f)
            {
                dtVcopy(ag->targetPos, end);
                ag->targetRef = ag->corridor.getLastPoly();
                // Kept equal to the path's last polygon, or pathStatus() would call the slid path
                // partial.
                targetRef_ = ag->targetRef;
                return true;
            }
        }
    }
    hasTarget_ = true;
    arrived_ = false;
    targetRef_ = ref;
    plannedTarget_ = onMesh;
    ++planCount_;
    // A stopped agent only remembers the target; setIsStopped(false) sends the request.
    if (!stopped_)
        w.crowd->requestMoveTarget(crowdIndex_, ref, toDt(onMesh));
    return true;
}

void NavMeshAgent::setIsStopped(bool stopped)
{
    if (stopped_ == stopped)
        return;
    stopped_ = stopped;
    if (!world_ || crowdIndex_ < 0)
        return;
    NavigationImpl& w = world_->impl();
    if (stopped)
    {
        float zero[3] = {0, 0, 0};
        // A velocity request replaces the crowd's move target, which is why resuming has to
        // request the target again.
        w.crowd->requestMoveVelocity(crowdIndex_, zero);
    }
    else if (hasTarget_ && !arrived_)
    {
        ++planCount_;
        w.crowd->requestMoveTarget(crowdIndex_, targetRef_, toDt(plannedTarget_));
    }
}

// Forgets the target but leaves stopped_ alone, so a stopped agent stays stopped.
void NavMeshAgent::resetPath()
{
    hasTarget_ = false;
    arrived_ = false;
    if (world_ && crowdIndex_ >= 0)
        world_->impl().crowd->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::warp(Vec3 position)
{
    if (!world_ || !world_->impl().crowd)
        return false;
    NavigationImpl& w = world_->impl();
    Vec3 onMesh;
    // The search box grows with the agent but has a floor: radius 0.5 and height 2 give {1, 2, 1}.
    dtPolyRef ref = w.nearest(
        position, {std::max(radius * 2.0f, 1.0f), std::max(height, 2.0f), std::max(radius * 2.0f, 1.0f)}, onMesh);
    if (!ref)
    {
        Log::warning("NavMeshAgent '" + gameObject().name() + "': warp target is not on the navigation mesh");
        return false;
    }
    // Nothing has changed up to here, so a failed warp leaves the agent and its path as they were.
    w.unplaceAgent(*this);
    transform().setPosition(onMesh + Vec3::up() * baseOffset);
    bool had = hasTarget_;
    Vec3 target = destination_;
    hasTarget_ = false;
    w.placeAgent(*this);
    if (had)
    {
        // Must be false, or setDestination would take this for a repeated target and return
        // without searching from the new place.
        hasTarget_ = false;
        setDestination(target);
    }
    return crowdIndex_ >= 0;
}

bool NavMeshAgent::hasPath() const
{
    if (!world_ || crowdIndex_ < 0 || !hasTarget_)
        return false;
    const dtCrowdAgent* ag = world_->impl().crowd->getAgent(crowdIndex_);
    return ag->targetState == DT_CROWDAGENT_TARGET_VALID || arrived_;
}

bool NavMeshAgent::pathPending() const
{
    if (!world_ || crowdIndex_ < 0 || !hasTarget_)
        return false;
    return pending(*world_->impl().crowd->getAgent(crowdIndex_));
}

NavMeshPathStatus NavMeshAgent::pathStatus() const
{
    if (!world_ || crowdIndex_ < 0 || !hasTarget_)
        return NavMeshPathStatus::PathInvalid;
    const dtCrowdAgent* ag = world_->impl().crowd->getAgent(crowdIndex_);
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED)
        return NavMeshPathStatus::PathInvalid;
    // The path ends on another polygon than the one asked for, so it only gets part of the way.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getLastPoly() != targetRef_)
        return NavMeshPathStatus::PathPartial;
    // A pending search also ends up here, so PathComplete means little until pathPending() is
    // false.
    return NavMeshPathStatus::PathComplete;
}

float NavMeshAgent::remainingDistance() const
{
    if (!world_ || crowdIndex_ < 0 || !hasTarget_)
        return 0.0f;
    const dtCrowdAgent* ag = world_->impl().crowd->getAgent(crowdIndex_);
    Vec3 at = fromDt(ag->npos);
    // Without usable corners the straight line to the planned target stands in.
    if (arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
        return Vec3::distance(at, plannedTarget_);
    float d = 0.0f;
    for (int i = 0; i < ag->ncorners; ++i)
    {
        Vec3 c = fromDt(&ag->cornerVerts[i * 3]);
        d += Vec3::distance(at, c);
        at = c;
    }
    // The crowd knows just the next few corners. If the last is not the path's end, the rest is
    // added as a straight line: corners 3 m and 4 m along with the target 10 m beyond give 17.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        d += Vec3::distance(at, fromDt(ag->targetPos));
    return d;
}

Vec3 NavMeshAgent::velocity() const
{
    if (!world_ || crowdIndex_ < 0)
        return {};
    return fromDt(world_->impl().crowd->getAgent(crowdIndex_)->vel);
}

} // namespace hf
