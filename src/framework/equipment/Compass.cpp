/*
 * Turns a compass rose by the signed angle between the player's forward direction and north.
 * Initialize fetches the settings and north once; lateUpdate combines them with the current
 * heading.
 */
#include "framework/equipment/Compass.h"

#include "framework/core/FrameworkContext.h"
#include "framework/equipment/WorldManager.h"

#include <algorithm>
#include <cmath>

namespace Travane
{

void Compass::Initialize(EquipmentHandler& eHandler)
{
    EquipmentItem::Initialize(eHandler);
    // Null when the settings are of another type; lateUpdate then turns about +z.
    m_CompassInfo = std::dynamic_pointer_cast<CompassInfo>(m_GeneralInfo.EquipmentInfo);
    const WorldManager* world = FrameworkContext::Of(*this).Find<WorldManager>();
    m_NorthDirection = world ? world->NorthDirection() : hf::Vec3{0.0f, 0.0f, 1.0f};
}

hf::Vec3 Compass::RoseRotationFor(hf::Vec3 a, hf::Vec3 b, hf::Vec3 axis)
{
    // Facing +x with north at +z, theta is 90 and the cross product's y is -1, so the turn is +90
    // about the axis. The clamp keeps rounding from pushing acos out of its domain.
    const float lengths = a.length() * b.length();
    const float theta =
        lengths < 1e-15f ? 0.0f : std::acos(std::clamp(hf::Vec3::dot(a, b) / lengths, -1.0f, 1.0f)) * 57.29578f;
    const float sign = hf::Vec3::cross(a, b).y >= 0.0f ? 1.0f : -1.0f;
    const hf::Vec3 n = axis.length() > 1e-5f ? axis.normalized() : hf::Vec3{};
    return n * (-sign * theta);
}

void Compass::lateUpdate()
{
    Travane::Player* player = Player();
    hf::Transform* rose = m_CompassSettings.CompassRose.get();
    if (!player || !rose)
        return;
    const hf::Vec3 axis = m_CompassInfo ? m_CompassInfo->CompassSettings.CompassRoseRotationAxis : hf::Vec3{0, 0, 1};
    m_CurrentRoseRotation = RoseRotationFor(player->transform().forward(), m_NorthDirection, axis);
    rose->setLocalRotation(hf::Quat::euler(rose->localEulerAngles() + m_CurrentRoseRotation));
}

} // namespace Travane
