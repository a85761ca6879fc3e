/*
 * Runs a scene's navigation on Detour: it answers point and path queries at once, spreads queued
 * searches over frames, and lets a crowd move the registered agents. Each frame afterUpdate()
 * first spends the search budget, then feeds outside changes to transforms and parameters into the
 * crowd, steps it, and writes positions and headings back. Installing a mesh rebuilds the queries
 * and the crowd and places the listed agents again. An agent's crowdIndex_ ties it to its crowd
 * slot; a negative index means it is listed but not placed.
 */
#include "platform/navigation/NavigationWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/navigation/Navigation_local.h"
#include "platform/navigation/NavMeshAgent.h"

#include <DetourCommon.h>

#include <algorithm>
#include <chrono>
#include <new>

namespace hf
{

namespace
{
// Node pool of both the immediate and the sliced query. A search that runs out of nodes ends with
// a partial path towards the best node it reached.
constexpr int SyncQueryNodes = 16384;
// Given to the crowd at init, which sizes its neighbour grid and its search boxes from it.
constexpr float MaxAgentRadius = 2.0f;

// The crowd gives each agent a corridor of 256 polygons and then hands it
// merged paths of up to 256, which trips Detour's own `npath < maxPath`
// check on a long chase through a big maze. The corridor is a plain member:
// rebuild it larger than any path the crowd produces.
void enlargeCorridors(dtCrowd& crowd, int agents)
{
    // Must run after the crowd's init() and before an agent is added, since the rebuild throws
    // away the corridor's contents.
    for (int i = 0; i < agents; ++i)
    {
        dtCrowdAgent* ag = crowd.getEditableAgent(i);
        // The destructor frees the old polygon buffer; init() expects a corridor without one, so
        // calling it on the existing object would not do.
        ag->corridor.~dtPathCorridor();
        new (&ag->corridor) dtPathCorridor();
        ag->corridor.init(NavigationImpl::CorridorPolygons);
    }
}

// Half extents of the box searched for mesh around an agent's feet, with a floor for small agents:
// radius 0.5 and height 2 give {1, 2, 1}, radius 0.8 widens it to 1.6.
Vec3 agentExtents(const NavMeshAgent& a)
{
    return {std::max(a.radius * 2.0f, 1.0f), std::max(a.height, 2.0f), std::max(a.radius * 2.0f, 1.0f)};
}
} // namespace

// --- Impl ---------------------------------------------------------------------

dtPolyRef NavigationImpl::nearest(Vec3 p, Vec3 halfExtents, Vec3& out) const
{
    if (!query)
        return 0;
    // The small box is tried first because it touches few polygons; the second is eight times
    // larger, so {2, 4, 2} becomes {16, 32, 16}.
    for (float grow : {1.0f, 8.0f})
    {
        Vec3 ext = halfExtents * grow;
        dtPolyRef ref = 0;
        float pt[3];
        // Detour reports success with a zero ref when the box holds no polygon, so both are
        // tested. On failure out is left as it was.
        if (dtStatusSucceed(query->findNearestPoly(toDt(p), toDt(ext), &filter, &ref, pt)) && ref)
        {
            out = fromDt(pt);
            return ref;
        }
    }
    return 0;
}

// Turns a polygon corridor into corner points. Both the immediate and the sliced search end here,
// so they produce the same kind of path.
void NavigationImpl::straighten(dtNavMeshQuery& q, Vec3 start, Vec3 end, const dtPolyRef* polys, int count,
                                bool partial, NavMeshPath& path) const
{
    path.clear();
    if (count <= 0)
        return;
    // The corridor stops short of the goal, so the end is pulled onto its last polygon; the path
    // then ends at a point that can be reached.
    if (partial)
    {
        float closest[3];
        if (dtStatusSucceed(q.closestPointOnPoly(polys[count - 1], toDt(end), closest, nullptr)))
            end = fromDt(closest);
    }
    std::vector<float> straight(size_t(MaxPath) * 3);
    int n = 0;
    q.findStraightPath(toDt(start), toDt(end), polys, count, straight.data(), nullptr, nullptr, &n, MaxPath);
    for (int i = 0; i < n; ++i)
        path.corners.push_back(fromDt(&straight[size_t(i) * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

// Snaps both ends to the mesh, searches the polygon graph and straightens the result. It returns
// true for a partial path too, so callers that need the real end must look at path.status.
bool NavigationImpl::findPath(dtNavMeshQuery& q, Vec3 from, Vec3 to, NavMeshPath& path) const
{
    path.clear();
    Vec3 start, end;
    dtPolyRef startRef = nearest(from, {2, 4, 2}, start);
    dtPolyRef endRef = nearest(to, {2, 4, 2}, end);
    if (!startRef || !endRef)
        return false;
    std::vector<dtPolyRef> polys(MaxPath);
    int n = 0;
    dtStatus st = q.findPath(startRef, endRef, toDt(start), toDt(end), &filter, polys.data(), &n, MaxPath);
    if (dtStatusFailed(st) || n == 0)
        return false;
    // A corridor whose last polygon is not the goal's polygon counts as partial even when Detour
    // did not flag it.
    bool partial = (st & DT_PARTIAL_RESULT) || polys[size_t(n - 1)] != endRef;
    straighten(q, start, end, polys.data(), n, partial, path);
    return !path.corners.empty();
}

// Does nothing while the agent is unplaced and leaves paramsDirty_ as it was; placeAgent() calls
// it again once there is a slot.
void NavigationImpl::applyParams(NavMeshAgent& a)
{
    if (!crowd || a.crowdIndex_ < 0)
        return;
    // The crowd copies the whole struct over the agent's old parameters, so a field left out here
    // would be reset to zero.
    dtCrowdAgentParams p{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = a.speed;
    // Both ranges grow with the agent: a radius of 0.5 looks 6 m around for neighbours and 15 m
    // ahead for corridor shortcuts.
    p.collisionQueryRange = a.radius * 12.0f;
    p.pathOptimizationRange = a.radius * 30.0f;
    // No velocity-obstacle avoidance: it keeps agents a radius off the mesh
    // edges, which are already a radius off the walls, so targets near a wall
    // were never reached. Separation still keeps agents apart.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2.0f;
    crowd->updateAgentParameters(a.crowdIndex_, &p);
    a.paramsDirty_ = false;
}

// Gives an unplaced agent a crowd slot at the mesh point nearest its feet. Without a mesh, or when
// already placed, it does nothing; on failure crowdIndex_ stays negative and the agent stays
// listed for the next mesh.
void NavigationImpl::placeAgent(NavMeshAgent& a)
{
    if (!crowd || a.crowdIndex_ >= 0)
        return;
    Vec3 feet = a.transform().position() - Vec3::up() * a.baseOffset;
    Vec3 onMesh;
    dtPolyRef ref = nearest(feet, agentExtents(a), onMesh);
    if (!ref)
    {
        Log::warning("NavMeshAgent '" + a.gameObject().name() + "' is not close enough to the navigation mesh");
        return;
    }
    Vec3 d = onMesh - feet;
    // Small gaps are normal, as the mesh height is rounded to voxels. With the default settings up
    // to 0.4 + 0.2 = 0.6 m vertically and 5 cm sideways pass without moving the transform.
    if (Vec2(d.x, d.z).length() > 0.05f || std::fabs(d.y) > data->settings.agentClimb + data->settings.cellHeight)
    {
        Log::warning("NavMeshAgent '" + a.gameObject().name() +
                     "' was off the navigation mesh; moved to the nearest point on it");
        a.transform().setPosition(onMesh + Vec3::up() * a.baseOffset);
    }
    dtCrowdAgentParams p{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxSpeed = a.speed;
    p.maxAcceleration = a.acceleration;
    // These parameters only get the agent in; applyParams() below adds the update flags, ranges
    // and separation.
    a.crowdIndex_ = crowd->addAgent(toDt(onMesh), &p);
    if (a.crowdIndex_ < 0)
    {
        Log::warning("NavMeshAgent '" + a.gameObject().name() + "' could not join the crowd (too many agents)");
        return;
    }
    applyParams(a);
    // Taken after the possible setPosition() above, so afterUpdate() does not mistake that write
    // for a teleport.
    a.lastChange_ = a.transform().changeCount();
    // A destination set before placement, or kept across a change of mesh, is requested again,
    // because the new slot knows nothing of it.
    if (a.hasTarget_)
    {
        Vec3 target = a.destination_;
        a.hasTarget_ = false;
        a.setDestination(target);
    }
}

// The crowd slows an agent over the last two radii before its goal. Without
// auto-braking the last straight stretch is driven as a plain velocity at
// full speed instead, until the arrival check stops it.
void NavigationImpl::holdSpeedNearGoal(NavMeshAgent& a)
{
    // The crowd and the index are not checked here; the caller must pass a placed agent.
    const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex_);
    if (!a.hasTarget_ || a.arrived_ || a.stopped_ || ag->ncorners == 0)
        return;
    // The velocity state is accepted because an earlier call leaves the agent in it, and the
    // velocity must be aimed afresh each frame.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID && ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY)
        return;
    bool lastLeg =
        ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    Vec3 at = fromDt(ag->npos);
    Vec3 to = a.plannedTarget_ - at;
    to.y = 0.0f;
    float d = to.length();
    // Takes over within two radii plus 0.1 m, which is 1.1 m for a radius of 0.5. The lower bound
    // keeps the division below from a near-zero length.
    if (!lastLeg || d > a.radius * 2.0f + 0.1f || d < 1e-3f)
        return;
    Vec3 v = to / d * a.speed;
    crowd->requestMoveVelocity(a.crowdIndex_, toDt(v));
}

void NavigationImpl::unplaceAgent(NavMeshAgent& a)
{
    if (crowd && a.crowdIndex_ >= 0)
        crowd->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
}

// Works through the queue in order within the frame's budget. The sliced query holds the state of
// a single search, so the front one must finish before the next starts.
void NavigationImpl::runSearches()
{
    if (!sliced || searches.empty())
        return;
    using Clock = std::chrono::steady_clock;
    auto begin = Clock::now();
    auto spent = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - begin).count(); };
    while (!searches.empty() && spent() < budgetMs)
    {
        PathSearch& s = searches.front();
        if (!s.started)
        {
            // Marks the search as begun so that later frames resume it instead of initialising it
            // again.
            s.started = true;
            s.startRef = nearest(s.from, {2, 4, 2}, s.start);
            s.endRef = nearest(s.to, {2, 4, 2}, s.end);
            if (!s.startRef || !s.endRef ||
                dtStatusFailed(sliced->initSlicedFindPath(s.startRef, s.endRef, toDt(s.start), toDt(s.end), &filter)))
            {
                // Moved out and popped before the callback runs: s refers into the queue and dies
                // with the pop, and the callback may queue a new request. The caller gets an empty
                // path with status PathInvalid.
                PathSearch failed = std::move(s);
                searches.pop_front();
                if (failed.done)
                    failed.done(NavMeshPath{});
                continue;
            }
        }
        if (!s.searched)
        {
            dtStatus st = DT_IN_PROGRESS;
            // The clock is read between batches of 32 iterations, so a frame can overrun the
            // budget by about one batch.
            while (dtStatusInProgress(st) && spent() < budgetMs)
                st = sliced->updateSlicedFindPath(32, nullptr);
            if (dtStatusInProgress(st))
                return; // goes on next frame
            // Set before the early return below, so the next frame goes straight to finishing.
            // With a budget of 0.25 ms, a search that ends after 0.125 ms is finished a frame
            // later.
            s.searched = true;
            // Finishing (the corners of a long path) costs a share of a frame too.
            if (spent() > budgetMs * 0.5)
                return;
        }
        std::vector<dtPolyRef> polys(MaxPath);
        int n = 0;
        dtStatus fin = sliced->finalizeSlicedFindPath(polys.data(), &n, MaxPath);
        NavMeshPath path;
        // A failed search skips this and still calls back, with an invalid path.
        if (dtStatusSucceed(fin) && n > 0)
        {
            bool partial = (fin & DT_PARTIAL_RESULT) || polys[size_t(n - 1)] != s.endRef;
            straighten(*sliced, s.start, s.end, polys.data(), n, partial, path);
        }
        PathSearch finished = std::move(s);
        searches.pop_front();
        if (finished.done)
            finished.done(path);
    }
}

// --- NavigationWorld ----------------------------------------------------------

NavigationWorld::NavigationWorld(Scene& scene) : scene_(&scene), impl_(std::make_unique<NavigationImpl>())
{
    // Detour passes a polygon that shares a flag with the include mask and none with the exclude
    // mask, so anything with at least one flag set is walkable.
    impl_->filter.setIncludeFlags(0xffff);
    impl_->filter.setExcludeFlags(0);
}

NavigationWorld::~NavigationWorld()
{
    // Agents hold a plain pointer back to this world, which must not outlive it. Their slots need
    // no removal, as the crowd is freed with impl_.
    for (NavMeshAgent* a : impl_->agents)
    {
        a->world_ = nullptr;
        a->crowdIndex_ = -1;
    }
}

bool NavigationWorld::hasNavMesh() const { return impl_->mesh() != nullptr; }
const NavMeshData* NavigationWorld::navMesh() const { return impl_->data.get(); }

// Agents leave the crowd while it still exists, and the mesh goes last because the crowd and both
// queries point into it. The agents stay listed, so a later setNavMesh() places them again.
void NavigationWorld::clearNavMesh()
{
    for (NavMeshAgent* a : impl_->agents)
        impl_->unplaceAgent(*a);
    impl_->crowd.reset();
    impl_->query.reset();
    impl_->sliced.reset();
    impl_->data.reset();
}

// A null or empty mesh just clears the current one. The order matters: queries first, since
// placing an agent searches with one, then the crowd and its corridors, and the agents last.
void NavigationWorld::setNavMesh(std::shared_ptr<NavMeshData> data)
{
    clearNavMesh();
    if (!data || !data->mesh)
        return;
    NavigationImpl& w = *impl_;
    w.data = std::move(data);
    w.query.reset(dtAllocNavMeshQuery());
    w.query->init(w.mesh(), SyncQueryNodes);
    w.sliced.reset(dtAllocNavMeshQuery());
    w.sliced->init(w.mesh(), SyncQueryNodes);
    w.crowd.reset(dtAllocCrowd());
    w.crowd->init(NavigationImpl::MaxAgents, MaxAgentRadius, w.mesh());
    dtObstacleAvoidanceParams low = *w.crowd->getObstacleAvoidanceParams(0);
    low.velBias = 0.5f;
    low.adaptiveDivs = 5;
    low.adaptiveRings = 2;
    low.adaptiveDepth = 1;
    w.crowd->setObstacleAvoidanceParams(0, &low);
    enlargeCorridors(*w.crowd, NavigationImpl::MaxAgents);
    for (NavMeshAgent* a : w.agents)
        w.placeAgent(*a);
}

// Lists the agent even when there is no mesh yet or placing fails; setNavMesh() tries again.
void NavigationWorld::addAgent(NavMeshAgent& a)
{
    a.world_ = this;
    impl_->agents.push_back(&a);
    impl_->placeAgent(a);
}

void NavigationWorld::removeAgent(NavMeshAgent& a)
{
    impl_->unplaceAgent(a);
    auto& list = impl_->agents;
    list.erase(std::remove(list.begin(), list.end(), &a), list.end());
    a.world_ = nullptr;
}

void NavigationWorld::afterUpdate()
{
    NavigationImpl& w = *impl_;
    // Runs before the checks for a crowd and for elapsed time, so queued searches go on while the
    // clock stands still.
    w.runSearches();
    if (!w.crowd)
        return;
    float dt = scene_->runtime().clock().deltaTime();
    if (dt <= 0.0f)
        return;
    for (NavMeshAgent* a : w.agents)
    {
        if (a->crowdIndex_ < 0)
            continue;
        // The count differs only if something besides this function or placeAgent() wrote the
        // transform, so the crowd is told to jump there instead of pulling the agent back.
        if (a->transform().changeCount() != a->lastChange_)
            a->warp(a->transform().position() - Vec3::up() * a->baseOffset);
        if (a->paramsDirty_)
            w.applyParams(*a);
        if (!a->autoBraking)
            w.holdSpeedNearGoal(*a);
    }
    w.crowd->update(dt, nullptr);
    // Copy: a transform write may run code that changes the list.
    std::vector<NavMeshAgent*> agents = w.agents;
    for (NavMeshAgent* a : agents)
    {
        // Tested again because a transform write for an earlier agent may have taken this one out
        // of the crowd.
        if (a->crowdIndex_ < 0)
            continue;
        const dtCrowdAgent* ag = w.crowd->getAgent(a->crowdIndex_);
        Vec3 pos = fromDt(ag->npos);
        Vec3 vel = fromDt(ag->vel);
        Transform& t = a->transform();
        if (a->updatePosition)
            t.setPosition(pos + Vec3::up() * a->baseOffset);
        // Heading follows the horizontal velocity, which keeps the agent upright. Below 0.1 m/s
        // (0.01 squared) the direction is mostly noise and the old heading stays.
        Vec3 flat{vel.x, 0.0f, vel.z};
        if (a->updateRotation && flat.sqrLength() > 0.01f)
            t.setRotation(Quat::rotateTowards(t.rotation(), Quat::lookRotation(flat), a->angularSpeed * dt));
        // Records our own writes, so the next frame does not take them for a teleport.
        a->lastChange_ = t.changeCount();
        // The floor of 0.05 lets an agent with a stopping distance of zero still arrive. arrived_
        // keeps the stop from being sent again.
        if (a->hasTarget_ && !a->stopped_ && !a->arrived_ && !a->pathPending() &&
            a->remainingDistance() <= std::max(a->stoppingDistance, 0.05f))
        {
            a->arrived_ = true;
            float zero[3] = {0, 0, 0};
            w.crowd->requestMoveVelocity(a->crowdIndex_, zero);
            // Without braking there is no run-out: it stops where it arrives.
            if (!a->autoBraking)
                dtVset(w.crowd->getEditableAgent(a->crowdIndex_)->vel, 0, 0, 0);
        }
    }
}

bool NavigationWorld::samplePosition(Vec3 source, NavMeshHit& hit, float maxDistance) const
{
    hit = {};
    // Written as a negation so that NaN is refused along with zero and negative distances.
    if (!impl_->query || !(maxDistance > 0.0f))
        return false;
    dtPolyRef ref = 0;
    float pt[3];
    Vec3 ext{maxDistance, maxDistance, maxDistance};
    if (dtStatusFailed(impl_->query->findNearestPoly(toDt(source), toDt(ext), &impl_->filter, &ref, pt)) || !ref)
        return false;
    Vec3 p = fromDt(pt);
    float d = Vec3::distance(p, source);
    // The search covers a box, whose corners lie beyond the radius: with maxDistance 1, a point
    // offset by 0.9 on each axis is 1.56 away and is refused.
    if (d > maxDistance)
        return false;
    hit = {p, d, true};
    return true;
}

bool NavigationWorld::calculatePath(Vec3 from, Vec3 to, NavMeshPath& path) const
{
    path.clear();
    if (!impl_->query)
        return false;
    return impl_->findPath(*impl_->query, from, to, path);
}

void NavigationWorld::requestPath(Vec3 from, Vec3 to, PathCallback done)
{
    // Without a mesh the callback runs at once, inside this call, so callers must be ready for it
    // before requestPath() returns.
    if (!impl_->sliced)
    {
        if (done)
            done(NavMeshPath{});
        return;
    }
    PathSearch s;
    s.from = from;
    s.to = to;
    s.done = std::move(done);
    impl_->searches.push_back(std::move(s));
}

// The lower bound keeps a budget of zero or less from stalling the queue for good.
void NavigationWorld::setSearchBudget(double milliseconds) { impl_->budgetMs = std::max(0.01, milliseconds); }

void NavigationWorld::drawDebug(DebugLineSink& sink) const
{
    const dtNavMesh* m = impl_->mesh();
    if (!m)
        return;
    const Color inner(0.2f, 0.6f, 1.0f, 0.5f);
    const Color edge(0.2f, 0.9f, 1.0f, 1.0f);
    const Vec3 lift{0, 0.05f, 0};
    for (int i = 0; i < m->getMaxTiles(); ++i)
    {
        const dtMeshTile* tile = m->getTile(i);
        // Tile slots without a header are empty.
        if (!tile || !tile->header)
            continue;
        for (int j = 0; j < tile->header->polyCount; ++j)
        {
            const dtPoly& p = tile->polys[j];
            // Off-mesh links are two-point connections, not areas with an outline.
            if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION)
                continue;
            for (int k = 0; k < p.vertCount; ++k)
            {
                Vec3 a = fromDt(&tile->verts[p.verts[k] * 3]);
                Vec3 b = fromDt(&tile->verts[p.verts[(k + 1) % p.vertCount] * 3]);
                // A neighbour value of 0 marks a border of the mesh. Edges to a neighbouring tile
                // carry a non-zero link value and count as inner.
                sink.line(a + lift, b + lift, p.neis[k] == 0 ? edge : inner);
            }
        }
    }
}

namespace NavMesh
{
bool samplePosition(Scene& scene, Vec3 source, NavMeshHit& hit, float maxDistance)
{
    return scene.system<NavigationWorld>().samplePosition(source, hit, maxDistance);
}

bool calculatePath(Scene& scene, Vec3 from, Vec3 to, NavMeshPath& path)
{
    return scene.system<NavigationWorld>().calculatePath(from, to, path);
}
} // namespace NavMesh

} // namespace hf
