/*
 * Picks a random place and heading for the player. awake() flattens the transform tree from this
 * object down into m_Spawnpoints, and GetRandomSpawnPoint() draws from that list, so an object
 * added below later is no candidate until awake() runs again.
 */
#include "framework/hud/PlayerSpawnPoints.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace Travane
{

namespace
{
constexpr float GroundLift = 0.1f;

void Collect(hf::Transform& t, std::vector<hf::Ref<hf::Transform>>& out)
{
    out.emplace_back(&t);
    for (hf::Transform* child : t.children())
        Collect(*child, out);
}
} // namespace

void PlayerSpawnPoints::awake()
{
    m_Spawnpoints.clear();
    Collect(transform(), m_Spawnpoints);
}

hf::Vec3 PlayerSpawnPoints::GetRandomSpawnPoint()
{
    if (m_Spawnpoints.empty())
        return hf::Vec3{};
    // Relies on range() leaving out its upper bound: with 3 points the index is 0, 1 or 2.
    const hf::Transform* pick = m_Spawnpoints[size_t(hf::Random::range(0, int(m_Spawnpoints.size())))].get();
    if (!pick)
        return hf::Vec3{};
    hf::RaycastHit hit;
    // The ray follows this object's down axis, not the point's. A ground hit at height 2.0 returns
    // 2.1; without a hit the point's own position is used.
    if (scene().system<hf::PhysicsWorld>().raycast(pick->position(), -transform().up(), hit, m_MaxVerticalRaycast,
                                                   m_GroundLayerMask))
        return hit.point + hf::Vec3::up() * GroundLift;
    return pick->position();
}

hf::Quat PlayerSpawnPoints::GetRandomRotation()
{
    return hf::Quat::euler(0.0f, float(hf::Random::range(0, 360)), 0.0f);
}

} // namespace Travane
